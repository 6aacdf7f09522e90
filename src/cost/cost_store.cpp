/*
 * Gathers everything needed to cost a variant over its life, reading the project1 row and the
 * variant's pricing without writing anything. Each priced equipment row gets a life and a note of
 * where the life came from. The battery's life and the mean yearly energy served come from a
 * successful simulation run; otherwise the battery's life is the calendar life of its type.
 * lifeCost then turns the items and the figures into the cost. variantCost runs the simulation
 * itself and passes cancellation through, while variantCostFrom reuses a run the caller already
 * has.
 */
#include "cost/cost_store.h"

#include "data/data_module.h"
#include "data/optional_number.h"
#include "data/schema.h"
#include "data/store.h"
#include "simulation/conversion.h"

#include <QSqlQuery>

namespace ses {

CostParams readCostParams(TDataModule1& dm, qint64 variantKey) {
    CostParams p;
    // The columns are in the order of kLifeCostDefaults, because value(i) falls back to default i.
    QSqlQuery q = dm.store().select(QStringLiteral("SELECT SrokSES, StavkaDisk, DolyaZamen, "
                                                   "DolyaObsl FROM project1 WHERE Kod = ?"),
                                    {variantKey});
    const bool found = q.next();
    const auto value = [&](int i) {
        // A missing row or an empty field takes that figure's default.
        const std::optional<double> v = found ? optionalNumber(q.value(i)) : std::nullopt;
        return v.value_or(kLifeCostDefaults[i].value);
    };
    // The life is truncated and kept at least 1, so 0 or 0.5 becomes 1 and 20.9 becomes 20; later
    // loops over years always run at least once.
    p.lifeYears = std::max(1, int(value(0)));
    p.discountPct = value(1);
    p.replacementPct = value(2);
    p.maintenancePct = value(3);
    return p;
}

std::optional<DefaultLife> defaultLife(SpecKind kind) {
    // Typical lives where the price row states none. Inverters and charge controllers: 10 years
    // (NREL, "Best Practices for Operation and Maintenance of Photovoltaic and Energy Storage
    // Systems", 3rd ed., NREL/TP-7A40-73822, 2018: power electronics replaced about every
    // 10 years); panels: 25 years (the power warranty makers give, the same report).
    switch (kind) {
    case SpecKind::Inverter:
        return DefaultLife{10, QStringLiteral("типовой для инверторов")};
    case SpecKind::Controller:
        return DefaultLife{10, QStringLiteral("типовой для контроллеров")};
    case SpecKind::Panel:
        return DefaultLife{25, QStringLiteral("типовой для панелей")};
    default:
        return std::nullopt;
    }
}

std::vector<CostItem> costItems(const std::vector<PricedRow>& rows,
                                std::optional<double> batteryLife, const QString& batterySource) {
    std::vector<CostItem> items;
    // The items follow the priced rows in their order; costPositionRows pairs them back with the
    // list by that order.
    for (const PricedRow& r : rows) {
        if (!r.priced())
            continue;
        CostItem item;
        item.name = r.row.kindName() + QStringLiteral(": ") + r.row.designation;
        item.price = r.amount;
        // Priority: the battery's life from the simulation or its float life, then the life in the
        // price row, then the kind's default. An item with none of these gets no life, so it is
        // never replaced and has no residual value.
        if (r.row.kind == SpecKind::Battery && batteryLife) {
            item.lifeYears = batteryLife;
            item.lifeSource = batterySource;
        } else if (r.entry && r.entry->life) {
            item.lifeYears = r.entry->life;
            item.lifeSource =
                r.fromVariant ? QStringLiteral("цена варианта") : QStringLiteral("справочник цен");
        } else if (const std::optional<DefaultLife> d = defaultLife(r.row.kind)) {
            item.lifeYears = d->years;
            item.lifeSource = d->source;
        } else {
            item.lifeSource = QStringLiteral("срок службы станции");
        }
        items.push_back(std::move(item));
    }
    return items;
}

namespace {

VariantCost costOf(TDataModule1& dm, qint64 variantKey, const sim::SimulationRun& run) {
    VariantCost c;
    c.pricing = priceVariant(dm, variantKey);
    c.variant = run.variant;
    c.simulationProblem = run.problem;
    // A failed run, or one with no years, gives no served energy, so no cost per kWh follows.
    if (run.ok() && !run.years.empty()) {
        c.simulatedYears = int(run.years.size());
        c.batteryLife = run.summary.lifeYears;
        c.batteryLifeSource = QStringLiteral("моделирование");
        double served = 0;
        for (const sim::YearResult& y : run.years)
            served += y.flow.served;
        // The mean over the simulated years is divided by 1000 to give servedKwhPerYear: yearly
        // totals of 3 000 000 and 5 000 000 give 4000.
        c.servedKwhPerYear = served / double(run.years.size()) / 1000;
    } else {
        // Without a simulation the battery is taken to live its float life.
        QSqlQuery q = dm.store().select(
            QStringLiteral("SELECT Tip_AKB FROM project1 WHERE Kod = ?"), {variantKey});
        // With no battery type stored there is no battery life, and the battery row falls back to
        // its price row's life.
        if (q.next() && !q.value(0).toString().isEmpty()) {
            c.batteryLife =
                sim::cycleLifeTable(sim::batteryTech(q.value(0).toString())).calendarYears;
            c.batteryLifeSource = QStringLiteral("буферный режим АБ");
        }
    }
    c.life = lifeCost(costItems(c.pricing.rows, c.batteryLife, c.batteryLifeSource),
                      readCostParams(dm, variantKey), c.servedKwhPerYear);
    return c;
}

} // namespace

VariantCost variantCostFrom(TDataModule1& dm, qint64 variantKey, const sim::SimulationRun& run) {
    return costOf(dm, variantKey, run);
}

VariantCost variantCost(TDataModule1& dm, qint64 variantKey, int years,
                        const sim::SimulationProgress& progress) {
    bool stopped = false;
    const sim::SimulationRun run =
        sim::simulateVariant(dm, variantKey, years, 60, [&](int done, int total) {
            if (progress && !progress(done, total)) {
                stopped = true;
                return false;
            }
            return true;
        });
    VariantCost c = costOf(dm, variantKey, run);
    // When the run carries no variant name, the name is read from the variant's row.
    if (c.variant.isEmpty()) {
        QSqlQuery q = dm.store().select(
            QStringLiteral("SELECT VarName FROM project1 WHERE Kod = ?"), {variantKey});
        if (q.next())
            c.variant = q.value(0).toString();
    }
    c.cancelled = stopped;
    return c;
}

} // namespace ses
