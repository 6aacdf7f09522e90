#pragma once
// The prices of an equipment list. Every row of the list is one catalog item: the catalog kind,
// the maker and the type as the catalog names them (`PriceKey`). A variant's own price of an item
// overrides the catalog's. Cables and jumpers are priced by the metre of one core: a two-core
// cable's metre costs two cores' metres, and a jumper is as long as the variant's battery needs
// (`PriceContext::jumperLength`). Plain values in and out.

#include "reports/specification.h"

#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace ses {

// The stored name of a kind ("inverter", "battery", "panel", "controller", "breaker", "fuse",
// "holder", "cable", "connector", "splitter", "jumper"), as the price tables and their files keep
// it; nullopt for a name that is none of them.
QString priceKindCode(SpecKind kind);
std::optional<SpecKind> priceKindFromCode(const QString& code);
// What the price of a kind is counted by: "шт." or "комп." like the list, "м" for the metre of one
// core of a cable or a jumper.
QString priceUnit(SpecKind kind);

struct PriceKey {
    SpecKind kind = SpecKind::Inverter;
    QString company; // empty for the catalogs without makers (cables, jumpers, connectors)
    QString item;    // the type; a cable's or a jumper's section as text ("16", "2,5")

    bool operator<(const PriceKey& o) const {
        return std::tie(kind, company, item) < std::tie(o.kind, o.company, o.item);
    }
    bool operator==(const PriceKey& o) const = default;
};

struct PriceEntry {
    double price = 0;           // per priceUnit(kind)
    QString currency;           // "руб."
    QString date;               // ISO date the price was taken, or empty
    QString source;             // where it was taken from
    std::optional<double> life; // service life, years, where stated
};

// The prices known: the catalogs' and the variant's own.
struct PriceBook {
    std::map<PriceKey, PriceEntry> catalog;
    std::map<PriceKey, PriceEntry> variant;

    // The variant's price of the item, else the catalog's; nullptr when neither has one.
    const PriceEntry* find(const PriceKey& key, bool* fromVariant = nullptr) const;
};

// The currency a price without one is taken in.
inline const QString kDefaultCurrency = QStringLiteral("руб.");

// The catalog item a row of the list is; nullopt for a row whose type the catalog lacks (a
// connector or a jumper no catalog row fits).
std::optional<PriceKey> priceKeyOf(const SpecRow& row);

// What the rows need beyond the book.
struct PriceContext {
    double jumperLength = 0.3; // one battery jumper, m
};

// The length of one battery jumper, m: terminal to terminal of two batteries standing side by
// side, the battery's width and 100 mm for the bends and lugs; 0,3 m when the width is unknown.
double jumperLengthFor(std::optional<double> batteryWidthMm);

struct PricedRow {
    SpecRow row;
    std::optional<PriceKey> key;
    std::optional<double> unitPrice; // per the row's own unit (a cable row's metre, a jumper)
    double amount = 0;               // unitPrice x quantity; 0 without a price
    QString currency;
    bool fromVariant = false; // the variant's own price
    // The price applied, copied: the rows outlive the book they were priced from.
    std::optional<PriceEntry> entry;

    bool priced() const { return unitPrice.has_value(); }
};

std::vector<PricedRow> priceRows(const std::vector<SpecRow>& rows, const PriceBook& book,
                                 const PriceContext& context = {});

struct PriceTotal {
    double sum = 0;         // over the priced rows of the one currency
    QString currency;       // the currency of the priced rows; empty when none is priced
    QStringList currencies; // every currency met, in the order met
    QStringList unpriced;   // "Kind: designation" of each row without a price
    int rows = 0;

    bool mixed() const { return currencies.size() > 1; }
    bool complete() const { return unpriced.isEmpty() && !mixed(); }
    bool any() const { return !currencies.isEmpty(); }
};

PriceTotal totalOf(const std::vector<PricedRow>& rows);

// "12 345,60": two decimals, groups of three digits parted by a space.
QString moneyText(double amount);
// The rows as a report sets them: the spaces that group a figure's digits ("14 814,00") made
// no-break, so that a narrow column never parts a sum over two lines.
std::vector<QStringList> withWholeFigures(std::vector<QStringList> rows);
// "Итого: 12 345,60 руб.", "Итого (не полностью: без цены 2 позиции из 14): ...", or the reason
// there is no total ("Итого не подсчитан: цены в разных валютах (руб., USD).", "Цены не заданы.").
QString totalText(const PriceTotal& total);

// ---------------------------------------------------------------- the list as shown

// The currency the price columns are headed by: the one currency of the priced rows, the default
// one when none is priced; empty when they differ, each figure then naming its own.
QString headingCurrency(const PriceTotal& total);
// A sum as a price column shows it: "12 345,60", or "12 345,60 USD" under a heading without a
// currency (or one of another currency).
QString moneyCell(double amount, const QString& currency, const QString& heading);
// What a total's line in a table says beside the sum: "" when complete, "без цены: 2 из 14",
// "разные валюты", "цены не заданы".
QString totalStatus(const PriceTotal& total);

// A row of the list as shown (one per kind and designation, the makers merged) priced by the
// rows keyed by maker it merges: their amounts added up, the unit price only when all of them are
// priced alike.
struct ShownPrice {
    std::vector<PriceKey> keys;      // the catalog items it merges, in the order met
    bool keyless = false;            // one of its rows is no catalog item and cannot be priced
    int parts = 0;                   // rows keyed by maker it merges
    int unpriced = 0;                // of them, the rows without a price
    QStringList unpricedMakers;      // their makers, where named
    std::optional<double> unitPrice; // per the row's unit, when all parts are priced alike
    std::optional<double> amount;    // the priced parts' sum; nullopt when none is priced or
                                     // their currencies differ
    QString currency;                // of the sum
    bool fromVariant = false;        // a part is priced by the variant's own price
    bool unitsDiffer = false;        // priced parts with different unit prices
    bool currenciesDiffer = false;

    bool priced() const { return parts > 0 && unpriced == 0; }
    // "нет цены", "нет цены: M8", "цены изготовителей различаются", "цены в разных валютах",
    // "цена варианта", joined by "; ".
    QString note() const;
};

// The price of each of `shown` (the list keyed by designation) from `byMaker` (the same
// variant's list keyed by maker, priced). The shown amounts add up to totalOf(byMaker).
std::vector<ShownPrice> priceShownRows(const std::vector<SpecRow>& shown,
                                       const std::vector<PricedRow>& byMaker);

// The screen table with its prices: the columns of specificationTable, then "Цена за ед., руб.",
// "Сумма, руб." (the heading currency; without it when the currencies differ) and "Примечание".
// A list without any price leaves its rows unmarked: its total says so once.
std::vector<QStringList> pricedSpecificationTable(const std::vector<SpecRow>& shown,
                                                  const std::vector<ShownPrice>& prices,
                                                  const QString& heading);

// The equipment-list form with "Цена за ед., руб." and "Сумма, руб." before its note, which also
// says "нет цены" (in a list with any price) or "цена варианта".
std::vector<QStringList> pricedEquipmentListTable(const std::vector<PricedRow>& rows,
                                                  const QString& heading);

// One variant of a comparison: its list as shown, the rows' prices and its total.
struct ComparedPrices {
    std::vector<SpecRow> shown;
    std::vector<ShownPrice> prices;
    PriceTotal total;
};

// The comparison with the sums: after the variants' quantity columns one sum column a variant,
// headed "<variant>, руб." ("<variant>, сумма" when its currencies differ; "нет цены" for a row
// without one, empty for every row of a variant without any price), and a last row "Итого" with
// each variant's state ("без цены: 2 из 14") under its quantities and its total under its sums.
// When none of the variants has any price, the table is comparisonTable's alone.
std::vector<QStringList> pricedComparisonTable(const std::vector<MergedSpecRow>& rows,
                                               const QStringList& variantNames,
                                               const std::vector<ComparedPrices>& prices);

} // namespace ses
