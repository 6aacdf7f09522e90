#pragma once
// What the controller catalog can take, said where a design runs past it: why no controller
// meets an array (the requirement none meets and by how much) and the warnings of the array
// window when an array exceeds every controller of the chosen kind. Plain values in and out.

#include "solar/controllers.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ses {

// The Part's message for an empty choice, then a sentence for each requirement that no switched-on
// controller of the kind and system voltage meets, with the largest the catalog has; when each
// is met by some controller but none meets all, says so.
QString controllerRefusal(const std::vector<CatalogController>& catalog, const ControllerQuery& q,
                          const QString& arrayName);

// The largest of a rating over the switched-on controllers of an algorithm at a system voltage;
// nullopt when there is none.
struct ControllerReach {
    std::optional<double> power; // Psp, W
    std::optional<double> uxx;   // Uxx_sp, V
};
ControllerReach controllerReach(const std::vector<CatalogController>& catalog,
                                const QString& algorithm, double uses);

// The lines of the array window for an array of `power` W whose strings reach `uxx` V open-circuit
// at the lowest temperature: above every controller's power, or above every controller's
// open-circuit voltage. Empty when the catalog has controllers that take it.
QStringList arrayControllerWarnings(const ControllerReach& reach, const QString& algorithm,
                                    double uses, double power, std::optional<double> uxx);

} // namespace ses
