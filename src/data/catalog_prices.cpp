/*
 * Keeps the price table in step with the catalog's item rows, one item kind at a time. Each kind
 * names an item table, the column that identifies an item and, optionally, a maker table up its
 * master chain, and a price is keyed by kind, maker's Company and the item's text. keySelect turns
 * that description into one query of (maker, item, Kod) rows. The key lookups, the moving of a
 * price when an item is renamed and the removal of prices whose item is gone all read through that
 * query.
 */
#include "data/catalog_prices.h"

#include "data/optional_number.h"
#include "data/schema.h"
#include "data/statements.h"
#include "data/store.h"
#include "lib/numbers.h"

#include <QSqlQuery>

namespace ses {

namespace {

QString quoted(const QString& name) {
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// SELECT <maker>, <item>, <key> FROM the item table joined up to its maker table.
QString keySelect(const PricedItems& items) {
    QString from = quoted(items.table) + QStringLiteral(" t0");
    QString maker = QStringLiteral("''");
    if (!items.makerTable.isEmpty()) {
        const TableDef* t = findTable(items.table);
        int level = 0;
        while (t && t->hasMaster()) {
            ++level;
            from += QStringLiteral(" JOIN %1 t%2 ON t%2.\"Kod\" = t%3.\"Kod0\"")
                        .arg(quoted(t->master))
                        .arg(level)
                        .arg(level - 1);
            if (t->master == items.makerTable)
                break;
            t = findTable(t->master);
        }
        maker = QStringLiteral("t%1.\"Company\"").arg(level);
    }
    return QStringLiteral("SELECT %1, t0.%2, t0.\"Kod\" FROM %3")
        .arg(maker, quoted(items.column), from);
}

const QString kPriceColumns =
    QStringLiteral("Kind, Company, Item, Price, Currency, PriceDate, Source, Life");

} // namespace

const std::vector<PricedItems>& pricedItems() {
    // Fuse and holder read the same table but are priced by different columns, so one row can
    // carry two prices.
    static const std::vector<PricedItems> list = {
        {QStringLiteral("inverter"), QStringLiteral("Invert1"), QStringLiteral("Name"),
         QStringLiteral("Invert0")},
        {QStringLiteral("battery"), QStringLiteral("akb2"), QStringLiteral("Name"),
         QStringLiteral("akb0")},
        {QStringLiteral("panel"), QStringLiteral("SunPanel1"), QStringLiteral("Tip"),
         QStringLiteral("SunPanel0")},
        {QStringLiteral("controller"), QStringLiteral("Controller1"), QStringLiteral("Tip"),
         QStringLiteral("Controller0")},
        {QStringLiteral("breaker"), QStringLiteral("AV1"), QStringLiteral("Name"),
         QStringLiteral("AV0")},
        {QStringLiteral("fuse"), QStringLiteral("Pr1"), QStringLiteral("Name"),
         QStringLiteral("Pr0")},
        {QStringLiteral("holder"), QStringLiteral("Pr1"), QStringLiteral("NameDerzh"),
         QStringLiteral("Pr0")},
        {QStringLiteral("cable"), QStringLiteral("kl"), QStringLiteral("Sech"), QString()},
        {QStringLiteral("jumper"), QStringLiteral("perem"), QStringLiteral("Sech"), QString()},
        {QStringLiteral("connector"), QStringLiteral("mc"), QStringLiteral("Tip"), QString()},
        {QStringLiteral("splitter"), QStringLiteral("mc_y"), QStringLiteral("Tip"), QString()},
    };
    return list;
}

const PricedItems* findPricedItems(const QString& kind) {
    for (const PricedItems& p : pricedItems())
        if (p.kind == kind)
            return &p;
    return nullptr;
}

QStringList catalogPriceKinds(const CatalogDef& def) {
    QStringList kinds;
    for (const PricedItems& p : pricedItems())
        if (def.tables.contains(p.table))
            kinds << p.kind;
    return kinds;
}

QString priceItemText(const QVariant& value) {
    return storedText(value);
}

std::optional<PriceItemKey> priceItemKey(Store& store, const PricedItems& items,
                                         const QVariant& kod) {
    // Answers nothing both for a missing row and for an item whose text is empty, so an unnamed
    // item never gets a price key.
    QSqlQuery q = store.select(keySelect(items) + QStringLiteral(" WHERE t0.\"Kod\" = ?"), {kod});
    if (!q.next())
        return std::nullopt;
    PriceItemKey key{q.value(0).toString(), priceItemText(q.value(1))};
    if (key.item.isEmpty())
        return std::nullopt;
    return key;
}

std::set<PriceItemKey> priceItemKeys(Store& store, const PricedItems& items,
                                     const QVariant& except) {
    std::set<PriceItemKey> keys;
    EngineQuery q(store, keySelect(items));
    while (q.next()) {
        // except is a Kod whose row is left out, so its current values do not count as still
        // present in the catalog.
        if (!except.isNull() && q.value(2).toLongLong() == except.toLongLong())
            continue;
        PriceItemKey key{q.text(0), priceItemText(q.value(1))};
        if (!key.item.isEmpty())
            keys.insert(std::move(key));
    }
    return keys;
}

bool hasPriceItem(Store& store, const PricedItems& items, const PriceItemKey& key,
                  const QVariant& except) {
    const TableDef& t = *findTable(items.table);
    const bool text = t.column(items.column)->type == ColType::Text;
    QString sql = keySelect(items);
    QVariantList binds;
    // Only a text column is narrowed in SQL. Any other column is read in full and compared through
    // priceItemText, so the stored value and the key's text are matched in the same form.
    if (text) {
        sql += QStringLiteral(" WHERE t0.%1 = ?").arg(quoted(items.column));
        binds << key.item;
    }
    EngineQuery q(store, sql, binds);
    while (q.next()) {
        if (!except.isNull() && q.value(2).toLongLong() == except.toLongLong())
            continue;
        if (q.text(0) == key.company && priceItemText(q.value(1)) == key.item)
            return true;
    }
    return false;
}

void deletePrice(Store& store, const QString& kind, const PriceItemKey& key) {
    // The binds follow kPriceKeyIs in the order kind, company, item.
    engineWriteOrFail(store, QStringLiteral("DELETE FROM price WHERE ") + kPriceKeyIs,
                      {kind, key.company, key.item});
}

namespace {

void movePrice(Store& store, const PricedItems& items, const PriceItemKey& from,
               const PriceItemKey& to, bool fromStays) {
    if (from == to)
        return;
    // Copies the row of from under the key of to. OR IGNORE leaves the row alone when the insert
    // hits a constraint, and IFNULL stores a null company as ''. The first two binds fill the new
    // Company and Item, and the last three fill kPriceKeyIs.
    engineWriteOrFail(store,
                      QStringLiteral("INSERT OR IGNORE INTO price (%1) SELECT Kind, IFNULL(?, ''), "
                                     "?, Price, Currency, PriceDate, Source, Life FROM price "
                                     "WHERE %2")
                          .arg(kPriceColumns, kPriceKeyIs),
                      {to.company, to.item, items.kind, from.company, from.item});
    // The old price is kept while another catalog row still has the old key.
    if (!fromStays)
        deletePrice(store, items.kind, from);
}

} // namespace

void followPrice(Store& store, const PricedItems& items, const PriceItemKey& from,
                 const PriceItemKey& to) {
    if (from == to)
        return;
    // Asks the store whether any row still carries from after the change.
    movePrice(store, items, from, to, hasPriceItem(store, items, from));
}

void followPrice(Store& store, const PricedItems& items, const PriceItemKey& from,
                 const PriceItemKey& to, const std::set<PriceItemKey>& catalog) {
    // Takes the catalog's keys from the caller rather than querying for each item. The from == to
    // case is left to movePrice.
    movePrice(store, items, from, to, catalog.contains(from));
}

void dropOrphanPrices(Store& store, const PricedItems& items, const QVariant& except) {
    const std::set<PriceItemKey> keys = priceItemKeys(store, items, except);
    std::vector<PriceItemKey> gone;
    {
        EngineQuery q(store, QStringLiteral("SELECT Company, Item FROM price WHERE Kind = ?"),
                      {items.kind});
        while (q.next()) {
            PriceItemKey key{q.text(0), q.text(1)};
            if (!keys.contains(key))
                gone.push_back(std::move(key));
        }
    }
    for (const PriceItemKey& key : gone)
        deletePrice(store, items.kind, key);
}

} // namespace ses
