#pragma once
// The chart view every window's chart starts from: numbers written the Russian way, narrow
// margins, smoothed lines, and the legend at the bottom or hidden.

#include "document/drawing.h"

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QBarCategoryAxis;
class QCategoryAxis;
class QChart;
class QChartView;
class QGraphicsSimpleTextItem;
class QSize;
class QValueAxis;
class QWidget;

namespace ses {

// A new view named "chart" over a new chart with `title`, at least `minimum` large.
QChartView* newChartView(QWidget* parent, const QSize& minimum, bool legend,
                         const QString& title = QString());

// The size a report's chart is laid out at, in pixels of 1/96 inch: 16,9 x 9,5 cm on paper,
// about the text width of the page.
inline constexpr QSizeF kReportChartSize{640, 360};

// The chart of `view` as a report's picture: laid out at `size` (pixels of 1/96 inch, as the
// chart's fonts are measured) and drawn at `dpi`, so its lines and texts stay sharp in print and
// the image's dots per metre give its size on paper; `relayOut` (when given) places what the
// chart's own layout does not (labels of its own) after each change of its size. The chart gets
// back its place in the view afterwards.
QImage printChart(QChartView* view, QSizeF size = kReportChartSize,
                  const std::function<void()>& relayOut = {}, int dpi = kPrintDpi);

// Month names along the bottom and the values on the left, added to `chart`.
void addMonthAxes(QChart* chart, QBarCategoryAxis*& months, QValueAxis*& values);

// Rows for labels centred on increasing positions (pixels) with the given widths, so that within
// a row each label keeps at least `gap` clear of the one before it: every label goes into the
// first row with room for it, and a new row is opened when none has. The row of each label.
std::vector<int> staggeredRows(const std::vector<double>& positions,
                               const std::vector<double>& widths, double gap);

// Every hour of a chart's time axis labelled, however close two hours lie: the labels stand
// under their ticks in as many staggered rows as they need at the chart's present size, in a
// smaller font before a third row is opened. The axis keeps a grid line at every hour and its
// title; its own labels are transparent and only hold the room of the rows, so that the title
// and the legend keep clear of them.
class HourLabels {
public:
    explicit HourLabels(QChart* chart);
    ~HourLabels();
    HourLabels(const HourLabels&) = delete;
    HourLabels& operator=(const HourLabels&) = delete;

    // The time axis, added to the chart already; null when the chart has none any more.
    void setAxis(QCategoryAxis* axis);
    // The hours to label with their texts, in any order; an hour given twice keeps its first text.
    void setHours(std::vector<std::pair<double, QString>> hours);
    void clear();
    // Places the labels for the chart's present size (after every resize of the chart).
    void layOut();

    struct Shown {
        QString text;
        QRectF rect; // in the chart's coordinates
        int row = 0;
    };
    // The labels as they stand now, in the order of their hours.
    std::vector<Shown> shown() const;

private:
    QChart* m_chart;
    QPointer<QCategoryAxis> m_axis;
    QFont m_font;   // the labels' font as the chart's theme gave it to the axis
    QBrush m_brush; // and their colour
    std::vector<std::pair<double, QString>> m_hours;
    std::vector<QGraphicsSimpleTextItem*> m_items;
    std::vector<int> m_rows;
};

} // namespace ses
