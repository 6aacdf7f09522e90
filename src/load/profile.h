#pragma once
// The load profile of several schedules built at once.

#include "load/schedule.h"

#include <vector>

namespace ses {

// One schedule's intervals and the divisor of its powers, for buildProfile.
struct ProfileSource {
    const std::vector<Interval>* intervals;
    double divisor = 1;
    // The intervals' ends at 0,001 h (t1, t2 of each in turn) when the caller keeps them for
    // several profiles; made here when null.
    const std::vector<double>* rounded = nullptr;
};

// The ends of the intervals at 0,001 h, as ProfileSource::rounded takes them.
std::vector<double> roundedEnds(const std::vector<Interval>& intervals);

// The profile mergeIntoProfile gives when the sources are merged one after another into an empty
// profile, built at once: every time point rounded once, each segment's power summed in the same
// order, so that the result is the same to the last bit.
std::vector<Interval> buildProfile(const std::vector<ProfileSource>& sources);

} // namespace ses
