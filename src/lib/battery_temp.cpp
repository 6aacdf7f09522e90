/*
 * Computes battery temperature coefficients from a table of (t, k) rows and derives unheated-room
 * temperatures from monthly air temperatures. batteryTempCoef sorts its own copy of the rows,
 * finds the nearest rows on either side of t and interpolates between them. The rules for ties,
 * the ends of the table and rounding are those stated in the header.
 */
#include "lib/battery_temp.h"

#include "lib/numbers.h"

#include <algorithm>

namespace ses {

bool usesLeadAcidTable(const QString& batteryType) {
    return batteryType == QLatin1String("AGM") || batteryType == QLatin1String("GEL") ||
           batteryType == QLatin1String("Flooded");
}

double batteryTempCoef(std::vector<TempCoefRow> rows, double t) {
    // In order of T; stable, so the first of equal temperatures stays first.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const TempCoefRow& a, const TempCoefRow& b) { return a.t < b.t; });
    const TempCoefRow* below = nullptr; // largest T not above t
    const TempCoefRow* above = nullptr; // smallest T not below t
    for (const TempCoefRow& row : rows) {
        // Because the rows are sorted, a later row replaces `below` only when its t is strictly
        // greater, so among equal temperatures the first one given stays.
        if (notAbove(row.t, t) && (below == nullptr || row.t > below->t)) {
            below = &row;
        }
        if (above == nullptr && atLeast(row.t, t)) {
            above = &row;
        }
    }
    if (below == nullptr && above == nullptr) {
        return 0.0;
    }
    // A missing side means t lies beyond the table, and equal bracket temperatures mean t matches
    // a tabulated row; either way there is no interpolation.
    if (below == nullptr || above == nullptr || sameValue(below->t, above->t)) {
        return below != nullptr ? below->k : above->k;
    }
    const double k1 = below->k;
    const double k2 = above->k;
    // With T1 = 20, K1 = 1.00, T2 = 30, K2 = 0.90 and t = 25: 1.00 - 0.10 * 5 / 10 = 0.95.
    return roundHalfEven(k1 - (k1 - k2) * (t - below->t) / (above->t - below->t), 2);
}

std::array<std::optional<double>, 12>
unheatedRoomTemperatures(const std::array<std::optional<double>, 12>& air) {
    std::array<std::optional<double>, 12> room;
    for (size_t m = 0; m < air.size(); ++m)
        if (air[m])
            room[m] = roundHalfEven(*air[m] + kUnheatedRoomOffset, 1);
    return room;
}

} // namespace ses
