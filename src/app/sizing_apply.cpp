#include "app/sizing_apply.h"

#include "app/battery_choice.h"
#include "app/demo_steps.h"
#include "data/data_module.h"
#include "data/store.h"
#include "lib/numbers.h"
#include "reports/variant_snapshot.h"
#include "reports/variant_test.h"
#include "solar/solar_choice_ops.h"
#include "storage/battery_ops.h"

#include <QSqlQuery>

#include <set>

namespace ses {

using namespace demo;

namespace {

const char* const kSectionNames[kTestSectionCount] = {
    "нагрузки", "инверторы",        "солнечная батарея", "контроллеры", "аккумуляторная батарея",
    "кабели",   "защитные аппараты"};

QString two(double x) {
    return formatPattern(x, QStringLiteral("0.##"));
}

// What the variant has now, for the lines of what changed.
struct Present {
    int arrays = 0, panels = 0;
    double power = 0;
    QStringList controllers;
    int strings = 0, batteries = 0;
    double capacity = 0;
    bool laterChoices = false;
};

Present present(TDataModule1& dm) {
    Present p;
    Store& store = dm.store();
    const qint64 kod = dm.tblProj1().currentKey().toLongLong();
    QSqlQuery m = store.select(QStringLiteral("SELECT KolMas, Pmas, Tip_Ctrl FROM proj_mas WHERE "
                                              "Kod0 = ? ORDER BY Kod"),
                               {kod});
    std::set<QString> seen;
    while (m.next()) {
        ++p.arrays;
        p.panels += m.value(0).toInt();
        p.power += m.value(1).toDouble();
        const QString c = m.value(2).toString();
        if (!c.isEmpty() && seen.insert(c).second)
            p.controllers << c;
    }
    QSqlQuery v = store.select(
        QStringLiteral("SELECT KolVetv_AKB, Kol_AKB, Cfakt_AKB FROM project1 WHERE Kod = ?"),
        {kod});
    if (v.next()) {
        p.strings = v.value(0).toInt();
        p.batteries = v.value(1).toInt();
        p.capacity = v.value(2).toDouble();
    }
    for (const StoredArray& a : readStoredArrays(dm))
        p.laterChoices = p.laterChoices || a.hasChoices;
    return p;
}

// The battery model of the variant's maker and name in the catalog.
std::optional<std::pair<QString, BatteryModel>>
catalogModel(TDataModule1& dm, const QString& company, const QString& name) {
    for (const BatteryMaker& maker : batteryMakers(dm)) {
        if (maker.company != company)
            continue;
        for (const BatteryType& type : batteryTypes(dm, maker.kod))
            for (const BatteryModel& m : batteryModels(dm, type.kod))
                if (m.name == name)
                    return std::pair{type.tip, m};
    }
    return std::nullopt;
}

void rebuildArrays(TDataModule1& dm, const sim::SizingStudy& study, const sim::PanelLayout& l) {
    View& v = dm.tblProj1();
    const QString company = v[QStringLiteral("Company_SP")].asString();
    const QString tip = v[QStringLiteral("Tip_SP")].asString();
    SolarSelection sel;
    sel.load(readSelectionSource(dm));
    if (!choosePanelType(dm, sel, tip, company))
        throw StepRefused(QStringLiteral("нет солнечной панели \"%1\"").arg(tip));
    while (!sel.rows().empty()) {
        sel.setCurrent(0);
        sel.remove();
    }
    for (int i = 0; i < l.arrays; ++i) {
        const auto row =
            sim::formedArray(sel, l.strings, l.series, study.sizing.orientation, study.sizing.tilt);
        if (!row)
            throw StepRefused(QStringLiteral("массив из %1 сборок по %2 панелей не формируется")
                                  .arg(l.strings)
                                  .arg(l.series));
        sel.add(*row);
    }
    storeChoice(dm, sel.storedChoice());
}

void rebuildBattery(TDataModule1& dm, int strings, QStringList& lines) {
    View& v = dm.tblProj1();
    const QString company = v[QStringLiteral("Company_AKB")].asString();
    const QString name = v[QStringLiteral("Name_AKB")].asString();
    const auto model = catalogModel(dm, company, name);
    if (!model)
        throw StepRefused(QStringLiteral("аккумулятора \"%1\" нет в справочнике").arg(name));
    const BatterySource s = readBatterySource(dm);
    QString error;
    const std::optional<double> charge = chargeCurrentFor(dm, s, model->first, &error);
    if (!error.isEmpty())
        throw StepRefused(error);
    const AssemblyFigures f = assemblyOf(model->second, s.variant, strings, charge);
    if (f.ns < 1)
        throw StepRefused(QStringLiteral("аккумулятор \"%1\" не составляет АБ на напряжение "
                                         "системы")
                              .arg(name));
    const BatteryChoiceOutcome out =
        storeBatteryChoice(dm, BatteryChoice{company, model->first, model->second, f});
    if (out.chain && !out.chain->problems.isEmpty())
        throw StepRefused(out.chain->problems.join(QStringLiteral(" ")));
    if (out.outOfRange)
        lines << *out.outOfRange;
    if (out.shortfall)
        lines << *out.shortfall;
}

} // namespace

SizingApplied applySizing(TDataModule1& dm, const sim::SizingStudy& study, int pair) {
    SizingApplied out;
    if (!study.ok() || pair < 0 || pair >= int(study.result.boundary.size())) {
        out.refusal = QStringLiteral("Выберите станцию в таблице кривой равной надежности.");
        return out;
    }
    View& v = dm.tblProj1();
    if (v.isEmpty() || v[QStringLiteral("VarName")].asString() != study.variant) {
        out.refusal = QStringLiteral("Подбор сделан для другого варианта: выполните его заново.");
        return out;
    }
    const sim::SizingPoint& pt = study.result.boundary[size_t(pair)];
    const sim::PanelLayout& l = study.sizing.layouts[size_t(pt.layout)];
    const Present before = present(dm);
    const VariantTestResult testBefore = testVariant(currentVariantSnapshot(dm));
    QStringList notes;
    QString step;
    {
        Transaction tr(dm.store());
        try {
            step = QStringLiteral("Солнечная батарея");
            rebuildArrays(dm, study, l);
            step = QStringLiteral("Контроллеры");
            chooseControllers(dm);
            step = QStringLiteral("Аккумуляторная батарея");
            rebuildBattery(dm, pt.strings, notes);
            if (before.laterChoices) {
                step = QStringLiteral("Кабели");
                chooseDemoCables(dm);
                step = QStringLiteral("Аппараты защиты");
                chooseDemoProtection(dm, std::array<std::vector<DeviceKind>, kCircuitCount>{});
            }
        } catch (const StepRefused& e) {
            out.refusal = QStringLiteral("Станция не перестроена (%1: %2). Вариант не изменен.")
                              .arg(step, e.why());
            return out; // rolled back
        } catch (const DbError& e) {
            out.refusal =
                QStringLiteral("Станция не перестроена: %1 Вариант не изменен.").arg(e.message());
            return out;
        }
        tr.commit();
    }
    out.done = true;
    const Present after = present(dm);
    out.lines << QStringLiteral("Солнечная батарея: было массивов - %1, панелей - %2, %3 Вт; "
                                "стало массивов - %4 (в каждом сборок - %5, в сборке панелей - "
                                "%6), панелей - %7, %8 Вт.")
                     .arg(before.arrays)
                     .arg(before.panels)
                     .arg(two(before.power))
                     .arg(l.arrays)
                     .arg(l.strings)
                     .arg(l.series)
                     .arg(after.panels)
                     .arg(two(after.power));
    out.lines << QStringLiteral("Контроллеры: было %1; стало %2.")
                     .arg(before.controllers.join(QStringLiteral(", ")),
                          after.controllers.join(QStringLiteral(", ")));
    out.lines << QStringLiteral("Аккумуляторная батарея: было параллельных цепочек - %1, "
                                "аккумуляторов - %2, %3 А*ч; стало параллельных цепочек - %4, "
                                "аккумуляторов - %5, %6 А*ч.")
                     .arg(before.strings)
                     .arg(before.batteries)
                     .arg(two(before.capacity))
                     .arg(after.strings)
                     .arg(after.batteries)
                     .arg(two(after.capacity));
    out.lines << (before.laterChoices
                      ? QStringLiteral("Кабели и защитные аппараты выбраны заново.")
                      : QStringLiteral("Кабели и защитные аппараты не выбирались: выберите их."));
    out.lines << notes;
    const VariantTestResult testAfter = testVariant(currentVariantSnapshot(dm));
    QStringList worse;
    for (int i = 0; i < kTestSectionCount; ++i)
        if (testBefore.sections[size_t(i)].remarks.isEmpty() &&
            !testAfter.sections[size_t(i)].remarks.isEmpty())
            worse << QString::fromUtf8(kSectionNames[i]);
    if (!worse.isEmpty())
        out.lines << QStringLiteral("Тест варианта: появились замечания (%1) - см. окно \"Тест "
                                    "варианта\".")
                         .arg(worse.join(QStringLiteral(", ")));
    else
        out.lines << QStringLiteral("Тест варианта: новых замечаний нет.");
    return out;
}

} // namespace ses
