#include "solar/region_import.h"

#include "data/data_module.h"
#include "data/store.h"
#include "lib/months.h"
#include "lib/numbers.h"
#include "lib/prompter.h"
#include "lib/ranges.h"
#include "lib/text_checks.h"
#include "lib/tilt.h"
#include "solar/region_weather.h"
#include "solar/sky.h"

#include <algorithm>

namespace ses {

std::optional<std::array<double, 12>> hourlyPlaneMonths(const ClimateYear& c,
                                                        const std::array<double, 12>& tilt) {
    if (c.hours.empty() || !c.latitude || !c.longitude || !c.utcOffset)
        return std::nullopt;
    std::array<double, 12> sum{}, hours{};
    const double azimuth = *c.latitude >= 0 ? 0 : 180;
    for (const ClimateHour& h : c.hours) {
        const size_t i = size_t(h.month - 1);
        const int n = sky::dayOfYear(h.month, h.day);
        sum[i] += sky::hourOnPlane(
            *c.latitude, n, sky::solarTime(h.clock, *c.utcOffset, *c.longitude, n), h.ghi, h.dhi,
            tilt[i], azimuth, sky::groundAlbedo(c.months[i].temperature));
        hours[i] += 1;
    }
    std::array<double, 12> daily{};
    for (size_t i = 0; i < 12; ++i)
        daily[i] = hours[i] > 0 ? sum[i] / (hours[i] / 24) / 1000 : 0;
    return daily;
}

std::vector<RegionMonthRow> regionMonthRows(const ClimateYear& c, int day) {
    std::vector<RegionMonthRow> rows;
    std::array<double, 12> tilt{};
    for (int m = 1; m <= 12; ++m) {
        RegionMonthRow r;
        r.month = monthNames()[m - 1];
        r.radiation = roundHalfEven(c.months[m - 1].radiation, 2);
        r.temperature = roundHalfEven(c.months[m - 1].temperature, 1);
        if (c.months[m - 1].diffuse)
            r.diffuse = roundHalfEven(*c.months[m - 1].diffuse, 3);
        if (c.latitude) {
            r.tilt = optimalTilt(*c.latitude, r.month, day);
            tilt[size_t(m - 1)] = *r.tilt;
        }
        rows.push_back(r);
    }
    if (!c.latitude)
        return rows;
    const auto hourly = hourlyPlaneMonths(c, tilt);
    for (int m = 1; m <= 12; ++m) {
        RegionMonthRow& r = rows[size_t(m - 1)];
        // From the figures as stored, so that deriving the month again gives the same E.
        const double monthly =
            sky::regionPlaneValue(*c.latitude, m, r.radiation, r.diffuse, *r.tilt, r.temperature);
        double plane = monthly;
        if (hourly && monthly > 0 && (*hourly)[size_t(m - 1)] > 0) {
            r.correction = std::clamp(roundHalfEven((*hourly)[size_t(m - 1)] / monthly, 4),
                                      kPlaneCorrectionRange.min, kPlaneCorrectionRange.max);
            plane = monthly * *r.correction;
        }
        r.plane = roundHalfEven(plane, 2);
    }
    return rows;
}

RegionWrite writeClimateRegion(TDataModule1& dm, Prompter& prompter, const QString& name,
                               const ClimateYear& c) {
    const QString region = name.trimmed();
    if (region.isEmpty()) {
        prompter.error(QStringLiteral("Введите название региона."));
        return RegionWrite::Refused;
    }
    if (textWidth(region) > 30) {
        prompter.error(QStringLiteral("Название региона \"%1\" длиннее 30 символов.").arg(region));
        return RegionWrite::Refused;
    }
    if (!c.latitude) {
        prompter.error(QStringLiteral("Не указана широта места: без нее не рассчитать углы "
                                      "наклона B. Регион не записан."));
        return RegionWrite::Refused;
    }

    View& regions = dm.tbl(QStringLiteral("region0"));
    View& sources = dm.tbl(QStringLiteral("region2"));
    View& months = dm.tbl(QStringLiteral("region1"));
    const Bookmark before = regions.bookmark();
    const bool exists = regions.locate(QStringLiteral("Region"), region);
    if (exists &&
        !prompter.question(QStringLiteral("Регион \"%1\" уже есть в справочнике регионов. "
                                          "Заменить его широту и данные всех двенадцати месяцев "
                                          "новыми?")
                               .arg(region))) {
        regions.gotoBookmark(before);
        return RegionWrite::Declined;
    }

    const std::vector<RegionMonthRow> rows = regionMonthRows(c, dm.optimUgolDay());
    Transaction tr(dm.store(), {&regions, &sources, &months});
    if (exists) {
        if (!regions.edit())
            return RegionWrite::Refused;
    } else if (!regions.append()) {
        return RegionWrite::Refused;
    }
    regions[QStringLiteral("Region")].setString(region);
    regions[QStringLiteral("Fi")].setFloat(*c.latitude);
    if (!regions.post() || !months.removeAll() || !sources.removeAll())
        return RegionWrite::Refused; // the guard rolls back and puts every row back
    // The file's hours, where it has them, replace those kept before.
    writeKeptHours(dm.store(), regions.currentKey().toLongLong(), c);
    // The measured quantity first: each month's E is derived from it as the month is written.
    const QString source = climateFormatName(c.format).left(100);
    for (int m = 0; m < 12; ++m) {
        if (!sources.append())
            return RegionWrite::Refused;
        sources[QStringLiteral("MonthName")].setString(rows[size_t(m)].month);
        sources[QStringLiteral("H")].setFloat(rows[size_t(m)].radiation);
        if (rows[size_t(m)].diffuse)
            sources[QStringLiteral("Kd")].setFloat(*rows[size_t(m)].diffuse);
        if (rows[size_t(m)].correction)
            sources[QStringLiteral("Kh")].setFloat(*rows[size_t(m)].correction);
        sources[QStringLiteral("Source")].setString(source);
        if (!sources.post())
            return RegionWrite::Refused;
    }
    for (const RegionMonthRow& r : rows) {
        if (!months.append())
            return RegionWrite::Refused;
        months[QStringLiteral("MonthName")].setString(r.month);
        months[QStringLiteral("P")].setFloat(r.plane.value_or(r.radiation));
        months[QStringLiteral("Tsred")].setFloat(r.temperature);
        // Set in either tilt mode: the automatic rule writes the same figure, and in manual mode
        // the imported months get the computed tilt rather than none.
        if (r.tilt)
            months[QStringLiteral("B")].setFloat(*r.tilt);
        if (!months.post())
            return RegionWrite::Refused;
    }
    tr.commit();
    months.first();
    return RegionWrite::Written;
}

} // namespace ses
