#include "reports/specification.h"

#include "reports/pricing.h"

#include <gtest/gtest.h>

#include "lib/qt_print.h"

using namespace ses;

namespace {

SpecCatalogs catalogs() {
    SpecCatalogs c;
    c.panelStructure[{"M1", "P-250"}] = "моно";
    c.controllerMethod[{"M2", "C-20"}] = "PWM";
    c.breakerMounting[{"M3", "AV-SP"}] = "DIN-рейка";
    c.breakerMounting[{"M3", "AV-M"}] = "панель";
    c.connectors = {{"MC-10", 10}, {"MC-30", 30}};
    c.splitters = {{"Y-20", 20}, {"Y-40", 40}};
    c.jumpers = {{10, 25}, {16, 40}, {25, 60}};
    c.currentFromIsc = true;
    return c;
}

SpecLoad load(const QString& name, const QString& forma) {
    SpecLoad l;
    l.company = "M4";
    l.name = name;
    l.pnom = "1000";
    l.pmax = "2000";
    l.ppik = "3000";
    l.uvh = "24";
    l.uvuh = "220";
    l.forma = forma;
    return l;
}

SpecArray array(int strings) {
    SpecArray a;
    a.company = "M2";
    a.controller = "C-20";
    a.unom = "24";
    a.inom = "20";
    a.strings = strings;
    return a;
}

// Two inverters of one model and one of another waveform, a 2 x 3 battery, arrays of 1 and 3
// strings under an assembly limit of 2, breakers in and out of the catalog, cables of each laying
// method and a doubled inverter feed.
VariantEquipment station() {
    VariantEquipment v;
    v.batteryName = "B-100";
    v.batteryType = "AGM";
    v.batteryCnom = "100";
    v.batteryUnom = "12";
    v.batteryCount = 6;
    v.batterySeries = 2;
    v.batteryStrings = 3;
    v.batteryChargeMax = 20;
    v.panelCompany = "M1";
    v.panelType = "P-250";
    v.panelPower = "250";
    v.panelVoltage = "24";
    v.panelCount = 12;
    v.imp = 8;
    v.isc = 9;
    v.maxUnprotectedStrings = 2;
    v.assemblyBreaker = {"M3", "AV-SP", "10", "500"};
    v.dcFuse = {"M5", "F-1", "H-1", "25", "60"};
    v.dcCable = {"открыто", 6, 7.5};

    SpecLoad l1 = load("Inv-A", "синусоида");
    l1.breaker = {"M3", "AV-B", "63", "48"};
    l1.cable = {"два 1-жильных провода в трубе", 35, 3};
    l1.cableCount = 2;
    SpecLoad l2 = load("Inv-A", "синусоида");
    l2.cable = {"два 1-жильных провода в трубе", 16, 2};
    SpecLoad l3 = load("Inv-A", "модифицированная синусоида");
    l3.cable = {"два 1-жильных провода в трубе", 16, 1};
    l3.cableCount = 0;
    SpecLoad none = load("", "");
    v.loads = {l1, l2, l3, none};

    SpecArray a1 = array(1);
    a1.toControllerBreaker = {"M3", "AV-M", "16", "500"};
    a1.toBatteryBreaker = {"M3", "AV-B", "63", "48"};
    a1.toController = {"открыто", 4, 10};
    a1.toBattery = {"два 1-жильных провода в трубе", 16, 10};
    SpecArray a2 = array(3);
    a2.toControllerBreaker = {"M3", "AV-M", "16", "500"};
    a2.toController = {"один 2-жильный провод в трубе", 4, 5};
    a2.toBattery = {"открыто", std::nullopt, 8}; // no section: not listed
    v.arrays = {a1, a2};
    return v;
}

std::vector<QStringList> rowsOf(const std::vector<QStringList>& table) {
    return {table.begin() + 1, table.end()};
}

} // namespace

TEST(Specification, ListsEveryKindInOrderWithHandWorkedQuantities) {
    const auto table = specificationTable(buildSpecification(station(), catalogs()));
    EXPECT_EQ(table.front(), QStringList({"Наименование оборудования", "Тип оборудования",
                                          "Ед. изм.", "Количество"}));
    const std::vector<QStringList> expected = {
        {"Инвертор", "Inv-A (1000/2000/3000 Вт; 24/220 В; синусоида)", "шт.", "2"},
        {"Инвертор", "Inv-A (1000/2000/3000 Вт; 24/220 В; модифицированная синусоида)", "шт.", "1"},
        {"Аккумулятор", "B-100 (AGM; 100 А*ч; 12 B)", "шт.", "6"},
        {"Солнечная панель", "P-250 (моно; 250 Вт; 24 B)", "шт.", "12"},
        {"Контроллер", "C-20 (PWM; 24 B; 20 A)", "шт.", "2"},
        // 3 strings above the limit of 2: one assembly breaker each; the 1-string array none.
        {"Автоматический выключатель", "AV-SP (10 A; 500 B; тип крепления - DIN-рейка)", "шт.",
         "3"},
        {"Автоматический выключатель", "AV-M (16 A; 500 B; тип крепления - панель)", "шт.", "2"},
        // Not in the breaker catalog: no mounting part.
        {"Автоматический выключатель", "AV-B (63 A; 48 B)", "шт.", "2"},
        {"Предохранитель", "F-1 (25 A; 60 B)", "шт.", "1"},
        {"Держатель предохранителя", "H-1", "шт.", "1"},
        // Two-core laying counts the length once: 10 + 5.
        {"Провод (кабель)", "2x4 мм2", "м", "15"},
        // Single cores twice: 2 * 10 (array) + 2 * 2 + 2 * 1 (loads).
        {"Провод (кабель)", "1x16 мм2", "м", "26"},
        // Two parallel feeds of 3 m in single cores: 2 * 2 * 3.
        {"Провод (кабель)", "1x35 мм2", "м", "12"},
        {"Провод (кабель)", "2x6 мм2", "м", "7,5"},
        // I1 = Isc 9 (PWM, counted from Isc): 9 for one string; 18 and 27 for three.
        {"Коннектор", "MC-10", "комп.", "1"},
        {"Коннектор", "MC-30", "комп.", "3"},
        {"Коннектор разветвитель", "Y-20", "комп.", "1"},
        {"Коннектор разветвитель", "Y-40", "комп.", "1"},
        // Series: (2 - 1) * 3 jumpers for 20 A; bus: 2 each for 20, 40 and 60 A.
        {"Перемычка", "10 мм2", "шт.", "5"},
        {"Перемычка", "16 мм2", "шт.", "2"},
        {"Перемычка", "25 мм2", "шт.", "2"},
    };
    EXPECT_EQ(rowsOf(table), expected);
}

TEST(Specification, WithoutArraysListsNoProtectionAndNoConnectors) {
    VariantEquipment v = station();
    v.arrays.clear();
    v.dcBreaker = {"M3", "AV-B", "63", "48"};
    for (const SpecRow& r : buildSpecification(v, catalogs())) {
        EXPECT_NE(r.kind, SpecKind::Breaker) << r.designation.toStdString();
        EXPECT_NE(r.kind, SpecKind::Fuse) << r.designation.toStdString();
        EXPECT_NE(r.kind, SpecKind::Holder) << r.designation.toStdString();
        EXPECT_NE(r.kind, SpecKind::Connector) << r.designation.toStdString();
    }
}

TEST(Specification, ConnectorsByStringsAndCurrent) {
    // I1 = Imp 8 with an MPPT controller, whatever the settings say of Isc.
    struct Case {
        int strings;
        std::vector<QStringList> rows; // kind, designation, quantity
    };
    const std::vector<Case> cases = {
        {1, {{"Коннектор", "MC-10", "1"}}},
        {2, {{"Коннектор", "MC-30", "1"}, {"Коннектор разветвитель", "Y-20", "1"}}},
        // 16, 24, 32: the last above every connector, not above the splitters.
        {4,
         {{"Коннектор", "MC-30", "3"},
          {"Коннектор разветвитель", "Y-20", "1"},
          {"Коннектор разветвитель", "Y-40", "2"},
          {"Коннектор", kTypeNotFound, "2"}}},
        // 48 is above both catalogs: a connector row and a splitter row, never one merged.
        {6,
         {{"Коннектор", "MC-30", "3"},
          {"Коннектор разветвитель", "Y-20", "1"},
          {"Коннектор разветвитель", "Y-40", "3"},
          {"Коннектор", kTypeNotFound, "6"},
          {"Коннектор разветвитель", kTypeNotFound, "1"}}},
    };
    for (const Case& c : cases) {
        VariantEquipment v;
        v.mppt = true;
        v.imp = 8;
        v.isc = 9;
        SpecArray a;
        a.strings = c.strings;
        v.arrays = {a};
        std::vector<QStringList> got;
        for (const SpecRow& r : buildSpecification(v, catalogs()))
            if (specGroup(r.kind) == specGroup(SpecKind::Connector)) {
                EXPECT_EQ(r.unit(), "комп.");
                got.push_back({r.kindName(), r.designation, QString::number(r.quantity)});
            }
        EXPECT_EQ(got, c.rows) << c.strings << " strings";
    }
}

TEST(Specification, JumpersSingleHalvedAndMissing) {
    // Catalog 10 mm2 / 25 A, 16 / 40, 25 / 60; a 2 x 3 battery.
    struct Case {
        double chargeMax;
        std::vector<QStringList> rows; // designation, quantity
    };
    const std::vector<Case> cases = {
        // Series 40 A: 3 x 16; bus 40 A: 2 x 16; 80 A: two of 16 in parallel, 2 x 2;
        // 120 A: two of 25, 2 x 2.
        {40, {{"16 мм2", "9"}, {"25 мм2", "4"}}},
        // 135 A: not even half (67,5 A) fits one section.
        {45, {{"25 мм2", "9"}, {kSectionNotFound, "2"}}},
    };
    for (const Case& c : cases) {
        VariantEquipment v;
        v.batterySeries = 2;
        v.batteryStrings = 3;
        v.batteryChargeMax = c.chargeMax;
        std::vector<QStringList> got;
        for (const SpecRow& r : buildSpecification(v, catalogs())) {
            ASSERT_EQ(r.kind, SpecKind::Jumper);
            got.push_back({r.designation, QString::number(r.quantity)});
        }
        EXPECT_EQ(got, c.rows) << c.chargeMax;
    }
}

TEST(Specification, JumpersCarryTheLargerOfChargeAndDischarge) {
    // The summer house of the worked example: a 2 x 2 battery whose cell takes 45 A of charge,
    // inverters drawing 25 and 83 A (30 and 100 A at maximum power), an alarm of 0,5 A; the
    // starter jumpers (ПУЭ table 1.3.4).
    SpecCatalogs c = catalogs();
    c.jumpers = {{4, 41}, {6, 50}, {10, 80}, {16, 100}, {25, 140}, {35, 170}};
    BatteryDraws house;
    house.inverters = {{25, 30, 50, 0}, {83, 100, 167, 0}};
    house.dcInom = 0.5;
    BatteryDraws atMaximum = house;
    for (InverterDraw& i : atMaximum.inverters)
        i.basis = 2;
    struct Case {
        const char* what;
        std::optional<double> chargeMax;
        BatteryDraws draws;
        std::vector<QStringList> rows; // designation, quantity
    };
    const std::vector<Case> cases = {
        // The charge alone: 2 series jumpers and 2 bus jumpers for 45 A, 2 for 90 A.
        {"charge only", 45, {}, {{"6 мм2", "4"}, {"16 мм2", "2"}}},
        // 108,5 A: 54,25 A a string needs 10 mm2, the whole current 25 mm2.
        {"rated", 45, house, {{"10 мм2", "4"}, {"25 мм2", "2"}}},
        // 130,5 A: 65,25 and 130,5 A, the same sections.
        {"maximum", 45, atMaximum, {{"10 мм2", "4"}, {"25 мм2", "2"}}},
        // A battery without its passport charge current still gets jumpers for its discharge.
        {"no charge current", std::nullopt, house, {{"10 мм2", "4"}, {"25 мм2", "2"}}},
        {"nothing known", std::nullopt, {}, {}},
    };
    for (const Case& k : cases) {
        VariantEquipment v;
        v.batterySeries = 2;
        v.batteryStrings = 2;
        v.batteryChargeMax = k.chargeMax;
        v.draws = k.draws;
        std::vector<QStringList> got;
        for (const SpecRow& r : buildSpecification(v, c))
            got.push_back({r.designation, QString::number(r.quantity)});
        EXPECT_EQ(got, k.rows) << k.what;
    }
}

TEST(Specification, EquipmentListFormKeepsMakersApartAndNotesMissingEntries) {
    VariantEquipment v;
    SpecArray a = array(1);
    a.toControllerBreaker = {"M3", "AV-M", "16", "500"};
    a.toBatteryBreaker = {"M9", "AV-M", "16", "500"}; // same type from a maker not in the catalog
    v.arrays = {a};
    v.isc = 50; // above every connector
    const auto form = equipmentListTable(buildSpecificationByMaker(v, catalogs()));
    ASSERT_EQ(form.front().size(), 9);
    EXPECT_EQ(form.front()[1], "Наименование и техническая характеристика");
    const std::vector<QStringList> expected = {
        {"1", "Контроллер, PWM; 24 B; 20 A", "C-20", "", "M2", "шт.", "1", "", ""},
        {"2", "Автоматический выключатель, 16 A; 500 B; тип крепления - панель", "AV-M", "", "M3",
         "шт.", "1", "", ""},
        {"3", "Автоматический выключатель, 16 A; 500 B", "AV-M", "", "M9", "шт.", "1", "",
         kTypeNotFound},
        {"4", "Коннектор", "", "", "", "комп.", "1", "", kTypeNotFound},
    };
    EXPECT_EQ(rowsOf(form), expected);

    // The same designation from two makers: one screen row, two positions.
    VariantEquipment twice;
    twice.loads = {load("Inv-A", "синусоида"), load("Inv-A", "синусоида")};
    twice.loads[1].company = "M8";
    EXPECT_EQ(buildSpecification(twice, catalogs()).size(), 1u);
    EXPECT_EQ(buildSpecificationByMaker(twice, catalogs()).size(), 2u);
}

TEST(SpecificationMerge, TwoVariantsDifferingInTheBattery) {
    VariantEquipment a = station();
    VariantEquipment b = station();
    b.batteryName = "B-200";
    b.batteryCnom = "200";
    b.batteryCount = 4;
    b.batteryStrings = 2;
    const auto merged =
        mergeSpecifications({buildSpecification(a, catalogs()), buildSpecification(b, catalogs())});
    const auto table = comparisonTable(merged, {"Первый", "Второй"});
    EXPECT_EQ(table.front(), QStringList({"Наименование оборудования", "Тип оборудования",
                                          "Ед. изм.", "Первый", "Второй"}));
    // The battery rows of both, the second right after the first (grouped by kind), each empty
    // in the other's column.
    EXPECT_EQ(table[3], QStringList({"Аккумулятор", "B-100 (AGM; 100 А*ч; 12 B)", "шт.", "6", ""}));
    EXPECT_EQ(table[4], QStringList({"Аккумулятор", "B-200 (AGM; 200 А*ч; 12 B)", "шт.", "", "4"}));
    EXPECT_EQ(table[5][0], "Солнечная панель");
    // Two strings instead of three: fewer 10 mm2 jumpers, no 60 A bus jumper; the 40 A bus
    // jumpers are the same in both.
    for (const MergedSpecRow& m : merged) {
        const bool differs = m.kind == SpecKind::Battery ||
                             (m.kind == SpecKind::Jumper && m.designation != "16 мм2");
        EXPECT_EQ(m.differs, differs) << m.designation.toStdString();
    }
    const auto last = table.back();
    EXPECT_EQ(last, QStringList({"Перемычка", "25 мм2", "шт.", "2", ""}));
}

namespace {

// A small station with every way of pricing: one inverter, a battery of 2 in series, two panels
// on one string, a controller and its breaker, a 4 mm2 cable laid both as "2x" and as two single
// cores, a "2x16" inverter feed, one connector and three battery jumpers.
VariantEquipment smallStation() {
    VariantEquipment v;
    SpecLoad l = load("Inv-A", "синусоида");
    l.cable = {"открыто", 16, 3};
    v.loads = {l};
    v.batteryCompany = "M6";
    v.batteryName = "B-100";
    v.batteryType = "AGM";
    v.batteryCnom = "100";
    v.batteryUnom = "12";
    v.batteryCount = 2;
    v.batterySeries = 2;
    v.batteryStrings = 1;
    v.batteryChargeMax = 20;
    v.panelCompany = "M1";
    v.panelType = "P-250";
    v.panelPower = "250";
    v.panelVoltage = "24";
    v.panelCount = 2;
    v.mppt = true;
    v.imp = 8;
    v.maxUnprotectedStrings = 2;
    SpecArray a = array(1);
    a.toControllerBreaker = {"M3", "AV-M", "16", "500"};
    a.toController = {"открыто", 4, 10};
    a.toBattery = {"два 1-жильных провода в трубе", 4, 5};
    v.arrays = {a};
    return v;
}

PriceEntry rub(double price) {
    return {price, "руб.", "2026-03-01", "прайс-лист", std::nullopt};
}

PriceBook smallBook() {
    PriceBook b;
    b.catalog[{SpecKind::Inverter, "M4", "Inv-A"}] = rub(30000);
    b.catalog[{SpecKind::Battery, "M6", "B-100"}] = rub(12000);
    b.catalog[{SpecKind::Panel, "M1", "P-250"}] = rub(9500);
    b.catalog[{SpecKind::Controller, "M2", "C-20"}] = rub(4200);
    b.catalog[{SpecKind::Breaker, "M3", "AV-M"}] = rub(850);
    b.catalog[{SpecKind::Cable, "", "4"}] = rub(95); // a metre of one core
    b.catalog[{SpecKind::Cable, "", "16"}] = rub(310);
    b.catalog[{SpecKind::Connector, "", "MC-10"}] = rub(350);
    b.catalog[{SpecKind::Jumper, "", "10"}] = rub(400); // a metre
    return b;
}

// A battery 180 mm wide: jumpers of 0,28 m.
const PriceContext kContext{jumperLengthFor(180)};

struct PricedList {
    std::vector<SpecRow> shown;
    std::vector<PricedRow> byMaker;
    std::vector<ShownPrice> prices;
    PriceTotal total;
};

PricedList priceList(const VariantEquipment& v, const PriceBook& book) {
    PricedList l;
    l.shown = buildSpecification(v, catalogs());
    l.byMaker = priceRows(buildSpecificationByMaker(v, catalogs()), book, kContext);
    l.prices = priceShownRows(l.shown, l.byMaker);
    l.total = totalOf(l.byMaker);
    return l;
}

// The price columns of the table: designation, unit price, sum, note.
std::vector<QStringList> priceColumns(const PricedList& l, const QString& heading = "руб.") {
    std::vector<QStringList> out;
    for (const QStringList& r : rowsOf(pricedSpecificationTable(l.shown, l.prices, heading)))
        out.push_back({r[1], r[4], r[5], r[6]});
    return out;
}

double shownSum(const PricedList& l) {
    double sum = 0;
    for (const ShownPrice& p : l.prices)
        sum += p.amount.value_or(0);
    return sum;
}

} // namespace

TEST(SpecificationPrices, HandPricedStation) {
    const PricedList l = priceList(smallStation(), smallBook());
    EXPECT_EQ(pricedSpecificationTable(l.shown, l.prices, "руб.").front(),
              QStringList({"Наименование оборудования", "Тип оборудования", "Ед. изм.",
                           "Количество", "Цена за ед., руб.", "Сумма, руб.", "Примечание"}));
    const std::vector<QStringList> expected = {
        {"Inv-A (1000/2000/3000 Вт; 24/220 В; синусоида)", "30 000,00", "30 000,00", ""},
        {"B-100 (AGM; 100 А*ч; 12 B)", "12 000,00", "24 000,00", ""},
        {"P-250 (моно; 250 Вт; 24 B)", "9 500,00", "19 000,00", ""},
        {"C-20 (PWM; 24 B; 20 A)", "4 200,00", "4 200,00", ""},
        {"AV-M (16 A; 500 B; тип крепления - панель)", "850,00", "850,00", ""},
        // Two cores in one metre: 2 x 95 = 190 a metre, 10 m.
        {"2x4 мм2", "190,00", "1 900,00", ""},
        // Two single cores of 5 m are 10 m of the list at 95.
        {"1x4 мм2", "95,00", "950,00", ""},
        // 2 x 310 = 620 a metre, 3 m.
        {"2x16 мм2", "620,00", "1 860,00", ""},
        {"MC-10", "350,00", "350,00", ""},
        // One series jumper and two bus jumpers of 20 A; each 180 + 100 mm = 0,28 m at 400 a
        // metre: 112 a piece.
        {"10 мм2", "112,00", "336,00", ""},
    };
    EXPECT_EQ(priceColumns(l), expected);
    // 30 000 + 24 000 + 19 000 + 4 200 + 850 + 1 900 + 950 + 1 860 + 350 + 336 = 83 446.
    EXPECT_TRUE(l.total.complete());
    EXPECT_NEAR(l.total.sum, 83446, 1e-6);
    EXPECT_NEAR(shownSum(l), l.total.sum, 1e-6);
    EXPECT_EQ(totalText(l.total), "Итого: 83 446,00 руб.");
    // A report keeps each figure whole; texts with figures in them are left alone.
    const QString nb(QChar(0x00A0));
    EXPECT_EQ(withWholeFigures({{"83 446,00", "1 234 567,80 USD", "2 шт. 100 мм2", "5 000"}}),
              std::vector<QStringList>({{"83" + nb + "446,00", "1" + nb + "234" + nb + "567,80 USD",
                                         "2 шт. 100 мм2", "5" + nb + "000"}}));
    EXPECT_EQ(totalStatus(l.total), "");
}

TEST(SpecificationPrices, RowsWithoutAPriceAreNamedAndTheTotalIsIncomplete) {
    PriceBook book = smallBook();
    book.catalog.erase({SpecKind::Jumper, "", "10"});
    VariantEquipment v = smallStation();
    v.imp = 40; // above every connector: a row no catalog item stands for
    const PricedList l = priceList(v, book);
    ASSERT_EQ(l.shown.size(), 10u);
    EXPECT_FALSE(priceKeyOf(l.shown[8]));
    EXPECT_TRUE(l.prices[8].keyless);
    EXPECT_EQ(priceColumns(l)[8], QStringList({kTypeNotFound, "", "", "нет цены"}));
    EXPECT_EQ(priceColumns(l)[9], QStringList({"10 мм2", "", "", "нет цены"}));
    EXPECT_EQ(l.total.unpriced, QStringList({"Коннектор: " + kTypeNotFound, "Перемычка: 10 мм2"}));
    // 83 446 without the connector (350) and the jumpers (336).
    EXPECT_EQ(totalText(l.total), "Итого (неполный: без цены 2 из 10 позиций): 82 760,00 руб.");
    EXPECT_EQ(totalStatus(l.total), "без цены: 2 из 10");
    EXPECT_NEAR(shownSum(l), l.total.sum, 1e-6);

    // Nothing priced: no total at all, the columns headed in the default currency, the rows not
    // marked one by one.
    const PricedList none = priceList(v, {});
    for (const QStringList& r : priceColumns(none))
        EXPECT_EQ(r.mid(1), QStringList({"", "", ""})) << r[0].toStdString();
    EXPECT_EQ(totalText(none.total), "Итог не подсчитан: цены не заданы.");
    EXPECT_EQ(headingCurrency(none.total), "руб.");
    EXPECT_EQ(totalStatus(none.total), "цены не заданы");
}

TEST(SpecificationPrices, MixedCurrenciesGiveNoTotalAndNameTheirCurrency) {
    PriceBook book = smallBook();
    book.catalog[{SpecKind::Inverter, "M4", "Inv-A"}] = {400, "USD", "", "", std::nullopt};
    book.catalog[{SpecKind::Panel, "M1", "P-250"}].currency.clear(); // taken in rubles
    const PricedList l = priceList(smallStation(), book);
    EXPECT_TRUE(l.total.mixed());
    EXPECT_FALSE(l.total.complete());
    EXPECT_EQ(totalText(l.total), "Итог не подсчитан: цены заданы в разных валютах (USD, руб.).");
    EXPECT_EQ(totalStatus(l.total), "разные валюты");
    const QString heading = headingCurrency(l.total);
    EXPECT_EQ(heading, "");
    const auto table = pricedSpecificationTable(l.shown, l.prices, heading);
    EXPECT_EQ(table.front()[4], "Цена за ед.");
    EXPECT_EQ(table.front()[5], "Сумма");
    EXPECT_EQ(table[1].mid(4, 2), QStringList({"400,00 USD", "400,00 USD"}));
    EXPECT_EQ(table[3].mid(4, 2), QStringList({"9 500,00 руб.", "19 000,00 руб."}));
}

TEST(SpecificationPrices, TheVariantsOwnPriceOverridesTheCatalogs) {
    PriceBook book = smallBook();
    book.variant[{SpecKind::Battery, "M6", "B-100"}] = rub(10500);
    book.variant[{SpecKind::Jumper, "", "10"}] = rub(500);
    const PricedList l = priceList(smallStation(), book);
    EXPECT_EQ(priceColumns(l)[1], QStringList({"B-100 (AGM; 100 А*ч; 12 B)", "10 500,00",
                                               "21 000,00", "цена варианта"}));
    // 500 a metre x 0,28 m = 140 a jumper.
    EXPECT_EQ(priceColumns(l)[9], QStringList({"10 мм2", "140,00", "420,00", "цена варианта"}));
    // 83 446 - 3 000 (battery) + 84 (jumpers).
    EXPECT_NEAR(l.total.sum, 80530, 1e-6);
    // Removed again, the catalog's price applies.
    book.variant.clear();
    EXPECT_NEAR(priceList(smallStation(), book).total.sum, 83446, 1e-6);
}

TEST(SpecificationPrices, OneRowOfSeveralMakers) {
    // Two inverters of one designation from M4 and M8: one row on screen, two in the form.
    VariantEquipment v = smallStation();
    v.loads.push_back(v.loads.front());
    v.loads[1].company = "M8";
    v.loads[1].cable = {};
    const PriceKey m4{SpecKind::Inverter, "M4", "Inv-A"}, m8{SpecKind::Inverter, "M8", "Inv-A"};
    struct Case {
        const char* what;
        std::optional<double> m8Price;
        QStringList columns; // designation, unit price, sum, note
    };
    const QString inverter = "Inv-A (1000/2000/3000 Вт; 24/220 В; синусоида)";
    const std::vector<Case> cases = {
        {"alike", 30000, {inverter, "30 000,00", "60 000,00", ""}},
        {"differ", 28000, {inverter, "", "58 000,00", "цены изготовителей различаются"}},
        {"one unpriced", std::nullopt, {inverter, "", "30 000,00", "нет цены: M8"}},
    };
    for (const Case& c : cases) {
        PriceBook book = smallBook();
        if (c.m8Price)
            book.catalog[m8] = rub(*c.m8Price);
        const PricedList l = priceList(v, book);
        EXPECT_EQ(priceColumns(l).front(), c.columns) << c.what;
        EXPECT_EQ(l.prices.front().keys, std::vector<PriceKey>({m4, m8})) << c.what;
        EXPECT_NEAR(shownSum(l), l.total.sum, 1e-6) << c.what;
    }
}

TEST(SpecificationPrices, EquipmentListFormCarriesThePricesBeforeItsNote) {
    PriceBook book = smallBook();
    book.catalog.erase({SpecKind::Connector, "", "MC-10"});
    book.variant[{SpecKind::Controller, "M2", "C-20"}] = rub(4000);
    const auto rows =
        priceRows(buildSpecificationByMaker(smallStation(), catalogs()), book, kContext);
    const auto form = pricedEquipmentListTable(rows, "руб.");
    ASSERT_EQ(form.front().size(), 11);
    EXPECT_EQ(form.front().mid(6), QStringList({"Количество", "Масса 1 ед., кг",
                                                "Цена за ед., руб.", "Сумма, руб.", "Примечание"}));
    EXPECT_EQ(form[4], QStringList({"4", "Контроллер, PWM; 24 B; 20 A", "C-20", "", "M2", "шт.",
                                    "1", "", "4 000,00", "4 000,00", "цена варианта"}));
    EXPECT_EQ(form[9].mid(7), QStringList({"", "", "", "нет цены"}));
}

TEST(SpecificationPrices, ComparisonAddsEachVariantsSumsAndTotals) {
    // The second variant has a battery of 4 and an unpriced connector.
    VariantEquipment a = smallStation();
    VariantEquipment b = smallStation();
    b.batteryCount = 4;
    b.batteryStrings = 2;
    b.imp = 40;
    const PricedList pa = priceList(a, smallBook());
    const PricedList pb = priceList(b, smallBook());
    const auto merged = mergeSpecifications({pa.shown, pb.shown});
    const auto table =
        pricedComparisonTable(merged, {"Первый", "Второй"},
                              {{pa.shown, pa.prices, pa.total}, {pb.shown, pb.prices, pb.total}});
    EXPECT_EQ(table.front(),
              QStringList({"Наименование оборудования", "Тип оборудования", "Ед. изм.", "Первый",
                           "Второй", "Первый, руб.", "Второй, руб."}));
    EXPECT_EQ(table[2], QStringList({"Аккумулятор", "B-100 (AGM; 100 А*ч; 12 B)", "шт.", "2", "4",
                                     "24 000,00", "48 000,00"}));
    // The connector of 8 A only in the first; the second's 40 A connector has no type.
    EXPECT_EQ(table[9].mid(3), QStringList({"1", "", "350,00", ""}));
    EXPECT_EQ(table[10].mid(3), QStringList({"", "1", "", "нет цены"}));
    // The second: 83 446 - 350 (connector) + 24 000 (two more batteries) + one more 10 mm2
    // jumper (2 series and 2 bus jumpers of 20 A: 4 x 112 instead of 3 x 112); its 2 bus
    // jumpers of 40 A (16 mm2) are unpriced.
    EXPECT_EQ(table.back(),
              QStringList({"Итого", "", "", "", "без цены: 2 из 11", "83 446,00", "107 208,00"}));

    // A variant without any price has empty sums and says so in its total; without a price in
    // any variant, the sums are left out.
    const PricedList na = priceList(a, {});
    const PricedList nb = priceList(b, {});
    const auto half =
        pricedComparisonTable(merged, {"Первый", "Второй"},
                              {{pa.shown, pa.prices, pa.total}, {nb.shown, nb.prices, nb.total}});
    EXPECT_EQ(half[10].mid(3), QStringList({"", "1", "", ""}));
    EXPECT_EQ(half.back(), QStringList({"Итого", "", "", "", "цены не заданы", "83 446,00", ""}));
    EXPECT_EQ(
        pricedComparisonTable(merged, {"Первый", "Второй"},
                              {{na.shown, na.prices, na.total}, {nb.shown, nb.prices, nb.total}}),
        comparisonTable(merged, {"Первый", "Второй"}));
}
