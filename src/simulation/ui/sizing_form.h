#pragma once
// "Подбор по надежности.": the stations of the current variant's panel type, kind of controllers
// and battery model that meet its allowed loss-of-load probability with the fewest panels for each
// battery - the curve of equal reliability, panels' kW against the battery's kW*h, with the
// variant's own station as a point on the same axes and the smallest station marked; the table of
// the curve's pairs; "Применить" rebuilds the variant for the pair chosen.

#include "cost/sizing_cost.h"
#include "simulation/sizing_store.h"

#include <QDialog>

#include <functional>
#include <optional>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace ses {

class PicturePane;
class Prompter;
class ReportWriter;
class TDataModule1;

class TSizingForm : public QDialog {
public:
    // Rebuilds the variant for pair `pair` of the study; returns the lines of what changed, or
    // the refusal (nothing changed) in `refusal`.
    using Apply =
        std::function<QStringList(const sim::SizingStudy& study, int pair, QString& refusal)>;

    TSizingForm(TDataModule1& dm, Prompter& prompter, QWidget* parent = nullptr);
    void setApply(Apply apply) { m_apply = std::move(apply); }

    // Sizes the current variant and shows the window modally; a variant that cannot be sized is
    // told why and the window stays closed. True when "Применить" rebuilt the variant.
    bool run();
    // Sizes the current variant and fills the window; false, with the reason in the window, when
    // it cannot be sized.
    bool load();
    // The weather years run: -1 (as the program settings say) unless a test sets another.
    void setYears(int years) { m_years = years; }

    // Selects row `pair` of the table; false when there is none.
    bool choose(int pair);
    // "Применить" for the selected pair, its confirmation answered by the prompter.
    bool applyChosen();

    const sim::SizingStudy& study() const { return m_study; }
    const SizingCosts& costs() const { return m_costs; }
    // What the search found and what its stations cost, in lines.
    QStringList lines() const;
    QTableWidget* table() const { return m_table; }
    QPushButton* applyButton() const { return m_applyButton; }
    QLabel* problemLine() const { return m_problem; }
    PicturePane* curvePane() const { return m_curve; }

    void writeReport(ReportWriter& w);
    void exportReport();

private:
    void fill();
    void updateCommands();

    TDataModule1& m_dm;
    Prompter& m_prompter;
    Apply m_apply;
    sim::SizingStudy m_study;
    SizingCosts m_costs;
    int m_years = -1;
    bool m_applied = false;
    QLabel* m_title = nullptr;
    QLabel* m_problem = nullptr;
    PicturePane* m_curve = nullptr;
    QPlainTextEdit* m_lines = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_export = nullptr;
};

} // namespace ses
