// The sun and the sky against published figures: a textbook example, the reference values of a
// public solar library's test suite (numbers only), almanac day lengths, and the closed form of
// the monthly beam ratio.

#include "hourly_plane.h"
#include "lib/months.h"
#include "lib/tilt.h"
#include "solar/climate_files.h"
#include "solar/day_light.h"
#include "solar/sky.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace ses;
using namespace ses::sky;

namespace {

double rad(double d) {
    return d * std::numbers::pi / 180;
}

// Duffie & Beckman, "Solar Engineering of Thermal Processes", 4th ed., Example 1.10.1: at
// latitude 43 degrees north on April 15 (day 105) the declination is 9,4 degrees, the sunset hour
// angle 98,9 degrees and the day's extraterrestrial irradiation on the horizontal 33,8 MJ/m2.
TEST(Sky, ExtraterrestrialDayOfTheTextbookExample) {
    EXPECT_NEAR(declination(105), 9.4, 0.15);
    EXPECT_NEAR(sunsetHourAngle(43, declination(105)), 98.9, 0.15);
    EXPECT_NEAR(extraterrestrialDaily(43, 105) * 3600 / 1e6, 33.8, 0.1); // W*h -> MJ
}

// Day lengths of the almanacs (upper limb on the horizon, standard refraction): Moscow
// (55,75 N) 17 h 33 min at the June solstice and 6 h 58 min at the December one; the equator
// 12 h 7 min at the equinox; beyond the polar circle no sunset in June and no sunrise in December.
TEST(Sky, DayLengthsOfTheAlmanac) {
    const struct {
        double latitude;
        int day;
        double hours;
    } cases[] = {
        {55.75, 172, 17 + 33 / 60.0},
        {55.75, 356, 6 + 58 / 60.0},
        {0, 79, 12 + 7 / 60.0},
        {70, 172, 24},
        {70, 356, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(sunTimes(c.latitude, c.day).length(), c.hours, 3 / 60.0)
            << c.latitude << " " << c.day;
    // Solar noon halves the day.
    const SunTimes t = sunTimes(55.75, 172);
    EXPECT_NEAR(t.sunrise + t.sunset, 24, 1e-12);
}

// Solar time of Duffie & Beckman's Example 1.5.1: Madison (89,4 W, Central standard time, 90 W),
// 3 February, 10:30 standard time: the equation of time is -13,5 min and the solar time 10:19.
TEST(Sky, SolarTimeOfTheTextbookExample) {
    const int n = dayOfYear(2, 3);
    EXPECT_EQ(n, 34);
    EXPECT_NEAR(equationOfTime(n), -13.5, 0.1);
    EXPECT_NEAR(solarTime(10.5, -6, -89.4, n), 10 + 19 / 60.0, 0.5 / 60);
}

// A month's design light period: the mean of its days' almanac sunrises and sunsets, an hour in
// from each. December in Moscow (55,83 N): days of 7 h 27 min on the 1st down to 6 h 58 min and
// back to 7 h 0 min, about 7 h 8 min on the mean, so light from 9,44 to 14,56 solar time; June
// days of 17 h 11 min on the 1st and 17 h 33 min at the solstice, about 17 h 26 min on the mean.
// Beyond the polar circle December has no light period, June one of 22 hours.
TEST(Sky, DayLightPeriodsOfTheMonthsByLatitude) {
    const auto moscow = latitudeDayLight(55.833);
    EXPECT_NEAR(moscow[11].end - moscow[11].start, 7 + 8 / 60.0 - 2, 3 / 60.0);
    EXPECT_NEAR(moscow[11].start + moscow[11].end, 24, 0.011);
    EXPECT_NEAR(moscow[5].end - moscow[5].start, 17 + 26 / 60.0 - 2, 5 / 60.0);
    for (const DayLightPeriod& p : moscow)
        EXPECT_GT(p.end, p.start);
    const auto north = latitudeDayLight(70);
    EXPECT_DOUBLE_EQ(north[11].start, 11.99);
    EXPECT_DOUBLE_EQ(north[11].end, 12.01);
    EXPECT_DOUBLE_EQ(north[5].start, 1);
    EXPECT_DOUBLE_EQ(north[5].end, 23);
}

// The Erbs decomposition against the reference values of pvlib-python's test suite
// (pvlib/tests/test_irradiance.py, test_erbs): GHI, zenith, day -> DNI, DHI, kt. pvlib takes the
// solar constant as 1366,1 W/m2, this core 1367: the figures agree within 0,1 % of the GHI.
TEST(Sky, ErbsSplitOfTheReferenceSuite) {
    const struct {
        double ghi, zenith;
        int day;
        double dni, dhi, kt;
    } cases[] = {
        {0, 120, 1, 0, 0, 0},
        {50, 85, 1, 96.7127061, 41.5709323, 0.405715990},
        {1000, 10, 1, 794.187742, 217.877755, 0.718119416},
        {1000, 10, 180, 842.358014, 170.439297, 0.768919470},
    };
    for (const auto& c : cases) {
        const HourlySplit s = erbsSplit(c.ghi, c.zenith, c.day);
        const double tolerance = std::max(0.6, 0.001 * c.ghi);
        EXPECT_NEAR(s.dni, c.dni, tolerance) << c.ghi << " " << c.zenith;
        EXPECT_NEAR(s.dhi, c.dhi, tolerance) << c.ghi << " " << c.zenith;
        EXPECT_NEAR(s.clearness, c.kt, 0.001) << c.ghi << " " << c.zenith;
        EXPECT_NEAR(s.dhi + s.dni * std::cos(rad(c.zenith)), c.ghi, 1e-9); // nothing lost
    }
}

// Hay-Davies sky diffuse on a 40 degree plane facing south against pvlib-python's reference
// values (test_irradiance.py, test_haydavies: "values from matlab 1.4 code"), the sun's azimuth
// converted from north-based to south-based.
TEST(Sky, HayDaviesSkyOfTheReferenceSuite) {
    const double dniExtra = 1321.1655834833093;
    const struct {
        double dhi, dni, zenith, azimuthFromNorth, sky;
    } cases[] = {
        {40.46149818, 316.1949056, 82.85457044, 66.71410338, 27.1775},
        {118.45831879, 939.95469881, 10.56413562, 144.76567754, 102.9949},
        {62.03376265, 646.22886049, 72.41687122, 287.04104128, 33.1909},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(hayDaviesSky(c.dhi, c.dni, dniExtra, c.zenith, c.azimuthFromNorth - 180, 40, 0),
                    c.sky, 1e-3)
            << c.zenith;
}

// Liu and Jordan's closed form of the mean day's beam ratio for a surface facing the equator
// (Duffie & Beckman eq. 2.19.3), which the integration over the day must give.
double closedFormRb(double latitude, int month, double tilt) {
    const double d = rad(declination(meanDayOfMonth(month)));
    const double phi = rad(latitude), beta = rad(tilt);
    const double ws = rad(sunsetHourAngle(latitude, declination(meanDayOfMonth(month))));
    const double wsPlane =
        std::min(ws, std::acos(std::clamp(-std::tan(phi - beta) * std::tan(d), -1.0, 1.0)));
    return (std::cos(phi - beta) * std::cos(d) * std::sin(wsPlane) +
            wsPlane * std::sin(phi - beta) * std::sin(d)) /
           (std::cos(phi) * std::cos(d) * std::sin(ws) + ws * std::sin(phi) * std::sin(d));
}

TEST(Sky, MonthlyBeamRatioIsTheClosedFormFacingSouth) {
    for (double latitude : {0.0, 35.0, 52.0, 56.8, 64.5})
        for (double tilt : {0.0, 30.0, 56.0, 75.0, 90.0})
            for (int m = 1; m <= 12; ++m) {
                if (sunsetHourAngle(latitude, declination(meanDayOfMonth(m))) <= 0)
                    continue;
                const double rb = closedFormRb(latitude, m, tilt);
                EXPECT_NEAR(monthlyBeamRatio(latitude, m, tilt, 0), rb, 2e-5 + 2e-6 * rb)
                    << latitude << " " << tilt << " " << m;
            }
    // Turned away from the south, a steep winter plane loses beam; east and west are mirrors.
    EXPECT_LT(monthlyBeamRatio(52, 12, 75, 45), monthlyBeamRatio(52, 12, 75, 0));
    EXPECT_NEAR(monthlyBeamRatio(52, 6, 30, 60), monthlyBeamRatio(52, 6, 30, -60), 1e-9);
}

TEST(Sky, MonthlyPlaneKeepsTheHorizontalAndGainsInWinter) {
    // A horizontal plane receives what the horizontal does, whatever the sky.
    for (int m = 1; m <= 12; ++m)
        EXPECT_NEAR(monthlyPlane(45, m, 3, 0, 0, 0.2).plane, 3, 1e-9) << m;
    // A December at 52 N (KT about 0,3 for 0,45 kW*h/(m2*day)) on a plane of 75 degrees: the
    // beam ratio is above 4 and the plane gets well over 1,5 times the horizontal, with snow more.
    const MonthlyPlane dark = monthlyPlane(52, 12, 0.45, 75, 0, 0.2);
    EXPECT_GT(dark.beamRatio, 4);
    EXPECT_GT(dark.ratio, 1.5);
    EXPECT_GT(monthlyPlane(52, 12, 0.45, 75, 0, 0.7).ratio, dark.ratio);
    // June at its optimal tilt: about the horizontal value.
    EXPECT_NEAR(monthlyPlane(52, 6, 5.2, 29, 0, 0.2).ratio, 1, 0.15);
    // A given diffuse fraction is used as given.
    EXPECT_EQ(monthlyPlane(52, 3, 2, 45, 0, 0.2, 0.5).diffuseFraction, 0.5);
}

// The monthly method against the hourly one on the bundled typical year (45 N, 8 E): each hour
// split by Erbs and put on a 45 degree plane facing south by Hay-Davies, summed by month, and
// the monthly mean day by Erbs' monthly correlation and Liu-Jordan. Two methods, one sky: the
// isotropic monthly sky gives 2 to 6 % less than the anisotropic hourly one (December 3,24
// against 3,40 kW*h/(m2*day), 2,2 times the horizontal 1,49), never 8 % less or any more.
// Hence an hourly year's import keeps the hourly sum (region2.Kh).
TEST(Sky, MonthlyAndHourlyMethodsAgreeOnARealYear) {
    QFile f(QStringLiteral(CLIMATE_SAMPLES "/tmy_45.000_8.000_2005_2023.epw"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    std::array<double, 12> tilt, temperature;
    tilt.fill(45);
    temperature.fill(10); // no snow: the ground reflects 0,2
    const test::HourlyPlaneYear y = test::hourlyPlaneYear(f.readAll(), tilt, temperature);
    for (int m = 1; m <= 12; ++m) {
        const double days = y.hours[m - 1] / 24.0;
        const double h = y.horizontal[m - 1] / days / 1000;
        const double hourly = y.plane[m - 1] / days / 1000;
        const double monthly = monthlyPlane(45, m, h, 45, 0, 0.2).plane;
        EXPECT_LE(monthly, hourly) << m;
        EXPECT_GT(monthly / hourly, 0.92) << m << ": " << monthly << " vs " << hourly;
    }
}

} // namespace
