#pragma once
// "Мастер нового варианта.": the site, the loads and the aims on three pages, then the whole
// variant designed through the program's own operations, and what was chosen and why.

#include "app/station_design.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace ses {

class NumberField;
class Prompter;
class TDataModule1;

class TMasterVarForm : public QDialog {
    Q_OBJECT
public:
    TMasterVarForm(TDataModule1& dm, Prompter& prompter, QWidget* parent = nullptr);

    // Shows the dialog; true when a variant was designed (complete or not).
    bool run();

    // For the tests and the screen tour: the pages and their fields.
    void showPage(int page);
    int page() const;
    void setRegion(const QString& region);
    void setName(const QString& name);
    void addConsumer(const DesignConsumer& c);
    void setAims(std::optional<double> autonomyDays, ControllerChoice controllers,
                 std::optional<int> voltage);
    // The request the pages hold, or the message that refuses it (the page is shown).
    std::variant<DesignRequest, QString> request();
    // Designs the variant and shows the result page; false when refused before designing.
    bool design();
    const DesignOutcome& outcome() const { return m_outcome; }

private:
    QWidget* sitePage();
    QWidget* loadsPage();
    QWidget* aimsPage();
    QWidget* resultPage();
    void updateSite();
    void updateButtons();
    void addRow(const DesignConsumer& c);
    void addFromBook();

    TDataModule1& m_dm;
    Prompter& m_prompter;
    QStackedWidget* m_pages = nullptr;
    QLabel* m_step = nullptr;
    QPushButton *m_back = nullptr, *m_next = nullptr, *m_ok = nullptr, *m_cancel = nullptr;
    // the site
    QLineEdit* m_name = nullptr;
    QComboBox* m_region = nullptr;
    QLineEdit* m_latitude = nullptr;
    QLabel *m_daylight = nullptr, *m_climate = nullptr, *m_sun = nullptr;
    // the loads
    QTableWidget* m_loads = nullptr;
    // the aims
    NumberField *m_autonomy = nullptr, *m_depth = nullptr;
    QComboBox *m_controllers = nullptr, *m_voltage = nullptr;
    // the result
    QPlainTextEdit* m_result = nullptr;
    QLabel* m_stopped = nullptr;
    DesignOutcome m_outcome;
    bool m_designed = false;
};

} // namespace ses
