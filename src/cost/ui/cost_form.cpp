/*
 * Shows what the current variant's station costs over its life and writes the same figures to CSV
 * and to a report. load reads the variant's cost into m_cost, simulating its station under a
 * progress dialog that can be stopped. fill spreads m_cost over the labels, the tables and the
 * flow picture, and csvRows and writeReport rebuild their text from m_cost alone. Two states steer
 * every view. m_readProblem (no variant, or the store failed) shows only its message. A refusal
 * from costRefusal still shows the positions and figures but no totals, years or picture. fill
 * must follow every change of m_cost.
 */
#include "cost/ui/cost_form.h"

#include "cost/cost_picture.h"
#include "cost/cost_text.h"
#include "data/data_module.h"
#include "data/store.h"
#include "document/drawing.h"
#include "document/report_writer.h"
#include "lib/prompter.h"
#include "simulation/ui/simulation_form.h"
#include "widgets/dialog_buttons.h"
#include "widgets/look.h"
#include "widgets/report_export.h"
#include "widgets/wait_cursor.h"
#include "widgets/windows.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ses {

namespace {

// The report's picture, pixels of 1/96 inch: about the text width of a portrait page.
constexpr QSize kReportFlows{640, 330};

// Plain text, so that a message containing markup is shown exactly as typed.
QLabel* wrapped(const QString& name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    return l;
}

std::vector<QStringList> pairRows(const QString& title, const TextPairs& pairs) {
    // A two-column table: the title over the labels and "Значение" over the values, one row per
    // pair.
    std::vector<QStringList> rows = {{title, QStringLiteral("Значение")}};
    for (const auto& [label, value] : pairs)
        rows.push_back({label, value});
    return rows;
}

// The figures of a report's table with their groups of digits held together (a non-breaking
// space), so that a narrow column never breaks "129 000,00" over two lines.
std::vector<QStringList> unbroken(std::vector<QStringList> rows) {
    // Matches a whole cell such as "-1 500" or "129 000,00": one to three digits, then
    // space-separated groups of three, with optional decimals after a comma. Text such as "12 кВт"
    // is left alone. Being static, the pattern is built once.
    static const QRegularExpression grouped(QStringLiteral("^-?\\d{1,3}( \\d{3})+(,\\d+)?$"));
    for (QStringList& r : rows)
        for (QString& cell : r)
            if (grouped.match(cell).hasMatch())
                cell.replace(QLatin1Char(' '), QChar(0x00A0));
    return rows;
}

TextPairs unbroken(TextPairs pairs) {
    for (auto& [label, value] : pairs)
        value = unbroken(std::vector<QStringList>{QStringList{value}}).front().front();
    return pairs;
}

// A table exactly as large as its rows and columns, so that nothing hides behind a scroll bar.
void fitTable(QTableWidget* t) {
    // Stretching is off so that each column keeps its own width and the sums below are exact.
    t->horizontalHeader()->setStretchLastSection(false);
    // The height is both frames, the header and every row; the width below is both frames and
    // every column.
    int height = 2 * t->frameWidth() + t->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < t->rowCount(); ++r)
        height += t->rowHeight(r);
    t->setFixedHeight(height);
    int width = 2 * t->frameWidth();
    for (int c = 0; c < t->columnCount(); ++c)
        width += t->columnWidth(c);
    t->setFixedWidth(width);
}

} // namespace

TCostForm::TCostForm(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TCostForm"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setTextFormat(Qt::PlainText);
    m_problem = wrapped(QStringLiteral("problem"), this);
    m_incomplete = wrapped(QStringLiteral("incomplete"), this);

    m_pages = new QTabWidget(this);

    // (a) The positions, the totals and the figures used.
    auto* costPage = new QWidget(m_pages);
    m_positions = makeResultTable(QStringLiteral("positions"), costPage);
    m_totals = makeResultTable(QStringLiteral("totals"), costPage);
    m_params = makeResultTable(QStringLiteral("params"), costPage);
    // Their scroll bars stay off, since fitTable sizes these two tables to their contents.
    for (QTableWidget* t : {m_totals, m_params}) {
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    auto* lower = new QHBoxLayout;
    // Top-aligned so that the shorter of the two tables does not stretch to the other's height;
    // the stretch after them keeps both at the left.
    lower->addWidget(m_totals, 0, Qt::AlignTop);
    lower->addSpacing(12);
    lower->addWidget(m_params, 0, Qt::AlignTop);
    lower->addStretch(1);
    auto* costLayout = new QVBoxLayout(costPage);
    // The positions table takes the page's spare height, with the totals and figures below it.
    costLayout->addWidget(m_positions, 1);
    costLayout->addLayout(lower);
    m_pages->addTab(costPage, QStringLiteral(" Позиции и итоги "));

    // (b) The cash flows by year.
    auto* flowPage = new QWidget(m_pages);
    m_flows = new PicturePane(flowPage);
    m_flows->setObjectName(QStringLiteral("flows"));
    m_yearTable = makeResultTable(QStringLiteral("years"), flowPage);
    auto* flowLayout = new QHBoxLayout(flowPage);
    flowLayout->addWidget(m_flows, 1);
    // The year table gets no stretch because fill fixes its width; the picture takes the rest.
    flowLayout->addWidget(m_yearTable);
    m_pages->addTab(flowPage, QStringLiteral(" Затраты по годам "));

    m_export = makeExportButton(this, QStringLiteral("Экспорт отчёта в текстовый документ"));
    connect(m_export, &QPushButton::clicked, this, [this] { exportReport(); });
    m_csv = makeCsvButton(this);
    connect(m_csv, &QPushButton::clicked, this, [this] { saveCsv(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_problem);
    layout->addWidget(m_incomplete);
    layout->addWidget(m_pages, 1);
    layout->addLayout(makeDialogButtons(this, info, closeRow({m_export, m_csv})).layout);
    resize(1300, 680);
}

bool TCostForm::load() {
    View& v = m_dm.tblProj1();
    // No current row gives -1, which leaves m_cost empty and sets the "no variant" message below.
    const qint64 kod = v.isEmpty() ? -1 : v.currentKey().toLongLong();
    // Cleared on each load so that an earlier failure does not outlive a later good read.
    m_readProblem.clear();
    // The simulation of many weather years shows its progress and may be stopped: the years done
    // by then give the battery's life and the energy served.
    WorkProgress progress(QStringLiteral("Моделирование работы станции для расчета "
                                         "стоимости..."),
                          this);
    {
        // The wait cursor lives only in this block, so it is gone before the window is filled.
        WaitCursor wait;
        try {
            m_cost = kod < 0 ? VariantCost{}
                             : variantCost(m_dm, kod, m_yearCount, [&](int done, int total) {
                                   // Called as the simulation goes. processEvents lets the Cancel
                                   // button be pressed, and returning false stops the simulation.
                                   progress.setMaximum(total);
                                   progress.setValue(done);
                                   QApplication::processEvents();
                                   return !progress.wasCanceled();
                               });
        } catch (const DbError& e) {
            // A store failure leaves an empty cost and its message, which fill then shows alone.
            m_cost = {};
            m_readProblem = e.message();
        }
    }
    // Hides the progress dialog before the window is filled.
    progress.reset();
    if (kod < 0)
        m_readProblem = QStringLiteral("Нет варианта расчета.");
    fill();
    // True only when the variant was read and priced.
    return m_readProblem.isEmpty() && costRefusal(m_cost).isEmpty();
}

void TCostForm::run() {
    load();
    // Only an unread variant stops here; a refused cost still opens the window to show why.
    if (!m_readProblem.isEmpty()) {
        m_prompter.error(m_readProblem);
        return;
    }
    // Opens on the positions page each time, whatever page was shown last.
    m_pages->setCurrentIndex(0);
    exec();
}

void TCostForm::fill() {
    const VariantCost& c = m_cost;
    m_title->setText(c.variant.isEmpty() ? QString()
                                         : QStringLiteral("Вариант \"%1\".").arg(c.variant));
    QStringList problem;
    // A read problem is shown alone; otherwise the notes and the refusal are shown, with empty
    // entries dropped so that no blank line appears.
    if (!m_readProblem.isEmpty())
        problem << m_readProblem;
    else
        problem << costNotes(c) << costRefusal(c);
    problem.removeAll(QString());
    m_problem->setText(problem.join(QLatin1Char('\n')));
    m_problem->setVisible(!problem.isEmpty());
    const QString incomplete = incompleteText(c);
    if (incomplete.isEmpty()) {
        m_incomplete->clear();
        m_incomplete->hide();
    } else {
        showShortfall(m_incomplete, incomplete);
        m_incomplete->show();
    }

    // The totals, the years and the picture need a cost; the positions and figures need only a
    // variant that was read.
    const bool priced = m_readProblem.isEmpty() && costRefusal(c).isEmpty();
    fillTable(m_positions,
              m_readProblem.isEmpty() ? costPositionRows(c) : std::vector<QStringList>{});
    m_positions->horizontalHeader()->setStretchLastSection(false);
    fillTable(m_totals, priced ? pairRows(QStringLiteral("Итоги"), costTotalPairs(c))
                               : std::vector<QStringList>{});
    fillTable(m_params, m_readProblem.isEmpty()
                            ? pairRows(QStringLiteral("Параметры расчета"), costParamPairs(c))
                            : std::vector<QStringList>{});
    for (QTableWidget* t : {m_totals, m_params})
        fitTable(t);
    fillTable(m_yearTable, priced ? costYearRows(c) : std::vector<QStringList>{});
    // The year table is as wide as its frames, a vertical scroll bar and its columns, so a long
    // list scrolls down without squeezing the columns or needing a horizontal bar.
    int width =
        2 * m_yearTable->frameWidth() + m_yearTable->verticalScrollBar()->sizeHint().width();
    for (int col = 0; col < m_yearTable->columnCount(); ++col)
        width += m_yearTable->columnWidth(col);
    m_yearTable->setFixedWidth(width);
    if (priced) {
        const std::vector<YearFlow> years = flowsByYear(c.life);
        const QString currency = costCurrency(c);
        // The years and the currency are captured by value, so the pane draws this fill's data at
        // whatever size it is given; an empty drawer clears the picture.
        m_flows->setDraw(
            [years, currency](QSize s) { return costFlowPicture(years, currency, s); });
    } else {
        m_flows->setDraw({});
    }
    // Export and CSV need only a variant that was read; a refused cost still exports what it has
    // and why.
    m_export->setEnabled(m_readProblem.isEmpty());
    m_csv->setEnabled(m_readProblem.isEmpty());
}

std::vector<QStringList> TCostForm::csvRows() const {
    std::vector<QStringList> rows = costPositionRows(m_cost);
    // A blank row separates each section.
    const auto blank = [&rows] { rows.push_back({}); };
    if (const QString incomplete = incompleteText(m_cost); !incomplete.isEmpty()) {
        blank();
        rows.push_back({incomplete});
    }
    // With a refusal the rows end after the positions and the reason, since there are no totals or
    // years to write.
    if (const QString refusal = costRefusal(m_cost); !refusal.isEmpty()) {
        blank();
        rows.push_back({refusal});
        return rows;
    }
    blank();
    for (const auto& [label, value] : costTotalPairs(m_cost))
        rows.push_back({label, value});
    blank();
    for (const auto& [label, value] : costParamPairs(m_cost))
        rows.push_back({label, value});
    blank();
    for (const QStringList& r : costYearRows(m_cost))
        rows.push_back(r);
    return rows;
}

void TCostForm::saveCsv(const AskPath& ask) {
    // Matches the disabled button: with the variant unread there are no rows to save.
    if (!m_readProblem.isEmpty())
        return;
    saveTableCsv(this, m_prompter, csvRows(),
                 proposedCsvName({QStringLiteral("Стоимость"), m_cost.variant}), ask);
}

void TCostForm::writeReport(ReportWriter& w) {
    const VariantCost& c = m_cost;
    w.openReport();
    w.writeTitle(windowTitle() + QStringLiteral("\r\r"));
    if (!m_readProblem.isEmpty()) {
        w.writeText(m_readProblem + QStringLiteral("\r"));
        return;
    }
    QStringList lines = costNotes(c);
    lines << costRefusal(c) << incompleteText(c);
    lines.removeAll(QString());
    if (!lines.isEmpty())
        w.writeText(lines.join(QLatin1Char('\r')) + QStringLiteral("\r"));
    // Without a cost the positions would only repeat the list; the refusal says what to do.
    if (!costRefusal(c).isEmpty()) {
        w.writeHeading(QStringLiteral("\rПараметры расчета\r"));
        w.writePairsTable(unbroken(costParamPairs(c)));
        return;
    }
    w.writeHeading(QStringLiteral("\rПозиции\r"));
    w.writeGridTable(unbroken(costPositionRows(c)));
    w.writeHeading(QStringLiteral("\rПараметры расчета\r"));
    w.writePairsTable(unbroken(costParamPairs(c)));
    w.writeHeading(QStringLiteral("\rИтоги\r"));
    w.writePairsTable(unbroken(costTotalPairs(c)));
    w.writeHeading(QStringLiteral("\rЗатраты по годам\r"));
    // The picture is drawn for the page, at kReportFlows and kPrintDpi, from the same flows the
    // window shows.
    w.insertPicture(costFlowPicture(flowsByYear(c.life), costCurrency(c), kReportFlows, kPrintDpi));
    w.writeGridTable(unbroken(costYearRows(c)));
}

void TCostForm::exportReport() {
    if (!m_readProblem.isEmpty())
        return;
    // Qualified with the namespace because the unqualified name inside a member function finds
    // this member itself; the callback writes the report's content.
    ses::exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                      [this](ReportWriter& w) { writeReport(w); });
}

} // namespace ses
