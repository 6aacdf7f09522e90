// A synthetic weather year (8 760 hours from twelve monthly means) and an array's year of plane
// irradiance, cell temperature and DC power, against the floor of any pass over a year: summing
// its 8 760 hourly values.

#include "solar/array_year.h"
#include "solar/weather_year.h"

#include <benchmark/benchmark.h>

using namespace ses::weather;

namespace {

// A mid-latitude site of the starter set's kind (55,75 N).
SiteMonths site() {
    SiteMonths s;
    s.latitude = 55.75;
    s.radiation = {0.6, 1.4, 2.6, 3.8, 5.2, 5.6, 5.4, 4.3, 2.8, 1.4, 0.7, 0.4};
    s.temperature = {-7, -6, -1, 6, 13, 17, 19, 17, 11, 5, -1, -5};
    return s;
}

void BM_SumHours(benchmark::State& state) {
    const WeatherYear y = syntheticYear(site(), 1, 1);
    for (auto _ : state) {
        double sum = 0;
        for (const WeatherHour& h : y.hours)
            sum += h.ghi;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SumHours)->Unit(benchmark::kMillisecond);

// One year of a region whose calibration is made already (it is kept after the first year of
// the region).
void BM_SyntheticYear(benchmark::State& state) {
    const SiteMonths s = site();
    const Calibration c = calibrate(s, 1);
    int year = 0;
    for (auto _ : state) {
        const WeatherYear y = syntheticYear(s, 1, ++year, c);
        benchmark::DoNotOptimize(y.hours.data());
    }
}
BENCHMARK(BM_SyntheticYear)->Unit(benchmark::kMillisecond);

// The calibration of a region, once per region (per call of a window or the data tool over a
// region not calibrated yet): kCalibrationYears years' radiation without the diffuse split and
// the temperatures.
void BM_Calibration(benchmark::State& state) {
    const SiteMonths s = site();
    int region = 0;
    for (auto _ : state) {
        const Calibration c = calibrate(s, ++region);
        benchmark::DoNotOptimize(c.factor.data());
    }
}
BENCHMARK(BM_Calibration)->Unit(benchmark::kMillisecond);

void BM_ArrayYear(benchmark::State& state) {
    const WeatherYear y = syntheticYear(site(), 1, 1);
    ArraySetup a;
    a.power = 1200;
    a.tilt = 45;
    a.orientation = 160;
    a.tkPmax = -0.4;
    a.losses = 5;
    for (auto _ : state) {
        const ArrayYear r = arrayYear(y, a);
        benchmark::DoNotOptimize(r.energy);
    }
}
BENCHMARK(BM_ArrayYear)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
