#pragma once
// What the stations on the curve of equal reliability cost over the station's life: the parts
// that differ between them (the panels, the battery, the controllers), each bought and bought
// again as the life cost counts it, the battery lasting as long as that station's simulation
// says. The rest of the station (inverters, protection, cables) is the same for every point and
// left out, so the cheapest point is the cheapest station.

#include "cost/life_cost.h"
#include "simulation/sizing_store.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace ses {

class TDataModule1;

// One piece's price and life of the parts that differ; nullopt price: not priced.
struct PartPrice {
    std::optional<double> price;
    std::optional<double> life; // years; nullopt: the station's
    QString currency;
};

struct SizingPrices {
    PartPrice panel, battery;
    std::vector<PartPrice> controllers; // by layout: the controller each layout's arrays take
};

struct SizingCosts {
    QString problem; // why there is no cost, in words
    QString currency;
    std::vector<std::optional<double>> life; // by boundary point: the parts' life cost
    std::vector<std::optional<double>> initial;
    int cheapest = -1; // into the boundary: the least life cost (the first of equals)
    bool ok() const { return problem.isEmpty() && cheapest >= 0; }
};

// The boundary's costs; a controller without a price is left out of every point that has it
// (the problem says so only when the panel or the battery lacks a price or currencies differ).
SizingCosts sizingCosts(const sim::SizingStudy& s, const SizingPrices& prices,
                        const CostParams& params);

// The table of the boundary pairs (sizingRows) with the life cost of each before its note, the
// cheapest marked in the note; unchanged when there are no costs.
std::vector<QStringList> withSizingCosts(std::vector<QStringList> rows, const SizingCosts& c);
// What the costs say, in one line: the cheapest station and its cost, or why there is none.
QString sizingCostLine(const sim::SizingStudy& s, const SizingCosts& c);

// The prices of the study's parts from the store (the variant's own over the catalog's) and the
// costs.
SizingCosts priceSizing(TDataModule1& dm, qint64 variantKey, const sim::SizingStudy& s);

} // namespace ses
