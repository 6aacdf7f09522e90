#pragma once
// Sizing the current variant to a reliability target over the store: its station read as the
// simulation reads it, the panel layouts that can be built from its panel type (strings of its
// length, equal arrays each taken by a controller of its kind in the catalog, the controller the
// controller window would offer first), its battery model in whole parallel strings, its region's
// weather years; then the search. Reads only: no view but the catalogs' is moved, nothing is
// written.

#include "simulation/sizing.h"
#include "solar/solar_selection.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace ses {

class TDataModule1;

namespace sim {

struct SizingStudy {
    QString problem; // why the variant cannot be sized, in words; empty when it was
    QString variant, region;
    QString panel;      // "maker type, 250 Вт"
    QString battery;    // "maker model, 12 В 200 А*ч"
    QString controller; // "MPPT" or "ШИМ"
    // The catalog items, for their prices: the panel's maker and type, the battery's maker and
    // model.
    QString panelCompany, panelType, batteryCompany, batteryName;
    bool targetFromVariant = true;
    SizingProblem sizing;
    int years = 0;     // weather years run
    QString yearsText; // "20 синтетических лет погоды"
    int presentStrings = 0;
    int minStrings = 1;  // the fewest the direct-current loads' discharge allows
    SizingPoint present; // the variant as it is (layout -1)
    SizingResult result;
    bool ok() const { return problem.isEmpty() && result.ok(); }
};

// Sizes the current variant. `target`: the loss-of-load probability allowed, %; nullopt: the
// variant's LOLP_dop. `years` < 0: the program settings' number of weather years.
SizingStudy sizeCurrentVariant(TDataModule1& dm, std::optional<double> target = std::nullopt,
                               int years = -1, const SizingProgress& progress = {});

// An array of `strings` strings of `series` panels of the selection's type at the face, formed by
// the array window's given-power calculation as the equal arrays are; nullopt when the window
// would string it otherwise.
std::optional<ArrayRow> formedArray(const SolarSelection& sel, int strings, int series,
                                    double orientation, double tilt);

// The table of the boundary pairs: titles first, then a row a pair (the smallest marked).
std::vector<QStringList> sizingRows(const SizingStudy& s);
// What the search found, in lines for the window, the report and the data tool.
QStringList sizingLines(const SizingStudy& s);

} // namespace sim

} // namespace ses
