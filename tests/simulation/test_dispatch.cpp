// The dispatch on hours worked by hand, the energy balance of every step over random stations,
// and a year's results on a year whose dark run is known.

#include "simulation/simulation.h"
#include "simulation/simulation_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

using namespace ses;
using namespace ses::sim;

namespace {

// One array of 1 000 W (ten strings of a 100 W, 18 V panel), MPPT controllers losing 10 %, a
// 100 A*h 24 V AGM battery used to 50 %, 19 % round-trip losses (0,9 each way), no
// self-discharge.
StationSetup station() {
    StationSetup s;
    s.mppt = true;
    s.controllerLosses = 10;
    SimArray a;
    a.name = "М1";
    a.setup.power = 1000;
    a.series = 1;
    a.strings = 10;
    s.arrays = {a};
    s.panel.stc = {18, 5.56, 22};
    s.battery.type = "AGM";
    s.battery.tech = BatteryTech::Agm;
    s.battery.capacity = 100;
    s.battery.voltage = 24;
    s.battery.depth = 50;
    s.battery.losses = 19;
    s.battery.selfDischarge = 0;
    return s;
}

void expectBalanced(const Flows& f, const BatteryState& b) {
    const double scale = std::max({1.0, f.arraysGot, f.bus, b.energy});
    EXPECT_NEAR(f.arraysGot, f.accounted(), 1e-9 * scale);
}

TEST(Dispatch, AFullBatteryWastesTheSurplus) {
    const Station st(station());
    BatteryState b = st.full(0);
    const ArrayHour h{800, 25, 800};
    const Flows f = st.step(&h, 200, 200, 0, 1, b);
    EXPECT_DOUBLE_EQ(f.arraysGot, 800);
    EXPECT_DOUBLE_EQ(f.controller, 80);
    EXPECT_DOUBLE_EQ(f.supply, 720);
    EXPECT_DOUBLE_EQ(f.direct, 200);
    EXPECT_DOUBLE_EQ(f.chargeIn, 0);
    EXPECT_DOUBLE_EQ(f.unused, 520);
    EXPECT_DOUBLE_EQ(f.served, 200);
    EXPECT_DOUBLE_EQ(f.unserved, 0);
    EXPECT_DOUBLE_EQ(b.energy, 2400);
    expectBalanced(f, b);
}

TEST(Dispatch, TheFloorReachedAtNightLeavesTheRestUnserved) {
    const Station st(station());
    BatteryState b = st.full(0);
    b.energy = 1300; // 100 W*h above the floor of 1 200
    const ArrayHour dark{0, 10, 0};
    // 180 W of AC load through a 0,9 inverter: 200 W*h at the bus. The store gives its 100 W*h,
    // 90 reach the bus: 45 % of the load is served.
    Flows f = st.step(&dark, 180, 200, 0, 1, b);
    EXPECT_NEAR(f.fromStore, 100, 1e-9);
    EXPECT_NEAR(f.dischargeLoss, 10, 1e-9);
    EXPECT_NEAR(f.served, 81, 1e-9);
    EXPECT_NEAR(f.inverter, 9, 1e-9);
    EXPECT_NEAR(f.unserved, 99, 1e-9);
    EXPECT_NEAR(b.energy, 1200, 1e-9);
    expectBalanced(f, b);
    // The next hour nothing.
    f = st.step(&dark, 180, 200, 0, 1, b);
    EXPECT_EQ(f.served, 0);
    EXPECT_EQ(f.unserved, 180);
    EXPECT_NEAR(b.energy, 1200, 1e-9);
    expectBalanced(f, b);
}

TEST(Dispatch, PwmAgainstMpptOnTheSameArray) {
    StationSetup s = station();
    s.battery.voltage = 12;
    s.battery.capacity = 1000; // room for the whole hour
    const ArrayHour sun{1000, 25, 1000};
    struct Case {
        bool mppt;
        double supply, pwm, controller;
    };
    // Half charged, a 12 V lead-acid battery charges at 13,5 V: PWM gives 10 x 5,56 A x 13,5 V;
    // MPPT the 1 000 W less its 10 %.
    for (const Case& c : {Case{false, 750.6, 249.4, 0}, Case{true, 900, 0, 100}}) {
        s.mppt = c.mppt;
        const Station st(s);
        BatteryState b = st.full(0);
        b.energy = b.capacity / 2;
        const Flows f = st.step(&sun, 0, 0, 0, 1, b);
        EXPECT_NEAR(f.supply, c.supply, 1e-9) << c.mppt;
        EXPECT_NEAR(f.pwm, c.pwm, 1e-9) << c.mppt;
        EXPECT_NEAR(f.controller, c.controller, 1e-9) << c.mppt;
        EXPECT_NEAR(f.chargeIn, c.supply, 1e-9) << c.mppt;
        expectBalanced(f, b);
    }
}

TEST(Dispatch, ChargeCurrentLimitedByTheControllerAndTheBattery) {
    StationSetup s = station();
    s.arrays[0].controllerCurrent = 20; // 540 W at 27 V
    s.battery.maxChargeCurrent = 10;    // 270 W at 27 V
    const Station st(s);
    BatteryState b = st.full(0);
    b.energy = b.capacity / 2; // 27 V
    const ArrayHour sun{1000, 25, 1000};
    Flows f = st.step(&sun, 0, 0, 0, 1, b);
    EXPECT_NEAR(f.limit, 360, 1e-9);
    EXPECT_NEAR(f.supply, 540, 1e-9);
    EXPECT_NEAR(f.chargeIn, 270, 1e-9);
    EXPECT_NEAR(f.unused, 270, 1e-9);
    EXPECT_NEAR(f.chargeLoss, 27, 1e-9);
    EXPECT_NEAR(f.storeChange, 243, 1e-9);
    expectBalanced(f, b);
    // A load takes from the sun first: the battery's limit leaves less unused.
    b.energy = b.capacity / 2;
    f = st.step(&sun, 200, 200, 0, 1, b);
    EXPECT_NEAR(f.direct, 200, 1e-9);
    EXPECT_NEAR(f.chargeIn, 270, 1e-9);
    EXPECT_NEAR(f.unused, 70, 1e-9);
}

TEST(Dispatch, AColderRoomAndSelfDischargeTakeFromTheStore) {
    StationSetup s = station();
    s.battery.roomCoefficient[1] = 1.25; // February: 2 400 / 1,25 = 1 920 W*h
    s.battery.selfDischarge = 7.3;       // 0,01 % an hour
    const Station st(s);
    BatteryState b = st.full(0);
    const ArrayHour dark{0, 0, 0};
    const Flows f = st.step(&dark, 0, 0, 1, 1, b);
    EXPECT_NEAR(f.coldRoom, 480, 1e-9);
    EXPECT_NEAR(f.selfDischarge, 1920 * 1e-4, 1e-9);
    EXPECT_NEAR(b.energy, 1920 - 0.192, 1e-9);
    EXPECT_EQ(b.capacity, 1920);
    expectBalanced(f, b);
}

TEST(Dispatch, EveryStepKeepsTheEnergyBalanceOverRandomStations) {
    std::mt19937_64 rnd(42);
    std::uniform_real_distribution<double> u(0, 1);
    for (int variant = 0; variant < 60; ++variant) {
        StationSetup s;
        s.mppt = u(rnd) < 0.5;
        s.controllerLosses = 20 * u(rnd);
        s.panel.stc = {17 + 3 * u(rnd), 4 + 5 * u(rnd), 21 + 4 * u(rnd)};
        s.panel.tkVoc = -0.2 - 0.3 * u(rnd);
        const int arrays = 1 + int(5 * u(rnd));
        for (int i = 0; i < arrays; ++i) {
            SimArray a;
            a.setup.power = 100 + 2000 * u(rnd);
            a.series = 1 + int(3 * u(rnd));
            a.strings = 1 + int(6 * u(rnd));
            a.controllerCurrent = u(rnd) < 0.3 ? 0 : 5 + 60 * u(rnd);
            s.arrays.push_back(a);
        }
        const BatteryTech techs[] = {BatteryTech::Flooded, BatteryTech::Agm, BatteryTech::Gel,
                                     BatteryTech::LiFePO4};
        s.battery.tech = techs[int(4 * u(rnd)) % 4];
        s.battery.voltage = u(rnd) < 0.5 ? 12 : 48;
        s.battery.capacity = 20 + 800 * u(rnd);
        s.battery.depth = 10 + 90 * u(rnd);
        s.battery.losses = 40 * u(rnd);
        s.battery.maxChargeCurrent = u(rnd) < 0.3 ? 0 : 5 + 100 * u(rnd);
        s.battery.selfDischarge = 5 * u(rnd);
        for (double& k : s.battery.roomCoefficient)
            k = 0.8 + 0.5 * u(rnd);
        const Station st(s);
        BatteryState b = st.full(0);
        b.energy *= u(rnd);
        std::vector<ArrayHour> hours(static_cast<size_t>(arrays));
        int month = 0;
        Flows year;
        for (int k = 0; k < 2000; ++k) {
            if (k % 170 == 169)
                month = (month + 1) % 12;
            for (ArrayHour& h : hours) {
                const double g = u(rnd) < 0.4 ? 0 : 1100 * u(rnd);
                h = {g, -20 + 80 * u(rnd), 0};
                h.dc = g * (0.7 + 0.4 * u(rnd));
            }
            for (size_t i = 0; i < hours.size(); ++i)
                hours[i].dc *= s.arrays[i].setup.power / 1000;
            const double demand = u(rnd) < 0.2 ? 0 : 3000 * u(rnd);
            const double bus = demand / (0.8 + 0.2 * u(rnd));
            const double h = u(rnd) < 0.5 ? 1 : 1.0 / 6;
            const Flows f = st.step(hours.data(), demand * h, bus * h, month, h, b);
            ASSERT_GE(b.energy, -1e-9);
            ASSERT_LE(b.energy, b.capacity * (1 + 1e-12));
            const double scale = std::max({1.0, f.arraysGot, f.bus, b.energy});
            ASSERT_NEAR(f.arraysGot, f.accounted(), 1e-9 * scale) << variant << " " << k;
            ASSERT_NEAR(f.demand, f.served + f.unserved, 1e-9 * scale);
            year += f;
        }
        EXPECT_NEAR(year.arraysGot, year.accounted(), 1e-9 * std::max(1.0, year.arraysGot));
    }
}

// A year whose every day has 12 hours of sun peaking at 800 W/m2, except days 100 to 104, dark.
YearWeather darkRunYear(const StationSetup& s, bool dark) {
    YearWeather w;
    w.title = "год";
    for (const SimArray& a : s.arrays) {
        weather::ArrayYear y;
        y.plane.assign(weather::kHoursInYear, 0);
        y.cell.assign(weather::kHoursInYear, 25);
        y.power.assign(weather::kHoursInYear, 0);
        for (int h = 0; h < weather::kHoursInYear; ++h) {
            const int day = h / 24, hour = h % 24;
            if (hour < 6 || hour >= 18 || (dark && day >= 100 && day <= 104))
                continue;
            y.plane[size_t(h)] = 800 * std::sin(M_PI * (hour + 0.5 - 6) / 12);
            y.power[size_t(h)] = a.setup.power * y.plane[size_t(h)] / 1000;
        }
        w.arrays.push_back(std::move(y));
    }
    return w;
}

TEST(SimulatedYear, ADarkRunEmptiesTheBatteryAndIsCountedDayByDay) {
    StationSetup s = station();
    s.loads = {{"Датчики", false, 1, "январь", "декабрь", {{0, 24, 50}}}};
    const Station st(s);
    const LoadSteps loads = loadSteps(s.loads, 60);
    double energy = st.capacity(0);
    std::vector<StepRecord> steps;
    const YearResult y = simulateYear(st, loads, darkRunYear(s, true), energy, &steps);
    ASSERT_EQ(steps.size(), size_t(weather::kHoursInYear));
    // Full at 18:00 of day 99; 1 200 W*h above the floor give 1 080 at the bus: 21,6 hours of
    // 50 W, 6 of them on day 99's evening. Day 100 runs short from 15:00 (the hour served in
    // part), days 101 - 104 all day, day 105 until the sun of 6:00 - 7:00 (94 W from the
    // controller).
    EXPECT_EQ(y.unservedHours, 9 + 4 * 24 + 6);
    EXPECT_EQ(y.loadHours, 8760);
    EXPECT_NEAR(y.lolp, 111.0 / 8760 * 100, 1e-12);
    EXPECT_EQ(y.shortDays, 6);
    EXPECT_EQ(y.longestRun.firstDay, 100);
    EXPECT_EQ(y.longestRun.days, 6);
    EXPECT_EQ(runText(y.longestRun), "11 апр. - 16 апр.");
    EXPECT_NEAR(y.flow.unserved, (0.4 + 8 + 96 + 6) * 50, 1e-6);
    EXPECT_NEAR(y.minSoc, 50, 1e-9);
    EXPECT_NEAR(y.depthReached, 50, 1e-9);
    EXPECT_GE(y.worstWeek.firstDay, 99);
    EXPECT_LE(y.worstWeek.firstDay, 100);
    EXPECT_EQ(y.worstWeek.sun.size(), size_t(168));
    // The dawn of day 99 after a night of 600 W*h at the bus (667 from the store), of day 102
    // at the floor.
    EXPECT_NEAR(y.dawnSoc[99], (2400 - 600 / 0.9) / 24, 1e-9);
    EXPECT_NEAR(y.dawnSoc[102], 50, 1e-9);
    EXPECT_NEAR(y.dawnSoc[106], y.hourSoc[106 * 24 + 5], 1e-9);
    EXPECT_TRUE(y.shortDay[103]);
    EXPECT_FALSE(y.shortDay[99]);
    double histogram = 0;
    for (double x : y.socHistogram)
        histogram += x;
    EXPECT_NEAR(histogram, 100, 1e-9);
    EXPECT_NEAR(y.flow.arraysGot, y.flow.accounted(), 1e-9 * y.flow.arraysGot);
    double demand = 0;
    for (const MonthRow& m : y.months)
        demand += m.demand;
    EXPECT_NEAR(demand, 50 * 8.76, 1e-9);

    // Ten-minute steps: the same demand, the shortage within the hour that ran short in part.
    energy = st.capacity(0);
    const YearResult ten = simulateYear(st, loadSteps(s.loads, 10), darkRunYear(s, true), energy);
    EXPECT_NEAR(ten.flow.demand, y.flow.demand, 1e-6);
    EXPECT_NEAR(ten.flow.unserved, y.flow.unserved, 1e-6);
    EXPECT_NEAR(ten.unservedHours, 0.5 + 8 + 96 + 6, 1e-9);

    // Over a bright year and this one: the mean halves, the worst year is the dark one.
    energy = st.capacity(0);
    const YearResult bright = simulateYear(st, loads, darkRunYear(s, false), energy);
    EXPECT_EQ(bright.shortDays, 0);
    const RunSummary sum = summarize({bright, y});
    EXPECT_EQ(sum.worstYear, 1);
    EXPECT_NEAR(sum.lolp, y.lolp / 2, 1e-12);
    EXPECT_EQ(sum.longestRun.days, 6);
    EXPECT_EQ(sum.runYear, 1);
}

TEST(SimulatedYear, AMeasuredYearIsMovedToSolarTimeKeepingItsSums) {
    weather::ArrayYear a;
    a.plane.assign(weather::kHoursInYear, 0);
    a.cell.assign(weather::kHoursInYear, 10);
    a.power.assign(weather::kHoursInYear, 0);
    a.plane[12] = 600;
    a.power[12] = 500;
    a.plane[0] = 100;
    // A file on UTC+1 at 8 degrees east: solar time = clock - 0,4667 h.
    weather::WeatherYear w;
    w.utcOffset = 1;
    w.longitude = 8;
    const double shift = solarShift(w);
    EXPECT_NEAR(shift, 8.0 / 15 - 1, 1e-12);
    weather::ArrayYear moved = a;
    shiftHours(moved, shift);
    // The clock's noon hour falls on solar 11:32 - 12:32: the solar hours 11 and 12 share it.
    EXPECT_NEAR(moved.plane[11], 600 * -shift, 1e-9);
    EXPECT_NEAR(moved.plane[12], 600 * (1 + shift), 1e-9);
    // The first clock hour begins on the last solar hour of the year.
    EXPECT_NEAR(moved.plane[weather::kHoursInYear - 1], 100 * -shift, 1e-9);
    EXPECT_NEAR(moved.plane[0], 100 * (1 + shift), 1e-9);
    double before = 0, after = 0;
    for (int h = 0; h < weather::kHoursInYear; ++h) {
        before += a.plane[size_t(h)] + a.power[size_t(h)];
        after += moved.plane[size_t(h)] + moved.power[size_t(h)];
    }
    EXPECT_NEAR(after, before, 1e-9);
    EXPECT_NEAR(moved.cell[5], 10, 1e-12);
    weather::WeatherYear synthetic;
    EXPECT_EQ(solarShift(synthetic), 0);
}

} // namespace
