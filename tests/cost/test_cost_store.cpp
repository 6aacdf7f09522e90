// A variant's life cost over the store: the life of each position and where it comes from, the
// cost of a kW*h from the simulation of the demo's weather station against its hand formula, the
// battery's float life when the station cannot be simulated, and the data tool's "cost".

#include "../app/house_design.h"
#include "../data/fixture.h"
#include "../data/tool_run.h"

#include "app/demo.h"
#include "cost/cost_store.h"
#include "cost/cost_text.h"
#include "data/store.h"
#include "simulation/conversion.h"

#include <cmath>
#include <cstdio>

using namespace ses;
using namespace ses::test;

namespace {

// The demo's year-round weather station: it can be simulated.
constexpr qint64 kStation = 2;

// Every row of the variant's list priced as the variant's own (100 a unit, the battery 5 000, an
// inverter lasting 7 years) but the rows of `unpriced`; the other variants stay unpriced.
void priceList(TDataModule1& dm, qint64 variant, std::optional<SpecKind> unpriced = {}) {
    for (const PricedRow& r : priceVariant(dm, variant).rows) {
        if (!r.key || r.row.kind == unpriced)
            continue;
        PriceEntry e;
        e.price = r.row.kind == SpecKind::Battery ? 5000 : 100;
        e.currency = kDefaultCurrency;
        if (r.row.kind == SpecKind::Inverter)
            e.life = 7;
        setVariantPrice(dm, variant, *r.key, e);
    }
}

struct Example {
    QTemporaryDir tmp;
    std::unique_ptr<Store> store;
    RecordingPrompter prompter;
    std::unique_ptr<TDataModule1> dm;
    QString dir() const { return tmp.path() + "/Data"; }
    void build() {
        ensureApp();
        ASSERT_TRUE(createDataDirectoryWithExample(dir()));
        store = Store::open(dir());
        // The example's prices put aside: each test prices the variant as its own.
        store->exec(QStringLiteral("DELETE FROM price"));
        dm = std::make_unique<TDataModule1>(*store, prompter);
    }
};

} // namespace

TEST(CostStore, EachPositionsLifeAndItsSource) {
    PriceEntry withLife{100, kDefaultCurrency, {}, {}, 12.0};
    PriceEntry without{100, kDefaultCurrency, {}, {}, std::nullopt};
    const struct {
        SpecKind kind;
        const PriceEntry* entry; // nullptr: no price
        bool fromVariant;
        std::optional<double> life;
        const char* source;
    } cases[] = {
        // The battery's life is the simulation's, whatever its price row says.
        {SpecKind::Battery, &withLife, false, 6.5, "моделирование"},
        {SpecKind::Inverter, &withLife, false, 12.0, "справочник цен"},
        {SpecKind::Inverter, &withLife, true, 12.0, "цена варианта"},
        {SpecKind::Inverter, &without, false, 10.0, "типовой для инверторов"},
        {SpecKind::Controller, &without, false, 10.0, "типовой для контроллеров"},
        {SpecKind::Panel, &without, false, 25.0, "типовой для панелей"},
        {SpecKind::Cable, &without, false, std::nullopt, "срок службы станции"},
        {SpecKind::Breaker, &without, false, std::nullopt, "срок службы станции"},
        {SpecKind::Fuse, nullptr, false, std::nullopt, nullptr}, // left out
    };
    std::vector<PricedRow> rows;
    for (const auto& c : cases) {
        PricedRow r;
        r.row.kind = c.kind;
        r.row.designation = QStringLiteral("Тип");
        r.row.quantity = 3;
        if (c.entry)
            r.entry = *c.entry;
        r.fromVariant = c.fromVariant;
        if (c.entry) {
            r.unitPrice = c.entry->price;
            r.amount = 300;
        }
        rows.push_back(r);
    }
    const std::vector<CostItem> items = costItems(rows, 6.5, QStringLiteral("моделирование"));
    ASSERT_EQ(items.size(), std::size(cases) - 1);
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(cases[i].source);
        EXPECT_EQ(items[i].name, specKindName(cases[i].kind) + ": Тип");
        EXPECT_EQ(items[i].price, 300.0);
        EXPECT_EQ(items[i].lifeYears.value_or(-1), cases[i].life.value_or(-1));
        EXPECT_EQ(items[i].lifeSource, QString::fromUtf8(cases[i].source));
    }
    // Without a simulated life the battery takes its price row's.
    EXPECT_EQ(costItems({rows[0]}, std::nullopt, QString())[0].lifeYears.value_or(-1), 12.0);
}

TEST(CostStore, TheCostOfAKilowattHourServedIsTheTotalOverTheDiscountedEnergy) {
    Example e;
    ASSERT_NO_FATAL_FAILURE(e.build());
    TDataModule1& dm = *e.dm;
    // Unpriced, the cost is refused in words.
    EXPECT_TRUE(costRefusal(variantCost(dm, kStation, 0)).contains("ни у одной позиции"));

    priceList(dm, kStation);
    const VariantCost c = variantCost(dm, kStation, 2);
    ASSERT_TRUE(c.simulationProblem.isEmpty()) << c.simulationProblem.toStdString();
    ASSERT_TRUE(costRefusal(c).isEmpty()) << costRefusal(c).toStdString();
    EXPECT_TRUE(c.pricing.total.complete());
    EXPECT_EQ(c.simulatedYears, 2);

    // The battery lives as the same simulation says; the energy is its years' mean.
    const sim::SimulationRun run = sim::simulateVariant(dm, kStation, 2);
    ASSERT_TRUE(run.ok());
    double served = 0;
    for (const sim::YearResult& y : run.years)
        served += y.flow.served / 1000 / 2;
    ASSERT_TRUE(c.servedKwhPerYear);
    EXPECT_NEAR(*c.servedKwhPerYear, served, 1e-9);
    ASSERT_TRUE(c.batteryLife);
    EXPECT_DOUBLE_EQ(*c.batteryLife, run.summary.lifeYears);
    // The inverter's life is its price row's, read through the list priced from the store.
    int inverters = 0;
    for (const ItemCost& i : c.life.items) {
        if (i.item.name.startsWith(specKindName(SpecKind::Battery))) {
            EXPECT_EQ(i.item.lifeYears.value_or(-1), *c.batteryLife);
        }
        if (i.item.name.startsWith(specKindName(SpecKind::Inverter))) {
            ++inverters;
            EXPECT_EQ(i.item.lifeYears.value_or(-1), 7.0);
            EXPECT_EQ(i.item.lifeSource, "цена варианта");
            EXPECT_EQ(i.replacements, (std::vector<int>{7, 14}));
        }
    }
    EXPECT_GT(inverters, 0);

    // 20 years at 5 %: total / (served x 12,4622).
    const CostParams& p = c.life.params;
    ASSERT_EQ(p.lifeYears, 20);
    ASSERT_EQ(p.discountPct, 5);
    ASSERT_TRUE(c.life.costPerKwh);
    EXPECT_NEAR(*c.life.costPerKwh, c.life.total / (served * annuityFactor(5, 20)), 1e-9);
    EXPECT_NEAR(c.life.initial, c.pricing.total.sum, 1e-6);

    // The variant's own figures are read: a 10-year station at no discount.
    e.store->exec(QStringLiteral("UPDATE project1 SET SrokSES = 10, StavkaDisk = 0 WHERE Kod = %1")
                      .arg(kStation));
    const VariantCost ten = variantCost(dm, kStation, 1);
    EXPECT_EQ(ten.life.params.lifeYears, 10);
    ASSERT_TRUE(ten.life.costPerKwh && ten.servedKwhPerYear);
    EXPECT_NEAR(*ten.life.costPerKwh, ten.life.total / (*ten.servedKwhPerYear * 10), 1e-9);
}

TEST(CostStore, WithoutASimulationTheBatteryLivesItsFloatLife) {
    Example e;
    ASSERT_NO_FATAL_FAILURE(e.build());
    TDataModule1& dm = *e.dm;
    priceList(dm, kStation, SpecKind::Cable);
    e.store->exec(
        QStringLiteral("UPDATE project1 SET Region = 'Атлантида' WHERE Kod = %1").arg(kStation));
    const VariantCost c = variantCost(dm, kStation, 1);
    EXPECT_TRUE(c.simulationProblem.contains("Атлантида")) << c.simulationProblem.toStdString();
    QSqlQuery q = e.store->select(
        QStringLiteral("SELECT Tip_AKB FROM project1 WHERE Kod = %1").arg(kStation));
    ASSERT_TRUE(q.next());
    ASSERT_TRUE(c.batteryLife);
    EXPECT_EQ(*c.batteryLife,
              sim::cycleLifeTable(sim::batteryTech(q.value(0).toString())).calendarYears);
    EXPECT_FALSE(c.life.costPerKwh);
    EXPECT_FALSE(c.servedKwhPerYear);
    // The notes say why and what was taken; the unpriced cables mark the totals incomplete.
    const QStringList notes = costNotes(c);
    ASSERT_EQ(notes.size(), 2);
    EXPECT_TRUE(notes[1].startsWith("Срок службы АБ принят равным сроку ее службы в буферном "
                                    "режиме"));
    EXPECT_TRUE(incompleteText(c).startsWith("Стоимость неполная: без цены"));
    EXPECT_TRUE(incompleteText(c).contains(specKindName(SpecKind::Cable)));
    const TextPairs totals = costTotalPairs(c);
    ASSERT_FALSE(totals.empty());
    EXPECT_TRUE(totals.front().first.endsWith(" (неполная)"));
    EXPECT_EQ(totals.back().second, "не определена: станция не смоделирована");
}

TEST(CostStore, DataToolPrintsTheTotalsAndRefusesInWords) {
    Example e;
    ASSERT_NO_FATAL_FAILURE(e.build());
    priceList(*e.dm, kStation, SpecKind::Connector);
    e.dm.reset();
    e.store.reset();
    const QString dir = e.dir();

    ToolResult r = tool({"cost", dir, "--variant", "2", "--years", "1"});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    for (const char* line :
         {"Вариант 2 \"Метеостанция (круглый год)\"",
          "По моделированию работы станции (лет "
          "погоды - 1)",
          "Начальная стоимость оборудования, руб.",
          "Число замен за срок службы станции: ", "Обслуживание (приведенная стоимость), руб.: ",
          "Остаточная стоимость в конце срока службы (приведенная, вычитается), руб.: ",
          "Стоимость жизненного цикла (приведенная), руб.",
          "Энергия, отпущенная потребителям за год, кВт*ч: ",
          "Стоимость 1 кВт*ч отпущенной энергии, руб."}) {
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(line))) << line << "\n" << r.out.toStdString();
    }
    EXPECT_EQ(r.out.contains("Стоимость неполная: без цены"),
              r.out.contains(specKindName(SpecKind::Connector)))
        << r.out.toStdString();

    const struct {
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {{"cost", dir}, 2, "Укажите --variant КОД"},
        {{"cost", dir, "--variant", "2", "--years", "x"}, 2, "некорректное значение для --years"},
        {{"cost", dir, "--variant", "77"}, 1, "Вариант с кодом 77 не найден."},
        {{"cost", dir, "--variant", "1", "--years", "0"}, 1, "ни у одной позиции спецификации"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        r = tool(c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE((r.out + r.err).contains(QString::fromUtf8(c.says)))
            << r.out.toStdString() << r.err.toStdString();
    }

    // A database of an older layout is refused plainly, not by an SQL error.
    {
        auto store = Store::open(dir);
        store->exec(QStringLiteral("PRAGMA user_version=7"));
    }
    r = tool({"cost", dir, "--variant", "2"});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains("прежней версией программы")) << r.err.toStdString();
}

// The worked example with its example prices and the year-round house near Yekaterinburg, whose
// user types the prices its list adds to the example's: every row priced, each battery bought
// again at the end of the life its simulation gives, and the cost of a kW*h the total over the
// discounted energy served.
TEST(CostStore, WorkedExampleAndHouseAreCostedOverTheirLife) {
    ensureApp();
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/Data";
    ASSERT_TRUE(createDataDirectoryWithExample(dir));
    const std::unique_ptr<Store> store = Store::open(dir);
    RecordingPrompter prompter;
    TDataModule1 dm(*store, prompter);
    Shell shell(dm, prompter);
    ASSERT_NO_FATAL_FAILURE(houseLoads(dm, shell));
    ASSERT_NO_FATAL_FAILURE(houseEquipment(dm));
    const qint64 house = dm.tblProj1()[QStringLiteral("Kod")].asInteger();

    // The house's items the example has no price for, typed in as its user would.
    const struct {
        SpecKind kind;
        double price;
    } typed[] = {
        {SpecKind::Inverter, 52000}, {SpecKind::Battery, 24500}, {SpecKind::Controller, 14500},
        {SpecKind::Breaker, 1900},   {SpecKind::Fuse, 350},      {SpecKind::Holder, 600},
        {SpecKind::Cable, 450},      {SpecKind::Connector, 520}, {SpecKind::Splitter, 1200},
        {SpecKind::Jumper, 650},     {SpecKind::Panel, 13500}};
    for (const PricedRow& r : priceVariant(dm, house).rows) {
        if (r.priced())
            continue;
        ASSERT_TRUE(r.key) << r.row.designation.toStdString();
        for (const auto& t : typed)
            if (t.kind == r.row.kind) {
                setCatalogPrice(dm, *r.key,
                                PriceEntry{t.price, kDefaultCurrency, {}, {}, std::nullopt});
            }
    }

    for (const qint64 kod : {qint64(1), qint64(2), house}) {
        const VariantCost c = variantCost(dm, kod);
        SCOPED_TRACE(c.variant.toStdString());
        ASSERT_TRUE(c.simulationProblem.isEmpty()) << c.simulationProblem.toStdString();
        EXPECT_TRUE(c.pricing.total.complete()) << totalText(c.pricing.total).toStdString();
        ASSERT_TRUE(c.batteryLife && c.servedKwhPerYear && c.life.costPerKwh);
        for (const ItemCost& i : c.life.items)
            if (i.item.name.startsWith(specKindName(SpecKind::Battery))) {
                EXPECT_EQ(i.replacements, replacementYears(*c.batteryLife, 20));
            }
        EXPECT_NEAR(*c.life.costPerKwh, c.life.total / (*c.servedKwhPerYear * annuityFactor(5, 20)),
                    1e-9);
        if (qEnvironmentVariableIsSet("SES_PRINT_COSTS"))
            std::printf("%s: initial %.2f, replacements %d (PV %.2f), maintenance %.2f, "
                        "residual %.2f, LCC %.2f, battery life %.1f, served %.1f kWh/yr, "
                        "%.2f per kWh\n",
                        c.variant.toUtf8().constData(), c.life.initial, c.life.replacementCount(),
                        c.life.replacementsPv, c.life.maintenancePv, c.life.residualPv,
                        c.life.total, *c.batteryLife, *c.servedKwhPerYear, *c.life.costPerKwh);
        if (qEnvironmentVariableIsSet("SES_PRINT_COSTS"))
            for (const ItemCost& i : c.life.items)
                for (int y : i.replacements)
                    std::printf("  %s in year %d\n", i.item.name.toUtf8().constData(), y);
    }
}
