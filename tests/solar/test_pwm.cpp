// Arrays held at the battery's voltage by PWM controllers: the mean charge voltage, the string
// current and power there, the share of the maximum power a month credits, and what is left short
// of the required power. Every table has a case where crediting the rated power (the rule before
// PWM was taken into account) gets it wrong.

#include "solar/pwm.h"

#include <gtest/gtest.h>

using namespace ses;

namespace {

// The 72-cell 300 W panel of the starter catalog.
const PanelPoint kPanel300{36.6, 8.2, 45};
// A 250 W panel whose current at 27 V is a round figure: 8 A x 27 V = 216 W, 86,4 %.
const PanelPoint kPanel250{31.25, 8, 38};

// The published figure: a lead-acid cell charges from about 2,1 V to the regulation set point of
// about 2,4 V (Sandia National Laboratories, "Stand-Alone Photovoltaic Systems: A Handbook of
// Recommended Design Practices", SAND87-7023, 1995); its mean, 2,25 V, on 6, 12 and 24 cells.
// With it a 72-cell panel of Vmp about 36 V on a 24 V battery delivers about 74 % of its rating.
TEST(PwmChargeVoltage, LeadAcidCellMeanOfTwoPointTwoFiveVolts) {
    EXPECT_DOUBLE_EQ(kChargeVoltagePerCell, (2.1 + 2.4) / 2);
    EXPECT_DOUBLE_EQ(meanChargeVoltage(12), 13.5);
    EXPECT_DOUBLE_EQ(meanChargeVoltage(24), 27);
    EXPECT_DOUBLE_EQ(meanChargeVoltage(48), 54);
    const PanelPoint vmp36{36, 300.0 / 36, 44.5};
    EXPECT_NEAR(pwmPower(vmp36, {300, 1, 1}, meanChargeVoltage(24)) / 300, 0.74, 0.011);
    EXPECT_NEAR(pwmPower(kPanel300, {300, 1, 1}, meanChargeVoltage(24)) / 300, 0.74, 0.005);
}

TEST(PwmPower, StringCurrentAtTheBatteryVoltage) {
    struct Case {
        const char* what;
        PanelPoint panel;
        PwmArray array;
        double u;
        double watts;
    };
    const Case cases[] = {
        // Credited 300 W before; 8,2 A x 27 V.
        {"72-cell panel on a 24 V battery", kPanel300, {300, 1, 1}, 27, 221.4},
        {"36-cell panels two in series, three strings, on 24 V",
         {18.5, 8.11, 22.5},
         {900, 2, 3},
         27,
         3 * 8.11 * 27},
        // 8 x (17,5 - 13,5) / (17,5 - 12,5) = 6,4 A.
        {"battery above the string's Vmp", {12.5, 8, 17.5}, {100, 1, 1}, 13.5, 6.4 * 13.5},
        {"battery above the string's Voc", {12.5, 8, 13}, {100, 1, 1}, 13.5, 0},
        {"never above the rating", {14, 8, 17}, {100, 1, 1}, 13.5, 100},
        {"an array without strings", kPanel300, {300, 1, 0}, 27, 0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(pwmPower(c.panel, c.array, c.u), c.watts, 1e-9) << c.what;
    EXPECT_DOUBLE_EQ(stringCurrentAt(kPanel300, 1, 36.6), 8.2);
    EXPECT_DOUBLE_EQ(stringCurrentAt(kPanel300, 0, 27), 0);
}

TEST(PwmPower, PanelsWithoutTheFiguresAreRefused) {
    EXPECT_FALSE(pwmPanelProblem("СП", kPanel300));
    for (const PanelPoint& p :
         {PanelPoint{0, 8.2, 45}, PanelPoint{36.6, 0, 45}, PanelPoint{36.6, 8.2, 36.6}}) {
        const auto problem = pwmPanelProblem("СП-300", p);
        ASSERT_TRUE(problem);
        EXPECT_TRUE(problem->startsWith("Для солнечной панели \"СП-300\" не заданы"));
    }
}

// Кшим: the share of the maximum power at the month's temperature the arrays give at 27 V.
TEST(PwmShare, TheCurrentHoldsWhateverTheTemperatureUntilTheMaximumPowerCaps) {
    const std::vector<WeightedPwmArray> one = {{{2000, 1, 8}, 1}}; // 1728 W at 27 V
    struct Case {
        const char* what;
        std::vector<WeightedPwmArray> arrays;
        double kt;
        double share; // crediting the rating gave 1 in every case
    };
    const Case cases[] = {
        {"25 °C", one, 1, 0.864},
        // The cold raises the maximum power, not the current: 1728 / 2200.
        {"cold month, Kt 1,1", one, 1.1, 0.785},
        {"warm month, Kt 0,9", one, 0.9, 0.96}, // 1728 / 1800
        {"hot month, the maximum power below the PWM power", one, 0.8, 1},
        // (0,5 x 1728 + 1 x 216) / (0,5 x 2000 + 1 x 250) = 1080 / 1250.
        {"two arrays weighted by their coefficients",
         {{{2000, 1, 8}, 0.5}, {{250, 1, 1}, 1}},
         1,
         0.864},
        {"no maximum power", one, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(pwmShare(c.arrays, kPanel250, 27, c.kt), c.share) << c.what;
}

// One array of 2000 W of 250 W panels facing south at 30 degrees; June (B 30) sees it square, in
// February (B 60) its coefficient is 0,7 with 1 % a degree.
struct ShortfallCase {
    const char* what;
    double june, february;    // the requirement, W
    bool temperature = false; // February at 5 °C with -0,5 %/°C: Kt 1,1
    PanelPoint panel = kPanel250;
    std::optional<int> month; // the month short; nullopt: covered
    double deficit = 0, add = 0;
    bool mpptCovers = false;
};

TEST(PwmShortfall, TheMonthAskingForTheMostPanelsMoreGoverns) {
    RegionYear region;
    region[5] = RegionMonthData{3, 25, 30};
    region[1] = RegionMonthData{2, 5, 60};
    const std::vector<LossRow> loss = {{0, 0}, {90, 90}};
    const std::vector<OrientedPwmArray> arrays = {{{2000, 1, 8}, 180, 30}};
    const ShortfallCase cases[] = {
        // Crediting 2000 W covers it; at 27 V the array gives 1728 W: 172 W short, and panels
        // giving 1728 / 2000 a watt need 200 W more.
        {"June short, MPPT would cover", 1900, 0, false, kPanel250, 6, 172, 200, true},
        {"covered at battery voltage", 1700, 1200, false, kPanel250, std::nullopt},
        {"short even with MPPT", 2100, 0, false, kPanel250, 6, 372, 431, false},
        // February: 0,7 x 1728 = 1209,6 covers 1150 W; in the cold 0,7 x 1728 / 1,1 = 1099,6
        // does not: 50 W short, ceil(50 x 2000 / 1099,6) = 91 W more.
        {"February at 25 °C", 0, 1150, false, kPanel250, std::nullopt},
        {"February in the cold", 0, 1150, true, kPanel250, 2, 50, 91, true},
        // June asks for 200 W more, February (90 W short of 1209,6) for 149 W.
        {"June and February short", 1900, 1300, false, kPanel250, 6, 172, 200, true},
        {"nothing at battery voltage", 100, 0, false, PanelPoint{12.5, 8, 13}, 6, 100, 0, true},
    };
    for (const ShortfallCase& c : cases) {
        std::array<double, 12> requirement{};
        requirement[5] = c.june;
        requirement[1] = c.february;
        SizingSettings s;
        s.panelTemperature = c.temperature;
        s.kdifP = -0.5;
        const double uses = c.panel.voc < 20 ? 12 : 24;
        const PwmShortfallResult r =
            pwmShortfall(requirement, arrays, "СП-250", c.panel, uses, region, loss, s);
        ASSERT_FALSE(r.error) << c.what;
        ASSERT_EQ(r.shortfall.has_value(), c.month.has_value()) << c.what;
        if (!c.month)
            continue;
        EXPECT_EQ(r.shortfall->month, *c.month) << c.what;
        EXPECT_EQ(r.shortfall->deficit, c.deficit) << c.what;
        EXPECT_EQ(r.shortfall->add, c.add) << c.what;
        EXPECT_EQ(r.shortfall->mpptCovers, c.mpptCovers) << c.what;
    }
}

TEST(PwmShortfall, SaysByHowMuchAndWhy) {
    RegionYear region;
    region[5] = RegionMonthData{3, 25, 30};
    std::array<double, 12> requirement{};
    requirement[5] = 1900;
    const PwmShortfallResult r = pwmShortfall(requirement, {{{2000, 1, 8}, 180, 30}}, "СП-250",
                                              kPanel250, 24, region, {}, SizingSettings{});
    ASSERT_TRUE(r.shortfall);
    EXPECT_EQ(r.shortfall->text().toStdString(),
              "ШИМ-контроллер подключает массив прямо к АБ: панели работают при среднем "
              "напряжении заряда АБ 27 В, а не в точке максимальной мощности (31,25 В), и отдают "
              "1728 Вт из 2000 Вт (86,4\u00a0%). Требуемой мощности не хватает: в месяце \"июнь\" "
              "требуется 1900 Вт, массивы дают 1728 Вт, недостает 172 Вт. Добавьте около 200 Вт "
              "панелей или примените МРРТ-контроллеры.");

    // A panel without its figures, or a coefficient of 0, is a message, not a figure.
    EXPECT_TRUE(pwmShortfall(requirement, {{{2000, 1, 8}, 180, 30}}, "СП-250", {}, 24, region, {},
                             SizingSettings{})
                    .error);
    const PwmShortfallResult off =
        pwmShortfall(requirement, {{{2000, 1, 8}, 90, 30}}, "СП-250", kPanel250, 24, region,
                     {{0, 0}, {90, 100}}, SizingSettings{});
    ASSERT_TRUE(off.error);
    EXPECT_TRUE(off.error->contains("90 град."));
    EXPECT_FALSE(pwmShortfall(requirement, {}, "СП-250", kPanel250, 24, region, {}, {}).shortfall);
}

} // namespace
