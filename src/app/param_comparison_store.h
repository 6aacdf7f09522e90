#pragma once
// The parameter comparison's reading of a variant by its key: its row and its day-light rows,
// through read-only queries, so no view of the data module moves.

#include "app/param_comparison.h"
#include "cost/cost_store.h"

namespace ses {

class TDataModule1;

// Empty (key 0) when there is no such variant.
ComparedVariant readComparedVariant(TDataModule1& dm, qint64 key);

// Whether any price is stored, the catalogs' or a variant's: without one no variant is costed.
bool anyPrices(TDataModule1& dm);
// The cost rows' texts of a costed variant; `noPrices` fills them saying no price is given.
std::map<QString, QString> costResults(const VariantCost& c);
std::map<QString, QString> noPriceResults();

} // namespace ses
