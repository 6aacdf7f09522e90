/*
 * Prices the points of the sizing study's boundary over the station's life. priceSizing reads the
 * variant's price book and cost figures into one panel price, one battery price and one controller
 * price per layout. sizingCosts then turns each point into cost items, runs lifeCost on them, and
 * keeps the total, the initial price and the cheapest point's index. withSizingCosts and
 * sizingCostLine use that result only when ok() holds; otherwise problem carries the reason.
 */
#include "cost/sizing_cost.h"

#include "cost/cost_store.h"
#include "lib/numbers.h"
#include "reports/price_store.h"

namespace ses {

SizingCosts sizingCosts(const sim::SizingStudy& s, const SizingPrices& prices,
                        const CostParams& params) {
    SizingCosts c;
    const std::vector<sim::SizingPoint>& b = s.result.boundary;
    // Filled with nullopt first so that both lists keep one entry per boundary point even when a
    // problem returns early.
    c.life.assign(b.size(), std::nullopt);
    c.initial.assign(b.size(), std::nullopt);
    QStringList missing;
    // Both missing parts are gathered so that a single message names them, joined by " и ".
    if (!prices.panel.price)
        missing << QStringLiteral("солнечной панели");
    if (!prices.battery.price)
        missing << QStringLiteral("аккумулятора");
    if (!missing.isEmpty()) {
        c.problem = QStringLiteral("Стоимость станций не подсчитана: не задана цена ") +
                    missing.join(QStringLiteral(" и ")) + QLatin1Char('.');
        return c;
    }
    // The panel and the battery are priced by now, so their currencies count. A controller's
    // currency counts only when it has a price, since an unpriced controller is left out. A panel
    // priced in one currency and a battery in another end here with both listed.
    QStringList currencies{prices.panel.currency};
    for (const PartPrice* p : {&prices.battery})
        if (!currencies.contains(p->currency))
            currencies << p->currency;
    for (const PartPrice& p : prices.controllers)
        if (p.price && !currencies.contains(p.currency))
            currencies << p.currency;
    if (currencies.size() > 1) {
        c.problem = QStringLiteral("Стоимость станций не подсчитана: цены заданы в разных "
                                   "валютах (") +
                    currencies.join(QStringLiteral(", ")) + QStringLiteral(").");
        return c;
    }
    c.currency = currencies.front();
    for (size_t i = 0; i < b.size(); ++i) {
        const sim::SizingPoint& pt = b[i];
        std::vector<CostItem> items;
        items.push_back(
            {QStringLiteral("СП"), *prices.panel.price * pt.panels, prices.panel.life, QString()});
        // Batteries per point are the strings times the batteries in series: 3 strings of 4 make
        // 12.
        const double batteries = double(pt.strings) * s.sizing.batterySeries;
        std::optional<double> batteryLife = prices.battery.life;
        // A positive simulated life for this point's battery takes the place of the priced or
        // default life.
        if (pt.summary.lifeYears > 0)
            batteryLife = pt.summary.lifeYears;
        items.push_back(
            {QStringLiteral("АБ"), *prices.battery.price * batteries, batteryLife, QString()});
        // The point's layout picks its controller price, counted once per array of that layout. A
        // layout index outside the list adds no controller.
        if (pt.layout >= 0 && size_t(pt.layout) < prices.controllers.size()) {
            const PartPrice& ctrl = prices.controllers[size_t(pt.layout)];
            const int count = s.sizing.layouts[size_t(pt.layout)].arrays;
            if (ctrl.price)
                items.push_back(
                    {QStringLiteral("Контроллеры"), *ctrl.price * count, ctrl.life, QString()});
        }
        // No energy served is passed, since only the totals are compared between points.
        const LifeCost lc = lifeCost(items, params, std::nullopt);
        c.life[i] = lc.total;
        c.initial[i] = lc.initial;
        // A later point must be cheaper by more than 1e-9 to take over, so among equal totals the
        // first one stays.
        if (c.cheapest < 0 || lc.total < *c.life[size_t(c.cheapest)] - 1e-9)
            c.cheapest = int(i);
    }
    return c;
}

std::vector<QStringList> withSizingCosts(std::vector<QStringList> rows, const SizingCosts& c) {
    if (!c.ok() || rows.empty())
        return rows;
    const auto at = [](QStringList& r) { return r.size() - 1; }; // before the note
    rows[0].insert(at(rows[0]),
                   QStringLiteral("Стоимость СБ, АБ и контроллеров за срок службы, ") + c.currency);
    for (size_t i = 1; i < rows.size(); ++i) {
        QStringList& r = rows[i];
        // Row 0 is the header, so table row i is boundary point i - 1; each new cell goes before
        // the row's last cell, the note.
        const size_t point = i - 1;
        const std::optional<double> cost = point < c.life.size() ? c.life[point] : std::nullopt;
        r.insert(at(r), cost ? moneyText(*cost) : QString());
        if (int(point) == c.cheapest) {
            QString& note = r.last();
            note = note.isEmpty() ? QStringLiteral("самая дешевая")
                                  : note + QStringLiteral(", самая дешевая");
        }
    }
    return rows;
}

QString sizingCostLine(const sim::SizingStudy& s, const SizingCosts& c) {
    if (!c.ok())
        return c.problem;
    const sim::SizingPoint& pt = s.result.boundary[size_t(c.cheapest)];
    return QStringLiteral("Самая дешевая за срок службы станция на кривой: №%1, панелей %2 "
                          "(%3 кВт), цепочек АБ %4 (%5 кВт*ч); солнечная батарея, аккумуляторы и "
                          "контроллеры с заменами и обслуживанием: %6 %7 (приведенная стоимость, "
                          "остальное оборудование у всех станций одно и то же).")
        .arg(c.cheapest + 1)
        .arg(pt.panels)
        .arg(numberToText(pt.panelKw))
        .arg(pt.strings)
        .arg(numberToText(pt.batteryKwh))
        .arg(moneyText(*c.life[size_t(c.cheapest)]), c.currency);
}

namespace {

// A price-book entry gives the price, the currency (the default one when it is empty) and the
// life; without an entry the price stays nullopt. A missing life falls back to the kind's default
// life, and without that it stays nullopt, which the cost reads as the station's life.
PartPrice partPrice(const PriceBook& book, const PriceKey& key) {
    PartPrice p;
    if (const PriceEntry* e = book.find(key)) {
        p.price = e->price;
        p.currency = e->currency.isEmpty() ? kDefaultCurrency : e->currency;
        p.life = e->life;
    }
    if (!p.life)
        if (const std::optional<DefaultLife> d = defaultLife(key.kind))
            p.life = d->years;
    return p;
}

} // namespace

SizingCosts priceSizing(TDataModule1& dm, qint64 variantKey, const sim::SizingStudy& s) {
    const PriceBook book = readPriceBook(dm, variantKey);
    SizingPrices prices;
    prices.panel = partPrice(book, {SpecKind::Panel, s.panelCompany, s.panelType});
    prices.battery = partPrice(book, {SpecKind::Battery, s.batteryCompany, s.batteryName});
    // Pushed in layout order so that a point's layout index finds its controller here.
    for (const sim::PanelLayout& l : s.sizing.layouts)
        prices.controllers.push_back(
            partPrice(book, {SpecKind::Controller, l.controllerCompany, l.controller}));
    return sizingCosts(s, prices, readCostParams(dm, variantKey));
}

} // namespace ses
