// The cheapest station on the curve of equal reliability, worked by hand: a bigger battery cycles
// less and lives longer, so the station with fewer panels is not always dearer.

#include "cost/sizing_cost.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ses;

namespace {

sim::SizingPoint point(int layout, int panels, int strings, double life) {
    sim::SizingPoint p;
    p.layout = layout;
    p.panels = panels;
    p.strings = strings;
    p.summary.lifeYears = life;
    return p;
}

sim::SizingStudy study() {
    sim::SizingStudy s;
    s.sizing.batterySeries = 2;
    for (int i = 0; i < 3; ++i)
        s.sizing.layouts.push_back({1, 1, 1, 0, QStringLiteral("К"), QStringLiteral("М")});
    // 20 panels and one string of two batteries living 5 years; 12 panels and two strings living
    // 10; 10 panels and four strings living 20.
    s.result.boundary = {point(0, 20, 1, 5), point(1, 12, 2, 10), point(2, 10, 4, 20)};
    return s;
}

CostParams params() {
    CostParams p;
    p.lifeYears = 20;
    p.discountPct = 5;
    p.replacementPct = 100;
    p.maintenancePct = 0;
    return p;
}

} // namespace

TEST(SizingCost, TheCheapestOverTheLifeIsMarked) {
    SizingPrices prices;
    prices.panel = {100.0, 25.0, QStringLiteral("руб.")};
    prices.battery = {200.0, std::nullopt, QStringLiteral("руб.")};
    prices.controllers.assign(3, PartPrice{});
    const SizingCosts c = sizingCosts(study(), prices, params());
    ASSERT_TRUE(c.ok()) << c.problem.toStdString();
    const auto f = [](int y) { return std::pow(1.05, -y); };
    // 2 000 + 400 + 400 in years 5, 10 and 15; 1 200 + 800 + 800 in year 10; 1 000 + 1 600. The
    // panels last 25 years: a fifth of their price comes back at the end of the 20.
    const double back = 0.2 * f(20);
    EXPECT_NEAR(*c.life[0], 2400 + 400 * (f(5) + f(10) + f(15)) - 2000 * back, 1e-9);
    EXPECT_NEAR(*c.life[0], 3000.63, 0.01);
    EXPECT_NEAR(*c.life[1], 2000 + 800 * f(10) - 1200 * back, 1e-9);
    EXPECT_NEAR(*c.life[1], 2400.68, 0.01);
    EXPECT_NEAR(*c.life[2], 2600 - 1000 * back, 1e-9);
    EXPECT_EQ(c.cheapest, 1);
    EXPECT_DOUBLE_EQ(*c.initial[0], 2400);

    const std::vector<QStringList> rows =
        withSizingCosts({{QStringLiteral("№"), QStringLiteral("Примечание")},
                         {QStringLiteral("1"), QStringLiteral("наименьшая")},
                         {QStringLiteral("2"), QString()},
                         {QStringLiteral("3"), QString()}},
                        c);
    EXPECT_EQ(rows[0][1], QStringLiteral("Стоимость СБ, АБ и контроллеров за срок службы, руб."));
    EXPECT_EQ(rows[1], (QStringList{"1", "3 000,63", "наименьшая"}));
    EXPECT_EQ(rows[2], (QStringList{"2", "2 400,68", "самая дешевая"}));

    // A controller's price counts once per array of the layout.
    prices.controllers[2] = {1000.0, std::nullopt, QStringLiteral("руб.")};
    EXPECT_NEAR(*sizingCosts(study(), prices, params()).life[2],
                3600 - 1000 * 0.2 * std::pow(1.05, -20), 1e-9);
}

TEST(SizingCost, NoCheapestWithoutThePricesOrInOneCurrency) {
    SizingPrices prices;
    prices.panel = {100.0, std::nullopt, QStringLiteral("руб.")};
    SizingCosts c = sizingCosts(study(), prices, params());
    EXPECT_FALSE(c.ok());
    EXPECT_EQ(c.cheapest, -1);
    EXPECT_EQ(c.problem,
              QStringLiteral("Стоимость станций не подсчитана: не задана цена аккумулятора."));
    const std::vector<QStringList> rows{{QStringLiteral("№"), QStringLiteral("Примечание")}};
    EXPECT_EQ(withSizingCosts(rows, c), rows);

    prices.battery = {200.0, std::nullopt, QStringLiteral("USD")};
    c = sizingCosts(study(), prices, params());
    EXPECT_EQ(c.problem, QStringLiteral("Стоимость станций не подсчитана: цены заданы в разных "
                                        "валютах (руб., USD)."));
}
