/*
 * Prices an equipment list and builds the priced tables. Each SpecRow gets a PriceKey from
 * priceKeyOf, and the PriceBook gives the variant's entry or else the catalog's. priceRows turns
 * that entry into a unit price and an amount, and totalOf adds them up only when every priced row
 * shares one currency. For lists that merge makers, priceShownRows folds the maker-level rows into
 * one ShownPrice per kind and designation. The table builders then add price columns headed by
 * headingCurrency, and moneyCell names a figure's currency only when it differs from the heading.
 */
#include "reports/pricing.h"

#include "lib/numbers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <map>

namespace ses {

namespace {

struct KindCode {
    SpecKind kind;
    const char* code;
};
// These codes are what the price tables store in Kind. readInto skips rows whose code is not
// listed here, so a stored row with an unlisted code is never read.
constexpr KindCode kCodes[] = {
    {SpecKind::Inverter, "inverter"},   {SpecKind::Battery, "battery"},
    {SpecKind::Panel, "panel"},         {SpecKind::Controller, "controller"},
    {SpecKind::Breaker, "breaker"},     {SpecKind::Fuse, "fuse"},
    {SpecKind::Holder, "holder"},       {SpecKind::Cable, "cable"},
    {SpecKind::Connector, "connector"}, {SpecKind::Splitter, "splitter"},
    {SpecKind::Jumper, "jumper"},
};

// "16" of "1x16 мм2", "2x16 мм2" or "16 мм2".
QString sectionOf(const QString& designation) {
    // Only a "1x"/"2x" prefix and a " мм2" suffix are removed: "2x16 мм2" gives "16", and any
    // other form passes through unchanged.
    QString s = designation;
    if (s.startsWith(QStringLiteral("1x")) || s.startsWith(QStringLiteral("2x")))
        s = s.mid(2);
    if (s.endsWith(QStringLiteral(" мм2")))
        s.chop(4);
    return s;
}

// Only cables whose designation starts with "2x" count as two-core; their metre costs twice the
// one-core price.
bool twoCore(const SpecRow& row) {
    return row.kind == SpecKind::Cable && row.designation.startsWith(QStringLiteral("2x"));
}

} // namespace

QString priceKindCode(SpecKind kind) {
    for (const KindCode& k : kCodes)
        if (k.kind == kind)
            return QString::fromLatin1(k.code);
    return {};
}

std::optional<SpecKind> priceKindFromCode(const QString& code) {
    for (const KindCode& k : kCodes)
        if (code == QLatin1String(k.code))
            return k.kind;
    return std::nullopt;
}

QString priceUnit(SpecKind kind) {
    return kind == SpecKind::Jumper ? QStringLiteral("м") : specUnit(kind);
}

const PriceEntry* PriceBook::find(const PriceKey& key, bool* fromVariant) const {
    // The variant's override wins. fromVariant is written on every path, and is false when nothing
    // is found.
    if (const auto v = variant.find(key); v != variant.end()) {
        if (fromVariant)
            *fromVariant = true;
        return &v->second;
    }
    if (fromVariant)
        *fromVariant = false;
    const auto c = catalog.find(key);
    return c == catalog.end() ? nullptr : &c->second;
}

std::optional<PriceKey> priceKeyOf(const SpecRow& row) {
    // Connectors, splitters and jumpers flagged as not in the catalog get no key and stay
    // unpriced; other flagged kinds are still keyed.
    if (row.notInCatalog && (row.kind == SpecKind::Connector || row.kind == SpecKind::Splitter ||
                             row.kind == SpecKind::Jumper))
        return std::nullopt;
    switch (row.kind) {
    case SpecKind::Cable:
    case SpecKind::Jumper:
        // Cables and jumpers are keyed by section alone, without a maker, so "1x16 мм2" and "2x16
        // мм2" share the item "16".
        return PriceKey{row.kind, QString(), sectionOf(row.designation)};
    case SpecKind::Connector:
    case SpecKind::Splitter:
        return PriceKey{row.kind, QString(), row.type};
    default:
        // Every other kind is keyed by maker and type, so two makers of the same type have
        // separate prices.
        return PriceKey{row.kind, row.maker, row.type};
    }
}

double jumperLengthFor(std::optional<double> batteryWidthMm) {
    // A width of 500 mm gives (500 + 100) / 1000 = 0.6 m. A width that is missing, zero, negative
    // or NaN gives 0.3 m.
    if (!batteryWidthMm || !(*batteryWidthMm > 0))
        return 0.3;
    return (*batteryWidthMm + 100) / 1000;
}

std::vector<PricedRow> priceRows(const std::vector<SpecRow>& rows, const PriceBook& book,
                                 const PriceContext& context) {
    std::vector<PricedRow> out;
    out.reserve(rows.size());
    for (const SpecRow& r : rows) {
        PricedRow p;
        p.row = r;
        p.key = priceKeyOf(r);
        if (p.key)
            if (const PriceEntry* e = book.find(*p.key, &p.fromVariant))
                p.entry = *e;
        if (p.entry) {
            double unit = p.entry->price;
            // A two-core cable at 50 per core metre costs 100 per metre. A jumper at 400 per metre
            // with length 0.6 costs 240 each. The amount is then the unit price × quantity.
            if (twoCore(r))
                unit *= 2;
            else if (r.kind == SpecKind::Jumper)
                unit *= context.jumperLength;
            p.unitPrice = unit;
            p.amount = unit * r.quantity;
            // An entry without a currency counts as kDefaultCurrency, so every priced row carries
            // a non-empty currency.
            p.currency = p.entry->currency.isEmpty() ? kDefaultCurrency : p.entry->currency;
        } else {
            // An unpriced row never claims the variant's price.
            p.fromVariant = false;
        }
        out.push_back(std::move(p));
    }
    return out;
}

PriceTotal totalOf(const std::vector<PricedRow>& rows) {
    PriceTotal t;
    t.rows = int(rows.size());
    for (const PricedRow& r : rows) {
        if (!r.priced()) {
            t.unpriced << r.row.kindName() + QStringLiteral(": ") + r.row.designation;
            continue;
        }
        if (!t.currencies.contains(r.currency))
            t.currencies << r.currency;
        t.sum += r.amount;
    }
    // A sum only means something in one currency. With two or more currencies it is reset to 0.
    // With none it stays 0 and the currency stays empty. Rows in руб. and USD give sum 0 and
    // currencies "руб., USD".
    if (t.currencies.size() == 1)
        t.currency = t.currencies.front();
    else
        t.sum = 0;
    return t;
}

QString moneyText(double amount) {
    // Kopecks rounded half away from zero, then the whole part grouped by three.
    const double cents = std::round(std::abs(amount) * 100);
    const qint64 whole = qint64(cents / 100);
    const int frac = int(cents - double(whole) * 100);
    QString digits = QString::number(whole);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QChar(' '));
    // The sign is dropped when the rounded value is zero, so -0.004 shows as "0,00".
    const QString sign = amount < 0 && cents > 0 ? QStringLiteral("-") : QString();
    return sign + digits + QLatin1Char(',') + QStringLiteral("%1").arg(frac, 2, 10, QChar('0'));
}

std::vector<QStringList> withWholeFigures(std::vector<QStringList> rows) {
    // Matches a space that follows a digit and precedes exactly three digits and then a non-digit
    // or the end. It is applied to every cell, not only the money columns.
    static const QRegularExpression group(QStringLiteral("(?<=\\d) (?=\\d{3}(?:\\D|$))"));
    for (QStringList& row : rows)
        for (QString& cell : row)
            cell.replace(group, QString(QChar(0x00A0)));
    return rows;
}

QString totalText(const PriceTotal& t) {
    // Mixed currencies are checked before missing prices, so a list priced in two currencies never
    // reports that no price is set.
    if (t.mixed())
        return QStringLiteral("Итог не подсчитан: цены заданы в разных валютах (") +
               t.currencies.join(QStringLiteral(", ")) + QStringLiteral(").");
    if (!t.any())
        return QStringLiteral("Итог не подсчитан: цены не заданы.");
    QString head = QStringLiteral("Итого");
    if (!t.unpriced.isEmpty())
        head += QStringLiteral(" (неполный: без цены %1 из %2 %3)")
                    .arg(t.unpriced.size())
                    .arg(t.rows)
                    .arg(t.rows % 10 == 1 && t.rows % 100 != 11 ? QStringLiteral("позиции")
                                                                : QStringLiteral("позиций"));
    return head + QStringLiteral(": ") + moneyText(t.sum) + QLatin1Char(' ') + t.currency;
}

QString headingCurrency(const PriceTotal& t) {
    if (t.mixed())
        return {};
    // With no priced row the columns still carry the default currency; only mixed currencies leave
    // the heading empty.
    return t.any() ? t.currency : kDefaultCurrency;
}

QString moneyCell(double amount, const QString& currency, const QString& heading) {
    const QString money = moneyText(amount);
    return currency == heading ? money : money + QLatin1Char(' ') + currency;
}

QString totalStatus(const PriceTotal& t) {
    if (t.mixed())
        return QStringLiteral("разные валюты");
    if (!t.any())
        return QStringLiteral("цены не заданы");
    if (!t.unpriced.isEmpty())
        return QStringLiteral("без цены: %1 из %2").arg(t.unpriced.size()).arg(t.rows);
    return {};
}

QString ShownPrice::note() const {
    QStringList parts;
    if (unpriced > 0) {
        // The local list shadows the member count, hence this->parts. Makers are named only when
        // some parts are priced and the unpriced ones have makers.
        if (unpriced == this->parts || unpricedMakers.isEmpty())
            parts << QStringLiteral("нет цены");
        else
            parts << QStringLiteral("нет цены: ") + unpricedMakers.join(QStringLiteral(", "));
    }
    // Different currencies outrank different unit prices, so the two notes never appear together.
    if (currenciesDiffer)
        parts << QStringLiteral("цены в разных валютах");
    else if (unitsDiffer)
        parts << QStringLiteral("цены изготовителей различаются");
    if (fromVariant)
        parts << QStringLiteral("цена варианта");
    return parts.join(QStringLiteral("; "));
}

std::vector<ShownPrice> priceShownRows(const std::vector<SpecRow>& shown,
                                       const std::vector<PricedRow>& byMaker) {
    std::map<std::pair<SpecKind, QString>, size_t> index;
    // emplace keeps the first index of a repeated kind and designation, so a later duplicate shown
    // row receives no price.
    for (size_t i = 0; i < shown.size(); ++i)
        index.emplace(std::make_pair(shown[i].kind, shown[i].designation), i);
    std::vector<ShownPrice> out(shown.size());
    // The sum is kept apart from the shown figure until the currencies are known to agree.
    std::vector<double> sums(shown.size(), 0);
    for (const PricedRow& p : byMaker) {
        const auto found = index.find({p.row.kind, p.row.designation});
        // Maker rows that match no shown row do not count toward any shown price.
        if (found == index.end())
            continue;
        ShownPrice& s = out[found->second];
        ++s.parts;
        if (!p.key)
            s.keyless = true;
        else if (std::find(s.keys.begin(), s.keys.end(), *p.key) == s.keys.end())
            s.keys.push_back(*p.key);
        if (!p.priced()) {
            ++s.unpriced;
            if (!p.row.maker.isEmpty() && !s.unpricedMakers.contains(p.row.maker))
                s.unpricedMakers << p.row.maker;
            continue;
        }
        s.fromVariant = s.fromVariant || p.fromVariant;
        // Every priced row has a currency (priceRows supplies a default), so an empty currency
        // means no priced part has been seen yet.
        const bool first = s.currency.isEmpty();
        if (first) {
            s.currency = p.currency;
            s.unitPrice = p.unitPrice;
        } else {
            if (p.currency != s.currency)
                s.currenciesDiffer = true;
            // Each unit price is compared by sameValue with the first priced part's unit price.
            if (!sameValue(*p.unitPrice, s.unitPrice.value_or(*p.unitPrice)))
                s.unitsDiffer = true;
        }
        // Two makers at 100 with quantities 2 and 3 give amount 500 and unit price 100. If the
        // second costs 120, the amount is 560, the unit price is dropped and the note says "цены
        // изготовителей различаются".
        sums[found->second] += p.amount;
    }
    for (size_t i = 0; i < out.size(); ++i) {
        ShownPrice& s = out[i];
        // A row with no priced part keeps amount unset and has no currency.
        if (s.currency.isEmpty())
            continue;
        // Sums in different currencies are not added: amount stays unset and the currency is
        // cleared.
        if (s.currenciesDiffer) {
            s.currency.clear();
            s.unitPrice.reset();
            continue;
        }
        s.amount = sums[i];
        // A unit price stands for the whole row only when every part is priced and all are priced
        // alike.
        if (s.unitsDiffer || s.unpriced > 0)
            s.unitPrice.reset();
    }
    return out;
}

namespace {

QString priceTitle(const QString& what, const QString& heading) {
    // With no heading currency the title has no suffix: "Сумма" instead of "Сумма, руб.".
    return heading.isEmpty() ? what : what + QStringLiteral(", ") + heading;
}

} // namespace

std::vector<QStringList> pricedSpecificationTable(const std::vector<SpecRow>& shown,
                                                  const std::vector<ShownPrice>& prices,
                                                  const QString& heading) {
    // out holds the header, then one line per shown row, so shown row i is out[i + 1].
    std::vector<QStringList> out = specificationTable(shown);
    out.front() << priceTitle(QStringLiteral("Цена за ед."), heading)
                << priceTitle(QStringLiteral("Сумма"), heading) << QStringLiteral("Примечание");
    // A list without any price says so once, in its total, not on every row.
    const bool any = std::any_of(prices.begin(), prices.end(),
                                 [](const ShownPrice& p) { return p.parts > p.unpriced; });
    // Bounded by both vectors; if prices is shorter, the remaining lines get no price cells at
    // all.
    for (size_t i = 0; i < shown.size() && i < prices.size(); ++i) {
        const ShownPrice& p = prices[i];
        QStringList& line = out[i + 1];
        line << (p.unitPrice ? moneyCell(*p.unitPrice, p.currency, heading) : QString())
             << (p.amount ? moneyCell(*p.amount, p.currency, heading) : QString())
             << (any ? p.note() : QString());
    }
    return out;
}

std::vector<QStringList> pricedEquipmentListTable(const std::vector<PricedRow>& rows,
                                                  const QString& heading) {
    std::vector<SpecRow> plain;
    plain.reserve(rows.size());
    for (const PricedRow& r : rows)
        plain.push_back(r.row);
    std::vector<QStringList> out = equipmentListTable(plain);
    // The note stays the form's last column; the prices stand before it.
    const auto insert = [](QStringList& line, const QString& unit, const QString& sum) {
        // Inserting twice at size() - 1 gives the order unit, sum, note, because the second insert
        // lands between the first and the note.
        line.insert(line.size() - 1, unit);
        line.insert(line.size() - 1, sum);
    };
    insert(out.front(), priceTitle(QStringLiteral("Цена за ед."), heading),
           priceTitle(QStringLiteral("Сумма"), heading));
    const bool any =
        std::any_of(rows.begin(), rows.end(), [](const PricedRow& r) { return r.priced(); });
    for (size_t i = 0; i < rows.size(); ++i) {
        const PricedRow& r = rows[i];
        QStringList& line = out[i + 1];
        QStringList notes;
        // An existing note from the form is kept, and the price note follows it after "; ".
        if (!line.back().isEmpty())
            notes << line.back();
        // As in pricedSpecificationTable, "нет цены" appears only when some row in the list is
        // priced.
        if (!r.priced() && any)
            notes << QStringLiteral("нет цены");
        else if (r.fromVariant)
            notes << QStringLiteral("цена варианта");
        line.back() = notes.join(QStringLiteral("; "));
        if (r.priced())
            insert(line, moneyCell(*r.unitPrice, r.currency, heading),
                   moneyCell(r.amount, r.currency, heading));
        else
            insert(line, QString(), QString());
    }
    return out;
}

std::vector<QStringList> pricedComparisonTable(const std::vector<MergedSpecRow>& rows,
                                               const QStringList& variantNames,
                                               const std::vector<ComparedPrices>& prices) {
    std::vector<QStringList> out = comparisonTable(rows, variantNames);
    // Without a price in any of the variants the sums would be empty columns: the quantities are
    // all there is to compare.
    const size_t n = std::any_of(prices.begin(), prices.end(),
                                 [](const ComparedPrices& p) { return p.total.any(); })
                         ? prices.size()
                         : 0;
    QStringList headings;
    // Each variant maps kind and designation to its shown row, the same way priceShownRows matches
    // rows.
    std::vector<std::map<std::pair<SpecKind, QString>, size_t>> index(n);
    for (size_t v = 0; v < n; ++v) {
        headings << headingCurrency(prices[v].total);
        for (size_t i = 0; i < prices[v].shown.size(); ++i)
            index[v].emplace(
                std::make_pair(prices[v].shown[i].kind, prices[v].shown[i].designation), i);
    }

    // The sums after all the quantities, each headed by its variant and currency.
    for (size_t v = 0; v < n; ++v) {
        // A variant without a name heads its column with an empty name before the comma.
        const QString name = v < size_t(variantNames.size()) ? variantNames[int(v)] : QString();
        out.front() << name + QStringLiteral(", ") +
                           (headings[int(v)].isEmpty() ? QStringLiteral("сумма")
                                                       : headings[int(v)]);
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        const MergedSpecRow& m = rows[r];
        for (size_t v = 0; v < n; ++v) {
            QString sum;
            const auto found = index[v].find({m.kind, m.designation});
            // A variant without any price says so in its total only.
            if (prices[v].total.any() && found != index[v].end() &&
                found->second < prices[v].prices.size()) {
                const ShownPrice& p = prices[v].prices[found->second];
                // Mixed currencies mark the cell. A row with no priced part says "нет цены". A
                // partly priced row shows its priced sum followed by " + нет цены".
                if (p.currenciesDiffer)
                    sum = QStringLiteral("разные валюты");
                else if (!p.amount)
                    sum = QStringLiteral("нет цены");
                else {
                    sum = moneyCell(*p.amount, p.currency, headings[int(v)]);
                    if (p.unpriced > 0)
                        sum += QStringLiteral(" + нет цены");
                }
            }
            out[r + 1] << sum;
        }
    }
    // When no variant has a price, no total row is added either.
    if (n == 0)
        return out;
    // "Итого" and two empty cells, then one status per variant, then one total per variant. A
    // total cell is empty when that variant is unpriced or mixed.
    QStringList total{QStringLiteral("Итого"), QString(), QString()};
    for (size_t v = 0; v < n; ++v)
        total << totalStatus(prices[v].total);
    for (size_t v = 0; v < n; ++v) {
        const PriceTotal& t = prices[v].total;
        total << (t.any() && !t.mixed() ? moneyCell(t.sum, t.currency, headings[int(v)])
                                        : QString());
    }
    out.push_back(total);
    return out;
}

} // namespace ses
