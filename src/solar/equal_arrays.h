#pragma once
// The solar battery split into equal arrays: the strings the whole requirement asks for (the
// array window's required-power calculation at the suggested tilt, facing the way the window
// proposes) shared out evenly over N arrays, each formed by the array window's given-power
// calculation. N is the least for which a controller of the variant's kind takes each array;
// with PWM controllers each array gets strings added until the arrays cover every month at the
// battery's voltage, as the solar battery window asks. Plain values in and out.

#include "solar/solar_selection.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace ses {

struct EqualArrays {
    int count = 0;       // N
    int series = 0;      // panels in series
    int stringsEach = 0; // strings of each array
    double powerEach = 0;
    std::vector<ArrayRow> rows; // as the array window forms them
    double total() const { return powerEach * count; }
};

// nullopt when a controller of the variant's kind takes the array, otherwise why none does.
using ControllerTest = std::function<std::optional<QString>(const ArrayRow&)>;

struct EqualArraysPlan {
    std::optional<EqualArrays> arrays;
    QString refusal;      // why no split was found
    double required = 0;  // the power still to cover, W
    int wholeStrings = 0; // the strings of one array for all of it
    int series = 0;
};

// The split into `count` arrays, or into the least count up to `maxCount` that the controllers
// take when `count` is nullopt. The selection must have its panel type chosen.
EqualArraysPlan planEqualArrays(const SolarSelection& sel, std::optional<int> count,
                                const ControllerTest& controllerTakes, int maxCount = 24);

// Adds the plan's arrays to the selection after those it has.
void addEqualArrays(SolarSelection& sel, const EqualArrays& plan);

} // namespace ses
