// The sizing search for one variant over 20 weather years against one simulation of its station
// over the same years, in the same run. Target: the whole search under 1 s - tens of simulations
// (the bisection over the panel layouts for each battery string count, a failing candidate given
// up as soon as its years exceed the target), where the whole grid would be hundreds.

#include "simulation/sizing.h"
#include "solar/array_year.h"
#include "solar/weather_year.h"

#include <benchmark/benchmark.h>

using namespace ses;
using namespace ses::sim;

namespace {

weather::SiteMonths site() {
    weather::SiteMonths s;
    s.latitude = 56.8;
    s.radiation = {0.6, 1.5, 2.9, 4.1, 5.3, 5.7, 5.5, 4.4, 2.8, 1.4, 0.7, 0.4};
    s.temperature = {-13, -11, -4, 4, 11, 17, 19, 16, 10, 2, -5, -11};
    return s;
}

// A year-round house: panels of 300 W in strings of 2 on MPPT controllers of 40 A taking at most
// 4 strings each, a 24 V battery in strings of 200 A*h, the house's AC and DC loads.
SizingProblem house(double target) {
    SizingProblem p;
    StationSetup& s = p.station;
    s.mppt = true;
    s.controllerLosses = 5;
    s.panel.stc = {32, 9.4, 39};
    s.battery.voltage = 24;
    s.battery.depth = 50;
    s.battery.losses = 20;
    s.loads = {{"Дом",
                true,
                0.9,
                "январь",
                "декабрь",
                {{0, 24, 50}, {7, 8, 750}, {9, 17, 60}, {18, 23, 300}}},
               {"Роутер", false, 1, "январь", "декабрь", {{0, 24, 10}}}};
    p.panelPower = 300;
    p.orientation = 180;
    p.tilt = 57;
    for (int total = 1; total <= 40; ++total) {
        PanelLayout l;
        l.arrays = (total + 3) / 4;
        l.strings = (total + l.arrays - 1) / l.arrays;
        l.series = 2;
        l.controllerCurrent = 40;
        if (p.layouts.empty() || l.panels() > p.layouts.back().panels())
            p.layouts.push_back(l);
    }
    p.stringCapacity = 200;
    p.chargeCurrentPerString = 50;
    p.maxStrings = 12;
    p.target = target;
    // The present design: 8 panels, 3 strings of the battery.
    s.arrays = candidateStation(p, 3, 3).arrays;
    s.battery.capacity = 600;
    s.battery.maxChargeCurrent = 150;
    return p;
}

SizingWeather unitYears(const SizingProblem& p, int n) {
    SizingWeather out;
    weather::ArraySetup unit;
    unit.power = 1;
    unit.orientation = p.orientation;
    unit.tilt = p.tilt;
    for (int y = 1; y <= n; ++y) {
        YearWeather w;
        w.arrays.push_back(weather::arrayYear(weather::syntheticYear(site(), 1, y), unit));
        out.push_back(std::move(w));
    }
    return out;
}

void BM_SimulateStation20Years(benchmark::State& state) {
    const SizingProblem p = house(1);
    const SizingWeather years = unitYears(p, 20);
    const LoadSteps loads = loadSteps(p.station.loads, 60);
    const Station station(candidateStation(p, 3, 3));
    std::vector<YearWeather> scaled = years;
    for (YearWeather& y : scaled)
        for (double& x : y.arrays.front().power)
            x *= station.setup().arrays.front().setup.power;
    for (auto _ : state)
        benchmark::DoNotOptimize(simulateYears(station, loads, scaled));
}
BENCHMARK(BM_SimulateStation20Years)->Unit(benchmark::kMillisecond);

// range(0): the target in tenths of a per cent.
void BM_SizingSearch20Years(benchmark::State& state) {
    const SizingProblem p = house(double(state.range(0)) / 10);
    const SizingWeather years = unitYears(p, 20);
    const LoadSteps loads = loadSteps(p.station.loads, 60);
    int simulations = 0;
    for (auto _ : state) {
        const SizingResult r = searchSizing(p, loads, years);
        simulations = r.simulations;
        benchmark::DoNotOptimize(r);
    }
    state.counters["simulations"] = simulations;
}
BENCHMARK(BM_SizingSearch20Years)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
