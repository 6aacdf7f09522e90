#include "app/recalc.h"

#include "load/rebuild.h"
#include "solar/sizing_store.h"
#include "storage/capacity_store.h"
#include "storage/inverter_ops.h"

namespace ses {

ChainResult runRecalcChain(TDataModule1& dm) {
    ChainResult r;
    View& v = dm.tblProj1();
    if (v.isEmpty())
        return r;
    const bool anyLoad =
        !dm.tblProj_Inv().isEmpty() || !dm.tbl(QStringLiteral("proj_graf12_0")).isEmpty();
    if (anyLoad) {
        // The loads are read once, for both halves.
        const ChainSnapshot snapshot = chainSnapshot(dm, v.currentKey().toInt());
        const CapacityInputs& inputs = snapshot.capacity;
        std::vector<StoredSchedule> schedules;
        schedules.reserve(inputs.schedules.size());
        for (size_t i = 0; i < inputs.schedules.size(); ++i) {
            const CapacitySchedule& c = inputs.schedules[i];
            StoredSchedule s{snapshot.wpSut[i], c.ac ? c.kinv : 1.0, {}};
            s.months.reserve(c.months.size());
            for (const ScheduleMonthEnergy& m : c.months)
                s.months.push_back({m.month, m.wsutDark, m.wmaxDark});
            schedules.push_back(std::move(s));
        }
        const SolarSizing sizing = requiredSolarPower(dm, schedules);
        r.problems << sizing.problems;
        if (sizing.ok()) {
            r.pras = sizing.result.power;
            r.tilt = sizing.result.tilt;
        }
        const CapacityResult capacity = requiredCapacity(inputs);
        if (capacity.error)
            r.problems << *capacity.error;
        r.capacity = capacity.capacity;
    }
    Transaction tr(dm.store(), {&v});
    if (!v.edit())
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Вариант расчета не может быть сохранен."));
    const auto put = [&v](const char* column, const std::optional<double>& value) {
        if (value)
            v[QString::fromLatin1(column)].setFloat(*value);
        else
            v[QString::fromLatin1(column)].clear();
    };
    put("Pras_SP", r.pras);
    put("B", r.tilt);
    put("Cras_AKB", r.capacity);
    if (!v.post())
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Вариант расчета не может быть сохранен."));
    tr.commit();
    return r;
}

std::optional<ChainResult> runWithChain(TDataModule1& dm, ChainTrigger trigger,
                                        const std::function<bool()>& writes) {
    Transaction tr(dm.store());
    const bool changed = writes();
    const bool always =
        trigger == ChainTrigger::AcDispatcherClosed || trigger == ChainTrigger::DcDispatcherClosed;
    if (!changed && !always) {
        tr.commit();
        return std::nullopt;
    }
    if (trigger == ChainTrigger::VariantEdited && !rebuildMonthlyRows(dm))
        throw DbError(
            DbError::Kind::General,
            QStringLiteral("Помесячные параметры суточных графиков не пересчитаны: один из "
                           "графиков не может быть сохранен."));
    ChainResult r = runRecalcChain(dm);
    tr.commit();
    return r;
}

VariantRecalc recalcVariant(TDataModule1& dm) {
    Transaction tr(dm.store());
    VariantRecalc r;
    const std::optional<ScheduleRebuild> rebuilt = rebuildScheduleFigures(dm);
    if (!rebuilt)
        throw DbError(DbError::Kind::General,
                      QStringLiteral("Суточные графики варианта расчета не пересчитаны: один из "
                                     "графиков или параметры нагрузки не могут быть сохранены."));
    r.schedules = *rebuilt;
    r.chain = runRecalcChain(dm);
    // A load's powers may have grown past the inverter chosen for the old ones.
    const InverterVariant variant = readInverterVariant(dm);
    for (const InverterLoad& load : readInverterLoads(dm)) {
        if (load.stored.name.isEmpty())
            continue;
        const CatalogInverter chosen{
            load.stored, variant.uses ? std::optional<double>(*variant.uses) : std::nullopt,
            variant.uvuh ? std::optional<double>(*variant.uvuh) : std::nullopt};
        if (!fitsTypeList(chosen, inverterRequirement(load, variant)))
            r.unfitInverters << load.name;
    }
    tr.commit();
    return r;
}

} // namespace ses
