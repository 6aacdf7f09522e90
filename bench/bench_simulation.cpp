// The station simulated hour by hour: one year and twenty years of a variant with ten arrays
// (their hours computed beforehand, as the simulation of a variant reuses them for each year),
// against the floor of any pass over the year: summing the ten arrays' precomputed hourly powers.
// Targets: one year under 2 ms, twenty under 40 ms; PWM controllers cost more than MPPT (the
// string current at the battery's voltage each hour), so both are measured.

#include "simulation/simulation.h"
#include "solar/array_year.h"
#include "solar/weather_year.h"

#include <benchmark/benchmark.h>

using namespace ses;
using namespace ses::sim;

namespace {

weather::SiteMonths site() {
    weather::SiteMonths s;
    s.latitude = 55.75;
    s.radiation = {0.6, 1.4, 2.6, 3.8, 5.2, 5.6, 5.4, 4.3, 2.8, 1.4, 0.7, 0.4};
    s.temperature = {-7, -6, -1, 6, 13, 17, 19, 17, 11, 5, -1, -5};
    return s;
}

// Ten arrays of 1 500 W facing south-east to south-west, PWM or MPPT controllers of 60 A, a
// 24 V battery of 1 000 A*h, a house's day of AC and DC loads.
StationSetup tenArrays(bool mppt) {
    StationSetup s;
    s.mppt = mppt;
    s.controllerLosses = 5;
    s.panel.stc = {32, 9.4, 39};
    for (int i = 0; i < 10; ++i) {
        SimArray a;
        a.setup.power = 1500;
        a.setup.tilt = 40 + i;
        a.setup.orientation = 135 + 10 * i;
        a.series = 1;
        a.strings = 5;
        a.controllerCurrent = 60;
        s.arrays.push_back(a);
    }
    s.battery.capacity = 1000;
    s.battery.voltage = 24;
    s.battery.depth = 50;
    s.battery.losses = 20;
    s.battery.maxChargeCurrent = 200;
    s.loads = {{"Дом", true, 0.9, "январь", "декабрь", {{0, 24, 60}, {7, 8, 750}, {18, 23, 300}}},
               {"Роутер", false, 1, "январь", "декабрь", {{0, 24, 10}}}};
    return s;
}

std::vector<YearWeather> years(const StationSetup& s, int n) {
    std::vector<YearWeather> out;
    for (int y = 1; y <= n; ++y) {
        const weather::WeatherYear w = weather::syntheticYear(site(), 1, y);
        YearWeather yw;
        for (const SimArray& a : s.arrays)
            yw.arrays.push_back(weather::arrayYear(w, a.setup));
        out.push_back(std::move(yw));
    }
    return out;
}

void BM_SumArrayPowers(benchmark::State& state) {
    const StationSetup s = tenArrays(true);
    const std::vector<YearWeather> y = years(s, 1);
    for (auto _ : state) {
        double sum = 0;
        for (int h = 0; h < weather::kHoursInYear; ++h)
            for (const weather::ArrayYear& a : y.front().arrays)
                sum += a.power[size_t(h)];
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SumArrayPowers)->Unit(benchmark::kMillisecond);

void BM_SimulateYear(benchmark::State& state) {
    const StationSetup s = tenArrays(state.range(0) != 0);
    const Station st(s);
    const LoadSteps loads = loadSteps(s.loads, 60);
    const std::vector<YearWeather> y = years(s, 1);
    for (auto _ : state) {
        double energy = st.capacity(0);
        const YearResult r = simulateYear(st, loads, y.front(), energy);
        benchmark::DoNotOptimize(r.lolp);
    }
}
BENCHMARK(BM_SimulateYear)->Arg(1)->Arg(0)->ArgName("mppt")->Unit(benchmark::kMillisecond);

// Twenty years in a chain, the first run once beforehand.
void BM_SimulateTwentyYears(benchmark::State& state) {
    const StationSetup s = tenArrays(state.range(0) != 0);
    const Station st(s);
    const LoadSteps loads = loadSteps(s.loads, 60);
    const std::vector<YearWeather> y = years(s, 20);
    for (auto _ : state) {
        const std::vector<YearResult> r = simulateYears(st, loads, y);
        benchmark::DoNotOptimize(summarize(r).lolp);
    }
}
BENCHMARK(BM_SimulateTwentyYears)->Arg(1)->Arg(0)->ArgName("mppt")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
