/*
 * Builds the variant comparison dialog and refills it on each showing: showEvent() calls
 * prepare(), which lists the project's variants all ticked, empties the cost cache and then calls
 * refresh(). refresh() reads each ticked variant by key, lets addCosts() attach its cost rows,
 * hands the set to compareParams() and fills the parameter, temperature and sunrise grids from the
 * result. addCosts() simulates each uncached variant at most once a showing, behind a progress
 * window that can be cancelled. The list items and m_keys pair up by position, so prepare()
 * rebuilds both together before refresh() reads them. format() fits and caps column widths, and
 * the export button writes m_comparison through writeReport().
 */
#include "app/ui/com_par_var_form.h"

#include "app/param_comparison_store.h"
#include "document/report_writer.h"
#include "reports/variant_equipment.h"
#include "widgets/dialog_buttons.h"
#include "widgets/frozen_table.h"
#include "widgets/report_export.h"
#include "widgets/shown_table.h"
#include "widgets/string_grid.h"
#include "widgets/wait_cursor.h"
#include "widgets/windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <memory>

namespace ses {

namespace {

// Background of one comparison cell by its role: headings take the given button face, groups
// silver, differing values turquoise, and labels and equal values fall through to white.
// paintParams() overrides the label colour itself when the first column is fixed.
QColor colourOf(ParamCellRole role, const QColor& face) {
    switch (role) {
    case ParamCellRole::Heading:
        return face;
    case ParamCellRole::Group:
        return kSilver;
    case ParamCellRole::Differs:
        return kTurquoise;
    case ParamCellRole::Label:
    case ParamCellRole::Same:
        break;
    }
    return Qt::white;
}

// Makes a caption label, parented to the dialog, whose buddy is the widget it names.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

// Builds the widgets only. Nothing is read here, because the tables are filled by prepare() from
// showEvent(). The WindowInfo from setUpWindow() is kept for makeDialogButtons() below.
TComParVarF::TComParVarF(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TComParVarF"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("variants"));
    m_list->setMaximumWidth(215);
    m_params = makeTableGrid(QStringLiteral("params"), this);
    m_temperature = makeTableGrid(QStringLiteral("temperature"), this);
    // The temperature table keeps its first column frozen while the rest scroll sideways.
    m_temperature->setFrozenCols(1);
    m_sun = makeTableGrid(QStringLiteral("sun"), this);
    // The strip naming each variant over its two columns is a row of group titles above the
    // column titles: it follows their widths and the sideways scroll by itself.
    m_strip = new GroupHeader(m_sun);
    m_strip->setObjectName(QStringLiteral("strip"));
    m_strip->setHighlightSections(false);
    // The sun table's own column header is replaced by the group header, which refresh() later
    // gives one group per variant.
    m_sun->setHorizontalHeader(m_strip);
    m_sun->setFrozenCols(1);
    // The frozen month column lies over the strip's first group: its own titles carry the
    // group's " Вариант" over " Месяц", at the strip's height. Emptied so that the columns the
    // first build inserts are laid out under that header.
    m_sunFrozenStrip = new GroupHeader(m_sun->frozenView());
    m_sunFrozenStrip->setObjectName(QStringLiteral("frozenStrip"));
    m_sunFrozenStrip->setHighlightSections(false);
    m_sunFrozenStrip->setSectionResizeMode(QHeaderView::Fixed);
    m_sun->frozenView()->setHorizontalHeader(m_sunFrozenStrip);
    m_sun->setColCount(0);

    // The options row comes with three check boxes. Ticking the first-column box repaints the
    // parameter table, because paintParams() colours the label column by that box.
    const GridOptions options =
        makeGridOptions(m_params, QStringLiteral("Фиксация первого столбца таблицы"),
                        QStringLiteral("fixFirst"), 1, this, [this] { paintParams(); });
    m_fixFirst = options.fix;
    m_moveColumns = options.moveColumns;
    m_moveRows = options.moveRows;

    auto* formatButton = new QPushButton(QStringLiteral("Формат"), this);
    formatButton->setObjectName(QStringLiteral("format"));
    formatButton->setToolTip(QStringLiteral("Автоматическое форматирование столбцов таблицы"));
    formatButton->setAutoDefault(false);
    connect(formatButton, &QPushButton::clicked, this, [this] { format(); });
    auto* update = new QPushButton(QStringLiteral("Обновить"), this);
    update->setObjectName(QStringLiteral("update"));
    update->setAutoDefault(false);
    connect(update, &QPushButton::clicked, this, [this] { refresh(); });
    // The button stays disabled until refresh() finds a ticked variant. Clicking it hands the
    // prompter, the project report header and writeReport() as the writing step to exportReport().
    m_export = makeExportButton(
        this, QStringLiteral("Экспорт полного отчёта по суточному графику в текстовый документ"));
    connect(m_export, &QPushButton::clicked, this, [this] {
        exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Project),
                     [this](ReportWriter& w) { writeReport(w); });
    });
    const DialogButtons buttons =
        makeDialogButtons(this, info, closeRow({formatButton, update, m_export}));

    // Column 0 holds the list over rows 1 to 3. The parameter table spans columns 1 and 2 on row
    // 1, and the temperature and sun tables share row 3 below it. Rows 1 and 3 stretch 3 to 2, so
    // the parameter table gets the larger share of the spare height.
    auto* grid = new QGridLayout;
    grid->addWidget(caption(QStringLiteral("Варианты расчета."), m_list, this), 0, 0);
    grid->addWidget(m_list, 1, 0, 3, 1);
    grid->addWidget(
        caption(QStringLiteral("Сравнительная таблица параметров вариантов."), m_params, this), 0,
        1, 1, 2);
    grid->addWidget(m_params, 1, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("Температура эксплуатации АБ."), m_temperature, this), 2,
                    1);
    grid->addWidget(
        caption(QStringLiteral("Среднемесячное время восхода и заката солнца."), m_sun, this), 2,
        2);
    grid->addWidget(m_temperature, 3, 1);
    grid->addWidget(m_sun, 3, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 3);
    grid->setRowStretch(3, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(options.row);
    layout->addLayout(buttons.layout);
    // This is the default size that format()'s width caps are chosen for: two variants side by
    // side.
    resize(1340, 690);
}

// Runs modally. On each exec(), showEvent() rebuilds the list and the tables from the current
// project before the window appears.
int TComParVarF::run() {
    return exec();
}

// prepare() runs before the base handler, so the window appears already filled. Every showing
// therefore re-ticks all variants and drops the costs of the one before.
void TComParVarF::showEvent(QShowEvent* event) {
    prepare();
    QDialog::showEvent(event);
}

void TComParVarF::prepare() {
    // The cost cache lives for one showing only.
    m_costs.clear();
    const std::vector<VariantRef> variants = currentProjectVariants(m_dm);
    m_keys.clear();
    {
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const VariantRef& v : variants) {
            // m_keys[i] is the key of list item i. refresh() relies on this pairing, so keys and
            // items are rebuilt in the same loop.
            m_keys.push_back(v.key);
            auto* item = new QListWidgetItem(v.name, m_list);
            // Each item is checkable and starts ticked, so a fresh showing compares every variant.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    refresh();
}

void TComParVarF::refresh() {
    // The wait cursor stays until refresh() returns, across both the costing and the filling.
    const WaitCursor wait;
    std::vector<ComparedVariant> chosen;
    // Items stand for the variants by their place in the list: names may repeat.
    for (int i = 0; i < m_list->count() && i < int(m_keys.size()); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            chosen.push_back(readComparedVariant(m_dm, m_keys[i]));
    // Costs go into the chosen variants before the comparison is built, so compareParams() sees
    // their result rows.
    addCosts(chosen);
    m_comparison = compareParams(chosen);

    const QColor face = palette().color(QPalette::Button);
    // Row moving is switched off while the parameter table is refilled and repainted. It is
    // switched back on only if its box was ticked.
    const bool moving = m_moveRows->isChecked();
    if (moving)
        setRowsMovable(m_params, false);
    // No painter is passed here: paintParams() colours this table, since its label colour depends
    // on the first-column box.
    fillTableGrid(m_params, m_comparison.params.rows, {});
    paintParams();
    if (moving)
        setRowsMovable(m_params, true);
    // Makes one cell painter per table. fillTableGrid calls it with the column first, while roles
    // is indexed row first. It holds the table by reference, which stays valid because the table
    // is a member of m_comparison.
    const auto painter = [face](const ShownTable& t) {
        return [&t, face](int col, int row) { return colourOf(t.roles[row][col], face); };
    };
    fillTableGrid(m_temperature, m_comparison.temperature.rows, painter(m_comparison.temperature));
    fillTableGrid(m_sun, m_comparison.sun.rows, painter(m_comparison.sun));
    // The first group is the month column and covers column 0 alone. Variant k, from 1 on, covers
    // columns 2k-1 and 2k. With three strip titles the groups are (0,1), (1,2) and (3,2). value(0)
    // gives an empty title when the strip is empty.
    std::vector<GroupHeader::Group> groups{{m_comparison.strip.value(0), 0, 1}};
    for (int k = 1; k < m_comparison.strip.size(); ++k)
        groups.push_back({m_comparison.strip[k], 2 * k - 1, 2});
    m_strip->setGroups(groups);
    // The frozen view shows only the month column, so its header gets only the first group.
    m_sunFrozenStrip->setGroups({groups.front()});
    format();
    // With no variant ticked there is nothing to export.
    m_export->setEnabled(!chosen.empty());
}

void TComParVarF::addCosts(std::vector<ComparedVariant>& chosen) {
    // Costing a variant simulates its station through the weather years: each is costed once a
    // showing of the window (nothing it reads can change while the window is open).
    if (!anyPrices(m_dm)) {
        // Without prices, every chosen variant gets the no-price rows, and nothing is simulated or
        // cached.
        for (ComparedVariant& v : chosen)
            v.results = noPriceResults();
        return;
    }
    // Counts the chosen variants not yet in the cache. The progress window appears only when one
    // is missing, with that count as its maximum. Example: three ticked and one already costed
    // gives a maximum of 2.
    int missing = 0;
    for (const ComparedVariant& v : chosen)
        missing += m_costs.count(v.key) ? 0 : 1;
    std::unique_ptr<WorkProgress> progress;
    if (missing > 0) {
        progress = std::make_unique<WorkProgress>(
            QStringLiteral("Расчет стоимости вариантов (моделирование работы станций)..."), this);
        progress->setMaximum(missing);
    }
    int done = 0;
    for (ComparedVariant& v : chosen) {
        auto it = m_costs.find(v.key);
        // An uncached variant means missing > 0, so progress exists whenever this branch runs, and
        // the callback below may use it. Once the progress is cancelled, the remaining uncached
        // variants are not costed at all.
        if (it == m_costs.end() && !(progress && progress->wasCanceled())) {
            // The callback lets events through so the progress window's cancel works during the
            // simulation. It asks the costing to stop once cancel is pressed.
            const VariantCost cost = variantCost(m_dm, v.key, -1, [&](int, int) {
                QApplication::processEvents();
                return !progress->wasCanceled();
            });
            // A cancelled costing is not cached, so the next refresh() in this showing tries that
            // variant again.
            if (!cost.cancelled) {
                it = m_costs.emplace(v.key, costResults(cost)).first;
                progress->setValue(++done);
            }
        }
        // A cached variant takes its stored rows. One that was not costed gets only the total row,
        // reading "расчет прерван".
        if (it != m_costs.end())
            v.results = it->second;
        else
            v.results = {{kCostTotal, QStringLiteral("расчет прерван")}};
    }
}

// Colours the parameter table from the roles of m_comparison.params without refilling it. Row 0 is
// left as filled. Both loops stop at the smaller of the roles' size and the grid's size, so roles
// and table out of step are not overrun.
void TComParVarF::paintParams() {
    const QColor face = palette().color(QPalette::Button);
    const bool fixed = m_fixFirst->isChecked();
    const ShownTable& t = m_comparison.params;
    for (int r = 1; r < int(t.roles.size()) && r < m_params->rowCount(); ++r)
        for (int c = 0; c < int(t.roles[r].size()) && c < m_params->colCount(); ++c) {
            const ParamCellRole role = t.roles[r][c];
            // The labels take the button face while they stay in place, as titles do.
            m_params->setCellBackground(
                c, r, role == ParamCellRole::Label && fixed ? face : colourOf(role, face));
        }
}

// Fits every column of the three tables to its content first. The caps and widenings below then
// adjust that fit.
void TComParVarF::format() {
    for (StringGrid* g : {m_params, m_temperature, m_sun})
        fitGridColumns(g);
    // The longest labels would push every variant out of view: they wrap into a second line
    // instead, whole.
    // So do the longest coded texts of a variant (the load's parameters, the controller's
    // choice): two variants side by side fit the window's default size.
    constexpr int kLabelWidth = 470;
    constexpr int kValueWidth = 300;
    bool wrapped = false;
    for (int c = 0; c < m_params->colCount(); ++c) {
        // Column 0 holds the labels and is capped at 470 px. Each variant column is capped at 300
        // px.
        const int most = c == 0 ? kLabelWidth : kValueWidth;
        if (m_params->columnWidth(c) > most) {
            m_params->setColWidth(c, most);
            wrapped = true;
        }
    }
    // Word wrap and row heights change only when some column was capped. Otherwise the rows keep
    // the height they were filled with.
    if (wrapped) {
        m_params->setWordWrap(true);
        m_params->resizeRowsToContents();
    }
    // Every variant name fits over its two columns.
    const QFontMetrics metrics(m_strip->font());
    // For each group, the sum of its column widths is compared with the title's width plus 16 px,
    // and any shortfall is added to its last column. Example: a 120 px title needs 136; columns of
    // 50 and 60 make 110, so the last column grows by 26 to 86.
    for (const GroupHeader::Group& g : m_strip->groups()) {
        const int last = g.first + g.count - 1;
        // A group reaching past the table's columns is skipped.
        if (last >= m_sun->colCount())
            continue;
        int width = 0;
        for (int c = g.first; c <= last; ++c)
            width += m_sun->columnWidth(c);
        const int needed = metrics.horizontalAdvance(g.title) + 16;
        if (needed > width)
            m_sun->setColWidth(last, m_sun->columnWidth(last) + needed - width);
    }
}

// Writes the window title followed by two carriage returns, then the whole comparison as refresh()
// last built it.
void TComParVarF::writeReport(ReportWriter& w) const {
    w.openReport();
    w.writeTitle(windowTitle() + QStringLiteral("\r\r"));
    writeParamComparison(w, m_comparison);
}

} // namespace ses
