/*
 * Reads and writes the catalogs' prices and a variant's own prices, and checks prices typed by the
 * user. readInto is the single reader: readPriceBook and catalogPrice both go through it to build
 * maps keyed by kind, maker and item. Each write deletes the item's rows and inserts the new one
 * inside one transaction. priceVariant chains the variant's specification, its price book and its
 * jumper length into priceRows and totalOf. parsePriceText and checkPriceEntry turn typed text
 * into a PriceEntry or a message.
 */
#include "reports/price_store.h"

#include "data/catalog_prices.h"
#include "data/data_module.h"
#include "data/optional_number.h"
#include "data/store.h"
#include "lib/numbers.h"
#include "lib/text_checks.h"
#include "reports/variant_equipment.h"

#include <QSqlQuery>

namespace ses {

namespace {

// The order matters: readInto reads the columns by position (0 kind, 1 company, 2 item, 3 price …
// 7 life), and both INSERTs bind their values in this order.
const QString kColumns =
    QStringLiteral("Kind, Company, Item, Price, Currency, PriceDate, Source, Life");

// Reads the rows of `sql` (selecting kColumns) into `into`; rows of an unknown kind are skipped.
// The values are read in place through the engine: the whole price book is read each time a
// catalog editor shows its prices anew, tens of thousands of rows for a large catalog.
void readInto(TDataModule1& dm, const QString& sql, const QVariantList& binds,
              std::map<PriceKey, PriceEntry>& into) {
    EngineQuery q(dm.store(), sql, binds);
    while (q.next()) {
        // Rows with an unknown kind code or without a readable price are skipped without notice.
        const std::optional<SpecKind> kind = priceKindFromCode(q.text(0));
        const std::optional<double> price = q.number(3);
        if (!kind || !price)
            continue;
        PriceEntry e;
        e.price = *price;
        e.currency = q.text(4);
        e.date = q.text(5);
        e.source = q.text(6);
        e.life = q.number(7);
        // insert_or_assign lets a later row of the same key replace an earlier one, so under ORDER
        // BY Kod the row with the highest Kod wins.
        into.insert_or_assign({*kind, q.text(1), q.text(2)}, std::move(e));
    }
}

// Kind code, company and item, in the column order of kColumns.
QVariantList keyBinds(const PriceKey& key) {
    return {priceKindCode(key.kind), key.company, key.item};
}

// An empty text or an absent number is written as NULL, not as '' or 0.
QVariant orNull(const QString& s) {
    return s.isEmpty() ? QVariant() : QVariant(s);
}

QVariant orNull(const std::optional<double>& x) {
    return x ? QVariant(*x) : QVariant();
}

} // namespace

PriceBook readPriceBook(TDataModule1& dm, qint64 variantKey) {
    PriceBook book;
    readInto(dm, QStringLiteral("SELECT %1 FROM price ORDER BY Kod").arg(kColumns), {},
             book.catalog);
    // A key of 0 or below reads the catalog alone and leaves book.variant empty.
    if (variantKey > 0)
        readInto(
            dm,
            QStringLiteral("SELECT %1 FROM proj_price WHERE Kod0 = ? ORDER BY Kod").arg(kColumns),
            {variantKey}, book.variant);
    return book;
}

std::optional<PriceEntry> catalogPrice(TDataModule1& dm, const PriceKey& key) {
    std::map<PriceKey, PriceEntry> found;
    readInto(dm, QStringLiteral("SELECT %1 FROM price WHERE %2").arg(kColumns, kPriceKeyIs),
             keyBinds(key), found);
    // The query is filtered to one key, so begin() is that item's price; among duplicate rows, the
    // last one read wins.
    if (found.empty())
        return std::nullopt;
    return found.begin()->second;
}

void setCatalogPrice(TDataModule1& dm, const PriceKey& key,
                     const std::optional<PriceEntry>& entry) {
    Store& store = dm.store();
    Transaction tr(store);
    // Delete-then-insert replaces any number of rows for the key, duplicates included, with at
    // most one row. With nullopt the write stops after the delete.
    store.exec(QStringLiteral("DELETE FROM price WHERE ") + kPriceKeyIs, keyBinds(key));
    if (entry) {
        QVariantList binds = keyBinds(key);
        binds << entry->price << orNull(entry->currency) << orNull(entry->date)
              << orNull(entry->source) << orNull(entry->life);
        // IFNULL on the company placeholder stores a null company as an empty string instead of
        // NULL.
        store.exec(QStringLiteral("INSERT INTO price (%1) VALUES (?, IFNULL(?, ''), ?, ?, ?, ?, ?, "
                                  "?)")
                       .arg(kColumns),
                   binds);
    }
    tr.commit();
}

void setVariantPrice(TDataModule1& dm, qint64 variantKey, const PriceKey& key,
                     const std::optional<PriceEntry>& entry) {
    Store& store = dm.store();
    Transaction tr(store);
    QVariantList where{variantKey};
    where += keyBinds(key);
    // The delete is scoped by Kod0, so only this variant's override is removed and the catalog's
    // price applies again.
    store.exec(QStringLiteral("DELETE FROM proj_price WHERE Kod0 = ? AND ") + kPriceKeyIs, where);
    if (entry) {
        QVariantList binds = where;
        binds << entry->price << orNull(entry->currency) << orNull(entry->date)
              << orNull(entry->source) << orNull(entry->life);
        store.exec(
            QStringLiteral(
                "INSERT INTO proj_price (Kod0, %1) VALUES (?, ?, IFNULL(?, ''), ?, ?, ?, ?, ?, ?)")
                .arg(kColumns),
            binds);
    }
    tr.commit();
}

PriceContext variantPriceContext(TDataModule1& dm, qint64 variantKey) {
    // The battery's width from its catalog entry: maker, then the battery's name.
    QSqlQuery q = dm.store().select(
        QStringLiteral("SELECT a2.S FROM project1 p JOIN akb0 a0 ON a0.Company = p.Company_AKB "
                       "JOIN akb1 a1 ON a1.Kod0 = a0.Kod JOIN akb2 a2 ON a2.Kod0 = a1.Kod "
                       "AND a2.Name = p.Name_AKB WHERE p.Kod = ? ORDER BY a2.Kod LIMIT 1"),
        {variantKey});
    PriceContext c;
    // With no matching battery, or a width that is missing or not positive, the length falls back
    // to jumperLengthFor's 0.3 m.
    c.jumperLength = jumperLengthFor(q.next() ? optionalNumber(q.value(0)) : std::nullopt);
    return c;
}

VariantPricing priceVariant(TDataModule1& dm, qint64 variantKey) {
    VariantPricing p;
    p.rows = priceRows(variantSpecification(dm, variantKey, true), readPriceBook(dm, variantKey),
                       variantPriceContext(dm, variantKey));
    p.total = totalOf(p.rows);
    return p;
}

PriceInput parsePriceText(const QString& text) {
    QString t = text.trimmed();
    // Both the ordinary space and the no-break space are dropped, so "1 250,50" reaches
    // parseNumber as "1250,50".
    t.remove(QChar(' '));
    t.remove(QChar(0x00A0));
    if (t.isEmpty())
        return {std::nullopt, QStringLiteral("Введите цену.")};
    const std::optional<double> value = parseNumber(t);
    if (!value)
        return {std::nullopt, QStringLiteral("Цена \"") + text.trimmed() +
                                  QStringLiteral("\" не является числом.")};
    // Zero is accepted; only negative prices are refused.
    if (*value < 0)
        return {std::nullopt, QStringLiteral("Цена не может быть отрицательной.")};
    return {value, QString()};
}

PriceEntryInput checkPriceEntry(const QString& price, const QString& currency,
                                const QString& source, const QString& life, const QString& date) {
    const PriceInput p = parsePriceText(price);
    // Checks stop at the first failure; a price error is passed on unchanged.
    if (!p.value)
        return {std::nullopt, p.error};
    PriceEntry e;
    e.price = *p.value;
    // A blank currency becomes kDefaultCurrency before the length check. Lengths are measured by
    // textWidth, not QString::size.
    e.currency = currency.trimmed().isEmpty() ? kDefaultCurrency : currency.trimmed();
    if (textWidth(e.currency) > 10)
        return {std::nullopt, QStringLiteral("Обозначение валюты \"") + e.currency +
                                  QStringLiteral("\" длиннее 10 символов.")};
    e.source = source.trimmed();
    if (textWidth(e.source) > 120)
        return {
            std::nullopt,
            QStringLiteral("Источник цены длиннее 120 символов (%1).").arg(textWidth(e.source))};
    const QString years = life.trimmed();
    // An empty field leaves life unset; any other text must parse to a number above zero.
    if (!years.isEmpty()) {
        const std::optional<double> value = parseNumber(years);
        if (!value || !(*value > 0))
            return {std::nullopt, QStringLiteral("Срок службы \"") + years +
                                      QStringLiteral("\" должен быть числом лет больше нуля.")};
        e.life = value;
    }
    // The date is stored as given, without any check.
    e.date = date;
    return {e, QString()};
}

} // namespace ses
