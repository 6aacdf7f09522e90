#pragma once
// "Стоимость варианта.": what the current variant's station costs over its life. The positions of
// its priced equipment list with their lives and replacements; the totals (the equipment's price,
// the replacements, the maintenance and the residual value brought to the present, the life-cycle
// cost, the energy served a year and the cost of one kW*h served); the figures used; the cash
// flows year by year as a picture and a table. Read-only: the variant is read by key and its
// station simulated anew each time the window opens.

#include "cost/cost_store.h"
#include "widgets/shown_table.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;

namespace ses {

class PicturePane;
class Prompter;
class ReportWriter;
class TDataModule1;

class TCostForm : public QDialog {
public:
    TCostForm(TDataModule1& dm, Prompter& prompter, QWidget* parent = nullptr);

    // Costs the current variant and shows the window modally; a variant that cannot be read is
    // told why and the window stays closed.
    void run();
    // Costs the current variant (its station simulated with a progress that may be stopped) and
    // fills the window; false, with the reason in the window, when no cost is given.
    bool load();

    // The synthetic years simulated: -1 (as the program settings say) unless a test sets another.
    void setYears(int years) { m_yearCount = years; }

    const VariantCost& cost() const { return m_cost; }
    QTabWidget* pages() const { return m_pages; }
    QLabel* problemLine() const { return m_problem; }
    QLabel* incompleteLine() const { return m_incomplete; }
    QTableWidget* positionTable() const { return m_positions; }
    QTableWidget* totalTable() const { return m_totals; }
    QTableWidget* paramTable() const { return m_params; }
    QTableWidget* yearTable() const { return m_yearTable; }
    PicturePane* flowPane() const { return m_flows; }
    QPushButton* exportButton() const { return m_export; }
    QPushButton* csvButton() const { return m_csv; }

    void writeReport(ReportWriter& w);
    void exportReport();
    // "Сохранить CSV...": the positions, then the totals and the years; `ask` replaces the file
    // dialog (tests).
    void saveCsv(const AskPath& ask = {});
    std::vector<QStringList> csvRows() const;

private:
    void fill();

    TDataModule1& m_dm;
    Prompter& m_prompter;
    VariantCost m_cost;
    QString m_readProblem; // the store could not be read
    int m_yearCount = -1;
    QLabel* m_title = nullptr;
    QLabel* m_problem = nullptr;
    QLabel* m_incomplete = nullptr;
    QTabWidget* m_pages = nullptr;
    QTableWidget* m_positions = nullptr;
    QTableWidget* m_totals = nullptr;
    QTableWidget* m_params = nullptr;
    QTableWidget* m_yearTable = nullptr;
    PicturePane* m_flows = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_csv = nullptr;
};

} // namespace ses
