#include "app/demo.h"
#include "app/demo_steps.h"

#include "app/battery_choice.h"
#include "app/recalc.h"
#include "app/shell.h"
#include "app/station_design.h"
#include "app/variant_ops.h"
#include "data/data_dir.h"
#include "data/data_module.h"
#include "data/store.h"
#include "lib/numbers.h"
#include "lib/prompter.h"
#include "load/consumer_store.h"
#include "load/consumers.h"
#include "load/dispatch_ops.h"
#include "load/schedule_store.h"
#include "reports/price_store.h"
#include "reports/variant_equipment.h"
#include "solar/controller_ops.h"
#include "solar/solar_choice_ops.h"
#include "storage/cable_ops.h"
#include "storage/inverter_ops.h"
#include "storage/protection_ops.h"
#include "storage/wiring.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace ses::demo {

[[noreturn]] void refused(const QString& what, TDataModule1& dm) {
    // The data module's prompter holds the rule's own message when a table refused the write.
    QString why;
    if (auto* recording = dynamic_cast<RecordingPrompter*>(&dm.prompter());
        recording && !recording->entries().empty())
        why = QStringLiteral(": ") + recording->entries().back().text;
    throw StepRefused(what + why);
}

// An AC load as the dispatcher's grid appends it: only its name.
void addAcLoad(TDataModule1& dm, const QString& name) {
    View& loads = dm.tblProj_Inv();
    if (!loads.append())
        refused(QStringLiteral("нагрузка не добавлена"), dm);
    loads[QStringLiteral("Nagr_Name")].setString(name);
    if (!loads.post())
        refused(QStringLiteral("нагрузка не сохранена"), dm);
}

// A schedule entered by intervals (W over hours), stored as the schedule dialog stores it.
void intervalSchedule(TDataModule1& dm, bool ac, const char* name, const char* from, const char* to,
                      std::initializer_list<std::array<const char*, 3>> intervals, double peak) {
    ScheduleDraft d;
    d.name = QString::fromUtf8(name);
    d.from = QString::fromUtf8(from);
    d.to = QString::fromUtf8(to);
    for (const auto& i : intervals)
        d.intervals.push_back(
            {QString::fromUtf8(i[0]), QString::fromUtf8(i[1]), QString::fromUtf8(i[2])});
    const MonthlyResult r =
        monthlyRows(parseIntervals(d.intervals), d.from, d.to, readScheduleInputs(dm, ac));
    d.wpSut = r.params.wpSut;
    d.pnom = r.params.pnom;
    d.pmax = r.params.pmax;
    d.peak = peak;
    d.clearSinus = ac;
    d.monthly = r.rows;
    if (!addSchedule(dm, ac, d))
        refused(QStringLiteral("график \"%1\" не сохранен").arg(d.name), dm);
}

// A schedule built from consumers as the consumer dialog builds it: a blank schedule, its
// consumers with their periods, then the intervals, figures and monthly rows they make.
void consumerSchedule(TDataModule1& dm, bool ac, const QString& name, const QString& from,
                      const QString& to, const std::vector<DemoConsumer>& consumers) {
    ScheduleDraft d;
    d.name = name;
    d.from = from;
    d.to = to;
    if (!appendBlankSchedule(dm, ac, d))
        refused(QStringLiteral("график \"%1\" не добавлен").arg(d.name), dm);
    for (const DemoConsumer& c : consumers) {
        std::vector<std::pair<double, double>> periods = c.periods;
        if (c.generator) {
            PeriodInputs in = *c.generator;
            in.pnom = c.catalog.pnom;
            const PeriodResult made = generatePeriods(in);
            if (made.error)
                refused(*made.error, dm);
            periods = made.periods;
        }
        if (!appendConsumer(dm, ac, consumerFromCatalog(c.catalog, c.quantity)) ||
            !replacePeriods(dm, ac, periods))
            refused(QStringLiteral("электроприемник \"%1\" не добавлен").arg(c.catalog.name), dm);
    }
    const ScheduleInputs in = readScheduleInputs(dm, ac);
    const std::vector<Consumer> list = currentConsumers(dm, ac);
    if (const auto e = testConsumerPeriods(list))
        refused(*e, dm);
    const ConsumerFigures made = consumerFigures(list, in.maxMinutes);
    if (made.intervalError)
        refused(*made.intervalError, dm);
    fillFromConsumers(d, made, in);
    if (!editSchedule(dm, ac, d))
        refused(QStringLiteral("график \"%1\" не сохранен").arg(d.name), dm);
}

// What the dispatchers do on closing: the DC figures, then the chain.
void closeDispatchers(TDataModule1& dm) {
    storeDcFigures(dm);
    const ChainResult r = runRecalcChain(dm);
    if (!r.problems.isEmpty())
        refused(r.problems.join(QStringLiteral(" ")), dm);
}

// The inverter window's choice: for every AC load the smallest catalog inverter that meets its
// requirement (the first row of the candidate table), confirmed with "ОК"; the chain follows.
void chooseInverters(TDataModule1& dm) {
    runWithChain(dm, ChainTrigger::InvertersChosen, [&] {
        const InverterVariant variant = readInverterVariant(dm);
        std::vector<InverterChoice> choices;
        for (const InverterLoad& load : readInverterLoads(dm)) {
            const std::vector<CatalogInverter> candidates =
                candidateTable(dm, inverterRequirement(load, variant));
            if (candidates.empty())
                refused(QStringLiteral("нет инвертора для нагрузки \"%1\"").arg(load.name), dm);
            choices.push_back(candidates.front().model);
        }
        if (!storeInverterChoice(dm, choices))
            refused(QStringLiteral("выбор инверторов не сохранен"), dm);
        return true;
    });
}

// The solar battery selection: the maker's panel type, its arrays formed one after another
// against what the earlier ones leave, as the array window forms them (facing south at the
// suggested tilt): an array of the largest power one controller takes while more than that is
// still to cover, then one by the required power; the window's "ОК" checks, the choice stored.
void chooseSolarBattery(TDataModule1& dm, const QString& tip, double largestArray) {
    SolarSelection sel;
    sel.load(readSelectionSource(dm));
    if (!choosePanelType(dm, sel, tip))
        refused(QStringLiteral("нет солнечной панели \"%1\"").arg(tip), dm);
    for (int arrays = 0; arrays < 16; ++arrays) {
        const ArrayWindowInput in = sel.arrayWindowInput(-1);
        if (in.dopP <= 0)
            break;
        ArrayRequest rq;
        rq.criterion = in.dopP > largestArray ? Criterion::GivenPower : Criterion::RequiredPower;
        rq.givenPower = in.dopP > largestArray ? largestArray : 0;
        rq.orientation = in.row.orientation;
        rq.tilt = in.row.tilt;
        const ArrayCalculation c = calculateArray(in, rq);
        if (!c.ok())
            refused(c.error ? *c.error : *c.information, dm);
        sel.add(arrayRow(in.row.name, rq, *c.k, c.result, sel.boptForNewRow()));
    }
    // With PWM controllers the arrays give their string current at the battery's voltage: as the
    // window's line says, an array of about the power it names is added (by the given-power
    // criterion) until the arrays cover every month at that voltage.
    for (int more = 0; more < 8; ++more) {
        const PwmShortfallResult p = sel.pwmShortfall();
        if (p.error)
            refused(*p.error, dm);
        if (!p.shortfall)
            break;
        const ArrayWindowInput in = sel.arrayWindowInput(-1);
        ArrayRequest rq;
        rq.criterion = Criterion::GivenPower;
        rq.givenPower =
            std::min(std::max(p.shortfall->add, sel.type()->power.value_or(0)), largestArray);
        rq.orientation = in.row.orientation;
        rq.tilt = in.row.tilt;
        const ArrayCalculation c = calculateArray(in, rq);
        if (!c.ok())
            refused(c.error ? *c.error : *c.information, dm);
        sel.add(arrayRow(in.row.name, rq, *c.k, c.result, sel.boptForNewRow()));
    }
    if (const auto p = sel.pwmShortfall(); p.shortfall)
        refused(p.shortfall->text(), dm);
    if (const auto refusal = sel.okRefusal(true))
        refused(*refusal, dm);
    storeChoice(dm, sel.storedChoice());
}

// The controller window's choice: for every array the first (smallest) catalog controller that
// suits it, written with the all-arrays option into the arrays of equal power, confirmed with
// "ОК".
void chooseControllers(TDataModule1& dm) {
    ControllerSource s = readControllerSource(dm);
    if (const auto problem = panelProblem(s.variant))
        refused(*problem, dm);
    ControllerCatalog catalog(dm);
    for (size_t i = 0; i < s.rows.size(); ++i) {
        if (!s.rows[i].controller.tip.isEmpty())
            continue; // written with an array of equal power
        const QueryOrRefusal q = catalog.rowQuery(s, s.rows[i]);
        if (!q.query)
            refused(q.error, dm);
        const std::vector<ControllerCandidate> found = catalog.query(*q.query);
        if (found.empty())
            refused(QStringLiteral("нет контроллера для массива \"%1\"").arg(s.rows[i].name), dm);
        const ControllerCandidate& c = found.front();
        const ChoiceResult r = applyChoice(
            s.rows, int(i), c, true, s.variant,
            catalog.chargeVoltage(c.company, c.tip, s.variant.uses, chargedBatteryType(s.variant)));
        if (!r.error.isEmpty())
            refused(r.error, dm);
    }
    if (const auto refusal = controllersOkRefusal(s.rows, s.variant.mppt))
        refused(*refusal, dm);
    if (const auto refusal = storeControllers(dm, s.rows))
        refused(*refusal, dm);
}

// The battery window's choice: of the type's models offered for the system voltage, the one whose
// assembly, matched to the controllers' charge current, takes the fewest batteries (the first of
// equals), confirmed with "ОК".
void chooseBattery(TDataModule1& dm, const QString& tip) {
    const BatterySource s = readBatterySource(dm);
    std::optional<BatteryChoice> best;
    for (const BatteryMaker& maker : batteryMakers(dm))
        for (const BatteryType& type : batteryTypes(dm, maker.kod)) {
            if (type.tip != tip)
                continue;
            QString error;
            const std::optional<double> charge = chargeCurrentFor(dm, s, tip, &error);
            if (!error.isEmpty())
                refused(error, dm);
            // The model the battery window starts on for this maker and type.
            const std::vector<BatteryModel> models =
                offeredModels(batteryModels(dm, type.kod), s.variant.uses);
            if (models.empty())
                continue;
            const BatteryModel& m = models[startingModel(models, s.variant, charge, true)];
            const AssemblyResult r = assemble(m, s.variant, charge, true);
            const auto fewer = [&r](const AssemblyFigures& f) {
                return r.figures.np < f.np || (r.figures.np == f.np && r.figures.kol < f.kol);
            };
            if (assemblyStorable(r, s.variant) && (!best || fewer(best->figures)))
                best = BatteryChoice{maker.company, tip, m, r.figures};
        }
    if (!best)
        refused(QStringLiteral("нет аккумуляторной батареи типа \"%1\"").arg(tip), dm);
    const BatteryChoiceOutcome out = storeBatteryChoice(dm, *best);
    if (out.outOfRange)
        refused(*out.outOfRange, dm);
    if (out.shortfall)
        refused(*out.shortfall, dm);
    if (out.chain && !out.chain->problems.isEmpty())
        refused(out.chain->problems.join(QStringLiteral(" ")), dm);
}

namespace {

// The controller window's choice for one array moved to the first candidate whose terminals take
// a larger wire than its present controller's, as the cable window's message advises; false when
// the catalog has none.
bool widerController(TDataModule1& dm, int row) {
    ControllerSource s = readControllerSource(dm);
    if (row < 0 || row >= int(s.rows.size()))
        return false;
    ControllerCatalog catalog(dm);
    const QueryOrRefusal q = catalog.rowQuery(s, s.rows[row]);
    if (!q.query)
        return false;
    const double present = s.rows[row].controller.section.value_or(0);
    for (const ControllerCandidate& c : catalog.query(*q.query)) {
        if (!c.section || !(*c.section > present))
            continue;
        const ChoiceResult r = applyChoice(
            s.rows, row, c, false, s.variant,
            catalog.chargeVoltage(c.company, c.tip, s.variant.uses, chargedBatteryType(s.variant)));
        if (!r.error.isEmpty() || storeControllers(dm, s.rows))
            return false;
        return true;
    }
    return false;
}

} // namespace

// The cable window's "Выбор" with the minimum sections given: every circuit of the variant must
// get its conductor without a message. Where a controller's terminals cannot take the cable its
// circuit needs, the designer does what the message advises: chooses for that array a controller
// that takes a larger wire, and the cables again.
void chooseDemoCables(TDataModule1& dm, const CableOptions& options) {
    for (int round = 0; round < 16; ++round) {
        const CableRun run = runCableChoice(dm, options);
        const auto messages = run.messages();
        if (messages.empty())
            return;
        int row = -1;
        for (int r = 0; r < int(run.arrays.size()) && row < 0; ++r)
            if (run.arrays[r].kind == CableOutcome::Kind::Emptied ||
                run.controllers[r].kind == CableOutcome::Kind::Emptied)
                row = r;
        if (row < 0 || !widerController(dm, row))
            refused(messages.front().join(QStringLiteral(" ")), dm);
    }
    refused(QStringLiteral("кабели не подобраны"), dm);
}

void chooseDemoCables(TDataModule1& dm) {
    chooseDemoCables(dm, CableOptions{});
}

namespace {

// The minimum section a designer raises when the choice window says that no device fits the
// circuit's cable: the string wire's in the scheme view, else the cable window's group.
void raiseMinimum(Circuit circuit, double section, CableOptions& options) {
    MinimumSection* group = nullptr;
    switch (circuit) {
    case Circuit::Assembly:
        setMinimumStringSection(std::max(section, minimumStringSection()));
        return;
    case Circuit::ArrayController:
        group = &options.arrays;
        break;
    case Circuit::ControllerBattery:
        group = &options.controllers;
        break;
    case Circuit::BatteryInverter:
        group = &options.inverters;
        break;
    case Circuit::BatteryDc:
        group = &options.dc;
        break;
    }
    group->on = true;
    group->value = std::max(group->value, section);
}

// The DC schedules of the current variant, as the main window counts them.
bool hasDcLoads(TDataModule1& dm) {
    return dm.tbl(QStringLiteral("proj_graf12_0")).recordCount() > 0;
}

// One pass of the protection windows' choices, each circuit with the first of its kinds that
// offers a device; the circuit refused for its cable alone, with the larger section the refusal
// names, when there is one.
std::optional<std::pair<Circuit, double>>
protectionPass(TDataModule1& dm, const std::array<std::vector<DeviceKind>, kCircuitCount>& kinds) {
    for (int c = 0; c < kCircuitCount; ++c) {
        const Circuit circuit = Circuit(c);
        const std::vector<DeviceKind> tried =
            kinds[c].empty() ? std::vector{DeviceKind::Breaker, DeviceKind::Fuse} : kinds[c];
        const bool single = circuit == Circuit::Assembly || circuit == Circuit::BatteryDc;
        // A variant without DC consumers has no circuit from the battery to them.
        if (circuit == Circuit::BatteryDc && !hasDcLoads(dm))
            continue;
        const int records = single ? 1 : circuitView(dm, circuit).recordCount();
        for (int r = 0; r < records; ++r) {
            std::optional<std::pair<Circuit, double>> raise;
            QString refusal;
            bool chosen = false;
            for (const DeviceKind kind : tried) {
                const DeviceCatalog catalog = readDeviceCatalog(dm, kind);
                const ProtectionInputs in = readProtectionInputs(dm);
                const Requirement req = requirementOf(kind, circuit, in, r);
                const auto offered = candidatesFor(catalog, req);
                if (!offered.empty()) {
                    storeDeviceChoice(dm, kind, circuit, r, offered.front(), false);
                    chosen = true;
                    break;
                }
                if (req.missing.isEmpty() && !raise)
                    if (const auto larger = largerCable(catalog, req, in.wires))
                        raise = std::pair{circuit, larger->section};
                if (refusal.isEmpty())
                    refusal =
                        req.caption + QLatin1Char(' ') + refusalText(kind, catalog, req, in.wires);
            }
            if (chosen)
                continue;
            if (raise)
                return raise;
            refused(refusal, dm);
        }
    }
    return std::nullopt;
}

} // namespace

// The protection windows' choice with the first device offered (the smallest rating): every
// circuit of the variant gets the first of its kinds that offers one. Where no device is both
// enough for the circuit's current and within its cable's permissible current, the designer does
// what the choice window says: raises that group's least cable section, chooses the cables again
// and starts the protection over. A circuit nothing can be offered for stops the design.
void chooseDemoProtection(TDataModule1& dm,
                          const std::array<std::vector<DeviceKind>, kCircuitCount>& kinds) {
    CableOptions options;
    for (int round = 0; round < 32; ++round) {
        const auto raise = protectionPass(dm, kinds);
        if (!raise)
            return;
        raiseMinimum(raise->first, raise->second, options);
        chooseDemoCables(dm, options);
    }
    refused(QStringLiteral("аппараты защиты не согласуются с кабелями"), dm);
}

void chooseDemoProtection(TDataModule1& dm, const std::array<DeviceKind, kCircuitCount>& kinds) {
    std::array<std::vector<DeviceKind>, kCircuitCount> each;
    for (int c = 0; c < kCircuitCount; ++c)
        each[c] = {kinds[c]};
    chooseDemoProtection(dm, each);
}

// A variant through the variant dialog's own save, from the default parameters.
void addDemoVariant(TDataModule1& dm, const char* name, const char* region, const char* mode,
                    const char* uses, bool peakForInverters) {
    VariantParams params = factoryFill(dm);
    params.setOn(QStringLiteral("UsePpik_Inv"), peakForInverters);
    params.name = QString::fromUtf8(name);
    params.set(QStringLiteral("Region"), QString::fromUtf8(region));
    fillDayLight(dm, params); // the day light of its own region
    params.set(QStringLiteral("ParamNagr"), QString::fromLatin1(mode));
    params.set(QStringLiteral("Uses"), QString::fromLatin1(uses));
    if (!addVariant(dm, params))
        refused(QStringLiteral("вариант \"%1\" не добавлен").arg(params.name), dm);
}

CatalogConsumer ac(const char* name, double pnom, double ipIn, bool pureSine, const char* mode) {
    return {QString::fromUtf8(name), pnom, ipIn, pureSine, std::nullopt, QString::fromUtf8(mode)};
}

CatalogConsumer dc(const char* name, double pnom, double ipIn, double unom, const char* mode) {
    return {QString::fromUtf8(name), pnom, ipIn, false, unom, QString::fromUtf8(mode)};
}

PeriodInputs byEnergy(const char* wattHours, const char* step) {
    PeriodInputs in;
    in.energyBasis = true;
    in.energy = QString::fromLatin1(wattHours);
    in.begin = QStringLiteral("0");
    in.end = QStringLiteral("24");
    in.step = QString::fromLatin1(step);
    return in;
}

namespace {

DesignConsumer consumer(const char* name, bool ac, double power, double start, int quantity,
                        const char* hours, const char* load = "") {
    DesignConsumer c =
        designLine(QString::fromUtf8(name), ac, power, start, QString::fromUtf8(hours), quantity);
    c.load = QString::fromUtf8(load);
    return c;
}

void designDemo(TDataModule1& dm, const DesignRequest& rq) {
    const DesignOutcome out = designStation(dm, rq);
    if (!out.complete)
        throw StepRefused(out.stopped);
    if (!out.clean())
        throw StepRefused(QStringLiteral("тест варианта \"%1\" нашел замечания").arg(rq.name));
}

} // namespace

// A summer house near Moscow lived in from April to September: lighting, a fridge, a TV and a
// router on one inverter, a borehole pump run at midday (from the sun, not the battery) with its
// starting current on another, and a 24 V security alarm.
void buildDacha(TDataModule1& dm) {
    DesignRequest rq;
    rq.name = QStringLiteral("Дача (апрель - сентябрь)");
    rq.region = QStringLiteral("Москва");
    const char* house = "Дом: освещение и быт";
    rq.consumers = {
        consumer("Холодильник бытовой", true, 150, 5, 1, "6", house),
        consumer("Освещение светодиодное (лампа)", true, 10, 1, 6, "6-7, 20-23", house),
        consumer("Телевизор светодиодный", true, 100, 1.5, 1, "19-22", house),
        consumer("Роутер Wi-Fi", true, 10, 1, 1, "0-24", house),
        consumer("Насос скважинный погружной", true, 750, 4, 1, "12-13", "Скважинный насос"),
        consumer("Охранная сигнализация 24 В", false, 12, 1, 1, "0-24")};
    for (DesignConsumer& c : rq.consumers) {
        c.fromMonth = 4;
        c.toMonth = 9;
    }
    rq.voltage = 24;
    rq.controllers = ControllerChoice::Pwm;
    rq.panelType = QStringLiteral("СП-М-300-24");
    rq.batteryType = QStringLiteral("AGM");
    const DeviceKind B = DeviceKind::Breaker, F = DeviceKind::Fuse;
    // Breakers between the controllers and the battery: a fuse there needs 1,5 x its current,
    // and the fuse that gives is above the cable the voltage drop asks for.
    rq.protection = {{{B}, {B}, {B}, {B}, {F}}};
    designDemo(dm, rq);
}

// An automatic weather station near Astrakhan working all year: sensors, a data logger and a
// cellular modem on 12 V, sensor heating at night, and a laptop of the visiting observer on a
// small inverter.
void buildStation(TDataModule1& dm) {
    DesignRequest rq;
    rq.name = QStringLiteral("Метеостанция (круглый год)");
    rq.region = QStringLiteral("Астрахань");
    rq.consumers = {
        consumer("Ноутбук наблюдателя", true, 60, 1.5, 1, "9-11, 17-18", "Ноутбук наблюдателя"),
        consumer("Датчики, регистратор, модем", false, 15, 1, 1, "0-24"),
        consumer("Обогрев датчиков", false, 12, 1, 1, "0-7, 19-24")};
    rq.voltage = 12;
    rq.controllers = ControllerChoice::Pwm;
    rq.panelType = QStringLiteral("СП-М-150-12");
    rq.batteryType = QStringLiteral("GEL");
    // It works all year, and a winter's dull day gives next to nothing: the battery carries a
    // whole day's load (24 hours without sun), not only each night's. Sized for the nights alone
    // it ran short in 2,3 % of the hours of the simulated years, above the 1 % allowed.
    rq.autonomyDays = 1;
    const DeviceKind B = DeviceKind::Breaker, F = DeviceKind::Fuse;
    rq.protection = {{{F}, {F}, {B}, {F}, {B}}};
    designDemo(dm, rq);
}

} // namespace ses::demo

namespace ses {

using namespace demo;

// The example prices the demo's user types into the catalogs, in roubles, for every item the two
// variants' lists hold: one piece, a cable's or a jumper's metre of one core. Made up for the
// example, not taken from any price list.
struct ExamplePrice {
    SpecKind kind;
    const char* item;
    double price;
};
constexpr ExamplePrice kExamplePrices[] = {
    {SpecKind::Inverter, "ИН-ЧС-300-12", 11200},
    {SpecKind::Inverter, "ИН-ЧС-600-24", 18500},
    {SpecKind::Inverter, "ИН-ЧС-2000-24", 46000},
    {SpecKind::Battery, "СН-AGM-12-200", 32000},
    {SpecKind::Battery, "СН-GEL-2-500", 21500},
    {SpecKind::Panel, "СП-М-150-12", 8200},
    {SpecKind::Panel, "СП-М-300-24", 13500},
    {SpecKind::Controller, "КЗ-ШИМ-60", 9800},
    {SpecKind::Breaker, "АВ-1П-6", 420},
    {SpecKind::Breaker, "АВ-1П-16", 450},
    {SpecKind::Breaker, "АВ-1П-32", 520},
    {SpecKind::Breaker, "АВ-2П-125", 3900},
    {SpecKind::Breaker, "АВ-ПТ-50", 2300},
    {SpecKind::Breaker, "АВ-ПТ-80", 2900},
    {SpecKind::Fuse, "ПР-Ц10х38-6", 160},
    {SpecKind::Fuse, "ПР-Ц10х38-16", 160},
    {SpecKind::Fuse, "ПР-Ц10х38-32", 180},
    {SpecKind::Fuse, "ПР-ПЛ-60", 650},
    {SpecKind::Holder, "Держатель Ц10х38 на DIN-рейку", 390},
    {SpecKind::Holder, "Держатель ПЛ болтовой", 1100},
    {SpecKind::Cable, "6", 95},
    {SpecKind::Cable, "10", 160},
    {SpecKind::Cable, "16", 250},
    {SpecKind::Cable, "25", 390},
    {SpecKind::Cable, "35", 540},
    {SpecKind::Connector, "КЛ-20 (2,5 мм2)", 350},
    {SpecKind::Connector, "КЛ-30 (4-6 мм2)", 420},
    {SpecKind::Connector, "КЛ-40 (6 мм2)", 480},
    {SpecKind::Splitter, "КР-Y2-30", 900},
    {SpecKind::Splitter, "КР-Y2-40", 1100},
    {SpecKind::Jumper, "10", 260},
    {SpecKind::Jumper, "16", 380},
    {SpecKind::Jumper, "25", 560},
};

// The user goes down each variant's equipment list and types the item's price into its catalog,
// as the catalog editor's price dialog writes it. An item without an example price stops the
// demo: its list would show a row without one.
void priceDemo(TDataModule1& dm) {
    for (const VariantRef& v : currentProjectVariants(dm))
        for (const SpecRow& row : variantSpecification(dm, v.key, true)) {
            const std::optional<PriceKey> key = priceKeyOf(row);
            const auto typed = std::find_if(
                std::begin(kExamplePrices), std::end(kExamplePrices), [&](const ExamplePrice& p) {
                    return key && p.kind == key->kind && key->item == QString::fromUtf8(p.item);
                });
            if (typed == std::end(kExamplePrices))
                throw StepRefused(QStringLiteral("нет примерной цены для позиции \"%1: %2\"")
                                      .arg(row.kindName(), row.designation));
            if (catalogPrice(dm, *key))
                continue;
            PriceEntry e;
            e.price = typed->price;
            e.currency = kDefaultCurrency;
            e.date = QStringLiteral("2026-12-01");
            e.source = QStringLiteral("примерная цена демонстрационного проекта");
            setCatalogPrice(dm, *key, e);
        }
}

void buildDemoProject(Shell& shell) {
    TDataModule1& dm = shell.dm();
    Transaction tr(dm.store());
    ProjectFields f = shell.newProjectFields();
    f.name = kDemoProjectName;
    f.owner = QStringLiteral("Иванов И. И.");
    f.memo =
        QStringLiteral("Пример, рассчитанный программой: дача под Москвой (апрель - сентябрь) и "
                       "автоматическая метеостанция под Астраханью (круглый год).\n"
                       "Цены оборудования в справочниках - примерные, введенные для этого "
                       "примера, а не цены поставщиков.\n"
                       "Проект можно изменять и удалять, как любой другой.");
    if (!shell.createProject(f))
        refused(QStringLiteral("проект не создан"), dm);
    try {
        buildDacha(dm);
        buildStation(dm);
        priceDemo(dm);
    } catch (const StepRefused& e) {
        throw std::runtime_error(
            QStringLiteral("Демонстрационный проект не построен: %1").arg(e.why()).toStdString());
    }
    tr.commit();
    dm.tblProj1().first();
    dm.tblProj_Inv().first();
    dm.tblProj_Mas().first();
}

bool createDataDirectoryWithExample(const QString& dir) {
    return createDataDirectory(dir, [](const QString& work) {
        fillDataDirectory(work, InitContent::StarterCatalogs);
        auto store = Store::open(work);
        RecordingPrompter prompter;
        TDataModule1 dm(*store, prompter);
        Shell shell(dm, prompter);
        buildDemoProject(shell);
    });
}

} // namespace ses
