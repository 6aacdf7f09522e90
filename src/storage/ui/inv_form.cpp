/*
 * Runs the inverter window. load reads the variant, the load windows and the AC loads, then copies
 * each load's stored inverter into m_choices, the working copy the grid shows. chooseRow opens the
 * one selection dialog for the current row, and applyChoice writes its result into the copy and
 * the grid. accept checks the whole copy before storing it; a refusal leaves the window open and
 * the tables untouched. Reports are built from the working copy, so they show choices not yet
 * stored.
 */
#include "storage/ui/inv_form.h"

#include "lib/prompter.h"
#include "storage/ui/inverter_panels.h"
#include "storage/ui/inverter_reports.h"
#include "storage/ui/sel_inv_form.h"
#include "widgets/dialog_buttons.h"
#include "widgets/look.h"
#include "widgets/report_export.h"
#include "widgets/string_grid.h"
#include "widgets/wait_cursor.h"
#include "widgets/windows.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ses {

TInvForm::TInvForm(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TInvForm"));

    m_uses = makeShownField(this, 70);
    m_uses->setObjectName(QStringLiteral("Uses"));
    m_uvuh = makeShownField(this, 70);
    m_uvuh->setObjectName(QStringLiteral("Uvuh"));
    auto* usesLabel = new QLabel(QStringLiteral("Напряжение системы, В:"), this);
    usesLabel->setBuddy(m_uses);
    auto* uvuhLabel =
        new QLabel(QStringLiteral("Выходное напряжение переменного тока (50 Гц), В:"), this);
    uvuhLabel->setBuddy(m_uvuh);
    auto* voltages = new QGridLayout;
    voltages->addWidget(usesLabel, 0, 0);
    voltages->addWidget(m_uses, 0, 1);
    voltages->addWidget(uvuhLabel, 1, 0);
    voltages->addWidget(m_uvuh, 1, 1);
    voltages->setColumnStretch(2, 1);

    auto* gridLabel = new QLabel(QStringLiteral("Параметры нагрузок и инверторов."), this);
    m_grid = new StringGrid(this);
    m_grid->setObjectName(QStringLiteral("loads"));
    m_grid->setRowList(invFormTitles());
    gridLabel->setBuddy(m_grid);
    // A double-click does the same as "Выбор...".
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { chooseRow(); });

    auto* noteLabel = new QLabel(QStringLiteral("Примечание."), this);
    QListWidget* note = noteList(invFormNotes(), 0, this);

    m_choose = new QPushButton(QStringLiteral("Выбор..."), this);
    m_choose->setObjectName(QStringLiteral("choose"));
    // With autoDefault off, the button does not become the default button when it takes focus, so
    // Enter does not open the selection.
    m_choose->setAutoDefault(false);
    connect(m_choose, &QPushButton::clicked, this, [this] { chooseRow(); });
    QPushButton* exportButton =
        makeExportButton(this, QStringLiteral("Экспорт отчёта в текстовый документ"));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportReport(); });
    const DialogButtons buttons =
        makeDialogButtons(this, info, {.commands = {m_choose, exportButton}});

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(voltages);
    layout->addSpacing(4);
    layout->addWidget(gridLabel);
    layout->addWidget(m_grid, 1);
    layout->addWidget(noteLabel);
    layout->addWidget(note);
    layout->addLayout(buttons.layout);
    resize(1000, 580);
}

void TInvForm::load() {
    m_variant = readInverterVariant(m_dm);
    m_windows = readLoadWindows(m_dm);
    m_loads = readInverterLoads(m_dm);
    // The choices start as the stored ones, one per load in the same order: m_choices[i] belongs
    // to m_loads[i].
    m_choices.clear();
    for (const InverterLoad& l : m_loads)
        m_choices.push_back(l.stored);
    // An absent voltage shows as an empty field rather than 0.
    m_uses->setText(m_variant.uses ? QString::number(*m_variant.uses) : QString());
    m_uvuh->setText(m_variant.uvuh ? QString::number(*m_variant.uvuh) : QString());
    // The grid has one row per load plus the title row; load i appears in grid row i + 1.
    m_grid->setRowCount(int(m_loads.size()) + 1);
    for (int r = 0; r < int(m_loads.size()); ++r)
        showRow(r);
    fitColumns(m_grid);
    widenForGrid(this, m_grid);
    // With no loads, nothing is selected and "Выбор..." is disabled.
    if (!m_loads.empty()) {
        m_grid->setCurrentCell(0, 0);
        m_grid->selectRow(0);
    }
    m_choose->setEnabled(!m_loads.empty());
}

bool TInvForm::run() {
    load();
    return exec() == QDialog::Accepted;
}

void TInvForm::showRow(int row) {
    // The texts come in the order of invFormTitles, which fixes the column positions tested below.
    const QStringList texts = invFormRow(m_loads[row], m_choices[row]);
    for (int c = 0; c < int(texts.size()); ++c) {
        m_grid->setCell(c, row + 1, texts[c]);
        QTableWidgetItem* item = m_grid->item(row, c);
        // Columns 1–3 and 6–8 hold the load and inverter powers and column 10 the efficiency, all
        // aligned right. Column 4, the '+' or '-' of the pure-sine need, is centred.
        const bool figure = (c >= 1 && c <= 3) || (c >= 6 && c <= 8) || c == 10;
        const Qt::Alignment h = c == 4 ? Qt::AlignHCenter : figure ? Qt::AlignRight : Qt::AlignLeft;
        item->setTextAlignment(h | Qt::AlignVCenter);
    }
}

TSelInvFm& TInvForm::selectionDialog() {
    // The dialog is created on first use and kept as a child of this window, so later choices
    // reuse it.
    if (!m_selection)
        m_selection = new TSelInvFm(m_dm, m_prompter, this);
    return *m_selection;
}

void TInvForm::chooseRow() {
    const int row = m_grid->currentRow();
    // The current row is taken as a load index: no current row (-1), or a row past the last load,
    // does nothing.
    if (row < 0 || row >= int(m_loads.size()))
        return;
    TSelInvFm& selection = selectionDialog();
    // Along with the variant, the load and the load windows, the dialog gets the row's current
    // company and model name.
    selection.prepare(m_variant, m_loads[row], m_windows, m_choices[row].company,
                      m_choices[row].name);
    // Cancelling, or an "ОК" that yields no choice, leaves the working copy as it was.
    if (selection.exec() != QDialog::Accepted)
        return;
    if (const auto c = selection.choice())
        applyChoice(row, *c);
}

void TInvForm::applyChoice(int row, const InverterChoice& choice) {
    // at() throws std::out_of_range for a row outside the loads rather than writing past the end.
    m_choices.at(row) = choice;
    showRow(row);
    // The new texts may be wider, so the columns are fitted again.
    fitColumns(m_grid);
}

void TInvForm::accept() {
    // Completeness is checked for every load before any efficiency test, so a missing choice is
    // reported even when another row would be refused.
    for (const InverterChoice& c : m_choices)
        if (!choiceComplete(c)) {
            m_prompter.error(kChooseEveryInverter);
            return;
        }
    for (const InverterChoice& c : m_choices)
        if (const auto refusal = efficiencyRefusal(c)) {
            m_prompter.error(*refusal);
            return;
        }
    bool stored = false;
    {
        // The wait cursor lasts only for the store; it is gone before the window closes or stays
        // open.
        const WaitCursor wait;
        stored = storeInverterChoice(m_dm, m_choices);
    }
    // When storing fails, the window stays open with the working copy intact.
    if (stored)
        QDialog::accept();
}

void TInvForm::writeReport(ReportWriter& w) const {
    std::vector<QStringList> rows;
    // The rows come from the working copy, in load order.
    for (int r = 0; r < int(m_loads.size()); ++r)
        rows.push_back(invFormRow(m_loads[r], m_choices[r]));
    writeInvFormReport(w, m_variant, rows);
}

void TInvForm::exportReport() {
    ses::exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                      [this](ReportWriter& w) { writeReport(w); });
}

} // namespace ses
