// Synthetic weather years and the hourly year of an array against the published models they
// are built from: the Markov matrices' own statistics, the TAG model's autoregression, the
// starter regions' monthly values, and the reference numbers of a public solar library's test
// suite (numbers only).

#include "solar/array_year.h"
#include "solar/climate_files.h"
#include "solar/sky.h"
#include "solar/weather_year.h"

#include <QFile>
#include <QHash>
#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

using namespace ses::weather;

namespace {

// Mean and lag-one autocorrelation of a sequence, or of the pairs a predicate admits.
struct SeriesStats {
    double mean = 0, lag1 = 0;
};
SeriesStats seriesStats(const std::vector<double>& x, const std::vector<char>& pairOk = {}) {
    SeriesStats s;
    double sum = 0;
    for (double v : x)
        sum += v;
    s.mean = sum / double(x.size());
    double var = 0, cov = 0;
    for (double v : x)
        var += (v - s.mean) * (v - s.mean);
    int pairs = 0;
    for (size_t i = 1; i < x.size(); ++i) {
        if (!pairOk.empty() && !pairOk[i])
            continue;
        cov += (x[i - 1] - s.mean) * (x[i] - s.mean);
        ++pairs;
    }
    s.lag1 = cov / pairs / (var / double(x.size()));
    return s;
}

// The stationary mean and lag-one autocorrelation of a matrix of the library, exactly: the
// stationary distribution by power iteration, each state's value uniform over its width.
SeriesStats chainStats(const MarkovMatrix& m) {
    std::array<std::array<double, 10>, 10> p{};
    for (size_t i = 0; i < 10; ++i) {
        double total = 0;
        for (double v : m.p[i])
            total += v;
        for (size_t j = 0; j < 10; ++j)
            p[i][j] = m.p[i][j] / total;
    }
    std::array<double, 10> pi{};
    pi.fill(0.1);
    for (int it = 0; it < 5000; ++it) {
        std::array<double, 10> next{};
        for (size_t i = 0; i < 10; ++i)
            for (size_t j = 0; j < 10; ++j)
                next[j] += pi[i] * p[i][j];
        pi = next;
    }
    std::array<double, 10> mid{};
    for (size_t i = 0; i < 10; ++i)
        mid[i] = m.low + (double(i) + 0.5) * m.step();
    double mean = 0, second = 0, cross = 0;
    for (size_t i = 0; i < 10; ++i) {
        mean += pi[i] * mid[i];
        second += pi[i] * (mid[i] * mid[i] + m.step() * m.step() / 12);
        for (size_t j = 0; j < 10; ++j)
            cross += pi[i] * p[i][j] * mid[i] * mid[j];
    }
    return {mean, (cross - mean * mean) / (second - mean * mean)};
}

// Aguiar, Collares-Pereira and Conde (1988) built each matrix of their library from the months
// whose mean clearness index fell in its class, so a long chain must have the matrix's own
// stationary mean and lag-one autocorrelation, and that mean must lie near its class (the
// classes up to 0,30 and above 0,70 are open). Here: 200 000 days of each matrix. The exact
// figures: means 0,241 0,334 0,375 0,429 0,476 0,526 0,575 0,620 0,668 0,728, each within its
// class; lag-one autocorrelations 0,02 (the sparse class 0,30 .. 0,35) to 0,39.
TEST(WeatherYear, MarkovChainHasItsMatrixStatistics) {
    for (size_t c = 0; c < 10; ++c) {
        const MarkovMatrix& m = markovLibrary()[c];
        Random random(1000 + c);
        std::vector<double> kt(200000);
        double today = (m.low + m.high) / 2;
        for (double& k : kt)
            k = today = nextDailyClearness(m, today, random);
        const SeriesStats got = seriesStats(kt), want = chainStats(m);
        EXPECT_NEAR(got.mean, want.mean, 0.003) << "class " << c;
        EXPECT_NEAR(got.lag1, want.lag1, 0.015) << "class " << c;
        EXPECT_GT(want.lag1, 0.0) << "class " << c; // dull days follow dull days
        if (c >= 1 && c <= 8) {
            const double centre = 0.30 + 0.05 * double(c) - 0.025;
            EXPECT_NEAR(want.mean, centre, 0.04) << "class " << c;
        }
        EXPECT_EQ(&markovMatrix(c == 0 ? 0.2 : 0.30 + 0.05 * double(c) - 0.025), &m);
    }
}

// The TAG model (Aguiar and Collares-Pereira 1992): the normalised variable y is a first-order
// autoregression with coefficient phi1 = 0,38 + 0,06 cos(7,4 Kt - 2,5) (0,32 .. 0,44), which
// truncating the Gaussian at 0 and at the clear-sky limit disturbs only slightly; and the
// model's mean hourly clearness index, weighted by the hours' extraterrestrial irradiation,
// gives back about the day's Kt, which the generator then makes exact. (Measured here at 45 N:
// lag one 0,41 / 0,39 / 0,32 against phi1 0,44 / 0,40 / 0,33 for Kt 0,3 / 0,5 / 0,7, and the
// day's ratio 0,32 / 0,53 / 0,71. The truncated Gaussian's mean is not 0: at Kt 0,7 the
// clear-sky limit cuts its upper tail.)
TEST(WeatherYear, TagHoursFollowTheAutoregression) {
    for (double kt : {0.3, 0.5, 0.7}) {
        Random random(7);
        std::vector<double> y;
        std::vector<char> pairOk;
        double dayRatio = 0;
        constexpr int kDays = 4000;
        for (int d = 0; d < kDays; ++d) {
            const TagDay t = tagDay(45, 80 + d % 200, kt, random);
            double hours = 0, extra = 0;
            bool first = true;
            for (size_t h = 0; h < 24; ++h) {
                if (std::isnan(t.normalised[h]))
                    continue;
                y.push_back(t.normalised[h]);
                pairOk.push_back(first ? 0 : 1);
                first = false;
                hours += t.clearness[h] * t.extraterrestrial[h];
                extra += t.extraterrestrial[h];
                EXPECT_LE(t.clearness[h], t.limit[h] + 1e-12);
                EXPECT_GE(t.clearness[h], 0);
            }
            dayRatio += hours / extra / kDays;
        }
        const SeriesStats s = seriesStats(y, pairOk);
        EXPECT_NEAR(s.lag1, tagAutocorrelation(kt), 0.04) << kt;
        EXPECT_NEAR(dayRatio, kt, 0.04) << kt;
    }
    EXPECT_NEAR(tagAutocorrelation(0.3), 0.38 + 0.06 * std::cos(-0.28), 1e-12);
}

// A site spanning the library's classes (monthly clearness about 0,25 to 0,65): over the 20
// calibration years every month has the site's mean, over 40 years each day's clearness keeps
// the lag-one
// autocorrelation of its month's matrix, every hour stays within the clear-sky limit, the
// diffuse part within the global and the air temperature averages to the month's mean.
TEST(WeatherYear, SyntheticYearsKeepTheSitesFiguresAndTheChainsPersistence) {
    SiteMonths site;
    site.latitude = 50;
    site.radiation = {0.7, 1.5, 2.9, 4.0, 5.3, 6.0, 6.0, 5.0, 3.5, 2.0, 0.9, 0.5};
    site.temperature = {-12, -10, -3, 7, 15, 19, 21, 19, 12, 5, -3, -9};
    std::array<double, 12> h0{}, monthSum{};
    std::array<std::vector<double>, 12> daily;
    std::array<std::vector<char>, 12> pairOk;
    int day = 0;
    for (int m = 0; m < 12; ++m)
        for (int d = 0; d < kMonthDays[size_t(m)]; ++d, ++day)
            h0[size_t(m)] += ses::sky::extraterrestrialDaily(50, day + 1) / kMonthDays[size_t(m)];
    constexpr int kYears = 40;
    for (int yr = 1; yr <= kYears; ++yr) {
        const WeatherYear y = syntheticYear(site, 5, yr);
        ASSERT_EQ(y.hours.size(), size_t(kHoursInYear));
        const SiteMonths means = monthlyMeans(y);
        for (size_t m = 0; m < 12; ++m) {
            if (yr <= kCalibrationYears)
                monthSum[m] += means.radiation[m] / kCalibrationYears;
            EXPECT_NEAR(means.temperature[m], site.temperature[m], 1e-9);
        }
        for (int d = 0; d < kDaysInYear; ++d) {
            double sum = 0;
            for (int h = 0; h < 24; ++h) {
                const WeatherHour& w = y.hours[size_t(d * 24 + h)];
                sum += w.ghi;
                ASSERT_TRUE(w.dhi.has_value());
                EXPECT_LE(*w.dhi, w.ghi + 1e-9);
                EXPECT_GE(*w.dhi, 0);
            }
            const int m = monthOfDay(d);
            pairOk[size_t(m)].push_back(
                daily[size_t(m)].empty() || d == 0 || monthOfDay(d - 1) != m ? 0 : 1);
            daily[size_t(m)].push_back(sum / ses::sky::extraterrestrialDaily(50, d + 1));
        }
    }
    for (size_t m = 0; m < 12; ++m) {
        EXPECT_NEAR(monthSum[m], site.radiation[m], 0.005 * site.radiation[m]) << m + 1;
        const double monthKt = site.radiation[m] * 1000 / h0[m];
        const double want = chainStats(markovMatrix(monthKt)).lag1;
        EXPECT_NEAR(seriesStats(daily[m], pairOk[m]).lag1, want, 0.1)
            << "month " << m + 1 << " Kt " << monthKt;
    }
}

// The same region and year give the same hours bit for bit; another year or another region
// other hours. A measured year's monthly means make its synthetic twin, which has them.
TEST(WeatherYear, DeterministicFromRegionAndYear) {
    SiteMonths site;
    site.latitude = 55.75;
    site.radiation = {0.6, 1.4, 2.6, 3.8, 5.2, 5.6, 5.4, 4.3, 2.8, 1.4, 0.7, 0.4};
    site.temperature = {-7, -6, -1, 6, 13, 17, 19, 17, 11, 5, -1, -5};
    const WeatherYear a = syntheticYear(site, 42, 3), b = syntheticYear(site, 42, 3);
    const WeatherYear otherYear = syntheticYear(site, 42, 4),
                      otherRegion = syntheticYear(site, 43, 3);
    int sameYear = 0, sameRegion = 0;
    for (size_t i = 0; i < a.hours.size(); ++i) {
        ASSERT_EQ(a.hours[i].ghi, b.hours[i].ghi) << i;
        ASSERT_EQ(a.hours[i].dhi, b.hours[i].dhi) << i;
        ASSERT_EQ(a.hours[i].temperature, b.hours[i].temperature) << i;
        sameYear += a.hours[i].ghi > 0 && a.hours[i].ghi == otherYear.hours[i].ghi;
        sameRegion += a.hours[i].ghi > 0 && a.hours[i].ghi == otherRegion.hours[i].ghi;
    }
    // Only an hour held at the clear-sky limit (the same in every year) may repeat.
    EXPECT_LE(sameYear, 5);
    EXPECT_LE(sameRegion, 5);

    // The calibration is the region's own, whatever number of years is asked for.
    const Calibration c = calibrate(site, 42);
    const WeatherYear again = syntheticYear(site, 42, 3, c);
    for (size_t i = 0; i < a.hours.size(); ++i)
        ASSERT_EQ(a.hours[i].ghi, again.hours[i].ghi) << i;

    const SiteMonths twinInput = monthlyMeans(a);
    std::array<double, 12> twin{};
    for (int yr = 1; yr <= kCalibrationYears; ++yr) {
        const SiteMonths t = monthlyMeans(syntheticYear(twinInput, 42, yr));
        for (size_t m = 0; m < 12; ++m) {
            twin[m] += t.radiation[m] / kCalibrationYears;
            EXPECT_NEAR(t.temperature[m], twinInput.temperature[m], 1e-9);
        }
    }
    for (size_t m = 0; m < 12; ++m)
        EXPECT_NEAR(twin[m], twinInput.radiation[m], 0.01 * twinInput.radiation[m]);
}

// The polar night: a month without radiation stays dark, its temperature still the month's.
TEST(WeatherYear, PolarNightStaysDark) {
    SiteMonths site;
    site.latitude = 68.97; // Мурманск: 0,00 in January and December
    site.radiation = {0, 0.6, 2.0, 3.6, 4.5, 4.9, 4.5, 3.0, 1.6, 0.6, 0.1, 0};
    site.temperature.fill(-5);
    std::array<double, 12> means{};
    for (int yr = 1; yr <= kCalibrationYears; ++yr) {
        const SiteMonths m = monthlyMeans(syntheticYear(site, 1, yr));
        EXPECT_EQ(m.radiation[0], 0);
        EXPECT_EQ(m.radiation[11], 0);
        for (size_t k = 0; k < 12; ++k)
            means[k] += m.radiation[k] / kCalibrationYears;
    }
    EXPECT_NEAR(means[10], 0.1, 0.002);
    EXPECT_NEAR(means[5], 4.9, 0.02);
}

// Every starter region (data/region0.csv, the horizontal radiation of data/region2.csv and the
// temperatures of data/region1.csv): over 20 synthetic years each month's mean daily global
// radiation lies within 2 % of the region's value.
TEST(WeatherYear, StarterRegionsKeepTheirMonthlyRadiation) {
    auto rows = [](const char* name) {
        QFile f(QStringLiteral(STARTER_DATA "/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        std::vector<QStringList> out;
        const QList<QByteArray> lines = f.readAll().split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i)
            if (!lines[i].trimmed().isEmpty())
                out.push_back(QString::fromUtf8(lines[i]).split(QLatin1Char(',')));
        return out;
    };
    QHash<int, SiteMonths> sites;
    QHash<int, QString> names;
    for (const QStringList& r : rows("region0.csv")) {
        sites[r[0].toInt()].latitude = r[2].toDouble();
        names[r[0].toInt()] = r[1];
    }
    QHash<int, int> seen;
    for (const QStringList& r : rows("region2.csv")) {
        const int key = r[1].toInt();
        sites[key].radiation[size_t(seen[key]++ % 12)] = r[3].toDouble();
    }
    seen.clear();
    for (const QStringList& r : rows("region1.csv")) {
        const int key = r[1].toInt();
        sites[key].temperature[size_t(seen[key]++ % 12)] = r[4].toDouble();
    }
    ASSERT_EQ(sites.size(), 117);
    double worst = 0;
    for (auto it = sites.cbegin(); it != sites.cend(); ++it) {
        std::array<double, 12> mean{};
        for (int yr = 1; yr <= 20; ++yr) {
            const SiteMonths m = monthlyMeans(syntheticYear(*it, it.key(), yr));
            for (size_t k = 0; k < 12; ++k)
                mean[k] += m.radiation[k] / 20;
        }
        for (size_t k = 0; k < 12; ++k) {
            const double want = it->radiation[k];
            EXPECT_NEAR(mean[k], want, 0.02 * want)
                << names[it.key()].toStdString() << " month " << k + 1;
            if (want > 0)
                worst = std::max(worst, std::abs(mean[k] / want - 1));
        }
    }
    RecordProperty("worst_month_deviation", QString::number(worst).toStdString());
}

// Single years vary as the chain makes them: the month's mean of one year is not the site's, a
// dull month happens. The spread between years is of the order measured for global horizontal
// radiation: a coefficient of variation of the year's sum of a few per cent and of a month's sum
// several times that, most in the dull months (Gueymard and Wilcox 2011, "Assessment of spatial
// and temporal variability in the US solar resource from radiometric measurements and
// predictions from models using ground-based or satellite data", Solar Energy 85(5), 1068-1084:
// interannual coefficients of variation of annual GHI mostly 2 to 5 %).
TEST(WeatherYear, SingleYearsVaryBetweenYears) {
    SiteMonths site;
    site.latitude = 55.75;
    site.radiation = {0.6, 1.4, 2.6, 3.8, 5.2, 5.6, 5.4, 4.3, 2.8, 1.4, 0.7, 0.4};
    site.temperature = {-7, -6, -1, 6, 13, 17, 19, 17, 11, 5, -1, -5};
    constexpr int kYears = 40;
    std::array<std::vector<double>, 12> months;
    std::vector<double> years, anomalies;
    std::vector<char> pairOk;
    for (int yr = 1; yr <= kYears; ++yr) {
        const WeatherYear y = syntheticYear(site, 77, yr);
        const SiteMonths m = monthlyMeans(y);
        // The days' mean temperatures about the month's: a wandering of about 3 degrees with the
        // lag-one correlation of daily temperature residuals in WGEN (Richardson 1981), 0,6, as
        // measured within months centred on their means: less the bias of the lag-one estimate
        // over n days, (1 + 3 phi) / n (Marriott and Pope 1954, Biometrika 41, 390-402).
        for (int d = 0; d < kDaysInYear; ++d) {
            double t = 0;
            for (int h = 0; h < 24; ++h)
                t += y.hours[size_t(d * 24 + h)].temperature / 24;
            pairOk.push_back(d > 0 && monthOfDay(d - 1) == monthOfDay(d) ? 1 : 0);
            anomalies.push_back(t - site.temperature[size_t(monthOfDay(d))]);
        }
        double sum = 0;
        for (size_t k = 0; k < 12; ++k) {
            months[k].push_back(m.radiation[k]);
            sum += m.radiation[k] * kMonthDays[k];
        }
        years.push_back(sum);
    }
    const auto cv = [](const std::vector<double>& v) {
        double mean = 0, var = 0;
        for (double x : v)
            mean += x / double(v.size());
        for (double x : v)
            var += (x - mean) * (x - mean) / double(v.size() - 1);
        return std::sqrt(var) / mean;
    };
    double lowest = 1;
    for (size_t k = 0; k < 12; ++k) {
        const double c = cv(months[k]);
        EXPECT_GT(c, 0.02) << "month " << k + 1;
        EXPECT_LT(c, 0.30) << "month " << k + 1;
        lowest = std::min(lowest, *std::min_element(months[k].begin(), months[k].end()) /
                                      site.radiation[k]);
    }
    const double yearCv = cv(years);
    EXPECT_GT(yearCv, 0.005);
    EXPECT_LT(yearCv, 0.06);
    EXPECT_LT(lowest, 0.85); // some month of some year well under the site's mean
    const SeriesStats t = seriesStats(anomalies, pairOk);
    double spread = 0;
    for (double a : anomalies)
        spread += a * a / double(anomalies.size());
    EXPECT_NEAR(std::sqrt(spread), 3.0, 0.4);
    EXPECT_NEAR(t.lag1, 0.6 - (1 + 3 * 0.6) / (365.0 / 12), 0.05);
    EXPECT_NE(anomalies[10], anomalies[kDaysInYear + 10]); // the same day of two years
    RecordProperty("year_cv", QString::number(yearCv).toStdString());
}

// The longest dull run: days under a third of their month's mean, the earliest of equal runs; a
// month without radiation has none.
TEST(WeatherYear, LongestDullRun) {
    WeatherYear y;
    y.hours.resize(kHoursInYear);
    const auto setDay = [&](int d, double kwh) { y.hours[size_t(d * 24 + 12)].ghi = kwh * 1000; };
    for (int d = 31; d < 365; ++d) // January dark, the rest 3 kW*h a day
        setDay(d, 3);
    for (int d : {40, 41, 42, 100, 101, 102, 200})
        setDay(d, 0.5);
    const DullRun run = longestDullRun(y);
    EXPECT_EQ(run.firstDay, 40);
    EXPECT_EQ(run.days, 3);
    const std::vector<DullRun> runs = dullRuns(y);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[1].firstDay, 100);
    EXPECT_EQ(runs[2].firstDay, 200);
    EXPECT_EQ(runs[2].days, 1);
    setDay(203, 1.05); // not under a third of July's mean (2,9)
    EXPECT_EQ(longestDullRun(y).days, 3);
    for (int d : {201, 202, 203})
        setDay(d, 0.1);
    EXPECT_EQ(longestDullRun(y).firstDay, 200);
    EXPECT_EQ(longestDullRun(y).days, 4);
}

// The bundled typical year (45 N, 8 E) and its synthetic twins: over the 20 twins each month
// has the measured year's mean. The longest runs of days under a third of the month's mean are
// recorded for the comparison (the Markov library is built from many climates and the file is
// one site's).
TEST(WeatherYear, SyntheticTwinOfTheBundledTypicalYear) {
    QFile f(QStringLiteral(CLIMATE_SAMPLES "/tmy_45.000_8.000_2005_2023.epw"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const ses::ClimateRead read = ses::readClimateFile(f.readAll(), QStringLiteral("tmy.epw"));
    ASSERT_TRUE(read.data);
    const ses::ClimateYear& c = *read.data;
    WeatherYear measured;
    measured.latitude = c.latitude.value_or(45);
    measured.longitude = c.longitude.value_or(8);
    measured.utcOffset = c.utcOffset;
    measured.hours.resize(kHoursInYear);
    for (const ses::ClimateHour& h : c.hours) {
        const int d = ses::sky::dayOfYear(h.month, h.day) - 1;
        WeatherHour& w = measured.hours[size_t(d * 24 + std::clamp(int(h.clock), 0, 23))];
        w.ghi = h.ghi;
        w.dhi = h.dhi;
        w.temperature = c.months[size_t(h.month - 1)].temperature;
    }
    const SiteMonths means = monthlyMeans(measured);
    for (size_t m = 0; m < 12; ++m)
        EXPECT_NEAR(means.radiation[m], c.months[m].radiation, 1e-6);
    const int measuredRun = longestDullRun(measured).days;
    std::vector<int> twinRuns;
    std::array<double, 12> twinMeans{};
    for (int yr = 1; yr <= 20; ++yr) {
        const WeatherYear twin = syntheticYear(means, 0, yr);
        const SiteMonths t = monthlyMeans(twin);
        for (size_t m = 0; m < 12; ++m)
            twinMeans[m] += t.radiation[m] / 20;
        twinRuns.push_back(longestDullRun(twin).days);
    }
    for (size_t m = 0; m < 12; ++m)
        EXPECT_NEAR(twinMeans[m], means.radiation[m], 0.02 * means.radiation[m]) << m + 1;
    std::sort(twinRuns.begin(), twinRuns.end());
    QStringList runs;
    for (int r : twinRuns)
        runs << QString::number(r);
    RecordProperty("measured_longest_dull_run", measuredRun);
    RecordProperty("twin_longest_dull_runs", runs.join(QLatin1Char(' ')).toStdString());
}

// ---------------------------------------------------------------- the array's year

// A year dark but for the solar noon hour of one summer day, on a horizontal array (whose plane
// gets exactly the global horizontal): the cell temperature and the DC power against the
// reference values of pvlib-python's test suite (numbers only): temperature.ross in
// pvlib/tests/test_temperature.py (test_ross: 1000 W/m2, 20 C, NOCT 40 -> 45 C; 600, 40,
// NOCT 100 -> 100 C; 1000, 60, NOCT 20 -> 60 C) and pvsystem.pvwatts_dc in
// pvlib/tests/test_pvsystem.py (test_pvwatts_dc_scalars: 900 W/m2, cell 30 C, 100 W,
// -0,003 / C -> 88,65 W).
TEST(ArrayYear, CellTemperatureAndPowerOfTheReferenceSuite) {
    auto noonYear = [](double ghi, double air) {
        WeatherYear y;
        y.latitude = 45;
        y.hours.resize(kHoursInYear);
        WeatherHour& noon = y.hours[size_t(171 * 24 + 12)];
        noon.ghi = ghi;
        noon.dhi = 0.2 * ghi;
        noon.temperature = air;
        return y;
    };
    const struct {
        double ghi, air, noct, cell;
    } ross[] = {{1000, 20, 40, 45}, {600, 40, 100, 100}, {1000, 60, 20, 60}};
    for (const auto& c : ross) {
        ArraySetup a;
        a.noct = c.noct;
        const ArrayYear r = arrayYear(noonYear(c.ghi, c.air), a);
        EXPECT_NEAR(r.plane[171 * 24 + 12], c.ghi, 1e-9);
        EXPECT_NEAR(r.cell[171 * 24 + 12], c.cell, 1e-9);
        EXPECT_TRUE(r.noctFromCatalog);
    }
    ArraySetup a;
    a.power = 100;
    a.tkPmax = -0.3; // % per degree, as the catalog keeps TK_Pmax
    a.noct = 20;     // the cells at the air's 30 C
    ArrayYear r = arrayYear(noonYear(900, 30), a);
    EXPECT_NEAR(r.power[171 * 24 + 12], 88.65, 1e-9);
    EXPECT_NEAR(r.energy, 0.08865, 1e-12);
    EXPECT_NEAR(r.planeSum, 0.9, 1e-12);
    // The losses come off the DC power; no NOCT in the catalog means 45 C, and the result says so.
    a.losses = 10;
    a.noct.reset();
    r = arrayYear(noonYear(900, 30), a);
    EXPECT_FALSE(r.noctFromCatalog);
    EXPECT_EQ(r.noct, 45);
    EXPECT_NEAR(r.cell[171 * 24 + 12], 30 + 25.0 / 800 * 900, 1e-9);
    EXPECT_NEAR(r.power[171 * 24 + 12], 90 * (1 - 0.003 * (r.cell[171 * 24 + 12] - 25)) * 0.9,
                1e-9);
    // At night the cells are at the air's temperature and deliver nothing.
    EXPECT_EQ(r.cell[0], 0);
    EXPECT_EQ(r.power[0], 0);
}

// The year's plane irradiance is the sky core's hourly transposition (sky::hourOnPlane, whose
// Erbs and Hay-Davies parts test_sky checks against the reference suite) for every hour, any
// orientation as the program stores it (compass bearing, 180 south), solar or clock time, with
// or without the diffuse part; and an east wall gets its light in the morning, a west one in the
// afternoon.
TEST(ArrayYear, PlaneIsTheSkyCoresHourlyTransposition) {
    SiteMonths site;
    site.latitude = 55.75;
    site.radiation = {0.6, 1.4, 2.6, 3.8, 5.2, 5.6, 5.4, 4.3, 2.8, 1.4, 0.7, 0.4};
    site.temperature = {-7, -6, -1, 6, 13, 17, 19, 17, 11, 5, -1, -5};
    const WeatherYear solar = syntheticYear(site, 9, 1);
    WeatherYear clock = solar; // the same hours read as Moscow's clock, without diffuse
    clock.utcOffset = 3;
    clock.longitude = 37.6;
    for (WeatherHour& h : clock.hours)
        h.dhi.reset();
    const struct {
        double orientation, tilt;
    } arrays[] = {{180, 40}, {90, 90}, {270, 90}, {0, 45}, {135, 20}, {180, 0}};
    for (const WeatherYear* y : {&solar, static_cast<const WeatherYear*>(&clock)}) {
        const SiteMonths means = monthlyMeans(*y);
        for (const auto& a : arrays) {
            ArraySetup s;
            s.orientation = a.orientation;
            s.tilt = a.tilt;
            const ArrayYear r = arrayYear(*y, s);
            for (int i = 0; i < kHoursInYear; ++i) {
                const int d = dayOfHour(i), h = i % 24;
                const double solarHour =
                    y->utcOffset ? ses::sky::solarTime(h + 0.5, *y->utcOffset, y->longitude, d + 1)
                                 : h + 0.5;
                const WeatherHour& w = y->hours[size_t(i)];
                const double want = ses::sky::hourOnPlane(
                    y->latitude, d + 1, solarHour, w.ghi, w.dhi, a.tilt, a.orientation - 180,
                    ses::sky::groundAlbedo(means.temperature[size_t(monthOfDay(d))]));
                ASSERT_NEAR(r.plane[size_t(i)], want, 1e-6 * std::max(1.0, want))
                    << a.orientation << "/" << a.tilt << " hour " << i;
            }
        }
    }
    ArraySetup east, west;
    east.orientation = 90;
    west.orientation = 270;
    east.tilt = west.tilt = 90;
    const ArrayYear e = arrayYear(solar, east), w = arrayYear(solar, west);
    double eastMorning = 0, eastAfternoon = 0, westMorning = 0, westAfternoon = 0;
    for (int i = 0; i < kHoursInYear; ++i) {
        (i % 24 < 12 ? eastMorning : eastAfternoon) += e.plane[size_t(i)];
        (i % 24 < 12 ? westMorning : westAfternoon) += w.plane[size_t(i)];
    }
    EXPECT_GT(eastMorning, 1.5 * eastAfternoon);
    EXPECT_GT(westAfternoon, 1.5 * westMorning);
}

} // namespace
