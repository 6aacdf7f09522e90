#include "app/param_comparison_store.h"

#include "data/data_module.h"
#include "data/optional_number.h"
#include "lib/numbers.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace ses {

ComparedVariant readComparedVariant(TDataModule1& dm, qint64 key) {
    ComparedVariant v;
    QSqlQuery q = dm.store().select(QStringLiteral("SELECT * FROM project1 WHERE Kod = ?"), {key});
    if (!q.next())
        return v;
    v.key = key;
    const QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i)
        v.columns.emplace(r.fieldName(i), q.value(i));
    v.name = q.value(QStringLiteral("VarName")).toString();
    QSqlQuery m = dm.store().select(
        QStringLiteral("SELECT MonthName, Voshod10, Zakat10, TempAB FROM proj_sunday "
                       "WHERE Kod0 = ? ORDER BY Kod"),
        {key});
    while (m.next())
        v.months.push_back({m.value(0).toString(), optionalNumber(m.value(1)),
                            optionalNumber(m.value(2)), optionalNumber(m.value(3))});
    return v;
}

bool anyPrices(TDataModule1& dm) {
    QSqlQuery q = dm.store().select(
        QStringLiteral("SELECT EXISTS (SELECT 1 FROM price) OR EXISTS (SELECT 1 FROM proj_price)"));
    return q.next() && q.value(0).toInt() != 0;
}

std::map<QString, QString> noPriceResults() {
    const QString none = QStringLiteral("цены не заданы");
    return {{kCostInitial, none},
            {kCostReplacements, QString()},
            {kCostTotal, none},
            {kCostServed, QString()},
            {kCostPerKwh, none}};
}

std::map<QString, QString> costResults(const VariantCost& c) {
    const PriceTotal& t = c.pricing.total;
    if (!t.any())
        return noPriceResults();
    if (t.mixed()) {
        const QString mixed = QStringLiteral("цены в разных валютах");
        return {{kCostInitial, mixed},
                {kCostReplacements, QString()},
                {kCostTotal, mixed},
                {kCostServed, QString()},
                {kCostPerKwh, mixed}};
    }
    const QString incomplete = t.unpriced.isEmpty()
                                   ? QString()
                                   : QStringLiteral(" (без цены: %1 поз.)").arg(t.unpriced.size());
    const auto money = [&](double x) { return moneyText(x) + QLatin1Char(' ') + t.currency; };
    std::map<QString, QString> r;
    r[kCostInitial] = money(c.life.initial) + incomplete;
    // The replacements with their years, the battery's first: "АБ: 6, 12, 18".
    QStringList parts;
    for (const ItemCost& i : c.life.items) {
        if (i.replacements.empty())
            continue;
        QStringList years;
        for (int y : i.replacements)
            years << QString::number(y);
        parts << i.item.name.section(QStringLiteral(": "), 0, 0) + QStringLiteral(": ") +
                     years.join(QStringLiteral(", "));
    }
    r[kCostReplacements] =
        parts.isEmpty() ? QStringLiteral("нет") : parts.join(QStringLiteral("; "));
    r[kCostTotal] = money(c.life.total) + incomplete;
    r[kCostServed] =
        c.servedKwhPerYear ? formatPattern(*c.servedKwhPerYear, QStringLiteral("0.#")) : QString();
    r[kCostPerKwh] =
        c.life.costPerKwh
            ? money(*c.life.costPerKwh) + incomplete
            : (c.simulationProblem.isEmpty() ? QString() : QStringLiteral("нет моделирования"));
    return r;
}

} // namespace ses
