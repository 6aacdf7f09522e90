#pragma once
// "Отчет по варианту расчета.": what the writing of the whole-variant document has come to, a
// status line naming the report being written and a bar of the parts done, with "Отмена" to stop
// it (nothing is saved then) and "Справка...".

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace ses {

class TVarReportF : public QDialog {
public:
    explicit TVarReportF(QWidget* parent = nullptr);

    // Shown over the main window (which takes no input meanwhile) for the variant's document.
    void start(const QString& variant);
    // Part `part` of `parts` begins: its name in the status line, the bar up to it, and the
    // events of the window handled, so that "Отмена" is heard. False once it was pressed.
    bool step(int part, int parts, const QString& what);
    // "Сохранение документа...": the parts are written, the file is being saved.
    void saving();
    bool cancelled() const { return m_cancelled; }

    QLabel* statusLabel() const { return m_status; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancel; }

    void reject() override; // "Отмена", Esc and the title bar's close stop the writing

private:
    QLabel* m_variant;
    QLabel* m_status;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    bool m_cancelled = false;
};

} // namespace ses
