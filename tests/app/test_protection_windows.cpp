// The breaker and fuse windows over the demo: the tabs and their enabling, the choice dialog
// filled for a circuit (values, note, columns, the present row), a choice stored and a device
// of the other kind displaced, a missing input refused with its name, and the export.

#include "demo_windows.h"

#include "app/demo.h"
#include "app/ui/main_form.h"
#include "document/recording_report_writer.h"
#include "lib/numbers.h"
#include "storage/protection_ops.h"
#include "storage/ui/prot_form.h"
#include "storage/ui/sel_prot_form.h"
#include "widgets/bound_grid.h"
#include "widgets/string_grid.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTabWidget>

using namespace ses;
using namespace ses::test;

namespace {

using ProtectionDemo = DemoWindows;

QStringList headers(const StringGrid* g) {
    QStringList out;
    for (int c = 0; c < g->columnCount(); ++c)
        out << g->horizontalHeaderItem(c)->text();
    return out;
}

TEST(ProtectionWindow, BreakerChoiceOverTheDemo) {
    ProtectionDemo demo;
    TProtForm& w = demo.main.protectionForm(false);
    w.load();
    ASSERT_EQ(w.tabs()->count(), 5);
    EXPECT_EQ(w.tabs()->tabText(1), " Массив СП - контроллер ");
    EXPECT_EQ(w.tabs()->tabText(4), " АБ - потребители ");
    // The summer house protects its assembly by a breaker and its DC circuit by a fuse.
    EXPECT_FALSE(w.fieldText("sp.type").isEmpty());
    EXPECT_TRUE(w.fieldText("dc.type").isEmpty());
    // The device's rated current and the loads' nominal current are two rows of the DC tab.
    EXPECT_TRUE(w.fieldText("dc.inom").isEmpty());
    EXPECT_EQ(w.fieldText("dc.loadInom"), numberToText(demo.dm.tblProj1()["Inom"].asFloat()));
    EXPECT_FALSE(w.fieldText("dc.loadInom").isEmpty());
    EXPECT_TRUE(w.deleteButton(Circuit::Assembly)->isEnabled());
    EXPECT_FALSE(w.deleteButton(Circuit::BatteryDc)->isEnabled());
    EXPECT_TRUE(w.chooseButton(Circuit::BatteryDc)->isEnabled());
    // Three equal arrays (PWM controllers take at most 1 600 W): the bulk boxes are enabled.
    ASSERT_EQ(demo.dm.tblProj_Mas().recordCount(), 3);
    EXPECT_TRUE(w.bulkBox(Circuit::ArrayController)->isEnabled());
    EXPECT_TRUE(w.bulkBox(Circuit::ControllerBattery)->isEnabled());

    // The dialog for the first array stands on the device the array holds.
    View& arrays = demo.dm.tblProj_Mas();
    arrays.first();
    const QString held = arrays["Tip_AV_mas"].asString();
    ASSERT_TRUE(w.prepareChoice(Circuit::ArrayController));
    TSelProtFrm& d = w.choiceDialog();
    EXPECT_EQ(d.windowTitle(),
              "Выбор автоматического выключателя контура \"Массив СП - контроллер\".");
    EXPECT_TRUE(d.noteText().startsWith("Выбор автоматического выключателя выполняется по току "
                                        "короткого замыкания"));
    EXPECT_EQ(d.sourceValue("Сечение жил провода (кабеля), мм2:"), arrays["Skab"].asString());
    EXPECT_EQ(d.sourceValue("Коэффициент запаса по току:"), "1,2");
    EXPECT_EQ(headers(d.grid()).mid(0, 2), QStringList({"Компания-производитель", "Тип автомата"}));
    EXPECT_TRUE(d.okButton()->isEnabled());
    ASSERT_TRUE(d.chosen());
    EXPECT_EQ(d.chosen()->name, held);

    // A breaker for the DC circuit displaces its fuse.
    ASSERT_TRUE(w.prepareChoice(Circuit::BatteryDc));
    ASSERT_TRUE(d.chosen());
    ASSERT_TRUE(w.applyChoice(Circuit::BatteryDc, *d.chosen()));
    EXPECT_EQ(w.fieldText("dc.type"), d.chosen()->name);
    EXPECT_TRUE(demo.dm.tblProj1()["Tip_Pr_AKB"].isNull());
    EXPECT_TRUE(w.deleteButton(Circuit::BatteryDc)->isEnabled());
    ASSERT_TRUE(w.remove(Circuit::BatteryDc, false));
    EXPECT_TRUE(w.fieldText("dc.type").isEmpty());
    EXPECT_FALSE(w.deleteButton(Circuit::BatteryDc)->isEnabled());
}

TEST(ProtectionWindow, FuseDialogByInverterPowerAndWithNothingToOffer) {
    ProtectionDemo demo;
    View& v = demo.dm.tblProj1();
    ASSERT_TRUE(v.edit());
    v["Par_Pr_AKB_Inv"].setInteger(0);
    ASSERT_TRUE(v.post());
    TProtForm& w = demo.main.protectionForm(true);
    w.load();
    ASSERT_TRUE(w.prepareChoice(Circuit::BatteryInverter));
    TSelProtFrm& d = w.choiceDialog();
    const QStringList h = headers(d.grid());
    EXPECT_EQ(h.last(), "Pном., Вт");
    EXPECT_TRUE(h.contains("Тип держателя"));
    EXPECT_EQ(d.noteText(), "Выбор предохранителя выполняется по номинальной мощности и "
                            "номинальному напряжению инвертора.");

    // A cable thicker than any terminal: nothing is offered and "ОК" is disabled.
    View& loads = demo.dm.tblProj_Inv();
    loads.first();
    ASSERT_TRUE(loads.edit());
    loads["Skab_inv"].setFloat(500);
    ASSERT_TRUE(loads.post());
    ASSERT_TRUE(w.prepareChoice(Circuit::BatteryInverter));
    EXPECT_FALSE(d.okButton()->isEnabled());
    EXPECT_FALSE(d.chosen());

    // No cable chosen at all: the window says so and opens nothing.
    ASSERT_TRUE(loads.edit());
    loads["Skab_inv"].clear();
    ASSERT_TRUE(loads.post());
    demo.prompter.clear();
    EXPECT_FALSE(w.prepareChoice(Circuit::BatteryInverter));
    ASSERT_EQ(demo.prompter.entries().size(), 1u);
    EXPECT_TRUE(demo.prompter.entries().front().text.contains("сечение жил провода"));
}

// Every circuit under its tab's name; a single circuit's device and its own figures each under
// the caption the window gives them, and a device left empty explained right after it. The demo
// protects its assembly and its arrays by breakers, its DC loads by a fuse.
TEST(ProtectionWindow, ReportNamesEveryGroupAndExplainsEmptyDevices) {
    ProtectionDemo demo;
    const QString breakerNote =
        "text: Примечание. Пустые значения параметров АВ: автоматический выключатель для "
        "контура не выбран (контур может быть защищен предохранителем).\r";
    const QString fuseNote =
        "text: Примечание. Пустые значения параметров предохранителя: предохранитель для "
        "контура не выбран (контур может быть защищен автоматическим выключателем).\r";
    const QString breaker = "text: Параметры автоматического выключателя (АВ).\r";
    const QString fuse = "text: Параметры предохранителя.\r";
    const QString assembly = "text: \rПараметры сборки солнечных панелей (СП).\r";
    const QString loads = "text: \rПараметры потребителей постоянного напряжения.\r";
    const struct {
        bool fuses;
        QStringList blocks;
    } cases[] = {
        {false,
         {"open",
          "title: Выбор автоматических выключателей СЭ.\r\r",
          "heading: Сборка массива СП.\r",
          breaker,
          "pairs 4",
          assembly,
          "pairs 8",
          "heading: \rМассив СП - контроллер.\r",
          "grid 4x10",
          "heading: \rКонтроллер - АБ.\r",
          "grid 4x9",
          "heading: \rАБ - инвертор.\r",
          "grid 3x13",
          "heading: \rАБ - потребители.\r",
          breaker,
          "pairs 4",
          breakerNote,
          loads,
          "pairs 9",
          "text: \r"}},
        {true,
         {"open",
          "title: Выбор предохранителей СЭ.\r\r",
          "heading: Сборка массива СП.\r",
          fuse,
          "pairs 5",
          fuseNote,
          assembly,
          "pairs 8",
          "heading: \rМассив СП - контроллер.\r",
          "grid 4x11",
          fuseNote,
          "heading: \rКонтроллер - АБ.\r",
          "grid 4x10",
          fuseNote,
          "heading: \rАБ - инвертор.\r",
          "grid 3x14",
          fuseNote,
          "heading: \rАБ - потребители.\r",
          fuse,
          "pairs 5",
          loads,
          "pairs 9",
          "text: \r"}},
    };
    for (const auto& c : cases) {
        TProtForm& w = demo.main.protectionForm(c.fuses);
        w.load();
        RecordingReportWriter r;
        w.writeReport(r);
        EXPECT_EQ(r.summary(), c.blocks) << r.summary().join("|").toStdString();
    }
}

} // namespace
