// The life cost on cases worked by hand: the present-worth factors against their closed forms
// (SAND87-7023, life-cycle cost worksheet: single payment 1 / (1 + d)^n, uniform series
// (1 - (1 + d)^-N) / d), a battery bought again through a 20-year life with its residual value,
// maintenance, and the levelized cost of a kW*h.

#include "cost/life_cost.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ses;

TEST(LifeCost, PresentWorthFactorsAreTheClosedForms) {
    EXPECT_NEAR(discountFactor(5, 6), 1 / std::pow(1.05, 6), 1e-15);
    EXPECT_NEAR(annuityFactor(5, 20), (1 - std::pow(1.05, -20)) / 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(annuityFactor(0, 20), 20);
    EXPECT_DOUBLE_EQ(discountFactor(0, 12), 1);
}

TEST(LifeCost, ReplacementYears) {
    const struct {
        double life;
        int station;
        std::vector<int> years;
    } cases[] = {
        {6, 20, {6, 12, 18}},
        {7, 20, {7, 14}},
        {7.9, 20, {7, 14}}, // replaced in the year it
                            // reaches its end of life
        {10, 20, {10}},
        {20, 20, {}},
        {25, 20, {}},
        {0.4, 3, {1, 2}},
        {0, 20, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(replacementYears(c.life, c.station), c.years) << c.life << " of " << c.station;
}

TEST(LifeCost, BatteryBoughtAgainWithItsResidualValue) {
    // A 1 000 battery lasting 6 years in a 20-year station at 5 %: bought again in years 6, 12
    // and 18; the last one has 4 of its 6 years left at the end.
    CostParams p;
    p.lifeYears = 20;
    p.discountPct = 5;
    p.replacementPct = 100;
    p.maintenancePct = 0;
    const LifeCost c = lifeCost({{QStringLiteral("АБ"), 1000, 6.0, {}}}, p, std::nullopt);
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items[0].replacements, (std::vector<int>{6, 12, 18}));
    const double replacements =
        1000 * (std::pow(1.05, -6) + std::pow(1.05, -12) + std::pow(1.05, -18));
    EXPECT_NEAR(c.replacementsPv, replacements, 1e-9);
    EXPECT_NEAR(c.replacementsPv, 1718.5735, 1e-4); // by hand
    EXPECT_NEAR(c.residualPv, 1000.0 * 4 / 6 * std::pow(1.05, -20), 1e-9);
    EXPECT_NEAR(c.residualPv, 251.2597, 1e-4);
    EXPECT_NEAR(c.total, 2467.3138, 1e-4);
    EXPECT_EQ(c.replacementCount(), 3);
    EXPECT_FALSE(c.costPerKwh);

    // Bought in years 6 and 12 only when it lasts a little longer: 7 years gives 7 and 14.
    const LifeCost seven = lifeCost({{QStringLiteral("АБ"), 1000, 7.0, {}}}, p, std::nullopt);
    EXPECT_EQ(seven.items[0].replacements, (std::vector<int>{7, 14}));
    EXPECT_NEAR(seven.residualPv, 1000.0 / 7 * std::pow(1.05, -20), 1e-9);
}

TEST(LifeCost, ReplacementShareMaintenanceAndTheCostOfAKilowattHour) {
    CostParams p;
    p.lifeYears = 20;
    p.discountPct = 5;
    p.replacementPct = 100;
    p.maintenancePct = 1;
    // Panels for the station's whole life, a battery of 6 years: 1 500 of equipment.
    const LifeCost c = lifeCost(
        {{QStringLiteral("СП"), 500, std::nullopt, {}}, {QStringLiteral("АБ"), 1000, 6.0, {}}}, p,
        1000.0);
    EXPECT_DOUBLE_EQ(c.initial, 1500);
    EXPECT_NEAR(c.maintenancePv, 15 * 12.4622103425, 1e-6);
    EXPECT_NEAR(c.total, 3154.2470, 1e-4);
    ASSERT_TRUE(c.costPerKwh);
    // 1 000 kW*h a year served, discounted like money: 12,4622 present kW*h per kW*h a year.
    EXPECT_NEAR(*c.costPerKwh, 3154.2470 / 12462.2103, 1e-6);
    EXPECT_NEAR(*c.costPerKwh, 0.25310, 1e-5);

    // A replacement at 120 % of the price (the work on top of the item) costs a fifth more.
    p.replacementPct = 120;
    p.maintenancePct = 0;
    const LifeCost dearer = lifeCost({{QStringLiteral("АБ"), 1000, 6.0, {}}}, p, std::nullopt);
    EXPECT_NEAR(dearer.replacementsPv, 1.2 * 1718.5734697, 1e-6);
    // The residual is a share of what the last one cost.
    EXPECT_NEAR(dearer.residualPv, 1200.0 * 4 / 6 * std::pow(1.05, -20), 1e-9);
}

TEST(LifeCost, FlowsAddUpToTheTotal) {
    CostParams p;
    const LifeCost c = lifeCost({{QStringLiteral("Инвертор"), 800, 10.0, {}},
                                 {QStringLiteral("АБ"), 1000, 7.5, {}},
                                 {QStringLiteral("СП"), 2000, std::nullopt, {}}},
                                p, 500.0);
    double sum = 0;
    int last = 0;
    for (const CashFlow& f : c.flows) {
        EXPECT_GE(f.year, last); // in year order
        last = f.year;
        sum += f.presentValue;
    }
    EXPECT_NEAR(sum, c.total, 1e-9);
    // By year: every year of the life, the same sum; the battery's year 14 holds its replacement
    // and the year's maintenance, the last year its residual value as well.
    const std::vector<YearFlow> years = flowsByYear(c);
    ASSERT_EQ(years.size(), 21u);
    double byYear = 0;
    for (const YearFlow& y : years)
        byYear += y.presentValue;
    EXPECT_NEAR(byYear, c.total, 1e-9);
    EXPECT_DOUBLE_EQ(years[0].purchase, 3800);
    EXPECT_DOUBLE_EQ(years[10].replacement, 800);
    EXPECT_DOUBLE_EQ(years[14].replacement, 1000);
    EXPECT_DOUBLE_EQ(years[14].maintenance, 38);
    EXPECT_NEAR(years[20].residual, -1000.0 / 7, 1e-9);
    EXPECT_NEAR(years[14].presentValue, 1038 / std::pow(1.05, 14), 1e-9);
}
