/*
 * Turns a VariantCost into Russian lines, label/value pairs and table rows, shared by the window,
 * its report and the data tool. costRefusal decides whether any cost is shown at all: the totals
 * come out empty and costLines stops at the refusal. Otherwise the notes, figures, totals and
 * replacements follow in that order. costPositionRows walks the pricing rows and the life cost's
 * items side by side, relying on the items being the priced rows in the same order.
 */
#include "cost/cost_text.h"

#include "lib/numbers.h"

#include <cmath>

namespace ses {

namespace {

// "из 21 позиции", "из 14 позиций".
QString ofPositions(int n) {
    // After "из" the genitive is singular only for numbers ending in 1 but not 11: 21 gives "21
    // позиции", while 11 and 14 give "позиций".
    return QStringLiteral("%1 %2").arg(n).arg(
        n % 10 == 1 && n % 100 != 11 ? QStringLiteral("позиции") : QStringLiteral("позиций"));
}

QString yearsText(const std::vector<int>& years) {
    QStringList out;
    for (int y : years)
        out << QString::number(y);
    return out.join(QStringLiteral(", "));
}

QString lifeText(double years) {
    return formatPattern(years, QStringLiteral("0.#"));
}

// A figure of energy grouped by thousands with one decimal: "1 234,5".
QString energyText(double kwh) {
    // Rounds to one decimal and reuses the money format, then drops its last "0": "1 234,50"
    // becomes "1 234,5".
    const QString money = moneyText(std::round(kwh * 10) / 10);
    return money.endsWith(QStringLiteral("0")) ? money.chopped(1) : money;
}

QString moneyOrEmpty(double amount) {
    // Amounts below half a kopeck come out blank, so the year table shows only the cells that hold
    // money.
    return std::abs(amount) < 0.005 ? QString() : moneyText(amount);
}

} // namespace

QString costCurrency(const VariantCost& c) {
    return c.pricing.total.currency.isEmpty() ? kDefaultCurrency : c.pricing.total.currency;
}

QString costRefusal(const VariantCost& c) {
    const PriceTotal& t = c.pricing.total;
    // The checks run in order: no list first, then mixed currencies, then no price at all.
    if (c.pricing.rows.empty())
        return QStringLiteral("У варианта нет спецификации оборудования: стоимость не "
                              "подсчитана.");
    if (t.mixed())
        return QStringLiteral("Стоимость не подсчитана: цены оборудования заданы в разных "
                              "валютах (%1). Задайте цены в одной валюте.")
            .arg(t.currencies.join(QStringLiteral(", ")));
    if (!t.any())
        return QStringLiteral("Стоимость не подсчитана: ни у одной позиции спецификации нет цены. "
                              "Задайте цены в справочниках оборудования или цены варианта.");
    return {};
}

QString incompleteText(const VariantCost& c) {
    const PriceTotal& t = c.pricing.total;
    // Nothing is said when the cost is refused, so the reader never gets the refusal and this line
    // both.
    if (t.unpriced.isEmpty() || !costRefusal(c).isEmpty())
        return {};
    // The count of unpriced rows, then the total count of rows in the genitive, then their names:
    // "без цены 2 из 14 позиций (...)".
    return QStringLiteral("Стоимость неполная: без цены %1 из %2 (%3); они не вошли в расчет.")
        .arg(t.unpriced.size())
        .arg(ofPositions(t.rows), t.unpriced.join(QStringLiteral("; ")));
}

QStringList costNotes(const VariantCost& c) {
    QStringList out;
    // A failed simulation gives only its reason and what was assumed instead; the other notes are
    // left out.
    if (!c.simulationProblem.isEmpty()) {
        out << c.simulationProblem;
        if (c.batteryLife)
            out << QStringLiteral("Срок службы АБ принят равным сроку ее службы в буферном режиме: "
                                  "%1 лет. Стоимость 1 кВт*ч отпущенной энергии не определяется.")
                       .arg(lifeText(*c.batteryLife));
        else
            out << QStringLiteral("Стоимость 1 кВт*ч отпущенной энергии не определяется.");
        return out;
    }
    if (c.cancelled)
        out << QStringLiteral("Моделирование остановлено: рассчитано лет погоды - %1.")
                   .arg(c.simulatedYears);
    if (c.simulatedYears > 0) {
        QString line = QStringLiteral("По моделированию работы станции (лет погоды - %1): ")
                           .arg(c.simulatedYears);
        if (c.batteryLife)
            line += QStringLiteral("срок службы АБ - %1 лет, ").arg(lifeText(*c.batteryLife));
        line += QStringLiteral("отпущено потребителям в среднем за год - %1 кВт*ч.")
                    .arg(energyText(c.servedKwhPerYear.value_or(0)));
        out << line;
    } else if (c.batteryLife) {
        out << QStringLiteral("Годы погоды не смоделированы: срок службы АБ принят равным сроку ее "
                              "службы в буферном режиме (%1 лет), стоимость 1 кВт*ч отпущенной "
                              "энергии не определяется.")
                   .arg(lifeText(*c.batteryLife));
    }
    return out;
}

std::vector<QStringList> costPositionRows(const VariantCost& c) {
    const QString cur = costCurrency(c);
    std::vector<QStringList> rows = {
        {QStringLiteral("Позиция"), QStringLiteral("Цена, ") + cur,
         QStringLiteral("Срок службы, лет"), QStringLiteral("Источник срока службы"),
         QStringLiteral("Годы замены"), QStringLiteral("Замены (приведенная стоимость), ") + cur,
         QStringLiteral("Остаточная стоимость (приведенная), ") + cur}};
    // The life cost's items are the priced rows of the list, in its order.
    size_t item = 0;
    // The item index moves only on priced rows, keeping the table and life.items in step. The
    // bound check treats any row beyond the items as unpriced.
    for (const PricedRow& r : c.pricing.rows) {
        const QString name = r.row.kindName() + QStringLiteral(": ") + r.row.designation;
        if (!r.priced() || item >= c.life.items.size()) {
            rows.push_back({name, QStringLiteral("нет цены"), QString(), QString(), QString(),
                            QString(), QString()});
            continue;
        }
        const ItemCost& ic = c.life.items[item++];
        // An item with no life of its own lasts as long as the station, so that life is shown.
        const double life = ic.item.lifeYears.value_or(c.life.params.lifeYears);
        rows.push_back(
            {name, moneyText(ic.item.price), lifeText(life), ic.item.lifeSource,
             ic.replacements.empty() ? QStringLiteral("нет") : yearsText(ic.replacements),
             moneyText(ic.replacementsPv), moneyText(ic.residualPv)});
    }
    return rows;
}

TextPairs costTotalPairs(const VariantCost& c) {
    if (!costRefusal(c).isEmpty())
        return {};
    const LifeCost& l = c.life;
    const QString cur = QStringLiteral(", ") + costCurrency(c);
    // The mark goes on the price and the life-cycle cost, and on the cost per kWh only when one is
    // given.
    const bool incomplete = !c.pricing.total.unpriced.isEmpty();
    // The mark stays with the label, so that the figure stays a figure.
    const QString mark = incomplete ? QStringLiteral(" (неполная)") : QString();
    TextPairs p;
    p.emplace_back(QStringLiteral("Начальная стоимость оборудования") + cur + mark,
                   moneyText(l.initial));
    p.emplace_back(QStringLiteral("Замены оборудования (приведенная стоимость)") + cur,
                   moneyText(l.replacementsPv));
    p.emplace_back(QStringLiteral("Число замен за срок службы станции"),
                   QString::number(l.replacementCount()));
    p.emplace_back(QStringLiteral("Обслуживание (приведенная стоимость)") + cur,
                   moneyText(l.maintenancePv));
    p.emplace_back(QStringLiteral("Остаточная стоимость в конце срока службы (приведенная, "
                                  "вычитается)") +
                       cur,
                   moneyText(l.residualPv));
    p.emplace_back(QStringLiteral("Стоимость жизненного цикла (приведенная)") + cur + mark,
                   moneyText(l.total));
    // A station that was simulated but served nothing is told apart from one that was never
    // simulated.
    const QString none = c.simulationProblem.isEmpty() && c.simulatedYears > 0
                             ? QStringLiteral("не определена: энергия не отпускается")
                             : QStringLiteral("не определена: станция не смоделирована");
    p.emplace_back(QStringLiteral("Энергия, отпущенная потребителям за год, кВт*ч"),
                   c.servedKwhPerYear ? energyText(*c.servedKwhPerYear)
                                      : QStringLiteral("не определена: станция не смоделирована"));
    p.emplace_back(QStringLiteral("Стоимость 1 кВт*ч отпущенной энергии") + cur +
                       (l.costPerKwh ? mark : QString()),
                   l.costPerKwh ? moneyText(*l.costPerKwh) : none);
    return p;
}

TextPairs costParamPairs(const VariantCost& c) {
    const CostParams& p = c.life.params;
    // Labels 0 to 3 follow the order of the four stored figures.
    const auto label = [](int i) { return QString::fromUtf8(kCostParamLabels[i].label); };
    return {
        {label(0), QString::number(p.lifeYears)},
        {label(1), numberToText(p.discountPct)},
        {label(2), numberToText(p.replacementPct)},
        {label(3), numberToText(p.maintenancePct)},
        {QStringLiteral("Коэффициент приведения равных ежегодных сумм за срок службы"),
         formatPattern(annuityFactor(p.discountPct, p.lifeYears), QStringLiteral("0.####"))},
    };
}

std::vector<QStringList> costYearRows(const VariantCost& c) {
    const QString cur = QStringLiteral(", ") + costCurrency(c);
    std::vector<QStringList> rows = {
        {QStringLiteral("Год"), QStringLiteral("Покупка") + cur, QStringLiteral("Замены") + cur,
         QStringLiteral("Обслуживание") + cur, QStringLiteral("Остаточная стоимость") + cur,
         QStringLiteral("Всего за год") + cur, QStringLiteral("Приведенная стоимость") + cur}};
    // The residuals are negative flows, so summing them subtracts them from the totals.
    YearFlow sum;
    for (const YearFlow& y : flowsByYear(c.life)) {
        rows.push_back({QString::number(y.year), moneyOrEmpty(y.purchase),
                        moneyOrEmpty(y.replacement), moneyOrEmpty(y.maintenance),
                        moneyOrEmpty(y.residual), moneyText(y.paid()), moneyText(y.presentValue)});
        sum.purchase += y.purchase;
        sum.replacement += y.replacement;
        sum.maintenance += y.maintenance;
        sum.residual += y.residual;
        sum.presentValue += y.presentValue;
    }
    rows.push_back({QStringLiteral("Итого"), moneyText(sum.purchase), moneyText(sum.replacement),
                    moneyText(sum.maintenance), moneyText(sum.residual), moneyText(sum.paid()),
                    moneyText(sum.presentValue)});
    return rows;
}

// Only items bought again are listed. One year takes "год", several take "годы".
QStringList replacementLines(const VariantCost& c) {
    QStringList out;
    for (const ItemCost& i : c.life.items)
        if (!i.replacements.empty())
            out << QStringLiteral("%1 - %2 %3")
                       .arg(i.item.name,
                            i.replacements.size() == 1 ? QStringLiteral("год")
                                                       : QStringLiteral("годы"),
                            yearsText(i.replacements));
    return out;
}

QStringList costLines(const VariantCost& c) {
    // The notes come first, even before a refusal, so the reader still learns what the figures
    // rest on.
    QStringList out = costNotes(c);
    if (const QString refusal = costRefusal(c); !refusal.isEmpty()) {
        out << refusal;
        return out;
    }
    if (const QString incomplete = incompleteText(c); !incomplete.isEmpty())
        out << incomplete;
    for (const auto& [label, value] : costParamPairs(c))
        out << label + QStringLiteral(": ") + value;
    for (const auto& [label, value] : costTotalPairs(c))
        out << label + QStringLiteral(": ") + value;
    const QStringList replaced = replacementLines(c);
    if (!replaced.isEmpty()) {
        out << QStringLiteral("Замены:");
        for (const QString& l : replaced)
            out << QStringLiteral("  ") + l;
    }
    return out;
}

} // namespace ses
