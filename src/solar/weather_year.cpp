#include "solar/weather_year.h"

#include "solar/sky.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>

namespace ses::weather {

namespace {

constexpr double kPi = std::numbers::pi;

double rad(double deg) {
    return deg * kPi / 180;
}

// Aguiar, Collares-Pereira and Conde (1988), the library of Markov transition matrices: for
// each class of the month's mean clearness index the lower and upper limits of the daily
// clearness index and the ten by ten transition probabilities, as published.
const std::array<MarkovMatrix, 10> kLibrary = {{
    // up to 0,30
    {0.031,
     0.705,
     {{{0.229, 0.333, 0.208, 0.042, 0.083, 0.042, 0.042, 0.021, 0.000, 0.000},
       {0.167, 0.319, 0.194, 0.139, 0.097, 0.028, 0.042, 0.000, 0.014, 0.000},
       {0.250, 0.250, 0.091, 0.136, 0.091, 0.046, 0.046, 0.023, 0.068, 0.000},
       {0.158, 0.237, 0.158, 0.263, 0.026, 0.053, 0.079, 0.026, 0.000, 0.000},
       {0.211, 0.053, 0.211, 0.158, 0.053, 0.053, 0.158, 0.105, 0.000, 0.000},
       {0.125, 0.125, 0.250, 0.188, 0.063, 0.125, 0.000, 0.125, 0.000, 0.000},
       {0.040, 0.240, 0.080, 0.120, 0.080, 0.080, 0.120, 0.120, 0.080, 0.040},
       {0.000, 0.250, 0.000, 0.125, 0.000, 0.125, 0.125, 0.250, 0.063, 0.063},
       {0.000, 0.250, 0.000, 0.125, 0.250, 0.000, 0.250, 0.000, 0.000, 0.125},
       {0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.500, 0.250, 0.000, 0.250}}}},
    // 0,30 .. 0,35
    {0.058,
     0.694,
     {{{0.000, 0.000, 0.091, 0.000, 0.364, 0.091, 0.182, 0.000, 0.273, 0.000},
       {0.118, 0.118, 0.176, 0.118, 0.059, 0.118, 0.176, 0.059, 0.059, 0.000},
       {0.067, 0.267, 0.067, 0.200, 0.067, 0.000, 0.133, 0.133, 0.000, 0.067},
       {0.118, 0.235, 0.000, 0.235, 0.059, 0.176, 0.118, 0.000, 0.059, 0.000},
       {0.077, 0.154, 0.308, 0.077, 0.154, 0.077, 0.000, 0.077, 0.077, 0.000},
       {0.083, 0.000, 0.167, 0.250, 0.083, 0.167, 0.000, 0.083, 0.167, 0.000},
       {0.222, 0.222, 0.000, 0.111, 0.111, 0.000, 0.111, 0.222, 0.000, 0.000},
       {0.091, 0.182, 0.273, 0.000, 0.091, 0.273, 0.000, 0.091, 0.000, 0.000},
       {0.111, 0.111, 0.111, 0.222, 0.000, 0.000, 0.000, 0.222, 0.111, 0.111},
       {0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.500, 0.000, 0.000, 0.500}}}},
    // 0,35 .. 0,40
    {0.051,
     0.753,
     {{{0.206, 0.088, 0.176, 0.176, 0.088, 0.029, 0.176, 0.029, 0.029, 0.000},
       {0.120, 0.100, 0.140, 0.160, 0.120, 0.220, 0.100, 0.000, 0.020, 0.020},
       {0.077, 0.123, 0.185, 0.123, 0.077, 0.139, 0.092, 0.123, 0.061, 0.000},
       {0.048, 0.111, 0.095, 0.206, 0.206, 0.190, 0.095, 0.048, 0.000, 0.000},
       {0.059, 0.137, 0.118, 0.137, 0.098, 0.118, 0.118, 0.157, 0.059, 0.000},
       {0.014, 0.097, 0.139, 0.153, 0.125, 0.139, 0.208, 0.056, 0.042, 0.028},
       {0.073, 0.101, 0.116, 0.145, 0.087, 0.159, 0.203, 0.087, 0.029, 0.000},
       {0.019, 0.037, 0.111, 0.056, 0.074, 0.111, 0.185, 0.296, 0.074, 0.037},
       {0.035, 0.069, 0.035, 0.000, 0.035, 0.103, 0.172, 0.138, 0.379, 0.035},
       {0.000, 0.167, 0.167, 0.000, 0.167, 0.000, 0.000, 0.333, 0.000, 0.167}}}},
    // 0,40 .. 0,45
    {0.052,
     0.753,
     {{{0.167, 0.167, 0.167, 0.000, 0.083, 0.125, 0.000, 0.167, 0.125, 0.000},
       {0.117, 0.117, 0.150, 0.117, 0.083, 0.117, 0.200, 0.067, 0.017, 0.017},
       {0.049, 0.085, 0.134, 0.158, 0.098, 0.110, 0.134, 0.134, 0.061, 0.037},
       {0.039, 0.090, 0.141, 0.141, 0.167, 0.141, 0.090, 0.141, 0.039, 0.013},
       {0.009, 0.139, 0.074, 0.093, 0.194, 0.139, 0.167, 0.093, 0.074, 0.019},
       {0.036, 0.018, 0.117, 0.099, 0.144, 0.180, 0.180, 0.117, 0.072, 0.036},
       {0.000, 0.046, 0.061, 0.061, 0.136, 0.159, 0.273, 0.167, 0.098, 0.000},
       {0.016, 0.056, 0.080, 0.128, 0.104, 0.080, 0.160, 0.208, 0.136, 0.032},
       {0.011, 0.053, 0.021, 0.043, 0.128, 0.096, 0.074, 0.223, 0.277, 0.074},
       {0.000, 0.074, 0.037, 0.000, 0.074, 0.074, 0.074, 0.074, 0.333, 0.259}}}},
    // 0,45 .. 0,50
    {0.028,
     0.807,
     {{{0.120, 0.200, 0.160, 0.120, 0.120, 0.120, 0.080, 0.000, 0.040, 0.040},
       {0.100, 0.080, 0.120, 0.140, 0.140, 0.200, 0.180, 0.040, 0.000, 0.000},
       {0.046, 0.114, 0.068, 0.171, 0.125, 0.171, 0.080, 0.159, 0.057, 0.011},
       {0.015, 0.061, 0.084, 0.099, 0.191, 0.153, 0.153, 0.115, 0.115, 0.015},
       {0.024, 0.030, 0.098, 0.098, 0.165, 0.195, 0.195, 0.140, 0.043, 0.012},
       {0.015, 0.026, 0.062, 0.124, 0.144, 0.170, 0.170, 0.222, 0.062, 0.005},
       {0.000, 0.013, 0.045, 0.108, 0.112, 0.175, 0.188, 0.224, 0.117, 0.018},
       {0.008, 0.023, 0.054, 0.066, 0.093, 0.125, 0.191, 0.253, 0.183, 0.004},
       {0.006, 0.022, 0.061, 0.033, 0.067, 0.083, 0.139, 0.222, 0.322, 0.044},
       {0.000, 0.046, 0.091, 0.091, 0.046, 0.046, 0.136, 0.091, 0.273, 0.182}}}},
    // 0,50 .. 0,55
    {0.053,
     0.856,
     {{{0.250, 0.179, 0.107, 0.107, 0.143, 0.071, 0.107, 0.036, 0.000, 0.000},
       {0.133, 0.022, 0.089, 0.111, 0.156, 0.178, 0.111, 0.133, 0.067, 0.000},
       {0.064, 0.048, 0.143, 0.048, 0.175, 0.143, 0.206, 0.095, 0.079, 0.000},
       {0.000, 0.022, 0.078, 0.111, 0.156, 0.156, 0.244, 0.167, 0.044, 0.022},
       {0.016, 0.027, 0.037, 0.069, 0.160, 0.219, 0.230, 0.160, 0.075, 0.005},
       {0.013, 0.025, 0.030, 0.093, 0.144, 0.202, 0.215, 0.219, 0.055, 0.004},
       {0.006, 0.041, 0.035, 0.064, 0.090, 0.180, 0.337, 0.192, 0.049, 0.006},
       {0.012, 0.021, 0.029, 0.035, 0.132, 0.123, 0.184, 0.371, 0.082, 0.012},
       {0.008, 0.016, 0.016, 0.024, 0.071, 0.103, 0.159, 0.270, 0.309, 0.024},
       {0.000, 0.000, 0.000, 0.000, 0.059, 0.000, 0.059, 0.294, 0.412, 0.176}}}},
    // 0,55 .. 0,60
    {0.044,
     0.818,
     {{{0.217, 0.087, 0.000, 0.174, 0.130, 0.087, 0.087, 0.130, 0.087, 0.000},
       {0.026, 0.079, 0.132, 0.079, 0.026, 0.158, 0.158, 0.132, 0.158, 0.053},
       {0.020, 0.020, 0.020, 0.040, 0.160, 0.180, 0.160, 0.200, 0.100, 0.100},
       {0.025, 0.013, 0.038, 0.076, 0.076, 0.139, 0.139, 0.266, 0.215, 0.013},
       {0.030, 0.030, 0.050, 0.020, 0.091, 0.131, 0.162, 0.283, 0.131, 0.071},
       {0.006, 0.006, 0.013, 0.057, 0.057, 0.121, 0.204, 0.287, 0.185, 0.064},
       {0.004, 0.026, 0.037, 0.030, 0.093, 0.107, 0.193, 0.307, 0.167, 0.037},
       {0.011, 0.009, 0.014, 0.042, 0.041, 0.071, 0.152, 0.418, 0.203, 0.041},
       {0.012, 0.022, 0.022, 0.038, 0.019, 0.050, 0.113, 0.281, 0.360, 0.084},
       {0.008, 0.024, 0.039, 0.039, 0.063, 0.039, 0.118, 0.118, 0.284, 0.268}}}},
    // 0,60 .. 0,65
    {0.085,
     0.846,
     {{{0.067, 0.133, 0.133, 0.067, 0.067, 0.200, 0.133, 0.133, 0.067, 0.000},
       {0.118, 0.059, 0.059, 0.059, 0.059, 0.118, 0.118, 0.235, 0.118, 0.059},
       {0.000, 0.024, 0.024, 0.049, 0.146, 0.073, 0.195, 0.244, 0.195, 0.049},
       {0.026, 0.000, 0.026, 0.026, 0.053, 0.184, 0.263, 0.184, 0.237, 0.000},
       {0.014, 0.000, 0.042, 0.056, 0.069, 0.097, 0.139, 0.306, 0.278, 0.000},
       {0.009, 0.009, 0.052, 0.069, 0.052, 0.112, 0.215, 0.285, 0.138, 0.060},
       {0.009, 0.009, 0.026, 0.017, 0.094, 0.099, 0.232, 0.283, 0.210, 0.021},
       {0.010, 0.014, 0.016, 0.019, 0.027, 0.062, 0.163, 0.467, 0.202, 0.019},
       {0.004, 0.007, 0.031, 0.017, 0.033, 0.050, 0.086, 0.252, 0.469, 0.050},
       {0.000, 0.000, 0.015, 0.046, 0.031, 0.046, 0.077, 0.123, 0.446, 0.215}}}},
    // 0,65 .. 0,70
    {0.010,
     0.842,
     {{{0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 1.000, 0.000},
       {0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 1.000, 0.000},
       {0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.250, 0.250, 0.500, 0.000},
       {0.000, 0.000, 0.000, 0.000, 0.250, 0.000, 0.000, 0.375, 0.250, 0.125},
       {0.000, 0.000, 0.000, 0.083, 0.000, 0.167, 0.167, 0.250, 0.333, 0.000},
       {0.000, 0.000, 0.042, 0.042, 0.042, 0.083, 0.083, 0.292, 0.292, 0.125},
       {0.000, 0.000, 0.032, 0.000, 0.000, 0.032, 0.129, 0.387, 0.355, 0.065},
       {0.000, 0.000, 0.000, 0.038, 0.038, 0.075, 0.047, 0.340, 0.415, 0.047},
       {0.004, 0.004, 0.007, 0.007, 0.011, 0.030, 0.052, 0.141, 0.654, 0.089},
       {0.000, 0.000, 0.000, 0.000, 0.061, 0.061, 0.030, 0.030, 0.349, 0.470}}}},
    // above 0,70
    {0.319,
     0.865,
     {{{0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 1.000, 0.000},
       {0.100, 0.100, 0.100, 0.100, 0.100, 0.100, 0.100, 0.100, 0.100, 0.100},
       {0.000, 0.000, 0.000, 0.250, 0.000, 0.000, 0.000, 0.500, 0.250, 0.000},
       {0.000, 0.000, 0.143, 0.143, 0.000, 0.143, 0.143, 0.429, 0.000, 0.000},
       {0.000, 0.000, 0.000, 0.200, 0.000, 0.000, 0.200, 0.400, 0.200, 0.000},
       {0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.222, 0.444, 0.333, 0.000},
       {0.000, 0.000, 0.000, 0.000, 0.080, 0.080, 0.080, 0.480, 0.240, 0.040},
       {0.000, 0.000, 0.027, 0.009, 0.027, 0.018, 0.135, 0.523, 0.252, 0.009},
       {0.000, 0.000, 0.000, 0.022, 0.000, 0.043, 0.043, 0.326, 0.511, 0.054},
       {0.000, 0.000, 0.000, 0.143, 0.000, 0.000, 0.000, 0.143, 0.714, 0.000}}}},
}};

// The day's course of the air temperature of Campbell and Norman (1998), "An Introduction to
// Environmental Biophysics", 2nd ed., eq. 2.2: the share of the day's range above its minimum
// at `solarHour`, 0 at about 5 h, 1 at about 14 h; its mean over the day is 0,44.
double temperatureShare(double solarHour) {
    const double w = kPi / 12 * solarHour;
    return 0.44 - 0.46 * std::sin(w + 0.9) + 0.11 * std::sin(2 * w + 0.9);
}

// The day's range of the air temperature, degrees C, from the day's clearness index by the
// Hargreaves radiation formula of FAO Irrigation and Drainage Paper 56 (Allen et al. 1998),
// eq. 50, Rs = kRs sqrt(Tmax - Tmin) Ra, turned round: (Kt / kRs)^2 with kRs = 0,16 for an
// interior site (0,19 on a coast gives ranges a third smaller). Kt is held at 0,75 or below
// (a range of 22 degrees).
double temperatureRange(double dailyClearness) {
    const double k = std::clamp(dailyClearness, 0.0, 0.75) / 0.16;
    return k * k;
}

// The daily mean air temperature wanders about the month's normal from day to day: a first-order
// autoregression of the day's anomaly, as the weather generator WGEN makes the residuals of the
// daily temperatures (Richardson 1981, "Stochastic simulation of daily precipitation,
// temperature, and solar radiation", Water Resources Research 17(1), 182-190; Richardson and
// Wright 1984, "WGEN: a model for generating daily weather variables", USDA ARS-8), whose
// lag-one correlation, averaged over 31 US stations, is about 0,6. Its spread, 3 degrees, is
// taken as typical of a mid-latitude site: the monthly figures say nothing of it. Each month's
// anomalies are then centred, so that the month keeps its mean temperature exactly. A stream of
// its own, so that the radiation of a year does not change with it.
constexpr double kTemperatureLag1 = 0.6;
constexpr double kTemperatureSpread = 3.0; // degrees C

std::array<double, kDaysInYear> temperatureAnomalies(int regionKey, int year) {
    Random random(yearSeed(regionKey, year) ^ 0x7465'6d70'6572'6174ULL);
    std::array<double, kDaysInYear> a{};
    const double innovation =
        kTemperatureSpread * std::sqrt(1 - kTemperatureLag1 * kTemperatureLag1);
    double previous = kTemperatureSpread * random.normal();
    for (double& day : a)
        day = previous = kTemperatureLag1 * previous + innovation * random.normal();
    for (int m = 0, first = 0; m < 12; first += kMonthDays[size_t(m)], ++m) {
        double mean = 0;
        for (int d = first; d < first + kMonthDays[size_t(m)]; ++d)
            mean += a[size_t(d)] / kMonthDays[size_t(m)];
        for (int d = first; d < first + kMonthDays[size_t(m)]; ++d)
            a[size_t(d)] -= mean;
    }
    return a;
}

// Scales `values` so that they add up to `target`, none above its cap: those at their caps
// stay, the rest take the difference; where nothing is left to scale, as close as the caps
// allow.
void scaleToTarget(std::vector<double*>& values, const std::vector<double>& caps, double target) {
    double sum = 0;
    for (const double* v : values)
        sum += *v;
    if (sum <= 0 && target > 0) {
        // No hour of radiation at all (every hour truncated at 0): a dull uniform start.
        for (size_t i = 0; i < values.size(); ++i)
            *values[i] = caps[i] * 0.01;
    }
    std::vector<char> capped(values.size(), 0);
    for (int pass = 0; pass < 12; ++pass) {
        double free = 0, fixed = 0;
        for (size_t i = 0; i < values.size(); ++i)
            (capped[i] ? fixed : free) += *values[i];
        if (free <= 0)
            return;
        const double f = std::max(0.0, target - fixed) / free;
        bool newlyCapped = false;
        for (size_t i = 0; i < values.size(); ++i) {
            if (capped[i])
                continue;
            *values[i] *= f;
            if (*values[i] > caps[i]) {
                *values[i] = caps[i];
                capped[i] = 1;
                newlyCapped = true;
            }
        }
        if (!newlyCapped)
            return;
    }
}

} // namespace

// ---------------------------------------------------------------- random numbers

std::uint64_t Random::next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Random::uniform() {
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double Random::normal() {
    if (spare_) {
        const double v = *spare_;
        spare_.reset();
        return v;
    }
    double u = 0, v = 0, s = 0;
    do {
        u = 2 * uniform() - 1;
        v = 2 * uniform() - 1;
        s = u * u + v * v;
    } while (s >= 1 || s == 0);
    const double m = std::sqrt(-2 * std::log(s) / s);
    spare_ = v * m;
    return u * m;
}

std::uint64_t yearSeed(int regionKey, int year) {
    Random mix((static_cast<std::uint64_t>(static_cast<std::uint32_t>(regionKey)) << 32) ^
               static_cast<std::uint32_t>(year));
    return mix.next();
}

// ---------------------------------------------------------------- calendar

int dayOfHour(int hour) {
    return std::clamp(hour, 0, kHoursInYear - 1) / 24;
}

int monthOfDay(int day) {
    int m = 0;
    for (int first = 0; m < 11 && day >= first + kMonthDays[size_t(m)]; ++m)
        first += kMonthDays[size_t(m)];
    return m;
}

// ---------------------------------------------------------------- daily clearness

int MarkovMatrix::state(double kt) const {
    return std::clamp(static_cast<int>(std::floor((kt - low) / step())), 0, 9);
}

const std::array<MarkovMatrix, 10>& markovLibrary() {
    return kLibrary;
}

const MarkovMatrix& markovMatrix(double monthClearness) {
    int c = 0;
    while (c < 9 && monthClearness >= 0.30 + 0.05 * c)
        ++c;
    return kLibrary[size_t(c)];
}

double nextDailyClearness(const MarkovMatrix& m, double today, Random& random) {
    const auto& row = m.p[size_t(m.state(today))];
    double total = 0;
    for (double p : row)
        total += p; // the published rows add up to 1 within their rounding
    const double r = random.uniform() * total;
    double below = 0;
    int next = 9;
    for (int j = 0; j < 10; ++j) {
        if (row[size_t(j)] > 0 && r < below + row[size_t(j)]) {
            next = j;
            break;
        }
        below += row[size_t(j)];
    }
    while (row[size_t(next)] <= 0) // r at the very top: the last state with any probability
        --next;
    // Where r fell within the state's share places the value within the state.
    const double within = std::clamp((r - below) / row[size_t(next)], 0.0, 1.0);
    return m.low + (next + within) * m.step();
}

// ---------------------------------------------------------------- hours

namespace {

// Aguiar and Collares-Pereira (1992), the parametrisations of the mean and of the standard
// deviation of the hourly clearness index by the day's Kt and the sun's altitude: the day's
// coefficients.
struct TagCoefficients {
    double lambda, epsilon, kappa, a, b;
    explicit TagCoefficients(double kt)
        : lambda(-0.19 + 1.12 * kt + 0.24 * std::exp(-8 * kt)),
          epsilon(0.32 - 1.6 * (kt - 0.5) * (kt - 0.5)),
          kappa(0.19 + 2.27 * kt * kt - 2.51 * kt * kt * kt),
          a(0.14 * std::exp(-20 * (kt - 0.35) * (kt - 0.35))),
          b(3 * (kt - 0.45) * (kt - 0.45) + 16 * kt * kt * kt * kt * kt) {}
    TagHourStats at(double sinAltitude) const {
        const double s = std::max(sinAltitude, 0.01);
        return {lambda + epsilon * std::exp(-kappa / s), a * std::exp(b * (1 - s))};
    }
};

} // namespace

TagHourStats tagHourStats(double kt, double sinAltitude) {
    return TagCoefficients(kt).at(sinAltitude);
}

double tagAutocorrelation(double kt) {
    return 0.38 + 0.06 * std::cos(7.4 * kt - 2.5);
}

double tagClearSkyLimit(double solarHour) {
    return 0.88 * std::cos(kPi * (solarHour - 12) / 30);
}

TagDay tagDay(double latitude, int dayOfYear, double kt, Random& random) {
    TagDay d;
    d.normalised.fill(std::numeric_limits<double>::quiet_NaN());
    const double delta = rad(sky::declination(dayOfYear));
    const double phi = rad(latitude);
    const double ws = rad(sky::sunsetHourAngle(latitude, sky::declination(dayOfYear)));
    const double normal = sky::extraterrestrialNormal(dayOfYear);
    const double sinSin = std::sin(phi) * std::sin(delta), cosCos = std::cos(phi) * std::cos(delta);
    const TagCoefficients coefficients(kt);
    const double rho = tagAutocorrelation(kt);
    const double spread = std::sqrt(1 - rho * rho);
    std::optional<double> previous;
    for (int h = 0; h < 24; ++h) {
        // The sunlit part of the hour, hour angles in radians (Duffie & Beckman eq. 1.10.4 over
        // it gives the hour's extraterrestrial irradiation; the hours add up to eq. 1.10.3).
        const double w1 = std::max(rad(15.0 * (h - 12)), -ws);
        const double w2 = std::min(rad(15.0 * (h + 1 - 12)), ws);
        if (w2 <= w1)
            continue;
        d.extraterrestrial[size_t(h)] =
            12 / kPi * normal * (cosCos * (std::sin(w2) - std::sin(w1)) + (w2 - w1) * sinSin);
        if (d.extraterrestrial[size_t(h)] <= 0)
            continue;
        const double wm = (w1 + w2) / 2;
        const double sinAlt = std::max(sinSin + cosCos * std::cos(wm), 0.0);
        d.sinAltitude[size_t(h)] = sinAlt;
        const TagHourStats st = coefficients.at(sinAlt);
        const double limit = tagClearSkyLimit(12 + wm * 12 / kPi);
        d.limit[size_t(h)] = limit;
        // The first sunlit hour starts the autoregression from its stationary distribution.
        const double before = previous ? *previous : random.normal();
        double y = 0, k = -1;
        // The Gaussian is truncated at 0 and at the clear-sky limit: out-of-range draws are
        // drawn again, and after 20 the value is held at the nearer bound.
        for (int attempt = 0; attempt < 20; ++attempt) {
            y = rho * before + spread * random.normal();
            k = st.mean + st.sigma * y;
            if (k >= 0 && k <= limit)
                break;
        }
        if (k < 0 || k > limit) {
            k = std::clamp(k, 0.0, limit);
            y = st.sigma > 0 ? (k - st.mean) / st.sigma : 0;
        }
        previous = y;
        d.clearness[size_t(h)] = k;
        d.normalised[size_t(h)] = y;
    }
    return d;
}

// ---------------------------------------------------------------- the year

namespace {

// The hours of a synthetic year's global radiation: each day's hours on the day's value from the
// Markov chain and, with `factors`, each month's hours times its factor (held under the
// clear-sky limit). `monthSums` gets each month's sum, W*h/m2, before the factor. The random
// numbers drawn do not depend on the factors: the same year with and without them has the same
// days, only scaled.
void generateRadiation(const SiteMonths& site, int regionKey, int year,
                       const std::array<double, kDaysInYear>& h0,
                       const std::array<double, 12>* factors, WeatherYear& y,
                       std::array<double, 12>* monthSums) {
    y.latitude = site.latitude;
    y.hours.assign(kHoursInYear, WeatherHour{});
    Random random(yearSeed(regionKey, year));
    std::vector<double> caps;
    std::vector<double*> values;
    std::vector<double> dayCaps;
    std::vector<double*> dayValues;
    // The chain starts from January's mean.
    int firstDay = 0;
    double today = -1;
    for (int m = 0; m < 12; ++m) {
        const int days = kMonthDays[size_t(m)];
        double meanH0 = 0;
        for (int d = firstDay; d < firstDay + days; ++d)
            meanH0 += h0[size_t(d)] / days;
        const double target = std::max(0.0, site.radiation[size_t(m)]) * 1000; // W*h/(m2*day)
        const double monthKt = meanH0 > 0 ? target / meanH0 : 0;
        const MarkovMatrix& matrix = markovMatrix(monthKt);
        if (today < 0)
            today = std::clamp(monthKt, matrix.low, matrix.high);

        caps.clear();
        values.clear();
        for (int d = firstDay; d < firstDay + days; ++d) {
            today = nextDailyClearness(matrix, today, random);
            const TagDay t = tagDay(site.latitude, d + 1, today, random);
            dayCaps.clear();
            dayValues.clear();
            for (int h = 0; h < 24; ++h) {
                const double e = t.extraterrestrial[size_t(h)];
                if (e <= 0)
                    continue;
                WeatherHour& hour = y.hours[size_t(d * 24 + h)];
                hour.ghi = t.clearness[size_t(h)] * e;
                dayValues.push_back(&hour.ghi);
                dayCaps.push_back(t.limit[size_t(h)] * e);
            }
            if (target > 0)
                scaleToTarget(dayValues, dayCaps, today * h0[size_t(d)]);
            caps.insert(caps.end(), dayCaps.begin(), dayCaps.end());
            values.insert(values.end(), dayValues.begin(), dayValues.end());
        }
        double sum = 0;
        for (const double* v : values)
            sum += *v;
        if (monthSums)
            (*monthSums)[size_t(m)] = target > 0 ? sum : 0;
        if (target <= 0)
            for (double* v : values)
                *v = 0;
        else if (factors)
            scaleToTarget(values, caps, sum * (*factors)[size_t(m)]);
        firstDay += days;
    }
}

std::array<double, kDaysInYear> extraterrestrialDays(double latitude) {
    std::array<double, kDaysInYear> h0{}; // extraterrestrial irradiation of each day, W*h/m2
    for (int d = 0; d < kDaysInYear; ++d)
        h0[size_t(d)] = sky::extraterrestrialDaily(latitude, d + 1);
    return h0;
}

// The last calibrations made, for syntheticYear without one: a window switching between the
// years of one region calibrates once.
struct CalibrationCache {
    struct Entry {
        int regionKey;
        double latitude;
        std::array<double, 12> radiation;
        Calibration calibration;
    };
    std::mutex mutex;
    std::vector<Entry> entries; // the most recent last
};

CalibrationCache& calibrationCache() {
    static CalibrationCache cache;
    return cache;
}

} // namespace

Calibration calibrate(const SiteMonths& site, int regionKey) {
    const std::array<double, kDaysInYear> h0 = extraterrestrialDays(site.latitude);
    std::array<double, 12> raw{};
    WeatherYear y;
    for (int k = 1; k <= kCalibrationYears; ++k) {
        std::array<double, 12> sums{};
        generateRadiation(site, regionKey, k, h0, nullptr, y, &sums);
        for (size_t m = 0; m < 12; ++m)
            raw[m] += sums[m] / kCalibrationYears;
    }
    Calibration c;
    for (size_t m = 0; m < 12; ++m) {
        const double target = std::max(0.0, site.radiation[m]) * 1000 * kMonthDays[m];
        c.factor[m] = raw[m] > 0 ? target / raw[m] : 1;
    }
    return c;
}

WeatherYear syntheticYear(const SiteMonths& site, int regionKey, int year) {
    CalibrationCache& cache = calibrationCache();
    {
        const std::lock_guard<std::mutex> lock(cache.mutex);
        for (const CalibrationCache::Entry& e : cache.entries)
            if (e.regionKey == regionKey && e.latitude == site.latitude &&
                e.radiation == site.radiation)
                return syntheticYear(site, regionKey, year, e.calibration);
    }
    const Calibration c = calibrate(site, regionKey);
    {
        const std::lock_guard<std::mutex> lock(cache.mutex);
        if (cache.entries.size() >= 16)
            cache.entries.erase(cache.entries.begin());
        cache.entries.push_back({regionKey, site.latitude, site.radiation, c});
    }
    return syntheticYear(site, regionKey, year, c);
}

WeatherYear syntheticYear(const SiteMonths& site, int regionKey, int year,
                          const Calibration& calibration) {
    WeatherYear y;
    const std::array<double, kDaysInYear> h0 = extraterrestrialDays(site.latitude);
    generateRadiation(site, regionKey, year, h0, &calibration.factor, y, nullptr);

    // The diffuse part, each day's clearness and the air temperature.
    std::array<double, 24> share{};
    for (int h = 0; h < 24; ++h)
        share[size_t(h)] = temperatureShare(h + 0.5) - 0.44;
    const double sp = std::sin(rad(site.latitude)), cp = std::cos(rad(site.latitude));
    const std::array<double, kDaysInYear> anomaly = temperatureAnomalies(regionKey, year);
    for (int d = 0; d < kDaysInYear; ++d) {
        double sum = 0;
        for (int h = 0; h < 24; ++h)
            sum += y.hours[size_t(d * 24 + h)].ghi;
        const double range = temperatureRange(h0[size_t(d)] > 0 ? sum / h0[size_t(d)] : 0);
        const double mean = site.temperature[size_t(monthOfDay(d))] + anomaly[size_t(d)];
        const double delta = sky::declination(d + 1);
        const double ws = sky::sunsetHourAngle(site.latitude, delta);
        const double sd = std::sin(rad(delta)), cd = std::cos(rad(delta));
        for (int h = 0; h < 24; ++h) {
            WeatherHour& hour = y.hours[size_t(d * 24 + h)];
            hour.temperature = mean + range * share[size_t(h)];
            if (hour.ghi <= 0) {
                hour.dhi = 0;
                continue;
            }
            // The sun at the middle of the hour's sunlit part (Duffie & Beckman eq. 1.6.5).
            const double w1 = std::max(15.0 * (h - 12), -ws), w2 = std::min(15.0 * (h - 11), ws);
            const double cz =
                std::clamp(sp * sd + cp * cd * std::cos(rad((w1 + w2) / 2)), -1.0, 1.0);
            hour.dhi = sky::erbsSplit(hour.ghi, std::acos(cz) * 180 / kPi, d + 1).dhi;
        }
    }
    return y;
}

SiteMonths monthlyMeans(const WeatherYear& year) {
    SiteMonths s;
    s.latitude = year.latitude;
    std::array<int, 12> hours{};
    for (size_t i = 0; i < year.hours.size() && i < size_t(kHoursInYear); ++i) {
        const int m = monthOfDay(dayOfHour(int(i)));
        s.radiation[size_t(m)] += year.hours[i].ghi;
        s.temperature[size_t(m)] += year.hours[i].temperature;
        ++hours[size_t(m)];
    }
    for (size_t m = 0; m < 12; ++m) {
        if (hours[m] == 0)
            continue;
        s.radiation[m] = s.radiation[m] / (hours[m] / 24.0) / 1000;
        s.temperature[m] /= hours[m];
    }
    return s;
}

std::array<double, kDaysInYear> dailySums(const WeatherYear& year) {
    std::array<double, kDaysInYear> sums{};
    for (size_t i = 0; i < year.hours.size() && i < size_t(kHoursInYear); ++i)
        sums[i / 24] += year.hours[i].ghi / 1000;
    return sums;
}

std::vector<DullRun> dullRuns(const WeatherYear& year, double share) {
    const std::array<double, kDaysInYear> sums = dailySums(year);
    const SiteMonths means = monthlyMeans(year);
    std::vector<DullRun> runs;
    DullRun run;
    for (int d = 0; d < kDaysInYear; ++d) {
        const double monthMean = means.radiation[size_t(monthOfDay(d))];
        if (monthMean > 0 && sums[size_t(d)] < share * monthMean) {
            if (run.days == 0)
                run.firstDay = d;
            ++run.days;
        } else if (run.days > 0) {
            runs.push_back(run);
            run.days = 0;
        }
    }
    if (run.days > 0)
        runs.push_back(run);
    return runs;
}

DullRun longestDullRun(const WeatherYear& year, double share) {
    DullRun best;
    for (const DullRun& r : dullRuns(year, share))
        if (r.days > best.days)
            best = r;
    return best;
}

} // namespace ses::weather
