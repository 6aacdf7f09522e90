// The sizing search: the boundary of a station worked by hand, the search against the whole grid
// it saves simulating (and the grid's monotonicity that lets it), and equal arrays simulated as
// the one array they add up to.

#include "simulation/sizing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

using namespace ses;
using namespace ses::sim;

namespace {

// A year of one 1 W array whose plane gets `plane(day, hour)` W/m2 at 25 degrees C.
template <class F> YearWeather unitYear(F plane) {
    YearWeather w;
    w.title = QStringLiteral("год");
    weather::ArrayYear a;
    for (int d = 0; d < weather::kDaysInYear; ++d)
        for (int h = 0; h < 24; ++h) {
            const double g = plane(d, h);
            a.plane.push_back(g);
            a.cell.push_back(25);
            a.power.push_back(g / 1000);
        }
    w.arrays.push_back(a);
    return w;
}

SizingProblem problem(const StationSetup& station, double panelPower, int layouts, int maxStrings,
                      double stringCapacity, double target) {
    SizingProblem p;
    p.station = station;
    p.panelPower = panelPower;
    p.tkPmax = 0;
    for (int s = 1; s <= layouts; ++s)
        p.layouts.push_back({1, 1, s, 0, QString(), QString()});
    p.stringCapacity = stringCapacity;
    p.maxStrings = maxStrings;
    p.target = target;
    return p;
}

// An ideal station: no losses anywhere, the whole battery usable, no limits.
StationSetup idealStation(double load) {
    StationSetup s;
    s.mppt = true;
    s.controllerLosses = 0;
    s.battery.voltage = 12;
    s.battery.depth = 100;
    s.battery.losses = 0;
    s.battery.selfDischarge = 0;
    SimLoad l;
    l.name = QStringLiteral("нагрузка");
    l.ac = false;
    l.intervals = {{0, 24, load}};
    s.loads = {l};
    return s;
}

} // namespace

// A constant load of L = 100 W all day; the sun at 1000 W/m2 from 6 to 18 h and none at night;
// panels of 50 W; battery strings of 12 V x 25 A*h = 300 W*h; nothing lost, the whole battery
// usable. An array of P watts serves the day's load and stores 12 (P - L) W*h by evening; the
// night asks 12 L = 1200 W*h, and of it the battery gives whole hours min(E, 12 (P - L)) / L (an
// hour it can serve only in part counts as an hour of loss of load). The day repeats, so the
// loss-of-load probability is (12 - min(E, 12 (P - L)) / L) / 24:
// * at most 25 %: 6 night hours served, so E >= 6 L = 600 W*h (2 strings) and P >= 1,5 L =
//   150 W (3 panels); more battery does not lower the array: the one pair (3 panels, 2 strings),
//   exactly 25 %;
// * 0 %: E >= 12 L = 1200 W*h (4 strings) and P >= 2 L = 200 W (4 panels), exactly 0 %.
TEST(Sizing, ConstantLoadAndSunGiveTheSizesWorkedByHand) {
    const StationSetup station = idealStation(100);
    const LoadSteps loads = loadSteps(station.loads, 60);
    const SizingWeather years = {unitYear([](int, int h) { return h >= 6 && h < 18 ? 1000 : 0; })};
    struct Case {
        double target;
        int panels, strings;
        double lolp;
    };
    for (const Case& c : {Case{25, 3, 2, 25}, Case{0, 4, 4, 0}, Case{30, 3, 2, 25}}) {
        const SizingProblem p = problem(station, 50, 8, 8, 25, c.target);
        const SizingResult r = searchSizing(p, loads, years);
        ASSERT_TRUE(r.ok()) << r.problem.toStdString();
        ASSERT_EQ(r.boundary.size(), 1u) << "target " << c.target;
        const SizingPoint& pt = r.boundary.front();
        EXPECT_EQ(pt.panels, c.panels) << "target " << c.target;
        EXPECT_EQ(pt.strings, c.strings) << "target " << c.target;
        EXPECT_DOUBLE_EQ(pt.summary.lolp, c.lolp);
        EXPECT_DOUBLE_EQ(pt.panelKw, 0.05 * c.panels);
        EXPECT_DOUBLE_EQ(pt.batteryKwh, 0.3 * c.strings);
        EXPECT_EQ(r.smallest, 0);
    }
    // Too small an array for any battery: said in words, no curve.
    const SizingProblem tooSmall = problem(station, 50, 2, 8, 25, 10);
    const SizingResult none = searchSizing(tooSmall, loads, years);
    EXPECT_FALSE(none.ok());
    EXPECT_FALSE(none.problem.isEmpty());
}

// A station with losses, a variable sky over two years and an evening load: the grid of every
// pair is monotone (more panels or more strings do not raise the loss-of-load probability), and
// the search finds the grid's own boundary with a fraction of its simulations.
TEST(Sizing, SearchFindsTheGridsBoundaryWithFewSimulations) {
    StationSetup station;
    station.panel.stc = {17.5, 5.7, 21.6};
    station.controllerLosses = 5;
    station.battery.voltage = 12;
    station.battery.depth = 60;
    station.battery.losses = 20;
    station.battery.selfDischarge = 3;
    station.battery.maxChargeCurrent = 0;
    SimLoad evening;
    evening.name = QStringLiteral("вечер");
    evening.kinv = 0.9;
    evening.intervals = {{0, 6, 40}, {6, 18, 80}, {18, 23, 260}, {23, 24, 40}};
    station.loads = {evening};
    const LoadSteps loads = loadSteps(station.loads, 60);
    // Days clear or dull as a fixed sequence of numbers says, the sun a half sine from 6 to 18 h.
    SizingWeather years;
    for (uint32_t seed : {7u, 11u}) {
        uint32_t x = seed;
        std::vector<double> day(weather::kDaysInYear);
        for (double& k : day) {
            x = x * 1664525u + 1013904223u;
            const double u = double(x >> 8) / double(1u << 24);
            k = u < 0.3 ? 0.1 + 0.2 * u : 0.5 + 0.5 * u;
        }
        years.push_back(unitYear([&](int d, int h) {
            const double t = (h + 0.5 - 6) / 12;
            return t > 0 && t < 1 ? 900 * std::sin(M_PI * t) * day[size_t(d)] : 0;
        }));
    }
    for (const bool mppt : {true, false}) {
        station.mppt = mppt;
        SizingProblem p = problem(station, 100, 24, 10, 60, 0);
        const auto grid = sizingGrid(p, loads, years);
        for (size_t l = 0; l < grid.size(); ++l)
            for (size_t s = 0; s < grid[l].size(); ++s) {
                if (l + 1 < grid.size()) {
                    EXPECT_GE(grid[l][s].lolp + 1e-9, grid[l + 1][s].lolp)
                        << "mppt " << mppt << ", layout " << l << ", strings " << s + 1;
                }
                // A battery held at its depth-of-discharge floor loses to self-discharge in
                // proportion to what it holds there, so with an array far too small a larger one
                // may serve a trace less; where the battery cycles, more never serves less.
                if (s + 1 < grid[l].size() && grid[l][s].lolp < 30) {
                    EXPECT_GE(grid[l][s].lolp + 1e-9, grid[l][s + 1].lolp)
                        << "mppt " << mppt << ", layout " << l << ", strings " << s + 1;
                }
            }
        for (const double target : {5.0, 10.0, 20.0}) {
            p.target = target;
            // The boundary from the grid: for each string count the least layout meeting the
            // target, kept where it is less than with fewer strings.
            std::vector<std::pair<int, int>> expected;
            int last = int(grid.size());
            for (int s = 0; s < p.maxStrings; ++s)
                for (int l = 0; l < last; ++l)
                    if (meetsTarget(grid[size_t(l)][size_t(s)].lolp, target)) {
                        expected.emplace_back(l, s + 1);
                        last = l;
                        break;
                    }
            const SizingResult r = searchSizing(p, loads, years);
            std::vector<std::pair<int, int>> found;
            for (const SizingPoint& pt : r.boundary) {
                found.emplace_back(pt.layout, pt.strings);
                const RunSummary& g = grid[size_t(pt.layout)][size_t(pt.strings - 1)];
                EXPECT_DOUBLE_EQ(pt.summary.lolp, g.lolp);
                EXPECT_DOUBLE_EQ(pt.summary.unusedKwh, g.unusedKwh);
                EXPECT_DOUBLE_EQ(pt.summary.fullCycles, g.fullCycles);
            }
            ASSERT_FALSE(expected.empty()) << "mppt " << mppt << ", target " << target;
            EXPECT_EQ(found, expected) << "mppt " << mppt << ", target " << target;
            EXPECT_LT(r.simulations, int(grid.size() * grid.front().size()) / 2)
                << "mppt " << mppt << ", target " << target;
            ASSERT_GE(r.smallest, 0);
            for (const SizingPoint& pt : r.boundary) {
                EXPECT_LE(r.boundary[size_t(r.smallest)].size(), pt.size() + 1e-9);
            }
        }
    }
}

// Three equal arrays, each on its controller whose rated current cuts the noon, deliver what the
// one array of all their strings on a controller of three times the current does: the search
// simulates a layout as that one array.
TEST(Sizing, EqualArraysAreSimulatedAsTheirSum) {
    StationSetup station = idealStation(150);
    station.panel.stc = {35, 8.6, 43};
    station.battery.voltage = 24;
    station.battery.losses = 15;
    station.battery.depth = 50;
    const LoadSteps loads = loadSteps(station.loads, 60);
    const YearWeather unit = unitYear([](int d, int h) {
        const double t = (h + 0.5 - 7) / 10;
        return t > 0 && t < 1 ? (d % 3 == 0 ? 300 : 1000) * std::sin(M_PI * t) : 0;
    });
    for (const bool mppt : {true, false}) {
        station.mppt = mppt;
        SizingProblem p = problem(station, 300, 0, 4, 100, 1);
        p.layouts = {{3, 1, 2, 12, QString(), QString()}};
        const StationSetup sum = candidateStation(p, 0, 2);
        ASSERT_EQ(sum.arrays.size(), 1u);
        StationSetup apart = sum;
        apart.arrays.clear();
        YearWeather sumYear = unit, apartYear = unit;
        sumYear.arrays.front().power.clear();
        apartYear.arrays.clear();
        for (double x : unit.arrays.front().power)
            sumYear.arrays.front().power.push_back(x * 1800);
        for (int i = 0; i < 3; ++i) {
            SimArray a = sum.arrays.front();
            a.setup.power = 600;
            a.strings = 2;
            a.controllerCurrent = 12;
            apart.arrays.push_back(a);
            weather::ArrayYear y = unit.arrays.front();
            for (double& x : y.power)
                x *= 600;
            apartYear.arrays.push_back(y);
        }
        const RunSummary one = summarize(simulateYears(Station(sum), loads, {sumYear}));
        const RunSummary three = summarize(simulateYears(Station(apart), loads, {apartYear}));
        EXPECT_GT(one.lolp, 0) << "mppt " << mppt;
        EXPECT_NEAR(one.lolp, three.lolp, 1e-9) << "mppt " << mppt;
        EXPECT_NEAR(one.unusedKwh, three.unusedKwh, 1e-9) << "mppt " << mppt;
        EXPECT_NEAR(one.fullCycles, three.fullCycles, 1e-9) << "mppt " << mppt;
    }
}
