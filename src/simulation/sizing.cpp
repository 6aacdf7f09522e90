#include "simulation/sizing.h"

#include "lib/numbers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace ses::sim {

StationSetup candidateStation(const SizingProblem& p, int layout, int strings) {
    StationSetup s = p.station;
    const PanelLayout& l = p.layouts[size_t(layout)];
    SimArray a;
    a.name = QStringLiteral("Массивы %1").arg(layoutText(l));
    a.setup.power = p.panelPower * l.panels();
    a.setup.orientation = p.orientation;
    a.setup.tilt = p.tilt;
    a.setup.tkPmax = p.tkPmax;
    a.series = l.series;
    a.strings = l.totalStrings();
    // The arrays' controllers side by side: their rated currents add up.
    a.controllerCurrent = l.controllerCurrent > 0 ? l.controllerCurrent * l.arrays : 0;
    a.controller = l.controller;
    s.arrays = {a};
    s.battery.capacity = p.stringCapacity * strings;
    s.battery.maxChargeCurrent =
        p.chargeCurrentPerString > 0 ? p.chargeCurrentPerString * strings : 0;
    return s;
}

std::vector<YearResult> simulateYearsUpTo(const Station& station, const LoadSteps& loads,
                                          const std::vector<YearWeather>& years, double stopAbove) {
    std::vector<YearResult> out;
    if (years.empty())
        return out;
    double energy = station.capacity(0);
    simulateYear(station, loads, years.front(), energy);
    out.reserve(years.size());
    // The mean over all the years is at least the sum so far over their number.
    const double budget = stopAbove * double(years.size());
    double sum = 0;
    for (const YearWeather& y : years) {
        out.push_back(simulateYear(station, loads, y, energy));
        sum += out.back().lolp;
        if (sum > budget + 1e-9 && out.size() < years.size())
            break;
    }
    return out;
}

bool meetsTarget(double lolp, double target) {
    return lolp <= target + 1e-9;
}

namespace {

// The candidates simulated, each once.
class Evaluator {
public:
    Evaluator(const SizingProblem& p, const LoadSteps& loads, const SizingWeather& unit)
        : m_p(p), m_loads(loads), m_unit(unit), m_work(unit) {}

    // Whether the pair meets the target; its summary kept when it ran all the years.
    bool meets(int layout, int strings) {
        const auto key = std::pair{layout, strings};
        if (const auto it = m_meets.find(key); it != m_meets.end())
            return it->second;
        const RunSummary s = run(layout, strings, m_p.target);
        const bool ok = s.years == int(m_unit.size()) && meetsTarget(s.lolp, m_p.target);
        m_meets[key] = ok;
        if (s.years == int(m_unit.size()))
            m_summaries[key] = s;
        return ok;
    }

    // The pair's summary over all the years.
    RunSummary summary(int layout, int strings) {
        const auto key = std::pair{layout, strings};
        if (const auto it = m_summaries.find(key); it != m_summaries.end())
            return it->second;
        const RunSummary s = run(layout, strings, std::numeric_limits<double>::infinity());
        m_summaries[key] = s;
        return s;
    }

    int simulations() const { return m_runs; }

private:
    RunSummary run(int layout, int strings, double stopAbove) {
        ++m_runs;
        const Station station(candidateStation(m_p, layout, strings));
        const double scale = station.setup().arrays.front().setup.power;
        for (size_t y = 0; y < m_unit.size(); ++y) {
            const std::vector<double>& from = m_unit[y].arrays.front().power;
            std::vector<double>& to = m_work[y].arrays.front().power;
            for (size_t h = 0; h < from.size(); ++h)
                to[h] = from[h] * scale;
        }
        return summarize(simulateYearsUpTo(station, m_loads, m_work, stopAbove));
    }

    const SizingProblem& m_p;
    const LoadSteps& m_loads;
    const SizingWeather& m_unit;
    SizingWeather m_work;
    std::map<std::pair<int, int>, bool> m_meets;
    std::map<std::pair<int, int>, RunSummary> m_summaries;
    int m_runs = 0;
};

SizingPoint point(const SizingProblem& p, int layout, int strings, const RunSummary& s) {
    SizingPoint pt;
    pt.layout = layout;
    pt.strings = strings;
    pt.panels = p.layouts[size_t(layout)].panels();
    pt.panelKw = p.panelPower * pt.panels / 1000;
    pt.batteryKwh = p.stringCapacity * strings * p.station.battery.voltage / 1000;
    pt.summary = s;
    return pt;
}

QString problemOf(const SizingProblem& p, const SizingWeather& unitYears) {
    if (p.layouts.empty())
        return QStringLiteral("Нет ни одной схемы соединения панелей, которую принимает "
                              "контроллер.");
    if (!(p.panelPower > 0))
        return QStringLiteral("Не задана мощность солнечной панели.");
    if (!(p.stringCapacity > 0) || p.maxStrings < std::max(1, p.minStrings))
        return QStringLiteral("Не задана емкость аккумуляторной батареи.");
    if (unitYears.empty())
        return QStringLiteral("Нет ни одного года погоды для моделирования.");
    for (const YearWeather& y : unitYears)
        if (y.arrays.size() != 1)
            return QStringLiteral("Погода подбора задается для одного массива.");
    if (!(p.target >= 0) || p.target > 100)
        return QStringLiteral("Допустимая вероятность недоотпуска энергии должна быть от 0 до "
                              "100 %.");
    return {};
}

} // namespace

SizingResult searchSizing(const SizingProblem& p, const LoadSteps& loads,
                          const SizingWeather& unitYears, const SizingProgress& progress) {
    SizingResult r;
    r.problem = problemOf(p, unitYears);
    if (!r.problem.isEmpty())
        return r;
    Evaluator e(p, loads, unitYears);
    // `hi`: the fewest panels found so far meeting the target (with fewer strings); with more
    // strings the least can only be as many or fewer.
    int hi = int(p.layouts.size()) - 1;
    int lastFound = int(p.layouts.size());
    for (int strings = std::max(1, p.minStrings); strings <= p.maxStrings; ++strings) {
        if (progress && !progress(strings - 1, p.maxStrings)) {
            r.stopped = true;
            break;
        }
        if (!e.meets(hi, strings))
            continue; // not even the largest array with this battery
        // Does one layout less do? Usually not once the curve flattens: one simulation.
        int found = hi;
        if (hi > 0 && e.meets(hi - 1, strings)) {
            int lo = 0, up = hi - 1; // up meets
            while (lo < up) {
                const int mid = (lo + up) / 2;
                if (e.meets(mid, strings))
                    up = mid;
                else
                    lo = mid + 1;
            }
            found = up;
        }
        if (found < lastFound) {
            r.boundary.push_back(point(p, found, strings, e.summary(found, strings)));
            lastFound = found;
        }
        hi = found;
        if (found == 0)
            break; // the smallest array already: more battery cannot lower it
    }
    if (progress && !r.stopped)
        progress(p.maxStrings, p.maxStrings);
    r.simulations = e.simulations();
    if (r.boundary.empty() && !r.stopped)
        r.problem = QStringLiteral("Ни одна из опробованных станций (панелей - до %1, "
                                   "параллельных цепочек АБ - до %2) не обеспечивает допустимую "
                                   "вероятность недоотпуска энергии %3 %.")
                        .arg(p.layouts.back().panels())
                        .arg(p.maxStrings)
                        .arg(numberToText(p.target));
    for (int i = 0; i < int(r.boundary.size()); ++i)
        if (r.smallest < 0 ||
            r.boundary[size_t(i)].size() < r.boundary[size_t(r.smallest)].size() - 1e-9)
            r.smallest = i;
    return r;
}

std::vector<std::vector<RunSummary>> sizingGrid(const SizingProblem& p, const LoadSteps& loads,
                                                const SizingWeather& unitYears) {
    std::vector<std::vector<RunSummary>> grid;
    Evaluator e(p, loads, unitYears);
    for (int l = 0; l < int(p.layouts.size()); ++l) {
        grid.emplace_back();
        for (int s = 1; s <= p.maxStrings; ++s)
            grid.back().push_back(e.summary(l, s));
    }
    return grid;
}

QString layoutText(const PanelLayout& l) {
    return l.arrays > 1 ? QStringLiteral("%1 x %2 x %3").arg(l.arrays).arg(l.strings).arg(l.series)
                        : QStringLiteral("%1 x %2").arg(l.strings).arg(l.series);
}

} // namespace ses::sim
