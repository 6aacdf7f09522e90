#include "reports/pricing.h"

#include "lib/numbers.h"

#include <cmath>

namespace ses {

namespace {

struct KindCode {
    SpecKind kind;
    const char* code;
};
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
    QString s = designation;
    if (s.startsWith(QStringLiteral("1x")) || s.startsWith(QStringLiteral("2x")))
        s = s.mid(2);
    if (s.endsWith(QStringLiteral(" мм2")))
        s.chop(4);
    return s;
}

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
    if (row.notInCatalog && (row.kind == SpecKind::Connector || row.kind == SpecKind::Splitter ||
                             row.kind == SpecKind::Jumper))
        return std::nullopt;
    switch (row.kind) {
    case SpecKind::Cable:
    case SpecKind::Jumper:
        return PriceKey{row.kind, QString(), sectionOf(row.designation)};
    case SpecKind::Connector:
    case SpecKind::Splitter:
        return PriceKey{row.kind, QString(), row.type};
    default:
        return PriceKey{row.kind, row.maker, row.type};
    }
}

double jumperLengthFor(std::optional<double> batteryWidthMm) {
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
        if (p.key) {
            if (const PriceEntry* found = book.find(*p.key, &p.fromVariant))
                p.entry = *found;
        }
        if (p.entry) {
            double unit = p.entry->price;
            if (twoCore(r))
                unit *= 2;
            else if (r.kind == SpecKind::Jumper)
                unit *= context.jumperLength;
            p.unitPrice = unit;
            p.amount = unit * r.quantity;
            p.currency = p.entry->currency.isEmpty() ? kDefaultCurrency : p.entry->currency;
        } else {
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
    const QString sign = amount < 0 && cents > 0 ? QStringLiteral("-") : QString();
    return sign + digits + QLatin1Char(',') + QStringLiteral("%1").arg(frac, 2, 10, QChar('0'));
}

QString totalText(const PriceTotal& t) {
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

} // namespace ses
