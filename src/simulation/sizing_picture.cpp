/*
 * Draws the sizing curve into a white RGB image. The axis ranges are taken from the boundary
 * points and the present station, padded by a tenth and rounded up to a whole number of grid
 * steps, and the margins are sized from the font metrics. The lambda `at` turns kW*h and kW into
 * pixels. The grid and axis figures are drawn first, then the stepped curve with its dots and
 * legend, then the marks for the smallest and cheapest stations. The present station's diamond and
 * its loss-of-load probability come last, on top of everything else.
 */
#include "simulation/sizing_picture.h"

#include "simulation/simulation_pictures.h"

#include "lib/numbers.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ses::sim {

QImage sizingCurvePicture(const std::vector<SizingPoint>& boundary, int smallest, int cheapest,
                          const SizingPoint& present, double target, QSize size) {
    // A floor of 160 x 120 pixels keeps the plot rectangle's width and height positive once the
    // margins are taken off.
    QImage image(size.expandedTo(QSize(160, 120)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics fm = p.fontMetrics();

    // Starting from the present station keeps its diamond inside the axes even when it lies beyond
    // every boundary point.
    double xMax = present.batteryKwh, yMax = present.panelKw;
    for (const SizingPoint& pt : boundary) {
        xMax = std::max(xMax, pt.batteryKwh);
        yMax = std::max(yMax, pt.panelKw);
    }
    const double xStep = niceStep(xMax * 1.1, 6), yStep = niceStep(yMax * 1.1, 5);
    // Rounding up to a whole multiple of the step puts the last grid line on the plot's edge: with
    // a step of 2, a largest battery of 9.2 kW*h padded to 10.12 gives an axis to 12.
    xMax = std::ceil(xMax * 1.1 / xStep) * xStep;
    yMax = std::ceil(yMax * 1.1 / yStep) * yStep;

    // The largest y figure plus one extra character sets the room for the left figures. The font
    // height added next leaves space for the rotated axis title.
    const QString widest = numberToText(yMax) + QStringLiteral("0");
    const double left = fm.horizontalAdvance(widest) + fm.height() + 14;
    const double top = fm.height() / 2.0 + 6;
    // The bottom margin holds two text lines: the x figures and, below them, the axis title.
    const double bottom = 2 * fm.height() + 12;
    const QRectF r(left, top, image.width() - left - 14, image.height() - top - bottom);
    const auto at = [&](double x, double y) {
        // Screen y grows downward, so y is measured up from the rectangle's bottom.
        return QPointF(r.left() + r.width() * x / xMax, r.bottom() - r.height() * y / yMax);
    };

    // The grid and the axes' figures.
    for (double x = 0; x <= xMax + xStep * 1e-6; x += xStep) {
        const QPointF a = at(x, 0);
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(a, at(x, yMax));
        p.setPen(Qt::black);
        p.drawText(QRectF(a.x() - 40, r.bottom() + 3, 80, fm.height()), Qt::AlignCenter,
                   numberToText(x));
    }
    for (double y = 0; y <= yMax + yStep * 1e-6; y += yStep) {
        const QPointF a = at(0, y);
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(a, at(xMax, y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, a.y() - fm.height() / 2.0, r.left() - 5, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, numberToText(y));
    }
    p.drawRect(r);
    p.drawText(QRectF(r.left(), r.bottom() + fm.height() + 6, r.width(), fm.height()),
               Qt::AlignCenter, QStringLiteral("Энергия АБ, кВт*ч"));
    p.save();
    // The y title is drawn in a frame rotated a quarter turn about a point left of the figures.
    // save/restore undoes the turn before later drawing.
    p.translate(fm.height() / 2.0 + 2, r.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-r.height() / 2, -fm.height() / 2.0, r.height(), fm.height()),
               Qt::AlignCenter, QStringLiteral("Мощность СБ, кВт"));
    p.restore();

    // The curve: the least array of each battery joined as steps (between two battery sizes the
    // smaller battery's array is what is needed).
    if (!boundary.empty()) {
        QPainterPath path;
        // The curve starts at the top edge above the smallest battery. Beyond the largest battery
        // it runs on level to the right edge.
        path.moveTo(at(boundary.front().batteryKwh, yMax));
        path.lineTo(at(boundary.front().batteryKwh, boundary.front().panelKw));
        for (size_t i = 1; i < boundary.size(); ++i) {
            // The step is horizontal at the previous array's power up to the next battery, then
            // drops to that battery's array.
            path.lineTo(at(boundary[i].batteryKwh, boundary[i - 1].panelKw));
            path.lineTo(at(boundary[i].batteryKwh, boundary[i].panelKw));
        }
        path.lineTo(at(xMax, boundary.back().panelKw));
        p.setPen(QPen(QColor(30, 90, 200), 2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setBrush(QColor(30, 90, 200));
        for (const SizingPoint& pt : boundary)
            p.drawEllipse(at(pt.batteryKwh, pt.panelKw), 3.5, 3.5);
        // The legend in the top right corner, on white over the grid.
        const QString label =
            QStringLiteral("кривая: вероятность недоотпуска %1 %").arg(numberToText(target));
        const double w = fm.horizontalAdvance(label);
        // The box is anchored to the top right. It is 32 px wider than the text to fit the line
        // sample and padding.
        const QRectF box(r.right() - w - 36, r.top() + 4, w + 32, fm.height() + 4);
        p.fillRect(box, Qt::white);
        p.setPen(QPen(QColor(30, 90, 200), 2));
        const double mid = box.center().y();
        p.drawLine(QPointF(box.left() + 4, mid), QPointF(box.left() + 22, mid));
        p.drawText(QRectF(box.left() + 26, box.top() + 2, w + 4, fm.height()), Qt::AlignLeft,
                   label);
    }
    // The smallest station.
    if (smallest >= 0 && smallest < int(boundary.size())) {
        const QPointF c =
            at(boundary[size_t(smallest)].batteryKwh, boundary[size_t(smallest)].panelKw);
        p.setPen(QPen(QColor(0, 150, 60), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(c, 8, 8);
        p.drawText(QPointF(c.x() + 10, c.y() + fm.height() + 4), QStringLiteral("наименьшая"));
    }
    // The cheapest station over the station's life: a square, its label above the point so that
    // it stays clear of the smallest station's below.
    if (cheapest >= 0 && cheapest < int(boundary.size())) {
        const QPointF c =
            at(boundary[size_t(cheapest)].batteryKwh, boundary[size_t(cheapest)].panelKw);
        p.setPen(QPen(QColor(150, 90, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(c.x() - 10, c.y() - 10, 20, 20));
        const QString label = QStringLiteral("самая дешевая");
        const double w = fm.horizontalAdvance(label);
        // The label goes right of the square unless it would cross the plot's right edge, then to
        // its left.
        const double x = c.x() + 12 + w < r.right() ? c.x() + 12 : c.x() - 12 - w;
        p.drawText(QPointF(x, c.y() - 12), label);
    }
    // The variant as it is.
    const QPointF v = at(present.batteryKwh, present.panelKw);
    QPolygonF diamond;
    diamond << v + QPointF(0, -7) << v + QPointF(7, 0) << v + QPointF(0, 7) << v + QPointF(-7, 0);
    p.setPen(QPen(QColor(200, 30, 30), 1.5));
    p.setBrush(QColor(230, 80, 60));
    p.drawPolygon(diamond);
    const QString text = QStringLiteral("вариант: %1 %")
                             .arg(formatPattern(present.summary.lolp, QStringLiteral("0.###")));
    const double w = fm.horizontalAdvance(text);
    // Same placement rule as the cheapest label, this time for the diamond's text.
    const double tx = v.x() + 10 + w < r.right() ? v.x() + 10 : v.x() - 10 - w;
    p.setPen(QColor(200, 30, 30));
    p.drawText(QPointF(tx, v.y() - 8), text);
    return image;
}

} // namespace ses::sim
