/*
 * Builds a catalog editor window from its CatalogDesc. The constructor lays out every grid over
 * the data module's views (heading, record bar, optional copy and paste buttons, note under it),
 * then the note and help, then the CSV, price and dialog buttons. Grids are kept in m_grids in the
 * same order as m_desc.grids, so an index into one is an index into the other. Commands, closing
 * and CSV work all call saveEdits first. Price columns read through a cache that is dropped
 * whenever the store reports other written rows. TsRegForm adds the region catalog's climate,
 * station and weather commands, and makeCatalogForm picks the class by name.
 */
#include "refbooks/catalog_form.h"

#include "refbooks/temp_ab_form.h"

#include "data/catalog_prices.h"
#include "data/data_module.h"
#include "data/statements.h"
#include "lib/file_read.h"
#include "refbooks/climate_dialogs.h"
#include "refbooks/price_dialog.h"
#include "refbooks/weather_form.h"
#include "reports/price_store.h"
#include "solar/region_import.h"
#include "solar/station_set.h"
#include "widgets/bound_grid.h"
#include "widgets/catalog_csv_buttons.h"
#include "widgets/choice_column.h"
#include "widgets/dialog_buttons.h"
#include "widgets/navigator.h"
#include "widgets/record_bar.h"
#include "widgets/windows.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

namespace ses {

namespace {

// Used for grid headings, subheadings and the "Примечание." and "Справка." titles.
QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

// The note lines, whole, in a read-only frame: one column, or two side by side when the note
// is long (the second column starts at a line of its own).
QFrame* noteFrame(const QStringList& lines, int columns, QWidget* parent) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QStringLiteral("note"));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(6, 4, 6, 4);
    row->setSpacing(24);
    // Ceiling division, so the first column takes the odd line: 11 lines in 2 columns give
    // perColumn 6, so the parts are 6 and 5 lines. An empty note gives perColumn 0 and a frame
    // with no label.
    const int perColumn = (int(lines.size()) + columns - 1) / columns;
    for (int c = 0; c < columns; ++c) {
        const QStringList part = lines.mid(c * perColumn, perColumn);
        // A later slice can be empty when there are fewer lines than columns; no empty label is
        // added then.
        if (part.isEmpty())
            break;
        auto* label = new QLabel(part.join(QLatin1Char('\n')), frame);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->addWidget(label, 1);
    }
    return frame;
}

// Height of a grid that shows `rows` rows under its header without scrolling.
int gridHeight(const BoundGrid* grid, int rows) {
    // Header height, plus rows of the default row height, plus both frame sides, plus 2 spare
    // pixels. With a 24 px header, 10 rows of 22 px and a 1 px frame: 24 + 220 + 2 + 2 = 248.
    return grid->horizontalHeader()->sizeHint().height() +
           rows * grid->verticalHeader()->defaultSectionSize() + 2 * grid->frameWidth() + 2;
}

// Width of a grid whose columns show their texts whole, with room for a scroll bar.
int gridWidth(BoundGrid* grid) {
    // The scroll bar's width is always counted, so a grid keeps the same width whether or not it
    // scrolls.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width() + 2;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        width += grid->columnWidth(c);
    return width;
}

// Only called for lists that are neither None nor Open; Choice, like any kind other than
// ChoiceTypedOnly, gets Strict keys.
ChoiceKeys keysOf(ListKind kind) {
    return kind == ListKind::ChoiceTypedOnly ? ChoiceKeys::CharactersOnly : ChoiceKeys::Strict;
}

} // namespace

// The grid's columns, then its price columns; a text first column (the name) takes the width the
// others leave.
std::vector<GridColumn> TCatalogForm::columnsOf(View& view, const GridDesc& g) {
    // Own columns come first, so grid column i is g.columns[i]; price columns start at index
    // g.columns.size(), which buildGrids and priceKindAtCursor rely on.
    std::vector<GridColumn> columns;
    for (const ColumnDesc& c : g.columns)
        columns.push_back({c.field, c.title, false, c.width});
    // Only a first column whose table column is Text stretches; other first columns keep their
    // width.
    if (!columns.empty() && view.table().column(columns[0].field)->type == ColType::Text)
        columns[0].stretch = true;
    // A price column is as wide as a price of six figures from the start: one written later
    // shows whole without moving the window's grids.
    const int priceWidth =
        fontMetrics().horizontalAdvance(priceCellText({999999.99, kDefaultCurrency, {}, {}, {}})) +
        12;
    for (const PriceColumnDesc& p : g.prices) {
        GridColumn c{QString(), p.title, true, priceWidth};
        // The kind is captured by value; the grid calls this for each painted row, and priceText
        // answers mostly from the cache.
        c.computed = [this, kind = p.kind](int row) { return priceText(kind, row); };
        columns.push_back(std::move(c));
    }
    return columns;
}

TCatalogForm::TCatalogForm(TDataModule1& dm, Prompter& prompter, const QString& className,
                           QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter), m_desc(catalogDesc(className)) {
    // The returned window info supplies what makeDialogButtons needs for the button row, such as
    // its help.
    const WindowInfo& info = setUpWindow(this, className);

    auto* layout = new QVBoxLayout(this);
    if (!m_desc.topLine.isEmpty()) {
        auto* top = new QLabel(m_desc.topLine, this);
        top->setObjectName(QStringLiteral("topLine"));
        top->setWordWrap(true);
        layout->addWidget(top);
    }
    // Each band of the description takes three rows of this layout: 3*row holds the heading line,
    // 3*row+1 the grid, and 3*row+2 the note under it.
    auto* grids = new QGridLayout;
    grids->setHorizontalSpacing(16);
    grids->setVerticalSpacing(4);
    int bands = 0;
    buildGrids(grids, bands);

    // The note: under "Примечание." (and "Справка." beside it where the catalog has one).
    auto* notePart = new QVBoxLayout;
    notePart->setSpacing(2);
    // A note with a band of its own sits in the grid layout, spanning that band's three rows;
    // otherwise it goes under all grids.
    const bool noteInGrid = m_desc.noteRow >= 0;
    constexpr int longNote = 8; // lines; a longer note takes two columns
    // Two columns only for a note under the grids with more than 8 lines; 9 lines then split 5 and
    // 4.
    const int noteColumns = !noteInGrid && m_desc.note.size() > longNote ? 2 : 1;
    auto* noteRow = new QHBoxLayout;
    auto* noteColumn = new QVBoxLayout;
    noteColumn->setSpacing(2);
    noteColumn->addWidget(boldLabel(QStringLiteral("Примечание."), this));
    noteColumn->addWidget(noteFrame(m_desc.note, noteColumns, this));
    noteRow->addLayout(noteColumn, 1);
    if (!m_desc.helpLines.isEmpty()) {
        auto* helpColumn = new QVBoxLayout;
        helpColumn->setSpacing(2);
        helpColumn->addWidget(boldLabel(QStringLiteral("Справка."), this));
        auto* help = new QLabel(m_desc.helpLines.join(QLatin1Char('\n')), this);
        help->setObjectName(QStringLiteral("helpLines"));
        help->setFrameShape(QFrame::StyledPanel);
        help->setMargin(6);
        help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        helpColumn->addWidget(help);
        noteRow->addLayout(helpColumn);
    }
    notePart->addLayout(noteRow);
    if (noteInGrid) {
        auto* box = new QWidget(this);
        box->setLayout(notePart);
        notePart->setContentsMargins(0, 0, 0, 0);
        // Top alignment keeps the note from stretching to the height of a taller grid in the same
        // band.
        grids->addWidget(box, 3 * m_desc.noteRow, m_desc.noteColumn, 3, 1, Qt::AlignTop);
    }
    layout->addLayout(grids);
    if (!noteInGrid)
        layout->addLayout(notePart);

    // The first two buttons are taken as export and import. Both CSV commands save pending edits
    // through saveEdits before they run.
    const std::vector<QPushButton*> csv =
        catalogCsvButtons(this, m_dm, m_prompter, className, [this] { return saveEdits(); });
    m_export = csv[0];
    m_import = csv[1];
    std::vector<QPushButton*> commands{m_export, m_import};
    // One price button serves every priced grid; which price it edits is decided when clicked, by
    // priceKindAtCursor.
    for (const GridDesc& g : m_desc.grids)
        if (!g.prices.empty() && !m_priceButton) {
            m_priceButton = new QPushButton(QStringLiteral("Цена..."), this);
            m_priceButton->setObjectName(QStringLiteral("price"));
            m_priceButton->setToolTip(
                QStringLiteral("Цена текущей позиции справочника (также двойной щелчок по цене)"));
            connect(m_priceButton, &QPushButton::clicked, this, [this] { editPrice(); });
            // Inserted at the front, so the price button comes before export and import.
            commands.insert(commands.begin(), m_priceButton);
        }
    if (m_priceButton)
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            for (BoundGrid* g : m_grids)
                if (now && (g == now || g->isAncestorOf(now)))
                    m_lastGrid = g;
        });
    const DialogButtons buttons = makeDialogButtons(
        this, info,
        {.ok = QStringLiteral("OK"), .cancel = QStringLiteral("Закрыть"), .commands = commands});
    m_ok = buttons.ok;
    m_close = buttons.cancel;
    m_buttonRow = buttons.layout;
    // Enter in a grid cell must not close the window.
    for (QPushButton* b :
         {buttons.ok, buttons.cancel, buttons.help, m_export, m_import, m_priceButton})
        if (b) {
            // The help and price buttons may be null, so each pointer is checked first.
            b->setDefault(false);
            b->setAutoDefault(false);
        }
    layout->addLayout(buttons.layout);
    // The window takes its layout's size hint and cannot be resized; the grids' fixed sizes decide
    // it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Starts in browsing mode: OK hidden, the cancel button reads "Закрыть".
    setChoosingLayout(false);
    updateCopyButtons();
}

TCatalogForm::~TCatalogForm() {
    // The views belong to the data module and outlive the window; their listeners capture this, so
    // each one is removed here.
    for (const auto& [view, id] : m_listeners)
        view->removeListener(id);
}

// Matches the width buildGrids gives a grid without copy and paste buttons: the largest of its
// columns' width, the bold heading plus 12 px plus a record bar, and minWidth. The probe grid,
// label and navigator are stack objects and are destroyed on return.
int TCatalogForm::widthOf(const GridDesc& g) {
    // The width a grid of that description takes alone: a probe grid over the same view.
    BoundGrid probe(m_dm.tbl(g.table), columnsOf(m_dm.tbl(g.table), g));
    QLabel heading(g.heading);
    QFont f = heading.font();
    f.setBold(true);
    heading.setFont(f);
    Navigator nav(probe.view(), &probe);
    nav.setVisibleButtons(kRecordButtons);
    return std::max(
        {gridWidth(&probe), heading.sizeHint().width() + 12 + nav.sizeHint().width(), g.minWidth});
}

void TCatalogForm::buildGrids(QGridLayout* layout, int& bands) {
    // May be null; copy and paste buttons are then never made.
    const CatalogDef* def = findCatalog(m_desc.className);
    for (const GridDesc& g : m_desc.grids) {
        View& view = m_dm.tbl(g.table);
        // The prices shown are read again when the rows change (an item renamed takes its price
        // along), before the grid over the view shows the rows.
        if (std::any_of(m_desc.grids.begin(), m_desc.grids.end(),
                        [](const GridDesc& d) { return !d.prices.empty(); }))
            m_listeners.emplace_back(&view, view.addListener([this](View&, View::Change c) {
                if (c == View::Change::Data)
                    pricesChanged();
            }));
        auto* grid = new BoundGrid(view, columnsOf(view, g), this);
        grid->setObjectName(g.table);
        grid->setPrompter(&m_prompter);
        // Index i is the grid's column i, because columnsOf puts the own columns first in
        // description order.
        for (int i = 0; i < int(g.columns.size()); ++i) {
            const ColumnDesc& c = g.columns[i];
            if (c.list == ListKind::Open)
                makeOpenListColumn(grid, i, c.values);
            else if (c.list != ListKind::None)
                makeChoiceColumn(grid, i, c.values, keysOf(c.list));
        }
        if (!g.prices.empty()) {
            // A double click on column own+k edits prices[k]: with 3 own columns and 2 prices,
            // column 4 edits prices[1]. Clicks on own columns edit nothing here.
            const int own = int(g.columns.size());
            connect(grid, &QAbstractItemView::doubleClicked, this,
                    [this, &g, own](const QModelIndex& index) {
                        if (index.column() >= own)
                            editPrice(g.prices.at(index.column() - own).kind);
                    });
        }
        Navigator* nav = recordBar(grid, m_prompter, this);
        nav->setObjectName(g.table + QStringLiteral("Bar"));

        auto* title = new QVBoxLayout;
        title->setSpacing(0);
        QLabel* heading = boldLabel(g.heading, this);
        title->addWidget(heading);
        if (!g.subheading.isEmpty())
            title->addWidget(boldLabel(g.subheading, this));
        auto* top = new QHBoxLayout;
        top->setSpacing(12);
        top->addLayout(title);
        top->addStretch(1);
        top->addWidget(nav, 0, Qt::AlignBottom);
        // 12 matches the spacing of the top row, between the heading and the record bar.
        int topWidth = heading->sizeHint().width() + 12 + nav->sizeHint().width();
        // Only the grid over the catalog's copy table, and only when the description gives a copy
        // hint, gets copy and paste buttons.
        if (def && def->copyTable == g.table && !m_desc.copyHint.isEmpty()) {
            m_copy = new QToolButton(this);
            m_copy->setObjectName(QStringLiteral("copy"));
            m_copy->setText(QStringLiteral("Копировать"));
            m_copy->setToolTip(m_desc.copyHint);
            m_paste = new QToolButton(this);
            m_paste->setObjectName(QStringLiteral("paste"));
            m_paste->setText(QStringLiteral("Вставить"));
            m_paste->setToolTip(m_desc.pasteHint);
            connect(m_copy, &QToolButton::clicked, this, [this] { copyRecord(); });
            connect(m_paste, &QToolButton::clicked, this, [this] { pasteRecord(); });
            top->addSpacing(8);
            top->addWidget(m_copy, 0, Qt::AlignBottom);
            top->addWidget(m_paste, 0, Qt::AlignBottom);
            // 8 px of spacing before the two buttons, plus 12 px to spare.
            topWidth += 8 + m_copy->sizeHint().width() + m_paste->sizeHint().width() + 12;
            // Reacts to every change, not just data, so the copy button follows the current row.
            m_listeners.emplace_back(
                &view, view.addListener([this](View&, View::Change) { updateCopyButtons(); }));
        }

        // The height comes from visibleRows; more rows scroll.
        grid->setFixedHeight(gridHeight(grid, g.visibleRows));
        // Grids stacked in one window column with span 1 all take the widest of them: 300 px over
        // 420 px gives both 420. widthOf builds a probe for each such other grid.
        int width = std::max({gridWidth(grid), topWidth, g.minWidth});
        // Grids one over another in a column of the window take the same width.
        for (const GridDesc& other : m_desc.grids)
            if (&other != &g && other.column == g.column && other.columnSpan == 1 &&
                g.columnSpan == 1)
                width = std::max(width, widthOf(other));
        // A spanning grid may grow to the columns it covers; a single-column grid is fixed to the
        // width found.
        if (g.columnSpan == 1)
            grid->setFixedWidth(width);
        else
            grid->setMinimumWidth(width);

        // Each band of the window: headings, grids, the notes under grids.
        layout->addLayout(top, 3 * g.row, g.column, 1, g.columnSpan);
        layout->addWidget(grid, 3 * g.row + 1, g.column, 1, g.columnSpan, Qt::AlignTop);
        if (!g.noteUnder.isEmpty()) {
            auto* under = new QLabel(g.noteUnder, this);
            under->setObjectName(g.table + QStringLiteral("Note"));
            under->setWordWrap(true);
            // A fixed width and the matching wrapped height keep a long note from widening the
            // column under the fixed-size layout.
            under->setFixedWidth(width);
            under->setFixedHeight(under->heightForWidth(width));
            layout->addWidget(under, 3 * g.row + 2, g.column, 1, g.columnSpan, Qt::AlignTop);
        }
        // Bands is one past the highest row used.
        bands = std::max(bands, g.row + 1);
        // Pushed in description order, keeping m_grids[i] paired with m_desc.grids[i].
        m_grids.push_back(grid);
        m_navigators.push_back(nav);
    }
}

// Relies on m_grids and m_desc.grids sharing indices; returns null for a null pointer or a grid of
// another window.
const GridDesc* TCatalogForm::descOf(const BoundGrid* grid) const {
    for (size_t i = 0; i < m_grids.size(); ++i)
        if (m_grids[i] == grid)
            return &m_desc.grids[i];
    return nullptr;
}

// Only repaints the price columns; the cache itself is dropped by priceText when the store's
// written rows change.
void TCatalogForm::pricesChanged() {
    for (size_t i = 0; i < m_grids.size(); ++i)
        if (!m_desc.grids[i].prices.empty())
            m_grids[i]->viewModel()->refreshComputed();
}

// Row -1 stands for the current row of the items table. An empty item text, a row out of range, or
// a kind with no PricedItems or spec kind gives no key. When the items have a maker table, the
// company is always taken from that table's current row, whatever row is asked.
std::optional<PriceKey> TCatalogForm::priceKey(const QString& kind, int row) {
    const PricedItems* items = findPricedItems(kind);
    const std::optional<SpecKind> specKind = priceKindFromCode(kind);
    if (!items || !specKind)
        return std::nullopt;
    View& v = m_dm.tbl(items->table);
    if (row < 0)
        row = v.recNo();
    if (row < 0 || row >= v.recordCount())
        return std::nullopt;
    // The column of the item name is looked up by name in the items table.
    const QString item = priceItemText(v.valueAt(row, v.table().columnIndex(items->column)));
    if (item.isEmpty())
        return std::nullopt;
    QString company;
    if (!items->makerTable.isEmpty()) {
        View& makers = m_dm.tbl(items->makerTable);
        if (makers.recNo() < 0)
            return std::nullopt;
        company =
            makers.valueAt(makers.recNo(), makers.table().columnIndex(QStringLiteral("Company")))
                .toString();
    }
    return PriceKey{*specKind, company, item};
}

// The cache maps a PriceKey to an optional price; an empty optional caches "no price" and paints
// an empty cell.
QString TCatalogForm::priceText(const QString& kind, int row) {
    // The prices read still hold while nothing is written: a move to another maker keeps them.
    const qint64 written = changedRows(m_dm.store());
    // A negative count is never kept, so the cache is dropped on every call while changedRows
    // reports one.
    if (written < 0 || written != m_pricesRead) {
        m_prices.clear();
        m_pricesRead = written;
    }
    const std::optional<PriceKey> key = priceKey(kind, row);
    if (!key)
        return {};
    auto it = m_prices.find(*key);
    if (it == m_prices.end()) {
        // A failed read is not cached, so the next paint tries again.
        try {
            it = m_prices.emplace(*key, catalogPrice(m_dm, *key)).first;
        } catch (const DbError&) {
            return {}; // painting tells nothing; the next write or read will
        }
    }
    return it->second ? priceCellText(*it->second) : QString();
}

// Prefers the grid that last had focus when it shows prices; otherwise the first grid of the
// description with price columns.
QString TCatalogForm::priceKindAtCursor() const {
    const GridDesc* g = descOf(m_lastGrid);
    const BoundGrid* grid = m_lastGrid;
    if (!g || g->prices.empty()) {
        g = nullptr;
        for (size_t i = 0; i < m_grids.size() && !g; ++i)
            if (!m_desc.grids[i].prices.empty()) {
                g = &m_desc.grids[i];
                grid = m_grids[i];
            }
    }
    if (!g)
        return {};
    // A grid of two prices (a fuse and its holder): the one of the column the cursor is in.
    const int column = grid->currentIndex().column();
    const int own = int(g->columns.size());
    if (column >= own && column - own < int(g->prices.size()))
        return g->prices[column - own].kind;
    // The cursor in an own column picks the price whose items are named by that column; a fuse
    // grid with the cursor on the holder's column gives the holder's price.
    if (column >= 0 && column < own)
        for (const PriceColumnDesc& p : g->prices)
            if (findPricedItems(p.kind)->column == g->columns[column].field)
                return p.kind;
    return g->prices.front().kind;
}

// Returns null after saveEdits fails, or when the kind has no items, the items' table has no grid
// in this window, the table has no rows, or the current row gives no key; the last two tell the
// user why.
std::unique_ptr<TPriceForm> TCatalogForm::priceForm(const QString& kind) {
    if (!saveEdits())
        return nullptr;
    const QString k = kind.isEmpty() ? priceKindAtCursor() : kind;
    const PricedItems* items = findPricedItems(k);
    if (!items || !grid(items->table))
        return nullptr;
    const GridDesc* g = descOf(grid(items->table));
    const QString heading = headingOf(items->table);
    if (m_dm.tbl(items->table).isEmpty()) {
        m_prompter.error(
            QStringLiteral("В таблице \"%1\" нет записей: задать цену не для чего.").arg(heading));
        return nullptr;
    }
    const std::optional<PriceKey> key = priceKey(k);
    if (!key) {
        // The message names the column by its caption when the description has one, else by its
        // field name.
        QString column = items->column;
        for (const ColumnDesc& c : g->columns)
            if (c.field == items->column)
                column = c.title;
        m_prompter.error(QStringLiteral("В текущей записи таблицы \"%1\" не заполнено поле "
                                        "\"%2\": задать цену не для чего.")
                             .arg(heading, column));
        return nullptr;
    }
    return std::make_unique<TPriceForm>(m_dm, m_prompter, *key,
                                        windowInfo(m_desc.className).helpTopic, this);
}

// Price columns are refreshed whether the price form was accepted or cancelled; true only on
// acceptance.
bool TCatalogForm::editPrice(const QString& kind) {
    const std::unique_ptr<TPriceForm> form = priceForm(kind);
    if (!form)
        return false;
    const bool written = form->exec() == QDialog::Accepted;
    pricesChanged();
    return written;
}

// View names are matched case-insensitively, as headingOf matches table names.
BoundGrid* TCatalogForm::grid(const QString& table) const {
    for (BoundGrid* g : m_grids)
        if (g->view().name().compare(table, Qt::CaseInsensitive) == 0)
            return g;
    return nullptr;
}

QString TCatalogForm::headingOf(const QString& table) const {
    for (const GridDesc& g : m_desc.grids)
        if (g.table.compare(table, Qt::CaseInsensitive) == 0)
            return QString(g.heading).remove(QRegularExpression(QStringLiteral("\\.$")));
    return table;
}

// Choosing mode shows OK and names the other button "Отмена"; browsing hides OK and names it
// "Закрыть".
void TCatalogForm::setChoosingLayout(bool choosing) {
    m_ok->setVisible(choosing);
    m_close->setText(choosing ? QStringLiteral("Отмена") : QStringLiteral("Закрыть"));
}

// Modal: returns when the window is closed through done.
void TCatalogForm::browse() {
    setChoosingLayout(false);
    if (!m_grids.empty())
        m_grids.front()->setFocus();
    exec();
}

void TCatalogForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The views may have moved while the window was hidden, so the copy button's state is read
    // again.
    updateCopyButtons();
}

void TCatalogForm::updateCopyButtons() {
    if (!m_copy)
        return;
    // m_copy exists only when buildGrids found a definition with this copy table, so def is found
    // here.
    const CatalogDef* def = findCatalog(m_desc.className);
    const View& copied = m_dm.tbl(def->copyTable);
    // Copy needs a current row in the copy table; paste needs a copied record in m_buffer.
    m_copy->setEnabled(!copied.isEmpty() && copied.recNo() >= 0);
    m_paste->setEnabled(m_buffer.has_value());
}

bool TCatalogForm::saveEdits() {
    // Every open cell editor is committed before any view is posted, so typed text is part of the
    // posted row.
    for (BoundGrid* g : m_grids)
        if (!g->commitEditor())
            return false;
    // Details first: moving a master drops a detail row still being edited.
    for (auto it = m_grids.rbegin(); it != m_grids.rend(); ++it) {
        View& v = (*it)->view();
        if (!v.isEditing())
            continue;
        try {
            // A failed post or a database error leaves focus on the grid of that view and stops
            // the save; views posted before it stay posted.
            if (!v.post()) {
                (*it)->setFocus();
                return false;
            }
        } catch (const DbError& e) {
            m_prompter.error(e.message());
            (*it)->setFocus();
            return false;
        }
    }
    return true;
}

bool TCatalogForm::copyRecord() {
    const CatalogDef* def = findCatalog(m_desc.className);
    if (!def || def->copyTable.isEmpty())
        return false;
    // The cell being edited is committed first, so the copy holds the typed text.
    BoundGrid* copied = grid(def->copyTable);
    if (copied && !copied->commitEditor())
        return false;
    try {
        // An empty result or an error keeps the previous buffer.
        auto rec = copyCatalogRecord(m_dm, *def);
        if (!rec)
            return false;
        m_buffer = std::move(rec);
    } catch (const DbError& e) {
        m_prompter.error(e.message());
        return false;
    }
    updateCopyButtons();
    return true;
}

bool TCatalogForm::pasteRecord() {
    const CatalogDef* def = findCatalog(m_desc.className);
    if (!def || !m_buffer)
        return false;
    // Commits the copied grid's editor before any posting, as copyRecord does.
    BoundGrid* copiedGrid = grid(def->copyTable);
    if (copiedGrid && !copiedGrid->commitEditor())
        return false;
    View& copied = m_dm.tbl(def->copyTable);
    // The masters over the copied table keep no row in editing: the new row hangs from them.
    for (BoundGrid* g : m_grids) {
        // Only grids before the copied grid in the description are posted; when the copied table
        // has no grid, all are.
        if (g == copiedGrid)
            break;
        if (g->view().isEditing()) {
            try {
                if (!g->view().post())
                    return false;
            } catch (const DbError& e) {
                m_prompter.error(e.message());
                return false;
            }
        }
    }
    PasteInto into = PasteInto::NewRow;
    // Only a row in Edit state is offered for replacing; any other state pastes a new row.
    if (copied.state() == ViewState::Edit) {
        const QString current =
            copied.valueAt(copied.recNo(), copied.table().columns.size() > 2 ? 2 : 0).toString();
        QString question = QStringLiteral("Запись \"") + current +
                           QStringLiteral("\" редактируется. Заменить ее данные данными "
                                          "скопированной записи \"") +
                           m_buffer->texts.value(0) + QStringLiteral("\"?");
        if (!def->copyDetails.isEmpty())
            question += QStringLiteral(" Строки таблицы \"") + headingOf(def->copyDetails.front()) +
                        QStringLiteral("\" этой записи будут заменены скопированными.");
        question += QStringLiteral(" (\"Нет\" - вставить скопированную запись как новую.)");
        if (m_prompter.question(question))
            into = PasteInto::EditedRow;
    }
    std::optional<PasteRefusal> refusal;
    try {
        refusal = pasteCatalogRecord(m_dm, *def, *m_buffer, into);
    } catch (const DbError& e) {
        m_prompter.error(e.message() + QStringLiteral("\nЗапись не вставлена."));
        return false;
    }
    // Only a refusal with a level above 0 is reported; any refusal makes the result false.
    if (refusal && refusal->level > 0)
        m_prompter.error(QStringLiteral("Вставка записи \"") + m_buffer->texts.value(0) +
                         QStringLiteral("\" отменена: не сохранена запись ") +
                         QString::number(refusal->number) + QStringLiteral(" (\"") + refusal->text +
                         QStringLiteral("\") таблицы \"") + headingOf(refusal->table) +
                         QStringLiteral("\". Ни одна запись не изменена."));
    if (copiedGrid)
        copiedGrid->setFocus();
    return !refusal;
}

bool TCatalogForm::exportCsv(const QString& folder) {
    return exportCatalogCsv(m_dm, m_prompter, m_desc.className, folder,
                            [this] { return saveEdits(); });
}

bool TCatalogForm::importCsv(const QString& folder, ImportMode mode) {
    return importCatalogCsv(m_dm, m_prompter, m_desc.className, folder, mode,
                            [this] { return saveEdits(); });
}

// OK and both close buttons end here; a failed save or closeCheck refusing keeps the window open
// with its edits.
void TCatalogForm::done(int r) {
    if (!saveEdits() || !closeCheck())
        return;
    QDialog::done(r);
}

void TCatalogForm::addCommand(QPushButton* b) {
    b->setDefault(false);
    b->setAutoDefault(false);
    // indexOf gives -1 for a widget not in the row, and max(0, …) then puts the button first.
    const int at = m_export ? m_buttonRow->indexOf(m_export) : 0;
    // Each command goes just before export, so commands added one after another keep their order:
    // climate, station, weather, export.
    m_buttonRow->insertWidget(std::max(0, at), b);
}

// The constructor runs after the base one has built the window, so the three commands join its
// button row and the source label is placed into its finished layout.
TsRegForm::TsRegForm(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : TCatalogForm(dm, prompter, QStringLiteral("TsRegForm"), parent) {
    m_climate = new QPushButton(QStringLiteral("Импорт климата..."), this);
    m_climate->setObjectName(QStringLiteral("importClimate"));
    m_station = new QPushButton(QStringLiteral("Из справочника станций..."), this);
    m_station->setObjectName(QStringLiteral("stationRegion"));
    m_weather = new QPushButton(QStringLiteral("Погода по часам..."), this);
    m_weather->setObjectName(QStringLiteral("weather"));
    addCommand(m_climate);
    addCommand(m_station);
    addCommand(m_weather);
    connect(m_weather, &QPushButton::clicked, this, [this] {
        if (const std::unique_ptr<TWeatherForm> form = weatherForm())
            form->exec();
    });
    connect(m_climate, &QPushButton::clicked, this, [this] { importClimate(); });
    connect(m_station, &QPushButton::clicked, this, [this] { regionFromStation(); });
    // Under the note: whether the current region's E is the program's or the user's.
    m_source = new QLabel(this);
    m_source->setObjectName(QStringLiteral("regionSource"));
    m_source->setWordWrap(true);
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The base constructor adds the button row last, so count() - 1 puts the label just above the
    // buttons.
    box->insertWidget(box->count() - 1, m_source);
    // Any change of the regions view, including a move to another region, rewrites the label and
    // the P column's state.
    m_sourceListener = m_dm.tbl(QStringLiteral("region0")).addListener([this](View&, View::Change) {
        showSource();
    });
    showSource();
}

// While the regions view is empty or being edited, derived stays false and P stays editable.
void TsRegForm::showSource() {
    m_source->setText(sourceText());
    // A derived E is the program's: typed over, it would be derived again on saving.
    View& regions = m_dm.tbl(QStringLiteral("region0"));
    bool derived = false;
    if (!regions.isEmpty() && !regions.isEditing()) {
        QSqlQuery q = m_dm.store().select(
            QStringLiteral("SELECT COUNT(*) FROM region2 WHERE Kod0 = ?"), {regions.currentKey()});
        derived = q.next() && q.value(0).toInt() > 0;
    }
    if (BoundGrid* months = grid(QStringLiteral("region1")))
        for (int c = 0; c < months->viewModel()->columnCount(); ++c)
            if (months->viewModel()->columns()[c].field == QStringLiteral("P"))
                months->viewModel()->setColumnReadOnly(c, derived);
}

TsRegForm::~TsRegForm() {
    // The regions view outlives the window, so its listener, which captures this, is removed here.
    m_dm.tbl(QStringLiteral("region0")).removeListener(m_sourceListener);
}

// Gives an empty text while there are no regions or the region row is being edited.
QString TsRegForm::sourceText() const {
    View& regions = m_dm.tbl(QStringLiteral("region0"));
    if (regions.isEmpty() || regions.isEditing())
        return QString();
    // With several region2 rows, the alphabetically least Source is shown.
    QSqlQuery q = m_dm.store().select(
        QStringLiteral("SELECT COUNT(*), MIN(Source) FROM region2 WHERE Kod0 = ?"),
        {regions.currentKey()});
    const QString name = regions[QStringLiteral("Region")].asString();
    if (q.next() && q.value(0).toInt() > 0)
        return QStringLiteral("Регион \"%1\": Е рассчитана программой по радиации на "
                              "горизонтальную площадку (источник: %2) для панелей, обращенных на "
                              "юг под углом B месяца.")
            .arg(name, q.value(1).toString());
    return QStringLiteral("Регион \"%1\": Е введена вручную (радиации на горизонтальную площадку "
                          "нет), программа ее не пересчитывает.")
        .arg(name);
}

// Returns null after telling the user why a file could not be read or parsed.
std::unique_ptr<TClimatePreview> TsRegForm::climatePreview(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const FileBytes bytes = readFileBytes(path);
    if (!bytes.bytes) {
        m_prompter.error(bytes.error);
        return nullptr;
    }
    const ClimateRead r = readClimateFile(*bytes.bytes, name);
    if (!r.data) {
        m_prompter.error(r.error);
        return nullptr;
    }
    // A file without a site name names the region after the file without its last suffix:
    // "city.v2.epw" gives "city.v2".
    const QString region =
        r.data->site.isEmpty() ? QFileInfo(path).completeBaseName() : r.data->site;
    return std::make_unique<TClimatePreview>(*r.data, climateSummary(*r.data, name), region,
                                             m_dm.optimUgolDay(), m_prompter, this);
}

// Only RegionWrite::Written counts as success; any other outcome gives false.
bool TsRegForm::writePreview(const TClimatePreview& preview) {
    if (!saveEdits())
        return false;
    return writeClimateRegion(m_dm, m_prompter, preview.regionName(), preview.climate()) ==
           RegionWrite::Written;
}

// Stops at the first step that fails or is cancelled: saving, choosing a file, reading it, or the
// preview.
bool TsRegForm::importClimate() {
    if (!saveEdits())
        return false;
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Импорт климата"), QString(),
        QStringLiteral("Файлы погоды (*.epw *.csv *.json);;Все файлы (*)"));
    if (path.isEmpty())
        return false;
    const std::unique_ptr<TClimatePreview> preview = climatePreview(path);
    return preview && preview->exec() == QDialog::Accepted && writePreview(*preview);
}

bool TsRegForm::regionFromStation() {
    if (!saveEdits())
        return false;
    const std::vector<Station>& stations = bundledStations();
    // chosen() is an index into stations, or empty when nothing was picked.
    TStationPicker picker(stations, m_prompter, this);
    if (picker.exec() != QDialog::Accepted || !picker.chosen())
        return false;
    const Station& s = stations[*picker.chosen()];
    const ClimateYear c = stationClimate(s);
    TClimatePreview preview(
        c, climateSummary(c, s.city + QStringLiteral(" (") + s.id + QStringLiteral(")")),
        stationRegionName(s), m_dm.optimUgolDay(), m_prompter, this);
    return preview.exec() == QDialog::Accepted && writePreview(preview);
}

// The weather form opens on the current region, read by its key as an integer.
std::unique_ptr<TWeatherForm> TsRegForm::weatherForm() {
    if (!saveEdits())
        return nullptr;
    View& regions = m_dm.tbl(QStringLiteral("region0"));
    if (regions.isEmpty()) {
        m_prompter.error(QStringLiteral("В справочнике нет регионов: добавьте регион или "
                                        "импортируйте его климат."));
        return nullptr;
    }
    try {
        return std::make_unique<TWeatherForm>(m_dm.store(), m_prompter,
                                              regions.currentKey().toLongLong(),
                                              weatherYearCount(m_dm.store()), this);
    } catch (const DbError& e) {
        m_prompter.error(e.message());
        return nullptr;
    }
}

// The tilt counts as computed only when optimUgolRejim() is 0.
bool TsRegForm::tiltIsComputed() {
    return m_dm.optimUgolRejim() == 0;
}

void TsRegForm::showEvent(QShowEvent* event) {
    // The tilt column follows the setting as it is when the window opens.
    if (BoundGrid* months = grid(QStringLiteral("region1"))) {
        for (int c = 0; c < months->viewModel()->columnCount(); ++c)
            if (months->viewModel()->columns()[c].field == QStringLiteral("B"))
                months->viewModel()->setColumnReadOnly(c, tiltIsComputed());
    }
    TCatalogForm::showEvent(event);
}

// Two class names have their own subclasses; every other name gets the generic form and must have
// a description. The form is made with the given parent, which then owns it as Qt's parent-child
// rules give; without a parent the caller must delete it.
TCatalogForm* makeCatalogForm(const QString& className, TDataModule1& dm, Prompter& prompter,
                              QWidget* parent) {
    if (className == QStringLiteral("TsRegForm"))
        return new TsRegForm(dm, prompter, parent);
    if (className == QStringLiteral("TsTempABF"))
        return new TsTempABF(dm, prompter, parent);
    return new TCatalogForm(dm, prompter, className, parent);
}

} // namespace ses
