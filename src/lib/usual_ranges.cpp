#include "lib/usual_ranges.h"

#include "lib/numbers.h"

#include <stdexcept>

namespace ses {

const std::vector<UsualRange>& usualRanges() {
    // The array: P = E / (PSH * eta), with the design month's peak sun hours on the panels' plane
    // from about 1 (a winter north of 55 deg.) to 7 (a sunny summer) and a system efficiency of
    // 0,6-0,7 from the panel to the load: 1 / (7 * 0,7) = 0,2 .. 1 / (1 * 0,6) = 1,7.
    // Autonomy: 1 day for a station that cycles daily (the sun recharges every day) up to 5-6
    // days where the load must ride out a run of overcast days.
    // Charge current: lead-acid batteries take C/20 .. 0,3 C (5-30 A per 100 A*h); below that they
    // are not recharged fully and stratify, above it they gas and heat.
    // Cable drop: a few per cent at most in a low-voltage direct-current circuit.
    static const std::vector<UsualRange> ranges = {
        {UsualFigure::PanelPerDailyEnergy, "Мощность СБ на 1 Вт*ч суточного потребления", 0.2, 1.7,
         "Вт", "панелей мало для такого потребления: проверьте нагрузку и радиацию региона",
         "расчетный месяц очень темный или потери велики: проверьте радиацию и коэффициенты "
         "месяца, который определяет мощность",
         "Sandia National Laboratories, Stand-Alone Photovoltaic Systems: A Handbook of "
         "Recommended Design Practices, SAND87-7023, 1995, разд. 3"},
        {UsualFigure::AutonomyDays, "Автономность АБ", 1, 6, "сут.",
         "АБ не переживет и одних пасмурных суток: в пасмурный день нагрузку придется ограничить",
         "АБ очень велика для такой нагрузки: проверьте глубину разряда и нагрузку",
         "IEEE Std 1013-2019, Recommended Practice for Sizing Stand-Alone PV Systems; Sandia "
         "SAND87-7023, разд. 3"},
        {UsualFigure::ChargePer100Ah, "Ток заряда на 100 А*ч емкости АБ", 5, 30, "А",
         "АБ не будет заряжаться полностью и начнет сульфатироваться",
         "ток заряда выше допускаемого большинством свинцово-кислотных АБ: газовыделение и "
         "перегрев",
         "IEEE Std 1361-2014, Guide for Selecting, Charging, Testing, and Evaluating Lead-Acid "
         "Batteries Used in Stand-Alone PV Systems"},
        {UsualFigure::CableDrop, "Падение напряжения в кабеле", 0, 3, "%", "",
         "велики потери энергии и напряжение на входе оборудования мало",
         "ГОСТ Р 50571.5.52-2011 (МЭК 60364-5-52:2009), приложение G"},
    };
    return ranges;
}

const UsualRange& usualRange(UsualFigure f) {
    for (const UsualRange& r : usualRanges())
        if (r.figure == f)
            return r;
    throw std::logic_error("no usual range for the figure");
}

bool isUsual(UsualFigure f, double value) {
    const UsualRange& r = usualRange(f);
    return atLeast(value, r.low) && notAbove(value, r.high);
}

QString usualLine(UsualFigure f, double value) {
    const UsualRange& r = usualRange(f);
    const QString unit = QString::fromUtf8(r.unit);
    const auto n = [](double x) { return formatPattern(x, QStringLiteral("0.##")); };
    const QString range =
        r.low > 0 ? QStringLiteral("обычно от %1 до %2 %3").arg(n(r.low), n(r.high), unit)
                  : QStringLiteral("обычно не более %1 %2").arg(n(r.high), unit);
    QString line = QString::fromUtf8(r.caption) + QStringLiteral(": ") + n(value) +
                   QLatin1Char(' ') + unit + QStringLiteral(" (") + range + QStringLiteral(").");
    if (!atLeast(value, r.low))
        line +=
            QStringLiteral(" Меньше обычного: ") + QString::fromUtf8(r.below) + QLatin1Char('.');
    else if (!notAbove(value, r.high))
        line +=
            QStringLiteral(" Больше обычного: ") + QString::fromUtf8(r.above) + QLatin1Char('.');
    return line;
}

} // namespace ses
