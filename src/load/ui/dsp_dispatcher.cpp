/*
 * Runs the dialog that manages daily load schedules. In AC mode (m_ac) it also shows an editable
 * list of loads, and the schedule list follows the current load; otherwise it shows schedules
 * only. Every schedule command first settles pending load edits through settleLoads. It then takes
 * the dialog for the variant's load mode from m_dialogs, writes the result through the ses:: store
 * functions, and finishes in afterCommand, which refreshes the figures and buttons. Listeners
 * added in the constructor keep the panels in step with the views, and the destructor removes
 * them. Every way of closing passes through tryClose, which keeps the window open while the loads
 * can't be posted or closeRefusal objects.
 */
#include "load/ui/dsp_dispatcher.h"

#include "data/data_module.h"
#include "load/ui/add_sut_gr_form.h"
#include "load/ui/create_sg_form.h"
#include "load/ui/nagr_form.h"
#include "load/ui/schedule_panels.h"
#include "load/ui/sut_gr_dop_form.h"
#include "widgets/bound_grid.h"
#include "widgets/dialog_buttons.h"
#include "widgets/navigator.h"
#include "widgets/wait_cursor.h"
#include "widgets/windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace ses {

namespace {

// Caption, prompt and notice shown in turn by copySchedule.
const QString kCopyCaption = QStringLiteral("Копирование суточного графика.");
const QString kCopyPrompt = QStringLiteral("Наименование нового суточного графика:");
const QString kCopyNotice = QStringLiteral(
    "После создания копии суточного графика обязательно отредактируйте диапазон месяцев действия "
    "полученного суточного графика. Это необходимо во избежание пересечения диапазонов месяцев "
    "действия графика - оригинала и графика - копии.");
// Shown by copySchedule when freeMonthRange finds no free months, before any name is asked for.
const QString kNoFreeMonths = QStringLiteral(
    "Все месяцы года уже входят в диапазоны месяцев имеющихся суточных графиков. Копия суточного "
    "графика должна получить свободный диапазон месяцев: сначала сократите диапазон месяцев "
    "суточного графика - оригинала или другого суточного графика.");
// A load-entry mode without a dialog (a value the variant dialog never writes).
const QString kNoDialog = QStringLiteral(
    "Для способа задания нагрузки варианта расчета нет диалога ввода суточного графика.");

// Width of the read-only figure fields and the two month fields.
constexpr int kFieldWidth = 90;
constexpr int kListRows = 4;       // rows the load and schedule lists show
constexpr int kFiguresWidth = 470; // the column of the figures and the note

// Read-only, right-aligned and never focused; callers that show text rather than figures switch it
// to left alignment.
QLineEdit* readOnlyField(QWidget* parent, const QString& name, int width) {
    auto* f = new QLineEdit(parent);
    f->setObjectName(name);
    f->setReadOnly(true);
    f->setFocusPolicy(Qt::NoFocus);
    f->setAlignment(Qt::AlignRight);
    f->setFixedWidth(width);
    return f;
}

// A check box that shows a flag without taking clicks or the focus.
QCheckBox* shownBox(const QString& text, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    // Mouse events pass through, so the box changes only through setChecked from the code.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

// Height of a grid showing `rows` rows under its header without a scroll bar.
int gridHeight(const BoundGrid* grid, int rows) {
    // Header height, plus the rows at the default row height, plus both frame edges and a 2-pixel
    // margin. For example, a 24-pixel header, 4 rows of 22 and a 1-pixel frame give 24 + 88 + 2 +
    // 2 = 116.
    return grid->horizontalHeader()->sizeHint().height() +
           rows * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth() + 2;
}

} // namespace

// The non-empty load name, checked on every save of a load row while the dispatcher is shown
// (the load list is edited only here). The rule outlives the window in the view's handler, so
// it holds no reference to it.
struct LoadDispatcher::NameRule {
    // Set to true in showEvent and to false in hideEvent and the destructor; while false, the rule
    // lets every post through.
    bool active = false;
    // Read only while active is true, so it is never used after the dialog has switched the rule
    // off.
    Prompter* prompter = nullptr;
};

// The default dialog for each of the three load modes is built on first use, parented to this
// dialog, and reused on later calls.
LoadDispatcher::LoadDispatcher(TDataModule1& dm, Prompter& prompter, bool ac, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter), m_ac(ac) {
    const WindowInfo& info =
        setUpWindow(this, ac ? QStringLiteral("TDspNagrF") : QStringLiteral("TDspNagr12F"));
    m_dialogs[0] = [this](ScheduleDraft& d, const ScheduleInputs& in,
                          const std::vector<OtherSchedule>& others) {
        if (!m_nagrForm)
            m_nagrForm = new TNagrForm(m_dm, m_prompter, this);
        return m_nagrForm->run(d, in, others, m_ac);
    };
    m_dialogs[1] = [this](ScheduleDraft& d, const ScheduleInputs& in,
                          const std::vector<OtherSchedule>& others) {
        if (!m_addSutGrF)
            m_addSutGrF = new TAddSutGrF(m_dm, m_prompter, this);
        return m_addSutGrF->run(d, in, others, m_ac);
    };
    m_dialogs[2] = [this](ScheduleDraft& d, const ScheduleInputs& in,
                          const std::vector<OtherSchedule>& others) {
        // Mode 2 builds TCreateSGF in AC mode and TCreateSG12F otherwise. connectScheduleInfo is
        // wired once, when the form is created.
        if (!m_createSGF) {
            m_createSGF = m_ac ? new TCreateSGF(m_dm, m_prompter, true, this)
                               : new TCreateSG12F(m_dm, m_prompter, this);
            connectScheduleInfo(*m_createSGF, m_dm, m_prompter);
        }
        return m_createSGF->run(d, in, others);
    };

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(buildHeader());
    auto* middle = new QHBoxLayout;
    // The loads panel exists only in AC mode and takes three parts of the width to the schedules'
    // two.
    if (m_ac)
        middle->addWidget(buildLoads(), 3);
    middle->addWidget(buildSchedules(), 2);
    layout->addLayout(middle);
    layout->addWidget(buildFigures());

    // "Закрыть", Escape and Enter all close through the checks of reject().
    const DialogButtons buttons = makeDialogButtons(this, info, closeRow());
    // With Cancel as the default button, Enter also ends up in reject() and so in tryClose.
    buttons.cancel->setDefault(true);
    layout->addLayout(buttons.layout);

    // Records each view and listener id so the destructor can remove every listener it added.
    const auto follow = [this](View& v, View::Listener l) {
        m_listeners.emplace_back(&v, v.addListener(std::move(l)));
    };
    // Any change in the schedule view, such as moving to another row, refreshes the figures and
    // the enabled commands.
    follow(schedules(), [this](View&, View::Change) {
        updateFigures();
        updateButtons();
    });
    if (m_ac) {
        // A change of loads (emptiness or insert state) alters which commands are enabled.
        follow(m_dm.tblProj_Inv(), [this](View&, View::Change) { updateButtons(); });
        installLoadNameRule();
    }
    // First fill before the window is shown; showEvent calls refreshState again on every show.
    updateFigures();
    updateButtons();
    // 40 pixels of extra width over the minimum; the height stays at its minimum.
    resize(minimumSizeHint().width() + 40, minimumSizeHint().height());
}

LoadDispatcher::~LoadDispatcher() {
    // Removing every listener keeps the views from calling into a destroyed dialog.
    for (const auto& [view, id] : m_listeners)
        view->removeListener(id);
    // The beforePost closure keeps the NameRule alive through its shared_ptr, so switching it off
    // makes it let every later post through.
    if (m_nameRule)
        m_nameRule->active = false;
}

QGroupBox* LoadDispatcher::buildHeader() {
    auto* box = new QGroupBox(QStringLiteral(" Общие параметры суточного графика "), this);
    // Region text is left-aligned, overriding readOnlyField.
    m_region = readOnlyField(box, QStringLiteral("Region"), 240);
    m_region->setAlignment(Qt::AlignLeft);
    m_dailyCycle = shownBox(QStringLiteral("Суточный цикл работы солнечной электростанции"), box);
    m_kLabel = new QLabel(
        QStringLiteral("Максимальное число последовательных \"часов без солнца\":"), box);
    m_k = readOnlyField(box, QStringLiteral("KolHourWithoutSun"), 60);
    m_from = readOnlyField(box, QStringLiteral("MonthName1"), kFieldWidth);
    m_to = readOnlyField(box, QStringLiteral("MonthName2"), kFieldWidth);
    for (QLineEdit* f : {m_from, m_to})
        f->setAlignment(Qt::AlignLeft);

    auto* range = new QHBoxLayout;
    range->addWidget(m_from);
    range->addWidget(new QLabel(QStringLiteral(" _ "), box));
    range->addWidget(m_to);
    range->addStretch(1);
    auto* k = new QHBoxLayout;
    k->addWidget(m_kLabel);
    k->addWidget(m_k);
    k->addStretch(1);

    // Columns 0–1 hold the region and the daily-cycle box, column 2 is an empty 24-pixel gap, and
    // columns 3–4 hold the month range and the hour count. Column 4 takes the spare width.
    auto* grid = new QGridLayout(box);
    grid->addWidget(new QLabel(QStringLiteral("Регион размещения солнечной электростанции:"), box),
                    0, 0);
    grid->addWidget(m_region, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Срок действия суточного графика (месяцы):"), box), 0,
                    3);
    grid->addLayout(range, 0, 4);
    grid->addWidget(m_dailyCycle, 1, 0, 1, 2);
    grid->addLayout(k, 1, 3, 1, 2);
    grid->setColumnMinimumWidth(2, 24);
    grid->setColumnStretch(4, 1);
    return box;
}

QGroupBox* LoadDispatcher::buildLoads() {
    auto* box = new QGroupBox(QStringLiteral("Нагрузки варианта расчета."), this);
    View& loads = m_dm.tblProj_Inv();
    m_loadsGrid = new BoundGrid(
        loads,
        {{QStringLiteral("Nagr_Name"), QStringLiteral("Наименование нагрузки"), false, 220},
         {QStringLiteral("Pnom30min"), QStringLiteral("Pном., Вт"), true, 80},
         {QStringLiteral("Pmax10min"), QStringLiteral("Pмакс., Вт"), true, 80},
         {QStringLiteral("Ppik"), QStringLiteral("Pпик., Вт"), true, 80},
         {QStringLiteral("ClearSinus"), QStringLiteral("Чистый синус"), true, 95}},
        box);
    // The name takes the room the figures leave.
    m_loadsGrid->horizontalHeader()->setStretchLastSection(false);
    m_loadsGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Tall enough to show kListRows loads without scrolling.
    m_loadsGrid->setMinimumHeight(gridHeight(m_loadsGrid, kListRows));
    m_loadsGrid->setObjectName(QStringLiteral("loads"));
    m_loadsGrid->setPrompter(&m_prompter);
    m_loadsNav = new Navigator(loads, m_loadsGrid, box);
    m_loadsNav->setVisibleButtons(Navigator::Insert | Navigator::Delete | Navigator::Edit |
                                  Navigator::Post | Navigator::Cancel);
    // The navigator deletes a load without asking first.
    m_loadsNav->setConfirmDelete(false);
    m_loadsNav->setPrompter(&m_prompter);
    const std::pair<Navigator::Button, const char*> hints[] = {
        {Navigator::Insert, "Вставка записи"},      {Navigator::Delete, "Удаление записи"},
        {Navigator::Edit, "Редактирование записи"}, {Navigator::Post, "Сохранение записи"},
        {Navigator::Cancel, "Отмена изменений"},
    };
    for (const auto& [which, hint] : hints)
        m_loadsNav->button(which)->setToolTip(QString::fromUtf8(hint));
    // A deleted load takes its schedules with it: the schedule list and the figures follow.
    connect(m_loadsNav, &Navigator::clicked, this, [this] { afterCommand(); });

    auto* layout = new QVBoxLayout(box);
    layout->addWidget(m_loadsNav);
    layout->addWidget(m_loadsGrid, 1);
    return box;
}

QGroupBox* LoadDispatcher::buildSchedules() {
    auto* box = new QGroupBox(m_ac ? QStringLiteral("Суточные графики нагрузки.")
                                   : QStringLiteral("Суточные графики."),
                              this);
    m_schedulesGrid = new BoundGrid(
        schedules(),
        {{QStringLiteral("SutGrafName"), QStringLiteral("Наименование суточного графика")}}, box);
    m_schedulesGrid->setObjectName(QStringLiteral("schedules"));
    // Schedules change only through the command buttons, never in the grid.
    m_schedulesGrid->setReadOnly(true);
    m_schedulesGrid->setPrompter(&m_prompter);
    m_schedulesGrid->setMinimumWidth(260);
    m_schedulesGrid->setMinimumHeight(gridHeight(m_schedulesGrid, kListRows));

    // Each entry supplies its key in m_commands, the button caption, the tooltip and the handler.
    const struct {
        Command id;
        const char* text;
        const char* hint;
        std::function<void()> run;
    } commands[] = {
        {Add, "Добавить...", "Добавить суточный график", [this] { addSchedule(); }},
        {Edit, "Редактировать...", "Редактировать суточный график", [this] { editSchedule(); }},
        {Delete, "Удалить", "Удалить суточный график", [this] { deleteSchedule(); }},
        {Copy, "Копировать...", "Создание копии суточного графика", [this] { copySchedule(); }},
        {Charts, "Графики...", "Просмотр суточных графиков нагрузки",
         [this] { showCharts(ChartKind::Schedules); }},
        {Diagrams, "Диаграммы...",
         "Просмотр диаграмм расчетных параметров суточных графиков нагрузки",
         [this] { showCharts(ChartKind::Diagrams); }},
    };
    auto* buttons = new QGridLayout;
    buttons->setSpacing(4);
    int n = 0;
    for (const auto& c : commands) {
        auto* b = new QPushButton(QString::fromUtf8(c.text), box);
        b->setToolTip(QString::fromUtf8(c.hint));
        b->setMinimumWidth(130);
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, c.run);
        m_commands[c.id] = b;
        // Buttons fill three rows column by column: n = 0..2 go to column 0 and n = 3..5 to column
        // 1. For example, Copy (n = 3) lands at row 0, column 1.
        buttons->addWidget(b, n % 3, n / 3);
        ++n;
    }
    // The stretch below the third row keeps the buttons at the top.
    buttons->setRowStretch(3, 1);
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(m_schedulesGrid, 1);
    layout->addLayout(buttons);
    return box;
}

QGroupBox* LoadDispatcher::buildFigures() {
    auto* box = new QGroupBox(QStringLiteral(" Расчетные параметры суточного графика "), this);
    // Object names of the four figure fields; updateFigures reads the same column names from the
    // schedule view.
    const char* names[] = {"Wp_sut", "Pnom30min", "Pmax10min", "Wp_pik"};
    auto* fields = new QGridLayout;
    for (int i = 0; i < 4; ++i) {
        m_figures[i] = readOnlyField(box, QString::fromLatin1(names[i]), kFieldWidth);
        m_figureLabels[i] = new QLabel(box);
        fields->addWidget(m_figureLabels[i], i, 0);
        fields->addWidget(m_figures[i], i, 1, Qt::AlignRight);
    }
    // Only the first label is fixed here; refreshState sets labels 1–3 according to the mode.
    m_figureLabels[0]->setText(kDailyEnergyLabel);
    auto* left = new QVBoxLayout;
    left->addLayout(fields);
    if (m_ac) {
        // The caption is long: it wraps beside its box instead of widening the window.
        m_sine = shownBox(QString(), box);
        m_sine->setObjectName(QStringLiteral("ClearSinus"));
        auto* caption = new QLabel(QStringLiteral("Наличие потребителей, требующих форму "
                                                  "выходного сигнала инвертора \"чистый синус\""),
                                   box);
        caption->setWordWrap(true);
        auto* sine = new QHBoxLayout;
        sine->addWidget(m_sine, 0, Qt::AlignTop);
        sine->addWidget(caption, 1);
        left->addLayout(sine);
    }
    // The first six lines of the monthly note (the columns shown here), each wrapped under
    // itself.
    QString html;
    // mid(0, 6) takes at most six lines. The 14-pixel left margin with a −14-pixel text indent
    // makes wrapped lines start under the text of their first line.
    for (const QString& line : monthlyNoteLines().mid(0, 6))
        html += QStringLiteral("<p style=\"margin: 0 0 3px 14px; text-indent: -14px;\">") +
                line.toHtmlEscaped() + QStringLiteral("</p>");
    auto* note = new QLabel(html, box);
    note->setObjectName(QStringLiteral("note"));
    note->setTextFormat(Qt::RichText);
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A wrapped label does not tell the layout its height: the column's width fixes it.
    note->setFixedWidth(kFiguresWidth);
    // The height for the fixed width, plus one line of slack.
    note->setMinimumHeight(note->heightForWidth(kFiguresWidth) + note->fontMetrics().height());
    left->addSpacing(8);
    left->addWidget(note);
    left->addStretch(1);

    // The monthly table differs between AC and DC modes, like the schedule view.
    View& monthly =
        m_dm.tbl(m_ac ? QStringLiteral("proj_gr_prm") : QStringLiteral("proj_gr12_prm"));
    const std::vector<GridColumn> columns = {
        {QStringLiteral("MonthName"), QStringLiteral("Месяц"), true, 80},
        {QStringLiteral("Period_dark"), QStringLiteral("Периоды суток, час."), true, 140},
        {QStringLiteral("Tsut_dark"), QStringLiteral("Tсут.бс, час."), true, 95},
        {QStringLiteral("Wsut_dark"), QStringLiteral("Wсут.бс, Вт*ч."), true, 105},
        {QStringLiteral("Tmax_dark"), QStringLiteral("Tмакс.бс, час."), true, 105},
        {QStringLiteral("Wmax_dark"), QStringLiteral("Wмакс.бс, Вт*ч"), true, 105}};
    m_monthlyGrid = new BoundGrid(monthly, columns, box);
    m_monthlyGrid->setObjectName(QStringLiteral("monthly"));
    m_monthlyGrid->setReadOnly(true);
    m_monthlyGrid->setPrompter(&m_prompter);
    m_monthlyGrid->horizontalHeader()->setStretchLastSection(false);
    // A whole year in view, every column whole: the grid is as wide as its columns, which widen
    // to their figures whenever the rows are read again.
    m_monthlyGrid->setFixedHeight(gridHeight(m_monthlyGrid, 12));
    const auto fitWidth = [this] { m_monthlyGrid->setFixedWidth(m_monthlyGrid->fittedWidth()); };
    // Each model reset refits the grid's width to its columns.
    connect(m_monthlyGrid->viewModel(), &QAbstractItemModel::modelReset, this, fitWidth);
    fitWidth();

    auto* right = new QVBoxLayout;
    right->addWidget(
        new QLabel(QStringLiteral("Параметры суточного графика \"без солнца\"."), box));
    right->addWidget(m_monthlyGrid);
    right->addStretch(1);

    auto* layout = new QHBoxLayout(box);
    layout->addLayout(left);
    layout->addSpacing(16);
    layout->addStretch(1);
    layout->addLayout(right);
    return box;
}

// Wraps any beforePost handler already on the view and calls it first. A refused name shows an
// error and throws Abort, which stops the post.
void LoadDispatcher::installLoadNameRule() {
    m_nameRule = std::make_shared<NameRule>();
    m_nameRule->prompter = &m_prompter;
    View& loads = m_dm.tblProj_Inv();
    loads.beforePost = [previous = loads.beforePost, rule = m_nameRule](View& v) {
        if (previous)
            previous(v);
        if (!rule->active)
            return;
        if (const auto e = loadNameRefusal(v[QStringLiteral("Nagr_Name")].asString())) {
            rule->prompter->error(*e);
            throw Abort{};
        }
    };
}

View& LoadDispatcher::schedules() const {
    return schedulesView(m_dm, m_ac);
}

// ParamNagr of the variant row selects the schedule dialog; with no variant row the mode is 0,
// which also keeps Charts disabled.
int LoadDispatcher::loadMode() const {
    View& var = m_dm.tblProj1();
    return var.isEmpty() ? 0 : var[QStringLiteral("ParamNagr")].asInteger();
}

// Replaces a default dialog; modes outside 0..2 are ignored.
void LoadDispatcher::setScheduleDialog(int mode, ScheduleDialog dialog) {
    if (mode >= 0 && mode < 3)
        m_dialogs[mode] = std::move(dialog);
}

// Returns an empty function and shows kNoDialog when the mode is outside 0..2 or its slot is
// empty; every caller stops on an empty result.
LoadDispatcher::ScheduleDialog LoadDispatcher::dialogFor(int mode) {
    const ScheduleDialog d = mode >= 0 && mode < 3 ? m_dialogs[mode] : ScheduleDialog{};
    if (!d)
        m_prompter.error(kNoDialog);
    return d;
}

// Charts and Diagrams are enabled only when a viewer is set, so the buttons are updated at once.
void LoadDispatcher::setChartViewer(ChartViewer viewer) {
    m_viewer = std::move(viewer);
    updateButtons();
}

// Clears the DC flag before the modal loop; tryClose sets it when a DC window closes.
void LoadDispatcher::run() {
    m_dcChanged = false;
    exec();
}

// In AC mode, moves to the first load that has a schedule. If no load has one, the last load stays
// current; with no loads the loop does not run. Then the first schedule and the first monthly row
// are selected.
void LoadDispatcher::prepareForTour() {
    if (m_ac) {
        View& loads = m_dm.tblProj_Inv();
        for (int r = 0; r < loads.recordCount(); ++r) {
            loads.moveTo(r);
            if (!schedules().isEmpty())
                break;
        }
    }
    schedules().first();
    m_dm.tbl(m_ac ? QStringLiteral("proj_gr_prm") : QStringLiteral("proj_gr12_prm")).first();
    refreshState();
}

// Turned on before refreshState so that every post while the window is shown is checked.
void LoadDispatcher::showEvent(QShowEvent* event) {
    if (m_nameRule)
        m_nameRule->active = true;
    refreshState();
    QDialog::showEvent(event);
}

void LoadDispatcher::hideEvent(QHideEvent* event) {
    if (m_nameRule)
        m_nameRule->active = false;
    QDialog::hideEvent(event);
}

void LoadDispatcher::refreshState() {
    const ScheduleInputs in = readScheduleInputs(m_dm, m_ac);
    if (m_ac) {
        // In AC mode the power labels carry the minute counts read from the inputs; DC mode uses
        // fixed captions.
        m_figureLabels[1]->setText(nominalPowerLabel(in.nomMinutes));
        m_figureLabels[2]->setText(maximumPowerLabel(in.maxMinutes));
        m_figureLabels[3]->setText(kPeakPowerLabel);
    } else {
        m_figureLabels[1]->setText(QStringLiteral("Номинальная мощность (не менее 30 минут), Вт:"));
        m_figureLabels[2]->setText(
            QStringLiteral("Максимальная мощность (не более 10 минут), Вт:"));
        m_figureLabels[3]->setText(QStringLiteral("Пиковая мощность (6 секунд), Вт:"));
    }
    m_region->setText(in.region);
    // Shows the start of a long region name.
    m_region->setCursorPosition(0);
    m_dailyCycle->setChecked(in.dailyCycle);
    View& var = m_dm.tblProj1();
    m_k->setText(var.isEmpty() ? QString() : var[QStringLiteral("KolHourWithoutSun")].asString());
    // The hours field and its label are disabled whenever the daily-cycle flag is set.
    m_kLabel->setEnabled(!in.dailyCycle);
    m_k->setEnabled(!in.dailyCycle);
    m_schedulesGrid->fitColumns();
    m_monthlyGrid->fitColumns();
    // Refits the width after fitColumns has resized the columns.
    m_monthlyGrid->setFixedWidth(m_monthlyGrid->fittedWidth());
    updateFigures();
    updateButtons();
}

void LoadDispatcher::updateButtons() {
    View& s = schedules();
    View& loads = m_dm.tblProj_Inv();
    // While a new load is typed its schedules are not there yet.
    const bool inserting = m_ac && loads.state() == ViewState::Insert;
    const bool hasSchedule = !s.isEmpty() && !inserting;
    // In AC mode Add needs at least one load; in DC mode it is always enabled.
    m_commands[Add]->setEnabled(!m_ac || !loads.isEmpty());
    for (const Command c : {Edit, Delete, Copy})
        m_commands[c]->setEnabled(hasSchedule);
    // Charts also needs a non-zero load mode; both chart commands need a viewer.
    m_commands[Charts]->setEnabled(hasSchedule && loadMode() != 0 && bool(m_viewer));
    m_commands[Diagrams]->setEnabled(hasSchedule && bool(m_viewer));
}

void LoadDispatcher::updateFigures() {
    View& s = schedules();
    // Same condition as hasSchedule in updateButtons: the fields go blank while a new load is
    // being inserted.
    const bool any = !s.isEmpty() && !(m_ac && m_dm.tblProj_Inv().state() == ViewState::Insert);
    const auto text = [&](const char* column) {
        return any ? s[QString::fromLatin1(column)].asString() : QString();
    };
    m_figures[0]->setText(text("Wp_sut"));
    m_figures[1]->setText(text("Pnom30min"));
    m_figures[2]->setText(text("Pmax10min"));
    m_figures[3]->setText(text("Wp_pik"));
    m_from->setText(text("MonthName1"));
    m_to->setText(text("MonthName2"));
    if (m_sine)
        m_sine->setChecked(any && s[QStringLiteral("ClearSinus")].asBoolean());
}

// Always true in DC mode. Commits any open cell editor and posts a pending load edit. A failed
// commit or post, including a DbError whose message is shown, returns false, and every caller then
// drops its command.
bool LoadDispatcher::settleLoads() {
    if (!m_ac)
        return true;
    View& loads = m_dm.tblProj_Inv();
    if (!m_loadsGrid->commitEditor())
        return false;
    if (!loads.isEditing())
        return true;
    try {
        return loads.post();
    } catch (const DbError& e) {
        m_prompter.error(e.message());
        return false;
    }
}

void LoadDispatcher::afterCommand() {
    // A cancelled consumer dialog may have left its edits; the aggregates follow them.
    if (m_ac && !m_dm.tblProj_Inv().isEditing())
        refreshLoadAggregates(m_dm);
    updateFigures();
    updateButtons();
}

void LoadDispatcher::addSchedule() {
    // The enabled state is read after settling, so a post that changed it is taken into account.
    if (!settleLoads() || !m_commands[Add]->isEnabled())
        return;
    const int mode = loadMode();
    const ScheduleDialog dialog = dialogFor(mode);
    if (!dialog)
        return;
    View& s = schedules();
    // The cursor goes back here whenever nothing is stored.
    const Bookmark back = s.bookmark();
    const ScheduleInputs in = readScheduleInputs(m_dm, m_ac);
    ScheduleDraft d = newScheduleDraft(m_dm, m_ac);
    if (mode == 2) {
        // The consumers hang from the schedule row: it exists while the dialog runs, and goes
        // with them when the dialog is cancelled.
        bool stored = false;
        {
            Transaction tr(m_dm.store());
            // The blank row is appended inside the transaction before the dialog runs. Commit
            // happens only if the append, the dialog and the edit all succeed; otherwise the block
            // ends uncommitted. otherSchedules gets true in every call where the current row is
            // the schedule under edit.
            if (ses::appendBlankSchedule(m_dm, m_ac, d) && dialog(d, in, otherSchedules(s, true)) &&
                ses::editSchedule(m_dm, m_ac, d)) {
                tr.commit();
                stored = true;
            }
        }
        if (!stored)
            s.gotoBookmark(back);
    } else if (dialog(d, in, otherSchedules(s, false))) {
        ses::addSchedule(m_dm, m_ac, d);
    }
    afterCommand();
}

void LoadDispatcher::editSchedule() {
    if (!settleLoads() || schedules().isEmpty())
        return;
    const ScheduleDialog dialog = dialogFor(loadMode());
    if (!dialog)
        return;
    View& s = schedules();
    const ScheduleInputs in = readScheduleInputs(m_dm, m_ac);
    // The draft is read from the current schedule row.
    ScheduleDraft d = loadSchedule(m_dm, s, m_ac);
    if (dialog(d, in, otherSchedules(s, true)))
        ses::editSchedule(m_dm, m_ac, d);
    afterCommand();
}

void LoadDispatcher::deleteSchedule() {
    if (!settleLoads() || schedules().isEmpty())
        return;
    if (!m_prompter.question(QStringLiteral("Удалить суточный график?")))
        return;
    // Deletes the current schedule only after the user confirms.
    ses::deleteSchedule(m_dm, m_ac);
    afterCommand();
}

void LoadDispatcher::copySchedule() {
    if (!settleLoads() || schedules().isEmpty())
        return;
    View& s = schedules();
    // The free range is checked first, so without one the user is never asked for a name.
    const auto range = freeMonthRange(scheduleSummaries(s));
    if (!range) {
        m_prompter.error(kNoFreeMonths);
        return;
    }
    const ScheduleDialog dialog = dialogFor(loadMode());
    if (!dialog)
        return;
    m_prompter.information(kCopyNotice);
    // The proposed name is the current name plus "_1"; for example, "Winter" becomes "Winter_1".
    QString name = s[QStringLiteral("SutGrafName")].asString() + QStringLiteral("_1");
    // Repeats until a name passes scheduleNameRefusal or the user cancels, which ends the copy.
    // Each refusal is shown, and the prompt returns with the text typed last.
    for (;;) {
        const std::optional<QString> typed = m_prompter.textInput(kCopyCaption, kCopyPrompt, name);
        if (!typed)
            return;
        name = *typed;
        const auto refusal = scheduleNameRefusal(name);
        if (!refusal)
            break;
        m_prompter.error(*refusal);
    }
    // The copy gets a free range at once; its dialog then lets the user choose the range (and
    // type what a schedule by parameters needs for new months) before anything is kept.
    const Bookmark back = s.bookmark();
    bool stored = false;
    {
        Transaction tr(m_dm.store());
        std::optional<int> key;
        {
            WaitCursor wait;
            // An empty key means no copy was made; the transaction is then left without commit.
            key = ses::copySchedule(m_dm, m_ac, name, range->first, range->second);
        }
        if (key) {
            const ScheduleInputs in = readScheduleInputs(m_dm, m_ac);
            ScheduleDraft d = loadSchedule(m_dm, s, m_ac);
            // Commit happens only if the dialog is accepted and the edit succeeds; otherwise the
            // cursor returns to the bookmark.
            if (dialog(d, in, otherSchedules(s, true)) && ses::editSchedule(m_dm, m_ac, d)) {
                tr.commit();
                stored = true;
            }
        }
    }
    if (!stored)
        s.gotoBookmark(back);
    afterCommand();
}

// DC mode uses a fixed caption; AC mode includes the current load's name.
QString scheduleChartCaption(TDataModule1& dm, bool ac) {
    if (!ac)
        return QStringLiteral("Нагрузка постоянного напряжения АБ.");
    return QStringLiteral("Нагрузка переменного напряжения: %1.")
        .arg(dm.tblProj_Inv()[QStringLiteral("Nagr_Name")].asString());
}

QString LoadDispatcher::chartCaption() const {
    return scheduleChartCaption(m_dm, m_ac);
}

void LoadDispatcher::showCharts(ChartKind kind) {
    if (!m_viewer || !settleLoads() || schedules().isEmpty())
        return;
    // The third argument is "220" in AC mode and "12" otherwise.
    m_viewer(kind, chartCaption(), m_ac ? QStringLiteral("220") : QStringLiteral("12"));
}

// Settles the loads, checks closeRefusal, stores the DC figures, then accepts. Any refusal keeps
// the window open and returns false.
bool LoadDispatcher::tryClose() {
    if (!settleLoads())
        return false;
    if (const auto refusal = closeRefusal(m_dm, m_ac)) {
        m_prompter.error(*refusal);
        return false;
    }
    // Only DC mode records whether storeDcFigures changed anything.
    if (!m_ac)
        m_dcChanged = storeDcFigures(m_dm);
    // accept() is used even when reached from reject(), so exec() reports the dialog as accepted.
    QDialog::accept();
    return true;
}

// The Close button, Escape and closing the window all arrive here and close only if tryClose
// allows it.
void LoadDispatcher::reject() {
    tryClose();
}

} // namespace ses
