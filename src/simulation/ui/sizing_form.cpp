/*
 * Sizes the current variant to its loss-of-load target, shows the resulting curve and table of
 * station pairs, and can rebuild the variant from one chosen pair. load() runs
 * sim::sizeCurrentVariant with a progress dialog that can stop it, prices a successful study with
 * priceSizing(), and calls fill(). fill() shows the lines, the table with costs and the curve,
 * then selects the smallest pair. applyChosen() passes the selected row to the m_apply callback
 * and then runs load() again, so the window shows the rebuilt station. updateCommands() enables
 * Apply only with a result, a callback and a selected row.
 */
#include "simulation/ui/sizing_form.h"

#include "data/data_module.h"
#include "data/store.h"
#include "document/report_writer.h"
#include "lib/numbers.h"
#include "lib/prompter.h"
#include "reports/variant_equipment.h"
#include "simulation/sizing_picture.h"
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
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ses {

namespace {

// The curve's size in the report, in pixels of 1/96 inch.
constexpr QSize kReportCurve{640, 380};

} // namespace

TSizingForm::TSizingForm(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TSizingForm"));
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setTextFormat(Qt::PlainText);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);

    m_curve = new PicturePane(this);
    m_curve->setObjectName(QStringLiteral("curve"));
    m_lines = new QPlainTextEdit(this);
    m_lines->setObjectName(QStringLiteral("lines"));
    m_lines->setReadOnly(true);
    m_lines->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_table = new QTableWidget(this);
    m_table->setObjectName(QStringLiteral("pairs"));
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Unlike the result tables, one whole row can be selected, because the selected row is the
    // pair that Apply builds.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    m_applyButton = new QPushButton(QStringLiteral("Применить"), this);
    m_applyButton->setObjectName(QStringLiteral("apply"));
    m_applyButton->setToolTip(QStringLiteral("Перестроить солнечную батарею, контроллеры и "
                                             "аккумуляторную батарею варианта по выбранной "
                                             "строке"));
    connect(m_applyButton, &QPushButton::clicked, this, [this] { applyChosen(); });
    m_export = makeExportButton(this, QStringLiteral("Экспорт отчёта в текстовый документ"));
    connect(m_export, &QPushButton::clicked, this, [this] { exportReport(); });
    // Selecting or deselecting a row switches Apply on or off.
    connect(m_table, &QTableWidget::itemSelectionChanged, this, [this] { updateCommands(); });

    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("Кривая равной надежности (мощность СБ против "
                                              "энергии АБ):"),
                               this));
    left->addWidget(m_curve, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("Итоги подбора:"), this));
    right->addWidget(m_lines, 1);
    auto* body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addLayout(right, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_problem);
    layout->addLayout(body, 3);
    layout->addWidget(new QLabel(QStringLiteral("Станции на кривой (для каждого числа цепочек АБ - "
                                                "наименьшее число панелей):"),
                                 this));
    layout->addWidget(m_table, 2);
    layout->addLayout(makeDialogButtons(this, info, closeRow({m_applyButton, m_export})).layout);
    resize(1300, 680);
}

bool TSizingForm::load() {
    WorkProgress progress(QStringLiteral("Подбор станции по надежности..."), this);
    {
        WaitCursor wait;
        try {
            m_study =
                sim::sizeCurrentVariant(m_dm, std::nullopt, m_years, [&](int done, int total) {
                    progress.setMaximum(total);
                    progress.setValue(done);
                    QApplication::processEvents();
                    return !progress.wasCanceled();
                });
            // Costs are worked out only for a successful study; otherwise the costs are empty.
            m_costs =
                m_study.ok() ? priceSizing(m_dm, currentVariantKey(m_dm), m_study) : SizingCosts{};
        } catch (const DbError& e) {
            // A database error from the sizing or the pricing resets both, with the message as the
            // problem.
            m_study = {};
            m_study.problem = e.message();
            m_costs = {};
        }
    }
    progress.reset();
    fill();
    return m_study.ok();
}

bool TSizingForm::run() {
    // Cleared each time, so the return value tells only of this opening.
    m_applied = false;
    if (!load()) {
        m_prompter.error(m_study.problem.isEmpty()
                             ? QStringLiteral("Подбор по надежности невозможен.")
                             : m_study.problem);
        return false;
    }
    exec();
    // True when a pair was applied while the window was open, even though it has since closed.
    return m_applied;
}

void TSizingForm::fill() {
    const sim::SizingStudy& s = m_study;
    m_title->setText(s.variant.isEmpty()
                         ? QString()
                         : QStringLiteral("Вариант \"%1\", регион \"%2\". Допустимая вероятность "
                                          "недоотпуска энергии: %3 %.")
                               .arg(s.variant, s.region, numberToText(s.sizing.target)));
    m_problem->setText(s.problem);
    m_problem->setVisible(!s.problem.isEmpty());
    m_lines->setPlainText(lines().join(QLatin1Char('\n')));
    fillTable(m_table,
              s.ok() ? withSizingCosts(sim::sizingRows(s), m_costs) : std::vector<QStringList>{});
    if (s.ok()) {
        // Copies go into the drawing function, so the curve can be redrawn after m_study changes.
        const std::vector<sim::SizingPoint> boundary = s.result.boundary;
        const int smallest = s.result.smallest;
        const int cheapest = m_costs.cheapest;
        const sim::SizingPoint present = s.present;
        const double target = s.sizing.target;
        m_curve->setDraw([boundary, smallest, cheapest, present, target](QSize size) {
            return sim::sizingCurvePicture(boundary, smallest, cheapest, present, target, size);
        });
        // The smallest pair is selected first; choose() ignores an index outside the table, such
        // as -1.
        choose(smallest);
    } else {
        m_curve->setDraw({});
    }
    // Called even when nothing was selected, so the buttons always match the new study.
    updateCommands();
}

bool TSizingForm::choose(int pair) {
    if (pair < 0 || pair >= m_table->rowCount())
        return false;
    m_table->selectRow(pair);
    updateCommands();
    return true;
}

void TSizingForm::updateCommands() {
    m_export->setEnabled(m_study.ok());
    m_applyButton->setEnabled(m_study.ok() && bool(m_apply) &&
                              !m_table->selectionModel()->selectedRows().isEmpty());
}

// The selected row is read as an index into the boundary, using the row-per-pair order set in
// fill().
bool TSizingForm::applyChosen() {
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    if (!m_study.ok() || !m_apply || rows.isEmpty()) {
        m_prompter.error(QStringLiteral("Выберите станцию в таблице кривой равной надежности."));
        return false;
    }
    const int pair = rows.front().row();
    const sim::SizingPoint& pt = m_study.result.boundary[size_t(pair)];
    // QString::arg replaces the lowest-numbered placeholder left, so the calls fill %1 and %2,
    // then %3 with the panels, %4 with the strings and %5 with the energy, whatever their order in
    // the text.
    if (!m_prompter.question(
            QStringLiteral("Перестроить станцию варианта \"%1\": солнечная батарея %2 кВт "
                           "(панелей: %3), аккумуляторная батарея %5 кВт*ч (параллельных "
                           "цепочек: %4)? Контроллеры будут выбраны заново, кабели и защитные "
                           "аппараты - тоже.")
                .arg(m_study.variant, numberToText(pt.panelKw))
                .arg(pt.panels)
                .arg(pt.strings)
                .arg(numberToText(pt.batteryKwh))))
        return false;
    QString refusal;
    QStringList lines;
    {
        WaitCursor wait;
        lines = m_apply(m_study, pair, refusal);
    }
    // A refusal from the callback is reported, and the window keeps the study it had.
    if (!refusal.isEmpty()) {
        m_prompter.error(refusal);
        return false;
    }
    m_applied = true;
    m_prompter.information(QStringLiteral("Станция варианта перестроена.\r") +
                           lines.join(QLatin1Char('\r')));
    // The variant is sized again, so the table and curve show the rebuilt station as the present
    // point.
    load();
    return true;
}

void TSizingForm::writeReport(ReportWriter& w) {
    w.openReport();
    w.writeTitle(windowTitle() + QStringLiteral("\r\r"));
    // The lines are written even without a result, so the report then carries the problem.
    w.writeText(lines().join(QLatin1Char('\r')) + QStringLiteral("\r"));
    if (!m_study.ok())
        return;
    w.writeHeading(QStringLiteral("\rКривая равной надежности\r"));
    w.insertPicture(sim::sizingCurvePicture(m_study.result.boundary, m_study.result.smallest,
                                            m_costs.cheapest, m_study.present,
                                            m_study.sizing.target, kReportCurve));
    w.writeHeading(QStringLiteral("\rСтанции на кривой\r"));
    w.writeGridTable(withSizingCosts(sim::sizingRows(m_study), m_costs));
}

QStringList TSizingForm::lines() const {
    QStringList l = sim::sizingLines(m_study);
    // The cost line is added only for a successful study, which is the only case with costs.
    if (m_study.ok())
        l << sizingCostLine(m_study, m_costs);
    return l;
}

void TSizingForm::exportReport() {
    // Export does nothing without a result, as its disabled button shows.
    if (!m_study.ok())
        return;
    ses::exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                      [this](ReportWriter& w) { writeReport(w); });
}

} // namespace ses
