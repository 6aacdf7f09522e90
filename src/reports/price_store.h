#pragma once
// The prices over the store: the catalogs' prices (table `price`) and a variant's own
// (`proj_price`), read into a book and written one item at a time. Each write is one
// transaction; a price row is found by its kind, maker and item.

#include "reports/pricing.h"

#include <QString>

#include <optional>
#include <vector>

namespace ses {

class TDataModule1;

// The catalogs' prices and, for a variant key above 0, the variant's own.
PriceBook readPriceBook(TDataModule1& dm, qint64 variantKey = 0);

// The catalog's price of one item; nullopt when it has none.
std::optional<PriceEntry> catalogPrice(TDataModule1& dm, const PriceKey& key);
// Writes or replaces the catalog's price of the item; nullopt removes it.
void setCatalogPrice(TDataModule1& dm, const PriceKey& key, const std::optional<PriceEntry>& entry);

// Writes or replaces the variant's own price of the item; nullopt removes it, so that the
// catalog's price applies again.
void setVariantPrice(TDataModule1& dm, qint64 variantKey, const PriceKey& key,
                     const std::optional<PriceEntry>& entry);

// What prices a variant's list: its rows keyed by maker (the form of the equipment list) with the
// book, and the length of its battery's jumpers from the battery's width in its catalog.
struct VariantPricing {
    std::vector<PricedRow> rows;
    PriceTotal total;
};
PriceContext variantPriceContext(TDataModule1& dm, qint64 variantKey);
VariantPricing priceVariant(TDataModule1& dm, qint64 variantKey);

// Checks a price typed by the user ("1 250,50", "1250.5"): the value, or a message in Russian.
struct PriceInput {
    std::optional<double> value;
    QString error;
};
PriceInput parsePriceText(const QString& text);

// Checks a price as the user typed it: the price, its currency (the default one when empty; at
// most 10 characters, as the tables keep it), where it was taken from (at most 120) and the
// item's service life in years (empty, or above 0). The entry, dated `date`, or a message in
// Russian.
struct PriceEntryInput {
    std::optional<PriceEntry> entry;
    QString error;
};
PriceEntryInput checkPriceEntry(const QString& price, const QString& currency,
                                const QString& source, const QString& life, const QString& date);

} // namespace ses
