/*
 * Builds and drives the progress window of the whole-variant document. The caller calls start
 * once, then step before each part, then saving before the file is written. Each of these pumps
 * the event queue, so a press of "Отмена" reaches reject while the writing runs; reject only
 * raises the flag, which step returns and cancelled reads. Closing the window is left to the
 * caller.
 */
#include "app/ui/var_report_form.h"

#include "widgets/dialog_buttons.h"
#include "widgets/windows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ses {

TVarReportF::TVarReportF(QWidget* parent) : QDialog(parent) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TVarReportF"));
    setWindowModality(Qt::ApplicationModal);
    m_variant = new QLabel(this);
    m_variant->setWordWrap(true);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setWordWrap(true);
    // Two lines of room: a long schedule name wraps instead of widening the window.
    m_status->setMinimumHeight(2 * m_status->fontMetrics().lineSpacing());
    m_status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("progress"));
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    const DialogButtons buttons = makeDialogButtons(this, info, ButtonRow{QString()});
    m_cancel = buttons.cancel;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_variant);
    layout->addWidget(m_status);
    layout->addWidget(m_bar);
    layout->addLayout(buttons.layout);
    setFixedWidth(520);
}

void TVarReportF::start(const QString& variant) {
    // Cleared so that a window reused for another document does not start out cancelled.
    m_cancelled = false;
    m_variant->setText(QStringLiteral("Отчет по варианту расчета \"%1\".").arg(variant));
    m_status->setText(QStringLiteral("Подготовка..."));
    m_bar->setRange(0, 1);
    m_bar->setValue(0);
    m_cancel->setEnabled(true);
    show();
    QApplication::processEvents();
}

bool TVarReportF::step(int part, int parts, const QString& what) {
    // max(1, parts) keeps the range non-empty when parts is zero. The value is the number of parts
    // already done: step(3, 5, ...) shows 2 of 5, and saving then fills the bar.
    m_bar->setRange(0, std::max(1, parts));
    m_bar->setValue(std::clamp(part - 1, 0, parts));
    m_status->setText(QStringLiteral("Отчет %1 из %2: %3.").arg(part).arg(parts).arg(what));
    QApplication::processEvents();
    return !m_cancelled;
}

void TVarReportF::saving() {
    m_bar->setValue(m_bar->maximum());
    m_status->setText(QStringLiteral("Сохранение документа..."));
    // Once the parts are written the button is disabled, so "Отмена" can no longer be pressed
    // while the file is saved.
    m_cancel->setEnabled(false);
    QApplication::processEvents();
}

void TVarReportF::reject() {
    // The writing stops before its next report; the window closes when it has.
    m_cancelled = true;
    m_status->setText(QStringLiteral("Отмена..."));
}

} // namespace ses
