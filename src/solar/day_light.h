#pragma once
// The day-light periods of a site from its latitude: each month's mean sunrise and sunset as
// the almanacs give them, narrowed to the period a design counts as light.

#include <array>

namespace ses {

struct DayLightPeriod {
    double start = 0, end = 0; // hours of local solar time, to 0,01
};

// The margin at each end of the day: the design period begins an hour after the month's mean
// sunrise and ends an hour before its mean sunset, as the program's factory day-light tables
// have it (the first and the last hour of the day bring the panels too little to carry a
// load).
inline constexpr double kDayLightMargin = 1.0;

// The design light period of each month (calendar order) at `latitude` degrees (north
// positive): sky::monthSunTimes narrowed by kDayLightMargin at each end. A month whose mean day
// is not longer than the two margins (polar night and the days about it) gets the least period
// the tables admit, 11,99 .. 12,01, so that it counts as dark all day.
std::array<DayLightPeriod, 12> latitudeDayLight(double latitude);

} // namespace ses
