/*
 * Runs the current variant's station simulation and shows it on four tab pages, or writes it to a
 * report. run() calls load(), which simulates with a progress dialog that can stop the run, hands
 * the run to m_sheet and calls fill() to put the sheet's tables, lines and pictures on the pages.
 * The step box runs load() again through setStep(); the year box only calls chooseYear(), which
 * picks another year in the sheet and refills the pages. m_filling keeps fill() from calling
 * itself back through the year box's change signal while it refills that box. Each chart is a
 * PicturePane holding a drawing function that it calls for its own size and caches until it is
 * resized or given a new function. The table helpers here are also used by the sizing window.
 */
#include "simulation/ui/simulation_form.h"

#include "data/data_module.h"
#include "data/store.h"
#include "document/drawing.h"
#include "document/report_writer.h"
#include "lib/prompter.h"
#include "simulation/simulation_pictures.h"
#include "simulation/simulation_store.h"
#include "simulation/simulation_text.h"
#include "widgets/dialog_buttons.h"
#include "widgets/look.h"
#include "widgets/report_export.h"
#include "widgets/wait_cursor.h"
#include "widgets/windows.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace ses {

namespace {

// The report's pictures, pixels of 1/96 inch: about the text width of a portrait page.
constexpr QSize kReportWide{640, 250};
constexpr QSize kReportFlow{640, 330};
constexpr QSize kReportWeek{640, 420};
constexpr QSize kReportHistogram{480, 240};

// A plain-text label that wraps and starts at the top left, so text of several lines grows
// downward in its cell. The object name is set only when one is given, so the label can be found
// by that name.
QLabel* wrapped(QWidget* parent, const QString& name = QString()) {
    auto* l = new QLabel(parent);
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (!name.isEmpty())
        l->setObjectName(name);
    return l;
}

// Unlike wrapped(), the caption keeps QLabel's default text format and alignment.
QLabel* caption(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The report writer takes '\r' as its line break, as the other report strings here do, and the
// final '\r' ends the last line: {"a", "b"} gives "a\rb\r".
QString joinedForReport(const QStringList& lines) {
    return lines.join(QLatin1Char('\r')) + QStringLiteral("\r");
}

} // namespace

// A column title in lines of about `width` characters, broken between words, so that a column is
// as wide as its figures rather than its title.
QString wrapTitle(const QString& title, int width) {
    QStringList lines;
    // Greedy filling: a word joins the last line while that line, one space and the word fit in
    // `width`. With width 12, "Энергия за год, кВт*ч" gives "Энергия за" (7+1+2 = 10), then "год,"
    // starts a new line (10+1+4 = 15 > 12), then "год, кВт*ч" (4+1+5 = 10). A word longer than
    // `width` stays whole on its own line, runs of spaces count as one, and an empty title gives
    // an empty string.
    for (const QString& word : title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (!lines.isEmpty() && lines.back().size() + 1 + word.size() <= width)
            lines.back() += QLatin1Char(' ') + word;
        else
            lines << word;
    }
    return lines.join(QLatin1Char('\n'));
}

// rows[0] are the titles (wrapped); figures right-aligned.
QTableWidget* makeResultTable(const QString& name, QWidget* parent) {
    auto* t = new QTableWidget(parent);
    t->setObjectName(name);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->setFocusPolicy(Qt::NoFocus);
    // Rows are kept to the font's height plus 4 pixels, so tables of figures stay compact.
    t->verticalHeader()->setDefaultSectionSize(t->fontMetrics().height() + 4);
    t->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    return t;
}

void fillTable(QTableWidget* t, const std::vector<QStringList>& rows) {
    // clear() drops the items and the header labels but not the row and column counts, so empty
    // input also sets both counts to 0 and leaves a blank table.
    t->clear();
    if (rows.empty()) {
        t->setRowCount(0);
        t->setColumnCount(0);
        return;
    }
    QStringList titles = rows.front();
    for (QString& s : titles)
        s = wrapTitle(s);
    t->setColumnCount(int(titles.size()));
    t->setHorizontalHeaderLabels(titles);
    // rows[0] becomes the header, so the body has one row fewer and data row r goes to table row r
    // - 1.
    t->setRowCount(int(rows.size()) - 1);
    for (int r = 1; r < int(rows.size()); ++r)
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            t->setItem(r - 1, c, cellItem(rows[size_t(r)][c]));
    // Columns are sized after the titles are wrapped, so the widest figure or title line sets each
    // width.
    t->resizeColumnsToContents();
}

// ---------------------------------------------------------------- PicturePane

PicturePane::PicturePane(QWidget* parent) : QWidget(parent) {
    // The minimum size keeps a chart from being drawn at zero or tiny sizes.
    setMinimumSize(200, 120);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

// Dropping the cache makes the next paint call the new function. An empty Draw leaves the pane
// blank.
void PicturePane::setDraw(Draw draw) {
    m_draw = std::move(draw);
    m_cache = QImage();
    update();
}

// Draws lazily and reuses the image while the pane's size stays the same. The cache is mutable so
// that this const getter can fill it. With no Draw it returns a null image.
QImage PicturePane::picture() const {
    if (!m_draw)
        return {};
    // A null cache has an empty size, so it never matches the pane's size and is drawn afresh
    // here.
    if (m_cache.size() != size())
        m_cache = m_draw(size());
    return m_cache;
}

void PicturePane::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_draw) {
        // With nothing to draw, the pane is painted in the window colour so no stale picture
        // shows.
        p.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    p.drawImage(0, 0, picture());
}

void PicturePane::resizeEvent(QResizeEvent* e) {
    // Drops the image drawn for the old size; the next paint draws one for the new size.
    m_cache = QImage();
    QWidget::resizeEvent(e);
}

// ---------------------------------------------------------------- the window

TSimulationForm::TSimulationForm(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    // The window info returned here is kept for the dialog buttons at the bottom.
    const WindowInfo& info = setUpWindow(this, QStringLiteral("TSimulationForm"));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setTextFormat(Qt::PlainText);
    m_stepBox = new QComboBox(this);
    m_stepBox->setObjectName(QStringLiteral("step"));
    // Each item carries its minutes as item data; setStep() finds the item by that value.
    for (int minutes : sim::kStepMinutes)
        m_stepBox->addItem(QStringLiteral("%1 мин").arg(minutes), minutes);
    auto* stepLabel = new QLabel(QStringLiteral("Шаг моделирования:"), this);
    stepLabel->setBuddy(m_stepBox);
    m_yearBox = new QComboBox(this);
    m_yearBox->setObjectName(QStringLiteral("year"));
    m_yearBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto* yearLabel = new QLabel(QStringLiteral("Год погоды:"), this);
    yearLabel->setBuddy(m_yearBox);
    m_problem = wrapped(this, QStringLiteral("problem"));

    m_pages = new QTabWidget(this);

    // (a) The summary and the months.
    auto* summaryPage = new QWidget(m_pages);
    m_summary = new QPlainTextEdit(summaryPage);
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setReadOnly(true);
    m_summary->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_months = makeResultTable(QStringLiteral("months"), summaryPage);
    // No vertical scroll bar: fill() sets the table's height to show every row.
    m_months->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_monthsCaption = caption(QString(), summaryPage);
    m_yearsTable = makeResultTable(QStringLiteral("years"), summaryPage);
    auto* summaryLeft = new QVBoxLayout;
    summaryLeft->addWidget(caption(QStringLiteral("Итоги моделирования:"), summaryPage));
    summaryLeft->addWidget(m_summary, 1);
    auto* summaryRight = new QVBoxLayout;
    summaryRight->addWidget(m_monthsCaption);
    summaryRight->addWidget(m_months);
    summaryRight->addWidget(caption(QStringLiteral("Годы погоды:"), summaryPage));
    summaryRight->addWidget(m_yearsTable, 1);
    auto* summaryLayout = new QHBoxLayout(summaryPage);
    // The summary text takes 2 parts of the width and the month and year tables take 3.
    summaryLayout->addLayout(summaryLeft, 2);
    summaryLayout->addLayout(summaryRight, 3);
    m_pages->addTab(summaryPage, QStringLiteral(" Итоги и месяцы "));

    // (b) The state of charge.
    auto* chargePage = new QWidget(m_pages);
    m_chargeNote = wrapped(chargePage, QStringLiteral("chargeNote"));
    m_dawn = new PicturePane(chargePage);
    m_dawn->setObjectName(QStringLiteral("dawn"));
    m_heat = new PicturePane(chargePage);
    m_heat->setObjectName(QStringLiteral("heatMap"));
    m_histogram = new PicturePane(chargePage);
    m_histogram->setObjectName(QStringLiteral("histogram"));
    m_chargeLines = wrapped(chargePage, QStringLiteral("chargeLines"));
    // Column 0 holds the dawn chart and the hour-by-day heat map under their captions. Column 1
    // holds the histogram beside the dawn chart and the charge lines beside the heat map. Rows 1
    // and 3 hold the pictures and take all the spare height.
    auto* chargeGrid = new QGridLayout;
    chargeGrid->addWidget(caption(QStringLiteral("Степень заряженности АБ на рассвете, % (красные "
                                                 "метки - дни с недоотпуском энергии, пунктир - "
                                                 "допустимая глубина разряда):"),
                                  chargePage),
                          0, 0);
    chargeGrid->addWidget(m_dawn, 1, 0);
    chargeGrid->addWidget(
        caption(QStringLiteral("Степень заряженности АБ по часам суток, % (красный - "
                               "допустимая глубина разряда, зеленый - полный "
                               "заряд):"),
                chargePage),
        2, 0);
    chargeGrid->addWidget(m_heat, 3, 0);
    chargeGrid->addWidget(caption(QStringLiteral("Распределение часов года по степени "
                                                 "заряженности АБ:"),
                                  chargePage),
                          0, 1);
    chargeGrid->addWidget(m_histogram, 1, 1);
    chargeGrid->addWidget(m_chargeLines, 3, 1);
    chargeGrid->setColumnStretch(0, 3);
    chargeGrid->setColumnStretch(1, 2);
    chargeGrid->setRowStretch(1, 1);
    chargeGrid->setRowStretch(3, 1);
    auto* chargeLayout = new QVBoxLayout(chargePage);
    chargeLayout->addWidget(m_chargeNote);
    chargeLayout->addLayout(chargeGrid, 1);
    m_pages->addTab(chargePage, QStringLiteral(" Заряд АБ "));

    // (c) The energy flow.
    auto* flowPage = new QWidget(m_pages);
    m_flowNote = wrapped(flowPage, QStringLiteral("flowNote"));
    m_flowPicture = new PicturePane(flowPage);
    m_flowPicture->setObjectName(QStringLiteral("flowPicture"));
    m_flow = makeResultTable(QStringLiteral("flow"), flowPage);
    // Like the month table, fill() sets this table's height and width to fit its contents.
    m_flow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* flowBody = new QHBoxLayout;
    flowBody->addWidget(m_flowPicture, 1);
    // The table keeps its fixed size at the top while the flow picture takes the rest of the
    // width.
    flowBody->addWidget(m_flow, 0, Qt::AlignTop);
    auto* flowLayout = new QVBoxLayout(flowPage);
    flowLayout->addWidget(m_flowNote);
    flowLayout->addLayout(flowBody, 1);
    m_pages->addTab(flowPage, QStringLiteral(" Поток энергии "));

    // (d) The worst week.
    auto* weekPage = new QWidget(m_pages);
    m_week = new PicturePane(weekPage);
    m_week->setObjectName(QStringLiteral("worstWeek"));
    m_weekLines = wrapped(weekPage, QStringLiteral("weekLines"));
    auto* weekLayout = new QVBoxLayout(weekPage);
    weekLayout->addWidget(m_weekLines);
    weekLayout->addWidget(m_week, 1);
    m_pages->addTab(weekPage, QStringLiteral(" Худшая неделя "));

    m_export = makeExportButton(this, QStringLiteral("Экспорт отчёта в текстовый документ"));
    connect(m_export, &QPushButton::clicked, this, [this] { exportReport(); });

    auto* top = new QHBoxLayout;
    top->addWidget(m_title, 1);
    top->addWidget(stepLabel);
    top->addWidget(m_stepBox);
    top->addSpacing(16);
    top->addWidget(yearLabel);
    top->addWidget(m_yearBox);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_problem);
    layout->addWidget(m_pages, 1);
    layout->addLayout(makeDialogButtons(this, info, closeRow({m_export})).layout);

    // activated is emitted only when the user picks an item, not when setStep() sets the index in
    // code, so choosing a step runs the simulation exactly once.
    connect(m_stepBox, &QComboBox::activated, this,
            [this](int i) { setStep(m_stepBox->itemData(i).toInt()); });
    // currentIndexChanged is also emitted while fill() clears and refills the box, hence the
    // m_filling check.
    connect(m_yearBox, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling)
            chooseYear(i);
    });
    resize(1300, 680);
}

bool TSimulationForm::setStep(int minutes) {
    // An unknown step returns false and changes neither the box nor the run.
    const int i = m_stepBox->findData(minutes);
    if (i < 0)
        return false;
    // m_step is set before load(), which simulates at m_step.
    m_step = minutes;
    m_stepBox->setCurrentIndex(i);
    return load();
}

bool TSimulationForm::load() {
    View& v = m_dm.tblProj1();
    // An empty variant view gives key -1. The simulation is still called with it, and its problem
    // text is replaced below.
    const qint64 kod = v.isEmpty() ? -1 : v.currentKey().toLongLong();
    // A long run (steps of 10 minutes, many years) shows its progress and may be stopped; the
    // years done by then are shown.
    WorkProgress progress(QStringLiteral("Моделирование работы станции..."), this);
    bool stopped = false;
    sim::SimulationRun run;
    {
        WaitCursor wait;
        try {
            // The callback lets the progress dialog repaint and take clicks through
            // processEvents(). It returns false, asking the simulation to stop, once Cancel was
            // pressed, and records that in `stopped`.
            run = sim::simulateVariant(m_dm, kod, m_years, m_step, [&](int done, int total) {
                progress.setMaximum(total);
                progress.setValue(done);
                QApplication::processEvents();
                stopped = progress.wasCanceled();
                return !stopped;
            });
        } catch (const DbError& e) {
            // A database error leaves an empty run whose problem is the error's message, so fill()
            // shows that message and clears the pages.
            run = {};
            run.problem = e.message();
        }
    }
    // The progress dialog is closed before the pages are filled.
    progress.reset();
    if (kod < 0)
        run.problem = QStringLiteral("Нет варианта расчета.");
    m_sheet.setRun(std::move(run));
    fill();
    // This note is set after fill(), which writes run.problem into the same label. years.size() is
    // the number of weather years finished before the stop.
    if (stopped && m_sheet.ok())
        m_problem->setText(QStringLiteral("Моделирование остановлено: рассчитано лет погоды - %1.")
                               .arg(m_sheet.run().years.size()));
    return m_sheet.ok();
}

void TSimulationForm::run() {
    // When the variant cannot be simulated, the run's problem is reported, with a general message
    // when it is empty, and the window is not opened.
    if (!load()) {
        m_prompter.error(m_sheet.run().problem.isEmpty()
                             ? QStringLiteral("Моделирование работы станции невозможно.")
                             : m_sheet.run().problem);
        return;
    }
    // Each opening starts on the summary page.
    m_pages->setCurrentIndex(0);
    exec();
}

bool TSimulationForm::chooseYear(int i) {
    // Nothing is simulated again: the sheet only switches the year it shows. False when there is
    // no run or the sheet refuses index i.
    if (!m_sheet.ok() || !m_sheet.choose(i))
        return false;
    fill();
    return true;
}

void TSimulationForm::clearPages() {
    m_summary->clear();
    fillTable(m_months, {});
    fillTable(m_yearsTable, {});
    fillTable(m_flow, {});
    m_monthsCaption->clear();
    // Empty drawing functions make the panes paint only the window colour.
    for (PicturePane* p : {m_dawn, m_heat, m_histogram, m_flowPicture, m_week})
        p->setDraw({});
    for (QLabel* l : {m_chargeNote, m_chargeLines, m_flowNote, m_weekLines})
        l->clear();
}

void TSimulationForm::fill() {
    const sim::SimulationRun& run = m_sheet.run();
    // While the year box is cleared and refilled, its change signal must not call chooseYear(),
    // which would call fill() again.
    m_filling = true;
    m_yearBox->clear();
    for (const sim::YearChoice& c : m_sheet.choices())
        m_yearBox->addItem(c.text);
    // A negative choice leaves the box at the index the refilling left it at.
    if (m_sheet.chosen() >= 0)
        m_yearBox->setCurrentIndex(m_sheet.chosen());
    m_filling = false;
    m_title->setText(
        run.variant.isEmpty()
            ? QString()
            : QStringLiteral("Вариант \"%1\", регион \"%2\".").arg(run.variant, run.region));
    m_problem->setText(run.problem);
    m_problem->setVisible(!run.problem.isEmpty());
    m_export->setEnabled(m_sheet.ok());
    m_yearBox->setEnabled(m_sheet.ok());
    if (!m_sheet.ok()) {
        clearPages();
        return;
    }
    const sim::YearResult& shown = m_sheet.shown();
    m_summary->setPlainText(m_sheet.summaryLines().join(QLatin1Char('\n')));
    m_monthsCaption->setText(QStringLiteral("Месяцы года (%1):").arg(shown.title));
    fillTable(m_months, m_sheet.monthRows());
    // The height is the two frames, the header and every row, taken after fillTable() so that the
    // row count and header size are final. The table then shows all its rows without scrolling.
    int height = 2 * m_months->frameWidth() + m_months->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < m_months->rowCount(); ++r)
        height += m_months->rowHeight(r);
    m_months->setFixedHeight(height);
    fillTable(m_yearsTable, m_sheet.yearRows());

    const sim::YearResult* hourly = m_sheet.hourly();
    const QString note = m_sheet.hourlyNote();
    m_chargeNote->setText(note);
    m_weekLines->setText(m_sheet.worstWeekLines().join(QLatin1Char('\n')));
    m_chargeLines->setText(m_sheet.chargeLines().join(QLatin1Char('\n')));
    // The charge floor in %: an allowed depth of discharge of 60 % draws the floor line at 40 %.
    const double floor = 100 - run.station.battery.depth;
    // The charge and worst-week pictures are set only when the sheet gives a year with hourly
    // results.
    if (hourly) {
        // The year is copied into the drawing functions, so a pane can redraw on a resize after
        // m_sheet has been given another run.
        const sim::YearResult y = *hourly;
        m_dawn->setDraw([y, floor](QSize s) { return sim::dawnChargePicture(y, floor, s); });
        m_heat->setDraw([y, floor](QSize s) { return sim::chargeHeatMap(y, floor, s); });
        m_histogram->setDraw([y](QSize s) { return sim::chargeHistogram(y, s); });
        const sim::WorstWeek week = y.worstWeek;
        m_week->setDraw([week](QSize s) { return sim::worstWeekPicture(week, s); });
    }
    m_flowNote->setText(
        QStringLiteral("Энергия, полученная СБ за год (%1), от солнца на панелях до отпущенной "
                       "потребителям: каждая потеря в кВт*ч и в % энергии, полученной СБ.")
            .arg(shown.title));
    // The flows are copied for the same reason as the year above.
    const sim::Flows flows = shown.flow;
    m_flowPicture->setDraw([flows](QSize s) { return sim::energyFlowPicture(flows, s); });
    fillTable(m_flow, m_sheet.flowRows());
    int flowHeight = 2 * m_flow->frameWidth() + m_flow->horizontalHeader()->sizeHint().height();
    for (int r = 0; r < m_flow->rowCount(); ++r)
        flowHeight += m_flow->rowHeight(r);
    m_flow->setFixedHeight(flowHeight);
    // The width is fixed to the frames plus all column widths, so the table keeps just its
    // contents' width beside the picture.
    int flowWidth = 2 * m_flow->frameWidth();
    for (int c = 0; c < m_flow->columnCount(); ++c)
        flowWidth += m_flow->columnWidth(c);
    m_flow->setFixedWidth(flowWidth);
}

void TSimulationForm::writeReport(ReportWriter& w) {
    const sim::SimulationRun& run = m_sheet.run();
    // The report follows the window: the summary, the month tables, the years, the energy flow,
    // then the state of charge and the worst week.
    w.openReport();
    w.writeTitle(windowTitle() + QStringLiteral("\r\r"));
    // Without a result the report holds only the title and the problem.
    if (!m_sheet.ok()) {
        w.writeText(run.problem + QStringLiteral("\r"));
        return;
    }
    w.writeText(joinedForReport(m_sheet.summaryLines()));
    // The month tables of the mean, the worst and the measured year.
    const auto months = [&](const sim::YearResult& y) {
        w.writeHeading(QStringLiteral("\rМесяцы года (%1)\r").arg(y.title));
        w.writeGridTable(sim::monthTableRows(y));
    };
    // The mean year is written only when more than one year was run.
    if (run.years.size() > 1)
        months(sim::meanYear(run.years));
    // worst() may give null, and then no table is written for it.
    if (const sim::YearResult* worst = run.worst(); worst && run.years.size() > 0)
        months(*worst);
    if (run.measured)
        months(*run.measured);
    w.writeHeading(QStringLiteral("\rГоды погоды\r"));
    w.writeGridTable(m_sheet.yearRows());

    const sim::YearResult& shown = m_sheet.shown();
    w.writeHeading(QStringLiteral("\rПоток энергии (%1)\r").arg(shown.title));
    // Report pictures use fixed sizes at kPrintDpi, not the size of the panes on screen.
    w.insertPicture(sim::energyFlowPicture(shown.flow, kReportFlow, kPrintDpi));
    w.writeGridTable(m_sheet.flowRows());

    // The charge and worst-week sections need hourly results, as on the pages.
    if (const sim::YearResult* y = m_sheet.hourly()) {
        const double floor = 100 - run.station.battery.depth;
        w.writeHeading(QStringLiteral("\rСтепень заряженности АБ (%1)\r").arg(y->title));
        w.writeText(QStringLiteral("На рассвете, % (красные метки - дни с недоотпуском энергии, "
                                   "пунктир - допустимая глубина разряда):\r"));
        w.insertPicture(sim::dawnChargePicture(*y, floor, kReportWide, kPrintDpi));
        w.writeText(QStringLiteral("\rПо часам суток, % (красный - допустимая глубина разряда, "
                                   "зеленый - полный заряд):\r"));
        w.insertPicture(sim::chargeHeatMap(*y, floor, kReportWide, kPrintDpi));
        w.writeText(QStringLiteral("\rРаспределение часов года по степени заряженности АБ:\r"));
        w.insertPicture(sim::chargeHistogram(*y, kReportHistogram, kPrintDpi));
        w.writeText(QStringLiteral("\r") + joinedForReport(m_sheet.chargeLines()));
        w.writeHeading(QStringLiteral("\rХудшая неделя (%1)\r").arg(y->title));
        w.writeText(joinedForReport(m_sheet.worstWeekLines()));
        w.insertPicture(sim::worstWeekPicture(y->worstWeek, kReportWeek, kPrintDpi));
    }
}

void TSimulationForm::exportReport() {
    // Without a result there is nothing to export, and the export button is disabled anyway.
    if (!m_sheet.ok())
        return;
    ses::exportReport(m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
                      [this](ReportWriter& w) { writeReport(w); });
}

} // namespace ses
