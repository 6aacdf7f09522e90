#pragma once
// A year of weather hour by hour: global and diffuse radiation on the horizontal and the air
// temperature of each of the 8 760 hours of a year without 29 February. Synthetic years are
// generated from a site's twelve monthly means, deterministically from the region's key and the
// year's number; a measured year fills the same structure. Plain values in and out, Qt Core
// only.
//
// The method:
// * daily clearness indices Kt = H / H0 by the library of Markov transition matrices of Aguiar,
//   Collares-Pereira and Conde (1988), "Simple procedure for generating sequences of daily
//   radiation values using a library of Markov transition matrices", Solar Energy 40(3),
//   269-279: ten matrices of ten states, the one chosen by the month's mean clearness index;
// * the hours of each day by the time-dependent autoregressive Gaussian (TAG) model of Aguiar
//   and Collares-Pereira (1992), "TAG: a time-dependent, autoregressive, Gaussian model for
//   generating synthetic hourly radiation", Solar Energy 49(3), 167-174;
// * the diffuse part of each hour by the hourly correlation of Erbs, Klein and Duffie (1982),
//   as the sky core splits an hour (sky::erbsSplit);
// * the air temperature by the daily course of Campbell and Norman (1998) about the month's
//   mean, the day's range from the day's clearness by the Hargreaves relation of FAO-56.
//
// Two corrections keep the years on the site's figures: each day's hours are scaled so that
// they add up to the day's value from the Markov chain, and each month's hours by one factor per
// month, the same in every year, that corrects the generator's bias: the factor makes the mean of
// the month over the calibration years (years 1 .. kCalibrationYears of the region, whatever the
// number of years the program settings ask for) equal the site's value. A single year keeps the
// month-to-month variation the chain gives it, dull months included; no hour ever exceeds the TAG
// clear-sky limit of its clearness index (which can keep a month a little under its value where
// the limit binds).

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace ses::weather {

inline constexpr int kDaysInYear = 365;
inline constexpr int kHoursInYear = 8760;

// Days of each month of a year without 29 February.
inline constexpr std::array<int, 12> kMonthDays = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// One hour: the mean irradiance over the hour, W/m2 (which is also the hour's irradiation in
// W*h/m2), and the air temperature, degrees C.
struct WeatherHour {
    double ghi = 0;            // global horizontal
    std::optional<double> dhi; // diffuse horizontal; empty where a measured year lacks it
    double temperature = 0;
};

// The hours of a year, hour 0 beginning at 0:00 on 1 January. A synthetic year keeps local
// solar time (hour k of a day covers solar time k .. k+1); a measured year sets utcOffset to the
// offset of its clock from universal time, hours, and longitude to the site's, degrees east.
struct WeatherYear {
    double latitude = 0; // degrees, north positive
    std::optional<double> utcOffset;
    double longitude = 0;
    std::vector<WeatherHour> hours; // kHoursInYear of them
};

// What a synthetic year is made from.
struct SiteMonths {
    double latitude = 0;                  // degrees, north positive
    std::array<double, 12> radiation{};   // H, mean daily global horizontal, kW*h/(m2*day)
    std::array<double, 12> temperature{}; // Tsred, mean air temperature, degrees C
};

// How many synthetic years a site gets unless the program's settings say otherwise.
inline constexpr int kDefaultSyntheticYears = 20;

// The years over which the generator's bias is measured.
inline constexpr int kCalibrationYears = 20;

// Each month's factor on the hours of every synthetic year of a region: the site's monthly sum
// over the mean of the month's sums of years 1 .. kCalibrationYears as the chain and TAG make
// them. Costs kCalibrationYears years' radiation (about that many times a year's time).
struct Calibration {
    std::array<double, 12> factor{};
};
Calibration calibrate(const SiteMonths& site, int regionKey);

// Synthetic year number `year` (1, 2, ...) of the region with key `regionKey`: the same inputs
// give the same hours on every run (the random numbers come from Random below, not from the
// standard library's engines and distributions). Without a calibration the region's is made and
// kept for the next calls (the last few regions are kept).
WeatherYear syntheticYear(const SiteMonths& site, int regionKey, int year);
WeatherYear syntheticYear(const SiteMonths& site, int regionKey, int year,
                          const Calibration& calibration);

// The twelve monthly means of a year's hours (the month's mean daily global horizontal
// irradiation, kW*h/(m2*day), and mean air temperature): a measured year's figures, from which
// syntheticYear makes its "synthetic twin".
SiteMonths monthlyMeans(const WeatherYear& year);

// Each day's global horizontal irradiation, kW*h/m2.
std::array<double, kDaysInYear> dailySums(const WeatherYear& year);

// The longest run of consecutive dull days: days whose global sum is below `share` of their
// month's mean daily sum (the dull days that drain a station's battery). The earliest of equal
// runs; days 0 when no day is dull. Months without radiation have no dull days.
struct DullRun {
    int firstDay = 0; // 0 .. 364
    int days = 0;
};
DullRun longestDullRun(const WeatherYear& year, double share = 1.0 / 3);
// Every run of dull days in the order of the year.
std::vector<DullRun> dullRuns(const WeatherYear& year, double share = 1.0 / 3);

// Day of the year (0 .. 364) and month (0 .. 11) of hour `hour` of the year.
int dayOfHour(int hour);
int monthOfDay(int day);

// ---------------------------------------------------------------- the parts, for the tests

// The generator's random numbers: SplitMix64 (Steele, Lea and Flood 2014, "Fast splittable
// pseudorandom number generators", OOPSLA '14) for uniform numbers and the polar method of
// Marsaglia and Bray (1964), "A convenient method for generating normal variables", SIAM Review
// 6(3), 260, for normal ones: the sequence depends on nothing but the seed.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    double uniform(); // [0, 1)
    double normal();  // mean 0, standard deviation 1

private:
    std::uint64_t state_;
    std::optional<double> spare_;
};

// The seed of a region's year.
std::uint64_t yearSeed(int regionKey, int year);

// One matrix of the library: the transition probabilities between ten states of equal width
// from `low` to `high` (row: today's state, column: tomorrow's).
struct MarkovMatrix {
    double low = 0, high = 1;
    std::array<std::array<double, 10>, 10> p{};
    double step() const { return (high - low) / 10; }
    int state(double kt) const; // the state (0 .. 9) a day's clearness falls in
};
// The matrix for a month of mean clearness index `monthClearness`: the classes up to 0,30, 0,30
// to 0,35, ..., 0,65 to 0,70 and above 0,70.
const MarkovMatrix& markovMatrix(double monthClearness);
// The ten matrices in the order of their classes.
const std::array<MarkovMatrix, 10>& markovLibrary();

// Tomorrow's clearness index after `today`: the next state drawn from the row of today's state,
// the value uniform within the state.
double nextDailyClearness(const MarkovMatrix& m, double today, Random& random);

// The TAG model's figures for a day of clearness index Kt at a solar altitude with sine
// `sinAltitude` (Aguiar and Collares-Pereira 1992): the mean hourly clearness index, its
// standard deviation and the lag-one autocorrelation of the normalised variable.
struct TagHourStats {
    double mean = 0, sigma = 0;
};
TagHourStats tagHourStats(double dailyClearness, double sinAltitude);
double tagAutocorrelation(double dailyClearness);
// The clear-sky limit of an hour's clearness index at `solarHour` (the middle of the hour,
// hours of local solar time).
double tagClearSkyLimit(double solarHour);

// The hours of one day as TAG generates them, before any correction: for each of the 24 hours
// of solar time its clearness index (0 where the sun does not rise within the hour) and the
// extraterrestrial irradiation of its sunlit part, W*h/m2; `normalised` gets the variable y of
// the autoregression where the sun is up (for the tests), NaN elsewhere.
struct TagDay {
    std::array<double, 24> clearness{}, extraterrestrial{}, normalised{};
    std::array<double, 24> sinAltitude{}; // at the middle of the hour's sunlit part
    std::array<double, 24> limit{};       // the clear-sky limit there
};
TagDay tagDay(double latitude, int dayOfYear, double dailyClearness, Random& random);

} // namespace ses::weather
