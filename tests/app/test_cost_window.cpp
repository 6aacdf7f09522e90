// "Стоимость варианта." on the demo's weather station: refused in words while nothing is priced;
// priced but for one kind of row, its totals, the incomplete marking naming those rows, the
// report and the CSV; the command disabled with its reason for a variant without a list.

#include "demo_windows.h"

#include "app/commands.h"
#include "app/variant_ops.h"
#include "cost/cost_text.h"
#include "cost/ui/cost_form.h"
#include "data/csv.h"
#include "document/recording_report_writer.h"
#include "simulation/ui/simulation_form.h"

#include <QAction>
#include <QBuffer>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace ses;
using namespace ses::test;

namespace {

// The value beside `label` in a two-column table; empty when no row has it.
QString valueOf(const QTableWidget* t, const QString& label) {
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->item(r, 0) && t->item(r, 0)->text() == label)
            return t->item(r, 1)->text();
    return {};
}

} // namespace

TEST(CostWindow, TotalsIncompleteMarkingReportAndCsv) {
    DemoWindows demo;
    TDataModule1& dm = demo.dm;
    // The example's prices put aside: the test prices the variant itself.
    dm.store().exec(QStringLiteral("DELETE FROM price"));
    TMainForm& main = demo.main;
    dm.tblProj1().next(); // the year-round weather station
    main.refreshAll();
    QAction* action = main.action(Command::VarCost);
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    const qint64 key = dm.tblProj1().currentKey().toLongLong();

    TCostForm& form = main.costForm();
    form.setYears(1);
    // Nothing priced: said, no totals, the positions all without a price.
    EXPECT_FALSE(form.load());
    EXPECT_TRUE(form.problemLine()->text().contains("ни у одной позиции спецификации нет цены"))
        << form.problemLine()->text().toStdString();
    EXPECT_EQ(form.totalTable()->rowCount(), 0);
    ASSERT_GT(form.positionTable()->rowCount(), 0);
    EXPECT_EQ(form.positionTable()->item(0, 1)->text(), "нет цены");

    // Priced in the catalogs but the cables: 150,5 a unit or a metre of a jumper's core.
    const std::vector<PricedRow> rows = priceVariant(dm, key).rows;
    QStringList cables;
    double expected = 0;
    for (const PricedRow& r : rows) {
        if (r.row.kind == SpecKind::Cable) {
            cables << r.row.kindName() + ": " + r.row.designation;
            continue;
        }
        if (!r.key)
            continue;
        setCatalogPrice(dm, *r.key, PriceEntry{150.5, kDefaultCurrency, {}, {}, std::nullopt});
        // A jumper is priced by its length of core.
        const double length =
            r.row.kind == SpecKind::Jumper ? variantPriceContext(dm, key).jumperLength : 1;
        expected += 150.5 * length * r.row.quantity;
    }
    ASSERT_FALSE(cables.isEmpty());
    ASSERT_TRUE(form.load()) << form.problemLine()->text().toStdString();
    const VariantCost& c = form.cost();
    EXPECT_NEAR(c.life.initial, expected, 1e-6);
    EXPECT_EQ(form.positionTable()->rowCount(), int(rows.size()));
    EXPECT_TRUE(form.problemLine()->text().startsWith("По моделированию работы станции (лет "
                                                      "погоды - 1)"))
        << form.problemLine()->text().toStdString();

    // Incomplete: said in a line of its own that names every unpriced row, and on the totals.
    EXPECT_FALSE(form.incompleteLine()->isHidden());
    for (const QString& cable : cables)
        EXPECT_TRUE(form.incompleteLine()->text().contains(cable)) << cable.toStdString();
    const QTableWidget* totals = form.totalTable();
    EXPECT_EQ(valueOf(totals, "Начальная стоимость оборудования, руб. (неполная)"),
              moneyText(expected));
    EXPECT_EQ(valueOf(totals, "Стоимость жизненного цикла (приведенная), руб. (неполная)"),
              moneyText(c.life.total));
    ASSERT_TRUE(c.life.costPerKwh);
    EXPECT_EQ(valueOf(totals, "Стоимость 1 кВт*ч отпущенной энергии, руб. (неполная)"),
              moneyText(*c.life.costPerKwh));
    EXPECT_EQ(valueOf(form.paramTable(), "Срок службы станции, лет"), "20");
    // Money right-aligned with its decimal comma.
    QTableWidgetItem* money = totals->item(0, 1);
    EXPECT_TRUE(money->textAlignment() & Qt::AlignRight);
    EXPECT_TRUE(money->text().contains(','));
    // A row of the list without a price says so among the priced ones.
    bool marked = false;
    for (int r = 0; r < form.positionTable()->rowCount(); ++r)
        marked = marked || (form.positionTable()->item(r, 0)->text() == cables.front() &&
                            form.positionTable()->item(r, 1)->text() == "нет цены");
    EXPECT_TRUE(marked);
    // The years' table: year 0 to 20 and the sum, whose present value is the life-cycle cost.
    EXPECT_EQ(form.yearTable()->rowCount(), 22);
    EXPECT_EQ(form.yearTable()->item(21, 6)->text(), moneyText(c.life.total));
    EXPECT_FALSE(form.flowPane()->picture().isNull());

    // The report: what the figures rest on, the tables and the picture of the years.
    RecordingReportWriter w;
    form.writeReport(w);
    const QStringList summary = w.summary();
    for (const char* block :
         {"heading: \rПозиции\r", "heading: \rИтоги\r", "heading: \rЗатраты по годам\r"})
        EXPECT_TRUE(summary.contains(QString::fromUtf8(block))) << block;
    EXPECT_EQ(summary.filter("picture").size(), 1) << summary.join('\n').toStdString();
    EXPECT_TRUE(summary.join('\n').contains("Стоимость неполная"));

    // The CSV reads back as the rows the window writes.
    QTemporaryDir out;
    const QString path = out.filePath("cost.csv");
    QString proposed;
    form.saveCsv([&](const QString& p) {
        proposed = p;
        return path;
    });
    EXPECT_TRUE(proposed.endsWith("Стоимость - Метеостанция (круглый год).csv"))
        << proposed.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QBuffer buffer;
    buffer.setData(f.readAll());
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer, QLatin1Char(';'));
    std::vector<QStringList> back;
    QStringList record;
    int line = 0;
    // The blank lines between the tables left aside.
    const auto blank = [](const QStringList& r) { return r.join(QString()).isEmpty(); };
    while (reader.next(record, line))
        if (!blank(record))
            back.push_back(record);
    std::vector<QStringList> written;
    for (const QStringList& r : form.csvRows())
        if (!blank(r))
            written.push_back(r);
    EXPECT_EQ(back, written);
    EXPECT_EQ(written.front(), costPositionRows(c).front());
}

TEST(CostWindow, DisabledWithItsReasonWithoutAnEquipmentList) {
    DemoWindows demo;
    VariantParams p = factoryFill(demo.dm);
    p.name = QStringLiteral("Пустой");
    ASSERT_TRUE(addVariant(demo.dm, p));
    demo.main.refreshAll();
    QAction* action = demo.main.action(Command::VarCost);
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(action->toolTip().contains("нет спецификации оборудования"))
        << action->toolTip().toStdString();
    EXPECT_EQ(action->statusTip(), action->toolTip());
}
