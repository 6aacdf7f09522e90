#pragma once
// An hourly transposition of an EPW file written apart from the program's, for checking the
// program's plane values against: the bundled typical year (45 N, 8 E, clock UTC+1).

#include "solar/sky.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <cctype>

namespace ses::test {

// The hourly sum on a plane of the month's tilt B: each hour split by Erbs and put on the plane
// by Hay-Davies, the ground reflecting as groundAlbedo says for the month.
struct HourlyPlaneYear {
    double horizontal[12] = {}, plane[12] = {};
    int hours[12] = {};
};
inline HourlyPlaneYear hourlyPlaneYear(const QByteArray& epw, const std::array<double, 12>& tilt,
                                       const std::array<double, 12>& temperature) {
    HourlyPlaneYear y;
    int day = 0, lastMonthDay = -1;
    for (const QByteArray& line : epw.split('\n')) {
        const QList<QByteArray> v = line.split(',');
        if (v.size() < 14 || !std::isdigit(static_cast<unsigned char>(v[0][0])))
            continue;
        const int m = v[1].toInt(), d = v[2].toInt(), h = v[3].toInt();
        if (m * 100 + d != lastMonthDay) {
            ++day;
            lastMonthDay = m * 100 + d;
        }
        const double ghi = v[13].toDouble();
        // The hour ending at h, at its middle in solar time (8 E is 28 minutes off 15 E).
        const double solarHour = h - 0.5 - 28.0 / 60;
        const sky::SunPosition sun = sky::sunPosition(45, day, 15 * (solarHour - 12));
        const sky::HourlySplit s = sky::erbsSplit(ghi, sun.zenith, day);
        y.horizontal[m - 1] += ghi;
        if (sun.zenith < 90)
            y.plane[m - 1] += sky::planeIrradiance(
                ghi, s.dni, s.dhi, sky::extraterrestrialNormal(day), sun.zenith, sun.azimuth,
                tilt[size_t(m - 1)], 0, sky::groundAlbedo(temperature[size_t(m - 1)]));
        ++y.hours[m - 1];
    }
    return y;
}

} // namespace ses::test
