/*
 * Dialogs that show a calculation variant's daily load schedules as charts. ScheduleViewer holds
 * the shared part: a checkable, wrapping list of the schedules read for the current AC or DC side,
 * a column count for that list, refresh and auto-refresh controls, a notes list and an export
 * button. Subclasses fill chartsLayout and optionsLayout and supply draw, clearCharts and
 * writeReport. The list is reread each time the dialog is shown. Ticks, options and window
 * reactivation redraw only when auto-refresh is on and a schedule is ticked; otherwise they empty
 * the charts, as leaving the window does. TSutGrafF draws the ticked schedules as lines of power
 * against hour, and TSutDiagF draws two bar diagrams: the chosen parameters per schedule and
 * dark-time energy per month.
 */
#include "load/ui/chart_viewers.h"

#include "data/data_module.h"
#include "document/report_writer.h"
#include "load/load_views_store.h"
#include "load/ui/step_chart.h"
#include "widgets/chart_view.h"
#include "widgets/dialog_buttons.h"
#include "widgets/report_export.h"
#include "widgets/windows.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QFormLayout>
#include <QGraphicsLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace ses {

namespace {

// The colours of the series, one each, in turn.
QColor seriesColour(int i) {
    // Ten colours; the index wraps modulo ten, so the eleventh series reuses the first colour.
    static const QColor colours[] = {QColor(0, 0, 255),   QColor(220, 0, 0),   QColor(0, 150, 0),
                                     QColor(230, 130, 0), QColor(150, 0, 180), QColor(0, 160, 170),
                                     QColor(120, 80, 40), QColor(255, 0, 200), QColor(90, 90, 90),
                                     QColor(130, 160, 0)};
    return colours[i % std::size(colours)];
}

// Builds a chart view with a bold title, a legend along the bottom and mouse interaction off, at
// least 480 by 240 pixels.
QChartView* makeChartView(const QString& title, QWidget* parent) {
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    chart->setTitleFont(font);
    chart->setMargins(QMargins(4, 4, 4, 4));
    chart->legend()->setAlignment(Qt::AlignBottom);
    chart->legend()->setVisible(true);
    auto* view = new QChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->setInteractive(false);
    view->setRubberBand(QChartView::NoRubberBand);
    view->setMinimumSize(480, 240);
    return view;
}

// Lays out the chart and its legend now: the legend's markers of new series are placed only by
// the next layout, which a picture taken before the event loop runs would miss.
void settle(QChart* chart) {
    if (QGraphicsLayout* legend = chart->legend()->layout())
        legend->activate();
    if (chart->layout())
        chart->layout()->activate();
}

// Removes the series and the axes of a chart; the title stays.
void emptyChart(QChart* chart) {
    // removeAllSeries deletes the series, but removeAxis hands each axis back to the caller, so
    // the axes are deleted here.
    chart->removeAllSeries();
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
}

QValueAxis* valueAxis(const QString& title, double largest) {
    auto* axis = new QValueAxis;
    axis->setTitleText(title);
    axis->setLabelFormat(QStringLiteral("%.0f"));
    // Leaves 10% headroom above the largest value (2500 → 2750) before applyNiceNumbers rounds the
    // range; a largest value of zero or less gives 0 to 1, so empty data still gets a usable axis.
    axis->setRange(0, largest > 0 ? largest * 1.1 : 1);
    axis->applyNiceNumbers();
    return axis;
}

// A bar chart: one set per series, the bars of a category side by side.
void drawBars(QChart* chart, const std::vector<BarSeries>& series, const QString& across,
              const QString& up) {
    // The old content is always removed, so an empty series list leaves a blank chart with its
    // title.
    emptyChart(chart);
    if (series.empty())
        return;
    auto* bars = new QBarSeries;
    double largest = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
        auto* set = new QBarSet(series[i].title);
        set->setColor(seriesColour(int(i)));
        for (double v : series[i].values) {
            *set << v;
            largest = std::max(largest, v);
        }
        bars->append(set);
    }
    bars->setLabelsVisible(false);
    chart->addSeries(bars);
    auto* categories = new QBarCategoryAxis;
    // The category names come from the first series only.
    categories->append(series.front().labels);
    categories->setTitleText(across);
    QValueAxis* values = valueAxis(up, largest);
    chart->addAxis(categories, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
    bars->attachAxis(categories);
    bars->attachAxis(values);
    settle(chart);
}

} // namespace

// ------------------------------------------------------------------ ScheduleViewer

ScheduleViewer::ScheduleViewer(TDataModule1& dm, Prompter& prompter, const QString& className,
                               const QString& notesTitle, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_prompter(prompter) {
    // Shared viewer construction; m_options and m_charts stay empty for the subclass to fill.
    const WindowInfo& info = setUpWindow(this, className);

    // "Нагрузка:" until the opener names the load side.
    m_caption = new QLabel(QStringLiteral("Нагрузка:"), this);
    m_caption->setObjectName(QStringLiteral("caption"));

    auto* listGroup = new QGroupBox(QStringLiteral("Суточные графики"), this);
    m_list = new QListWidget(listGroup);
    m_list->setObjectName(QStringLiteral("schedules"));
    // Items flow left to right and wrap, so the fixed item widths from layOutColumns arrange them
    // in columns.
    m_list->setFlow(QListView::LeftToRight);
    m_list->setWrapping(true);
    m_list->setResizeMode(QListView::Adjust);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_columns = new QSpinBox(listGroup);
    m_columns->setObjectName(QStringLiteral("columns"));
    // From one to five columns.
    m_columns->setRange(1, 5);
    m_columns->setValue(1);
    m_columns->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* columnsRow = new QHBoxLayout;
    auto* columnsLabel = new QLabel(
        QStringLiteral("Количество колонок в списке суточных графиков, шт.:"), listGroup);
    columnsLabel->setWordWrap(true);
    columnsLabel->setBuddy(m_columns);
    columnsRow->addWidget(columnsLabel, 1);
    columnsRow->addWidget(m_columns);
    m_refresh = new QPushButton(QStringLiteral("Обновить"), listGroup);
    m_refresh->setObjectName(QStringLiteral("refresh"));
    m_refresh->setToolTip(QStringLiteral("Обновить суточные графики"));
    // Not auto-default, so pressing Enter in the dialog does not trigger a redraw.
    m_refresh->setAutoDefault(false);
    m_auto = new QCheckBox(QStringLiteral("Автообновление"), listGroup);
    m_auto->setObjectName(QStringLiteral("autoRefresh"));
    m_auto->setToolTip(QStringLiteral("Режим автообновления суточных графиков"));
    // Auto-refresh starts on at construction.
    m_auto->setChecked(true);
    auto* refreshRow = new QHBoxLayout;
    refreshRow->addWidget(m_refresh);
    refreshRow->addWidget(m_auto);
    refreshRow->addStretch();
    auto* listLayout = new QVBoxLayout(listGroup);
    listLayout->addWidget(m_list, 1);
    listLayout->addLayout(columnsRow);
    listLayout->addLayout(refreshRow);

    m_options = new QVBoxLayout;
    auto* notesLabel = new QLabel(notesTitle, this);
    notesLabel->setWordWrap(true);
    m_notes = new QListWidget(this);
    m_notes->setObjectName(QStringLiteral("notes"));
    m_notes->setSelectionMode(QAbstractItemView::NoSelection);
    m_notes->setFocusPolicy(Qt::NoFocus);
    notesLabel->setBuddy(m_notes);

    auto* left = new QVBoxLayout;
    left->addWidget(listGroup, 2);
    left->addLayout(m_options);
    left->addWidget(notesLabel);
    left->addWidget(m_notes, 1);
    m_charts = new QVBoxLayout;
    auto* body = new QHBoxLayout;
    body->addLayout(left, 0);
    body->addLayout(m_charts, 1);

    QPushButton* exportButton =
        makeExportButton(this, QStringLiteral("Экспорт отчёта в текстовый документ"));
    connect(exportButton, &QPushButton::clicked, this, [this] { exportReport(); });
    const DialogButtons buttons = makeDialogButtons(this, info, closeRow({exportButton}));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_caption);
    layout->addLayout(body, 1);
    layout->addLayout(buttons.layout);

    // Fires when a tick changes; reload blocks these signals while it refills the list.
    connect(m_list, &QListWidget::itemChanged, this, [this] {
        updateRefresh();
        changed();
    });
    connect(m_columns, &QSpinBox::valueChanged, this, [this] { layOutColumns(); });
    connect(m_refresh, &QPushButton::clicked, this, [this] { draw(); });
    // Switching auto-refresh on redraws at once when something is ticked; switching it off leaves
    // the charts as they are.
    connect(m_auto, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            changed();
    });
}

ScheduleViewer::~ScheduleViewer() = default;

void ScheduleViewer::writeSideCaption(ReportWriter& w) const {
    // The caption is followed by two "\r" breaks, and nothing is written when it is empty.
    if (!m_caption->text().isEmpty())
        w.writeText(m_caption->text() + QStringLiteral("\r\r"));
}

void ScheduleViewer::setSide(const QString& caption, const QString& voltageTag) {
    // Only the tag "220" selects the AC side, and any other tag means DC; reload reads the side
    // from m_ac.
    m_ac = voltageTag == QStringLiteral("220");
    m_caption->setText(caption);
}

void ScheduleViewer::open(const QString& caption, const QString& voltageTag) {
    setSide(caption, voltageTag);
    // exec shows the dialog, and showEvent then rereads the list for this side.
    exec();
}

void ScheduleViewer::reload() {
    // The schedules belong to the current record of the AC or DC project table, depending on the
    // side.
    const int owner = (m_ac ? m_dm.tblProj_Inv() : m_dm.tblProj1()).currentKey().toInt();
    m_schedules = readChartSchedules(m_dm, m_ac, owner);
    {
        // Without the blocker, each new item would fire itemChanged and redraw.
        const QSignalBlocker block(m_list);
        m_list->clear();
        for (const ChartSchedule& s : m_schedules) {
            auto* item = new QListWidgetItem(s.name, m_list);
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            // Each reload ticks every schedule again.
            item->setCheckState(Qt::Checked);
        }
    }
    layOutColumns();
    updateRefresh();
    if (m_refresh->isEnabled() && m_auto->isChecked())
        draw();
    else
        clearCharts();
}

// One flag per list item in list order, the same order reload used to add m_schedules.
std::vector<bool> ScheduleViewer::ticked() const {
    std::vector<bool> out;
    for (int i = 0; i < m_list->count(); ++i)
        out.push_back(m_list->item(i)->checkState() == Qt::Checked);
    return out;
}

void ScheduleViewer::changed() {
    if (m_auto->isChecked() && m_refresh->isEnabled())
        draw();
    else
        clearCharts();
}

void ScheduleViewer::setNotes(const QStringList& lines) {
    m_notes->clear();
    m_notes->addItems(lines);
}

void ScheduleViewer::updateRefresh() {
    const std::vector<bool> t = ticked();
    // Refresh is available only while at least one schedule is ticked.
    m_refresh->setEnabled(std::find(t.begin(), t.end(), true) != t.end());
}

void ScheduleViewer::layOutColumns() {
    // Row by row, `columns` names a row, each column an equal share of the list's width less the
    // room the list keeps for its scroll bar when it wraps.
    const int columns = m_columns->value();
    // Room is the viewport width less 2 pixels and a scroll bar's width. For example, a 400-pixel
    // viewport with a 16-pixel scroll bar and 3 columns gives 382 / 3 = 127 pixels per item; the
    // width never goes below 40.
    const int room = m_list->viewport()->width() - 2 -
                     m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
    const int width = std::max(40, room / columns);
    const int height = m_list->fontMetrics().height() + 6;
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setSizeHint(QSize(width, height));
    // Applies the new size hints now, rather than waiting for the view's next layout pass.
    m_list->doItemsLayout();
}

void ScheduleViewer::showEvent(QShowEvent* event) {
    // The list is rebuilt at every opening; the options stay as they were left.
    QDialog::showEvent(event);
    reload();
}

void ScheduleViewer::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    // Only activation changes of a visible window matter here.
    if (event->type() != QEvent::ActivationChange || !isVisible())
        return;
    // Away from the window its charts are emptied; back to it they are drawn again with
    // auto-refresh, the ticks as the user left them.
    if (isActiveWindow()) {
        if (m_auto->isChecked() && m_refresh->isEnabled())
            draw();
    } else {
        clearCharts();
    }
}

void ScheduleViewer::resizeEvent(QResizeEvent* event) {
    // A new width changes the column width, so the items are sized again.
    QDialog::resizeEvent(event);
    layOutColumns();
}

void ScheduleViewer::exportReport() {
    ses::exportReport(
        m_prompter, reportPageHeader(m_dm, ReportOf::Variant),
        [this](ReportWriter& w) { writeReport(w); }, ExportCursor::Plain);
}

// ------------------------------------------------------------------ TSutGrafF

TSutGrafF::TSutGrafF(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : ScheduleViewer(dm, prompter, QStringLiteral("TSutGrafF"), QStringLiteral("Примечание."),
                     parent) {
    // One line chart; HourLabels is attached to it to put hour labels on the time axis.
    m_view = makeChartView(kScheduleChartTitle, this);
    m_view->setObjectName(QStringLiteral("chart"));
    chartsLayout()->addWidget(m_view);
    m_labels = std::make_unique<HourLabels>(m_view->chart());
    resize(1100, 600);
}

TSutGrafF::~TSutGrafF() = default;

void TSutGrafF::clearCharts() {
    // The labels are cleared before emptyChart deletes the time axis, and are then detached from
    // it.
    m_labels->clear();
    emptyChart(m_view->chart());
    m_labels->setAxis(nullptr);
}

void TSutGrafF::draw() {
    clearCharts();
    // The notes are shown even when no series comes back to draw.
    const ScheduleChart c = scheduleChart(schedules(), ticked());
    setNotes(c.notes);
    if (c.series.empty())
        return;
    QChart* chart = m_view->chart();
    auto* time = new QCategoryAxis;
    time->setTitleText(QStringLiteral("Т, час"));
    QValueAxis* power = valueAxis(QStringLiteral("P, Вт"), c.largestPower);
    chart->addAxis(time, Qt::AlignBottom);
    chart->addAxis(power, Qt::AlignLeft);
    // The time range starts at the first point and widens over every point of every series.
    double tMin = c.series.front().points.front().t, tMax = tMin;
    std::vector<std::pair<double, QString>> hours;
    for (std::size_t i = 0; i < c.series.size(); ++i) {
        auto* line = new QLineSeries;
        line->setName(c.series[i].title);
        QPen pen(seriesColour(int(i)));
        pen.setWidth(3);
        line->setPen(pen);
        line->setPointLabelsVisible(false);
        for (const ChartPoint& p : c.series[i].points) {
            line->append(p.t, p.p);
            tMin = std::min(tMin, p.t);
            tMax = std::max(tMax, p.t);
            // Each point's hour label is collected for HourLabels, paired with its time.
            hours.emplace_back(p.t, p.label);
        }
        chart->addSeries(line);
        line->attachAxis(time);
        line->attachAxis(power);
    }
    time->setStartValue(tMin);
    // When every point has the same time, the axis spans one unit so it does not collapse to zero
    // width.
    time->setRange(tMin, tMax > tMin ? tMax : tMin + 1);
    settle(chart);
    // The chart is laid out first, so HourLabels places its labels against the settled axis.
    m_labels->setAxis(time);
    m_labels->setHours(std::move(hours));
}

void TSutGrafF::resizeEvent(QResizeEvent* event) {
    ScheduleViewer::resizeEvent(event);
    // After the list is laid out again, the hour labels follow the chart's new size.
    labelTimeAxis();
}

void TSutGrafF::labelTimeAxis() {
    if (m_labels)
        m_labels->layOut();
}

void TSutGrafF::writeReport(ReportWriter& w) {
    // The picture first: writing may take the window's activation, which empties the chart.
    QStringList notes;
    for (int i = 0; i < notesBox()->count(); ++i)
        notes << notesBox()->item(i)->text();
    // The picture is taken at the report size, with the hour labels laid out again for that size.
    const QImage picture = printChart(m_view, kReportChartSize, [this] { labelTimeAxis(); });
    w.openReport();
    w.writeTitle(QStringLiteral("Суточные графики варианта расчета.\r\r"));
    writeSideCaption(w);
    w.insertPicture(picture);
    w.writeText(scheduleChartReportText(notes));
}

// ------------------------------------------------------------------ TSutDiagF

TSutDiagF::TSutDiagF(TDataModule1& dm, Prompter& prompter, QWidget* parent)
    : ScheduleViewer(dm, prompter, QStringLiteral("TSutDiagF"),
                     QStringLiteral("Обозначения суточных графиков на диаграммах."), parent) {
    auto* group = new QGroupBox(QStringLiteral(" Расчетные параметры суточного графика "), this);
    auto* boxes = new QVBoxLayout(group);
    // The five boxes start from DiagramBoxes' defaults in the order daily energy, dark energy,
    // nominal, maximum, peak, the same order boxes() reads them back.
    const DiagramBoxes defaults;
    const bool on[5] = {defaults.dailyEnergy, defaults.darkEnergy, defaults.nominal,
                        defaults.maximum, defaults.peak};
    for (int i = 0; i < 5; ++i) {
        m_boxes[i] = new QCheckBox(diagramBoxCaptions()[i], group);
        m_boxes[i]->setObjectName(QStringLiteral("box%1").arg(i));
        m_boxes[i]->setChecked(on[i]);
        boxes->addWidget(m_boxes[i]);
        connect(m_boxes[i], &QCheckBox::toggled, this, [this] { changed(); });
    }
    m_limit = new QCheckBox(
        QStringLiteral("Ограничение количества символов в названии месяцев года"), this);
    m_limit->setObjectName(QStringLiteral("limitMonths"));
    m_limit->setChecked(true);
    m_charsLabel = new QLabel(QStringLiteral("Количество символов в названии месяцев года:"), this);
    m_chars = new QComboBox(this);
    m_chars->setObjectName(QStringLiteral("monthChars"));
    for (int k = 1; k <= 8; ++k)
        m_chars->addItem(QString::number(k));
    // Index 2 means three characters, since monthChars adds one to the index.
    m_chars->setCurrentIndex(2);
    m_charsLabel->setBuddy(m_chars);
    auto* charsRow = new QHBoxLayout;
    charsRow->addWidget(m_charsLabel, 1);
    charsRow->addWidget(m_chars);
    optionsLayout()->addWidget(group);
    optionsLayout()->addWidget(m_limit);
    optionsLayout()->addLayout(charsRow);
    // The month names change only the lower chart: without auto-refresh they wait for
    // "Обновить" and leave the charts as they are.
    const auto monthsChanged = [this] {
        m_charsLabel->setEnabled(m_limit->isChecked());
        m_chars->setEnabled(m_limit->isChecked());
        if (autoRefreshBox()->isChecked() && refreshButton()->isEnabled())
            draw();
    };
    connect(m_limit, &QCheckBox::toggled, this, monthsChanged);
    connect(m_chars, &QComboBox::currentIndexChanged, this, monthsChanged);

    m_figures = makeChartView(kParameterDiagramTitle, this);
    m_figures->setObjectName(QStringLiteral("figures"));
    m_dark = makeChartView(kDarkDiagramTitle, this);
    m_dark->setObjectName(QStringLiteral("dark"));
    chartsLayout()->addWidget(m_figures);
    chartsLayout()->addWidget(m_dark);
    resize(1340, 680);
}

DiagramBoxes TSutDiagF::boxes() const {
    DiagramBoxes b;
    b.dailyEnergy = m_boxes[0]->isChecked();
    b.darkEnergy = m_boxes[1]->isChecked();
    b.nominal = m_boxes[2]->isChecked();
    b.maximum = m_boxes[3]->isChecked();
    b.peak = m_boxes[4]->isChecked();
    return b;
}

// No value means full month names; otherwise it is the chosen count, for example index 2 → 3.
std::optional<int> TSutDiagF::monthChars() const {
    if (!m_limit->isChecked())
        return std::nullopt;
    return m_chars->currentIndex() + 1;
}

void TSutDiagF::clearCharts() {
    emptyChart(m_figures->chart());
    emptyChart(m_dark->chart());
    // The notes belong to the drawn diagrams, so they are emptied with them.
    setNotes({});
}

void TSutDiagF::draw() {
    clearCharts();
    // The checked parameters pick the bars, and the character limit shortens the month names on
    // the dark-energy diagram.
    const ParameterDiagram d = parameterDiagram(schedules(), ticked(), boxes(), monthChars());
    setNotes(d.notes);
    drawBars(m_figures->chart(), d.figures, QStringLiteral("Обозначение суточного графика"),
             QStringLiteral("Втч, Вт"));
    drawBars(m_dark->chart(), d.dark, QStringLiteral("Месяц года"), QStringLiteral("Wр_бс, Втч"));
}

void TSutDiagF::writeReport(ReportWriter& w) {
    QStringList notes;
    for (int i = 0; i < notesBox()->count(); ++i)
        notes << notesBox()->item(i)->text();
    const QImage figures = printChart(m_figures);
    // The dark-energy diagram goes into the report only when its parameter (the second box) is
    // ticked; both pictures are taken before the report opens.
    const bool dark = m_boxes[1]->isChecked();
    const QImage darkPicture = dark ? printChart(m_dark) : QImage();
    w.openReport();
    w.writeTitle(QStringLiteral("Диаграмма расчетных параметров суточных графиков.\r\r"));
    writeSideCaption(w);
    w.insertPicture(figures);
    w.writeText(diagramNotesReportText(notes));
    for (const QString& text : diagramParameterReportTexts(boxes()))
        w.writeText(text);
    if (dark) {
        w.writeTitle(QStringLiteral("\r") + kDarkDiagramTitle + QStringLiteral("\r\r"));
        w.insertPicture(darkPicture);
        w.writeText(diagramNotesReportText(notes));
    }
}

} // namespace ses
