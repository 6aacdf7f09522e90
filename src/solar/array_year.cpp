#include "solar/array_year.h"

#include "solar/sky.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ses::weather {

namespace {

double rad(double deg) {
    return deg * std::numbers::pi / 180;
}

} // namespace

double surfaceAzimuth(double orientation) {
    return orientation - 180;
}

ArrayYear arrayYear(const WeatherYear& year, const ArraySetup& array) {
    ArrayYear r;
    const size_t n = std::min(year.hours.size(), size_t(kHoursInYear));
    r.plane.assign(n, 0);
    r.cell.resize(n);
    r.power.assign(n, 0);
    r.noctFromCatalog = array.noct.has_value();
    r.noct = array.noct.value_or(kDefaultNoct);

    // The ground of each month as the sky core has it, by the month's mean air temperature.
    std::array<double, 12> albedo{};
    {
        std::array<double, 12> sum{};
        std::array<int, 12> count{};
        for (size_t i = 0; i < n; ++i) {
            const int m = monthOfDay(dayOfHour(int(i)));
            sum[size_t(m)] += year.hours[i].temperature;
            ++count[size_t(m)];
        }
        for (size_t m = 0; m < 12; ++m)
            albedo[m] = sky::groundAlbedo(count[m] ? sum[m] / count[m] : 10);
    }

    // The sky core's hourly transposition (sky::hourOnPlane) written out for a year: the
    // geometry that does not change from hour to hour computed once, the incidence on the plane
    // by Duffie & Beckman eq. 1.6.2 from the hour angle's sine and cosine.
    const double phi = rad(year.latitude), beta = rad(array.tilt);
    const double gamma = rad(surfaceAzimuth(array.orientation));
    const double sp = std::sin(phi), cp = std::cos(phi);
    const double sb = std::sin(beta), cb = std::cos(beta);
    const double sg = std::sin(gamma), cg = std::cos(gamma);
    const double byDeclination = sp * cb - cp * sb * cg; // times sin(delta)
    const double byHourCosine = cp * cb + sp * sb * cg;  // times cos(delta) cos(omega)
    const double byHourSine = sb * sg;                   // times cos(delta) sin(omega)
    const double skyView = (1 + cb) / 2, groundView = (1 - cb) / 2;
    const double cos87 = std::cos(rad(87));

    // The hour angles at the middle of each hour of local solar time.
    std::array<double, 24> baseCos{}, baseSin{};
    for (int h = 0; h < 24; ++h) {
        baseCos[size_t(h)] = std::cos(rad(15 * (h + 0.5 - 12)));
        baseSin[size_t(h)] = std::sin(rad(15 * (h + 0.5 - 12)));
    }

    const double noctRise = (r.noct - 20) / 800;
    const double tk = array.tkPmax / 100;
    const double derate = array.power / 1000 * (1 - array.losses / 100);
    for (size_t day = 0; day * 24 < n; ++day) {
        const int doy = int(day) + 1;
        const double delta = rad(sky::declination(doy));
        const double sd = std::sin(delta), cd = std::cos(delta);
        const double extra = sky::extraterrestrialNormal(doy);
        const double ground = albedo[size_t(monthOfDay(int(day)))] * groundView;
        // A clock's hours are shifted from solar time by the longitude and the equation of time.
        double shiftCos = 1, shiftSin = 0;
        if (year.utcOffset) {
            const double shift =
                rad(15 * (sky::solarTime(0, *year.utcOffset, year.longitude, doy)));
            shiftCos = std::cos(shift);
            shiftSin = std::sin(shift);
        }
        for (size_t h = 0; h < 24 && day * 24 + h < n; ++h) {
            const size_t i = day * 24 + h;
            const WeatherHour& w = year.hours[i];
            r.cell[i] = w.temperature;
            if (w.ghi <= 0)
                continue;
            const double co = baseCos[h] * shiftCos - baseSin[h] * shiftSin;
            const double so = baseSin[h] * shiftCos + baseCos[h] * shiftSin;
            const double cz = std::clamp(sp * sd + cp * cd * co, -1.0, 1.0);
            double g = 0;
            if (cz <= 0) {
                // The sun below the horizon at the middle of the hour: isotropic diffuse light.
                g = w.ghi * (skyView + ground);
            } else {
                double dni = 0, diffuse = w.ghi;
                if (w.dhi) {
                    diffuse = std::min(*w.dhi, w.ghi);
                    if (cz > cos87)
                        dni = std::min((w.ghi - diffuse) / cz, extra);
                    else
                        diffuse = w.ghi;
                } else {
                    const double zenith = std::acos(cz) * 180 / std::numbers::pi;
                    const sky::HourlySplit s = sky::erbsSplit(w.ghi, zenith, doy);
                    dni = s.dni;
                    diffuse = s.dhi;
                }
                const double cosTheta = std::max(0.0, sd * byDeclination + cd * co * byHourCosine +
                                                          cd * so * byHourSine);
                double skyDiffuse = 0;
                if (diffuse > 0) {
                    // Hay and Davies (1980), as sky::hayDaviesSky.
                    const double a = extra > 0 ? std::clamp(dni / extra, 0.0, 1.0) : 0;
                    const double rb = cosTheta / std::max(cz, 0.01745);
                    skyDiffuse = diffuse * (a * rb + (1 - a) * skyView);
                }
                g = dni * cosTheta + skyDiffuse + w.ghi * ground;
            }
            r.plane[i] = g;
            // Ross (1976): the cells warm above the air in proportion to the irradiance.
            r.cell[i] = w.temperature + noctRise * g;
            r.power[i] = std::max(0.0, derate * g * (1 + tk * (r.cell[i] - 25)));
            r.planeSum += g;
            r.energy += r.power[i];
        }
    }
    r.planeSum /= 1000;
    r.energy /= 1000;
    return r;
}

} // namespace ses::weather
