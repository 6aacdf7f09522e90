#pragma once
// The inputs of the required battery capacity read from a variant's rows.

#include "storage/capacity.h"

namespace ses {

class TDataModule1;

// The variant with key variantKod: its settings, day-light rows, the coefficient table of its
// battery type and every schedule with its monthly rows, intervals and consumers.
CapacityInputs capacityInputs(TDataModule1& dm, int variantKod);

// What the recalculation chain reads of a variant, read once for both of its halves: the
// capacity inputs and the daily energy (Wp_sut) of each of their schedules, in the same order.
struct ChainSnapshot {
    CapacityInputs capacity;
    std::vector<double> wpSut;
};
ChainSnapshot chainSnapshot(TDataModule1& dm, int variantKod);

// The variant's stored required capacity (Cras_AKB); empty when it has none.
std::optional<double> storedCapacity(TDataModule1& dm, int variantKod);

} // namespace ses
