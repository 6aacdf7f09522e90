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
    // Pixels; 640 is about the text width of the report's page (170 mm at 96 dpi). The chart is
    // laid out at that size and drawn from the scene, then given back its place in the view:
    // a view that is resized lays its chart out only when the event loop runs.
    const QRectF report(0, 0, 640, 360);
    QChart* c = chart();
    const QRectF shown = c->geometry();
    const auto layOut = [c](const QRectF& rect) {
        c->setGeometry(rect);
        if (c->layout())
            c->layout()->activate();
    };
    layOut(report);
    labelHours();
    QImage image(report.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    scene()->render(&painter, report, c->mapRectToScene(report));
    painter.end();
    layOut(shown);
    labelHours();
    return image;
}

} // namespace ses
