#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace ses {

// One row of a battery temperature-coefficient table: temperature t (degrees C) and the
// coefficient k (per unit) that the battery capacity is multiplied by at that temperature.
struct TempCoefRow {
    double t;
    double k;
};

// Lead-acid batteries ("AGM", "GEL", "Flooded", exact text) take their coefficient from the
// table Ktemp; every other type (lithium ones, an empty type) from Ktemp1.
bool usesLeadAcidTable(const QString& batteryType);

// Coefficient at temperature t from the rows of one table (in any order). With T1 the largest
// tabulated temperature not above t and T2 the smallest not below t:
//  - t equals a tabulated temperature, or lies beyond the table on one side: that row's K;
//  - T1 < t < T2: linear interpolation K1 - (K1 - K2) * (t - T1) / (T2 - T1), rounded to
//    2 decimals half to even;
//  - no rows: 0.
// Temperatures are compared after rounding to 6 decimals. Of rows with equal temperatures
// the first given is taken.
double batteryTempCoef(std::vector<TempCoefRow> rows, double t);

// A closed unheated room keeps about this much above the monthly mean outdoor air temperature,
// degrees C: the walls and the equipment's own losses hold some warmth. The starter catalog's
// unheated room follows the same assumption.
inline constexpr double kUnheatedRoomOffset = 5;

// The monthly temperatures of an unheated room at a site from the site's monthly mean air
// temperatures (calendar order): air + kUnheatedRoomOffset, rounded to 0,1 (half to even). A
// month without its air temperature stays empty.
std::array<std::optional<double>, 12>
unheatedRoomTemperatures(const std::array<std::optional<double>, 12>& air);

} // namespace ses
