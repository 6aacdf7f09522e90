#pragma once
// "Просмотр параметров схемы аккумуляторной батареи.": the variant's stored battery drawn as a
// grid of cells between the buses, every conductor labelled with the current it carries (the
// larger of the charge current of the chosen basis and the discharge to the inverters and DC
// consumers) or the jumper section that current needs, and a line saying which of the two
// governs. It only shows; it keeps its choices between openings.

#include "document/drawing.h"
#include "storage/jumpers.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ses {

class DrawingPane;
class Prompter;
class ReportWriter;
class TDataModule1;

class TViewAKBF : public QDialog {
public:
    TViewAKBF(TDataModule1& dm, Prompter& prompter, QWidget* parent = nullptr);

    // Reads the variant's battery and shows the window modally.
    void run();
    // Reads the variant's battery and the jumper catalog, and refreshes.
    void load();

    void setShown(SchemeShows shows);
    void setBasis(CurrentBasis basis);
    SchemeShows shown() const;
    CurrentBasis basis() const;
    // As after a click: the drawing when "Автообновление" is ticked, else cleared.
    void refresh();
    // "Обновить": the drawing whatever the check box.
    void redraw();

    void writeReport(ReportWriter& w) const;
    void exportReport();

    QLabel* heading() const { return m_heading; }
    QLabel* missingLine() const { return m_missing; }
    QLabel* governsLine() const { return m_governs; }
    DrawingPane* pane() const { return m_pane; }
    QCheckBox* autoBox() const { return m_auto; }

private:
    Drawing layout(int scale) const;
    // The current a string carries by the chosen basis and the discharge; nullopt with `error`
    // set when the battery or the basis's charge current is missing.
    std::optional<StringLoad> stringLoad(QString* error) const;

    TDataModule1& m_dm;
    Prompter& m_prompter;
    StoredBattery m_battery;
    DischargeCurrent m_discharge;
    std::vector<JumperRating> m_jumpers;
    SchemeLabels m_labels;
    QRadioButton* m_showCurrent;
    QRadioButton* m_showSection;
    QRadioButton* m_basis[3];
    QLabel* m_heading;
    QLabel* m_governs;
    QLabel* m_missing;
    DrawingPane* m_pane;
    QCheckBox* m_auto;
};

} // namespace ses
