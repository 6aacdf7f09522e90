/*
 * Builds a daily load schedule from a list of consumers and the hours each one works, for the AC
 * load or for the DC side. TCreateSGF has three tabs: consumers with their commands and periods,
 * the interval table with its step chart, and the computed figures. `run` calls `prepare`, which
 * snapshots the consumer tables and builds silently. Listeners on the consumer and period views
 * clear the shown results after each edit. `accept` checks the schedule and rebuilds it into
 * `m_draft`; `reject` restores the snapshot. The free helpers lay out the shared grids and pages,
 * and wrap a ReportWriter so the consumer table follows the general parameters.
 */
#include "load/ui/create_sg_form.h"

#include "load/ui/consumer_commands.h"

#include "data/data_module.h"
#include "document/report_text.h"
#include "document/report_writer.h"
#include "lib/numbers.h"
#include "load/ui/ep_chooser.h"
#include "load/ui/period_form.h"
#include "load/ui/s_sut_ep_form.h"
#include "load/ui/s_sut_form.h"
#include "load/ui/schedule_panels.h"
#include "load/ui/step_chart.h"
#include "widgets/bound_grid.h"
#include "widgets/dialog_buttons.h"
#include "widgets/navigator.h"
#include "widgets/number_field.h"
#include "widgets/report_export.h"
#include "widgets/string_grid.h"
#include "widgets/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ses {

namespace {

// Index of the "Суточный график" tab. Tabs are added in the order consumers (0), schedule (1),
// results (2), and pageChanged compares against this value, so reordering the tabs means changing
// it.
constexpr int kSchedulePage = 1;

// Puts the text in double quotes for the saved-to-book message.
QString quoted(const QString& s) {
    return QStringLiteral("\"") + s + QStringLiteral("\"");
}

} // namespace

// Column list shared by the consumer grid and the report header. DC inserts Unom after Name, and
// AC adds ClearSinus after SPpik, so each side gets eight columns. The order must match
// consumerNote line for line.
std::vector<GridColumn> consumerColumns(bool ac) {
    std::vector<GridColumn> c = {{QStringLiteral("Name"), QStringLiteral("Наименование")}};
    if (!ac)
        c.push_back({QStringLiteral("Unom"), QStringLiteral("Uном., В")});
    c.insert(c.end(), {{QStringLiteral("Pnom"), QStringLiteral("Pном., Вт")},
                       {QStringLiteral("Ppik"), QStringLiteral("Pпик., Вт")},
                       {QStringLiteral("Kol_vo"), QStringLiteral("Кол-во, шт.")},
                       {QStringLiteral("SPnom"), QStringLiteral("ЕPном., Вт")},
                       {QStringLiteral("SPpik"), QStringLiteral("ЕPпик., Вт")}});
    if (ac)
        c.push_back({QStringLiteral("ClearSinus"), QStringLiteral("Чистый синус")});
    c.push_back({QStringLiteral("Rejim"), QStringLiteral("Режим")});
    return c;
}

// What the columns of the consumer list mean (the page's note and the report's).
QStringList consumerNote(bool ac) {
    // The note lines follow consumerColumns in the same order and under the same side conditions,
    // so each note explains the column at its position.
    QStringList n = {QStringLiteral("Наименование - наименование электроприемника.")};
    if (!ac)
        n << QStringLiteral("Uном., В - номинальное напряжение электроприемника, В.");
    n << QStringLiteral("Pном., Вт - номинальная мощность одного электроприемника, Вт.")
      << QStringLiteral("Pпик., Вт - пиковая (пусковая) мощность одного электроприемника, Вт.")
      << QStringLiteral("Кол-во, шт. - количество одинаковых электроприемников, шт.")
      << QStringLiteral("ЕPном., Вт - суммарная номинальная мощность электроприемников, Вт.")
      << QStringLiteral("ЕPпик., Вт - суммарная пиковая мощность электроприемников, Вт.");
    if (ac)
        n << QStringLiteral("Чистый синус - электроприемнику требуется форма выходного сигнала "
                            "инвертора \"чистый синус\" (+) или нет (-).");
    n << QStringLiteral("Режим - режим работы электроприемника (ручной или автоматический).");
    return n;
}

namespace {

// Wraps one widget in a captioned group box with a vertical layout.
QGroupBox* framed(const QString& caption, QWidget* content, QWidget* parent) {
    auto* box = new QGroupBox(caption, parent);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(content);
    return box;
}

} // namespace

// The consumer grid is read-only, so consumers change only through the commands. The period grid
// is edited in place with the hour picker. The grids and the navigator are returned through the
// reference parameters, and the period box is returned for the caller to lay out.
QGroupBox* fillConsumerLists(View& consumers, View& periods, bool ac, Prompter& prompter,
                             QWidget* page, BoundGrid*& consumerGrid, BoundGrid*& periodGrid,
                             Navigator*& periodBar) {
    consumerGrid = new BoundGrid(consumers, consumerColumns(ac), page);
    consumerGrid->setObjectName(QStringLiteral("consumerGrid"));
    consumerGrid->setReadOnly(true);
    consumerGrid->setPrompter(&prompter);
    consumerGrid->fitColumns();
    // The name column gets a fixed width and the last column takes the remaining space.
    consumerGrid->setColumnWidth(0, 260);
    consumerGrid->horizontalHeader()->setStretchLastSection(true);

    auto* periodBox = new QGroupBox(QStringLiteral("Время работы."), page);
    periodGrid = new BoundGrid(periods,
                               {{QStringLiteral("T1"), QStringLiteral("T1, час."), false, 90},
                                {QStringLiteral("T2"), QStringLiteral("T2, час."), false, 90}},
                               periodBox);
    periodGrid->setObjectName(QStringLiteral("periodGrid"));
    periodGrid->setPrompter(&prompter);
    pickHoursInPeriodGrid(periodGrid);
    periodBar = new Navigator(periods, periodGrid, periodBox);
    // The navigator offers no moving between rows, only insert, delete, edit, post and cancel.
    // Periods are deleted without confirmation.
    periodBar->setVisibleButtons(Navigator::Insert | Navigator::Delete | Navigator::Edit |
                                 Navigator::Post | Navigator::Cancel);
    periodBar->setConfirmDelete(false);
    periodBar->setPrompter(&prompter);
    auto* periodLayout = new QVBoxLayout(periodBox);
    periodLayout->addWidget(periodBar);
    periodLayout->addWidget(periodGrid, 1);
    periodBox->setFixedWidth(230);
    return periodBox;
}

// Row 0 is the fixed title row, so data starts at row 1. showIntervals, report and accept all rely
// on that offset.
void fillIntervalPage(QWidget* page, StringGrid*& intervals, StepChart*& chart) {
    intervals = new StringGrid(page);
    intervals->setObjectName(QStringLiteral("intervalGrid"));
    intervals->setFixedRow(true);
    intervals->setColCount(3);
    intervals->setRowCount(2);
    const QStringList titles = {QStringLiteral("   Т1, час."), QStringLiteral("   Т2, час."),
                                QStringLiteral("   P, Вт")};
    for (int c = 0; c < 3; ++c) {
        intervals->setCell(c, 0, titles[c]);
        intervals->setColWidth(c, 82);
    }
    intervals->horizontalHeader()->setStretchLastSection(true);
    intervals->setReadOnly(true);
    auto* intervalBox =
        framed(QStringLiteral("Таблица суточного графика нагрузки."), intervals, page);
    intervalBox->setFixedWidth(300);
    chart = new StepChart(page);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(intervalBox);
    layout->addWidget(chart, 1);
}

namespace {

// Hours of a period picked from the list 0 .. 24 or typed.
class HourPickDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // An editable combo listing 0 to 24. Picking an item commits and closes at once; a typed value
    // goes through the decimal NumberField and is checked by the grid when the row is saved.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        auto* field = new NumberField(NumberField::Kind::Decimal, combo);
        field->setLeaveCheck(false); // the grid reports a bad value when the row is saved
        combo->setLineEdit(field);
        for (int h = 0; h <= 24; ++h)
            combo->addItem(QString::number(h));
        // Shows 13 of the 25 hours at a time.
        combo->setMaxVisibleItems(13);
        // createEditor is const, but commitData and closeEditor must be emitted on the delegate
        // itself.
        auto* self = const_cast<HourPickDelegate*>(this);
        // activated fires only on a user pick, not on typing, so only a choice from the list ends
        // the edit immediately.
        connect(combo, &QComboBox::activated, combo, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
        });
        return combo;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        auto* combo = static_cast<QComboBox*>(editor);
        // The stored value is shown as text and selected, so typing replaces it.
        combo->setEditText(index.data(Qt::EditRole).toString());
        combo->lineEdit()->selectAll();
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override {
        // Nothing is written when the trimmed text equals the stored value, so an untouched cell
        // leaves the model unchanged.
        const QString text = static_cast<QComboBox*>(editor)->currentText().trimmed();
        if (text != index.data(Qt::EditRole).toString())
            model->setData(index, text, Qt::EditRole);
    }
};

// Writes the interval report with the consumer table after the general parameters and the
// interval note in the words of a schedule of consumers.
class ConsumerReportWriter : public ReportWriter {
public:
    // Forwards every call to the wrapped writer and inserts the consumer table. It holds
    // references, so both arguments must outlive it; writeConsumerScheduleReport keeps them alive
    // for the whole call.
    ConsumerReportWriter(ReportWriter& w, const ConsumerListReport& c) : m_w(w), m_c(c) {}

    void openReport() override { m_w.openReport(); }
    void writeTitle(const QString& text) override { m_w.writeTitle(text); }
    void writeHeading(const QString& text) override { m_w.writeHeading(text); }
    // Only the two exact T1/T2 lines, trailing "\r" included, are replaced by shorter wording. Any
    // other text, even one differing only in spaces, passes through unchanged.
    void writeText(const QString& text) override {
        static const std::pair<QString, QString> words[] = {
            {QStringLiteral("Т1, час. - время начала периода времени, час.\r"),
             QStringLiteral("Т1, час. - начало периода времени, час.\r")},
            {QStringLiteral("Т2, час. - время окончания периода времени, час.\r"),
             QStringLiteral("Т2, час. - окончание периода времени, час.\r")},
        };
        for (const auto& [from, to] : words)
            if (text == from) {
                m_w.writeText(to);
                return;
            }
        m_w.writeText(text);
    }
    void writeGridTable(const std::vector<QStringList>& rows) override { m_w.writeGridTable(rows); }
    // The pairs table is always forwarded. After the first one only, the heading, the header and
    // consumer rows, the note lines and the working-hours line follow. Later pairs tables are only
    // forwarded.
    void writePairsTable(const std::vector<std::pair<QString, QString>>& pairs) override {
        m_w.writePairsTable(pairs);
        if (m_consumersDone)
            return;
        // The first pairs table holds the general parameters.
        m_consumersDone = true;
        m_w.writeHeading(QStringLiteral("Таблица электроприемников и времени их работы.\r"));
        // The header becomes the first row of the grid table.
        std::vector<QStringList> rows = {m_c.header};
        rows.insert(rows.end(), m_c.rows.begin(), m_c.rows.end());
        m_w.writeGridTable(rows);
        m_w.writeText(QStringLiteral("Примечание.\r"));
        for (const QString& line : m_c.note)
            m_w.writeText(line + QStringLiteral("\r"));
        m_w.writeText(QStringLiteral(
            "Время работы, час. - интервалы времени работы электроприемника, час.\r"));
    }
    void insertPicture(const QImage& picture) override { m_w.insertPicture(picture); }
    void beginLandscape() override { m_w.beginLandscape(); }
    void endLandscape() override { m_w.endLandscape(); }
    QString closeReport() override { return m_w.closeReport(); }

private:
    ReportWriter& m_w;
    const ConsumerListReport& m_c;
    // Set after the first pairs table so the consumer table is written once.
    bool m_consumersDone = false;
};

} // namespace

// Columns 0 and 1 (T1, T2) get the hour picker. Each delegate is parented to the grid, which owns
// it.
void pickHoursInPeriodGrid(BoundGrid* grid) {
    for (int c = 0; c < 2; ++c)
        grid->setItemDelegateForColumn(c, new HourPickDelegate(grid));
}

// The schedule report is written through the wrapper, which puts the consumer table right after
// the general parameters.
void writeConsumerScheduleReport(ReportWriter& w, const ScheduleReport& r,
                                 const ConsumerListReport& consumers) {
    ConsumerReportWriter cw(w, consumers);
    writeScheduleReport(cw, r);
}

// ---------------------------------------------------------------- TCreateSGF

TCreateSGF::TCreateSGF(TDataModule1& dm, Prompter& prompter, bool ac, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter), m_ac(ac) {
    // The window's class name depends on the side: TCreateSGF for AC, TCreateSG12F for DC.
    const WindowInfo& info =
        setUpWindow(this, ac ? QStringLiteral("TCreateSGF") : QStringLiteral("TCreateSG12F"));

    m_header = new ScheduleHeader(this);
    // A month-range change rebuilds only after a build. Errors stay silent (tellErrors false), but
    // problems with the new months are reported.
    connect(m_header, &ScheduleHeader::rangeChanged, this, [this] {
        // The figures on screen belong to the months on screen.
        if (m_built)
            runBuild(false, true);
    });

    m_pages = new QTabWidget(this);

    // Page "Электроприемники": the commands, the consumers and the periods of the current one.
    auto* consumerPage = new QWidget(m_pages);
    // Command table. Test and Build have no member pointer because their members return bool; they
    // are connected through the lambdas below. Export has no text because makeExportButton makes
    // it, and it goes into the dialog buttons, not the toolbar.
    const struct {
        Command id;
        const char* text;
        const char* hint;
        void (TCreateSGF::*run)();
    } commands[] = {
        {Add, "Добавить...", "Добавить электроприемник в таблицу", &TCreateSGF::addConsumer},
        {Replace, "Заменить...", "Заменить электроприемник в таблице",
         &TCreateSGF::replaceConsumer},
        {Delete, "Удалить", "Удалить электроприемник из таблицы", &TCreateSGF::deleteConsumer},
        {Periods, "Время работы...", "Периоды времени работы электроприемника",
         &TCreateSGF::editPeriods},
        {Test, "Тестировать", "Тестировать временные промежутки работы электроприемников", nullptr},
        {Copy, "Копировать", "Копирование электроприемников и времени их работы",
         &TCreateSGF::copyConsumers},
        {Paste, "Вставить", "Вставка электроприемников и времени их работы",
         &TCreateSGF::pasteConsumers},
        {Build, "Сформировать", "Формирование суточного графика и расчет его параметров", nullptr},
        {Save, "В справочник...",
         "Сохранение таблиц электроприемников и времени их работы в справочнике",
         &TCreateSGF::saveToBook},
        {Load, "Из справочника...",
         "Загрузка таблиц электроприемников и времени их работы из справочника",
         &TCreateSGF::loadFromBook},
        {Info, "Информация...", "Просмотр дополнительной информации о суточном графике",
         &TCreateSGF::showInfo},
        {Export, nullptr, nullptr, &TCreateSGF::exportReport},
    };
    auto* toolbar = new QHBoxLayout;
    toolbar->setSpacing(4);
    for (const auto& c : commands) {
        QPushButton* b = nullptr;
        if (c.id == Export) {
            b = makeExportButton(this, kScheduleExportHint);
        } else {
            b = new QPushButton(QString::fromUtf8(c.text), consumerPage);
            b->setToolTip(QString::fromUtf8(c.hint));
            b->setAutoDefault(false);
        }
        // m_commands is indexed by Command id, so updateButtons can reach each button by id.
        m_commands[c.id] = b;
        if (c.run)
            connect(b, &QPushButton::clicked, this, c.run);
        if (c.id != Export)
            toolbar->addWidget(b);
        // Groups: the consumer, the checks and the clipboard, the schedule, the book.
        if (c.id == Periods || c.id == Paste || c.id == Build)
            toolbar->addSpacing(12);
    }
    toolbar->addStretch(1);
    connect(m_commands[Test], &QPushButton::clicked, this, [this] { testPeriods(); });
    connect(m_commands[Build], &QPushButton::clicked, this, [this] { build(); });

    QGroupBox* periodBox = fillConsumerLists(consumers(), periods(), ac, m_prompter, consumerPage,
                                             m_consumerGrid, m_periodGrid, m_navigator);

    m_askDelete =
        new QCheckBox(QStringLiteral("Запрос перед удалением электроприемника"), consumerPage);
    m_askDelete->setChecked(true);
    // The commands work on the same grids and checkbox. DC additions are filtered by the system
    // voltage through dcFilter, and a copy refreshes the Paste button through updateButtons.
    m_lists = std::make_unique<ConsumerCommands>(
        m_dm, m_prompter,
        ConsumerCommands::Setup{.ac = m_ac,
                                .owner = this,
                                .consumerGrid = m_consumerGrid,
                                .periodGrid = m_periodGrid,
                                .askDelete = m_askDelete,
                                .voltage = [this] { return dcFilter(); },
                                .copied = [this] { updateButtons(); }});
    auto* note = new QLabel(consumerNote(ac).join(u'\n'), consumerPage);
    note->setObjectName(QStringLiteral("consumerNote"));
    note->setWordWrap(true);

    auto* lists = new QHBoxLayout;
    lists->addWidget(framed(QStringLiteral("Электроприемники."), m_consumerGrid, consumerPage), 1);
    lists->addWidget(periodBox);
    auto* consumerLayout = new QVBoxLayout(consumerPage);
    consumerLayout->addLayout(toolbar);
    consumerLayout->addLayout(lists, 1);
    consumerLayout->addWidget(m_askDelete);
    consumerLayout->addWidget(note);
    m_pages->addTab(consumerPage, QStringLiteral("Электроприемники"));

    // Page "Суточный график": the interval table made from the consumers and its chart.
    auto* schedulePage = new QWidget(m_pages);
    fillIntervalPage(schedulePage, m_intervals, m_chart);
    m_pages->addTab(schedulePage, QStringLiteral("Суточный график"));

    // Page "Расчетные параметры": the figures of the last build.
    m_results = makeScheduleResults(m_pages, [this](QWidget* page) {
        m_peak = resultField(page, QStringLiteral("Wp_pik"));
        auto* row = new QHBoxLayout;
        row->addWidget(m_peak);
        return row;
    });
    // Shown, not edited: the consumers decide it.
    for (QWidget* w :
         {static_cast<QWidget*>(m_results.sine.box), static_cast<QWidget*>(m_results.sine.label)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_results.sine.box->setFocusPolicy(Qt::NoFocus);
    m_results.sine.box->setEnabled(ac);
    m_results.sine.label->setEnabled(ac);
    m_pages->addTab(m_results.page, QStringLiteral("Расчетные параметры"));
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) { pageChanged(page); });

    // Three steps: intervals shown (1), chart drawn (2), monthly figures done (3).
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 3);
    m_progress->setTextVisible(false);
    m_progress->setFixedWidth(200);
    m_progress->hide();
    const DialogButtons buttons = makeDialogButtons(this, info, {.commands = {m_commands[Export]}});
    m_ok = buttons.ok;
    // The progress bar goes at position 1 of the button row.
    buttons.layout->insertWidget(1, m_progress);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_header);
    layout->addWidget(m_pages, 1);
    layout->addLayout(buttons.layout);
    resize(1340, 690);

    // A data change under the consumers clears the results. Any other change, such as another row
    // becoming current, only updates the buttons.
    m_consumerListener = consumers().addListener([this](View&, View::Change c) {
        if (c == View::Change::Data)
            dataChanged();
        else
            updateButtons();
    });
    // The period view also rereads its rows when another consumer becomes current: only a
    // change under the same consumer is an edit.
    m_periodOwner = consumers().currentKey();
    // For example, with consumer A current an edited period has owner A, which matches
    // m_periodOwner, so the results clear. When B becomes current, the reread reports owner B,
    // which differs from A, so it is ignored and B becomes the owner.
    m_periodListener = periods().addListener([this](View&, View::Change c) {
        if (c != View::Change::Data)
            return;
        const QVariant owner = consumers().currentKey();
        if (owner == m_periodOwner)
            dataChanged();
        m_periodOwner = owner;
    });
    // Starts with empty results and the buttons matching the current consumer list.
    clearResults();
    updateButtons();
}

// Both listeners capture this, so they are removed before the dialog goes away.
TCreateSGF::~TCreateSGF() {
    consumers().removeListener(m_consumerListener);
    periods().removeListener(m_periodListener);
}

View& TCreateSGF::schedules() const {
    // The schedule, consumer and period tables are picked by side through projectConsumerTables.
    return m_dm.tbl(projectConsumerTables(m_ac).schedules);
}

View& TCreateSGF::consumers() const {
    return m_dm.tbl(projectConsumerTables(m_ac).consumers);
}

View& TCreateSGF::periods() const {
    return m_dm.tbl(projectConsumerTables(m_ac).periods);
}

const ConsumerClipboard& TCreateSGF::clipboard() const {
    return m_lists->clipboard();
}

std::vector<Consumer> TCreateSGF::currentConsumers() const {
    return ses::currentConsumers(m_dm, m_ac);
}

// AC filters by nothing. DC filters by the system voltage of the inputs.
std::optional<double> TCreateSGF::dcFilter() const {
    return m_ac ? std::nullopt : std::optional<double>(m_in.uses);
}

// The Info button needs a hook, so the buttons are refreshed when it is set.
void TCreateSGF::setInfoHook(std::function<void(const ScheduleInfoRequest&)> hook) {
    m_infoHook = std::move(hook);
    updateButtons();
}

// The caller's draft is overwritten only on acceptance. On any other exit it is left as given and
// the result is false.
bool TCreateSGF::run(ScheduleDraft& draft, const ScheduleInputs& in,
                     const std::vector<OtherSchedule>& others) {
    prepare(draft, in, others);
    if (exec() != QDialog::Accepted)
        return false;
    draft = m_draft;
    return true;
}

// `others` is kept for the month-range check in accept, and m_draft is reset so a previous
// acceptance does not leak into this one.
void TCreateSGF::prepare(const ScheduleDraft& draft, const ScheduleInputs& in,
                         const std::vector<OtherSchedule>& others) {
    m_in = in;
    m_others = others;
    m_draft = ScheduleDraft{};
    m_header->setSchedule(draft.name, draft.from, draft.to);
    m_header->setInputs(in);
    m_results.nominalLabel->setText(nominalPowerLabel(in.nomMinutes));
    m_results.maximumLabel->setText(maximumPowerLabel(in.maxMinutes));
    // Taken before anything changes. reject restores it, which undoes every consumer and period
    // edit made in the dialog.
    m_snapshot = snapshotConsumers(m_dm, m_ac);
    if (!consumers().isEmpty())
        consumers().first();
    // Recorded after moving to the first consumer, so the period reread that move causes is not
    // taken as an edit.
    m_periodOwner = consumers().currentKey();
    clearResults();
    // Builds silently (no errors, no problems) so the existing consumers open with their figures.
    if (!consumers().isEmpty())
        runBuild(false, false);
    m_pages->setCurrentIndex(0);
    updateButtons();
    m_header->nameEdit()->setFocus();
}

// An empty schedule table whose master has rows gets a January to December schedule; if it cannot
// be posted, the append is cancelled. A schedule without consumers is filled from the catalog. The
// dialog then opens on the current schedule, or on defaults when there is none.
void TCreateSGF::loadForTour(const ScheduleInputs& in) {
    View& s = schedules();
    if (s.isEmpty() && s.master() && !s.master()->isEmpty()) {
        s.append();
        s[QStringLiteral("SutGrafName")].setString(QStringLiteral("Суточный график 1"));
        s[QStringLiteral("MonthName1")].setString(QStringLiteral("январь"));
        s[QStringLiteral("MonthName2")].setString(QStringLiteral("декабрь"));
        if (!s.post())
            s.cancel();
    }
    if (!s.isEmpty() && consumers().isEmpty()) {
        // A house: catalog consumers with the hours they work (AC), or the DC catalog's
        // consumers of the system voltage with a day's pattern of hours.
        using Hours = std::vector<std::pair<double, double>>;
        // AC sample: a catalog row whose name matches an entry is added with that quantity and
        // those hours. Names missing from the catalog are skipped.
        const struct {
            const char* name;
            int quantity;
            Hours hours;
        } house[] = {
            {"Холодильник бытовой", 1, {{0, 1}, {4, 5}, {8, 9}, {12, 13}, {16, 17}, {20, 21}}},
            {"Освещение светодиодное (лампа)", 6, {{6, 8}, {18, 23}}},
            {"Телевизор светодиодный", 1, {{19, 23}}},
            {"Насос скважинный погружной", 1, {{7, 8}, {19, 20}}},
            {"Роутер Wi-Fi", 1, {{0, 24}}},
            {"Ноутбук", 1, {{9, 13}, {14, 18}}},
            {"Чайник электрический", 1, {{7, 7.1}, {19, 19.1}}},
        };
        // DC sample: five hour patterns, given in order to the first five catalog consumers whose
        // voltage equals the system voltage.
        const Hours pattern[] = {{{18, 23}},
                                 {{0, 2}, {6, 8}, {12, 14}, {18, 20}},
                                 {{7, 8}, {19, 20}},
                                 {{10, 17}},
                                 {{8, 20}}};
        View& catalog = m_dm.tbl(m_ac ? QStringLiteral("sEP") : QStringLiteral("sEP12"));
        const auto column = [&catalog](const char* c) {
            return catalog.table().columnIndex(QString::fromLatin1(c));
        };
        const auto catalogConsumer = [&](int r) {
            CatalogConsumer c;
            c.name = catalog.valueAt(r, column("Name")).toString();
            c.pnom = catalog.valueAt(r, column("Pnom")).toDouble();
            c.ipIn = catalog.valueAt(r, column("Ip_In")).toDouble();
            c.rejim = catalog.valueAt(r, column("Rejim")).toString();
            if (m_ac)
                c.clearSinus = catalog.valueAt(r, column("ClearSinus")).toBool();
            else
                c.unom = catalog.valueAt(r, column("Unom")).toDouble();
            return c;
        };
        // Counts DC additions only. The loop stops at 5, which keeps pattern[used++] in the range
        // 0 to 4. On AC it stays 0, so the whole catalog is scanned.
        int used = 0;
        for (int r = 0; r < catalog.recordCount() && used < 5; ++r) {
            const CatalogConsumer c = catalogConsumer(r);
            if (m_ac) {
                // The periods are written only when appendConsumer succeeds.
                for (const auto& h : house)
                    if (c.name == QString::fromUtf8(h.name) &&
                        appendConsumer(m_dm, true, consumerFromCatalog(c, h.quantity)))
                        replacePeriods(m_dm, true, h.hours);
            } else if (c.unom && sameValue(*c.unom, in.uses) &&
                       appendConsumer(m_dm, false, consumerFromCatalog(c, 1))) {
                replacePeriods(m_dm, false, pattern[used++]);
            }
        }
    }
    // The current schedule as the dispatcher's "Изменить" opens it, its own months included.
    ScheduleDraft d;
    // With no schedule row, the draft gets the default name and the full year.
    d.name = s.isEmpty() ? QStringLiteral("Дачный дом, круглый год")
                         : s[QStringLiteral("SutGrafName")].asString();
    d.from = s.isEmpty() ? QStringLiteral("январь") : s[QStringLiteral("MonthName1")].asString();
    d.to = s.isEmpty() ? QStringLiteral("декабрь") : s[QStringLiteral("MonthName2")].asString();
    prepare(d, in, {});
}

// ---------------------------------------------------------------- state

void TCreateSGF::clearResults() {
    // The interval grid returns to the title row plus one blank row. m_built and m_resultsShown
    // are reset, so the next data change will not clear again and a range change will not rebuild.
    m_built = false;
    m_resultsShown = false;
    m_result = MonthlyResult{};
    m_intervals->setRowCount(2);
    m_intervals->clearCells();
    m_chart->clear();
    for (QLineEdit* f : {m_results.wpSut, m_results.pnom, m_results.pmax, m_peak})
        f->clear();
    m_results.sine.box->setChecked(false);
    m_results.monthly->setRows(std::vector<QStringList>{});
}

// Clears only when something is shown, so the first notification clears and later ones find
// m_resultsShown false.
void TCreateSGF::dataChanged() {
    // A write of many rows tells every row: clear once.
    if (m_resultsShown)
        clearResults();
    updateButtons();
}

// Opening the schedule tab before any build shows the intervals made from the consumers. The chart
// is drawn only when they pass the test. m_built stays false, so the figures tab stays empty.
void TCreateSGF::pageChanged(int page) {
    if (page != kSchedulePage || m_built)
        return;
    const IntervalTexts rows = buildFromConsumers(currentConsumers());
    showIntervals(rows);
    if (!rows.empty() && testIntervals(rows).ok)
        m_chart->draw(rows);
    else
        m_chart->clear();
}

void TCreateSGF::showIntervals(const IntervalTexts& rows) {
    // Any shown row marks results as shown, so the next edit clears them.
    m_resultsShown = m_resultsShown || !rows.empty();
    // One title row plus at least one data row: 0 intervals give 2 rows (one blank), 4 intervals
    // give 5.
    m_intervals->setRowCount(1 + std::max<int>(1, int(rows.size())));
    m_intervals->clearCells();
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < 3; ++c)
            m_intervals->setCell(c, r + 1, rows[r][c]);
}

void TCreateSGF::updateButtons() {
    const bool any = !consumers().isEmpty();
    for (Command c : {Replace, Delete, Periods, Test, Copy, Build, Save})
        m_commands[c]->setEnabled(any);
    m_commands[Info]->setEnabled(any && m_infoHook);
    m_commands[Paste]->setEnabled(!m_lists->clipboard().empty());
    // OK needs at least one consumer; accept also relies on that.
    m_ok->setEnabled(any);
}

bool TCreateSGF::finishPeriodEdit() {
    return m_lists->finishPeriodEdit();
}

// ---------------------------------------------------------------- commands

void TCreateSGF::addConsumer() {
    m_lists->add();
}

bool TCreateSGF::addFromCatalog(const CatalogConsumer& c, int quantity) {
    return m_lists->addFromCatalog(c, quantity);
}

void TCreateSGF::replaceConsumer() {
    m_lists->replace();
}

bool TCreateSGF::replaceFromCatalog(const CatalogConsumer& c, int quantity) {
    return m_lists->replaceFromCatalog(c, quantity);
}

void TCreateSGF::deleteConsumer() {
    m_lists->remove();
}

void TCreateSGF::editPeriods() {
    m_lists->editPeriods();
}

bool TCreateSGF::setPeriods(const std::vector<std::pair<double, double>>& periods) {
    return m_lists->setPeriods(periods);
}

bool TCreateSGF::testPeriods() {
    return m_lists->test();
}

void TCreateSGF::copyConsumers() {
    m_lists->copy();
}

void TCreateSGF::pasteConsumers() {
    m_lists->paste();
}

bool TCreateSGF::build() {
    // The checks short-circuit: an unfinished period edit or a failed test stops the build. Errors
    // and problems are both reported.
    return finishPeriodEdit() && m_lists->runTest(false) && runBuild(true, true);
}

// Clears first, so a failed build leaves empty results and m_built false.
bool TCreateSGF::runBuild(bool tellErrors, bool tellProblems) {
    const std::vector<Consumer> list = currentConsumers();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_progress->setValue(0);
    m_progress->show();
    // done runs on both exits, so the wait cursor pushed above is always restored and the progress
    // bar hidden.
    const auto done = [this] {
        m_progress->hide();
        QApplication::restoreOverrideCursor();
    };
    clearResults();
    const ConsumerFigures f = consumerFigures(list, m_in.maxMinutes);
    // No intervals returns false silently; an interval error is shown only when tellErrors is set.
    if (f.intervals.empty() || f.intervalError) {
        done();
        if (f.intervalError && tellErrors)
            m_prompter.error(*f.intervalError);
        return false;
    }
    showIntervals(f.intervals);
    m_progress->setValue(1);
    m_chart->draw(f.intervals);
    m_progress->setValue(2);
    // The monthly rows depend on the months in the header, which is why a range change rebuilds.
    m_result = monthlyRows(parseIntervals(f.intervals), m_header->from(), m_header->to(), m_in);
    m_results.wpSut->setText(numberToText(m_result.params.wpSut));
    m_results.pnom->setText(numberToText(m_result.params.pnom));
    m_results.pmax->setText(numberToText(m_result.params.pmax));
    m_peak->setText(numberToText(f.peak));
    m_results.sine.box->setChecked(m_ac && f.clearSinus);
    m_results.monthly->setRows(m_result.rows);
    m_progress->setValue(3);
    m_built = true;
    done();
    if (tellProblems && !m_result.problems.isEmpty())
        m_prompter.information(m_result.problems.join(u'\n'));
    return true;
}

// Only tested consumers are saved. The section dialog is created once and reused, and it proposes
// the header name.
void TCreateSGF::saveToBook() {
    if (!finishPeriodEdit() || !m_lists->runTest(false))
        return;
    if (!m_section)
        m_section = new TsRazdGrF(m_prompter, this);
    if (m_section->run(consumerBookSections(m_dm, m_ac), m_header->name().trimmed()))
        saveToBookAs(m_section->section(), m_section->name());
}

bool TCreateSGF::saveToBookAs(const QString& section, const QString& name) {
    const ConsumerTables t = projectConsumerTables(m_ac);
    const std::vector<ConsumerRecord> records = readConsumerRecords(m_dm, t);
    const ConsumerFigures figures =
        consumerFigures(toConsumers(records, *findTable(t.consumers)), m_in.maxMinutes);
    // The figures are computed from the records as read from the tables. An interval error aborts
    // the save with a message.
    if (figures.intervalError) {
        m_prompter.error(*figures.intervalError);
        return false;
    }
    // A DC book schedule is kept under its voltage: the system voltage of the variant.
    const std::optional<double> unom =
        m_ac || m_in.uses <= 0 ? std::nullopt : std::optional<double>(m_in.uses);
    if (!saveToConsumerBook(m_dm, m_ac, section, name, records, figures, unom))
        return false;
    m_prompter.information(QStringLiteral("Суточный график %1 сохранен в справочнике, раздел %2.")
                               .arg(quoted(name), quoted(section)));
    return true;
}

void TCreateSGF::loadFromBook() {
    if (!finishPeriodEdit())
        return;
    // The chooser is created once, for the side's catalog, and reused.
    if (!m_book)
        m_book = m_ac ? new TsSutEPF(m_dm, m_prompter, true, this)
                      : static_cast<TsSutEPF*>(new TsSutEP12F(m_dm, m_prompter, this));
    // DC choices are filtered by the system voltage. Nothing is loaded when the chooser returns no
    // records.
    if (const auto records = m_book->choose(dcFilter()))
        loadRecords(*records);
}

// When the consumers cannot be replaced, nothing is built and the result is false.
bool TCreateSGF::loadRecords(const std::vector<ConsumerRecord>& records) {
    if (!replaceConsumers(m_dm, m_ac, records))
        return false;
    m_consumerGrid->setFocus();
    return build();
}

void TCreateSGF::showInfo() {
    // Builds first so m_result matches the consumers; a failed build sends nothing.
    if (!m_infoHook || !build())
        return;
    m_infoHook(infoRequest());
}

ScheduleInfoRequest TCreateSGF::infoRequest() {
    ScheduleInfoRequest r;
    const std::vector<Consumer> list = currentConsumers();
    // The intervals are rebuilt from the consumers, while the months come from the last build's
    // rows.
    r.intervals = buildFromConsumers(list);
    for (const MonthlyRow& row : m_result.rows)
        r.months << row.month;
    r.pnom = m_result.params.pnom;
    r.pmax = m_result.params.pmax;
    r.ac = m_ac;
    // The AC load name comes from the project's inverter record; DC uses kDcLoadName.
    r.load = m_ac ? m_dm.tblProj_Inv()[QStringLiteral("Nagr_Name")].asString() : kDcLoadName;
    r.schedule = m_header->name();
    r.consumers = list;
    r.origin = kInfoFromVariant;
    return r;
}

ScheduleReport TCreateSGF::report() {
    ScheduleReport r = scheduleReport(*m_header, m_in,
                                      {m_results.wpSut, m_results.pnom, m_results.pmax, m_peak,
                                       m_results.nominalLabel, m_results.maximumLabel,
                                       m_results.sine.box, m_results.monthly});
    r.withIntervals = true;
    // Rows start at 1, after the titles. A row with an empty T1 is skipped; that covers the blank
    // row left when there are no intervals.
    for (int row = 1; row < m_intervals->rowCount(); ++row)
        if (!m_intervals->cell(0, row).isEmpty())
            r.intervals.push_back(
                {m_intervals->cell(0, row), m_intervals->cell(1, row), m_intervals->cell(2, row)});
    r.chart = m_chart->picture();
    return r;
}

ConsumerListReport TCreateSGF::consumerReport() {
    ConsumerListReport c;
    // The header is the grid's titles plus the working-hours column.
    for (const GridColumn& col : consumerColumns(m_ac))
        c.header << col.title;
    c.header << QStringLiteral("Время работы, час.");
    const ConsumerTables t = projectConsumerTables(m_ac);
    const TableDef& def = *findTable(t.consumers);
    for (const ConsumerRecord& r : readConsumerRecords(m_dm, t)) {
        QStringList row;
        for (size_t i = 0; i < r.fields.size(); ++i) {
            // Each record field is displayed with its table column, counted from index 2 of the
            // definition. An empty text is shown as "-".
            const QString text = displayText(def.columns[i + 2], r.fields[i]);
            row << (text.isEmpty() ? QStringLiteral("-") : text);
        }
        QStringList hours;
        for (const auto& [t1, t2] : r.periods)
            hours << reportInterval(numberToText(t1.toDouble()), numberToText(t2.toDouble()));
        // The periods of a consumer join into one cell, separated by "; ".
        row << hours.join(QStringLiteral("; "));
        c.rows.push_back(row);
    }
    c.note = consumerNote(m_ac);
    return c;
}

void TCreateSGF::writeReport(ReportWriter& w) {
    writeConsumerScheduleReport(w, report(), consumerReport());
}

void TCreateSGF::exportReport() {
    if (!finishPeriodEdit())
        return;
    // The report shows the figures: build them first when the consumers changed since.
    if (!m_built && !consumers().isEmpty() && !build())
        return;
    ses::exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                      [this](ReportWriter& w) { writeReport(w); });
}

// ---------------------------------------------------------------- closing

void TCreateSGF::accept() {
    // Checks run in order: unfinished period edit, empty name, month overlap with the other
    // schedules, then consumers, test and build. The first failure stops with focus where it
    // applies.
    if (!finishPeriodEdit())
        return;
    if (m_header->name().trimmed().isEmpty()) {
        m_prompter.error(kNameRequired);
        m_header->nameEdit()->setFocus();
        return;
    }
    const QString from = m_header->from(), to = m_header->to();
    if (const auto e = monthRangeConflict(from, to, m_others)) {
        m_prompter.error(*e);
        m_header->fromBox()->setFocus();
        return;
    }
    // Builds with errors shown but not problems, so OK is not interrupted by the monthly notes.
    if (consumers().isEmpty() || !m_lists->runTest(false) || !runBuild(true, false))
        return;
    m_draft = ScheduleDraft{};
    m_draft.name = m_header->name().trimmed();
    m_draft.from = from;
    m_draft.to = to;
    m_draft.wpSut = m_result.params.wpSut;
    m_draft.pnom = m_result.params.pnom;
    m_draft.pmax = m_result.params.pmax;
    // The peak is read back from the field's text, which runBuild filled with numberToText.
    m_draft.peak = parseNumber(m_peak->text());
    m_draft.clearSinus = m_ac && m_results.sine.box->isChecked();
    // A successful build leaves at least one interval, so every row from 1 on is a real interval
    // with no blank placeholder.
    for (int row = 1; row < m_intervals->rowCount(); ++row)
        m_draft.intervals.push_back(
            {m_intervals->cell(0, row), m_intervals->cell(1, row), m_intervals->cell(2, row)});
    m_draft.monthly = m_result.rows;
    QDialog::accept();
}

void TCreateSGF::reject() {
    // The open period editor is dropped, both views cancel pending edits (periods before
    // consumers), then the snapshot from prepare is restored.
    m_periodGrid->discardEditor();
    periods().cancel();
    consumers().cancel();
    restoreConsumers(m_dm, m_ac, m_snapshot);
    QDialog::reject();
}

} // namespace ses
