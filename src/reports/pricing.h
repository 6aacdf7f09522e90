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
    // A copy: the row outlives the book it was priced from (priceVariant's book is a temporary).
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
// "Итого: 12 345,60 руб.", "Итого (не полностью: без цены 2 позиции из 14): ...", or the reason
// there is no total ("Итого не подсчитан: цены в разных валютах (руб., USD).", "Цены не заданы.").
QString totalText(const PriceTotal& total);

} // namespace ses
