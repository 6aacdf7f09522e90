/*
 * Analyses battery capacity for the current variant and shows it as a read-only window. Each time
 * the window is shown, load() runs the analysis on the variant's capacity inputs and fills in the
 * capacity line, the stored-capacity line, any shortfall message and two grids. In the energy grid
 * and the capacity grid the chosen cell is turquoise. fitToContent() then sizes the window to the
 * wider grid. The analysis and the stored line stay in members, so writeReport() exports exactly
 * what the last load() showed.
 */
#include "storage/ui/anal_akb_form.h"

#include "data/data_module.h"
#include "document/report_writer.h"
#include "storage/capacity_store.h"
#include "widgets/dialog_buttons.h"
#include "widgets/look.h"
#include "widgets/report_export.h"
#include "widgets/string_grid.h"
#include "widgets/wait_cursor.h"
#include "widgets/windows.h"

#include <algorithm>

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace ses {

namespace {

const QColor kTurquoise(0, 255, 255);

// The energy table's rows as the window and the report show them.
std::vector<QStringList> energyRows(const AnalysisEnergyTable& e) {
    // The header comes first, then the data rows, then the total; the total's row index is
    // therefore 1 + rows.size(), which load() uses to place the marked cell.
    std::vector<QStringList> rows{e.header};
    rows.insert(rows.end(), e.rows.begin(), e.rows.end());
    rows.push_back(e.total);
    return rows;
}

// The capacity table turned to rows: the parameter names down column 0, a month a column.
std::vector<QStringList> capacityRows(const AnalysisCapacityTable& c) {
    std::vector<QStringList> rows;
    // Transposes the table: each output row is a parameter name followed by that parameter's value
    // in each month's column. A column shorter than rowNames gives empty cells, so with 3 names
    // and 2 columns every row still has 3 cells.
    for (int r = 0; r < int(c.rowNames.size()); ++r) {
        QStringList row{c.rowNames[r]};
        for (const QStringList& column : c.columns)
            row << (r < int(column.size()) ? column[r] : QString());
        rows.push_back(row);
    }
    return rows;
}

// The capacity note for the report: the document does not colour the chosen cell, so its last
// words name the value and its month instead.
QString reportCapacityNote(const AnalysisCapacityTable& c) {
    QStringList lines = analysisCapacityNoteLines();
    lines.removeLast(); // "(ячейка выделяется бирюзовым цветом)."
    QString note = lines.join(QLatin1Char(' '));
    // The cell is named only when largest points at a real column with at least two entries. That
    // column's first entry is read as the month and its last as the value, e.g. a column
    // {"Январь", …, "120"} adds " - 120 А*ч (Январь).".
    if (c.largest >= 0 && c.largest < int(c.columns.size()) && c.columns[c.largest].size() > 1) {
        const QStringList& month = c.columns[c.largest];
        note +=
            QStringLiteral(" - %1 А*ч (%2).").arg(month.last().trimmed(), month.first().trimmed());
    } else {
        note += QLatin1Char('.');
    }
    return note;
}

StringGrid* makeGrid(const QString& name, QWidget* parent) {
    auto* grid = new StringGrid(parent);
    grid->setObjectName(name);
    grid->setReadOnly(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    return grid;
}

// Fills a grid with rows; the first row and the first `titleCols` columns in the button face
// colour, the cell (col, row) of `marked` turquoise.
void fill(StringGrid* grid, const std::vector<QStringList>& rows, int titleCols,
          std::pair<int, int> marked) {
    int cols = 0;
    for (const QStringList& row : rows)
        cols = std::max(cols, int(row.size()));
    grid->clear();
    grid->setColCount(cols);
    grid->setRowCount(int(rows.size()));
    const QColor face = grid->palette().color(QPalette::Button);
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < cols; ++c) {
            // setCell takes (column, row) but item() takes (row, column). Cells past the end of a
            // short row get empty text, so every row spans the widest row's width.
            grid->setCell(c, r, c < rows[r].size() ? rows[r][c] : QString());
            QTableWidgetItem* item = grid->item(r, c);
            // The marked cell wins over the title colouring. A marked column of -1 never matches,
            // which is how "nothing chosen" is passed in.
            if (std::pair(c, r) == marked)
                item->setBackground(kTurquoise);
            else if (r == 0 || c < titleCols)
                item->setBackground(face);
            else
                item->setBackground(Qt::white);
        }
    grid->resizeColumnsToContents();
    // Only data columns are widened to at least 64 px; title columns keep their content width.
    for (int c = titleCols; c < cols; ++c)
        grid->setColumnWidth(c, std::max(grid->columnWidth(c), 64));
    // Title columns are frozen only when data columns follow them. A grid made only of title
    // columns freezes none.
    grid->setFrozenCols(cols > titleCols ? titleCols : 0);
}

int gridWidth(const StringGrid* grid) {
    int width = 2 * grid->frameWidth();
    for (int c = 0; c < grid->columnCount(); ++c)
        width += grid->columnWidth(c);
    return width;
}

// A grid as tall as its rows, `maxRows` of them at most (scrolling beyond), with room for the
// horizontal scroll bar when the columns are wider than `width`.
void fitHeight(StringGrid* grid, int maxRows, int width) {
    const int rows = grid->QTableWidget::rowCount();
    int height = 2 * grid->frameWidth();
    for (int r = 0; r < std::min(rows, maxRows); ++r)
        height += grid->rowHeight(r);
    // The scroll bar's height is added only when the columns overflow the given width. Otherwise
    // the bar would hide the last visible row.
    if (gridWidth(grid) > width)
        height += grid->horizontalScrollBar()->sizeHint().height();
    grid->setFixedHeight(height);
    // A vertical bar is possible only when there are more rows than are given height.
    grid->setVerticalScrollBarPolicy(rows > maxRows ? Qt::ScrollBarAsNeeded
                                                    : Qt::ScrollBarAlwaysOff);
}

// Number of energy rows shown before the grid scrolls; the capacity grid is always shown at full
// height.
constexpr int kEnergyRowsShown = 8;

} // namespace

TAnalAkbF::TAnalAkbF(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TAnalAkbF"));

    m_result = valueField(this);
    m_result->setObjectName(QStringLiteral("capacity"));
    auto* result = new QFormLayout;
    result->addRow(kAnalysisResultLabel, m_result);
    m_stored = new QLabel(this);
    m_stored->setObjectName(QStringLiteral("stored"));
    m_stored->setWordWrap(true);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));

    auto* energyHeading = new QLabel(analysisEnergyHeading(), this);
    energyHeading->setWordWrap(true);
    m_energy = makeGrid(QStringLiteral("energy"), this);
    auto* energyNote = new QLabel(analysisEnergyNote(), this);
    energyNote->setWordWrap(true);

    auto* capacityHeading = new QLabel(analysisCapacityHeading(), this);
    capacityHeading->setWordWrap(true);
    m_capacity = makeGrid(QStringLiteral("capacityTable"), this);
    m_capacityNote = noteList(analysisCapacityNoteLines(), 4, this);

    QPushButton* exportButton = makeExportButton(
        this, QStringLiteral("Экспорт полного отчёта по суточному графику в текстовый документ"));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportReport(); });
    const DialogButtons buttons = makeDialogButtons(this, info, closeRow({exportButton}));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(result);
    layout->addWidget(m_stored);
    layout->addWidget(m_error);
    layout->addWidget(energyHeading);
    layout->addWidget(m_energy);
    layout->addWidget(energyNote);
    layout->addWidget(capacityHeading);
    layout->addWidget(m_capacity);
    layout->addWidget(m_capacityNote);
    layout->addLayout(buttons.layout);
    // This is only a starting size; fitToContent() resizes the window on every show.
    resize(900, 600);
}

void TAnalAkbF::run() {
    exec();
}

void TAnalAkbF::showEvent(QShowEvent* event) {
    {
        // The wait cursor's scope ends before the base showEvent, so it covers only the analysis
        // and the filling of the grids.
        WaitCursor wait;
        load();
    }
    QDialog::showEvent(event);
}

void TAnalAkbF::load() {
    // The variant is the current row of the project table, read again on each load.
    const int variantKod = m_dm.tblProj1().currentKey().toInt();
    m_analysis = analyseBattery(capacityInputs(m_dm, variantKod));
    m_storedText = storedCapacityLine(m_analysis, storedCapacity(m_dm, variantKod));

    m_result->setText(m_analysis.capacityText);
    m_stored->setText(m_storedText);
    m_stored->setVisible(!m_storedText.isEmpty());
    showShortfall(m_error, m_analysis.error.value_or(QString()));

    const AnalysisEnergyTable& e = m_analysis.energy;
    const int totalRow = 1 + int(e.rows.size());
    // The energy grid has two title columns, so the chosen entry sits at column 2 + largest in the
    // total row. For example, largest 0 with 12 data rows marks column 2, row 13.
    fill(m_energy, energyRows(e), 2, {e.largest < 0 ? -1 : 2 + e.largest, totalRow});
    const AnalysisCapacityTable& c = m_analysis.capacityTable;
    // The capacity grid has one title column, and the marked cell is in its last row. That row is
    // the last entry of the month column, the same value reportCapacityNote names.
    fill(m_capacity, capacityRows(c), 1,
         {c.largest < 0 ? -1 : 1 + c.largest, int(c.rowNames.size()) - 1});
    fitToContent();
}

void TAnalAkbF::fitToContent() {
    // As wide as the wider table (within the work area, scrolling beyond), as tall as its parts.
    const QMargins margins = layout()->contentsMargins();
    const int inner = std::max(gridWidth(m_energy), gridWidth(m_capacity));
    // The width is at least 600 and at most the work area's width less 26. std::clamp needs the
    // lower bound no greater than the upper, so the work area must be at least 626 wide.
    const int width =
        std::clamp(inner + margins.left() + margins.right(), 600, kWorkArea.width() - 26);
    // The room for the grids excludes the layout margins, so a scroll bar is reserved only when a
    // grid really overflows.
    const int gridRoom = width - margins.left() - margins.right();
    fitHeight(m_energy, kEnergyRowsShown, gridRoom);
    // Passing the capacity grid's own row count as the limit shows all of its rows without a
    // vertical bar.
    fitHeight(m_capacity, m_capacity->QTableWidget::rowCount(), gridRoom);
    // The layout is activated first so that the height for the chosen width is computed from the
    // grids' new fixed heights.
    layout()->activate();
    // The wrapped headings and notes take their height at this width, not at the narrowest.
    resize(width, layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                : sizeHint().height());
}

void TAnalAkbF::writeReport(ReportWriter& w) const {
    // The report follows the window's order from top to bottom. The stored line and the error are
    // written only when present, just as the window hides them.
    w.openReport();
    w.writeTitle(kAnalysisCaption + QStringLiteral("\r\r"));
    w.writePairsTable({{kAnalysisResultLabel, m_analysis.capacityText}});
    if (!m_storedText.isEmpty())
        w.writeText(m_storedText + QStringLiteral("\r"));
    if (m_analysis.error)
        w.writeText(*m_analysis.error + QStringLiteral("\r"));
    w.writeHeading(QStringLiteral("\r") + analysisEnergyHeading() + QStringLiteral("\r"));
    w.writeGridTable(energyRows(m_analysis.energy));
    w.writeText(analysisEnergyNote() + QStringLiteral("\r"));
    w.writeHeading(QStringLiteral("\r") + analysisCapacityHeading() + QStringLiteral("\r"));
    w.writeGridTable(capacityRows(m_analysis.capacityTable));
    // The report uses its own capacity note, which names the chosen value, because the document
    // cannot show the turquoise cell.
    w.writeText(reportCapacityNote(m_analysis.capacityTable) + QStringLiteral("\r"));
}

void TAnalAkbF::exportReport() {
    // The page header is the variant's; the writer callback builds the body from the last loaded
    // analysis.
    ses::exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                      [this](ReportWriter& w) { writeReport(w); });
}

} // namespace ses
