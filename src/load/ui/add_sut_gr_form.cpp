/*
 * Dialog that edits one daily load schedule as a table of intervals (start hour, end hour, power
 * in watts), draws it as a step chart and computes its daily energy, nominal and maximum power
 * and, in the normal mode, its monthly rows. Grid row 0 holds the column titles and rows 1 and up
 * hold the intervals. Every user edit goes through tableEdited, which empties the results, so a
 * non-empty daily-energy field (isBuilt) means the figures match the table on screen; programmatic
 * fills raise m_filling to skip that. Callers either use run, which calls prepare and returns the
 * accepted ScheduleDraft, or use the book-editor constructor with prepareBook, where accept writes
 * the table and m_params with replaceBookSchedule. In the normal mode, accept validates the name,
 * peak, month range and table again and recomputes everything it stores.
 */
#include "load/ui/add_sut_gr_form.h"

#include "data/data_module.h"
#include "lib/entry.h"
#include "lib/numbers.h"
#include "load/consumer_store.h"
#include "load/ui/create_sg_form.h"
#include "load/ui/s_sut_ep_form.h"
#include "load/ui/s_sut_form.h"
#include "load/ui/schedule_panels.h"
#include "load/ui/step_chart.h"
#include "widgets/dialog_buttons.h"
#include "widgets/number_field.h"
#include "widgets/report_export.h"
#include "widgets/step_buttons.h"
#include "widgets/string_grid.h"
#include "widgets/windows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ses {

namespace {

// Index of the "Расчетные параметры" tab: the chart tab is added first (0) and the results page
// second, so accept can switch straight to the peak field.
constexpr int kResultsPage = 1;

} // namespace

// Normal mode: the window's saved settings are looked up under "TAddSutGrF", and m_bookEditor
// keeps its default.
TAddSutGrF::TAddSutGrF(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    setUp(QStringLiteral("TAddSutGrF"));
}

// Book-editor mode, chosen by the BookEditor tag: m_bookEditor is set before setUp runs, because
// setUp decides from it which buttons and fields are shown; settings are kept under "TsSutFrm1".
TAddSutGrF::TAddSutGrF(TDataModule1& dm, Prompter& prompter, BookEditor, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter), m_bookEditor(true) {
    setUp(QStringLiteral("TsSutFrm1"));
}

// Builds the whole dialog; it ends with clearResults and updateButtons, so the buttons start
// consistent with an empty table.
void TAddSutGrF::setUp(const QString& className) {
    const WindowInfo& info = setUpWindow(this, className);

    m_header = new ScheduleHeader(this);
    // A change of the month range only matters once a schedule is built; see rangeChanged.
    connect(m_header, &ScheduleHeader::rangeChanged, this, &TAddSutGrF::rangeChanged);

    // Left: the interval table and its commands.
    auto* tableBox = new QGroupBox(QStringLiteral("Таблица суточного графика нагрузки."), this);
    m_grid = new StringGrid(tableBox);
    m_grid->setObjectName(QStringLiteral("intervalGrid"));
    // The fixed row 0 carries the titles, and the row count of 2 gives titles plus one blank
    // interval row, the smallest table that setIntervals and deleteRow keep.
    m_grid->setFixedRow(true);
    m_grid->setColCount(3);
    m_grid->setRowCount(2);
    const QStringList titles = {QStringLiteral("   Т1, час."), QStringLiteral("   Т2, час."),
                                QStringLiteral("   P, Вт")};
    for (int c = 0; c < 3; ++c) {
        m_grid->setCell(c, 0, titles[c]);
        // Each column accepts decimal numbers only.
        m_grid->setColumnKind(c, NumberField::Kind::Decimal);
        m_grid->setColWidth(c, 82);
    }
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    // dataChanged also fires for cells set by code; the m_filling guard keeps bulk fills from
    // clearing results cell by cell, and the code that fills then decides itself whether to call
    // tableEdited.
    connect(m_grid->model(), &QAbstractItemModel::dataChanged, this, [this] {
        if (!m_filling)
            tableEdited();
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { updateButtons(); });

    // Each command: its slot in m_commands, caption, tooltip and the member a click calls; entries
    // with a null member are connected separately below.
    const struct {
        Command id;
        const char* text;
        const char* hint;
        void (TAddSutGrF::*run)();
    } commands[] = {
        {Add, "Добавить строку", "Добавить строку в таблицу", &TAddSutGrF::addRow},
        {Insert, "Вставить строку", "Вставить строку в таблицу", &TAddSutGrF::insertRow},
        {Delete, "Удалить строку", "Удалить строку таблицы", &TAddSutGrF::deleteRow},
        {Clear, "Очистить", "Очистить таблицу суточного графика", &TAddSutGrF::clearTable},
        {Test, "Тестировать", "Тестировать таблицу суточного графика", nullptr},
        {Build, "Построить", "Построение суточного графика и расчет его параметров", nullptr},
        {Load, "Из справочника...", "Загрузка таблицы суточного графика нагрузки из справочника",
         &TAddSutGrF::loadFromBook},
        {Save, "В справочник...", "Сохранение таблицы суточного графика нагрузки в справочнике",
         &TAddSutGrF::saveToBook},
        {ImportAc, "Из справочника ~U...",
         "Вставка таблицы из справочника суточных графиков с детализацией по электроприемникам "
         "переменного напряжения",
         nullptr},
        {ImportDc, "Из справочника =U...",
         "Вставка таблицы из справочника суточных графиков с детализацией по электроприемникам "
         "постоянного напряжения",
         nullptr},
    };
    auto* commandGrid = new QGridLayout;
    int n = 0;
    for (const auto& c : commands) {
        auto* b = new QPushButton(QString::fromUtf8(c.text), tableBox);
        b->setToolTip(QString::fromUtf8(c.hint));
        m_commands[c.id] = b;
        // Two buttons per grid row in table order: n / 2 is the row and n % 2 the column, so the
        // fifth button (n = 4) lands at row 2, column 0.
        commandGrid->addWidget(b, n / 2, n % 2);
        ++n;
        if (c.run)
            connect(b, &QPushButton::clicked, this, c.run);
    }
    connect(m_commands[Test], &QPushButton::clicked, this, [this] { testTable(); });
    connect(m_commands[Build], &QPushButton::clicked, this, [this] { build(); });
    // The import buttons share one member and pass the voltage flag: true for the AC book, false
    // for the DC one.
    connect(m_commands[ImportAc], &QPushButton::clicked, this,
            [this] { importFromConsumerBook(true); });
    connect(m_commands[ImportDc], &QPushButton::clicked, this,
            [this] { importFromConsumerBook(false); });
    // A button is visible when m_bookEditor equals "is an import": the normal dialog shows Load
    // and Save, and the book editor shows only the two imports.
    for (Command c : {Load, Save, ImportAc, ImportDc})
        m_commands[c]->setVisible(m_bookEditor == (c == ImportAc || c == ImportDc));
    auto* tableLayout = new QVBoxLayout(tableBox);
    tableLayout->addWidget(m_grid, 1);
    tableLayout->addLayout(commandGrid);
    tableBox->setFixedWidth(300);

    // Right: the chart and the computed parameters.
    m_pages = new QTabWidget(this);
    m_chart = new StepChart(m_pages);
    m_pages->addTab(m_chart, QStringLiteral("Суточный график"));

    // makeScheduleResults builds the results page and takes this callback to build the row holding
    // the peak field.
    m_results = makeScheduleResults(m_pages, [this](QWidget* page) {
        m_peak = new NumberField(NumberField::Kind::Decimal, page);
        m_peak->setObjectName(QStringLiteral("Wp_pik"));
        m_peak->setPrompter(&m_prompter);
        m_peak->setAlignment(Qt::AlignRight);
        m_peak->setFixedWidth(90);
        // Starting peak; prepare replaces it only when a draft brings a non-zero peak, so
        // otherwise the last typed value stays.
        m_peak->setText(QStringLiteral("2500"));
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(m_peak);
        // Step buttons that change the peak by 1000, 100 and 10 W.
        for (const double step : {1000.0, 100.0, 10.0})
            row->addWidget(new StepButtons(m_peak, step, page));
        row->addStretch(1);
        return row;
    });
    // The OK button depends on the peak text, so every change re-evaluates it.
    connect(m_peak, &QLineEdit::textChanged, this, [this] { updateButtons(); });
    m_results.peakLabel->setBuddy(m_peak);
    m_pages->addTab(m_results.page, QStringLiteral("Расчетные параметры"));

    auto* middle = new QHBoxLayout;
    middle->addWidget(tableBox);
    middle->addWidget(m_pages, 1);

    QPushButton* exportButton = makeExportButton(this, kScheduleExportHint);
    connect(exportButton, &QPushButton::clicked, this, &TAddSutGrF::exportReport);
    const DialogButtons buttons = makeDialogButtons(this, info, {.commands = {exportButton}});
    m_ok = buttons.ok;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons.layout);
    resize(1340, 690);
    // The book editor keeps only the table, chart and the three figures; the hidden widgets stay
    // alive, and the code that reads them still runs.
    if (m_bookEditor) {
        // A book schedule has no name, months or peak of its own here: only the table and the
        // three figures the book keeps.
        for (QWidget* w : std::initializer_list<QWidget*>{
                 m_header, m_peak, m_results.peakLabel, m_results.sine.box, m_results.sine.label,
                 m_results.monthly->parentWidget(), exportButton})
            w->hide();
        for (QWidget* w : m_results.page->findChildren<StepButtons*>())
            w->hide();
        resize(1000, 600);
    }
    clearResults();
    updateButtons();
}

// Opens the book editor on the book's current schedule: inputs are reset to their defaults, and
// the nominal and maximum windows (in minutes) are read from the first param row, with NULL
// columns keeping the defaults.
void TAddSutGrF::prepareBook() {
    // The figures' windows come from the settings, like the labels.
    m_in = ScheduleInputs{};
    QSqlQuery q =
        m_dm.store().select(QStringLiteral("SELECT SutGr_Pnom_Time, SutGr_Pmax_Time FROM param"));
    if (q.next()) {
        if (!q.value(0).isNull())
            m_in.nomMinutes = q.value(0).toInt();
        if (!q.value(1).isNull())
            m_in.maxMinutes = q.value(1).toInt();
    }
    m_results.nominalLabel->setText(nominalPowerLabel(m_in.nomMinutes));
    m_results.maximumLabel->setText(maximumPowerLabel(m_in.maxMinutes));
    const IntervalTexts rows = bookIntervals(m_dm);
    setIntervals(rows);
    clearResults();
    // Silent build: with both flags false, a book table with errors simply stays unbuilt, without
    // messages.
    if (!rows.empty())
        runBuild(false, false);
    m_pages->setCurrentIndex(0);
    // Row 1 is the first interval row, below the titles.
    m_grid->setCurrentCell(1, 0);
    updateButtons();
    m_grid->setFocus();
}

// Each chooser is made on first use and kept in m_consumerBooks, slot 0 for AC and slot 1 for DC,
// where a TsSutEP12F is used. A cancelled choice returns with the table untouched. Otherwise the
// chosen consumers become intervals for the current maximum-power window, replace the table, and
// are tested (with a message) and built only if the test passes.
void TAddSutGrF::importFromConsumerBook(bool ac) {
    TsSutEPF*& chooser = m_consumerBooks[ac ? 0 : 1];
    if (!chooser)
        chooser = ac ? new TsSutEPF(m_dm, m_prompter, true, this)
                     : static_cast<TsSutEPF*>(new TsSutEP12F(m_dm, m_prompter, this));
    const auto records = chooser->choose(std::nullopt);
    if (!records)
        return;
    const ConsumerTables t = bookConsumerTables(ac);
    const BookScheduleBuild b =
        buildBookSchedule(toConsumers(*records, *findTable(t.consumers)), m_in.maxMinutes);
    setIntervals(b.intervals);
    tableEdited();
    if (testTable())
        build();
}

// Returns false and leaves draft unchanged unless the dialog is accepted; on acceptance, draft
// becomes the m_draft that accept filled.
bool TAddSutGrF::run(ScheduleDraft& draft, const ScheduleInputs& in,
                     const std::vector<OtherSchedule>& others, bool ac) {
    prepare(draft, in, others, ac);
    if (exec() != QDialog::Accepted)
        return false;
    draft = m_draft;
    return true;
}

void TAddSutGrF::prepare(const ScheduleDraft& draft, const ScheduleInputs& in,
                         const std::vector<OtherSchedule>& others, bool ac) {
    m_in = in;
    m_others = others;
    m_ac = ac;
    // Emptied so that nothing from an earlier opening can be returned.
    m_draft = ScheduleDraft{};
    m_header->setSchedule(draft.name, draft.from, draft.to);
    m_header->setInputs(in);
    m_results.nominalLabel->setText(nominalPowerLabel(in.nomMinutes));
    m_results.maximumLabel->setText(maximumPowerLabel(in.maxMinutes));
    // The peak keeps what was typed last unless the schedule brings its own.
    if (draft.peak)
        m_peak->setValue(draft.peak);
    // A clear sine wave applies only to AC: for DC the box is unticked and disabled along with its
    // label.
    m_results.sine.box->setChecked(ac && draft.clearSinus);
    m_results.sine.box->setEnabled(ac);
    m_results.sine.label->setEnabled(ac);
    setIntervals(draft.intervals);
    clearResults();
    // Existing intervals are rebuilt silently, so the figures show at once and a faulty stored
    // table just opens unbuilt.
    if (!draft.intervals.empty())
        runBuild(false, false);
    m_pages->setCurrentIndex(0);
    m_grid->setCurrentCell(0, 0);
    updateButtons();
    m_header->nameEdit()->setFocus();
}

// Opens a ready-made example schedule for the guided tour: AC, January to December, peak 2500 W, a
// clear sine and tourIntervals, with no other schedules to conflict with.
void TAddSutGrF::loadForTour(const ScheduleInputs& in) {
    ScheduleDraft d;
    d.name = QStringLiteral("Дачный дом, круглый год");
    d.from = QStringLiteral("январь");
    d.to = QStringLiteral("декабрь");
    d.peak = 2500;
    d.clearSinus = true;
    d.intervals = tourIntervals();
    prepare(d, in, {}, true);
}

// Reads every row below the titles as three cell texts, blanks included; a grid holding only the
// blank row gives one row of three empty strings.
IntervalTexts TAddSutGrF::intervals() const {
    IntervalTexts rows;
    for (int r = 1; r < m_grid->rowCount(); ++r)
        rows.push_back({m_grid->cell(0, r), m_grid->cell(1, r), m_grid->cell(2, r)});
    return rows;
}

// Sizes the grid to titles plus max(1, rows) rows (3 rows → rowCount 4; none → 2), clears it and
// fills it under m_filling, so no tableEdited is triggered and results are left to the caller.
void TAddSutGrF::setIntervals(const IntervalTexts& rows) {
    m_filling = true;
    m_grid->setRowCount(1 + std::max<int>(1, int(rows.size())));
    m_grid->clearCells();
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 3; ++c)
            m_grid->setCell(c, r + 1, rows[r][c]);
    m_filling = false;
}

// Every table change invalidates the built figures; this is what keeps isBuilt honest.
void TAddSutGrF::tableEdited() {
    clearResults();
    updateButtons();
}

void TAddSutGrF::clearResults() {
    m_chart->clear();
    m_results.wpSut->clear();
    m_results.pnom->clear();
    m_results.pmax->clear();
    m_results.monthly->setRows(std::vector<QStringList>{});
    // m_params is reset too, because the book editor's accept stores m_params directly.
    m_params = ScheduleParams{};
}

// Only runBuild fills the daily-energy field and only clearResults empties it, so its text tells
// whether the figures are current.
bool TAddSutGrF::isBuilt() const {
    return !m_results.wpSut->text().isEmpty();
}

// Delete is off only for the single all-blank row. Test, Build and Clear need a start hour in the
// first row. In the normal mode, OK also needs built figures and a peak.
void TAddSutGrF::updateButtons() {
    const IntervalTexts rows = intervals();
    const bool singleEmpty =
        rows.size() == 1 && rows[0][0].isEmpty() && rows[0][1].isEmpty() && rows[0][2].isEmpty();
    const bool started = !rows.empty() && !rows[0][0].isEmpty();
    m_commands[Delete]->setEnabled(!singleEmpty);
    for (Command c : {Test, Build, Clear})
        m_commands[c]->setEnabled(started);
    // The book editor's "ОК" tells what is missing itself.
    m_ok->setEnabled(m_bookEditor ||
                     (!m_results.wpSut->text().isEmpty() && !m_peak->text().isEmpty()));
}

// Takes column first and row second, while setCurrentCell takes row first.
void TAddSutGrF::focusCell(int column, int row) {
    m_grid->setCurrentCell(row, column);
    m_grid->setFocus();
}

// Calls QTableWidget::insertRow explicitly because this class's own insertRow hides it. The new
// row goes in at index rowCount - 1, just above the last row: with titles and two intervals
// (rowCount 3), it becomes row 2 and the old second interval moves to row 3.
void TAddSutGrF::addRow() {
    const int row = m_grid->rowCount() - 1;
    m_grid->QTableWidget::insertRow(row);
    tableEdited();
    focusCell(0, row);
}

void TAddSutGrF::insertRow() {
    // currentRow is -1 when no cell is current; that case is taken as row 0.
    const int row = std::max(0, m_grid->currentRow());
    m_grid->QTableWidget::insertRow(row);
    tableEdited();
    focusCell(0, row);
}

void TAddSutGrF::deleteRow() {
    const int row = std::max(0, m_grid->currentRow());
    // With a single interval row left, its cells are blanked instead of removing the row, so the
    // grid keeps titles plus one row; tableEdited then runs once for all three cells.
    if (m_grid->rowCount() <= 2) {
        m_filling = true;
        for (int c = 0; c < 3; ++c)
            m_grid->setCell(c, 1, QString());
        m_filling = false;
    } else {
        m_grid->removeRow(row);
    }
    tableEdited();
    focusCell(0, std::min(row, m_grid->rowCount() - 2));
}

// Nothing changes unless the user confirms.
void TAddSutGrF::clearTable() {
    if (!m_prompter.question(QStringLiteral("Очистить таблицу суточного графика?")))
        return;
    m_filling = true;
    m_grid->clearCells();
    m_filling = false;
    tableEdited();
    focusCell(0, 0);
}

// Shows the first problem and focuses its cell, or confirms that no errors were found; the result
// lets the import chain a build.
bool TAddSutGrF::testTable() {
    const IntervalTestResult t = testIntervals(intervals());
    if (!t.ok) {
        m_prompter.error(t.message);
        m_chart->clear();
        focusCell(t.column, t.row);
        return false;
    }
    m_prompter.information(QStringLiteral("Ошибки не найдены."));
    m_grid->setFocus();
    return true;
}

bool TAddSutGrF::build() {
    return runBuild(true, true);
}

// tellProblems shows the notes monthlyRows returns, and tellErrors shows the table error and
// focuses its cell. The book editor computes only the three figures from the intervals and the
// maximum-power window; the normal mode also needs the header's month range for the monthly rows.
bool TAddSutGrF::runBuild(bool tellProblems, bool tellErrors) {
    const IntervalTexts rows = intervals();
    const IntervalTestResult t = testIntervals(rows);
    if (!t.ok) {
        m_chart->clear();
        if (tellErrors) {
            m_prompter.error(t.message);
            focusCell(t.column, t.row);
        }
        return false;
    }
    m_chart->draw(rows);
    if (m_bookEditor) {
        m_params = scheduleParameters(parseIntervals(rows), m_in.maxMinutes);
        m_results.wpSut->setText(numberToText(m_params.wpSut));
        m_results.pnom->setText(numberToText(m_params.pnom));
        m_results.pmax->setText(numberToText(m_params.pmax));
        updateButtons();
        return true;
    }
    const MonthlyResult res =
        monthlyRows(parseIntervals(rows), m_header->from(), m_header->to(), m_in);
    m_params = res.params;
    m_results.wpSut->setText(numberToText(res.params.wpSut));
    m_results.pnom->setText(numberToText(res.params.pnom));
    m_results.pmax->setText(numberToText(res.params.pmax));
    m_results.monthly->setRows(res.rows);
    updateButtons();
    if (tellProblems && !res.problems.isEmpty())
        m_prompter.information(res.problems.join(u'\n'));
    return true;
}

void TAddSutGrF::rangeChanged() {
    // The figures on screen always belong to the range on screen: a built schedule is rebuilt
    // for the new months (its table has not changed since, or the figures would be empty).
    if (isBuilt())
        runBuild(true, false);
}

// The book dialog is made once and reused; a cancelled run leaves the table alone, and otherwise
// the book's current intervals are loaded and built with messages.
void TAddSutGrF::loadFromBook() {
    if (!m_book)
        m_book = new TsSutForm(m_dm, m_prompter, this);
    if (!m_book->run())
        return;
    setIntervals(bookIntervals(m_dm));
    tableEdited();
    build();
}

void TAddSutGrF::saveToBook() {
    // The table is tested before the section dialog opens, so only a valid table can be saved.
    const IntervalTexts rows = intervals();
    const IntervalTestResult t = testIntervals(rows);
    if (!t.ok) {
        m_prompter.error(t.message);
        focusCell(t.column, t.row);
        return;
    }
    if (!m_section)
        m_section = new TsRazdGrF(m_prompter, this);
    // The section dialog is offered the header's trimmed name as the schedule name; cancelling it
    // stops the save.
    if (!m_section->run(bookSections(m_dm), m_header->name().trimmed()))
        return;
    // The book keeps the figures of the table saved, built or not.
    const ScheduleParams figures = scheduleParameters(parseIntervals(rows), m_in.maxMinutes);
    // The confirmation names the saved schedule and section, and shows only when the save reports
    // success.
    if (ses::saveToBook(m_dm, m_section->section(), m_section->name(), rows, figures))
        m_prompter.information(QStringLiteral("Суточный график \"%1\" сохранен в справочнике, "
                                              "раздел \"%2\".")
                                   .arg(m_section->name(), m_section->section()));
}

// Gathers the header, inputs and result widgets into a report, then adds the table rows and the
// chart picture.
ScheduleReport TAddSutGrF::report() {
    ScheduleReport r = scheduleReport(*m_header, m_in,
                                      {m_results.wpSut, m_results.pnom, m_results.pmax, m_peak,
                                       m_results.nominalLabel, m_results.maximumLabel,
                                       m_results.sine.box, m_results.monthly});
    r.withIntervals = true;
    r.intervals = intervals();
    r.chart = m_chart->picture();
    return r;
}

void TAddSutGrF::writeReport(ReportWriter& w) {
    writeScheduleReport(w, report());
}

void TAddSutGrF::exportReport() {
    const ScheduleReport r = report();
    // The report is taken once before exporting, and the writer only formats that copy.
    ses::exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                      [&r](ReportWriter& w) { writeScheduleReport(w, r); });
}

// Checks run in this order, each stopping with a message and focus on the field at fault: built
// figures, then (normal mode) name, non-zero peak, peak against the figures, month range against
// other schedules, and the table itself.
void TAddSutGrF::accept() {
    if (!isBuilt()) {
        m_prompter.error(QStringLiteral("Выполните расчет параметров суточного графика."));
        return;
    }
    if (m_bookEditor) {
        // The figures on screen belong to the table on screen (every edit empties them).
        if (!replaceBookSchedule(m_dm, intervals(), m_params))
            return;
        QDialog::accept();
        return;
    }
    if (m_header->name().trimmed().isEmpty()) {
        m_prompter.error(kNameRequired);
        m_header->nameEdit()->setFocus();
        return;
    }
    const auto toPeak = [this] {
        m_pages->setCurrentIndex(kResultsPage);
        m_peak->setFocus();
        m_peak->selectAll();
    };
    if (const auto e = checkNonZero(m_peak->text(), QStringLiteral("пиковой выходной мощности"))) {
        m_prompter.error(*e);
        toPeak();
        return;
    }
    // checkNonZero has just accepted this text, and that check is what the dereference relies on.
    const double peak = *parseNumber(m_peak->text());
    // The peak must be at least both the nominal and the maximum power: with pnom 1800, pmax 2600
    // and peak 2500, the second test fails and the dialog stays open.
    if (!notAbove(m_params.pnom, peak) || !notAbove(m_params.pmax, peak)) {
        m_prompter.error(QStringLiteral(
            "Значение пиковой выходной мощности не должно быть меньше значений номинальной и "
            "максимальной выходной мощностей (страница \"Расчетные параметры\" двухстраничной "
            "панели)."));
        toPeak();
        return;
    }
    const QString from = m_header->from(), to = m_header->to();
    // The chosen months must not clash with the months of the other schedules passed to prepare.
    if (const auto e = monthRangeConflict(from, to, m_others)) {
        m_prompter.error(*e);
        m_header->fromBox()->setFocus();
        return;
    }
    const IntervalTexts rows = intervals();
    const IntervalTestResult t = testIntervals(rows);
    if (!t.ok) {
        m_prompter.error(t.message);
        focusCell(t.column, t.row);
        return;
    }
    // Everything stored is computed here from the table and the range on screen.
    const MonthlyResult res = monthlyRows(parseIntervals(rows), from, to, m_in);
    m_draft = ScheduleDraft{};
    m_draft.name = m_header->name().trimmed();
    m_draft.from = from;
    m_draft.to = to;
    m_draft.wpSut = res.params.wpSut;
    m_draft.pnom = res.params.pnom;
    m_draft.pmax = res.params.pmax;
    m_draft.peak = peak;
    // For DC the flag is always stored as false, whatever the disabled box shows.
    m_draft.clearSinus = m_ac && m_results.sine.box->isChecked();
    m_draft.intervals = rows;
    m_draft.monthly = res.rows;
    QDialog::accept();
}

} // namespace ses
