#pragma once
// A variant's life cost over the store: its priced equipment list (the catalogs' prices, the
// variant's own overriding them), its life-cost figures (SrokSES, StavkaDisk, DolyaZamen,
// DolyaObsl), the battery's service life and the energy served from the station's simulation.
// Nothing is written.

#include "cost/life_cost.h"
#include "reports/price_store.h"
#include "simulation/simulation_store.h"

#include <QString>

#include <optional>

namespace ses {

class TDataModule1;

// The variant's figures; a field left empty takes its default (kLifeCostDefaults).
CostParams readCostParams(TDataModule1& dm, qint64 variantKey);

// The life of an item of a kind when its price row states none, years, and where the figure comes
// from; nullopt for the kinds that last as long as the station (protection, cables, connectors,
// jumpers, holders).
struct DefaultLife {
    double years = 0;
    QString source;
};
std::optional<DefaultLife> defaultLife(SpecKind kind);

// The positions of the life cost: every priced row of the list with its life (the battery's from
// `batteryLife`, the others' from their price row, else the kind's default). Rows without a price
// are left out (the total says the list is incomplete).
std::vector<CostItem> costItems(const std::vector<PricedRow>& rows,
                                std::optional<double> batteryLife, const QString& batterySource);

struct VariantCost {
    QString variant;
    VariantPricing pricing;
    QString simulationProblem; // why the station could not be simulated; empty when it was
    int simulatedYears = 0;
    std::optional<double> batteryLife;      // years, from the simulation (or the float life)
    QString batteryLifeSource;              // in words
    std::optional<double> servedKwhPerYear; // mean over the simulated years
    LifeCost life;
    bool cancelled = false;
};

// Prices the variant, simulates its station through `years` weather years (< 0: the settings'
// number) and costs it over its life. Without a simulation the battery lasts its float life and
// no cost of a kW*h is given.
VariantCost variantCost(TDataModule1& dm, qint64 variantKey, int years = -1,
                        const sim::SimulationProgress& progress = {});

// The same from a simulation already run (the window that has one shows both).
VariantCost variantCostFrom(TDataModule1& dm, qint64 variantKey, const sim::SimulationRun& run);

} // namespace ses
