/*
 * Compares the equipment specifications of the ticked variants of the current project in one
 * table. Each show of the dialog runs prepare, which lists the project's variants, ticks them all
 * and calls refresh. refresh reads each ticked variant by its key, builds its specification and
 * prices, merges the lists into m_rows and fills the grid. Export and CSV both take their rows
 * from the grid through shownRows. The report then adds each variant's total from m_prices, which
 * keeps the order of the ticked variants.
 */
#include "reports/ui/com_spec_form.h"

#include "document/report_writer.h"
#include "reports/price_store.h"
#include "widgets/dialog_buttons.h"
#include "widgets/report_export.h"
#include "widgets/string_grid.h"
#include "widgets/wait_cursor.h"
#include "widgets/windows.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ses {

namespace {
// This is also the number of columns the fixing box holds in place. The colours and the right
// alignment in refresh count the variant columns from here.
constexpr int kTextColumns = 3; // kind, designation, unit
}

TComSpecF::TComSpecF(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TComSpecF"));

    auto* listLabel = new QLabel(QStringLiteral("Варианты расчета."), this);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("variants"));
    m_list->setMaximumWidth(215);
    listLabel->setBuddy(m_list);
    auto* tableLabel = new QLabel(
        QStringLiteral("Сравнительная таблица спецификаций оборудования вариантов."), this);
    m_grid = makeTableGrid(QStringLiteral("comparison"), this);
    tableLabel->setBuddy(m_grid);

    const GridOptions options =
        makeGridOptions(m_grid, QStringLiteral("Фиксация первых трех столбцов таблицы"),
                        QStringLiteral("fixColumns"), kTextColumns, this);
    m_fixColumns = options.fix;
    m_moveColumns = options.moveColumns;
    m_moveRows = options.moveRows;

    auto* formatButton = new QPushButton(QStringLiteral("Формат"), this);
    formatButton->setObjectName(QStringLiteral("format"));
    formatButton->setToolTip(QStringLiteral("Автоматическое форматирование столбцов таблицы"));
    formatButton->setAutoDefault(false);
    connect(formatButton, &QPushButton::clicked, this, [this] { fitGridColumns(m_grid); });
    auto* update = new QPushButton(QStringLiteral("Обновить"), this);
    update->setObjectName(QStringLiteral("update"));
    update->setAutoDefault(false);
    connect(update, &QPushButton::clicked, this, [this] { refresh(); });
    m_export = makeExportButton(this, QStringLiteral("Экспорт отчёта в текстовый документ"));
    connect(m_export, &QPushButton::clicked, this, [this] {
        exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Project),
                     [this](ReportWriter& w) { writeReport(w); });
    });
    QPushButton* csvButton = makeCsvButton(this);
    connect(csvButton, &QPushButton::clicked, this, [this] { saveCsv(); });
    const DialogButtons buttons =
        makeDialogButtons(this, info, closeRow({formatButton, update, m_export, csvButton}));

    auto* grid = new QGridLayout;
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(tableLabel, 0, 1);
    grid->addWidget(m_list, 1, 0);
    grid->addWidget(m_grid, 1, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(options.row);
    layout->addLayout(buttons.layout);
    resize(1340, 640);
}

int TComSpecF::run() {
    return exec();
}

void TComSpecF::showEvent(QShowEvent* event) {
    // This runs on every show, so reopening the dialog rereads the variants and ticks them all
    // again.
    prepare();
    QDialog::showEvent(event);
}

void TComSpecF::prepare() {
    m_variants = currentProjectVariants(m_dm);
    View& projects = m_dm.tblProj0();
    m_project = projects.isEmpty() ? QString() : projects[QStringLiteral("Name")].asString();
    {
        const QSignalBlocker quiet(m_list);
        m_list->clear();
        for (const VariantRef& v : m_variants) {
            auto* item = new QListWidgetItem(v.name, m_list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    }
    refresh();
}

void TComSpecF::refresh() {
    const WaitCursor wait;
    std::vector<VariantEquipment> chosen;
    QStringList names;
    // Items stand for the variants by their place in the list, never by their names, which
    // may repeat.
    for (int i = 0; i < m_list->count() && i < int(m_variants.size()); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked) {
            chosen.push_back(readVariantEquipment(m_dm, m_variants[i].key));
            names << m_variants[i].name;
        }
    // The catalogs are read once for all the chosen variants together.
    const SpecCatalogs catalogs = readSpecCatalogs(m_dm, chosen);
    std::vector<std::vector<SpecRow>> lists;
    m_prices.clear();
    for (const VariantEquipment& v : chosen) {
        lists.push_back(buildSpecification(v, catalogs));
        // Priced as the variant's own list is: keyed by maker, then brought onto its rows.
        const std::vector<PricedRow> byMaker =
            priceRows(buildSpecificationByMaker(v, catalogs), readPriceBook(m_dm, v.key),
                      variantPriceContext(m_dm, v.key));
        ComparedPrices p;
        p.shown = lists.back();
        // p.shown keeps the variant's own rows, and priceShownRows maps the maker-keyed prices
        // onto them. The total comes from the maker-keyed rows.
        p.prices = priceShownRows(p.shown, byMaker);
        p.total = totalOf(byMaker);
        m_prices.push_back(std::move(p));
    }
    m_rows = mergeSpecifications(lists);
    m_names = names;

    const bool moving = m_moveRows->isChecked();
    // Row moving is switched off only while the grid is refilled, and only when its box is ticked.
    // It is switched back on afterwards.
    if (moving)
        setRowsMovable(m_grid, false);
    const int rows = int(m_rows.size());
    fillTableGrid(m_grid, pricedComparisonTable(m_rows, names, m_prices),
                  [this, rows](int col, int row) {
                      // Grid row 0 is the header, so rows 1 to rows are m_rows[row - 1] and any
                      // later row holds the totals. With 4 merged rows, row 5 is silver.
                      if (row > rows) // the totals
                          return kSilver;
                      // The kind, designation and unit columns stay white. Only the variant
                      // columns show the turquoise of a row whose quantities differ.
                      if (col < kTextColumns)
                          return QColor(Qt::white);
                      return m_rows[row - 1].differs ? kTurquoise : QColor(Qt::white);
                  });
    // The sums after the quantities are figures, whatever they say beside them.
    const bool sums = m_grid->rowCount() > rows + 1; // the totals' row comes with them
    // With sums, the columns after the 3 text columns hold the quantities first and then the sums.
    // For 2 variants, columns 3 and 4 hold quantities and columns 5 and 6 hold the sums that are
    // right-aligned. Without the totals row, no column is realigned.
    const int variants = sums ? int(chosen.size()) : 0;
    for (int r = 0; r < m_grid->QTableWidget::rowCount(); ++r)
        for (int v = 0; v < variants; ++v)
            if (QTableWidgetItem* item = m_grid->item(r, kTextColumns + variants + v))
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (moving)
        setRowsMovable(m_grid, true);
    // With nothing ticked, export is disabled.
    m_export->setEnabled(!chosen.empty());
}

std::vector<QStringList> TComSpecF::shownRows() const {
    return screenTableRows(*m_grid);
}

void TComSpecF::writeReport(ReportWriter& w) const {
    w.openReport();
    w.writeTitle(QStringLiteral("Сравнение спецификаций оборудования вариантов.\r"));
    w.writeText(QStringLiteral("Проект: ") + m_project + QStringLiteral("\r\r"));
    // The table comes from the grid on screen through shownRows, the same rows the CSV file gets.
    w.writeGridTable(withWholeFigures(shownRows()));
    // Each variant's total in words: what the last row says in brief, or, without any price, all
    // that is said of the prices.
    w.writeText(QStringLiteral("\r"));
    // The loop is bounded by both the prices and the names. refresh fills these for the same
    // ticked variants in the same order.
    for (size_t v = 0; v < m_prices.size() && v < size_t(m_names.size()); ++v)
        w.writeText(m_names[int(v)] + QStringLiteral(". ") + totalText(m_prices[v].total) +
                    QStringLiteral("\r"));
}

void TComSpecF::saveCsv(const AskPath& ask) {
    saveTableCsv(this, m_prompter, shownRows(),
                 proposedCsvName({QStringLiteral("Сравнение спецификаций"), m_project}), ask);
}

} // namespace ses
