#pragma once
// The lines of a file of prices, checked as both the catalogs' import (price.csv beside a
// catalog's tables) and the table import of `price` check them: on its own, a line needs a kind
// the file may price, an item, a price that is a number not below zero, texts within their
// widths, an ISO date, a life of some years or none, and an item priced once in the file; against
// the catalogs, its item under its maker. Every refusal names the field. Written, a line's maker
// is an empty text, never null (see kPriceKeyIs).

#include "data/catalog_prices.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <set>

namespace ses {

class Store;

struct PriceLine {
    int line = 0;
    QString kind;
    PriceItemKey key;
    double price = 0;
    QVariant currency, date, source, life; // null when not given
};

class PriceLineCheck {
public:
    // header: the file's columns; kinds: those it may price; extra: columns allowed beside the
    // price's own (the table import's Kod).
    PriceLineCheck(const QStringList& header, const QStringList& kinds,
                   const QStringList& extra = {});
    // What keeps the file from being read: a column that is not a price's, a missing Kind, Item
    // or Price; each a sentence. Empty when the lines can be read.
    const QStringList& headerRefusals() const { return m_headerRefusals; }
    // The line as a price, or nullopt with `why` set.
    std::optional<PriceLine> check(const QStringList& row, int line, QString& why);

private:
    // The price file's columns, as kPriceFileColumns lists them.
    enum Column { Kind, Company, Item, Price, Currency, PriceDate, Source, Life, ColumnCount };
    QString at(const QStringList& row, Column column) const;

    QStringList m_kinds, m_headerRefusals;
    int m_at[ColumnCount];    // each column's place in the file's lines; -1: not in the file
    int m_width[ColumnCount]; // the text columns' widths, characters; 0: not a text
    // The first line of each kind, maker and item: the key is kept, not the line, so that a long
    // file is checked in the memory of its keys.
    struct Seen {
        QString kind;
        PriceItemKey key;
        bool operator==(const Seen& o) const = default;
        friend size_t qHash(const Seen& s, size_t seed = 0) {
            return qHashMulti(seed, s.kind, s.key.company, s.key.item);
        }
    };
    QHash<Seen, int> m_seen;
};

// The items the catalogs of the kinds have, read once: every row's key and the makers above.
class PricedCatalog {
public:
    PricedCatalog(Store& store, const QStringList& kinds);
    // Empty when the catalog has the line's item under its maker; else why not.
    QString refusal(const PriceLine& p) const;

private:
    struct Items {
        bool withMakers = false;
        std::set<QString> makers;
        std::set<PriceItemKey> keys;
    };
    std::map<QString, Items> m_kinds;
};

// Writes the line's price as a new row of `price`, with the key given (null: the next one).
void insertPrice(Store& store, const PriceLine& p, const QVariant& kod = {});

} // namespace ses
