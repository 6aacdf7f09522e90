// The conversion steps after the arrays, each on figures worked by hand.

#include "simulation/conversion.h"

#include <gtest/gtest.h>

using namespace ses;
using namespace ses::sim;

namespace {

TEST(Conversion, PanelOperatingPointFollowsIrradianceAndCellTemperature) {
    PanelModel p;
    p.stc = {18, 5.5, 22};
    p.tkVoc = -0.33;
    p.tkIsc = 0.05;
    struct Case {
        double g, cell, vmp, imp, voc;
    };
    // At 1 000 W/m2 and 25 degrees the data sheet's point; half the sun halves the currents;
    // 20 degrees hotter takes 6,6 % off the voltages and adds 1 % to the currents.
    for (const Case& c : {Case{1000, 25, 18, 5.5, 22}, Case{500, 25, 18, 2.75, 22},
                          Case{1000, 45, 16.812, 5.555, 20.548}, Case{0, 25, 18, 0, 22}}) {
        const PanelPoint q = panelAt(p, c.g, c.cell);
        EXPECT_NEAR(q.vmp, c.vmp, 1e-9) << c.g << " " << c.cell;
        EXPECT_NEAR(q.imp, c.imp, 1e-9) << c.g << " " << c.cell;
        EXPECT_NEAR(q.voc, c.voc, 1e-9) << c.g << " " << c.cell;
    }
}

TEST(Conversion, PwmGivesTheStringCurrentAtBatteryVoltageMpptThePowerLessItsLosses) {
    // Ten strings of one 100 W panel (Vmp 18 V, Imp 5,56 A, Voc 22 V), 1 000 W of DC power.
    PanelModel p;
    p.stc = {18, 5.56, 22};
    struct Case {
        double g, cell, u, dc, pwm;
    };
    for (const Case& c : {
             // The flat part of the curve: 10 x 5,56 A x 13,5 V.
             Case{1000, 25, 13.5, 1000, 750.6},
             // Hot cells: Vmp 16,812 V still above the battery; the current 1 % up.
             Case{1000, 45, 13.5, 920, 10 * 5.56 * 1.01 * 13.5},
             // The battery above Vmp (a 24 V battery on 12 V panels at 19 V): the straight
             // line from Imp at Vmp to 0 at Voc, 5,56 x 3 / 4 A a string.
             Case{1000, 25, 19, 1000, 10 * 5.56 * 0.75 * 19},
             // Never more than the array's maximum power of the hour.
             Case{1000, 25, 13.5, 700, 700},
             // Beyond Voc nothing.
             Case{1000, 25, 23, 1000, 0},
         })
        EXPECT_NEAR(pwmOutput(p, 1, 10, c.g, c.cell, c.u, c.dc), c.pwm, 1e-9) << c.u;
    EXPECT_NEAR(mpptOutput(1000, 10), 900, 1e-12);
    EXPECT_EQ(mpptOutput(-5, 10), 0);
    EXPECT_NEAR(controllerLimit(20, 27), 540, 1e-12);
    EXPECT_TRUE(std::isinf(controllerLimit(0, 27)));
}

TEST(Conversion, ChargeVoltageRisesWithChargeOnLeadAcidAndStaysOnTheLithiumPlateau) {
    // 12 V lead-acid: 12,6 V empty, 14,4 V full; the mean of a charge is the 13,5 V of the
    // monthly PWM figure.
    EXPECT_NEAR(chargeVoltage(BatteryTech::Agm, 12, 0), 12.6, 1e-12);
    EXPECT_NEAR(chargeVoltage(BatteryTech::Gel, 12, 1), 14.4, 1e-12);
    EXPECT_NEAR(chargeVoltage(BatteryTech::Flooded, 24, 0.5), meanChargeVoltage(24), 1e-12);
    EXPECT_NEAR(chargeVoltage(BatteryTech::LiFePO4, 12, 0.1), 13.5, 1e-12);
    EXPECT_NEAR(chargeVoltage(BatteryTech::LiFePO4, 12, 0.9), 13.5, 1e-12);
    EXPECT_EQ(batteryTech("LiFePo4"), BatteryTech::LiFePO4);
    EXPECT_EQ(batteryTech("AGM"), BatteryTech::Agm);
    EXPECT_EQ(batteryTech(""), BatteryTech::Lithium);
}

TEST(Conversion, CycleLifeInterpolatesOnTheLogOfCyclesAndLifeIsTheShorterBound) {
    // At the table's points its figures; between 20 % and 50 % of an AGM battery (1 800 and
    // 600 cycles) the geometric mean at 35 %.
    EXPECT_NEAR(cycleLife(BatteryTech::Agm, 50), 600, 1e-9);
    EXPECT_NEAR(cycleLife(BatteryTech::Agm, 35), std::sqrt(1800.0 * 600), 1e-9);
    EXPECT_NEAR(cycleLife(BatteryTech::Agm, 5), 1800, 1e-9);
    EXPECT_NEAR(cycleLife(BatteryTech::Agm, 100), 250, 1e-9);
    for (BatteryTech t : {BatteryTech::Flooded, BatteryTech::Agm, BatteryTech::Gel,
                          BatteryTech::LiFePO4, BatteryTech::Lithium}) {
        double last = 1e300;
        for (double d = 10; d <= 100; d += 5) {
            const double c = cycleLife(t, d);
            EXPECT_LE(c, last) << d;
            last = c;
        }
    }
    // 60 full cycles a year at 50 %: 120 cycles of 50 % a year, 600 of them last 5 years, less
    // than the 8 years of float life.
    ServiceLife l = serviceLife(BatteryTech::Agm, 50, 60);
    EXPECT_TRUE(l.byCycles);
    EXPECT_NEAR(l.years, 5, 1e-9);
    // Ten full cycles a year: the float life binds.
    l = serviceLife(BatteryTech::Agm, 50, 10);
    EXPECT_FALSE(l.byCycles);
    EXPECT_EQ(l.years, 8);
    EXPECT_EQ(serviceLife(BatteryTech::Gel, 0, 0).years, 12);
}

TEST(Conversion, LoadsAreIntegratedExactlyOverEachStep) {
    const std::vector<Interval> in = {{7.5, 8.25, 100}, {18, 23, 40}, {0, 24, 10}};
    EXPECT_NEAR(intervalEnergy(in, 7, 8), 50 + 10, 1e-12);
    EXPECT_NEAR(intervalEnergy(in, 8, 9), 25 + 10, 1e-12);
    EXPECT_NEAR(intervalEnergy(in, 0, 24), 75 + 200 + 240, 1e-12);

    std::vector<SimLoad> loads = {{"AC", true, 0.8, "апрель", "сентябрь", {{7.5, 8.25, 100}}},
                                  {"DC", false, 1, "январь", "декабрь", {{0, 24, 10}}}};
    for (int step : {60, 10}) {
        const LoadSteps s = loadSteps(loads, step);
        ASSERT_EQ(s.demand[0].size(), size_t(24 * 60 / step));
        double jan = 0, may = 0, mayBus = 0;
        for (size_t k = 0; k < s.demand[0].size(); ++k) {
            jan += s.demand[0][k];
            may += s.demand[4][k];
            mayBus += s.bus[4][k];
        }
        // January: the DC load alone; May: the AC load too, its 75 W*h through Kinv 0,8.
        EXPECT_NEAR(jan, 240, 1e-9) << step;
        EXPECT_NEAR(may, 315, 1e-9) << step;
        EXPECT_NEAR(mayBus, 240 + 75 / 0.8, 1e-9) << step;
    }
    // The 10-minute steps see the half hour and the quarter: 7:20 - 7:30 the DC load alone,
    // 7:30 - 7:40 both, 8:10 - 8:20 the AC load's last 5 minutes.
    const LoadSteps ten = loadSteps(loads, 10);
    EXPECT_NEAR(ten.demand[4][44], 10.0 / 6, 1e-12);
    EXPECT_NEAR(ten.demand[4][45], 110.0 / 6, 1e-12);
    EXPECT_NEAR(ten.demand[4][49], 100.0 / 12 + 10.0 / 6, 1e-12);
    EXPECT_NEAR(ten.demand[4][50], 10.0 / 6, 1e-12);
}

} // namespace
