#include "solar/day_light.h"

#include "lib/numbers.h"
#include "solar/sky.h"

namespace ses {

std::array<DayLightPeriod, 12> latitudeDayLight(double latitude) {
    std::array<DayLightPeriod, 12> r{};
    for (int m = 1; m <= 12; ++m) {
        const sky::SunTimes t = sky::monthSunTimes(latitude, m);
        DayLightPeriod p{roundHalfEven(t.sunrise + kDayLightMargin, 2),
                         roundHalfEven(t.sunset - kDayLightMargin, 2)};
        if (p.end - p.start < 0.02)
            p = {11.99, 12.01};
        r[size_t(m - 1)] = p;
    }
    return r;
}

} // namespace ses
