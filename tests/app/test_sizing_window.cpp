// "Подбор по надежности." on the demo's weather station: opened from the solar battery window and
// the Variant menu, its curve and table, "Применить" refused without a confirmation and carried
// out with one, the solar battery window reading the rebuilt variant; its report section.

#include "demo_windows.h"

#include "app/commands.h"
#include "app/ui/main_form.h"
#include "document/recording_report_writer.h"
#include "simulation/ui/simulation_form.h"
#include "simulation/ui/sizing_form.h"
#include "solar/ui/sel_sp_form.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTimer>

using namespace ses;
using namespace ses::test;

namespace {

int storedStrings(TDataModule1& dm) {
    QSqlQuery q =
        dm.store().select(QStringLiteral("SELECT KolVetv_AKB FROM project1 WHERE Kod = ?"),
                          {dm.tblProj1().currentKey()});
    return q.next() ? q.value(0).toInt() : -1;
}

} // namespace

TEST(SizingWindow, CurveTableAndApplyOnTheWeatherStation) {
    DemoWindows demo;
    TDataModule1& dm = demo.dm;
    RecordingPrompter& prompter = demo.prompter;
    TMainForm& main = demo.main;
    dm.tblProj1().next(); // the year-round weather station
    main.refreshAll();
    ASSERT_TRUE(main.action(Command::VarSizing)->isEnabled());

    TSizingForm& form = main.sizingForm();
    form.setYears(3);
    ASSERT_TRUE(form.load()) << form.study().problem.toStdString();
    const sim::SizingStudy& s = form.study();
    ASSERT_FALSE(s.result.boundary.empty());
    EXPECT_EQ(form.table()->rowCount(), int(s.result.boundary.size()));
    EXPECT_TRUE(form.problemLine()->isHidden());
    // The smallest station is chosen; its row says so.
    const int smallest = s.result.smallest;
    ASSERT_EQ(form.table()->currentRow(), smallest);
    const int notes = form.table()->columnCount() - 1;
    // The demo's example prices make it the cheapest over the station's life too: its row, the
    // picture and the lines say so.
    ASSERT_TRUE(form.costs().ok()) << form.costs().problem.toStdString();
    EXPECT_EQ(form.costs().cheapest, smallest);
    EXPECT_EQ(form.table()->item(smallest, notes)->text(), "наименьшая, самая дешевая");
    EXPECT_TRUE(form.table()->item(smallest, notes - 1)->textAlignment() & Qt::AlignRight);
    EXPECT_TRUE(form.lines().last().startsWith("Самая дешевая за срок службы станция на кривой"));
    EXPECT_TRUE(form.applyButton()->isEnabled());
    // Figures right-aligned with a decimal comma.
    EXPECT_TRUE(form.table()->item(0, 3)->textAlignment() & Qt::AlignRight);
    EXPECT_FALSE(form.curvePane()->picture().isNull());

    // Not confirmed: nothing changes.
    const int before = storedStrings(dm);
    prompter.clear();
    EXPECT_FALSE(form.applyChosen());
    EXPECT_EQ(storedStrings(dm), before);

    // Confirmed: the variant is rebuilt and the window shows it as its own station.
    const sim::SizingPoint chosen = s.result.boundary[size_t(smallest)];
    prompter.answer(true);
    ASSERT_TRUE(form.applyChosen());
    const QString told = prompter.entries().back().text;
    EXPECT_TRUE(told.startsWith("Станция варианта перестроена.")) << told.toStdString();
    EXPECT_TRUE(told.contains("Аккумуляторная батарея: было")) << told.toStdString();
    EXPECT_EQ(storedStrings(dm), chosen.strings);
    EXPECT_EQ(form.study().present.panels, chosen.panels);
    EXPECT_EQ(form.study().present.strings, chosen.strings);
    EXPECT_NEAR(form.study().present.summary.lolp, chosen.summary.lolp, 1e-6);

    RecordingReportWriter w;
    form.writeReport(w);
    const QStringList summary = w.summary();
    EXPECT_TRUE(summary.join('\n').contains("Кривая равной надежности"));
    EXPECT_TRUE(summary.contains("picture 640x380"));

    // The solar battery window's button opens the sizing and reads the variant again only after
    // "Применить".
    TSelSPFrm& solar = main.solarBatteryForm();
    QPushButton* sizing = solar.button(QStringLiteral("sizing"));
    ASSERT_NE(sizing, nullptr);
    EXPECT_FALSE(sizing->isHidden());
}
