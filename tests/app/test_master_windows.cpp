// The new-variant wizard and the split into equal arrays as a user meets them in their windows.

#include "demo_windows.h"

#include "app/ui/master_var_form.h"
#include "solar/solar_choice_ops.h"
#include "solar/ui/equal_mas_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>

using namespace ses;
using namespace ses::test;

namespace {

void setCell(QTableWidget* t, int row, int column, const char* text) {
    t->item(row, column)->setText(QString::fromUtf8(text));
}

// A user types the loads of a small house, goes through the pages and designs: the main window
// then stands on the new variant, its test clean; a bad line is refused on its own page with
// nothing written.
TEST(MasterWindow, TypedLoadsDesignACleanVariantAndBadLinesWriteNothing) {
    DemoWindows demo;
    TMainForm& main = demo.main;
    ASSERT_TRUE(main.action(Command::VarWizard)->isEnabled());
    const qint64 variants = demo.store->count("project1");
    TMasterVarForm w(demo.dm, demo.prompter, &main);
    w.setName(QStringLiteral("Дом (мастер)"));
    w.setRegion(QStringLiteral("Екатеринбург"));
    auto* loads = w.findChild<QTableWidget*>(QStringLiteral("loads"));
    ASSERT_NE(loads, nullptr);
    auto* add = w.findChild<QPushButton*>(QStringLiteral("addRow"));
    add->click();
    add->click();
    setCell(loads, 0, 0, "Холодильник");
    setCell(loads, 0, 2, "150");
    setCell(loads, 0, 3, "5");
    setCell(loads, 0, 5, "8");
    setCell(loads, 1, 0, "Освещение");
    setCell(loads, 1, 2, "200");
    setCell(loads, 1, 5, "18-23");
    // A power that is not a number is refused on the loads page, and nothing is designed.
    setCell(loads, 1, 2, "двести");
    w.showPage(2);
    EXPECT_FALSE(w.design());
    EXPECT_EQ(w.page(), 1);
    EXPECT_EQ(loads->currentRow(), 1);
    ASSERT_FALSE(demo.prompter.entries().empty());
    EXPECT_EQ(demo.prompter.entries().back().text, "Строка 2: мощность \"двести\" - не число.");
    EXPECT_EQ(demo.store->count("project1"), variants);

    setCell(loads, 1, 2, "200");
    w.findChild<QPushButton*>(QStringLiteral("next"))->click();
    EXPECT_EQ(w.page(), 2);
    ASSERT_TRUE(w.design());
    EXPECT_EQ(w.page(), 3);
    ASSERT_TRUE(w.outcome().clean()) << w.outcome().stopped.toStdString();
    EXPECT_EQ(demo.store->count("project1"), variants + 1);
    // The main window's data stands on the new variant.
    EXPECT_EQ(demo.dm.tblProj1()["VarName"].asString(), "Дом (мастер)");
    EXPECT_GT(demo.dm.tblProj_Mas().recordCount(), 0);
    auto* result = w.findChild<QPlainTextEdit*>(QStringLiteral("result"));
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->toPlainText().endsWith("Тест варианта: замечаний нет."));
}

// The example house of the wizard's help and a 12 V cabin with no AC consumer, each entered on
// the loads page and designed with the aims left as proposed: both come out clean, the house at
// 48 V with MPPT controllers, the cabin at 12 V with PWM ones and no inverter.
TEST(MasterWindow, TheExampleHouseAndADcCabinComeOutClean) {
    DemoWindows demo;
    const auto run = [&](const DesignRequest& rq) {
        TMasterVarForm w(demo.dm, demo.prompter, &demo.main);
        w.setName(rq.name);
        w.setRegion(rq.region);
        for (const DesignConsumer& c : rq.consumers)
            w.addConsumer(c);
        EXPECT_TRUE(w.design());
        return w.outcome();
    };
    const DesignOutcome house = run(exampleHouse());
    EXPECT_TRUE(house.clean()) << house.stopped.toStdString();
    View& v = demo.dm.tblProj1();
    EXPECT_EQ(v["Uses"].asInteger(), 48);
    EXPECT_TRUE(v["UseMPPT_Ctrl"].asBoolean());

    DesignRequest cabin;
    cabin.name = QStringLiteral("Домик 12 В");
    cabin.region = QStringLiteral("Москва");
    cabin.consumers = {designLine("Лампа светодиодная 12 В", false, 5, 1, "19-23", 3),
                       designLine("Зарядное устройство телефона", false, 10, 1, "20-22")};
    const DesignOutcome c = run(cabin);
    EXPECT_TRUE(c.clean()) << c.stopped.toStdString();
    EXPECT_EQ(v["VarName"].asString(), "Домик 12 В");
    EXPECT_EQ(v["Uses"].asInteger(), 12);
    EXPECT_FALSE(v["UseMPPT_Ctrl"].asBoolean());
    EXPECT_EQ(demo.dm.tblProj_Inv().recordCount(), 0);
}

// A design that stops asks whether to keep what it built: "Нет" leaves every table as it was,
// "Да" keeps the variant; the result page says which.
TEST(MasterWindow, AStoppedDesignKeepsNothingUnlessTheUserSaysSo) {
    DemoWindows demo;
    const QStringList before = dumpTables(*demo.store);
    const auto run = [&](bool keep) {
        TMasterVarForm w(demo.dm, demo.prompter, &demo.main);
        w.setName(QStringLiteral("Насос"));
        w.setRegion(QStringLiteral("Москва"));
        // No inverter of the catalog carries a 900 kW pump.
        w.addConsumer(designLine("Насос большой", true, 900000, 3, "8"));
        demo.prompter.answer(keep);
        EXPECT_TRUE(w.design());
        EXPECT_FALSE(w.outcome().complete);
        EXPECT_EQ(demo.prompter.entries().back().kind, RecordingPrompter::Kind::Question);
        EXPECT_TRUE(demo.prompter.entries().back().text.startsWith("Проектирование остановлено."));
        // The result page shows what was kept.
        const QString said = stoppedDesignText(w.outcome());
        bool shown = false;
        for (const QLabel* l : w.findChildren<QLabel*>())
            shown = shown || l->text() == said;
        EXPECT_TRUE(shown) << said.toStdString();
        return said;
    };
    EXPECT_TRUE(run(false).endsWith("Ничего не сохранено: проект остался прежним."));
    EXPECT_EQ(dumpTables(*demo.store), before);
    EXPECT_TRUE(run(true).contains("Сохранено: вариант \"Насос\""));
    EXPECT_EQ(demo.dm.tblProj1()["VarName"].asString(), "Насос");
}

// The split proposes the least count a controller takes, shows each array, and refuses a
// count too small with the controllers' reason.
TEST(MasterWindow, EqualArraysDialogProposesTheLeastCount) {
    DemoWindows demo;
    SelectionSource source = readSelectionSource(demo.dm); // the dacha: PWM at 24 V
    source.arrays.clear();
    SolarSelection sel;
    sel.load(source);
    ASSERT_TRUE(choosePanelType(demo.dm, sel, QStringLiteral("СП-М-300-24")));
    TEqualMasForm w(demo.dm, sel, &demo.main);
    ASSERT_TRUE(w.plan().arrays) << w.plan().refusal.toStdString();
    const int least = w.plan().arrays->count;
    EXPECT_EQ(w.findChild<QSpinBox*>(QStringLiteral("count"))->value(), least);
    EXPECT_EQ(w.findChild<QLineEdit*>(QStringLiteral("total"))->text(),
              QString::number(w.plan().arrays->total()));
    auto* ok = w.findChild<QPushButton*>(QStringLiteral("ok"));
    EXPECT_TRUE(ok->isEnabled());
    if (least > 1) {
        w.setCount(least - 1);
        EXPECT_FALSE(w.plan().arrays);
        EXPECT_FALSE(ok->isEnabled());
        EXPECT_FALSE(w.plan().refusal.isEmpty());
    }
    w.setCount(least + 1);
    ASSERT_TRUE(w.plan().arrays);
    EXPECT_EQ(int(w.plan().arrays->rows.size()), least + 1);
}

} // namespace
