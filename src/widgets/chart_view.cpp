#include "widgets/chart_view.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QGraphicsSimpleTextItem>

#include <QLegend>
#include <QLocale>
#include <QPainter>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace ses {

QChartView* newChartView(QWidget* parent, const QSize& minimum, bool legend, const QString& title) {
    auto* chart = new QChart;
    if (!title.isEmpty())
        chart->setTitle(title);
    chart->setLocalizeNumbers(true);
    chart->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    chart->setMargins(QMargins(2, 2, 2, 2));
    if (legend)
        chart->legend()->setAlignment(Qt::AlignBottom);
    else
        chart->legend()->hide();
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("chart"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumSize(minimum);
    return view;
}

QImage printChart(QChartView* view, QSizeF size, const std::function<void()>& relayOut, int dpi) {
    // The drawings of axes removed by the last redraw leave the scene only when their deferred
    // deletion runs; a picture taken before the event loop has run would show them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QChart* chart = view->chart();
    const QRectF shown = chart->geometry();
    // A view that is resized lays its chart out only when the event loop runs: laid out here.
    const auto layOut = [&](const QRectF& rect) {
        chart->setGeometry(rect);
        if (QGraphicsLayout* legend = chart->legend()->layout())
            legend->activate();
        if (chart->layout())
            chart->layout()->activate();
        if (relayOut)
            relayOut();
    };
    layOut(QRectF(shown.topLeft(), size));
    const double factor = dpi / kScreenDpi;
    QImage image((size * factor).toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // Painted at the image's default resolution, as the chart's fonts in points were
        // measured; the painter's scale alone makes it larger.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        view->scene()->render(&painter, QRectF(image.rect()),
                              chart->mapRectToScene(QRectF(QPointF(0, 0), size)));
    }
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    layOut(shown);
    return image;
}

void addMonthAxes(QChart* chart, QBarCategoryAxis*& months, QValueAxis*& values) {
    months = new QBarCategoryAxis;
    values = new QValueAxis;
    chart->addAxis(months, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);
}

std::vector<int> staggeredRows(const std::vector<double>& positions,
                               const std::vector<double>& widths, double gap) {
    std::vector<int> rows(positions.size(), 0);
    std::vector<double> rightEdges; // of the last label in each row
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double left = positions[i] - widths[i] / 2;
        std::size_t row = 0;
        while (row < rightEdges.size() && left < rightEdges[row] + gap)
            ++row;
        if (row == rightEdges.size())
            rightEdges.push_back(0);
        rightEdges[row] = positions[i] + widths[i] / 2;
        rows[i] = int(row);
    }
    return rows;
}

namespace {

// Pixels between the axis line and the first row: the length of the axis's ticks.
constexpr double kTickRoom = 5;

// Lays the chart out now: a picture taken before the event loop runs must see the new labels.
void layOutNow(QChart* chart) {
    if (QGraphicsLayout* layout = chart->layout()) {
        layout->invalidate();
        layout->activate();
    }
}

} // namespace

HourLabels::HourLabels(QChart* chart) : m_chart(chart) {}

// The items are the chart's: they go with it.
HourLabels::~HourLabels() = default;

void HourLabels::setAxis(QCategoryAxis* axis) {
    m_axis = axis;
    if (!axis)
        return;
    m_font = axis->labelsFont();
    m_brush = axis->labelsBrush();
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsBrush(QBrush(Qt::transparent));
}

void HourLabels::setHours(std::vector<std::pair<double, QString>> hours) {
    std::stable_sort(hours.begin(), hours.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    hours.erase(std::unique(hours.begin(), hours.end(),
                            [](const auto& a, const auto& b) { return a.first == b.first; }),
                hours.end());
    m_hours = std::move(hours);
    layOut();
}

void HourLabels::clear() {
    m_hours.clear();
    m_rows.clear();
    if (m_axis)
        for (const QString& l : m_axis->categoriesLabels())
            m_axis->remove(l);
    for (QGraphicsSimpleTextItem* item : m_items)
        delete item;
    m_items.clear();
}

void HourLabels::layOut() {
    if (!m_axis)
        return;
    for (const QString& l : m_axis->categoriesLabels())
        m_axis->remove(l);
    // A grid line and a tick at every hour; the category labels are the hours' texts, unique as
    // the hours are.
    for (const auto& [t, text] : m_hours)
        m_axis->append(text, t);
    while (m_items.size() > m_hours.size()) {
        delete m_items.back();
        m_items.pop_back();
    }
    if (m_hours.empty())
        return;
    layOutNow(m_chart);
    const auto positions = [this] {
        const QRectF plot = m_chart->plotArea();
        const double span = m_axis->max() - m_axis->min();
        std::vector<double> x;
        for (const auto& h : m_hours)
            x.push_back(plot.left() +
                        (span > 0 ? (h.first - m_axis->min()) / span * plot.width() : 0));
        return x;
    };
    const std::vector<double> x = positions();

    // The theme's font while two rows hold the labels, else a smaller one, down to three
    // quarters of it; every label is written whatever the rows it takes.
    QFont font = m_font;
    for (const double scale : {1.0, 0.85, 0.75}) {
        font = m_font;
        if (m_font.pointSizeF() > 0)
            font.setPointSizeF(m_font.pointSizeF() * scale);
        else
            font.setPixelSize(std::max(6, int(m_font.pixelSize() * scale + 0.5)));
        const QFontMetricsF metrics(font);
        std::vector<double> widths;
        for (const auto& h : m_hours)
            widths.push_back(metrics.horizontalAdvance(h.second));
        // At least the width of a digit and a space between two labels of a row, so that
        // neighbouring hours do not read as one number.
        m_rows = staggeredRows(x, widths, metrics.horizontalAdvance(QStringLiteral("0 ")));
        if (*std::max_element(m_rows.begin(), m_rows.end()) < 2)
            break;
    }
    const int rowCount = *std::max_element(m_rows.begin(), m_rows.end()) + 1;
    const QFontMetricsF metrics(font);
    // Whole pixels, as the items' bounding boxes take them.
    const double lineHeight = std::ceil(metrics.height());

    // The axis's transparent labels hold the room of the rows: a font as tall as the rows.
    QFont room = m_font;
    room.setPixelSize(1);
    while (QFontMetricsF(room).height() < rowCount * lineHeight && room.pixelSize() < 400)
        room.setPixelSize(room.pixelSize() + 1);
    if (m_axis->labelsFont() != room) {
        m_axis->setLabelsFont(room);
        layOutNow(m_chart);
    }

    const QRectF plot = m_chart->plotArea();
    const std::vector<double> at = positions();
    const double chartWidth = m_chart->size().width();
    for (std::size_t i = 0; i < m_hours.size(); ++i) {
        if (i == m_items.size()) {
            auto* item = new QGraphicsSimpleTextItem(m_chart);
            item->setZValue(10);
            m_items.push_back(item);
        }
        QGraphicsSimpleTextItem* item = m_items[i];
        item->setFont(font);
        item->setBrush(m_brush);
        item->setText(m_hours[i].second);
        const double w = metrics.horizontalAdvance(m_hours[i].second);
        // Centred on its tick, but never past the chart's edges.
        const double left = std::clamp(at[i] - w / 2, 0.0, std::max(0.0, chartWidth - w));
        item->setPos(left, plot.bottom() + kTickRoom + m_rows[i] * lineHeight);
        item->show();
    }
}

std::vector<HourLabels::Shown> HourLabels::shown() const {
    std::vector<Shown> out;
    for (std::size_t i = 0; i < m_items.size() && i < m_rows.size(); ++i)
        out.push_back({m_items[i]->text(), m_items[i]->mapRectToParent(m_items[i]->boundingRect()),
                       m_rows[i]});
    return out;
}

} // namespace ses
