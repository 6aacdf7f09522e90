#include "simulation/simulation_store.h"

#include "data/data_module.h"
#include "data/optional_number.h"
#include "lib/battery_temp.h"
#include "lib/months.h"
#include "solar/region_weather.h"
#include "storage/capacity_store.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

namespace ses::sim {

namespace {

std::optional<double> opt(const QVariant& v) {
    return optionalNumber(v);
}

QString joined(const QStringList& names) {
    QStringList quoted;
    for (const QString& n : names)
        quoted << QStringLiteral("\"%1\"").arg(n);
    return quoted.join(QStringLiteral(", "));
}

} // namespace

StationReading readStation(TDataModule1& dm, qint64 kod) {
    StationReading r;
    Store& store = dm.store();
    QSqlQuery v = store.select(
        QStringLiteral("SELECT VarName, Region, Uses, UseMPPT_Ctrl, Poteri_Ctrl, Poteri_AKB, "
                       "GlubRazryad_AKB, Tip_AKB, Cfakt_AKB, SIzar_max_AKB, Company_SP, Tip_SP, "
                       "Vmp_SP, Imp_SP, Voc_SP FROM project1 WHERE Kod = ?"),
        {kod});
    if (!v.next()) {
        r.problem = QStringLiteral("Нет варианта расчета с кодом %1.").arg(kod);
        return r;
    }
    QStringList missing;
    r.variant = v.value(0).toString();
    r.region = v.value(1).toString();
    StationSetup& s = r.station;
    const double uses = v.value(2).toDouble();
    s.mppt = v.value(3).toInt() != 0;
    s.controllerLosses = v.value(4).toDouble();
    SimBattery& b = s.battery;
    b.voltage = uses;
    b.losses = v.value(5).toDouble();
    b.depth = v.value(6).toDouble();
    b.type = v.value(7).toString();
    b.tech = batteryTech(b.type);
    b.selfDischarge = selfDischargePerMonth(b.tech);
    b.capacity = v.value(8).toDouble();
    b.maxChargeCurrent = opt(v.value(9)).value_or(0);
    const QString company = v.value(10).toString(), tip = v.value(11).toString();
    s.panel.stc = {opt(v.value(12)).value_or(0), opt(v.value(13)).value_or(0),
                   opt(v.value(14)).value_or(0)};

    // The panel type's temperature coefficients.
    double tkPmax = weather::ArraySetup{}.tkPmax;
    QSqlQuery p = store.select(
        QStringLiteral("SELECT s1.TK_Pmax, s1.TK_Vos FROM SunPanel1 s1 JOIN SunPanel0 s0 ON "
                       "s0.Kod = s1.Kod0 WHERE s0.Company = ? AND s1.Tip = ?"),
        {company, tip});
    if (p.next()) {
        tkPmax = opt(p.value(0)).value_or(tkPmax);
        s.panel.tkVoc = opt(p.value(1)).value_or(s.panel.tkVoc);
    }

    // The arrays and their controllers.
    QSqlQuery m = store.select(
        QStringLiteral("SELECT NameMassive, Pmas, Ugol_Orient, Ugol_Nakl, KolPosled, KolVetv, "
                       "Tip_Ctrl, Inom_Ctrl FROM proj_mas WHERE Kod0 = ? ORDER BY Kod"),
        {kod});
    QStringList noController;
    while (m.next()) {
        SimArray a;
        a.name = m.value(0).toString();
        a.setup.power = m.value(1).toDouble();
        a.setup.orientation = opt(m.value(2)).value_or(180);
        a.setup.tilt = m.value(3).toDouble();
        a.setup.tkPmax = tkPmax;
        a.series = m.value(4).toInt();
        a.strings = m.value(5).toInt();
        a.controller = m.value(6).toString();
        a.controllerCurrent = opt(m.value(7)).value_or(0);
        if (a.controller.isEmpty())
            noController << a.name;
        s.arrays.push_back(std::move(a));
    }
    if (s.arrays.empty())
        missing << QStringLiteral("солнечная батарея не сформирована (нет массивов панелей)");
    else if (!noController.isEmpty())
        missing << QStringLiteral("не выбраны контроллеры массивов %1").arg(joined(noController));
    if (!s.arrays.empty() && !s.mppt)
        if (const auto problem = pwmPanelProblem(tip, s.panel.stc))
            missing << *problem;

    // The battery.
    if (b.type.isEmpty() || !(b.capacity > 0))
        missing << QStringLiteral("аккумуляторная батарея не сформирована");
    else if (!(uses > 0) || !(b.depth > 0) || b.depth > 100 || b.losses >= 100 || b.losses < 0)
        missing << QStringLiteral("не заданы напряжение системы, глубина разряда АБ (до 100 %) "
                                  "или потери в АБ (менее 100 %)");
    if (s.mppt && (s.controllerLosses >= 100 || s.controllerLosses < 0))
        missing << QStringLiteral("потери в контроллере должны быть от 0 до 100 %");

    // The loads and the battery room.
    const ChainSnapshot chain = chainSnapshot(dm, int(kod));
    const CapacityInputs& cap = chain.capacity;
    QStringList noIntervals;
    for (size_t i = 0; i < cap.schedules.size(); ++i) {
        const CapacitySchedule& c = cap.schedules[i];
        if (c.intervals.empty()) {
            if (i < chain.wpSut.size() && chain.wpSut[i] > 0)
                noIntervals << c.name;
            continue;
        }
        s.loads.push_back({c.name, c.ac, c.ac ? c.kinv : 1, c.from, c.to, c.intervals});
    }
    if (!noIntervals.isEmpty())
        missing << QStringLiteral("суточные графики %1 заданы без интервалов (параметрами): "
                                  "задайте их интервалами или потребителями")
                       .arg(joined(noIntervals));
    else if (s.loads.empty())
        missing << QStringLiteral("нет нагрузок с суточными графиками");
    if (!b.type.isEmpty() && b.capacity > 0) {
        QStringList noRoom;
        for (int i = 0; i < 12; ++i) {
            const QString& name = monthNames()[i];
            const auto row = std::find_if(cap.daylight.begin(), cap.daylight.end(),
                                          [&](const DaylightRow& d) { return d.month == name; });
            const double k = row == cap.daylight.end() || !row->batteryTemp
                                 ? 0
                                 : batteryTempCoef(cap.tempCoefficients, *row->batteryTemp);
            if (k > 0)
                b.roomCoefficient[size_t(i)] = k;
            else
                noRoom << name;
        }
        if (!noRoom.isEmpty())
            missing << QStringLiteral("нет температуры помещения АБ (или температурного "
                                      "коэффициента АБ) за месяц: %1")
                           .arg(noRoom.join(QStringLiteral(", ")));
    }

    // The region.
    if (const auto key = regionKeyByName(store, r.region)) {
        r.regionKod = *key;
        const RegionClimate climate = regionClimate(store, *key);
        if (!climate.site && !climate.measured) {
            QString why = climate.problem;
            if (why.endsWith(QLatin1Char('.')))
                why.chop(1);
            if (!why.isEmpty())
                why[0] = why[0].toLower();
            missing << why;
        }
    } else
        missing
            << (r.region.isEmpty()
                    ? QStringLiteral("не задан регион")
                    : QStringLiteral("региона \"%1\" нет в справочнике регионов").arg(r.region));

    if (!missing.isEmpty())
        r.problem = QStringLiteral("Моделирование работы станции невозможно: ") +
                    missing.join(QStringLiteral("; ")) + QLatin1Char('.');
    return r;
}

QString simulationProblem(TDataModule1& dm, qint64 kod) {
    return readStation(dm, kod).problem;
}

namespace {

YearWeather yearWeather(const StationSetup& s, const weather::WeatherYear& y, const QString& title,
                        bool measured) {
    YearWeather w;
    w.title = title;
    w.measured = measured;
    const double shift = solarShift(y);
    w.arrays.reserve(s.arrays.size());
    for (const SimArray& a : s.arrays) {
        w.arrays.push_back(weather::arrayYear(y, a.setup));
        shiftHours(w.arrays.back(), shift);
    }
    return w;
}

} // namespace

SimulationRun simulateVariant(TDataModule1& dm, qint64 kod, int years, int stepMinutes,
                              const SimulationProgress& progress, bool keepSteps) {
    SimulationRun run;
    run.stepMinutes = stepMinutes;
    if (stepMinutes != 60 && stepMinutes != 10) {
        run.problem = QStringLiteral("Шаг моделирования - 60 или 10 минут.");
        return run;
    }
    StationReading reading = readStation(dm, kod);
    run.variant = reading.variant;
    run.region = reading.region;
    run.station = reading.station;
    if (!reading.ok()) {
        run.problem = reading.problem;
        return run;
    }
    Store& store = dm.store();
    const RegionClimate region = regionClimate(store, reading.regionKod);
    if (years < 0)
        years = weatherYearCount(store);
    years = std::min(years, kMaxWeatherYearCount);
    if (!region.site && years > 0 && !region.measured) {
        run.problem = QStringLiteral("Моделирование работы станции невозможно: ") + region.problem;
        return run;
    }
    if (!region.site)
        years = 0;
    if (years == 0 && !region.measured) {
        run.problem = QStringLiteral("Нет ни одного года погоды для моделирования: задайте число "
                                     "лет погоды в параметрах программы.");
        return run;
    }

    const Station station(run.station);
    const LoadSteps loads = loadSteps(run.station.loads, stepMinutes);
    const int total = years + (region.measured ? 1 : 0);
    int done = 0;
    const auto tick = [&] { return !progress || progress(++done, total); };
    std::vector<StepRecord>* steps = keepSteps ? &run.firstYearSteps : nullptr;

    if (region.measured) {
        const RegionWeatherYear y = regionYear(store, region, 0);
        if (!y.year) {
            run.problem = y.problem;
            return run;
        }
        const YearWeather w = yearWeather(run.station, *y.year, y.title, true);
        double energy = station.capacity(0);
        simulateYear(station, loads, w, energy);
        run.measured = simulateYear(station, loads, w, energy, steps);
        steps = nullptr;
        if (!tick())
            return run;
    }
    double energy = station.capacity(0);
    for (int i = 1; i <= years; ++i) {
        const RegionWeatherYear y = regionYear(store, region, i);
        if (!y.year) {
            run.problem = y.problem;
            return run;
        }
        const YearWeather w = yearWeather(run.station, *y.year, y.title, false);
        if (i == 1)
            simulateYear(station, loads, w, energy);
        run.years.push_back(simulateYear(station, loads, w, energy, steps));
        steps = nullptr;
        run.summary = summarize(run.years);
        if (!tick())
            break;
    }
    return run;
}

} // namespace ses::sim
