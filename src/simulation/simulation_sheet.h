#pragma once
// What the window "Моделирование работы станции." shows of a run, without the window: the years
// offered (the mean of the synthetic years, their worst year, the measured year, each synthetic
// year), the year whose hours the charts draw, the tables and the lines of each page; and the
// variant test's remark when the loss-of-load probability exceeds what the variant allows.

#include "simulation/simulation.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ses::sim {

// The mean of the years: months, flows and the figures of a year averaged; the hourly parts
// (dawn, heat map, worst week) are left empty. Titled "среднее за N лет".
YearResult meanYear(const std::vector<YearResult>& years);

// One entry of the year list.
struct YearChoice {
    enum class Kind { Mean, Worst, Measured, Synthetic };
    Kind kind = Kind::Mean;
    int index = -1; // into SimulationRun::years for Worst and Synthetic
    QString text;   // as the list shows it
};

class SimulationSheet {
public:
    // Takes the run; the first year offered is chosen.
    void setRun(SimulationRun run);
    const SimulationRun& run() const { return m_run; }
    bool ok() const { return m_run.ok() && !m_choices.empty(); }

    const std::vector<YearChoice>& choices() const { return m_choices; }
    // Chooses entry `i` of choices(); false (nothing changes) when there is none such.
    bool choose(int i);
    int chosen() const { return m_chosen; }
    // The year the tables show: the chosen one, the mean of the years for the mean.
    const YearResult& shown() const;
    // The year whose hours the charts draw: the chosen one, the worst year for the mean. Null
    // without a run.
    const YearResult* hourly() const;
    // "Показан ...": what the charts draw, saying so when the mean is chosen.
    QString hourlyNote() const;

    QStringList summaryLines() const;           // runSummaryLines
    std::vector<QStringList> monthRows() const; // of shown()
    std::vector<QStringList> flowRows() const;  // of shown()
    std::vector<QStringList> yearRows() const;  // the measured year first, then each synthetic
    QStringList chargeLines() const;            // of hourly(): the state of charge, cycles, life
    std::vector<QStringList> histogramRows() const; // of hourly(): band, % of the hours
    QStringList worstWeekLines() const;             // of hourly()

private:
    SimulationRun m_run;
    std::vector<YearChoice> m_choices;
    YearResult m_mean;
    int m_chosen = -1;
};

// The loss-of-load probability the remark judges: the mean of the synthetic years, else the
// measured year's; nullopt when nothing ran.
std::optional<double> judgedLolp(const SimulationRun& run);

// The variant test's remark: the loss-of-load probability above `allowedPercent` (the variant's
// LOLP_dop), naming the longest run of days without the whole load served; nullopt within it.
std::optional<QString> reliabilityRemark(const SimulationRun& run, double allowedPercent);

// The year section of the variant test: the remark when there is one, then the run's summary
// (the reason when the variant cannot be simulated).
QStringList yearSectionLines(const SimulationRun& run, double allowedPercent);

} // namespace ses::sim
