#pragma once
// The battery jumpers' reading of the store: what a variant's battery feeds (its inverters and
// DC consumers, with the basis each circuit's protection is chosen by) and the jumper catalog.
// Read-only queries: no view of the data module moves.

#include "storage/jumpers.h"

#include <QtGlobal>

#include <vector>

namespace ses {

class TDataModule1;

// The variant with this key; an empty input (no draw) when there is none.
BatteryDraws readBatteryDraws(TDataModule1& dm, qint64 variantKey);

// The rows of perem with both a section and a permissible current, in table order.
std::vector<JumperRating> readJumperCatalog(TDataModule1& dm);

} // namespace ses
