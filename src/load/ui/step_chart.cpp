#include "load/ui/step_chart.h"

#include "widgets/chart_view.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>

#include <algorithm>

namespace ses {

StepChart::StepChart(QWidget* parent) : QChartView(parent) {
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("Суточный график: P = f(T)"));
    QFont title = chart->titleFont();
    title.setBold(true);
    chart->setTitleFont(title);
    chart->legend()->hide();
    chart->setMargins(QMargins(4, 4, 4, 4));
    setChart(chart);
    setRenderHint(QPainter::Antialiasing);
    setInteractive(false);
    setRubberBand(QChartView::NoRubberBand);
    setMinimumSize(360, 260);

    m_time = new QCategoryAxis;
    m_time->setTitleText(QStringLiteral("Т, час"));
    m_power = new QValueAxis;
    m_power->setTitleText(QStringLiteral("P, Вт"));
    m_power->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(m_time, Qt::AlignBottom);
    chart->addAxis(m_power, Qt::AlignLeft);
    m_labels = std::make_unique<HourLabels>(chart);
    m_labels->setAxis(m_time);
    clear();
}

StepChart::~StepChart() = default;

void StepChart::clear() {
    chart()->removeAllSeries();
    m_labels->clear();
    m_time->setVisible(false);
    m_power->setVisible(false);
}

bool StepChart::isEmpty() const {
    return chart()->series().isEmpty();
}

void StepChart::draw(const IntervalTexts& rows) {
    clear();
    const std::vector<ChartPoint> points = stepChartPoints(rows);
    if (points.empty())
        return;
    auto* line = new QLineSeries;
    line->setName(QStringLiteral("P = f(T)"));
    QPen pen(QColor(0, 0, 255));
    pen.setWidth(3);
    line->setPen(pen);
    line->setPointsVisible(false);
    double tMin = points.front().t, tMax = points.front().t, pMax = 0;
    for (const ChartPoint& p : points) {
        line->append(p.t, p.p);
        tMin = std::min(tMin, p.t);
        tMax = std::max(tMax, p.t);
        pMax = std::max(pMax, p.p);
    }
    chart()->addSeries(line);

    m_time->setStartValue(tMin);
    m_time->setRange(tMin, tMax > tMin ? tMax : tMin + 1);
    m_power->setRange(0, pMax > 0 ? pMax * 1.1 : 1);
    m_power->applyNiceNumbers();
    line->attachAxis(m_time);
    line->attachAxis(m_power);
    m_time->setVisible(true);
    m_power->setVisible(true);
    // The hours as typed, one per place.
    std::vector<std::pair<double, QString>> hours;
    for (const ChartPoint& p : points)
        hours.emplace_back(p.t, p.label);
    m_labels->setHours(std::move(hours));
}

void StepChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    labelHours();
}

void StepChart::labelHours() {
    if (!isEmpty())
        m_labels->layOut();
}

QImage StepChart::picture() {
    return printChart(this, kReportChartSize, [this] { labelHours(); });
}

} // namespace ses
