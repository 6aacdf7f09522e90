// The usual ranges of design figures: a figure inside is stated with its range, one outside
// says which way and what that usually means; the bounds belong to the range.

#include "lib/usual_ranges.h"
#include "qt_print.h"

#include <gtest/gtest.h>

using namespace ses;

namespace {

TEST(UsualRanges, LinesInsideAndOutside) {
    struct Case {
        UsualFigure figure;
        double value;
        bool usual;
        const char* line;
    };
    for (const Case& c : {
             Case{UsualFigure::PanelPerDailyEnergy, 1.65, true,
                  "Мощность СБ на 1 Вт*ч суточного потребления: 1,65 Вт (обычно от 0,2 до 1,7 "
                  "Вт)."},
             Case{UsualFigure::PanelPerDailyEnergy, 5.9, false,
                  "Мощность СБ на 1 Вт*ч суточного потребления: 5,9 Вт (обычно от 0,2 до 1,7 "
                  "Вт). Больше обычного: расчетный месяц очень темный или потери велики: "
                  "проверьте радиацию и коэффициенты месяца, который определяет мощность."},
             Case{UsualFigure::AutonomyDays, 1, true,
                  "Автономность АБ: 1 сут. (обычно от 1 до 6 сут.)."},
             Case{UsualFigure::AutonomyDays, 0.4, false,
                  "Автономность АБ: 0,4 сут. (обычно от 1 до 6 сут.). Меньше обычного: АБ не "
                  "переживет и одних пасмурных суток: в пасмурный день нагрузку придется "
                  "ограничить."},
             Case{UsualFigure::ChargePer100Ah, 30, true,
                  "Ток заряда на 100 А*ч емкости АБ: 30 А (обычно от 5 до 30 А)."},
             Case{UsualFigure::CableDrop, 0, true,
                  "Падение напряжения в кабеле: 0 % (обычно не более 3 %)."},
             Case{UsualFigure::CableDrop, 3.2, false,
                  "Падение напряжения в кабеле: 3,2 % (обычно не более 3 %). Больше обычного: "
                  "велики потери энергии и напряжение на входе оборудования мало."},
         }) {
        EXPECT_EQ(isUsual(c.figure, c.value), c.usual) << c.line;
        EXPECT_EQ(usualLine(c.figure, c.value), QString::fromUtf8(c.line));
    }
    // Every range names its source and is not upside down.
    for (const UsualRange& r : usualRanges()) {
        EXPECT_LT(r.low, r.high);
        EXPECT_GT(QString::fromUtf8(r.source).size(), 10);
    }
}

} // namespace
