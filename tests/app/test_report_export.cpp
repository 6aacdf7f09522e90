// The windows' "Экспорт..." over the demo: every page headed with the project and the variant
// (the project alone for a comparison of its variants), and pictures drawn for print at their size
// on paper.

#include "../lib/qt_print.h"
#include "demo_windows.h"

#include "app/demo.h"
#include "app/ui/main_form.h"
#include "document/document_report_writer.h"
#include "document/recording_report_writer.h"
#include "load/ui/chart_viewers.h"
#include "load/ui/dsp_nagr_form.h"
#include "reports/ui/com_spec_form.h"
#include "reports/ui/shema_form.h"
#include "reports/ui/test_var_form.h"
#include "reports/ui/view_sp_form.h"
#include "simulation/ui/simulation_form.h"
#include "solar/ui/sel_sp_form.h"
#include "solar/ui/vurab_form.h"
#include "storage/ui/akb_form.h"
#include "storage/ui/kabel_form.h"
#include "storage/ui/view_akb_form.h"
#include "widgets/report_export.h"

#include <QPushButton>

#include <functional>

using namespace ses;
using namespace ses::test;

namespace {

struct Demo : DemoWindows {
    Demo() { main.refreshAll(); }
};

// Clicks the window's "Экспорт..." and cancels the save dialog; the page header of the document
// it wrote.
QString exportedHeader(QWidget& window, RecordingPrompter& prompter) {
    QString header = QStringLiteral("<none>");
    inspectExports([&](const DocumentReportWriter& w) { header = w.pageHeader(); });
    auto* button = window.findChild<QPushButton*>(QStringLiteral("export"));
    EXPECT_NE(button, nullptr);
    prompter.choosePath(std::nullopt);
    if (button)
        button->click();
    inspectExports({});
    return header;
}

TEST(WindowExport, EveryPageNamesTheProjectAndTheVariant) {
    Demo demo;
    const QString project = QStringLiteral("Проект: Пример: дача и метеостанция.");
    TKabelFrm& cables = demo.main.cableForm();
    cables.load();
    EXPECT_EQ(exportedHeader(cables, demo.prompter),
              project + QStringLiteral(" Вариант: Дача (апрель - сентябрь)."));
    demo.dm.tblProj1().next();
    cables.load();
    EXPECT_EQ(exportedHeader(cables, demo.prompter),
              project + QStringLiteral(" Вариант: Метеостанция (круглый год)."));
    // A comparison of the project's variants names no variant.
    demo.main.specComparison().prepare();
    EXPECT_EQ(exportedHeader(demo.main.specComparison(), demo.prompter), project);
    // Nothing was saved, nothing told but the questions where to.
    for (const auto& e : demo.prompter.entries())
        EXPECT_EQ(e.kind, RecordingPrompter::Kind::SavePath) << e.text.toStdString();
}

// Every picture of a report is at least 200 dpi and placed at a size that fits the page's text
// (17 cm wide upright, 25,7 x 17 cm on a page turned to landscape) without being a thumbnail.
TEST(WindowExport, PicturesAreDrawnForPrintAtTheirSizeOnPaper) {
    Demo demo;
    TMainForm& main = demo.main;
    const struct {
        const char* window;
        std::function<void(ReportWriter&)> write;
    } cases[] = {
        {"TVurabFrm",
         [&](ReportWriter& w) {
             main.generationForm().load();
             main.generationForm().writeReport(w);
         }},
        {"TAKBForm",
         [&](ReportWriter& w) {
             main.batteryForm().load();
             main.batteryForm().writeReport(w);
         }},
        {"TViewAKBF",
         [&](ReportWriter& w) {
             main.batterySchemeView().load();
             main.batterySchemeView().writeReport(w);
         }},
        {"TViewSPF",
         [&](ReportWriter& w) {
             main.solarSchemeView().load();
             main.solarSchemeView().writeReport(w);
         }},
        {"TSelSPFrm",
         [&](ReportWriter& w) {
             main.solarBatteryForm().loadForTour();
             main.solarBatteryForm().writeReport(w);
         }},
        {"TShemaFrm",
         [&](ReportWriter& w) {
             main.schemeForm().prepare("40", "70", true, demo.dm.tblProj1()["Kod"].asInteger());
             main.schemeForm().writeReport(w);
         }},
        {"TSimulationForm",
         [&](ReportWriter& w) {
             demo.dm.tblProj1().next();
             main.simulationForm().setYears(2);
             main.simulationForm().load();
             main.simulationForm().writeReport(w);
             demo.dm.tblProj1().first();
         }},
        {"TSutGrafF",
         [&](ReportWriter& w) {
             main.acDispatcher().prepareForTour();
             main.scheduleCharts().setSide("Нагрузка", "220");
             main.scheduleCharts().reload();
             main.scheduleCharts().writeReport(w);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        RecordingReportWriter w;
        c.write(w);
        int pictures = 0;
        bool landscape = false;
        for (const RecordingReportWriter::Block& b : w.blocks()) {
            if (b.kind == RecordingReportWriter::Block::Landscape)
                landscape = true;
            if (b.kind == RecordingReportWriter::Block::Portrait)
                landscape = false;
            if (b.kind != RecordingReportWriter::Block::Picture)
                continue;
            ++pictures;
            EXPECT_GE(b.pictureDpi, 200);
            const double widthCm = b.pictureSize.width() * 2.54 / std::max(1, b.pictureDpi);
            const double heightCm = b.pictureSize.height() * 2.54 / std::max(1, b.pictureDpi);
            // Within the text area, give or take the rounding of the resolution to whole dots.
            EXPECT_LE(widthCm, landscape ? 25.75 : 17.05);
            EXPECT_LE(heightCm, landscape ? 17.05 : 25.75);
            EXPECT_GE(std::max(widthCm, heightCm), 6.0) << widthCm << " x " << heightCm;
        }
        EXPECT_GT(pictures, 0);
    }
}

} // namespace
