/*
 * Tests how compareParams lays a list of variants out as tables, and how writeParamComparison and
 * costResults turn them into report text. The params table has one label column, then one column
 * per variant; the temperature and sun tables line the variants' months up by name; strip lists
 * the variants. Each cell gets a role, and the tests check which rows come out Differs. The
 * helpers build a variant at factory values, find a row by its column and list the Differs rows,
 * so each test changes only what it checks.
 */
#include "app/param_comparison.h"
#include "app/param_comparison_store.h"

#include "app/variant_params.h"
#include "document/recording_report_writer.h"

#include <gtest/gtest.h>

#include "lib/qt_print.h"

using namespace ses;

namespace {

// A variant with every parameter at the dialog's factory value, as the store holds them.
ComparedVariant variant(const QString& name) {
    ComparedVariant v;
    v.name = name;
    const VariantParams p = factoryParams();
    for (const auto& [column, value] : paramColumns(p, ParamTable::Variant))
        v.columns[column] = value;
    // Set after the factory columns are copied, so the name row shows the given name and not the
    // factory one.
    v.columns["VarName"] = name;
    const QStringList months = {"январь", "февраль", "март"};
    for (int m = 0; m < months.size(); ++m)
        v.months.push_back({months[m], 8.0 + m, 17.0 + m, 15.0});
    return v;
}

// Returns the index of the first row bound to the column, or -1 when none is, so tests need not
// hard-code that row's number.
int rowOf(const QString& column) {
    const auto& rows = paramComparisonRows();
    for (int r = 0; r < int(rows.size()); ++r)
        if (rows[r].column == column)
            return r;
    return -1;
}

// The rows whose variant cells are turquoise.
std::vector<int> differing(const ShownTable& t) {
    std::vector<int> out;
    for (int r = 0; r < int(t.roles.size()); ++r)
        if (t.roles[r].size() > 1 && t.roles[r][1] == ParamCellRole::Differs)
            out.push_back(r);
    return out;
}

} // namespace

TEST(ParamComparison, RowsLabelsAndRoles) {
    const auto& rows = paramComparisonRows();
    // The row list is fixed: every comparison has 89 rows, whatever the number of variants.
    ASSERT_EQ(rows.size(), 89u);
    EXPECT_EQ(rows[0].label, "Параметры варианта расчета.");
    EXPECT_EQ(rows[38].label, "Способ прокладки кабельного контура \"массив СП - контроллер\"");
    EXPECT_EQ(rows[77].column, "Kzap_Pr_AKB_Output_U");
    // After the dialog's rows: the allowed loss of load, the life-cost figures, the costs.
    EXPECT_EQ(rows[79].column, "LOLP_dop");
    EXPECT_EQ(rows[83].column, "DolyaObsl");
    EXPECT_EQ(rows[88].label, "Стоимость 1 кВт*ч отпущенной энергии");
    const ParamComparison c = compareParams({variant("А"), variant("Б")});
    ASSERT_EQ(c.params.rows.size(), 89u);
    EXPECT_EQ(c.params.rows[0], QStringList({"Параметры варианта расчета.", "А", "Б"}));
    // These are group rows: their variant cells stay empty and every cell, label included, takes
    // the Group role.
    for (int r : {1, 4, 6, 13, 19, 25, 37, 52, 78}) {
        EXPECT_EQ(c.params.rows[r].mid(1), QStringList({"", ""})) << r;
        EXPECT_EQ(c.params.roles[r], std::vector<ParamCellRole>(3, ParamCellRole::Group)) << r;
    }
    EXPECT_EQ(c.params.roles[0], std::vector<ParamCellRole>(3, ParamCellRole::Heading));
    EXPECT_EQ(c.params.roles[2],
              std::vector<ParamCellRole>(
                  {ParamCellRole::Label, ParamCellRole::Same, ParamCellRole::Same}));
    // Equal settings differ only in the name row, which is a heading.
    EXPECT_TRUE(differing(c.params).empty());
}

TEST(ParamComparison, OneChangedReserveFactorAndChargeBasis) {
    ComparedVariant a = variant("А");
    ComparedVariant b = variant("Б");
    b.columns["Kzap_AV_Inv_I"] = 1.5;
    b.columns["Izar_min"] = kIzarMax; // Kzar_min moves from row 29 to row 30
    const ParamComparison c = compareParams({a, b});
    // Changing the charge basis moves a value between rows 29 and 30, so both are marked, together
    // with the reserve-factor row.
    EXPECT_EQ(differing(c.params), std::vector<int>({29, 30, rowOf("Kzap_AV_Inv_I")}));
    // Values are shown with a decimal comma: 1.5 becomes "1,5".
    EXPECT_EQ(c.params.rows[62], QStringList({c.params.rows[62][0], "1,2", "1,5"}));
    // The factory basis: Kzar_min in row 29 and Kzar_max in row 32, rows 30 and 31 empty.
    EXPECT_EQ(c.params.rows[29].mid(1), QStringList({"1", ""}));
    EXPECT_EQ(c.params.rows[30].mid(1), QStringList({"", "1"}));
    EXPECT_EQ(c.params.rows[31].mid(1), QStringList({"", ""}));
    EXPECT_EQ(c.params.rows[32].mid(1), QStringList({"1", "1"}));
}

TEST(ParamComparison, CodedTextsFlagsAndEmptyFields) {
    ComparedVariant v = variant("А");
    v.columns["Par_AV_AKB_Inv"] = 3;
    v.columns["Par_Pr_Ctrl_AKB"] = 1;
    v.columns["ParamNagr"] = 2;
    v.columns["Sel_Tbl_AKB_Inv"] = 1;
    v.columns["UsePpik_Inv"] = 1;
    v.columns["Region"] = QVariant();
    // A single variant: coded integers become their texts, and a null QVariant in Region gives an
    // empty cell.
    const ParamComparison c = compareParams({v});
    const auto cell = [&](int row) { return c.params.rows[row][1]; };
    EXPECT_EQ(cell(5), "известны параметры электроприемников и время их работы");
    EXPECT_EQ(cell(50), "оптимальных сечений кабелей \"АБ-инвертор\"");
    EXPECT_EQ(cell(51), "по номинальному току инвертора");
    EXPECT_EQ(cell(60), "по максимальному току контроллера");
    EXPECT_EQ(cell(61), "по пиковому току инвертора");
    EXPECT_EQ(cell(72), "по току заряда АБ от контроллера");
    EXPECT_EQ(cell(73), "по номинальной мощности инвертора");
    EXPECT_EQ(cell(10), "+");
    EXPECT_EQ(cell(11), "-");
    EXPECT_EQ(cell(14), "");
    EXPECT_EQ(cell(2), "24");
    EXPECT_EQ(cell(12), "0,9");
    // One variant: nothing is turquoise.
    EXPECT_TRUE(differing(c.params).empty());
}

TEST(ParamComparison, MonthsAlignByNameAndSunRowsColourByEitherHour) {
    ComparedVariant a = variant("А");
    ComparedVariant b = variant("А"); // the same name: still two columns
    // b lacks February and lists March first; its January sunset is later.
    b.months = {{"март", 10.0, 19.0, 15.0}, {"январь", 8.0, 18.0, 15.0}};
    const ParamComparison c = compareParams({a, b});
    EXPECT_EQ(c.temperature.rows[0], QStringList({" Месяц", "А", "А"}));
    EXPECT_EQ(c.sun.rows[0], QStringList({" Месяц", "Восход, час.", "Закат, час.", "Восход, час.",
                                          "Закат, час."}));
    EXPECT_EQ(c.strip, QStringList({" Вариант", "А", "А"}));
    const std::vector<QStringList> sun = {
        {" Месяц", "Восход, час.", "Закат, час.", "Восход, час.", "Закат, час."},
        {"январь", "8", "17", "8", "18"},
        {"февраль", "9", "18", "", ""},
        {"март", "10", "19", "10", "19"},
    };
    // Months follow the first variant's order; b's missing February leaves two empty cells, and
    // b's March-first order does not move its March row.
    EXPECT_EQ(c.sun.rows, sun);
    // January differs by b's sunset (17 vs 18), February by its absence; March is equal in both
    // and stays unmarked.
    EXPECT_EQ(differing(c.sun), std::vector<int>({1, 2}));
    EXPECT_EQ(c.temperature.rows[2], QStringList({"февраль", "15", ""}));
    // Every temperature is 15, so only the February row, empty for b, is marked.
    EXPECT_EQ(differing(c.temperature), std::vector<int>({2}));
    // The month name is a Heading cell, not a Label.
    EXPECT_EQ(c.sun.roles[1][0], ParamCellRole::Heading);
}

TEST(ParamComparison, NothingTickedLeavesTitlesOnly) {
    // With no variants the params table still has its 89 rows, each holding only its label; the
    // other tables keep only their title column.
    const ParamComparison c = compareParams({});
    ASSERT_EQ(c.params.rows.size(), 89u);
    EXPECT_EQ(c.params.rows[0].size(), 1);
    EXPECT_EQ(c.temperature.rows, std::vector<QStringList>({{" Месяц"}}));
    EXPECT_EQ(c.sun.rows, std::vector<QStringList>({{" Месяц"}}));
    EXPECT_EQ(c.strip, QStringList({" Вариант"}));
}

TEST(ParamComparison, ReportInOrderWithTheNote) {
    RecordingReportWriter w;
    writeParamComparison(w, compareParams({variant("А"), variant("Б"), variant("В")}));
    // Grid sizes follow the tables: 89 rows by label plus 3 variants; sun is header plus 3 months
    // by 1 + 2×3 columns. The note maps each pair of sun columns to its variant.
    const QStringList expected = {
        "text: Сравнительная таблица параметров вариантов.\r\r",
        "grid 89x4",
        "text: \rТемпература эксплуатации АБ.\r\r",
        "grid 4x4",
        "text: \rСреднемесячное время восхода и заката солнца.\r\r",
        "grid 4x7",
        "text: Примечание (номер столбца таблицы - принадлежность данных столбца варианту "
        "расчета).\r",
        "text: 2, 3 - А;\r",
        "text: 4, 5 - Б;\r",
        "text: 6, 7 - В.\r",
    };
    EXPECT_EQ(w.summary(), expected);
}

// The cost rows: a costed variant's figures with the incomplete list named, the years of the
// replacements, and the reasons a variant shows no figure.
TEST(ParamComparison, CostRowsShowTheCostsAndWhyThereAreNone) {
    VariantCost cost;
    cost.pricing.total.currencies = {QStringLiteral("руб.")};
    cost.pricing.total.currency = QStringLiteral("руб.");
    cost.pricing.total.unpriced = {QStringLiteral("Перемычка: 16 мм2")};
    CostParams p; // 20 years, 5 %, replacements at 100 %, maintenance 1 %
    // A battery whose 6.0 yields replacements in years 6, 12 and 18 within the 20 years, and a
    // panel with no such value.
    cost.life = lifeCost({{QStringLiteral("Аккумулятор: А"), 1000, 6.0, {}},
                          {QStringLiteral("Солнечная панель: П"), 2000, std::nullopt, {}}},
                         p, 1000.0);
    cost.servedKwhPerYear = 1000;
    const std::map<QString, QString> r = costResults(cost);
    // The unpriced item is counted after every figure that depends on prices.
    EXPECT_EQ(r.at(kCostInitial), QStringLiteral("3 000,00 руб. (без цены: 1 поз.)"));
    EXPECT_EQ(r.at(kCostReplacements), QStringLiteral("Аккумулятор: 6, 12, 18"));
    // 3 000 + 1 718,57 of replacements + 30 a year of maintenance (373,87) - 251,26 residual = 4
    // 841,18.
    EXPECT_EQ(r.at(kCostTotal), QStringLiteral("4 841,18 руб. (без цены: 1 поз.)"));
    EXPECT_EQ(r.at(kCostServed), QStringLiteral("1000"));
    EXPECT_EQ(r.at(kCostPerKwh), QStringLiteral("0,39 руб. (без цены: 1 поз.)"));

    ComparedVariant a = variant("А"), b = variant("Б");
    a.results = r;
    // Variant b has no prices, so its cost cells carry that text instead of a figure.
    b.results = noPriceResults();
    const ParamComparison c = compareParams({a, b});
    EXPECT_EQ(c.params.rows[84],
              QStringList({"Стоимость оборудования", "3 000,00 руб. (без цены: 1 поз.)",
                           "цены не заданы"}));
    // Different texts make the cost row Differs.
    EXPECT_EQ(c.params.roles[84][1], ParamCellRole::Differs);
    EXPECT_EQ(c.params.roles[80][1], ParamCellRole::Same); // both 20 years

    // A second currency turns the total into a message rather than a sum.
    cost.pricing.total.currencies << QStringLiteral("USD");
    EXPECT_EQ(costResults(cost).at(kCostTotal), QStringLiteral("цены в разных валютах"));
}
