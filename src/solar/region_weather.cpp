#include "solar/region_weather.h"

#include "data/store.h"
#include "lib/months.h"
#include "lib/numbers.h"
#include "solar/sky.h"

#include <QSqlQuery>

#include <algorithm>

namespace ses {

QString hoursYears(const std::vector<ClimateHour>& hours) {
    int first = 0, last = 0;
    for (const ClimateHour& h : hours) {
        if (h.year <= 0)
            continue;
        first = first == 0 ? h.year : std::min(first, h.year);
        last = std::max(last, h.year);
    }
    if (first == 0)
        return {};
    return first == last ? QString::number(first) : QStringLiteral("%1-%2").arg(first).arg(last);
}

void writeKeptHours(Store& store, qint64 regionKod, const ClimateYear& c) {
    store.exec(QStringLiteral("DELETE FROM region4 WHERE Kod0 IN (SELECT Kod FROM region3 WHERE "
                              "Kod0 = ?)"),
               {regionKod});
    store.exec(QStringLiteral("DELETE FROM region3 WHERE Kod0 = ?"), {regionKod});
    if (c.hours.empty())
        return;
    const auto optional = [](const std::optional<double>& v) {
        return v ? QVariant(*v) : QVariant();
    };
    store.exec(QStringLiteral("INSERT INTO region3 (Kod0, Source, Years, UtcOffset, Longitude) "
                              "VALUES (?, ?, ?, ?, ?)"),
               {regionKod, climateFormatName(c.format).left(100), hoursYears(c.hours).left(30),
                optional(c.utcOffset), optional(c.longitude)});
    QSqlQuery key =
        store.select(QStringLiteral("SELECT Kod FROM region3 WHERE Kod0 = ?"), {regionKod});
    key.next();
    const qlonglong year = key.value(0).toLongLong();
    BulkInsert rows(store, QStringLiteral("region4"),
                    {QStringLiteral("Kod0"), QStringLiteral("Year"), QStringLiteral("Month"),
                     QStringLiteral("Day"), QStringLiteral("Clock"), QStringLiteral("Ghi"),
                     QStringLiteral("Dhi"), QStringLiteral("Dni"), QStringLiteral("T")});
    for (const ClimateHour& h : c.hours)
        rows.add({year, h.year > 0 ? QVariant(h.year) : QVariant(), h.month, h.day, h.clock, h.ghi,
                  optional(h.dhi), optional(h.dni), h.temperature});
    rows.finish();
}

std::optional<KeptHours> readKeptHours(Store& store, qint64 regionKod) {
    EngineQuery head(store,
                     QStringLiteral("SELECT Kod, Source, Years, UtcOffset, Longitude FROM region3 "
                                    "WHERE Kod0 = ?"),
                     {regionKod});
    if (!head.next())
        return std::nullopt;
    KeptHours k;
    const qlonglong kod = head.value(0).toLongLong();
    k.source = head.text(1);
    k.years = head.text(2);
    k.utcOffset = head.number(3);
    k.longitude = head.number(4);
    EngineQuery q(store,
                  QStringLiteral("SELECT Year, Month, Day, Clock, Ghi, Dhi, Dni, T FROM region4 "
                                 "WHERE Kod0 = ? ORDER BY Kod"),
                  {kod});
    k.hours.reserve(8784);
    while (q.next()) {
        ClimateHour h;
        h.year = int(q.number(0).value_or(0));
        h.month = int(q.number(1).value_or(1));
        h.day = int(q.number(2).value_or(1));
        h.clock = q.number(3).value_or(0);
        h.ghi = q.number(4).value_or(0);
        h.dhi = q.number(5);
        h.dni = q.number(6);
        h.temperature = q.number(7).value_or(0);
        k.hours.push_back(h);
    }
    return k;
}

bool hasKeptHours(Store& store, qint64 regionKod) {
    QSqlQuery q =
        store.select(QStringLiteral("SELECT COUNT(*) FROM region3 WHERE Kod0 = ?"), {regionKod});
    return q.next() && q.value(0).toLongLong() > 0;
}

weather::WeatherYear keptWeatherYear(const KeptHours& k, double latitude) {
    weather::WeatherYear y;
    y.latitude = latitude;
    y.longitude = k.longitude.value_or(0);
    y.utcOffset = k.utcOffset;
    y.hours.resize(weather::kHoursInYear);
    for (const ClimateHour& h : k.hours) {
        if (h.month < 1 || h.month > 12 || (h.month == 2 && h.day == 29))
            continue;
        const int d = sky::dayOfYear(h.month, h.day) - 1;
        if (d < 0 || d >= weather::kDaysInYear)
            continue;
        weather::WeatherHour& w = y.hours[size_t(d * 24 + std::clamp(int(h.clock), 0, 23))];
        w.ghi = h.ghi;
        w.dhi = h.dhi;
        w.temperature = h.temperature;
    }
    return y;
}

RegionClimate regionClimate(Store& store, qint64 regionKod) {
    RegionClimate r;
    r.kod = regionKod;
    QSqlQuery q =
        store.select(QStringLiteral("SELECT Region, Fi FROM region0 WHERE Kod = ?"), {regionKod});
    if (!q.next()) {
        r.problem = QStringLiteral("Региона с кодом %1 нет в справочнике регионов.").arg(regionKod);
        return r;
    }
    r.name = q.value(0).toString();
    r.measured = hasKeptHours(store, regionKod);
    if (q.isNull(1)) {
        r.problem = QStringLiteral("У региона \"%1\" не указана широта.").arg(r.name);
        return r;
    }
    weather::SiteMonths s;
    s.latitude = q.value(1).toDouble();
    std::array<bool, 12> radiation{}, temperature{};
    QSqlQuery h = store.select(
        QStringLiteral("SELECT MonthName, H FROM region2 WHERE Kod0 = ? AND H IS NOT NULL"),
        {regionKod});
    while (h.next())
        if (const int m = monthIndex(h.value(0).toString()); m > 0) {
            s.radiation[size_t(m - 1)] = h.value(1).toDouble();
            radiation[size_t(m - 1)] = true;
        }
    QSqlQuery t = store.select(
        QStringLiteral("SELECT MonthName, Tsred FROM region1 WHERE Kod0 = ? AND Tsred IS NOT NULL"),
        {regionKod});
    while (t.next())
        if (const int m = monthIndex(t.value(0).toString()); m > 0) {
            s.temperature[size_t(m - 1)] = t.value(1).toDouble();
            temperature[size_t(m - 1)] = true;
        }
    QStringList missing;
    for (int m = 0; m < 12; ++m)
        if (!radiation[size_t(m)] || !temperature[size_t(m)])
            missing << monthNames()[m];
    if (!missing.isEmpty()) {
        r.problem = QStringLiteral("У региона \"%1\" нет радиации на горизонтальную площадку или "
                                   "средней температуры за месяцы: %2. Синтетическая погода "
                                   "строится по ним; импортируйте климат региона из файла погоды "
                                   "или справочника станций.")
                        .arg(r.name, missing.join(QStringLiteral(", ")));
        return r;
    }
    r.site = s;
    return r;
}

std::optional<qint64> regionKeyByName(Store& store, const QString& name) {
    QSqlQuery q = store.select(QStringLiteral("SELECT Kod FROM region0 WHERE Region = ?"), {name});
    if (!q.next())
        return std::nullopt;
    return q.value(0).toLongLong();
}

RegionWeatherYear regionYear(Store& store, const RegionClimate& region, int year) {
    RegionWeatherYear r;
    if (year == 0) {
        const std::optional<KeptHours> k =
            region.measured ? readKeptHours(store, region.kod) : std::nullopt;
        if (!k) {
            r.problem = QStringLiteral("У региона \"%1\" нет измеренного года: часы сохраняются "
                                       "при импорте климата из часового файла (EPW, типичный год "
                                       "PVGIS).")
                            .arg(region.name);
            return r;
        }
        QSqlQuery q =
            store.select(QStringLiteral("SELECT Fi FROM region0 WHERE Kod = ?"), {region.kod});
        const double latitude = q.next() ? q.value(0).toDouble() : 0;
        r.year = keptWeatherYear(*k, latitude);
        r.title =
            QStringLiteral("измеренный год (%1%2)")
                .arg(k->source, k->years.isEmpty() ? QString() : QStringLiteral(", ") + k->years);
        return r;
    }
    if (!region.site) {
        r.problem = region.problem;
        return r;
    }
    r.year = weather::syntheticYear(*region.site, int(region.kod), year);
    r.title = QStringLiteral("синтетический год %1").arg(year);
    return r;
}

int weatherYearCount(Store& store) {
    QSqlQuery q = store.select(QStringLiteral("SELECT WeatherYears FROM param LIMIT 1"));
    if (q.next() && !q.isNull(0)) {
        const int n = q.value(0).toInt();
        if (n >= 1 && n <= kMaxWeatherYearCount)
            return n;
    }
    return weather::kDefaultSyntheticYears;
}

WeatherFigures weatherFigures(const weather::WeatherYear& year, double share, int runs) {
    WeatherFigures f;
    f.months = weather::monthlyMeans(year);
    f.daily = weather::dailySums(year);
    for (int d = 0; d < weather::kDaysInYear; ++d) {
        f.monthSums[size_t(weather::monthOfDay(d))] += f.daily[size_t(d)];
        f.yearSum += f.daily[size_t(d)];
    }
    std::vector<weather::DullRun> all = weather::dullRuns(year, share);
    std::stable_sort(
        all.begin(), all.end(),
        [](const weather::DullRun& a, const weather::DullRun& b) { return a.days > b.days; });
    if (int(all.size()) > runs)
        all.resize(size_t(runs));
    f.dullest = all;
    return f;
}

namespace {

QString number2(double v) {
    return formatPattern(v, QStringLiteral("0.00"));
}

} // namespace

std::vector<QStringList> weatherMonthRows(const WeatherFigures& f,
                                          const std::optional<weather::SiteMonths>& region) {
    std::vector<QStringList> rows;
    rows.push_back({QStringLiteral("Месяц"), QStringLiteral("Год, кВт*ч/(м2*день)"),
                    QStringLiteral("Регион, кВт*ч/(м2*день)"), QStringLiteral("Откл., %"),
                    QStringLiteral("Сумма, кВт*ч/м2"), QStringLiteral("Tср., град.")});
    double regionYear = 0, t = 0;
    for (int m = 0; m < 12; ++m) {
        const double mine = f.months.radiation[size_t(m)];
        QStringList r{monthNames()[m], number2(mine)};
        if (region) {
            const double theirs = region->radiation[size_t(m)];
            regionYear += theirs * weather::kMonthDays[size_t(m)];
            r << number2(theirs)
              << (theirs > 0 ? formatPattern((mine / theirs - 1) * 100, QStringLiteral("0.0"))
                             : QString());
        } else {
            r << QString() << QString();
        }
        r << formatPattern(f.monthSums[size_t(m)], QStringLiteral("0.0"))
          << formatPattern(f.months.temperature[size_t(m)], QStringLiteral("0.0"));
        t += f.months.temperature[size_t(m)] * weather::kMonthDays[size_t(m)];
        rows.push_back(r);
    }
    const double mean = f.yearSum / weather::kDaysInYear;
    QStringList total{QStringLiteral("за год"), number2(mean)};
    if (region && regionYear > 0) {
        const double theirs = regionYear / weather::kDaysInYear;
        total << number2(theirs) << formatPattern((mean / theirs - 1) * 100, QStringLiteral("0.0"));
    } else {
        total << QString() << QString();
    }
    total << formatPattern(f.yearSum, QStringLiteral("0.0"))
          << formatPattern(t / weather::kDaysInYear, QStringLiteral("0.0"));
    rows.push_back(total);
    return rows;
}

QStringList weatherDullRunLines(const WeatherFigures& f) {
    QStringList lines{QStringLiteral("Самые длинные серии пасмурных дней (сумма за день меньше "
                                     "трети средней за месяц):")};
    if (f.dullest.empty()) {
        lines << QStringLiteral("пасмурных дней нет.");
        return lines;
    }
    int n = 0;
    for (const weather::DullRun& r : f.dullest) {
        double sum = 0;
        for (int d = r.firstDay; d < r.firstDay + r.days; ++d)
            sum += f.daily[size_t(d)];
        lines << QStringLiteral("%1. %2: %3 дн., %4 кВт*ч/м2")
                     .arg(++n)
                     .arg(dullRunDates(r))
                     .arg(r.days)
                     .arg(number2(sum));
    }
    return lines;
}

QString dullRunDates(const weather::DullRun& run) {
    static const char* const kShort[] = {"янв.", "февр.", "марта", "апр.", "мая",   "июня",
                                         "июля", "авг.",  "сент.", "окт.", "нояб.", "дек."};
    const auto date = [](int day) {
        const int m = weather::monthOfDay(day);
        return QStringLiteral("%1 %2")
            .arg(day - daysBeforeMonth(m + 1) + 1)
            .arg(QString::fromUtf8(kShort[m]));
    };
    if (run.days <= 1)
        return date(run.firstDay);
    return date(run.firstDay) + QStringLiteral(" - ") + date(run.firstDay + run.days - 1);
}

} // namespace ses
