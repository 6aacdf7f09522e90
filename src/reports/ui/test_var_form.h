#pragma once
// "Тестирование варианта расчета.": the remarks of the variant test in seven boxes, and on a
// second page the station simulated hour by hour through the region's weather years: a remark
// when the loss-of-load probability exceeds what the variant allows (LOLP_dop), the state of
// charge at dawn in the worst year, and the run's summary. Read-only: the variant is read by key,
// so the main window's current rows stay where they are.

#include "reports/variant_test.h"
#include "simulation/simulation.h"

#include <QDialog>

#include <array>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace ses {

class PicturePane;
class Prompter;
class ReportWriter;
class TDataModule1;

class TTestVarF : public QDialog {
public:
    TTestVarF(TDataModule1& dm, Prompter& prompter, QWidget* parent = nullptr);

    // Tests the current variant, fills the window and shows it modally.
    void run();
    // The same without the modal loop: the boxes emptied, then filled.
    void load();

    QPlainTextEdit* box(TestSection s) const { return m_boxes[int(s)]; }
    QLabel* label(TestSection s) const { return m_labels[int(s)]; }
    QTabWidget* pages() const { return m_pages; }
    // The year section: the remark line (hidden without a remark), the dawn chart of the worst
    // year and the summary.
    QLabel* yearRemark() const { return m_remark; }
    PicturePane* dawnPane() const { return m_dawn; }
    QPlainTextEdit* yearSummary() const { return m_summary; }
    const sim::SimulationRun& simulation() const { return m_run; }
    // The loss-of-load probability the variant allows, %.
    double allowedLolp() const { return m_allowed; }
    // Weather years simulated: -1 (the program settings) unless a test sets another.
    void setYears(int years) { m_years = years; }

    void writeReport(ReportWriter& w);
    void exportReport();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void placeBoxes();
    void showYear();

    TDataModule1& m_dm;
    Prompter& m_prompter;
    QTabWidget* m_pages;
    QWidget* m_remarksPage;
    std::array<QPlainTextEdit*, kTestSectionCount> m_boxes{};
    std::array<QLabel*, kTestSectionCount> m_labels{};
    QLabel* m_remark;
    PicturePane* m_dawn;
    QPlainTextEdit* m_summary;
    sim::SimulationRun m_run;
    double m_allowed = 1;
    int m_years = -1;
    QString m_project; // the names the report is headed with
    QString m_variant;
};

} // namespace ses
