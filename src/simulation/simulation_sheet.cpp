#include "simulation/simulation_sheet.h"

#include "lib/numbers.h"
#include "simulation/simulation_text.h"

#include <algorithm>
#include <cmath>

namespace ses::sim {

namespace {

QString two(double x) {
    return formatPattern(x, QStringLiteral("0.##"));
}

QString one(double x) {
    return formatPattern(x, QStringLiteral("0.#"));
}

Flows scaled(Flows f, double k) {
    for (double* x :
         {&f.arraysGot, &f.temperature,   &f.pwm,           &f.controller, &f.limit,
          &f.supply,    &f.direct,        &f.chargeIn,      &f.unused,     &f.chargeLoss,
          &f.fromStore, &f.dischargeLoss, &f.selfDischarge, &f.coldRoom,   &f.demand,
          &f.bus,       &f.served,        &f.inverter,      &f.unserved,   &f.storeChange})
        *x *= k;
    return f;
}

} // namespace

YearResult meanYear(const std::vector<YearResult>& years) {
    YearResult m;
    m.dawnSoc.clear();
    m.shortDay.clear();
    m.hourSoc.clear();
    if (years.empty())
        return m;
    const double n = double(years.size());
    m.title = QStringLiteral("среднее за %1 лет").arg(years.size());
    double shortDays = 0;
    m.life.years = years.front().life.years;
    m.depthReached = 0;
    for (const YearResult& y : years) {
        m.flow += y.flow;
        for (size_t i = 0; i < 12; ++i) {
            MonthRow& a = m.months[i];
            const MonthRow& b = y.months[i];
            a.plane += b.plane;
            a.arraysGot += b.arraysGot;
            a.generated += b.generated;
            a.demand += b.demand;
            a.served += b.served;
            a.unserved += b.unserved;
            a.unused += b.unused;
            a.batteryLosses += b.batteryLosses;
            a.beforeControl += b.beforeControl;
        }
        m.loadHours += y.loadHours;
        m.unservedHours += y.unservedHours;
        m.lolp += y.lolp;
        m.unservedPercent += y.unservedPercent;
        m.solarFraction += y.solarFraction;
        m.directShare += y.directShare;
        shortDays += y.shortDays;
        m.fullCycles += y.fullCycles;
        for (size_t b = 0; b < m.socHistogram.size(); ++b)
            m.socHistogram[b] += y.socHistogram[b];
        m.minSoc = std::min(m.minSoc, y.minSoc);
        m.depthReached = std::max(m.depthReached, y.depthReached);
        if (y.longestRun.days > m.longestRun.days)
            m.longestRun = y.longestRun;
        if (y.life.years < m.life.years)
            m.life = y.life;
    }
    m.flow = scaled(m.flow, 1 / n);
    for (MonthRow& a : m.months)
        for (double* x : {&a.plane, &a.arraysGot, &a.generated, &a.demand, &a.served, &a.unserved,
                          &a.unused, &a.batteryLosses, &a.beforeControl})
            *x /= n;
    for (double* x : {&m.loadHours, &m.unservedHours, &m.lolp, &m.unservedPercent, &m.solarFraction,
                      &m.directShare, &m.fullCycles})
        *x /= n;
    for (double& b : m.socHistogram)
        b /= n;
    m.shortDays = int(std::lround(shortDays / n));
    return m;
}

void SimulationSheet::setRun(SimulationRun run) {
    m_run = std::move(run);
    m_choices.clear();
    m_chosen = -1;
    m_mean = meanYear(m_run.years);
    if (!m_run.ok())
        return;
    using K = YearChoice::Kind;
    const int n = int(m_run.years.size());
    if (n > 1)
        m_choices.push_back({K::Mean, -1, QStringLiteral("Среднее за %1 лет погоды").arg(n)});
    if (n > 1 && m_run.summary.worstYear >= 0)
        m_choices.push_back({K::Worst, m_run.summary.worstYear,
                             QStringLiteral("Худший год (%1)")
                                 .arg(m_run.years[size_t(m_run.summary.worstYear)].title)});
    if (m_run.measured)
        m_choices.push_back(
            {K::Measured, -1, QStringLiteral("Измеренный год (%1)").arg(m_run.measured->title)});
    for (int i = 0; i < n; ++i) {
        QString text = m_run.years[size_t(i)].title;
        if (!text.isEmpty())
            text[0] = text[0].toUpper();
        m_choices.push_back({K::Synthetic, i, text});
    }
    if (!m_choices.empty())
        m_chosen = 0;
}

bool SimulationSheet::choose(int i) {
    if (i < 0 || i >= int(m_choices.size()))
        return false;
    m_chosen = i;
    return true;
}

const YearResult& SimulationSheet::shown() const {
    if (m_chosen < 0)
        return m_mean;
    const YearChoice& c = m_choices[size_t(m_chosen)];
    switch (c.kind) {
    case YearChoice::Kind::Mean:
        return m_mean;
    case YearChoice::Kind::Measured:
        return *m_run.measured;
    default:
        return m_run.years[size_t(c.index)];
    }
}

const YearResult* SimulationSheet::hourly() const {
    if (m_chosen < 0)
        return nullptr;
    if (m_choices[size_t(m_chosen)].kind == YearChoice::Kind::Mean)
        return m_run.worst();
    return &shown();
}

QString SimulationSheet::hourlyNote() const {
    const YearResult* y = hourly();
    if (!y)
        return {};
    if (m_choices[size_t(m_chosen)].kind == YearChoice::Kind::Mean)
        return QStringLiteral("По часам показан худший год - %1 (среднее за годы по часам не "
                              "строится).")
            .arg(y->title);
    return QStringLiteral("Показан %1.").arg(y->title);
}

QStringList SimulationSheet::summaryLines() const {
    return runSummaryLines(m_run);
}

std::vector<QStringList> SimulationSheet::monthRows() const {
    return monthTableRows(shown());
}

std::vector<QStringList> SimulationSheet::flowRows() const {
    return sim::flowRows(shown().flow);
}

std::vector<QStringList> SimulationSheet::yearRows() const {
    std::vector<YearResult> years;
    if (m_run.measured)
        years.push_back(*m_run.measured);
    years.insert(years.end(), m_run.years.begin(), m_run.years.end());
    return yearTableRows(years);
}

QStringList SimulationSheet::chargeLines() const {
    const YearResult* y = hourly();
    if (!y)
        return {};
    const SimBattery& b = m_run.station.battery;
    QStringList l;
    l << QStringLiteral("АБ: %1, %2 А*ч при %3 В (%4 кВт*ч); допустимая глубина разряда %5 %.")
             .arg(b.type, two(b.capacity), two(b.voltage), two(b.nominal() / 1000), two(b.depth));
    l << QStringLiteral("Наименьшая степень заряженности: %1 %; достигнутая глубина разряда: %2 %.")
             .arg(one(y->minSoc), one(y->depthReached));
    int shortDays = 0;
    for (char d : y->shortDay)
        shortDays += d ? 1 : 0;
    l << QStringLiteral("Дней с недоотпуском энергии: %1; самая длинная серия: %2.")
             .arg(shortDays)
             .arg(y->longestRun.days > 0 ? QStringLiteral("%1 дн. (%2)")
                                               .arg(y->longestRun.days)
                                               .arg(runText(y->longestRun))
                                         : QStringLiteral("нет"));
    l << QStringLiteral("Эквивалентных полных циклов за год: %1.").arg(one(y->fullCycles));
    l << (y->life.byCycles
              ? QStringLiteral("Ожидаемый срок службы АБ: %1 г. (по числу циклов при достигнутой "
                               "глубине разряда).")
                    .arg(one(y->life.years))
              : QStringLiteral("Ожидаемый срок службы АБ: %1 г. (срок службы в буферном режиме; "
                               "циклы его не ограничивают).")
                    .arg(one(y->life.years)));
    return l;
}

std::vector<QStringList> SimulationSheet::histogramRows() const {
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Степень заряженности АБ, %"), QStringLiteral("% часов года")});
    const YearResult* y = hourly();
    if (!y)
        return rows;
    for (size_t b = 0; b < y->socHistogram.size(); ++b)
        rows.push_back(
            {QStringLiteral("%1 - %2").arg(b * 10).arg(b * 10 + 10), two(y->socHistogram[b])});
    return rows;
}

QStringList SimulationSheet::worstWeekLines() const {
    const YearResult* y = hourly();
    if (!y || y->worstWeek.sun.empty())
        return {};
    const WorstWeek& w = y->worstWeek;
    double sun = 0, load = 0, low = 100;
    for (double x : w.sun)
        sun += x;
    for (double x : w.load)
        load += x;
    for (double x : w.soc)
        low = std::min(low, x);
    QStringList l;
    l << QStringLiteral("Худшая неделя года: %1 - %2 (%3).")
             .arg(dayText(w.firstDay), dayText(w.firstDay + 6), y->title);
    l << QStringLiteral("Солнце на плоскости за неделю: %1 кВт*ч/м2; потребность: %2 кВт*ч; "
                        "наименьшая степень заряженности АБ: %3 %.")
             .arg(two(sun / 1000), two(load / 1000), one(low));
    return l;
}

std::optional<double> judgedLolp(const SimulationRun& run) {
    if (!run.ok())
        return std::nullopt;
    if (!run.years.empty())
        return run.summary.lolp;
    if (run.measured)
        return run.measured->lolp;
    return std::nullopt;
}

std::optional<QString> reliabilityRemark(const SimulationRun& run, double allowedPercent) {
    const std::optional<double> lolp = judgedLolp(run);
    // Compared as shown: a figure that reads as the allowed one is within it.
    if (!lolp || !(std::round(*lolp * 1000) > std::round(allowedPercent * 1000)))
        return std::nullopt;
    const bool synthetic = !run.years.empty();
    DayRun longest = synthetic ? run.summary.longestRun : run.measured->longestRun;
    const QString where =
        synthetic
            ? (run.summary.runYear >= 0 ? run.years[size_t(run.summary.runYear)].title : QString())
            : run.measured->title;
    QString text =
        QStringLiteral("Вероятность недоотпуска энергии по моделированию работы станции (%1 %, %2) "
                       "больше допустимой (%3 %).")
            .arg(formatPattern(*lolp, QStringLiteral("0.###")),
                 synthetic ? QStringLiteral("в среднем за %1 лет погоды").arg(run.years.size())
                           : run.measured->title,
                 numberToText(allowedPercent));
    if (longest.days > 0)
        text += QStringLiteral(" Самая длинная серия дней с недоотпуском: %1 дн. (%2, %3).")
                    .arg(longest.days)
                    .arg(runText(longest), where);
    text += QStringLiteral(" Увеличьте емкость АБ или мощность СБ либо уменьшите нагрузку.");
    return text;
}

QStringList yearSectionLines(const SimulationRun& run, double allowedPercent) {
    QStringList l;
    if (const auto remark = reliabilityRemark(run, allowedPercent))
        l << *remark;
    else if (const auto lolp = judgedLolp(run))
        l << QStringLiteral("Вероятность недоотпуска энергии (%1 %) не больше допустимой (%2 %).")
                 .arg(formatPattern(*lolp, QStringLiteral("0.###")), numberToText(allowedPercent));
    l << runSummaryLines(run);
    return l;
}

} // namespace ses::sim
