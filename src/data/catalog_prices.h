#pragma once
// Which catalog rows carry a price (the table `price`) and the key a row's price is found by: the
// kind, the maker (the Company of the maker table above the row; none for the catalogs without
// makers) and the item (the text of one column of the row; a section as the equipment list
// writes it, "2,5"). The catalog editors, the catalogs' CSV files and the data module's rules (a
// price follows its renamed item and goes with its deleted one) read this one list.

#include "data/catalogs.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <set>
#include <tuple>
#include <vector>

namespace ses {

class Store;

// The condition on a price row's kind, maker and item (three binds, in that order; the maker may
// be bound as null). The maker of the catalogs without makers is kept as an empty text, never
// null, in `price` and `proj_price` alike: the unique index over the key holds only so, and the
// condition, on the column as stored, finds the row through that index instead of reading the
// whole table (a condition on IFNULL(Company, '') would read every row for each lookup).
inline const QString kPriceKeyIs =
    QStringLiteral("Kind = ? AND Company = IFNULL(?, '') AND Item = ?");

struct PricedItems {
    QString kind;       // price.Kind: "inverter", "battery", ... "holder", "cable", "jumper"
    QString table;      // the table of the priced rows
    QString column;     // the column that names the item
    QString makerTable; // the table above whose Company names the maker; empty: no maker
};

const std::vector<PricedItems>& pricedItems();
// nullptr for a kind no catalog prices.
const PricedItems* findPricedItems(const QString& kind);
// The kinds whose prices go with the catalog (with its files, its editor), in list order.
QStringList catalogPriceKinds(const CatalogDef& def);

// The item text of a stored value of the item column: numbers as the equipment list writes them.
QString priceItemText(const QVariant& value);

struct PriceItemKey {
    QString company;
    QString item;
    bool operator<(const PriceItemKey& o) const {
        return std::tie(company, item) < std::tie(o.company, o.item);
    }
    bool operator==(const PriceItemKey& o) const = default;
};

// The key of the row of items.table with key kod; nullopt when there is no such row or its item
// is empty (a fuse without a holder).
std::optional<PriceItemKey> priceItemKey(Store& store, const PricedItems& items,
                                         const QVariant& kod);
// The keys of every row of the catalog but the row with key `except`.
std::set<PriceItemKey> priceItemKeys(Store& store, const PricedItems& items,
                                     const QVariant& except = {});

// Whether a row of the catalog other than the row with key `except` has the key. Found through
// the unique index of the item column where the column is a text; the catalogs whose item is a
// number (the cable sections, a few dozen rows) are read through.
bool hasPriceItem(Store& store, const PricedItems& items, const PriceItemKey& key,
                  const QVariant& except = {});

// Removes the price of the kind's item, if any.
void deletePrice(Store& store, const QString& kind, const PriceItemKey& key);

// The price of the item under `from` is copied to `to` (a price `to` has already stays), then the
// price under `from` goes unless another row of the catalog still has that key. Maker and item
// may both change. Runs in the caller's transaction.
void followPrice(Store& store, const PricedItems& items, const PriceItemKey& from,
                 const PriceItemKey& to);
// The same for many items in one save (a renamed maker's), with the keys the catalog has after
// it (priceItemKeys) read once for all of them.
void followPrice(Store& store, const PricedItems& items, const PriceItemKey& from,
                 const PriceItemKey& to, const std::set<PriceItemKey>& catalog);
// Drops the prices of the kind whose item the catalog no longer has (except: a row about to be
// deleted counts as gone).
void dropOrphanPrices(Store& store, const PricedItems& items, const QVariant& except = {});

} // namespace ses
