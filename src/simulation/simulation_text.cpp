#include "simulation/simulation_text.h"

#include "lib/months.h"
#include "lib/numbers.h"

namespace ses::sim {

namespace {

QString two(double x) {
    return formatPattern(x, QStringLiteral("0.##"));
}
QString one(double x) {
    return formatPattern(x, QStringLiteral("0.#"));
}
QString kwh(double wh) {
    return two(wh / 1000);
}

QString percentOf(double part, double whole) {
    return whole != 0 ? two(part / whole * 100) : QStringLiteral("0");
}

QString lifeText(const ServiceLife& l) {
    return l.byCycles ? QStringLiteral("%1 г. (по числу циклов)").arg(one(l.years))
                      : QStringLiteral("%1 г. (срок службы в буферном режиме)").arg(one(l.years));
}

} // namespace

QString runText(const DayRun& run) {
    if (run.days <= 0 || run.firstDay < 0)
        return QStringLiteral("нет");
    if (run.days == 1)
        return dayText(run.firstDay);
    return dayText(run.firstDay) + QStringLiteral(" - ") + dayText(run.firstDay + run.days - 1);
}

QStringList yearSummaryLines(const YearResult& y) {
    const Flows& f = y.flow;
    QStringList l;
    l << QStringLiteral("Вероятность недоотпуска энергии (LOLP): %1 % (%2 из %3 ч с нагрузкой).")
             .arg(formatPattern(y.lolp, QStringLiteral("0.###")), two(y.unservedHours),
                  two(y.loadHours));
    l << QStringLiteral("Недоотпущенная энергия: %1 кВт*ч (%2 % потребности %3 кВт*ч).")
             .arg(kwh(f.unserved), two(y.unservedPercent), kwh(f.demand));
    l << QStringLiteral("Дней с недоотпуском энергии: %1; самая длинная серия: %2 дн. (%3).")
             .arg(y.shortDays)
             .arg(y.longestRun.days)
             .arg(runText(y.longestRun));
    l << QStringLiteral("Наименьшая степень заряженности АБ: %1 %; глубина разряда: %2 %.")
             .arg(one(y.minSoc), one(y.depthReached));
    l << QStringLiteral("Эквивалентных полных циклов АБ за год: %1; ожидаемый срок службы АБ: %2.")
             .arg(one(y.fullCycles), lifeText(y.life));
    l << QStringLiteral("Неиспользованная энергия СБ: %1 кВт*ч (%2 % энергии, полученной СБ).")
             .arg(kwh(f.unused), percentOf(f.unused, f.arraysGot));
    l << QStringLiteral(
             "Доля потребности, покрытая станцией: %1 %; напрямую от СБ: %2 % отпущенной "
             "энергии.")
             .arg(two(y.solarFraction), two(y.directShare));
    return l;
}

QStringList runSummaryLines(const SimulationRun& run) {
    QStringList l;
    if (!run.ok()) {
        l << run.problem;
        return l;
    }
    l << QStringLiteral("Вариант \"%1\", регион \"%2\", шаг моделирования %3 мин.")
             .arg(run.variant, run.region)
             .arg(run.stepMinutes);
    const RunSummary& s = run.summary;
    if (!run.years.empty()) {
        l << QStringLiteral("Синтетических лет погоды: %1. Средние значения за год:").arg(s.years);
        l << QStringLiteral("  вероятность недоотпуска энергии (LOLP): %1 %;")
                 .arg(formatPattern(s.lolp, QStringLiteral("0.###")));
        l << QStringLiteral("  недоотпущенная энергия: %1 кВт*ч (%2 % потребности);")
                 .arg(two(s.unservedKwh), two(s.unservedPercent));
        l << QStringLiteral("  дней с недоотпуском энергии: %1;").arg(one(s.shortDays));
        l << QStringLiteral("  эквивалентных полных циклов АБ: %1; неиспользованная энергия СБ: "
                            "%2 кВт*ч.")
                 .arg(one(s.fullCycles), two(s.unusedKwh));
        if (s.longestRun.days > 0)
            l << QStringLiteral("Самая длинная серия дней с недоотпуском: %1 дн. (%2, %3).")
                     .arg(s.longestRun.days)
                     .arg(runText(s.longestRun), run.years[size_t(s.runYear)].title);
        else
            l << QStringLiteral("Дней с недоотпуском энергии нет ни в одном году.");
        l << QStringLiteral("Ожидаемый срок службы АБ (наименьший по годам): %1 г.")
                 .arg(one(s.lifeYears));
        if (const YearResult* w = run.worst()) {
            l << QStringLiteral("Худший год - %1:").arg(w->title);
            for (const QString& x : yearSummaryLines(*w))
                l << QStringLiteral("  ") + x;
        }
    }
    if (run.measured) {
        l << QStringLiteral("Измеренный год - %1:").arg(run.measured->title);
        for (const QString& x : yearSummaryLines(*run.measured))
            l << QStringLiteral("  ") + x;
    }
    return l;
}

std::vector<QStringList> monthTableRows(const YearResult& y) {
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Месяц"), QStringLiteral("Солнце на плоскости, кВт*ч/м2"),
                    QStringLiteral("Выработка СБ, кВт*ч"), QStringLiteral("Потребность, кВт*ч"),
                    QStringLiteral("Отпущено, кВт*ч"), QStringLiteral("Недоотпущено, кВт*ч"),
                    QStringLiteral("Не использовано, кВт*ч"),
                    QStringLiteral("Потери в АБ, кВт*ч")});
    MonthRow year;
    for (int m = 0; m < 12; ++m) {
        const MonthRow& r = y.months[size_t(m)];
        rows.push_back({monthNames()[m], two(r.plane), two(r.generated), two(r.demand),
                        two(r.served), two(r.unserved), two(r.unused), two(r.batteryLosses)});
        year.plane += r.plane;
        year.generated += r.generated;
        year.demand += r.demand;
        year.served += r.served;
        year.unserved += r.unserved;
        year.unused += r.unused;
        year.batteryLosses += r.batteryLosses;
    }
    rows.push_back({QStringLiteral("Год"), two(year.plane), two(year.generated), two(year.demand),
                    two(year.served), two(year.unserved), two(year.unused),
                    two(year.batteryLosses)});
    return rows;
}

std::vector<QStringList> flowRows(const Flows& f) {
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Составляющая"), QStringLiteral("кВт*ч"),
                    QStringLiteral("% энергии, полученной СБ")});
    const auto add = [&](const QString& name, double wh) {
        rows.push_back({name, kwh(wh), percentOf(wh, f.arraysGot)});
    };
    add(QStringLiteral("Солнце на панелях (при номинальном КПД панелей)"), f.arraysGot);
    add(QStringLiteral("Потери от температуры элементов"), f.temperature);
    add(QStringLiteral("Потери ШИМ-контроллеров (работа при напряжении АБ)"), f.pwm);
    add(QStringLiteral("Потери в MPPT-контроллерах"), f.controller);
    add(QStringLiteral("Ограничение током контроллеров"), f.limit);
    add(QStringLiteral("Не использовано (АБ заряжена или ток заряда ограничен)"), f.unused);
    add(QStringLiteral("Потери при заряде АБ"), f.chargeLoss);
    add(QStringLiteral("Потери при разряде АБ"), f.dischargeLoss);
    add(QStringLiteral("Саморазряд АБ"), f.selfDischarge);
    add(QStringLiteral("Снижение емкости АБ в холодном помещении"), f.coldRoom);
    add(QStringLiteral("Потери в инверторах"), f.inverter);
    add(QStringLiteral("Изменение запаса энергии АБ"), f.storeChange);
    add(QStringLiteral("Отпущено потребителям"), f.served);
    return rows;
}

std::vector<QStringList> yearTableRows(const std::vector<YearResult>& years) {
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Год погоды"), QStringLiteral("LOLP, %"),
                    QStringLiteral("Недоотпущено, кВт*ч"), QStringLiteral("Недоотпущено, %"),
                    QStringLiteral("Дней с недоотпуском"), QStringLiteral("Самая длинная серия"),
                    QStringLiteral("Циклов АБ"), QStringLiteral("Срок службы АБ, лет")});
    for (const YearResult& y : years)
        rows.push_back(
            {y.title, formatPattern(y.lolp, QStringLiteral("0.###")), kwh(y.flow.unserved),
             two(y.unservedPercent), QString::number(y.shortDays),
             y.longestRun.days > 0
                 ? QStringLiteral("%1 дн. (%2)").arg(y.longestRun.days).arg(runText(y.longestRun))
                 : QStringLiteral("нет"),
             one(y.fullCycles), one(y.life.years)});
    return rows;
}

QByteArray stepsCsv(const std::vector<StepRecord>& steps) {
    QByteArray text = QStringLiteral("месяц,день,час,минута,солнце на плоскости (Вт/м2),мощность "
                                     "СБ (Вт),выход контроллеров (Вт),потребность (Вт),отпущено "
                                     "(Вт),недоотпущено (Вт),заряд АБ (Вт),разряд АБ (Вт),не "
                                     "использовано (Вт),заряженность АБ (%)\n")
                          .toUtf8();
    text.reserve(text.size() + qsizetype(steps.size()) * 80);
    const auto n = [](double x) { return QByteArray::number(x, 'f', 2); };
    for (const StepRecord& s : steps) {
        const int m = weather::monthOfDay(s.day);
        text += QByteArray::number(m + 1) + ',' +
                QByteArray::number(s.day - daysBeforeMonth(m + 1) + 1) + ',' +
                QByteArray::number(s.minute / 60) + ',' + QByteArray::number(s.minute % 60) + ',' +
                n(s.plane) + ',' + n(s.dc) + ',' + n(s.supply) + ',' + n(s.demand) + ',' +
                n(s.served) + ',' + n(s.unserved) + ',' + n(s.charge) + ',' + n(s.discharge) + ',' +
                n(s.unused) + ',' + n(s.soc) + '\n';
    }
    return text;
}

} // namespace ses::sim
