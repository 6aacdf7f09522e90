/*
 * Builds the program's main window and carries out its commands. The menus and the two tool bar
 * rows are built from the command table, with one action per available command. Every action leads
 * to run(), which mostly opens a dialog made on first use and kept as a child of the window. run()
 * then calls refreshAll() to redo the caption, the scheme picture, the shortfall notes and the
 * enabled state of every command. The centre shows the variant list, tabs of grids and field
 * panels bound to the variant, load and array views, and the scheme panel. Listeners on the
 * variant and project views keep these in step between commands. The variant edit, the two load
 * dispatchers and the inverter choice run through recalculateAfter(), so the variant's derived
 * parameters are recomputed after them.
 */
#include "app/ui/main_form.h"

#include "app/battery_choice.h"
#include "app/recalc.h"
#include "app/sizing_apply.h"
#include "app/ui/about_form.h"
#include "app/ui/com_par_var_form.h"
#include "app/ui/field_panel.h"
#include "app/ui/master_var_form.h"
#include "app/ui/open_form.h"
#include "app/ui/other_kind.h"
#include "app/ui/param_form.h"
#include "app/ui/proj_form.h"
#include "app/ui/var_form.h"
#include "app/ui/var_report_form.h"
#include "app/variant_report.h"
#include "cost/ui/cost_form.h"
#include "document/document_report_writer.h"
#include "lib/entry.h"
#include "load/ui/chart_viewers.h"
#include "load/ui/dsp_nagr_form.h"
#include "load/ui/ep_chooser.h"
#include "load/ui/nagr_dop_form.h"
#include "load/ui/s_sut_ep_form.h"
#include "load/ui/s_sut_form.h"
#include "refbooks/catalog_form.h"
#include "refbooks/temp_ab_form.h"
#include "reports/scheme_store.h"
#include "reports/ui/com_shem_form.h"
#include "reports/ui/com_spec_form.h"
#include "reports/ui/scheme_view.h"
#include "reports/ui/shema_form.h"
#include "reports/ui/spec_form.h"
#include "reports/ui/test_var_form.h"
#include "reports/ui/view_sp_form.h"
#include "simulation/ui/simulation_form.h"
#include "simulation/ui/sizing_form.h"
#include "solar/sizing_store.h"
#include "solar/ui/anal_sb_form.h"
#include "solar/ui/control_form.h"
#include "solar/ui/kproiz_form.h"
#include "solar/ui/sel_sp_form.h"
#include "solar/ui/spr_k_form.h"
#include "solar/ui/sun_day_form.h"
#include "solar/ui/vurab_form.h"
#include "storage/ui/akb_form.h"
#include "storage/ui/anal_akb_form.h"
#include "storage/ui/anal_inv_form.h"
#include "storage/ui/inv_form.h"
#include "storage/ui/kabel_form.h"
#include "storage/ui/prot_form.h"
#include "storage/ui/view_akb_form.h"
#include "widgets/bound_grid.h"
#include "widgets/help_viewer.h"
#include "widgets/look.h"
#include "widgets/number_field.h"
#include "widgets/step_buttons.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

namespace ses {

namespace {

// A grid under its title, as every tab page lists its tables. The grid's name column takes the
// spare width.
QWidget* titledGrid(const QString& title, BoundGrid* grid, QWidget* parent) {
    // Lays the bold title above the grid with no margins.
    auto* box = new QWidget(parent);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    auto* label = new QLabel(title, box);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    l->addWidget(label);
    // The grid takes the box's spare height. Its floor, set below, adds the header height, two
    // rows and two frame widths, e.g. 24 + 2 × 22 + 2 × 1 = 70 px.
    l->addWidget(grid, 1);
    // Two rows under the header at the least, so that the main window fits a 1366 x 768 screen.
    grid->setMinimumHeight(grid->horizontalHeader()->sizeHint().height() +
                           2 * grid->verticalHeader()->defaultSectionSize() +
                           2 * grid->frameWidth());
    return box;
}

// Shows a read-only text in a group box, drawn on the window colour so it reads as a label rather
// than an editor, and never taller than 96 px.
QWidget* noteBox(const QString& text, QWidget* parent) {
    auto* box = new QGroupBox(QStringLiteral("Примечание."), parent);
    auto* l = new QVBoxLayout(box);
    auto* note = new QPlainTextEdit(text, box);
    note->setReadOnly(true);
    note->setFrameShape(QFrame::NoFrame);
    // Example for the minimum below: line spacing 16, margin 4 and frame 0 give 2 × 16 + 2 × 4 + 0
    // = 40 px.
    note->setMaximumHeight(96);
    // Two lines at the least; a longer note scrolls when the window is small.
    note->setMinimumHeight(2 * note->fontMetrics().lineSpacing() +
                           2 * int(note->document()->documentMargin()) + 2 * note->frameWidth());
    QPalette p = note->palette();
    p.setColor(QPalette::Base, box->palette().color(QPalette::Window));
    note->setPalette(p);
    l->addWidget(note);
    return box;
}

// Stacks the parts top to bottom with their stretch factors. A part with 0 keeps its own height,
// and the others share what is left in proportion, as 2, 2, 2 on the load tab.
QWidget* page(QWidget* parent, std::initializer_list<std::pair<QWidget*, int>> parts) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(6, 6, 6, 6);
    for (const auto& [part, stretch] : parts)
        l->addWidget(part, stretch);
    return w;
}

// The tool bar repeats the menu commands under shorter names; the full text is their hint.
QString toolText(Command c) {
    // Commands without a short name give an empty text, and buildMenus() then leaves the action's
    // icon text alone.
    switch (c) {
    case Command::VarAdd:
        return QStringLiteral("Добавить вариант");
    case Command::VarWizard:
        return QStringLiteral("Мастер");
    case Command::VarEdit:
        return QStringLiteral("Параметры варианта");
    case Command::LoadAc:
        return QStringLiteral("Нагрузки ~");
    case Command::LoadDc:
        return QStringLiteral("Нагрузки =");
    case Command::VarDelete:
        return QStringLiteral("Удалить вариант");
    case Command::VarTest:
        return QStringLiteral("Тест");
    case Command::VarScheme:
        return QStringLiteral("Схема варианта");
    case Command::VarGeneration:
        return QStringLiteral("Выработка");
    case Command::VarSimulation:
        return QStringLiteral("Моделирование");
    case Command::VarSizing:
        return QStringLiteral("Надежность");
    case Command::VarSpec:
        return QStringLiteral("Спецификация");
    case Command::VarReport:
        return QStringLiteral("Отчет");
    case Command::LoadMonthly:
        return QStringLiteral("По месяцам");
    case Command::InvSelect:
        return QStringLiteral("Инверторы");
    case Command::SbSelect:
        return QStringLiteral("Солнечная батарея");
    case Command::SbScheme:
        return QStringLiteral("Схема СБ");
    case Command::CtrlSelect:
        return QStringLiteral("Контроллеры");
    case Command::AkbSelect:
        return QStringLiteral("АБ");
    case Command::AkbScheme:
        return QStringLiteral("Схема АБ");
    case Command::CableSelect:
        return QStringLiteral("Кабели");
    case Command::BreakerSelect:
        return QStringLiteral("Автоматы");
    case Command::FuseSelect:
        return QStringLiteral("Предохранители");
    default:
        return {};
    }
}

} // namespace

// Shows a long operation on the tool bar's progress bar and holds the wait cursor from start() to
// finish().
class TMainForm::Progress : public ProgressSink {
public:
    explicit Progress(QProgressBar* bar) : m_bar(bar) {}
    void start(int maximum) override {
        m_bar->setRange(0, maximum);
        m_bar->setValue(0);
        // m_cursor records that the override cursor was pushed, so finish() pops it only once, and
        // only after a start().
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursor = true;
    }
    void step() override {
        // Steps past the maximum stay at it. The bar is repainted at once, so each step shows even
        // while the caller keeps the event loop busy.
        m_bar->setValue(std::min(m_bar->value() + 1, m_bar->maximum()));
        m_bar->repaint();
    }
    void finish() override {
        // The bar is shown full and then emptied, ready for the next operation.
        m_bar->setValue(m_bar->maximum());
        m_bar->setValue(0);
        if (m_cursor)
            QApplication::restoreOverrideCursor();
        m_cursor = false;
    }

private:
    QProgressBar* m_bar;
    bool m_cursor = false;
};

// Only the commands listed here get an action, a menu entry or a button. buildMenus() passes over
// every other entry of the command table, and action() returns null for it.
bool TMainForm::commandAvailable(Command c) {
    switch (c) {
    case Command::ProjCreate:
    case Command::ProjOpen:
    case Command::ProjEdit:
    case Command::ProjDelete:
    case Command::ProjSaveAs:
    case Command::VarAdd:
    case Command::VarWizard:
    case Command::VarEdit:
    case Command::VarDelete:
    case Command::VarSaveAs:
    case Command::DefaultVariant:
    case Command::LoadAc:
    case Command::LoadDc:
    case Command::LoadMonthly:
    case Command::InvAnalysis:
    case Command::InvSelect:
    case Command::SbCoefficients:
    case Command::SbSelect:
    case Command::VarSizing:
    case Command::VarCost:
    case Command::CtrlSelect:
    case Command::AkbAnalysis:
    case Command::AkbSelect:
    case Command::AkbScheme:
    case Command::VarScheme:
    case Command::VarGeneration:
    case Command::VarSimulation:
    case Command::VarTest:
    case Command::SbAnalysis:
    case Command::SbScheme:
    case Command::CompareSchemes:
    case Command::CompareSpecs:
    case Command::CompareParams:
    case Command::VarSpec:
    case Command::VarReport:
    case Command::CableSelect:
    case Command::BreakerSelect:
    case Command::FuseSelect:
    case Command::RefLossCoefficients:
    case Command::RefDaylight:
    case Command::RefBatteryRooms:
    case Command::Settings:
    case Command::RefInverters:
    case Command::RefInvChargers:
    case Command::RefBatteries:
    case Command::RefPanels:
    case Command::RefControllers:
    case Command::RefWires:
    case Command::RefInvCables:
    case Command::RefBreakers:
    case Command::RefFuses:
    case Command::RefJumpers:
    case Command::RefConnectors:
    case Command::RefRegions:
    case Command::RefTempCoefficients:
    case Command::RefChargeVoltages:
    case Command::RefSchedules:
    case Command::RefAcSchedules:
    case Command::RefDcSchedules:
    case Command::RefAcConsumers:
    case Command::RefDcConsumers:
    case Command::Help:
    case Command::About:
    case Command::Exit:
        return true;
    default:
        return false;
    }
}

// The widgets are built before the listeners are added and before refreshAll() runs, since the
// listener callbacks and refreshAll() use the scheme pane, the labels and the actions.
TMainForm::TMainForm(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_dm(dm), m_prompter(prompter), m_shell(dm, prompter) {
    setObjectName(QStringLiteral("TMainForm"));
    buildMenus();
    buildCentre();
    statusBar()->showMessage(QString());
    installHelpKey(this, 0);
    // Every change of the variant view except a state change redraws the reasons and the command
    // states through onVariantChanged().
    m_variantListener = m_dm.tblProj1().addListener([this](View&, View::Change c) {
        if (c != View::Change::State)
            onVariantChanged();
    });
    // Any change of the project view re-titles the window.
    m_projectListener = m_dm.tblProj0().addListener([this](View&, View::Change) { setCaption(); });
    refreshAll();
}

// The listeners capture this window, so they are removed before it goes away.
TMainForm::~TMainForm() {
    m_dm.tblProj1().removeListener(m_variantListener);
    m_dm.tblProj0().removeListener(m_projectListener);
}

// Returns null for a command that commandAvailable() left out.
QAction* TMainForm::action(Command c) const {
    const auto it = m_actions.find(c);
    return it == m_actions.end() ? nullptr : it->second;
}

// Makes one action per available command, in command-table order. Each action goes into its menu,
// which is created on its first command, or straight onto the menu bar for the exit entry.
// Commands marked for the tool bar are also put on the current row.
void TMainForm::buildMenus() {
    // Two rows, so that every button stays in view on a 1366 px wide screen: the project, its
    // variants and loads above; the equipment, the help and the progress below.
    const auto makeToolBar = [this](const QString& title, const QString& name) {
        // Tool bars are fixed in place and show text only; the short names come from toolText().
        auto* bar = addToolBar(title);
        bar->setObjectName(name);
        bar->setMovable(false);
        bar->setFloatable(false);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return bar;
    };
    QToolBar* tools = makeToolBar(QStringLiteral("Команды"), QStringLiteral("commands"));
    QToolBar* equipment = nullptr;
    // Tracks the menu of the last button added, so a separator falls between menu groups on the
    // same row.
    Menu lastToolMenu = Menu::Project;
    // The simulation needs the whole station chosen: its button closes the equipment row, before
    // the help (the upper row has no room left on a 1366 px wide screen).
    QAction* simulation = nullptr;
    for (const CommandDef& d : commandTable()) {
        if (!commandAvailable(d.id))
            continue;
        auto* a = new QAction(d.text, this);
        // The short name becomes the button text, while the menu keeps the full text.
        if (const QString shortText = toolText(d.id); !shortText.isEmpty())
            a->setIconText(shortText);
        // The hint and the status text are the menu text without its ellipsis.
        a->setStatusTip(QString(d.text).remove(QStringLiteral("...")));
        a->setToolTip(QString(d.text).remove(QStringLiteral("...")));
        // The command id is captured by value, because d is a loop reference.
        connect(a, &QAction::triggered, this, [this, id = d.id] { run(id); });
        m_actions[d.id] = a;
        if (d.menu == Menu::ExitMenu) {
            menuBar()->addAction(a);
        } else {
            // A reference into m_menus, so a menu made here is stored for its later commands and
            // for updateCommands().
            QMenu*& menu = m_menus[d.menu];
            if (!menu)
                menu = menuBar()->addMenu(menuTitle(d.menu));
            menu->addAction(a);
        }
        // The simulation action is held back, whatever its tool bar flag, and placed later.
        if (d.id == Command::VarSimulation) {
            simulation = a;
        } else if (d.toolBar) {
            // At the first help command bound for the tool bar, the held simulation closes the
            // equipment row after a separator.
            if (d.menu == Menu::HelpMenu && simulation && equipment) {
                equipment->addSeparator();
                equipment->addAction(simulation);
                simulation = nullptr;
            }
            // The first inverter command opens the second row. addToolBarBreak() starts a new
            // line, and tools now points at the new bar, so every later button lands there.
            if (d.menu == Menu::Inverter && !equipment) {
                addToolBarBreak();
                equipment =
                    makeToolBar(QStringLiteral("Оборудование"), QStringLiteral("equipment"));
                tools = equipment;
            } else if (d.menu != lastToolMenu && !tools->actions().isEmpty()) {
                tools->addSeparator();
            }
            lastToolMenu = d.menu;
            tools->addAction(a);
        }
    }
    // Sets the F1 key and replaces the hints taken from the command texts for a few commands. This
    // runs after the loop, so it overrides the loop's settings.
    action(Command::Help)->setShortcut(QKeySequence(Qt::Key_F1));
    action(Command::AkbSelect)->setToolTip(QStringLiteral("Выбор аккумуляторной батареи системы"));
    action(Command::AkbScheme)
        ->setToolTip(QStringLiteral("Просмотр схемы (токов, перемычек) аккумуляторной батареи"));
    action(Command::CableSelect)->setToolTip(QStringLiteral("Выбор кабелей и проводов системы"));
    action(Command::VarTest)->setToolTip(QStringLiteral("Тестирование текущего варианта расчета"));
    action(Command::VarTest)
        ->setStatusTip(QStringLiteral("Тестирование текущего варианта расчета"));
    // The progress label and bar go on the last row built, after its buttons.
    tools->addSeparator();
    auto* processLabel = new QLabel(QStringLiteral(" Процесс: "), tools);
    tools->addWidget(processLabel);
    m_progressBar = new QProgressBar(tools);
    m_progressBar->setObjectName(QStringLiteral("progress"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedWidth(220);
    tools->addWidget(m_progressBar);
    // The same sink is lent to the project and variant copies in run(); the window keeps ownership
    // of it.
    m_progress = std::make_unique<Progress>(m_progressBar);
}

// Lays out the centre: the variant list on the left, the tabs in the middle and the scheme panel
// on the right. Every grid and panel is bound to one of the views taken here and shows what that
// view holds.
void TMainForm::buildCentre() {
    View& variant = m_dm.tblProj1();
    View& loads = m_dm.tblProj_Inv();
    View& arrays = m_dm.tblProj_Mas();
    // The two schedule views are looked up by table name.
    View& schedules = m_dm.tbl(QStringLiteral("proj_graf0"));
    View& dcSchedules = m_dm.tbl(QStringLiteral("proj_graf12_0"));

    // Left: the variants of the current project.
    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 4, 4);
    auto* leftTitle = new QLabel(QStringLiteral("Варианты расчета"), left);
    QFont bold = leftTitle->font();
    bold.setBold(true);
    leftTitle->setFont(bold);
    m_variantList = new BoundGrid(
        variant, {{QStringLiteral("VarName"), QStringLiteral("Вариант расчета"), true, 0, true}},
        left);
    leftLayout->addWidget(leftTitle);
    leftLayout->addWidget(m_variantList, 1);

    // Centre: the tabs.
    m_tabs = new QTabWidget(this);
    const std::vector<GridColumn> scheduleColumns = {
        {QStringLiteral("SutGrafName"), QStringLiteral("Суточный график"), true, 150, true},
        {QStringLiteral("MonthName1"), QStringLiteral("Месяц (от)"), true, 80},
        {QStringLiteral("MonthName2"), QStringLiteral("Месяц (до)"), true, 80},
        {QStringLiteral("Wp_sut"), QStringLiteral("Wсут., Вт*ч"), true, 80},
        {QStringLiteral("Pnom30min"), QStringLiteral("Pном., Вт"), true, 70},
        {QStringLiteral("Pmax10min"), QStringLiteral("Pмакс., Вт"), true, 70},
        {QStringLiteral("Wp_pik"), QStringLiteral("Рпик., Вт"), true, 70}};
    // AC schedules show one more column than DC ones: whether the load needs a pure sine.
    std::vector<GridColumn> acScheduleColumns = scheduleColumns;
    acScheduleColumns.push_back(
        {QStringLiteral("ClearSinus"), QStringLiteral("Чистый синус"), true, 0});
    // The load tab has three grids that share the spare height equally, with the note at its own
    // height below.
    m_tabs->addTab(
        page(
            m_tabs,
            {{titledGrid(
                  QStringLiteral("Нагрузки переменного напряжения."),
                  new BoundGrid(
                      loads,
                      {{QStringLiteral("Nagr_Name"), QStringLiteral("Наименование нагрузки"), true,
                        200, true},
                       {QStringLiteral("Pnom30min"), QStringLiteral("Pном., Вт"), true, 70},
                       {QStringLiteral("Pmax10min"), QStringLiteral("Pмакс., Вт"), true, 70},
                       {QStringLiteral("Ppik"), QStringLiteral("Pпик., Вт"), true, 70},
                       {QStringLiteral("ClearSinus"), QStringLiteral("Чистый синус"), true, 0}},
                      m_tabs),
                  m_tabs),
              2},
             {titledGrid(QStringLiteral("Суточные графики нагрузки переменного напряжения."),
                         new BoundGrid(schedules, acScheduleColumns, m_tabs), m_tabs),
              2},
             {titledGrid(QStringLiteral("Суточные графики нагрузки постоянного напряжения."),
                         new BoundGrid(dcSchedules, scheduleColumns, m_tabs), m_tabs),
              2},
             {noteBox(QStringLiteral(
                          "Pном. - номинальная мощность (наибольшая мощность, длящаяся не менее "
                          "заданного времени), Pмакс. - максимальная мощность, Pпик. - пиковая "
                          "(пусковая, до 6 с) мощность, Wсут. - суточное потребление "
                          "электроэнергии. \"+\" в столбце \"Чистый синус\" означает, что нагрузке "
                          "нужен инвертор с синусоидальным выходным напряжением. Суточные графики "
                          "показаны для нагрузки, выделенной в верхней таблице."),
                      m_tabs),
              0}}),
        QStringLiteral("Нагрузка"));

    // The inverter tab reads the same load view as the load grid: one row per AC load, with the
    // inverter chosen for it.
    m_tabs->addTab(
        page(
            m_tabs,
            {{titledGrid(
                  QStringLiteral("Параметры инверторов."),
                  new BoundGrid(
                      loads,
                      // Titles on two lines, units under names: the ten columns fit the tab.
                      {{QStringLiteral("Nagr_Name"), QStringLiteral("Нагрузка"), true, 120, true},
                       {QStringLiteral("Company_Inv"), QStringLiteral("Компания"), true, 100},
                       {QStringLiteral("Name_Inv"), QStringLiteral("Тип"), true, 80},
                       {QStringLiteral("Pnom_Inv"), QStringLiteral("Рном,\nВт"), true},
                       {QStringLiteral("Pmax_Inv"), QStringLiteral("Рмакс,\nВт"), true},
                       {QStringLiteral("Ppik_Inv"), QStringLiteral("Рпик.,\nВт"), true},
                       {QStringLiteral("Uvh_Inv"), QStringLiteral("Uвх.,\nВ"), true},
                       {QStringLiteral("Uvuh_Inv"), QStringLiteral("Uвых.,\nВ"), true},
                       {QStringLiteral("Forma_Inv"), QStringLiteral("Форма\nсигнала"), true},
                       {QStringLiteral("Kpd_Inv"), QStringLiteral("КПД,\nо.е."), true}},
                      m_tabs),
                  m_tabs),
              1},
             {noteBox(QStringLiteral("Для каждой нагрузки переменного напряжения показан выбранный "
                                     "инвертор: номинальная, максимальная и пиковая мощности, "
                                     "входное (напряжение АБ) и выходное напряжения, форма "
                                     "выходного сигнала и КПД в относительных единицах. Пустая "
                                     "строка означает, что инвертор еще не выбран."),
                      m_tabs),
              0}}),
        QStringLiteral(" Инвертор"));

    // The battery-panel fields are read from the current variant's row.
    auto* sbFields =
        new FieldPanel(variant,
                       {{QStringLiteral("Pras_SP"), QStringLiteral("Требуемая мощность СБ, Вт:")},
                        {QStringLiteral("B"), QStringLiteral("Оптимальный угол наклона, град.:")},
                        {QStringLiteral("Company_SP"), QStringLiteral("Компания:")},
                        {QStringLiteral("Tip_SP"), QStringLiteral("Тип панели:")},
                        {QStringLiteral("Pnom_SP"), QStringLiteral("Wp панели, Вт:")},
                        {QStringLiteral("Unom_SP"), QStringLiteral("Uном. панели, В:")},
                        {QStringLiteral("Voc_SP"), QStringLiteral("Uxx, В:")},
                        {QStringLiteral("Isc_SP"), QStringLiteral("Iкз, А:")},
                        {QStringLiteral("Vmp_SP"), QStringLiteral("Up, В:")},
                        {QStringLiteral("Imp_SP"), QStringLiteral("Ip, А:")},
                        {QStringLiteral("S_SP"), QStringLiteral("S, мм:")},
                        {QStringLiteral("H_SP"), QStringLiteral("H, мм:")},
                        {QStringLiteral("KolTotal_SP"), QStringLiteral("Количество панелей, шт.:")},
                        {QStringLiteral("PTotal_SP"), QStringLiteral("Мощность СБ, Вт:")},
                        {QStringLiteral("ITotal_SP"), QStringLiteral("Ток СБ, А:")}},
                       3, m_tabs);
    // Both labels start without text and are filled by showReasons() after every command and
    // variant change.
    m_sbWhy = new QLabel(m_tabs);
    m_sbWhy->setObjectName(QStringLiteral("sbGoverns"));
    m_sbShort = new QLabel(m_tabs);
    m_sbShort->setObjectName(QStringLiteral("sbShortfall"));
    showShortfall(m_sbShort, {});
    m_tabs->addTab(
        page(m_tabs,
             {{sbFields, 0},
              {m_sbWhy, 0},
              {m_sbShort, 0},
              {titledGrid(
                   QStringLiteral("Массивы солнечных панелей."),
                   new BoundGrid(
                       arrays,
                       {{QStringLiteral("NameMassive"), QStringLiteral("Массив"), true, 140, true},
                        {QStringLiteral("Ugol_Orient"), QStringLiteral("А, град."), true, 70},
                        {QStringLiteral("Ugol_Nakl"), QStringLiteral("В, град."), true, 70},
                        {QStringLiteral("Kproiz"), QStringLiteral("Kпр, о.е."), true, 70},
                        {QStringLiteral("KolMas"), QStringLiteral("Кол-во, шт."), true, 80},
                        {QStringLiteral("Pmas"), QStringLiteral("Pсп, Вт"), true, 70},
                        {QStringLiteral("Imas"), QStringLiteral("Iсп, А"), true, 70}},
                       m_tabs),
                   m_tabs),
               1},
              {noteBox(
                   QStringLiteral("Требуемая мощность и оптимальный угол наклона рассчитываются "
                                  "по нагрузке варианта. Uxx - напряжение холостого хода, Iкз - "
                                  "ток короткого замыкания, Up и Ip - напряжение и ток в рабочей "
                                  "точке панели. А - угол ориентации массива (180 - юг), В - угол "
                                  "наклона, Kпр - коэффициент производительности массива, Pсп и "
                                  "Iсп - мощность и ток массива."),
                   m_tabs),
               0}}),
        QStringLiteral(" СБ"));

    // The controllers are shown per array, from the same array view as the panel arrays.
    m_tabs->addTab(
        page(m_tabs,
             {{titledGrid(
                   QStringLiteral("Контроллеры заряда массивов солнечных панелей."),
                   new BoundGrid(
                       arrays,
                       {{QStringLiteral("NameMassive"), QStringLiteral("Массив"), true, 140, true},
                        {QStringLiteral("Company_Ctrl"), QStringLiteral("Компания"), true, 150},
                        {QStringLiteral("Tip_Ctrl"), QStringLiteral("Тип"), true, 120},
                        {QStringLiteral("Unom_Ctrl"), QStringLiteral("Uном, В"), true, 70},
                        {QStringLiteral("Inom_Ctrl"), QStringLiteral("Iмакс, А"), true, 70},
                        {QStringLiteral("Iakb_Ctrl"), QStringLiteral("Iаб, А"), true, 70}},
                       m_tabs),
                   m_tabs),
               1},
              {noteBox(QStringLiteral("Uном - номинальное напряжение АБ, на которое рассчитан "
                                      "контроллер, Iмакс - максимальный ток контроллера, Iаб - ток "
                                      "заряда АБ, который контроллер отдает от своего массива."),
                       m_tabs),
               0}}),
        QStringLiteral(" Контроллер"));

    // The battery fields are read from the current variant's row, like the panel fields.
    auto* akbFields = new FieldPanel(
        variant,
        {{QStringLiteral("Cras_AKB"), QStringLiteral("Требуемая емкость АБ, А*ч:")},
         {QStringLiteral("Company_AKB"), QStringLiteral("Компания:")},
         {QStringLiteral("Tip_AKB"), QStringLiteral("Тип (технология):")},
         {QStringLiteral("Name_AKB"), QStringLiteral("Аккумулятор:")},
         {QStringLiteral("Unom_AKB"), QStringLiteral("Uном. аккумулятора, В:")},
         {QStringLiteral("Cnom_AKB"), QStringLiteral("Cном. аккумулятора, А*ч:")},
         {QStringLiteral("L_AKB"), QStringLiteral("L, мм:")},
         {QStringLiteral("S_AKB"), QStringLiteral("S, мм:")},
         {QStringLiteral("KolPosled_AKB"), QStringLiteral("Последовательно в цепи, шт.:")},
         {QStringLiteral("KolVetv_AKB"), QStringLiteral("Параллельных цепей, шт.:")},
         {QStringLiteral("Kol_AKB"), QStringLiteral("Всего аккумуляторов, шт.:")},
         {QStringLiteral("Cfakt_AKB"), QStringLiteral("Емкость АБ, А*ч:")},
         {QStringLiteral("Izar_min_AKB"), QStringLiteral("Iз.мин. аккумулятора, А:")},
         {QStringLiteral("Izar_max_AKB"), QStringLiteral("Iз.макс. аккумулятора, А:")},
         {QStringLiteral("Irazr_max_AKB"), QStringLiteral("Iр.макс. аккумулятора, А:")},
         {QStringLiteral("SIrazr_max_AKB"), QStringLiteral("Iр.макс. АБ, А:")},
         {QStringLiteral("SIzar_min_AKB"), QStringLiteral("Iз.мин. АБ, А:")},
         {QStringLiteral("SIzar_max_AKB"), QStringLiteral("Iз.макс. АБ, А:")},
         {QStringLiteral("SIzar_min_use_AKB"), QStringLiteral("Iз.мин. АБ по настройкам, А:")},
         {QStringLiteral("SIzar_max_use_AKB"), QStringLiteral("Iз.макс. АБ по настройкам, А:")},
         {QStringLiteral("SIzar_AKB"),
          QStringLiteral("Общий ток заряда АБ (на выходе контроллеров), А:")}},
        3, m_tabs);
    m_akbShort = new QLabel(m_tabs);
    m_akbShort->setObjectName(QStringLiteral("akbShortfall"));
    showShortfall(m_akbShort, {});
    // An empty widget with stretch 1 pushes the note to the bottom of the tab.
    m_tabs->addTab(
        page(m_tabs,
             {{akbFields, 0},
              {m_akbShort, 0},
              {new QWidget(m_tabs), 1},
              {noteBox(QStringLiteral("Iз.мин. и Iз.макс. - наименьший и наибольший токи "
                                      "заряда, Iр.макс. - наибольший ток разряда. Значения "
                                      "\"по настройкам\" учитывают коэффициенты окна "
                                      "зарядного тока из параметров варианта. Общий ток заряда "
                                      "АБ (на выходе контроллеров) - сумма токов, которые "
                                      "контроллеры всех массивов отдают в АБ."),
                       m_tabs),
               0}}),
        QStringLiteral(" АБ"));

    // Makes a cable grid whose field names are the base names plus a suffix. There is no suffix
    // for array to controller, "_akb" for controller to battery and "_inv" for battery to
    // inverter. Example: suffix "_akb" binds "Lkab_akb" and "Skab_akb". Only the inverter grid
    // adds the cable count column.
    const auto cableGrid = [&](View& v, const QString& nameField, const QString& nameTitle,
                               bool withCount, const QString& suffix) {
        std::vector<GridColumn> cols = {
            {nameField, nameTitle, true, 140, true},
            {QStringLiteral("Sposob_kab") + suffix, QStringLiteral("Способ прокладки"), true, 200},
            {QStringLiteral("Lkab") + suffix, QStringLiteral("L, м"), true, 60},
            {QStringLiteral("Skab") + suffix, QStringLiteral("S, мм2"), true, 60}};
        if (withCount)
            cols.push_back({QStringLiteral("Nkab") + suffix, QStringLiteral("N, шт."), true, 50});
        cols.push_back({QStringLiteral("Ikab") + suffix, QStringLiteral("Iдоп., А"), true, 70});
        cols.push_back({QStringLiteral("DUkab") + suffix, QStringLiteral("dU, % "), true, 60});
        return new BoundGrid(v, cols, m_tabs);
    };
    // The single battery-to-DC-load cable belongs to the variant itself, so it is a field panel
    // over the variant row.
    auto* dcCable =
        new FieldPanel(variant,
                       {{QStringLiteral("Spos_KL_AKB_Output"), QStringLiteral("Способ прокладки:")},
                        {QStringLiteral("Lkab_akb"), QStringLiteral("L, м:")},
                        {QStringLiteral("Skab_akb"), QStringLiteral("S, мм2:")},
                        {QStringLiteral("Ikab_akb"), QStringLiteral("Iдоп., А:")},
                        {QStringLiteral("DUkab_akb"), QStringLiteral("dU, %:")}},
                       3, m_tabs);
    auto* dcCableBox = new QGroupBox(
        QStringLiteral("Провод \"АБ - потребители постоянного напряжения\"."), m_tabs);
    (new QVBoxLayout(dcCableBox))->addWidget(dcCable);
    m_tabs->addTab(
        page(
            m_tabs,
            {{titledGrid(QStringLiteral("Провода \"массив СП - контроллер\"."),
                         cableGrid(arrays, QStringLiteral("NameMassive"), QStringLiteral("Массив"),
                                   false, {}),
                         m_tabs),
              1},
             {titledGrid(QStringLiteral("Провода \"контроллер - АБ\"."),
                         cableGrid(arrays, QStringLiteral("NameMassive"), QStringLiteral("Массив"),
                                   false, QStringLiteral("_akb")),
                         m_tabs),
              1},
             {titledGrid(QStringLiteral("Провода \"АБ - инвертор\"."),
                         cableGrid(loads, QStringLiteral("Name_Inv"),
                                   QStringLiteral("Тип инвертора"), true, QStringLiteral("_inv")),
                         m_tabs),
              1},
             {dcCableBox, 0},
             {noteBox(QStringLiteral("L - длина провода (кабеля), S - сечение жилы, N - число "
                                     "параллельных кабелей, Iдоп. - длительно допустимый ток, dU - "
                                     "падение напряжения в процентах от номинального."),
                      m_tabs),
              0}}),
        QStringLiteral("Провода"));

    // Protection: breakers and fuses on their own sub-tabs.
    m_protectionTabs = new QTabWidget(m_tabs);
    // Builds the breaker page ("AV") or the fuse page ("Pr"). Every field name is composed from
    // the kind and a circuit suffix.
    const auto protectionPage = [&](bool fuses) {
        const QString kind = fuses ? QStringLiteral("Pr") : QStringLiteral("AV");
        const QString other = fuses ? QStringLiteral("AV") : QStringLiteral("Pr");
        // Columns for one circuit: company, type, the holder for fuses, rated current and voltage,
        // and last the other kind's type, hidden by an empty title and zero width. Example: fuses
        // on suffix "mas" bind "Company_Pr_mas", "Tip_Pr_mas", "Tip_Pr_Derzh_mas", "Inom_Pr_mas",
        // "Unom_Pr_mas" and the hidden "Tip_AV_mas".
        const auto cols = [&](const QString& nameField, const QString& nameTitle,
                              const QString& suffix) {
            std::vector<GridColumn> c = {
                {nameField, nameTitle, true, 140, true},
                {QStringLiteral("Company_%1_%2").arg(kind, suffix), QStringLiteral("Компания"),
                 true, 150},
                {QStringLiteral("Tip_%1_%2").arg(kind, suffix), QStringLiteral("Тип"), true, 120}};
            if (fuses)
                c.push_back({QStringLiteral("Tip_Pr_Derzh_%1").arg(suffix),
                             QStringLiteral("Держатель"), true, 110});
            c.push_back({QStringLiteral("Inom_%1_%2").arg(kind, suffix), QStringLiteral("Iном., А"),
                         true, 70});
            c.push_back({QStringLiteral("Unom_%1_%2").arg(kind, suffix), QStringLiteral("Uном., В"),
                         true, 70});
            // The other kind's type, hidden: a circuit that took it says so in place of these.
            c.push_back({QStringLiteral("Tip_%1_%2").arg(other, suffix), QString(), true, 0});
            return c;
        };
        const auto circuitGrid = [&](View& view, const QString& nameField, const QString& nameTitle,
                                     const QString& suffix) {
            std::vector<GridColumn> c = cols(nameField, nameTitle, suffix);
            auto* grid = new BoundGrid(view, c, m_protectionTabs);
            // Hands markOtherKind the company and type columns (1 and 2) and the index of the
            // hidden column, which is always last in cols().
            markOtherKind(grid, 1, 2, int(c.size()) - 1, fuses);
            return grid;
        };
        // The same fields for a circuit held in the variant row, without the hidden column.
        const auto fieldsOf = [&](const QString& suffix) {
            std::vector<PanelField> f = {
                {QStringLiteral("Company_%1_%2").arg(kind, suffix), QStringLiteral("Компания:")},
                {QStringLiteral("Tip_%1_%2").arg(kind, suffix), QStringLiteral("Тип:")}};
            if (fuses)
                f.push_back(
                    {QStringLiteral("Tip_Pr_Derzh_%1").arg(suffix), QStringLiteral("Держатель:")});
            f.push_back(
                {QStringLiteral("Inom_%1_%2").arg(kind, suffix), QStringLiteral("Iном., А:")});
            f.push_back(
                {QStringLiteral("Unom_%1_%2").arg(kind, suffix), QStringLiteral("Uном., В:")});
            return f;
        };
        const auto panel = [&](const QString& suffix, QWidget* parent) {
            auto* p = new FieldPanel(variant, fieldsOf(suffix), 3, parent);
            // The company editor is found by its field name used as object name. It is then tied
            // to this kind's and the other kind's type fields of the variant.
            auto* company =
                p->findChild<QLineEdit*>(QStringLiteral("Company_%1_%2").arg(kind, suffix));
            markOtherKind(variant, company, QStringLiteral("Tip_%1_%2").arg(kind, suffix),
                          QStringLiteral("Tip_%1_%2").arg(other, suffix), fuses);
            return p;
        };
        const QString what =
            fuses ? QStringLiteral("Предохранитель") : QStringLiteral("Автоматический выключатель");
        // Each page has a panel for the panel-string circuits ("SP") on top and one for the
        // battery-to-DC-load circuit ("AKB") at the bottom, both over the variant row, with the
        // three circuit grids between them.
        auto* strings = new QGroupBox(what + QStringLiteral(" в цепях панелей (ветвей) массивов."),
                                      m_protectionTabs);
        (new QVBoxLayout(strings))->addWidget(panel(QStringLiteral("SP"), strings));
        auto* dc = new QGroupBox(
            what + QStringLiteral(" в цепи \"АБ - потребители постоянного напряжения\"."),
            m_protectionTabs);
        (new QVBoxLayout(dc))->addWidget(panel(QStringLiteral("AKB"), dc));
        // The array-to-controller circuit fields carry the suffix "mas".
        const QString mas = QStringLiteral("mas");
        return page(
            m_protectionTabs,
            {{strings, 0},
             {titledGrid(
                  QStringLiteral("Цепи \"массив СП - контроллер\"."),
                  circuitGrid(arrays, QStringLiteral("NameMassive"), QStringLiteral("Массив"), mas),
                  m_protectionTabs),
              1},
             {titledGrid(QStringLiteral("Цепи \"контроллер - АБ\"."),
                         circuitGrid(arrays, QStringLiteral("NameMassive"),
                                     QStringLiteral("Массив"), QStringLiteral("AKB")),
                         m_protectionTabs),
              1},
             {titledGrid(QStringLiteral("Цепи \"АБ - инвертор\"."),
                         circuitGrid(loads, QStringLiteral("Name_Inv"),
                                     QStringLiteral("Тип инвертора"), QStringLiteral("Inv")),
                         m_protectionTabs),
              1},
             {dc, 0}});
    };
    // Breakers come first and fuses second, each a sub-tab of the protection tab.
    m_protectionTabs->addTab(protectionPage(false), QStringLiteral(" Автоматические выключатели"));
    m_protectionTabs->addTab(protectionPage(true), QStringLiteral(" Предохранители"));
    m_tabs->addTab(
        page(m_tabs, {{m_protectionTabs, 1},
                      {noteBox(QStringLiteral("Iном. - номинальный ток аппарата защиты "
                                              "(плавкой вставки), Uном. - его номинальное "
                                              "напряжение. Аппараты в цепях панелей "
                                              "ставятся, когда в массиве больше "
                                              "параллельных ветвей, чем задано в "
                                              "параметрах варианта."),
                               m_tabs),
                       0}}),
        QStringLiteral("Защита"));

    // Only the tabs and the scheme panel grow with the window, 3 to 1; the variant list keeps its
    // width. The starting widths are 250, 800 and 320 px.
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(left);
    split->addWidget(m_tabs);
    split->addWidget(buildSchemePanel());
    split->setStretchFactor(0, 0);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 1);
    split->setSizes({250, 800, 320});
    setCentralWidget(split);
}

// Builds the scheme pane with its controls below it: two integer scale fields, the currents box
// and the auto-update box.
QWidget* TMainForm::buildSchemePanel() {
    auto* panel = new QGroupBox(QStringLiteral("Структурная схема варианта расчета."), this);
    auto* l = new QVBoxLayout(panel);
    m_scheme = new SchemeView(panel);
    m_scheme->setObjectName(QStringLiteral("schemePane"));
    l->addWidget(m_scheme, 1);

    auto* params = new QGroupBox(QStringLiteral("Параметры схемы"), panel);
    auto* grid = new QGridLayout(params);
    // Adds one scale row: caption, field and step buttons. The buttons step by 1, with a
    // lower-bound rule of 10 on the way down. Stepping, or finishing an edit, redraws the scheme
    // only while auto-update is ticked.
    const auto scale = [&](int row, const QString& caption, int initial) {
        auto* field = new NumberField(NumberField::Kind::Integer, params);
        field->setPrompter(&m_prompter);
        field->setValue(initial);
        field->setMaximumWidth(70);
        auto* steps = new StepButtons(field, 1, params);
        steps->setDownRule(StepButtons::Mode::LowerBound, 10);
        grid->addWidget(new QLabel(caption, params), row, 0, Qt::AlignRight);
        grid->addWidget(field, row, 1);
        grid->addWidget(steps, row, 2);
        connect(steps, &StepButtons::stepped, this, [this] {
            if (m_autoUpdate->isChecked())
                redrawScheme();
        });
        connect(field, &QLineEdit::editingFinished, this, [this] {
            if (m_autoUpdate->isChecked())
                redrawScheme();
        });
        return field;
    };
    // The starting scales are 40 for the panels and 70 for the batteries.
    m_scaleSP = scale(0, QStringLiteral("Масштаб СП, пиксель/м:"), 40);
    m_scaleAKB = scale(1, QStringLiteral("Масштаб АБ, пиксель/м:"), 70);
    m_currents = new QCheckBox(QStringLiteral("Токи, падения напряжения"), params);
    m_autoUpdate = new QCheckBox(QStringLiteral("Автообновление схемы"), params);
    // Auto-update starts on, so the first refreshAll() draws the scheme.
    m_autoUpdate->setChecked(true);
    grid->addWidget(m_currents, 2, 0, 1, 3);
    grid->addWidget(m_autoUpdate, 3, 0, 1, 3);
    grid->setColumnStretch(3, 1);
    // A user click on the currents box redraws whatever auto-update says, though redrawScheme()
    // itself clears the pane when auto-update is off. A change made with setChecked does not
    // redraw, because only clicked is connected.
    connect(m_currents, &QCheckBox::clicked, this, [this] { redrawScheme(); });
    // Turning auto-update on redraws at once. Turning it off leaves the picture until the next
    // redrawScheme(), which then clears it.
    connect(m_autoUpdate, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            redrawScheme();
    });
    l->addWidget(params);
    return panel;
}

// With no project row, the caption is asked for without a name.
void TMainForm::setCaption() {
    View& p = m_dm.tblProj0();
    setWindowTitle(
        mainCaption(!p.isEmpty(), p.isEmpty() ? QString() : p[QStringLiteral("Name")].asString()));
}

// Gathers the shell facts once. Every menu is enabled by its own rule, and every action only when
// both the command and its menu allow it. Example: a command allowed by commandEnabled() stays
// disabled while its menu is off.
void TMainForm::updateCommands() {
    const ShellFacts f = gatherFacts(m_dm);
    for (auto& [menu, m] : m_menus)
        m->setEnabled(menuEnabled(menu, f));
    for (auto& [cmd, a] : m_actions)
        a->setEnabled(commandEnabled(cmd, f) && menuEnabled(commandDef(cmd).menu, f));
    // A simulation that cannot run says what the variant lacks, in the hint and the status line.
    if (QAction* a = action(Command::VarSimulation)) {
        // The general text is kept when the simulation can run or no reason is known. Otherwise
        // the reason shows in the hint and the status line.
        const QString text =
            a->isEnabled() || f.simulationProblem.isEmpty()
                ? QStringLiteral("Моделирование работы станции по часам через годы "
                                 "погоды")
                : f.simulationProblem;
        a->setToolTip(text);
        a->setStatusTip(text);
    }
    // So does the cost, which needs an equipment list.
    if (QAction* a = action(Command::VarCost)) {
        // The general text is kept when the cost can run, or when there are no variants at all and
        // the missing specification is not the cause.
        const QString text =
            a->isEnabled() || f.variants == 0
                ? QStringLiteral("Стоимость оборудования варианта за срок службы станции и "
                                 "стоимость 1 кВт*ч отпущенной энергии")
                : QStringLiteral("Стоимость варианта не подсчитывается: у варианта нет "
                                 "спецификации оборудования (не выбраны солнечные панели).");
        a->setToolTip(text);
        a->setStatusTip(text);
    }
}

// -1 stands for no current variant; redrawScheme() tests for a negative key.
qint64 TMainForm::currentVariantKey() {
    View& v = m_dm.tblProj1();
    return v.isEmpty() ? -1 : v[QStringLiteral("Kod")].asInteger();
}

// Clears the pane when auto-update is off, no variant is current, or the scheme facts say the pane
// cannot draw it. Otherwise it draws with the checked scales.
void TMainForm::redrawScheme() {
    const qint64 kod = currentVariantKey();
    if (!m_autoUpdate->isChecked() || kod < 0 || !paneCanDraw(schemeFacts(m_dm, kod))) {
        m_scheme->clear();
        return;
    }
    // A scale that fails its check, or asks for a picture too large to paint, is told and the
    // picture shown stays.
    if (const auto options =
            checkedSchemeScales(m_prompter, m_scaleSP, m_scaleAKB, m_currents->isChecked()))
        m_scheme->draw(m_dm, m_prompter, kod, *options);
}

// Clears the month text and both shortfall notes first, so a note from an earlier variant never
// outlives it, then fills them from the current variant.
void TMainForm::showReasons() {
    View& v = m_dm.tblProj1();
    m_sbWhy->clear();
    showShortfall(m_sbShort, {});
    showShortfall(m_akbShort, {});
    if (v.isEmpty())
        return;
    // The governing month comes from the required solar power calculation; an empty text leaves
    // the label blank.
    const QString governs = requiredSolarPower(m_dm).governingText();
    if (!governs.isEmpty())
        m_sbWhy->setText(QStringLiteral("Требуемую мощность определяет месяц: %1.").arg(governs));
    // Reports a shortfall only when both fields hold values and the value present is below the one
    // needed. If either field is empty, nothing is said. The values go out as their stored text.
    const auto shortOf = [&](const char* have,
                             const char* need) -> std::optional<std::pair<QString, QString>> {
        const Field h = v[QString::fromLatin1(have)], n = v[QString::fromLatin1(need)];
        if (h.isNull() || n.isNull() || h.asFloat() >= n.asFloat())
            return std::nullopt;
        return std::pair{h.asString(), n.asString()};
    };
    // Example: PTotal_SP 800 and Pras_SP 1000 give "Мощность панелей СБ 800 Вт меньше требуемой
    // 1000 Вт."
    if (const auto s = shortOf("PTotal_SP", "Pras_SP"))
        showShortfall(m_sbShort, QStringLiteral("Мощность панелей СБ %1 Вт меньше требуемой %2 Вт.")
                                     .arg(s->first, s->second));
    if (const auto s = shortOf("Cfakt_AKB", "Cras_AKB"))
        showShortfall(
            m_akbShort,
            QStringLiteral("Емкость АБ %1 А*ч меньше требуемой %2 А*ч.").arg(s->first, s->second));
}

// Runs after every command and each time the window is activated. Commands are enabled last, after
// the reasons.
void TMainForm::refreshAll() {
    setCaption();
    redrawScheme();
    showReasons();
    updateCommands();
}

// A lighter refresh for changes of the variant view. The caption is left as it is, and the scheme
// is redrawn only when the shell's redraw flag is set and a variant is current.
void TMainForm::onVariantChanged() {
    if (m_shell.redrawFlag() && !m_dm.tblProj1().isEmpty())
        redrawScheme();
    showReasons();
    updateCommands();
}

// The base handler runs first. Then, each time the window becomes active again, for example when a
// dialog over it closes, the whole window is refreshed.
void TMainForm::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        refreshAll();
}

// Each dialog is made on first use with this window as parent and kept. The same object serves
// every later opening and is deleted with the window.
TProjForm& TMainForm::projForm() {
    if (!m_projForm)
        m_projForm = new TProjForm(m_prompter, this);
    return *m_projForm;
}

TOpenForm& TMainForm::openForm() {
    if (!m_openForm)
        m_openForm = new TOpenForm(m_dm, m_prompter, this);
    return *m_openForm;
}

TParamFrm& TMainForm::paramForm() {
    if (!m_paramForm)
        m_paramForm = new TParamFrm(m_dm, m_prompter, this);
    return *m_paramForm;
}

TsTempABF& TMainForm::tempABForm() {
    if (!m_tempABForm)
        m_tempABForm = new TsTempABF(m_dm, m_prompter, this);
    return *m_tempABForm;
}

// The battery-room catalog is routed to tempABForm(), so that class has one window shared by the
// room chooser and the room command. Other catalogs are cached by class name.
TCatalogForm& TMainForm::catalogForm(const QString& className) {
    if (className == QStringLiteral("TsTempABF"))
        return tempABForm();
    // A reference into the map slot, so the form made here is stored under its class name.
    TCatalogForm*& form = m_catalogForms[className];
    if (!form)
        form = makeCatalogForm(className, m_dm, m_prompter, this);
    return *form;
}

TsEPForm& TMainForm::consumerCatalog(bool ac) {
    // The AC and DC consumer catalogs are separate windows in separate slots. The DC one is a
    // TsEP12Frm handed back as its base.
    TsEPForm*& form = ac ? m_acConsumers : m_dcConsumers;
    if (!form)
        form = ac ? new TsEPForm(m_dm, m_prompter, true, this)
                  : static_cast<TsEPForm*>(new TsEP12Frm(m_dm, m_prompter, this));
    return *form;
}

TsSutForm& TMainForm::scheduleBook() {
    if (!m_scheduleBook)
        m_scheduleBook = new TsSutForm(m_dm, m_prompter, this);
    return *m_scheduleBook;
}

TsSutEPF& TMainForm::consumerScheduleBook(bool ac) {
    // The same pairing for consumer schedules: TsSutEPF for AC and TsSutEP12F for DC.
    TsSutEPF*& form = ac ? m_acScheduleBook : m_dcScheduleBook;
    if (!form)
        form = ac ? new TsSutEPF(m_dm, m_prompter, true, this)
                  : static_cast<TsSutEPF*>(new TsSutEP12F(m_dm, m_prompter, this));
    return *form;
}

TVarForm& TMainForm::varForm() {
    if (!m_varForm) {
        m_varForm = new TVarForm(m_dm, m_prompter, this);
        // The variant form chooses a battery room through the room catalog window.
        m_varForm->setRoomChooser(
            [this](const QString& room) { return tempABForm().choose(room); });
    }
    return *m_varForm;
}

TDspNagrF& TMainForm::acDispatcher() {
    if (!m_acDispatcher) {
        m_acDispatcher = new TDspNagrF(m_dm, m_prompter, this);
        // Both dispatchers open their charts through showCharts(), so they share the two chart
        // windows.
        m_acDispatcher->setChartViewer(
            [this](auto kind, const QString& caption, const QString& tag) {
                showCharts(kind, caption, tag);
            });
    }
    return *m_acDispatcher;
}

TDspNagr12F& TMainForm::dcDispatcher() {
    if (!m_dcDispatcher) {
        m_dcDispatcher = new TDspNagr12F(m_dm, m_prompter, this);
        m_dcDispatcher->setChartViewer(
            [this](auto kind, const QString& caption, const QString& tag) {
                showCharts(kind, caption, tag);
            });
    }
    return *m_dcDispatcher;
}

TSutGrafF& TMainForm::scheduleCharts() {
    if (!m_scheduleCharts)
        m_scheduleCharts = new TSutGrafF(m_dm, m_prompter, this);
    return *m_scheduleCharts;
}

TSutDiagF& TMainForm::parameterDiagrams() {
    if (!m_parameterDiagrams)
        m_parameterDiagrams = new TSutDiagF(m_dm, m_prompter, this);
    return *m_parameterDiagrams;
}

// Schedules open in the schedule chart window; any other kind goes to the parameter diagrams.
void TMainForm::showCharts(LoadDispatcher::ChartKind kind, const QString& caption,
                           const QString& voltageTag) {
    if (kind == LoadDispatcher::ChartKind::Schedules)
        scheduleCharts().open(caption, voltageTag);
    else
        parameterDiagrams().open(caption, voltageTag);
}

TInvForm& TMainForm::inverterForm() {
    if (!m_inverterForm)
        m_inverterForm = new TInvForm(m_dm, m_prompter, this);
    return *m_inverterForm;
}

TNagrDopF& TMainForm::monthlyTotals() {
    if (!m_monthlyTotals)
        m_monthlyTotals = new TNagrDopF(m_dm, m_prompter, this);
    return *m_monthlyTotals;
}

TAnalInvF& TMainForm::inverterAnalysis() {
    if (!m_inverterAnalysis)
        m_inverterAnalysis = new TAnalInvF(m_dm, m_prompter, this);
    return *m_inverterAnalysis;
}

TAnalAkbF& TMainForm::batteryAnalysis() {
    if (!m_batteryAnalysis)
        m_batteryAnalysis = new TAnalAkbF(m_dm, m_prompter, this);
    return *m_batteryAnalysis;
}

TAKBForm& TMainForm::batteryForm() {
    if (!m_batteryForm)
        m_batteryForm = new TAKBForm(m_dm, m_prompter, this);
    return *m_batteryForm;
}

TViewAKBF& TMainForm::batterySchemeView() {
    if (!m_batterySchemeView)
        m_batterySchemeView = new TViewAKBF(m_dm, m_prompter, this);
    return *m_batterySchemeView;
}

TProtForm& TMainForm::protectionForm(bool fuses) {
    // Slot 0 holds the breaker window and slot 1 the fuse window.
    TProtForm*& w = m_protectionForms[fuses ? 1 : 0];
    if (!w)
        w = fuses ? static_cast<TProtForm*>(new TPrForm(m_dm, m_prompter, this))
                  : static_cast<TProtForm*>(new TAVForm(m_dm, m_prompter, this));
    return *w;
}

TKabelFrm& TMainForm::cableForm() {
    if (!m_cableForm)
        m_cableForm = new TKabelFrm(m_dm, m_prompter, this);
    return *m_cableForm;
}

// Stores the battery picked in the battery window, then reports the outcome: a range error on its
// own, then one message joining the notes. Nothing happens when the window is cancelled. A
// database error stops here with no notes shown.
void TMainForm::chooseBattery() {
    if (!batteryForm().run())
        return;
    BatteryChoiceOutcome out;
    try {
        // The choice is read back from the battery window after it was accepted.
        out = storeBatteryChoice(m_dm, batteryForm().choice());
    } catch (const DbError& e) {
        m_prompter.error(e.message() + QStringLiteral("\nИзменения не сохранены."));
        return;
    }
    // A value out of range gets an error message of its own, shown before the notes.
    if (out.outOfRange)
        m_prompter.error(*out.outOfRange);
    QStringList notes;
    if (out.chain)
        notes << QStringLiteral("Тип аккумуляторов изменился: расчетные параметры варианта "
                                "пересчитаны.");
    if (out.shortfall)
        notes << *out.shortfall;
    // The recalculation's problems follow their heading, one per line.
    if (out.chain && !out.chain->problems.isEmpty())
        notes << QStringLiteral("Расчетные параметры варианта определены не полностью:")
              << out.chain->problems;
    if (!notes.isEmpty())
        m_prompter.information(notes.join(QLatin1Char('\n')));
}

TSprKForm& TMainForm::lossForm() {
    if (!m_lossForm)
        m_lossForm = new TSprKForm(m_dm, m_prompter, this);
    return *m_lossForm;
}

TKproizFm& TMainForm::coefficientsForm() {
    if (!m_coefficientsForm)
        m_coefficientsForm = new TKproizFm(m_dm, this);
    return *m_coefficientsForm;
}

TsSunDayF& TMainForm::daylightForm() {
    if (!m_daylightForm)
        m_daylightForm = new TsSunDayF(m_dm, m_prompter, this);
    return *m_daylightForm;
}

TSelSPFrm& TMainForm::solarBatteryForm() {
    if (!m_solarBatteryForm) {
        m_solarBatteryForm = new TSelSPFrm(m_dm, m_prompter, this);
        // The panel window runs the sizing study through the shared sizing window.
        m_solarBatteryForm->setSizingRunner([this] { return sizingForm().run(); });
    }
    return *m_solarBatteryForm;
}

TControlF& TMainForm::controllerForm() {
    if (!m_controllerForm)
        m_controllerForm = new TControlF(m_dm, m_prompter, this);
    return *m_controllerForm;
}

TShemaFrm& TMainForm::schemeForm() {
    if (!m_schemeForm)
        m_schemeForm = new TShemaFrm(m_dm, m_prompter, this);
    return *m_schemeForm;
}

TComShemF& TMainForm::schemeComparison() {
    if (!m_schemeComparison)
        m_schemeComparison = new TComShemF(m_dm, m_prompter, this);
    return *m_schemeComparison;
}

TSpecForm& TMainForm::specForm() {
    if (!m_specForm)
        m_specForm = new TSpecForm(m_dm, m_prompter, this);
    return *m_specForm;
}

TComSpecF& TMainForm::specComparison() {
    if (!m_specComparison)
        m_specComparison = new TComSpecF(m_dm, m_prompter, this);
    return *m_specComparison;
}

TComParVarF& TMainForm::paramComparison() {
    if (!m_paramComparison)
        m_paramComparison = new TComParVarF(m_dm, m_prompter, this);
    return *m_paramComparison;
}

TTestVarF& TMainForm::variantTest() {
    if (!m_variantTest)
        m_variantTest = new TTestVarF(m_dm, m_prompter, this);
    return *m_variantTest;
}

TVurabFrm& TMainForm::generationForm() {
    if (!m_generationForm)
        m_generationForm = new TVurabFrm(m_dm, m_prompter, this);
    return *m_generationForm;
}

TSimulationForm& TMainForm::simulationForm() {
    if (!m_simulationForm)
        m_simulationForm = new TSimulationForm(m_dm, m_prompter, this);
    return *m_simulationForm;
}

TSizingForm& TMainForm::sizingForm() {
    if (!m_sizingForm) {
        m_sizingForm = new TSizingForm(m_dm, m_prompter, this);
        // Applying a sizing pair goes through applySizing(). Its refusal text goes back through
        // the out parameter, and its lines are returned.
        m_sizingForm->setApply([this](const sim::SizingStudy& study, int pair, QString& refusal) {
            const SizingApplied a = applySizing(m_dm, study, pair);
            refusal = a.refusal;
            return a.lines;
        });
    }
    return *m_sizingForm;
}

TCostForm& TMainForm::costForm() {
    if (!m_costForm)
        m_costForm = new TCostForm(m_dm, m_prompter, this);
    return *m_costForm;
}

TAnalSBFm& TMainForm::solarAnalysisForm() {
    if (!m_solarAnalysisForm)
        m_solarAnalysisForm = new TAnalSBFm(m_dm, m_prompter, this);
    return *m_solarAnalysisForm;
}

TViewSPF& TMainForm::solarSchemeView() {
    if (!m_solarSchemeView)
        m_solarSchemeView = new TViewSPF(m_dm, m_prompter, this);
    return *m_solarSchemeView;
}

TVarReportF& TMainForm::variantReportForm() {
    // The report progress window needs no data module.
    if (!m_variantReportForm)
        m_variantReportForm = new TVarReportF(this);
    return *m_variantReportForm;
}

// Writes the whole report of the current variant to a document the user names, showing progress in
// its own window. A declined save dialog, a stop in the progress window or an error each ends the
// run with nothing opened.
void TMainForm::reportVariant() {
    View& variant = m_dm.tblProj1();
    if (variant.isEmpty())
        return;
    // The file is named after the document's title, so the title alone proposes the name before
    // anything is written.
    QString proposed;
    {
        // A throwaway writer holding only the title, used to get the proposed path. It is
        // destroyed at the end of this block.
        DocumentReportWriter probe;
        probe.openReport();
        probe.writeTitle(variantReportTitle(m_dm));
        proposed = probe.proposedPath();
    }
    // No path means the save dialog was declined, and nothing is written.
    const std::optional<QString> path = m_prompter.savePath(proposed);
    if (!path)
        return;
    TVarReportF& progress = variantReportForm();
    progress.start(variant[QStringLiteral("VarName")].asString());
    QString saved;
    try {
        // The writer works in the folder of the chosen path.
        DocumentReportWriter writer(QFileInfo(*path).absolutePath());
        const bool written = writeWholeVariantReport(
            *this, writer, [&progress](int part, int parts, const QString& what) {
                return progress.step(part, parts, what);
            });
        // Only a complete report is saved. The path returned by saveDocument() is what the end of
        // this method checks.
        if (written) {
            progress.saving();
            saved = writer.saveDocument(*path);
        }
    } catch (const ReportError& e) {
        // Both kinds of error hide the progress window before the message, so it does not stay
        // open behind it.
        progress.hide();
        m_prompter.error(e.message());
        return;
    } catch (const DbError& e) {
        progress.hide();
        m_prompter.error(e.message());
        return;
    }
    progress.hide();
    if (saved.isEmpty())
        return; // stopped by "Отмена": nothing was saved
    // A saved document is opened with the system's default application, and its path is shown with
    // native separators.
    QDesktopServices::openUrl(QUrl::fromLocalFile(saved));
    m_prompter.information(QStringLiteral("Отчет сохранен в файле:\n") +
                           QDir::toNativeSeparators(saved));
}

TAboutForm& TMainForm::aboutForm() {
    if (!m_aboutForm)
        m_aboutForm = new TAboutForm(this);
    return *m_aboutForm;
}

// Runs a command inside runWithChain() so the variant's derived parameters are recomputed after
// it. A database error reports that nothing was saved and skips the reasons. Otherwise the
// shortfall notes are redone and any incomplete parameters are listed.
void TMainForm::recalculateAfter(ChainTrigger trigger, const std::function<bool()>& command) {
    std::optional<ChainResult> r;
    try {
        r = runWithChain(m_dm, trigger, command);
    } catch (const DbError& e) {
        m_prompter.error(e.message() + QStringLiteral("\nИзменения не сохранены."));
        return;
    }
    showReasons();
    // r may hold no result; problems are shown only from a result that has them.
    if (r && !r->problems.isEmpty())
        m_prompter.information(
            QStringLiteral("Расчетные параметры варианта определены не полностью:\n") +
            r->problems.join(QLatin1Char('\n')));
}

// Carries out one command, then refreshes the whole window whatever the command did, the default
// branch included.
void TMainForm::run(Command c) {
    switch (c) {
    case Command::ProjCreate: {
        // The new project's fields come from the shell, and the project is made only when the
        // project window is accepted.
        ProjectFields f = m_shell.newProjectFields();
        if (projForm().run(f))
            m_shell.createProject(f);
        break;
    }
    case Command::ProjEdit: {
        ProjectFields f = m_shell.currentProjectFields();
        if (projForm().run(f))
            m_shell.editProject(f);
        break;
    }
    case Command::ProjOpen:
        openForm().run();
        break;
    case Command::ProjDelete:
        m_shell.deleteProject();
        break;
    case Command::ProjSaveAs:
        m_shell.copyProject(m_progress.get());
        break;
    case Command::VarAdd:
        varForm().runAdd();
        break;
    case Command::VarWizard: {
        // The wizard is made afresh for each run and destroyed on leaving this branch, unlike the
        // cached windows.
        TMasterVarForm wizard(m_shell.dm(), m_prompter, this);
        wizard.run();
        break;
    }
    case Command::VarEdit:
        // The edit's result is handed to the chain with the trigger of a variant edit.
        recalculateAfter(ChainTrigger::VariantEdited, [this] { return varForm().runEdit(); });
        break;
    case Command::DefaultVariant:
        varForm().runDefault();
        break;
    case Command::VarDelete:
        m_shell.deleteVariant();
        break;
    // The dispatchers store their own figures on closing (the DC one the variant's DC figures).
    case Command::LoadAc:
        // The dispatcher's own result is not used; the chain is always given true.
        recalculateAfter(ChainTrigger::AcDispatcherClosed, [this] {
            acDispatcher().run();
            return true;
        });
        break;
    case Command::LoadDc:
        recalculateAfter(ChainTrigger::DcDispatcherClosed, [this] {
            dcDispatcher().run();
            return true;
        });
        break;
    case Command::InvSelect:
        recalculateAfter(ChainTrigger::InvertersChosen, [this] { return inverterForm().run(); });
        break;
    case Command::LoadMonthly:
        monthlyTotals().run();
        break;
    case Command::InvAnalysis:
        inverterAnalysis().run();
        break;
    case Command::AkbAnalysis:
        batteryAnalysis().run();
        break;
    case Command::AkbSelect:
        chooseBattery();
        break;
    case Command::AkbScheme:
        batterySchemeView().run();
        break;
    case Command::CableSelect:
        cableForm().run();
        break;
    case Command::BreakerSelect:
        protectionForm(false).run();
        break;
    case Command::FuseSelect:
        protectionForm(true).run();
        break;
    case Command::SbCoefficients:
        coefficientsForm().run();
        break;
    case Command::SbSelect:
        solarBatteryForm().run();
        break;
    case Command::CtrlSelect:
        controllerForm().run();
        break;
    case Command::VarGeneration:
        generationForm().run();
        break;
    case Command::VarSimulation:
        // Read by key: the current rows, and so the commands, stay.
        simulationForm().run();
        break;
    case Command::VarSizing:
        sizingForm().run();
        break;
    case Command::VarCost:
        // Read by key, as the simulation: the current rows, and so the commands, stay.
        costForm().run();
        break;
    case Command::VarReport:
        reportVariant();
        break;
    case Command::VarTest:
        // The test reads the variant by key: the current rows, and so the commands, stay.
        variantTest().run();
        break;
    case Command::SbAnalysis:
        solarAnalysisForm().run();
        break;
    case Command::SbScheme:
        solarSchemeView().run();
        break;
    case Command::RefLossCoefficients:
        lossForm().run();
        break;
    case Command::VarScheme:
        // The scheme window gets the pane's current scale texts, the currents box and the current
        // key, which is -1 with no variant.
        schemeForm().run(m_scaleSP->text(), m_scaleAKB->text(), m_currents->isChecked(),
                         currentVariantKey());
        break;
    case Command::CompareSchemes:
    case Command::CompareSpecs:
    case Command::CompareParams:
    case Command::VarSpec: {
        // These windows read their variants by key and move no view; the current variant is
        // brought back all the same, should anything have moved it.
        const Bookmark current = m_dm.tblProj1().bookmark();
        if (c == Command::CompareSchemes)
            schemeComparison().run();
        else if (c == Command::CompareSpecs)
            specComparison().run();
        else if (c == Command::CompareParams)
            paramComparison().run();
        else
            specForm().run();
        if (m_dm.tblProj1().bookmark() != current)
            m_dm.tblProj1().gotoBookmark(current);
        break;
    }
    case Command::RefDaylight:
        daylightForm().run();
        break;
    case Command::VarSaveAs:
        m_shell.copyVariant(m_progress.get());
        break;
    case Command::Settings:
        // The save follows only an accepted settings window, and only when a variant is current
        // and can be put into editing.
        if (paramForm().run()) {
            // The current variant is saved unchanged so that every view of it is refreshed.
            View& v = m_dm.tblProj1();
            if (!v.isEmpty() && v.edit())
                v.post();
        }
        break;
    case Command::RefBatteryRooms:
        tempABForm().browse();
        break;
    case Command::RefInverters:
    case Command::RefInvChargers:
    case Command::RefBatteries:
    case Command::RefPanels:
    case Command::RefControllers:
    case Command::RefWires:
    case Command::RefInvCables:
    case Command::RefBreakers:
    case Command::RefFuses:
    case Command::RefJumpers:
    case Command::RefConnectors:
    case Command::RefRegions:
    case Command::RefTempCoefficients:
    case Command::RefChargeVoltages:
        // Catalog edits change no variant: a variant keeps copies of what it chose.
        catalogForm(catalogWindow(c)).browse();
        break;
    case Command::RefAcConsumers:
    case Command::RefDcConsumers:
        consumerCatalog(c == Command::RefAcConsumers).browse();
        break;
    case Command::RefSchedules:
        scheduleBook().browse();
        break;
    case Command::RefAcSchedules:
    case Command::RefDcSchedules:
        consumerScheduleBook(c == Command::RefAcSchedules).browse();
        break;
    case Command::Help:
        HelpViewer::showIndex(this);
        break;
    case Command::About:
        // Shown modally.
        aboutForm().exec();
        break;
    case Command::Exit:
        // Closing still falls through to refreshAll() below.
        close();
        break;
    default:
        break;
    }
    refreshAll();
}

} // namespace ses
