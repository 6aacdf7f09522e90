#pragma once
// "Моделирование работы станции.": the current variant's station run hour by hour (or in steps of
// 10 minutes) through its region's weather years. Four pages: the summary with the month table
// and the table of the years; the battery's state of charge (at dawn by day, day by hour, its
// histogram, cycles and life); the energy flow from the sun on the panels to the energy served;
// the worst week hour by hour. The year the tables and charts show is chosen above the pages.
// Read-only: the variant is read by key; the run is made anew each time the window opens.

#include "simulation/simulation_sheet.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ses {

// A column title in lines of about `width` characters, broken between words, so that a column is
// as wide as its figures rather than its title.
QString wrapTitle(const QString& title, int width = 12);
// A table of rows[0] as its titles (wrapped) and the rest as its rows, figures right-aligned.
void fillTable(QTableWidget* t, const std::vector<QStringList>& rows);
// A read-only table of results: no selection, no row numbers, titles centred.
QTableWidget* makeResultTable(const QString& name, QWidget* parent);

class Prompter;
class ReportWriter;
class TDataModule1;

// A picture drawn for the pane's size whenever it changes, so that a chart fills its pane.
class PicturePane : public QWidget {
public:
    using Draw = std::function<QImage(QSize)>;
    explicit PicturePane(QWidget* parent = nullptr);
    void setDraw(Draw draw);
    // The picture as shown now (drawn for the present size).
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    Draw m_draw;
    mutable QImage m_cache;
};

class TSimulationForm : public QDialog {
public:
    TSimulationForm(TDataModule1& dm, Prompter& prompter, QWidget* parent = nullptr);

    // Simulates the current variant and shows the window modally; a variant that cannot be
    // simulated is told why and the window stays closed.
    void run();
    // Simulates the current variant at the step chosen and fills the window; false, with the
    // reason in the window, when it cannot be simulated.
    bool load();

    // The synthetic years run: -1 (as the program settings say) unless a test sets another.
    void setYears(int years) { m_years = years; }
    // 60 or 10 minutes: simulates again; false (nothing changes) for another step.
    bool setStep(int minutes);
    int step() const { return m_step; }
    // Shows entry `i` of the sheet's years.
    bool chooseYear(int i);

    const sim::SimulationSheet& sheet() const { return m_sheet; }
    QTabWidget* pages() const { return m_pages; }
    QComboBox* stepBox() const { return m_stepBox; }
    QComboBox* yearBox() const { return m_yearBox; }
    QLabel* problemLine() const { return m_problem; }
    QTableWidget* monthTable() const { return m_months; }
    QTableWidget* yearTable() const { return m_yearsTable; }
    QTableWidget* flowTable() const { return m_flow; }
    PicturePane* dawnPane() const { return m_dawn; }

    void writeReport(ReportWriter& w);
    void exportReport();

private:
    void fill();
    void clearPages();

    TDataModule1& m_dm;
    Prompter& m_prompter;
    sim::SimulationSheet m_sheet;
    int m_years = -1;
    int m_step = 60;
    bool m_filling = false;
    QLabel* m_title = nullptr;
    QLabel* m_problem = nullptr;
    QComboBox* m_stepBox = nullptr;
    QComboBox* m_yearBox = nullptr;
    QTabWidget* m_pages = nullptr;
    QPlainTextEdit* m_summary = nullptr;
    QTableWidget* m_months = nullptr;
    QLabel* m_monthsCaption = nullptr;
    QTableWidget* m_yearsTable = nullptr;
    PicturePane* m_dawn = nullptr;
    PicturePane* m_heat = nullptr;
    PicturePane* m_histogram = nullptr;
    QLabel* m_chargeNote = nullptr;
    QLabel* m_chargeLines = nullptr;
    PicturePane* m_flowPicture = nullptr;
    QTableWidget* m_flow = nullptr;
    QLabel* m_flowNote = nullptr;
    PicturePane* m_week = nullptr;
    QLabel* m_weekLines = nullptr;
    QPushButton* m_export = nullptr;
};

} // namespace ses
