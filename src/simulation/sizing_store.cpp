/*
 * Builds a reliability sizing study for the current variant. It reads the station and the
 * variant's panel and battery fields, derives the per-string battery figures and the fewest
 * strings, and forms the panel layouts through the array calculation and the controller catalog.
 * It then turns the weather years into hours both for a 1 W unit array and for the present arrays,
 * simulates the present station and runs searchSizing. Any step that cannot go on returns at once
 * with `problem` set. sizingRows and sizingLines turn a finished study into table rows and report
 * lines.
 */
#include "simulation/sizing_store.h"

#include "data/data_module.h"
#include "data/optional_number.h"
#include "data/store.h"
#include "lib/numbers.h"
#include "simulation/simulation_store.h"
#include "solar/controller_ops.h"
#include "solar/region_weather.h"
#include "solar/solar_choice_ops.h"
#include "storage/battery_ops.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace ses::sim {

namespace {

// Formats with at most two decimals, for kW, kW*h and A*h.
QString two(double x) {
    return formatPattern(x, QStringLiteral("0.##"));
}

} // namespace

// Asks the array calculation for exactly strings x series panels, for example 3 x 2 panels of 300
// W as 1950 W. It returns nullopt when the calculation fails or settles on another arrangement.
// The row then records the calculated power rather than the padded request.
std::optional<ArrayRow> formedArray(const SolarSelection& sel, int strings, int series,
                                    double orientation, double tilt) {
    const double psp = sel.type()->panel.power;
    const ArrayWindowInput in = sel.arrayWindowInput(-1);
    ArrayRequest rq;
    rq.criterion = Criterion::GivenPower;
    // Half a panel above the whole strings, so that rounding never loses one.
    rq.givenPower = psp * series * strings + psp / 2;
    rq.orientation = orientation;
    rq.tilt = tilt;
    const ArrayCalculation c = calculateArray(in, rq);
    if (!c.ok() || c.result.series != series || c.result.strings != strings)
        return std::nullopt;
    rq.givenPower = c.result.power;
    return arrayRow(in.row.name, rq, *c.k, c.result, sel.boptForNewRow());
}

namespace {

// The controller the controller window offers first for the array, nullopt when none takes it.
std::optional<ControllerCandidate> firstController(ControllerCatalog& catalog,
                                                   const ControllerSource& s, const ArrayRow& row) {
    ControllerArray a;
    a.name = row.name;
    a.power = row.power;
    a.current = row.current;
    a.series = row.series;
    a.strings = row.strings;
    // A query that is not formed, or one that finds no controller, yields nullopt; otherwise the
    // first candidate found is returned.
    const QueryOrRefusal q = catalog.rowQuery(s, a);
    if (!q.query)
        return std::nullopt;
    const std::vector<ControllerCandidate> found = catalog.query(*q.query);
    if (found.empty())
        return std::nullopt;
    return found.front();
}

YearWeather arrayWeather(const std::vector<weather::ArraySetup>& arrays,
                         const weather::WeatherYear& y, const QString& title, bool measured) {
    YearWeather w;
    w.title = title;
    w.measured = measured;
    // One solar shift per weather year is applied to every array's hours, so all arrays stay
    // aligned in time.
    const double shift = solarShift(y);
    for (const weather::ArraySetup& a : arrays) {
        w.arrays.push_back(weather::arrayYear(y, a));
        shiftHours(w.arrays.back(), shift);
    }
    return w;
}

} // namespace

SizingStudy sizeCurrentVariant(TDataModule1& dm, std::optional<double> target, int years,
                               const SizingProgress& progress) {
    SizingStudy st;
    View& v = dm.tblProj1();
    if (v.isEmpty()) {
        st.problem = QStringLiteral("Нет варианта расчета.");
        return st;
    }
    const qint64 kod = v.currentKey().toLongLong();
    const StationReading reading = readStation(dm, kod);
    st.variant = reading.variant;
    st.region = reading.region;
    // The reading's own message is reused, with its simulation wording swapped for the sizing
    // wording.
    if (!reading.ok()) {
        st.problem = reading.problem;
        st.problem.replace(QStringLiteral("Моделирование работы станции невозможно"),
                           QStringLiteral("Подбор по надежности невозможен"));
        return st;
    }
    Store& store = dm.store();
    QSqlQuery q = store.select(
        QStringLiteral("SELECT LOLP_dop, Pnom_SP, Company_SP, Tip_SP, Company_AKB, Name_AKB, "
                       "KolPosled_AKB, KolVetv_AKB, Cfakt_AKB, SIzar_max_AKB FROM project1 "
                       "WHERE Kod = ?"),
        {kod});
    q.next();
    // An explicit target wins; otherwise the variant's LOLP_dop is used, or 1 % when that is
    // empty.
    st.targetFromVariant = !target;
    st.sizing.target = target ? *target : optionalNumber(q.value(0)).value_or(1);
    const double psp = optionalNumber(q.value(1)).value_or(0);
    const QString panelCompany = q.value(2).toString(), panelTip = q.value(3).toString();
    const QString batteryCompany = q.value(4).toString(), batteryName = q.value(5).toString();
    st.panelCompany = panelCompany;
    st.panelType = panelTip;
    st.batteryCompany = batteryCompany;
    st.batteryName = batteryName;
    const int ns = q.value(6).toInt();
    st.presentStrings = q.value(7).toInt();
    const double cfakt = q.value(8).toDouble();
    const double chargeMax = optionalNumber(q.value(9)).value_or(0);

    SizingProblem& p = st.sizing;
    p.station = reading.station;
    const StationSetup& present = reading.station;
    p.panelPower = psp;
    p.tkPmax = present.arrays.front().setup.tkPmax;
    p.orientation = present.arrays.front().setup.orientation;
    p.tilt = present.arrays.front().setup.tilt;
    st.controller = present.mppt ? QStringLiteral("MPPT") : QStringLiteral("ШИМ");
    st.panel = QStringLiteral("%1 %2, %3 Вт").arg(panelCompany, panelTip, two(psp));
    // The negated comparison also rejects a NaN power. This check must come before the divisions
    // by presentStrings below.
    if (!(psp > 0) || st.presentStrings < 1 || ns < 1) {
        st.problem = QStringLiteral("Подбор по надежности невозможен: не заданы мощность "
                                    "солнечной панели или схема аккумуляторной батареи.");
        return st;
    }

    // The battery: the chosen model in whole strings of ns; the fewest strings the direct-current
    // loads' discharge currents allow, as the battery window assembles it.
    p.batterySeries = ns;
    // The stored capacity and charge limit cover all parallel strings, so each is split per
    // string: 400 A*h over 2 strings gives 200 A*h. A charge limit that is absent or not above
    // zero becomes 0, meaning no limit.
    p.stringCapacity = cfakt / st.presentStrings;
    p.chargeCurrentPerString = chargeMax > 0 ? chargeMax / st.presentStrings : 0;
    st.battery = QStringLiteral("%1 %2, %3 x %4 А*ч")
                     .arg(batteryCompany, batteryName)
                     .arg(ns)
                     .arg(two(p.stringCapacity));
    {
        const BatterySource bs = readBatterySource(dm);
        AssemblyVariant av = bs.variant;
        av.cras = 0;
        BatteryModel m;
        m.name = batteryName;
        m.c = p.stringCapacity;
        m.u = av.uses / ns;
        // The chosen model is assembled alone to learn the fewest parallel strings the loads'
        // currents need. minStrings is raised from it only when the result is shown, and never
        // below 1.
        const AssemblyResult r = assemble(m, av, std::nullopt, false);
        if (r.shown())
            st.minStrings = std::max(1, r.figures.np);
    }
    // The string range reaches three times the present count, held within 8 to 40 and at least 8
    // above the fewest. For example, present 2 gives 8, but a fewest of 5 gives 13.
    p.maxStrings = std::clamp(3 * st.presentStrings, 8, 40);
    p.maxStrings = std::max(p.maxStrings, st.minStrings + 8);
    p.minStrings = st.minStrings;

    // The panel layouts: strings of the variant's length, formed by the array window; the most
    // strings a controller of the variant's kind takes in one array; equal arrays for more.
    SolarSelection sel;
    sel.load(readSelectionSource(dm));
    if (!choosePanelType(dm, sel, panelTip, panelCompany)) {
        st.problem = QStringLiteral("Подбор по надежности невозможен: солнечной панели \"%1\" "
                                    "нет в справочнике для напряжения системы.")
                         .arg(panelTip);
        return st;
    }
    const int series = present.arrays.front().series;
    const ControllerSource cs = readControllerSource(dm);
    ControllerCatalog catalog(dm);
    std::vector<std::pair<int, ControllerCandidate>> perArray; // strings, controller
    // Strings are added to one array until the array calculation refuses or no controller takes
    // the array. Stopping at the first failure means perArray[s - 1] always holds the controller
    // for s strings.
    for (int s = 1; s <= 200; ++s) {
        const auto row = formedArray(sel, s, series, p.orientation, p.tilt);
        if (!row)
            break;
        const auto c = firstController(catalog, cs, *row);
        if (!c)
            break;
        perArray.emplace_back(s, *c);
    }
    if (perArray.empty()) {
        st.problem = QStringLiteral("Подбор по надежности невозможен: ни один контроллер "
                                    "справочника не принимает даже одну сборку из %1 панелей "
                                    "\"%2\".")
                         .arg(series)
                         .arg(panelTip);
        return st;
    }
    const int mostEach = int(perArray.size());
    int presentTotal = 0;
    for (const SimArray& a : present.arrays)
        presentTotal += a.strings;
    // Layouts are tried up to at least 4 strings, three times the present strings, and the most
    // one controller takes.
    const int mostTotal = std::max({4, 3 * presentTotal, mostEach});
    for (int total = 1; total <= mostTotal; ++total) {
        PanelLayout l;
        // Strings are split into as few equal arrays as the per-array limit allows, rounding up.
        // With 4 per array, totals of 5 and 6 both give 2 x 3 strings. The strings per array never
        // exceed the limit, so the perArray index stays in range.
        l.arrays = (total + mostEach - 1) / mostEach;
        l.strings = (total + l.arrays - 1) / l.arrays;
        l.series = series;
        const ControllerCandidate& c = perArray[size_t(l.strings - 1)].second;
        l.controllerCurrent = c.imax.value_or(0);
        l.controller = c.tip;
        l.controllerCompany = c.company;
        // Only layouts with more panels than the last one kept are added, so a repeated rounding
        // is dropped and panel counts ascend.
        if (p.layouts.empty() || l.panels() > p.layouts.back().panels())
            p.layouts.push_back(l);
    }

    // The weather years: the synthetic ones, else the measured one.
    const RegionClimate region = regionClimate(store, reading.regionKod);
    // A negative count means the configured number of weather years, capped at
    // kMaxWeatherYearCount. Without a site there are no synthetic years, and key 0, the measured
    // year, is the only fallback.
    if (years < 0)
        years = weatherYearCount(store);
    years = std::min(years, kMaxWeatherYearCount);
    if (!region.site)
        years = 0;
    std::vector<int> yearKeys;
    for (int i = 1; i <= years; ++i)
        yearKeys.push_back(i);
    if (yearKeys.empty() && region.measured)
        yearKeys.push_back(0);
    if (yearKeys.empty()) {
        st.problem = QStringLiteral("Нет ни одного года погоды для моделирования: задайте число "
                                    "лет погоды в параметрах программы.");
        return st;
    }
    st.years = int(yearKeys.size());
    st.yearsText = yearKeys.front() == 0
                       ? QStringLiteral("измеренный год погоды")
                       : QStringLiteral("синтетических лет погоды: %1").arg(st.years);
    // A unit array at the present face, which searchSizing scales for each candidate. The present
    // station, by contrast, keeps its own arrays' hours.
    weather::ArraySetup unit;
    unit.power = 1;
    unit.orientation = p.orientation;
    unit.tilt = p.tilt;
    unit.tkPmax = p.tkPmax;
    std::vector<weather::ArraySetup> presentSetups;
    for (const SimArray& a : present.arrays)
        presentSetups.push_back(a.setup);
    SizingWeather unitYears;
    std::vector<YearWeather> presentYears;
    for (int k : yearKeys) {
        const RegionWeatherYear y = regionYear(store, region, k);
        // One weather year that cannot be read ends the whole study with that year's problem.
        if (!y.year) {
            st.problem = y.problem;
            return st;
        }
        unitYears.push_back(arrayWeather({unit}, *y.year, y.title, k == 0));
        presentYears.push_back(arrayWeather(presentSetups, *y.year, y.title, k == 0));
    }

    // The variant as it is.
    const LoadSteps loads = loadSteps(present.loads, 60);
    st.present.strings = st.presentStrings;
    for (const SimArray& a : present.arrays) {
        st.present.panels += a.series * a.strings;
        st.present.panelKw += a.setup.power / 1000;
    }
    st.present.batteryKwh = present.battery.nominal() / 1000;
    // The present station is simulated over every year with its own arrays and battery, for
    // comparison with the curve.
    st.present.summary = summarize(simulateYears(Station(present), loads, presentYears));

    st.result = searchSizing(p, loads, unitYears, progress);
    // A search stopped through progress sets no problem, so its partial boundary is still shown.
    if (!st.result.ok() && !st.result.stopped)
        st.problem = st.result.problem;
    return st;
}

std::vector<QStringList> sizingRows(const SizingStudy& s) {
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("№"), QStringLiteral("Панелей, шт."),
                    QStringLiteral("Массивы (массивов x сборок x панелей)"),
                    QStringLiteral("Мощность СБ, кВт"), QStringLiteral("Цепочек АБ"),
                    QStringLiteral("Емкость АБ, А*ч"), QStringLiteral("Энергия АБ, кВт*ч"),
                    QStringLiteral("Вероятность недоотпуска, %"),
                    QStringLiteral("Недоотпуск энергии, %"),
                    QStringLiteral("Неиспользованная энергия, кВт*ч/год"),
                    QStringLiteral("Циклов АБ в год"), QStringLiteral("Примечание")});
    const auto row = [&](const QString& n, const SizingPoint& pt, const QString& layout,
                         const QString& note) {
        // The capacity column is the per-string capacity times the point's strings. The layout
        // index is valid because boundary points come from the layouts.
        rows.push_back({n, QString::number(pt.panels), layout, two(pt.panelKw),
                        QString::number(pt.strings), two(s.sizing.stringCapacity * pt.strings),
                        two(pt.batteryKwh), formatPattern(pt.summary.lolp, QStringLiteral("0.###")),
                        formatPattern(pt.summary.unservedPercent, QStringLiteral("0.###")),
                        formatPattern(pt.summary.unusedKwh, QStringLiteral("0.#")),
                        formatPattern(pt.summary.fullCycles, QStringLiteral("0.#")), note});
    };
    const std::vector<SizingPoint>& b = s.result.boundary;
    // Rows are numbered from 1 after the header. Only the smallest station gets a note.
    for (int i = 0; i < int(b.size()); ++i)
        row(QString::number(i + 1), b[size_t(i)],
            layoutText(s.sizing.layouts[size_t(b[size_t(i)].layout)]),
            i == s.result.smallest ? QStringLiteral("наименьшая") : QString());
    return rows;
}

QStringList sizingLines(const SizingStudy& s) {
    QStringList l;
    if (!s.variant.isEmpty())
        l << QStringLiteral("Вариант \"%1\", регион \"%2\".").arg(s.variant, s.region);
    // With a problem, the variant line and the problem are the only lines.
    if (!s.problem.isEmpty()) {
        l << s.problem;
        return l;
    }
    // The literal percent sign is followed directly by the %2 placeholder, which carries the note
    // on where the target came from, or nothing.
    l << QStringLiteral("Допустимая вероятность недоотпуска энергии: %1 %%2.")
             .arg(numberToText(s.sizing.target),
                  s.targetFromVariant ? QStringLiteral(" (параметр варианта)") : QString());
    l << QStringLiteral("Солнечные панели %1, сборки по %2 шт., контроллеры %3; аккумуляторы %4 "
                        "(параллельных цепочек от %5 до %6); %7.")
             .arg(s.panel)
             .arg(s.sizing.layouts.front().series)
             .arg(s.controller, s.battery)
             .arg(s.minStrings)
             .arg(s.sizing.maxStrings)
             .arg(s.yearsText);
    const SizingPoint& p = s.present;
    l << QStringLiteral("Станция варианта: СБ %1 кВт (панелей: %2), АБ %3 кВт*ч (цепочек: %4): "
                        "вероятность недоотпуска %5 % - %6.")
             .arg(two(p.panelKw))
             .arg(p.panels)
             .arg(two(p.batteryKwh))
             .arg(p.strings)
             .arg(formatPattern(p.summary.lolp, QStringLiteral("0.###")),
                  meetsTarget(p.summary.lolp, s.sizing.target)
                      ? QStringLiteral("допустимая достигнута")
                      : QStringLiteral("больше допустимой"));
    if (s.result.stopped)
        l << QStringLiteral("Подбор остановлен: кривая построена не полностью.");
    // smallest is -1 when there is no boundary, and then this line is left out.
    if (s.result.smallest >= 0) {
        const SizingPoint& m = s.result.boundary[size_t(s.result.smallest)];
        l << QStringLiteral("Наименьшая станция (по сумме кВт СБ и кВт*ч АБ): СБ %1 кВт (панелей: "
                            "%2, %3), АБ %4 кВт*ч (цепочек: %5), вероятность недоотпуска %6 %.")
                 .arg(two(m.panelKw))
                 .arg(m.panels)
                 .arg(layoutText(s.sizing.layouts[size_t(m.layout)]))
                 .arg(two(m.batteryKwh))
                 .arg(m.strings)
                 .arg(formatPattern(m.summary.lolp, QStringLiteral("0.###")));
    }
    l << QStringLiteral("Смоделировано станций: %1.").arg(s.result.simulations);
    return l;
}

} // namespace ses::sim
