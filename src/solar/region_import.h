#pragma once
// A measured or estimated climate written into the region catalog: one region0 row and its
// twelve region1 rows, through the tables' rules, in one transaction.

#include "solar/climate_files.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace ses {

class Prompter;
class TDataModule1;

// The mean daily radiation of each month on a plane facing the equator at the month's tilt,
// kW*h/(m2*day): every hour of the file put on the plane (sky::hourOnPlane, the ground as
// sky::groundAlbedo says for the month) and summed by month. Nullopt for a source without hours
// or without the latitude, longitude and clock the sun's position needs.
std::optional<std::array<double, 12>> hourlyPlaneMonths(const ClimateYear& c,
                                                        const std::array<double, 12>& tilt);

// One month row as it will be stored: the horizontal radiation (kept in region2 as the month's
// source), Tsred to 0,1, B by the optimal-tilt rule for the latitude and the day of the program
// settings, and E = P on the plane of B derived from the source: for an hourly year the hourly
// transposition, kept as its ratio to the monthly method (`correction`, region2.Kh) so that a
// later tilt is derived the same way; for monthly sources the monthly method.
struct RegionMonthRow {
    QString month;
    double radiation = 0, temperature = 0; // radiation on the horizontal, as the file gives it
    std::optional<double> diffuse = std::nullopt; // Hd/H to 0,001, where the file gives it
    std::optional<double> tilt;
    std::optional<double> correction = std::nullopt; // hourly over monthly, to 0,0001
    std::optional<double> plane = std::nullopt;      // E: on the plane of the tilt, to 0,01
};
std::vector<RegionMonthRow> regionMonthRows(const ClimateYear& c, int day);

enum class RegionWrite { Written, Declined, Refused };

// Writes the region `name` from the climate. A name already in the catalog is replaced (its
// latitude and its twelve months; its key, and so the variants naming it, stay) only after a
// question naming it; No gives Declined and changes nothing. A bad name or a climate without a
// latitude, and any row the table rules refuse, give Refused with the reason told through the
// prompter, and nothing is written. Throws DbError when the store fails (rolled back).
RegionWrite writeClimateRegion(TDataModule1& dm, Prompter& prompter, const QString& name,
                               const ClimateYear& c);

} // namespace ses
