// Regions from the station set and from climate files written into the region catalog.

#include "data/catalog_csv.h"
#include "data/fixture.h"
#include "hourly_plane.h"
#include "lib/months.h"
#include "lib/numbers.h"
#include "lib/tilt.h"
#include "solar/region_import.h"
#include "solar/region_weather.h"
#include "solar/sky.h"
#include "solar/station_set.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <map>

using namespace ses;

namespace {

QList<QList<QByteArray>> csvRows(const char* name) {
    QFile f(QStringLiteral(STARTER_DATA "/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    QList<QList<QByteArray>> rows;
    for (const QByteArray& l : f.readAll().split('\n').mid(1))
        if (!l.trimmed().isEmpty())
            rows << l.trimmed().split(',');
    return rows;
}

// Every starter region was made by the same estimate from one station of the set: the station
// with the region's latitude and monthly temperatures must give back its twelve P exactly.
TEST(StationClimate, EstimateReproducesEveryStarterRegion) {
    const std::vector<Station>& stations = bundledStations();
    ASSERT_EQ(stations.size(), 3025u);
    std::map<int, std::vector<std::array<double, 2>>> months; // Kod0 -> (P, Tsred) by month
    for (const auto& r : csvRows("region1.csv"))
        months[r[1].toInt()].push_back({r[3].toDouble(), r[4].toDouble()});
    int checked = 0;
    for (const auto& r : csvRows("region0.csv")) {
        const int kod = r[0].toInt();
        const double fi = r[2].toDouble();
        const auto& year = months[kod];
        ASSERT_EQ(year.size(), 12u);
        // Stations sharing a grid cell share latitude and temperatures (Астрахань has two);
        // one of them is the region's.
        bool reproduced = false;
        for (const Station& st : stations) {
            bool same = st.latitude == fi;
            for (int m = 0; same && m < 12; ++m)
                same = st.temperature[m] == year[m][1];
            if (!same)
                continue;
            const ClimateYear c = stationClimate(st);
            bool all = true;
            for (int m = 0; m < 12; ++m)
                all = all && c.months[m].radiation == year[m][0];
            reproduced = reproduced || all;
        }
        EXPECT_TRUE(reproduced) << r[1].toStdString();
        ++checked;
    }
    EXPECT_EQ(checked, 117);
    // Polar night: no sun, no estimate below zero.
    EXPECT_EQ(angstromRadiation(78, 12, 0), 0);
}

TEST(StationClimate, SearchByNameAndByLatitude) {
    const std::vector<Station>& s = bundledStations();
    const auto named = stationsByName(s, QStringLiteral("habarovsk"), 10);
    ASSERT_FALSE(named.empty());
    for (const auto& m : named) {
        EXPECT_TRUE(s[m.index].city.contains("HABAROVSK"));
        EXPECT_FALSE(m.distanceKm);
    }
    EXPECT_TRUE(stationsByName(s, QStringLiteral("no such place"), 10).empty());

    const auto near = stationsNearLatitude(s, 48.533, 5);
    ASSERT_EQ(near.size(), 5u);
    EXPECT_EQ(*near[0].distanceKm, 0); // Хабаровск's station and its twin lie on 48,533
    for (size_t i = 1; i < near.size(); ++i)
        EXPECT_LE(*near[i - 1].distanceKm, *near[i].distanceKm);
    EXPECT_NEAR(*stationsNearLatitude(s, 90, 1)[0].distanceKm, (90 - 80.82) * 111.2, 0.5);

    for (const Station& st : s) {
        const QString name = stationRegionName(st);
        ASSERT_LE(name.size(), 30) << name.toStdString();
        ASSERT_TRUE(name.endsWith(" (оценка)"));
        ASSERT_NE(name, " (оценка)");
    }
}

class RegionWriteTest : public test::DbTest {
protected:
    ClimateYear climate(double lat, double p) {
        ClimateYear c;
        c.latitude = lat;
        for (int m = 0; m < 12; ++m)
            c.months[m] = {p + m / 1000.0, -10.04 + m, std::nullopt};
        return c;
    }
    QList<QVariantList> stored() {
        QList<QVariantList> rows;
        QSqlQuery q = store->select(QStringLiteral(
            "SELECT r0.Kod, r0.Region, r0.Fi, r1.MonthName, r1.P, r1.Tsred, r1.B FROM region0 r0 "
            "JOIN region1 r1 ON r1.Kod0 = r0.Kod ORDER BY r0.Kod, r1.Kod"));
        while (q.next())
            rows << QVariantList{q.value(0), q.value(1), q.value(2), q.value(3),
                                 q.value(4), q.value(5), q.value(6)};
        return rows;
    }
};

TEST_F(RegionWriteTest, NewRegionThenReplacedOnlyAfterTheQuestion) {
    ASSERT_EQ(writeClimateRegion(*dm, prompter, QStringLiteral(" Участок "), climate(50, 1.2345)),
              RegionWrite::Written);
    QList<QVariantList> rows = stored();
    ASSERT_EQ(rows.size(), 12);
    const QVariant kod = rows[0][0];
    EXPECT_EQ(rows[0][1].toString(), "Участок");
    EXPECT_EQ(rows[0][2].toDouble(), 50);
    EXPECT_EQ(rows[0][3].toString(), "январь");
    // E on the plane of the month's tilt from the horizontal 1,23 kept as the month's source.
    EXPECT_EQ(rows[0][4].toDouble(),
              roundHalfEven(sky::regionPlaneValue(50, 1, 1.23, std::nullopt, 70, -10), 2));
    EXPECT_GT(rows[0][4].toDouble(), 2 * 1.23);
    QSqlQuery source = store->select(
        QStringLiteral("SELECT H, Kd, Source FROM region2 WHERE Kod0 = ? AND MonthName = 'январь'"),
        {rows[0][0]});
    ASSERT_TRUE(source.next());
    EXPECT_EQ(source.value(0).toDouble(), 1.23); // to 0,01
    EXPECT_TRUE(source.isNull(1));
    EXPECT_FALSE(source.value(2).toString().isEmpty());
    EXPECT_EQ(rows[0][5].toDouble(), -10); // Tsred to 0,1
    EXPECT_EQ(rows[0][6].toDouble(), 70);  // B by the tilt rule at 50 degrees, day 22
    EXPECT_EQ(rows[5][6].toDouble(), 27);
    EXPECT_EQ(rows[11][3].toString(), "декабрь");

    // No: nothing changes, and the question names the region.
    EXPECT_EQ(writeClimateRegion(*dm, prompter, QStringLiteral("Участок"), climate(40, 3)),
              RegionWrite::Declined);
    EXPECT_TRUE(prompter.last().contains("\"Участок\""));
    EXPECT_EQ(stored(), rows);

    prompter.answer(true);
    EXPECT_EQ(writeClimateRegion(*dm, prompter, QStringLiteral("Участок"), climate(40, 3)),
              RegionWrite::Written);
    rows = stored();
    ASSERT_EQ(rows.size(), 12);
    EXPECT_EQ(rows[0][0], kod); // the same region: variants naming it still find it
    EXPECT_EQ(rows[0][2].toDouble(), 40);
    const double b = *optimalTilt(40, QStringLiteral("январь"), 22);
    EXPECT_EQ(rows[0][6].toDouble(), b);
    EXPECT_EQ(rows[0][4].toDouble(),
              roundHalfEven(sky::regionPlaneValue(40, 1, 3, std::nullopt, b, -10), 2));
}

TEST_F(RegionWriteTest, RefusalsWriteNothing) {
    ClimateYear noLatitude = climate(50, 1);
    noLatitude.latitude.reset();
    const struct {
        QString name;
        ClimateYear c;
        const char* said;
    } cases[] = {
        {QStringLiteral("  "), climate(50, 1), "Введите название региона."},
        {QString(31, u'Я'), climate(50, 1), "длиннее 30 символов"},
        {QStringLiteral("Участок"), noLatitude, "широта"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(writeClimateRegion(*dm, prompter, c.name, c.c), RegionWrite::Refused);
        EXPECT_TRUE(prompter.last().contains(QString::fromUtf8(c.said))) << c.said;
    }
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_TRUE(tbl("region0").isEmpty());
}

// An hourly file's hours go with its region in the import's transaction: 8 760 of them with
// the file's clock and years; a re-import replaces them (a monthly source leaves none), and
// deleting the region deletes them, not another region's.
TEST_F(RegionWriteTest, HourlyYearKeptReplacedAndDeletedWithItsRegion) {
    QFile f(QStringLiteral(CLIMATE_SAMPLES "/tmy_45.000_8.000_2005_2023.epw"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const ClimateRead read = readClimateFile(f.readAll(), QStringLiteral("tmy.epw"));
    ASSERT_TRUE(read.data);
    const ClimateYear& c = *read.data;
    const auto count = [&](const char* table) {
        QSqlQuery q = store->select(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        return q.next() ? q.value(0).toInt() : -1;
    };
    ASSERT_EQ(writeClimateRegion(*dm, prompter, QStringLiteral("Пьемонт"), c),
              RegionWrite::Written);
    ASSERT_EQ(writeClimateRegion(*dm, prompter, QStringLiteral("Пьемонт 2"), c),
              RegionWrite::Written);
    EXPECT_EQ(count("region3"), 2);
    EXPECT_EQ(count("region4"), 2 * 8760);
    const qint64 kod = *regionKeyByName(*store, QStringLiteral("Пьемонт"));
    const std::optional<KeptHours> kept = readKeptHours(*store, kod);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->hours.size(), 8760u);
    EXPECT_EQ(kept->utcOffset.value_or(-99), 1.0);
    EXPECT_EQ(kept->longitude.value_or(-99), 8.0);
    EXPECT_EQ(kept->years, "2006-2020"); // the years the typical year's months come from
    // Hour by hour as the file has them: the year's monthly means are the region's source.
    int beam = 0;
    for (size_t i = 0; i < c.hours.size(); ++i) {
        ASSERT_EQ(kept->hours[i].ghi, c.hours[i].ghi) << i;
        ASSERT_EQ(kept->hours[i].dhi, c.hours[i].dhi) << i;
        ASSERT_EQ(kept->hours[i].temperature, c.hours[i].temperature) << i;
        ASSERT_EQ(kept->hours[i].dni, c.hours[i].dni) << i;
        beam += kept->hours[i].dni.has_value() && *kept->hours[i].dni > 0;
    }
    EXPECT_GT(beam, 2000);
    const weather::SiteMonths means = weather::monthlyMeans(keptWeatherYear(*kept, 45));
    for (size_t m = 0; m < 12; ++m) {
        EXPECT_NEAR(means.radiation[m], c.months[m].radiation, 1e-9) << m;
        EXPECT_NEAR(means.temperature[m], c.months[m].temperature, 1e-9) << m;
    }

    prompter.answer(true);
    ASSERT_EQ(writeClimateRegion(*dm, prompter, QStringLiteral("Пьемонт"), c),
              RegionWrite::Written);
    EXPECT_EQ(count("region4"), 2 * 8760);
    prompter.answer(true);
    ASSERT_EQ(writeClimateRegion(*dm, prompter, QStringLiteral("Пьемонт"), climate(45, 2)),
              RegionWrite::Written);
    EXPECT_FALSE(hasKeptHours(*store, kod));
    EXPECT_EQ(count("region4"), 8760);

    View& regions = tbl("region0");
    ASSERT_TRUE(regions.locate("Region", QStringLiteral("Пьемонт 2")));
    ASSERT_TRUE(regions.remove());
    EXPECT_EQ(count("region3"), 0);
    EXPECT_EQ(count("region4"), 0);

    // The catalog's CSV carries the hours with their region: replaced from its own export, the
    // region has them again, hour for hour. A folder written before the hours joined the catalog
    // (no region3/region4 files) replaces the catalog and leaves no hours without their region.
    ASSERT_EQ(writeClimateRegion(*dm, prompter, QStringLiteral("Пьемонт 3"), c),
              RegionWrite::Written);
    const CatalogDef* catalog = findCatalog(QStringLiteral("TsRegForm"));
    ASSERT_TRUE(catalog);
    const auto hours = [&] {
        QStringList rows;
        QSqlQuery q = store->select(
            QStringLiteral("SELECT r0.Region, r3.Source, r3.Years, r3.UtcOffset, r3.Longitude, "
                           "h.Year, h.Month, h.Day, h.Clock, h.Ghi, h.Dhi, h.Dni, h.T FROM region4 "
                           "h JOIN region3 r3 ON h.Kod0 = r3.Kod JOIN region0 r0 ON r3.Kod0 = "
                           "r0.Kod ORDER BY h.Kod"));
        while (q.next()) {
            QStringList row;
            for (int i = 0; i < 13; ++i)
                row << q.value(i).toString();
            rows << row.join('|');
        }
        return rows;
    };
    const QStringList before = hours();
    ASSERT_EQ(before.size(), 8760);
    QTemporaryDir csv;
    exportCatalog(*dm, *catalog, csv.path());
    ASSERT_TRUE(importCatalog(*dm, *catalog, csv.path(), ImportMode::Replace).ok());
    EXPECT_EQ(hours(), before);
    ASSERT_TRUE(QFile::remove(csv.path() + "/region3.csv"));
    ASSERT_TRUE(QFile::remove(csv.path() + "/region4.csv"));
    EXPECT_TRUE(importCatalog(*dm, *catalog, csv.path(), ImportMode::Replace).ok());
    EXPECT_EQ(count("region3"), 0);
    EXPECT_EQ(count("region4"), 0);
}

struct ToolRun {
    int code;
    QString out, err;
};

ToolRun runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(DATA_TOOL), args);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(DataToolClimate, ImportsAFileAndAStationReplacingOnlyWhenAsked) {
    test::ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    ASSERT_EQ(runTool({"init", dir, "--bare"}).code, 0);
    const QString epw = QStringLiteral(CLIMATE_SAMPLES "/tmy_45.000_8.000_2005_2023.epw");
    ToolRun r = runTool({"import-climate", dir, epw, "--name", "Пьемонт"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Tср. - среднемесячная температура воздуха (среднее за все часы"))
        << r.out.toStdString();
    r = runTool({"import-climate", dir, epw, "--name", "Пьемонт"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("\"Пьемонт\" уже есть")) << r.err.toStdString();
    EXPECT_EQ(runTool({"import-climate", dir, epw, "--name", "Пьемонт", "--replace"}).code, 0);

    r = runTool({"station-region", dir, "--name", "habarovsk", "--pick", "99"});
    EXPECT_EQ(r.code, 2);
    r = runTool({"station-region", dir, "--name", "habarovsk", "--pick", "1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("1. HABAROVSK")) << r.out.toStdString();
    r = runTool({"station-region", dir, "--lat", "48,5", "--lon", "135,1"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("по меридиану")) << r.out.toStdString();
    EXPECT_EQ(runTool({"import-climate", dir, dir + "/missing.epw"}).code, 1);

    auto store = Store::open(dir);
    QSqlQuery q = store->select(QStringLiteral(
        "SELECT r0.Region, COUNT(r1.Kod) FROM region0 r0 JOIN region1 r1 ON r1.Kod0 = r0.Kod "
        "GROUP BY r0.Kod ORDER BY r0.Region"));
    QStringList regions;
    while (q.next())
        regions << q.value(0).toString() + ":" + q.value(1).toString();
    EXPECT_EQ(regions, QStringList({"HABAROVSK (оценка):12", "Пьемонт:12"}));
}

// What the data tool stores as E for the bundled hourly year: every month within 5 % of the
// year transposed hour by hour onto the plane of its tilt (by a transposition written apart in
// the test, with Erbs' split in place of the file's own diffuse values); and a tilt typed later
// is derived the same way (December at 30 and 75 degrees).
TEST(DataToolClimate, StoredPlaneValueOfAnHourlyYearIsItsHourlyTransposition) {
    test::ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    ASSERT_EQ(runTool({"init", dir, "--bare"}).code, 0);
    const QString epw = QStringLiteral(CLIMATE_SAMPLES "/tmy_45.000_8.000_2005_2023.epw");
    const ToolRun r = runTool({"import-climate", dir, epw, "--name", "Пьемонт"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QFile f(epw);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    auto store = Store::open(dir);
    std::array<double, 12> tilt{}, temperature{}, stored{};
    QSqlQuery q = store->select(QStringLiteral(
        "SELECT r1.MonthName, r1.B, r1.Tsred, r1.P, r2.Kh FROM region1 r1 JOIN region2 r2 "
        "ON r2.Kod0 = r1.Kod0 AND r2.MonthName = r1.MonthName"));
    int rows = 0;
    while (q.next()) {
        const size_t m = size_t(monthIndex(q.value(0).toString()) - 1);
        tilt[m] = q.value(1).toDouble();
        temperature[m] = q.value(2).toDouble();
        stored[m] = q.value(3).toDouble();
        EXPECT_FALSE(q.isNull(4)) << m; // the correction of an hourly source is kept
        ++rows;
    }
    ASSERT_EQ(rows, 12);
    const test::HourlyPlaneYear y = test::hourlyPlaneYear(bytes, tilt, temperature);
    for (size_t m = 0; m < 12; ++m) {
        const double hourly = y.plane[m] / (y.hours[m] / 24.0) / 1000;
        EXPECT_NEAR(stored[m] / hourly, 1, 0.05) << m + 1 << ": " << stored[m] << " vs " << hourly;
    }

    // A typed tilt: manual mode, December's B changed through the table's rules.
    store.reset();
    for (const double b : {30.0, 75.0}) {
        RecordingPrompter prompter;
        auto s = Store::open(dir);
        s->exec(QStringLiteral("DELETE FROM param"));
        s->exec(QStringLiteral("INSERT INTO param (OptimUgolRejim) VALUES (1)"));
        TDataModule1 dm(*s, prompter);
        View& months = dm.tbl(QStringLiteral("region1"));
        ASSERT_TRUE(months.locate(QStringLiteral("MonthName"), QStringLiteral("декабрь")));
        ASSERT_TRUE(months.edit());
        months[QStringLiteral("B")].setFloat(b);
        ASSERT_TRUE(months.post());
        std::array<double, 12> typed = tilt;
        typed[11] = b;
        const double hourly =
            test::hourlyPlaneYear(bytes, typed, temperature).plane[11] / 31 / 1000;
        EXPECT_NEAR(months[QStringLiteral("P")].asFloat() / hourly, 1, 0.05) << b;
    }
}

} // namespace

namespace {

// The data tool's weather of a region: the measured year of an imported file by default, a
// synthetic one by number, the hours as CSV; every bad request refused in words.
TEST(DataToolWeather, PrintsTheYearAndWritesItsHours) {
    test::ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    ASSERT_EQ(runTool({"init", dir}).code, 0);
    const QString epw = QStringLiteral(CLIMATE_SAMPLES "/tmy_45.000_8.000_2005_2023.epw");
    ASSERT_EQ(runTool({"import-climate", dir, epw, "--name", "Пьемонт"}).code, 0);

    ToolRun r = runTool({"weather", dir, "--region", "Пьемонт"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Регион \"Пьемонт\", измеренный год (EPW")) << r.out.toStdString();
    // The measured year's months are the region's source: no deviation but the rounding.
    EXPECT_TRUE(
        r.out.contains(QRegularExpression("\nиюль\t[0-9]+,[0-9]{2}\t[0-9]+,[0-9]{2}\t-?0,[01]\t")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("Самые длинные серии пасмурных дней")) << r.out.toStdString();

    const QString csv = tmp.path() + "/часы.csv";
    r = runTool({"weather", dir, "--region", "Пьемонт", "--year", "3", "--hours", csv});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("синтетический год 3")) << r.out.toStdString();
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8761);
    EXPECT_TRUE(lines[0].startsWith("месяц,день,час,")) << lines[0].toStdString();
    EXPECT_EQ(lines[1].left(6), "1,1,0,");
    EXPECT_TRUE(lines[8760].startsWith("12,31,23,")) << lines[8760].toStdString();
    double sum = 0;
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList cells = lines[i].split(',');
        ASSERT_EQ(cells.size(), 6) << i;
        sum += cells[3].toDouble();
    }
    EXPECT_GT(sum / 1000, 1000); // kW*h/m2 a year at 45 degrees north
    EXPECT_LT(sum / 1000, 2000);

    // A starter region has no measured year: its first synthetic one is shown.
    r = runTool({"weather", dir, "--region", "Москва"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("синтетический год 1")) << r.out.toStdString();

    const struct {
        QStringList args;
        int code;
        const char* said;
    } refusals[] = {
        {{"weather", dir}, 2, "Укажите регион"},
        {{"weather", dir, "--region", "Нигде"}, 1, "Региона \"Нигде\" нет"},
        {{"weather", dir, "--region", "Москва", "--year", "0"}, 1, "нет измеренного года"},
        {{"weather", dir, "--region", "Пьемонт", "--year", "21"}, 2, "от 1 до 20"},
        {{"weather", dir, "--region", "Пьемонт", "--year", "два"}, 2, "некорректное значение"},
        {{"weather", dir, "--region", "Пьемонт", "--hours", tmp.path() + "/нет/часы.csv"},
         1,
         "не записан: папки"},
    };
    for (const auto& c : refusals) {
        r = runTool(c.args);
        EXPECT_EQ(r.code, c.code) << c.said;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.said))) << r.err.toStdString();
    }
}

} // namespace
