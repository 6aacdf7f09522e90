/*
 * A dialog that assigns a charge controller to each solar array of the current variant. load reads
 * the controller source from the data module, keeps an untouched copy of its rows in m_stored,
 * refreshes the currents, and fills the grid and the source fields with showGrid and showSource.
 * choose runs a catalog query for the current row in the lazily created selection window, and
 * applyChoice writes the chosen controller into m_source.rows. ok checks those rows, compares them
 * with m_stored to ask about lost cables, and stores them; m_filling keeps programmatic grid
 * changes from moving m_current.
 */
#include "solar/ui/control_form.h"

#include "data/data_module.h"
#include "document/report_text.h"
#include "document/report_writer.h"
#include "lib/prompter.h"
#include "solar/controller_limits.h"
#include "solar/controller_limits_store.h"
#include "solar/ui/sel_ctrl_form.h"
#include "widgets/dialog_buttons.h"
#include "widgets/look.h"
#include "widgets/report_export.h"
#include "widgets/string_grid.h"
#include "widgets/windows.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace ses {

TControlF::TControlF(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TControlF"));
    auto* top = new QVBoxLayout(this);

    auto* source = new QGroupBox(QStringLiteral(" Исходные данные "), this);
    auto* sl = new QHBoxLayout(source);
    auto* left = new QFormLayout;
    auto* right = new QFormLayout;
    left->setVerticalSpacing(2);
    right->setVerticalSpacing(2);
    const ShownLook look{70, true};
    // sourceRows holds eleven rows, so the first six go to the left column and the remaining five
    // to the right, both shown with the same look.
    m_fields.add(left, std::vector<FormRow>(sourceRows().begin(), sourceRows().begin() + 6), look);
    m_fields.add(right, std::vector<FormRow>(sourceRows().begin() + 6, sourceRows().end()), look);
    sl->addLayout(left);
    sl->addSpacing(24);
    sl->addLayout(right);
    sl->addStretch(1);
    top->addWidget(source);

    auto* arrays = new QGroupBox(QStringLiteral(" Контроллеры заряда массивов "), this);
    auto* al = new QVBoxLayout(arrays);
    m_grid = new StringGrid(arrays);
    // Titles on two lines, broken after the comma, so that the columns are as narrow as their
    // figures allow and the makers' names stay whole.
    QStringList titles;
    // Leading spaces are trimmed and each ", " becomes a line break, so " Uном., В" becomes
    // "Uном.,\nВ".
    for (const QString& t : columnTitles())
        titles << t.trimmed().replace(QStringLiteral(", "), QStringLiteral(",\n"));
    m_grid->setRowList(titles);
    // Two rows: the title row and one empty data row, which is the same shape showGrid gives when
    // there are no arrays.
    m_grid->setRowCount(2);
    // The array, its power and current stay in sight beside the controller's figures.
    m_grid->setFrozenCols(3);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setVisibleRows(5); // room for five arrays without scrolling
    al->addWidget(m_grid, 1);
    QListWidget* note = noteList(noteLines(), 4, arrays);
    note->setObjectName(QStringLiteral("note"));
    al->addWidget(note);
    m_all = new QCheckBox(
        QStringLiteral("Выбирать контроллеры сразу для всех массивов одинаковой мощности"), arrays);
    m_all->setChecked(true);
    al->addWidget(m_all);
    top->addWidget(arrays, 1);

    auto* chooseB = new QPushButton(QStringLiteral("Выбор..."), this);
    chooseB->setObjectName(QStringLiteral("choose"));
    chooseB->setToolTip(QStringLiteral("Выбор контроллера заряда для текущего массива"));
    connect(chooseB, &QPushButton::clicked, this, [this] { choose(); });
    QPushButton* exportB =
        makeExportButton(this, QStringLiteral("Экспорт отчёта в текстовый документ"));
    connect(exportB, &QPushButton::clicked, this, [this] { exportReport(); });
    const DialogButtons buttons = makeDialogButtons(this, info, {.commands = {chooseB, exportB}});
    top->addLayout(buttons.layout);

    // Only user moves reach this code: while m_filling is set, the grid is being filled by code
    // and m_current must stay as it is. The row must also index an existing array.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        if (!m_filling && row >= 0 && row < int(m_source.rows.size())) {
            m_current = row;
            showSource();
        }
    });
    // A double-click does the same as the "Выбор..." button.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { choose(); });
    // Wide enough for every column with the makers' names whole.
    resize(1340, 560);
}

// Built once on first use. The names are the keys under which m_fields stores each value and under
// which writeReport reads them back, so they must stay unique.
const std::vector<FormRow>& TControlF::sourceRows() {
    static const std::vector<FormRow> rows = {
        {QStringLiteral("uses"), QStringLiteral("Напряжение системы, В:")},
        {QStringLiteral("battery"), QStringLiteral("Тип аккумуляторов АБ:")},
        {QStringLiteral("algorithm"), QStringLiteral("Алгоритм заряда АБ:")},
        {QStringLiteral("voltage"), QStringLiteral("Номинальное напряжение массива СП, В:")},
        {QStringLiteral("operating"), QStringLiteral("Напряжение в рабочей точке массива СП, В:")},
        {QStringLiteral("sumUxx"), QStringLiteral("Напряжение х.х. массива СП, В:")},
        {QStringLiteral("margin"), QStringLiteral("Запас по напряжению х.х. массива СП, %:")},
        {QStringLiteral("kt"), QStringLiteral("Температурный коэффициент СП, %/град.:")},
        {QStringLiteral("required"),
         QStringLiteral("Напряжение х.х. массива СП с учетом запаса и температурного "
                        "коэффициента, В:")},
        {QStringLiteral("charge"), QStringLiteral("Среднее напряжение заряда АБ, В:")},
        {QStringLiteral("atBattery"), QStringLiteral("Мощность массива при напряжении АБ, Вт:")}};
    return rows;
}

const QStringList& TControlF::columnTitles() {
    static const QStringList titles = {QStringLiteral(" Наименование массива"),
                                       QStringLiteral("   Рсп, Вт"),
                                       QStringLiteral("   Ісп, А"),
                                       QStringLiteral("    Тип контроллера"),
                                       QStringLiteral(" Uном., В"),
                                       QStringLiteral(" Імакс., А"),
                                       QStringLiteral(" Umppt.мин., B"),
                                       QStringLiteral(" Umppt.макс., B"),
                                       QStringLiteral(" Uxx.сп, B"),
                                       QStringLiteral("  Іаб, А"),
                                       QStringLiteral(" Рсп.аб, Вт"),
                                       QStringLiteral(" Sмакс., мм2"),
                                       QStringLiteral(" Компания-производитель")};
    return titles;
}

// Shown in the list under the grid and repeated line by line in the report's note.
const QStringList& TControlF::noteLines() {
    static const QStringList lines = {
        QStringLiteral("Наименование массива - наименование массива солнечных панелей."),
        QStringLiteral("Рсп, Вт - суммарная мощность солнечных панелей массива, Вт."),
        QStringLiteral("Ісп, А - ток солнечных панелей массива, А."),
        QStringLiteral("Тип контроллера - тип контроллера заряда, к которому подключен массив."),
        QStringLiteral("Uном., В - номинальное напряжение системы, на которое рассчитан "
                       "контроллер, В."),
        QStringLiteral("Імакс., А - максимальный ток контроллера, А."),
        QStringLiteral("Umppt.мин., В - минимальное напряжение массива СП в режиме МРРТ, В."),
        QStringLiteral("Umppt.макс., В - максимальное напряжение массива СП в режиме МРРТ, В."),
        QStringLiteral("Uxx.сп, В - максимальное напряжение холостого хода подключаемого массива "
                       "СП, В."),
        QStringLiteral("Iаб, А - фактический ток заряда АБ, питающейся от контроллера, А."),
        QStringLiteral("Рсп.аб, Вт - мощность при напряжении АБ: ШИМ-контроллер подключает "
                       "массив прямо к АБ, и массив отдает ток сборки при среднем напряжении "
                       "заряда АБ, а не мощность в точке максимальной мощности; МРРТ-контроллер "
                       "отдает мощность массива Рсп, Вт."),
        QStringLiteral("Sмакс., мм2 - максимальное сечение жилы провода (кабеля), подключаемого к "
                       "контроллеру, мм2."),
        QStringLiteral("Компания-производитель - компания-производитель контроллера.")};
    return lines;
}

// Returns false, after showing the error, when panelProblem finds a fault in the variant. m_stored
// is taken before any choice is made, so ok can later tell which arrays lose their cables.
// m_current is the first array, or -1 when there are none.
bool TControlF::load() {
    m_source = readControllerSource(m_dm);
    m_stored = m_source.rows;
    if (const auto problem = panelProblem(m_source.variant)) {
        m_prompter.error(*problem);
        return false;
    }
    // Іаб as storing will compute it, so that what is shown is what is stored.
    ControllerCatalog(m_dm).refreshCurrents(m_source);
    m_current = m_source.rows.empty() ? -1 : 0;
    showGrid();
    showSource();
    return true;
}

// When load fails, the dialog is not shown and the result is false.
bool TControlF::run() {
    if (!load())
        return false;
    return exec() == QDialog::Accepted;
}

// Saves and restores m_filling rather than clearing it, so a call made while an outer fill is
// running leaves that fill's guard in place.
void TControlF::showGrid() {
    const bool was = m_filling;
    m_filling = true;
    const auto& rows = m_source.rows;
    // At least one data row plus the title row, so three arrays give four rows and no arrays give
    // two.
    m_grid->setRowCount(std::max<int>(1, int(rows.size())) + 1);
    m_grid->clearCells();
    for (size_t r = 0; r < rows.size(); ++r) {
        const QStringList texts = controllerRowTexts(m_source.variant, rows[r]);
        for (int c = 0; c < texts.size(); ++c)
            m_grid->setCell(c, int(r) + 1, texts[c]);
    }
    // Runs while m_filling is still set, so the currentCellChanged handler ignores it.
    if (m_current >= 0)
        m_grid->setCurrentCell(m_current, 0);
    m_grid->resizeColumnsToContents();
    m_filling = was;
}

void TControlF::showSource() {
    // With no current array a null row is passed. sourceTexts then gives the variant-wide texts,
    // and texts is indexed by the position of each source row.
    const ControllerArray* row = m_current >= 0 ? &m_source.rows[m_current] : nullptr;
    const QStringList texts = sourceTexts(m_source.variant, m_source.kt, row);
    for (size_t i = 0; i < sourceRows().size(); ++i)
        m_fields.setText(sourceRows()[i].name, texts[int(i)]);
}

// Out-of-range rows are ignored. m_current is set directly, and the grid move is guarded so the
// handler does not repeat the work before showSource refreshes the fields.
void TControlF::setCurrentRow(int row) {
    if (row < 0 || row >= int(m_source.rows.size()))
        return;
    m_current = row;
    const bool was = m_filling;
    m_filling = true;
    m_grid->setCurrentCell(row, 0);
    m_filling = was;
    showSource();
}

// Created on the first choice, parented to this dialog, and reused by every later choice.
TSelCtrlF& TControlF::choiceWindow() {
    if (!m_choice)
        m_choice = new TSelCtrlF(m_prompter, this);
    return *m_choice;
}

// Does nothing without a current array. rowQuery may refuse the row, and then its error is shown.
// When the catalog offers nothing, the selection window receives the refusal text explaining why
// instead of an empty list.
bool TControlF::choose() {
    if (m_current < 0)
        return false;
    ControllerCatalog catalog(m_dm);
    const ControllerArray& row = m_source.rows[m_current];
    const QueryOrRefusal q = catalog.rowQuery(m_source, row);
    if (!q.query) {
        m_prompter.error(q.error);
        return false;
    }
    TSelCtrlF& w = choiceWindow();
    const std::vector<ControllerCandidate> offered = catalog.query(*q.query);
    w.setInput(sourceTexts(m_source.variant, m_source.kt, &row), row, offered,
               offered.empty() ? controllerRefusal(readControllerCatalog(m_dm), *q.query, row.name)
                               : QString());
    // When choiceRunner is set, it runs the window instead of the window's own run. Nothing
    // changes unless the window was accepted with a controller chosen.
    const bool accepted = choiceRunner ? choiceRunner(w) : w.run();
    const auto chosen = w.chosen();
    if (!accepted || !chosen)
        return false;
    // The charge voltage is looked up for the chosen controller at the system voltage and the
    // charged battery type. The checkbox decides whether applyChoice extends the choice beyond the
    // current array.
    const ChoiceResult r =
        applyChoice(m_source.rows, m_current, *chosen, m_all->isChecked(), m_source.variant,
                    catalog.chargeVoltage(chosen->company, chosen->tip, m_source.variant.uses,
                                          chargedBatteryType(m_source.variant)));
    if (!r.error.isEmpty()) {
        m_prompter.error(r.error);
        return false;
    }
    showGrid();
    showSource();
    return true;
}

// The checks run in a fixed order: the rows are refused first if any array lacks a fit for the
// variant's algorithm. The user is then asked to confirm lost cables, and declining stops here.
// Storing may return a refusal or throw DbError. Either way the message is shown and the dialog
// stays open, and only a full store closes it as accepted.
bool TControlF::ok() {
    if (const auto refusal = controllersOkRefusal(m_source.rows, m_source.variant.mppt)) {
        m_prompter.error(*refusal);
        return false;
    }
    if (const auto question = losingCablesQuestion(arraysLosingCables(m_stored, m_source.rows)))
        if (!m_prompter.question(*question))
            return false;
    try {
        if (const auto refusal = storeControllers(m_dm, m_source.rows)) {
            m_prompter.error(*refusal);
            return false;
        }
    } catch (const DbError& e) {
        m_prompter.error(e.message());
        return false;
    }
    QDialog::accept();
    return true;
}

// The OK button goes through ok, so a failed check keeps the window open.
void TControlF::accept() {
    ok();
}

// Line breaks are written as "\r". The source pairs follow sourceRows order, and the grid rows
// start at 1 to skip the title row, which is replaced by reportColumnTitles of the column titles.
void TControlF::writeReport(ReportWriter& w) const {
    w.openReport();
    w.writeTitle(QStringLiteral("Выбор контроллеров заряда СЭ.\r\r"));
    w.writeHeading(QStringLiteral("Исходные данные.\r"));
    QStringList keys;
    for (const FormRow& r : sourceRows())
        keys << r.name;
    w.writePairsTable(m_fields.pairs(keys));
    w.writeHeading(QStringLiteral("\rКонтроллеры.\r"));
    std::vector<QStringList> rows = {reportColumnTitles(columnTitles())};
    for (int r = 1; r < m_grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m_grid->colCount(); ++c)
            cells << m_grid->cell(c, r);
        rows.push_back(cells);
    }
    w.writeGridTable(rows);
    QString note = QStringLiteral("Примечание.\r");
    for (const QString& line : noteLines())
        note += line + QStringLiteral("\r");
    w.writeText(note + QStringLiteral("\r"));
}

void TControlF::exportReport() {
    ses::exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                      [this](ReportWriter& w) { writeReport(w); });
}

} // namespace ses
