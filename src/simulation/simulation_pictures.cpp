#include "simulation/simulation_pictures.h"

#include "lib/numbers.h"
#include "solar/weather_year.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ses::sim {

namespace {

constexpr int kDays = weather::kDaysInYear;
const char* const kShortMonths[] = {"янв", "фев", "мар", "апр", "май", "июн",
                                    "июл", "авг", "сен", "окт", "ноя", "дек"};

QString two(double x) {
    return formatPattern(x, QStringLiteral("0.##"));
}

// A blank picture with a painter on it, laid out in pixels of 1/96 inch (`size`) and painted at
// `dpi`: the painter's scale alone makes a print picture larger, its fonts measured as on the
// screen, and the image's dots per metre say its size on paper.
struct Canvas {
    QSize size;
    QImage image;
    QPainter p;
    int dpi;
    Canvas(QSize logical, int dotsPerInch)
        : size(logical.expandedTo(QSize(80, 60))),
          image((QSizeF(size) * (dotsPerInch / 96.0)).toSize(), QImage::Format_RGB32),
          dpi(dotsPerInch) {
        image.fill(Qt::white);
        p.begin(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.scale(dotsPerInch / 96.0, dotsPerInch / 96.0);
    }
    QFontMetrics fm() const { return p.fontMetrics(); }
    int width() const { return size.width(); }
    int height() const { return size.height(); }
    QImage done() {
        p.end();
        const int dotsPerMetre = qRound(dpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        return image;
    }
};

// The plot's rectangle: room at the left for the value labels, at the bottom for one line of
// labels (two when `axisTitle`), at the right for `right` pixels.
QRectF plotRect(const Canvas& c, const QString& widestLabel, double right = 10,
                bool axisTitle = false) {
    const QFontMetrics fm = c.fm();
    const double left = fm.horizontalAdvance(widestLabel) + 10;
    const double top = fm.height() / 2.0 + 4;
    const double bottom = fm.height() * (axisTitle ? 2 : 1) + 8;
    return QRectF(left, top, c.width() - left - right, c.height() - top - bottom);
}

double dayX(const QRectF& r, double d) {
    return r.left() + r.width() * d / kDays;
}

void drawMonthAxis(QPainter& p, const QRectF& r) {
    const QFontMetrics fm = p.fontMetrics();
    int first = 0;
    p.setPen(Qt::black);
    for (int m = 0; m < 12; ++m) {
        const int days = weather::kMonthDays[size_t(m)];
        const double x0 = dayX(r, first), x1 = dayX(r, first + days);
        p.drawLine(QPointF(x0, r.bottom()), QPointF(x0, r.bottom() + 4));
        p.drawText(QRectF(x0, r.bottom() + 2, x1 - x0, fm.height() + 2), Qt::AlignCenter,
                   QString::fromUtf8(kShortMonths[m]));
        first += days;
    }
}

// Value labels and light grid lines at `step` from `low` to `high` along the left of `r`.
void drawValueAxis(QPainter& p, const QRectF& r, double low, double high, double step,
                   const QString& unit = QString()) {
    const QFontMetrics fm = p.fontMetrics();
    for (double v = low; v <= high + step * 1e-6; v += step) {
        const double y = r.bottom() - r.height() * (v - low) / (high - low);
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - fm.height() / 2.0, r.left() - 5, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, numberToText(v) + unit);
    }
}

// The state of charge's colour: red at 0 %, yellow at 50 %, green at 100 %.
QColor chargeColour(double percent) {
    const double x = std::clamp(percent / 100, 0.0, 1.0);
    if (x < 0.5)
        return QColor(210, int(40 + 380 * x), 40);
    return QColor(int(210 - 340 * (x - 0.5)), int(230 - 60 * (x - 0.5)), 40);
}

} // namespace

// A round step giving about `ticks` divisions of 0 .. high.
double niceStep(double high, int ticks) {
    if (!(high > 0))
        return 1;
    const double raw = high / ticks;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double k : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (raw <= k * mag)
            return k * mag;
    return 10 * mag;
}

QImage dawnChargePicture(const YearResult& y, double floorPercent, QSize size, int dpi) {
    Canvas c(size, dpi);
    QPainter& p = c.p;
    const QRectF r = plotRect(c, QStringLiteral("100 %"));
    drawValueAxis(p, r, 0, 100, 20, QStringLiteral(" %"));
    const auto yOf = [&](double v) {
        return r.bottom() - r.height() * std::clamp(v, 0.0, 100.0) / 100;
    };
    // The floor the battery is not drawn below.
    p.setPen(QPen(QColor(120, 120, 120), 1, Qt::DashLine));
    p.drawLine(QPointF(r.left(), yOf(floorPercent)), QPointF(r.right(), yOf(floorPercent)));
    // The short days along the bottom.
    for (int d = 0; d < int(y.shortDay.size()) && d < kDays; ++d)
        if (y.shortDay[size_t(d)])
            p.fillRect(QRectF(dayX(r, d), r.bottom() - 6, std::max(1.0, r.width() / kDays), 6),
                       QColor(220, 0, 0));
    QPainterPath line;
    for (int d = 0; d < int(y.dawnSoc.size()) && d < kDays; ++d) {
        const QPointF pt(dayX(r, d + 0.5), yOf(y.dawnSoc[size_t(d)]));
        if (d == 0)
            line.moveTo(pt);
        else
            line.lineTo(pt);
    }
    p.setPen(QPen(QColor(30, 80, 190), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(line);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 0, 0));
    for (int d = 0; d < int(y.dawnSoc.size()) && d < kDays; ++d)
        if (d < int(y.shortDay.size()) && y.shortDay[size_t(d)])
            p.drawEllipse(QPointF(dayX(r, d + 0.5), yOf(y.dawnSoc[size_t(d)])), 2.5, 2.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    p.drawRect(r);
    drawMonthAxis(p, r);
    return c.done();
}

QImage chargeHeatMap(const YearResult& y, double floorPercent, QSize size, int dpi) {
    Canvas c(size, dpi);
    QPainter& p = c.p;
    p.setRenderHint(QPainter::Antialiasing, false);
    const QFontMetrics fm = c.fm();
    const double scaleWidth = fm.horizontalAdvance(QStringLiteral("100 %")) + 26;
    const QRectF r = plotRect(c, QStringLiteral("24 ч"), scaleWidth);
    const double cellH = r.height() / 24;
    // The scale spans what the battery may use: the floor red, full green.
    const double low = std::clamp(floorPercent, 0.0, 99.0);
    const auto colourOf = [low](double percent) {
        return chargeColour((percent - low) / (100 - low) * 100);
    };
    for (int d = 0; d < kDays; ++d) {
        // Whole pixels, so that neighbouring days leave no seam between them.
        const int x0 = int(std::floor(dayX(r, d))), x1 = int(std::floor(dayX(r, d + 1)));
        for (int h = 0; h < 24; ++h) {
            const size_t i = size_t(d * 24 + h);
            const QColor colour = i < y.hourSoc.size() ? colourOf(y.hourSoc[i]) : Qt::white;
            p.fillRect(QRectF(x0, r.top() + h * cellH, std::max(1, x1 - x0), cellH + 0.5), colour);
        }
    }
    p.setPen(Qt::black);
    p.drawRect(r);
    for (int h = 0; h <= 24; h += 6) {
        const double yy = r.top() + h * cellH;
        p.drawLine(QPointF(r.left() - 4, yy), QPointF(r.left(), yy));
        p.drawText(QRectF(0, yy - fm.height() / 2.0, r.left() - 6, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("%1 ч").arg(h));
    }
    drawMonthAxis(p, r);
    const double sx = r.right() + 8;
    for (int k = 0; k < int(r.height()); ++k)
        p.fillRect(QRectF(sx, r.bottom() - k - 1, 10, 1.5), chargeColour(100.0 * k / r.height()));
    p.drawRect(QRectF(sx, r.top(), 10, r.height()));
    for (double share : {0.0, 0.5, 1.0}) {
        const double yy = r.bottom() - r.height() * share;
        p.drawText(QRectF(sx + 12, yy - fm.height() / 2.0, scaleWidth, fm.height()),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   formatPattern(low + share * (100 - low), QStringLiteral("0")) +
                       QStringLiteral(" %"));
    }
    return c.done();
}

QImage chargeHistogram(const YearResult& y, QSize size, int dpi) {
    Canvas c(size, dpi);
    QPainter& p = c.p;
    const QFontMetrics fm = c.fm();
    double high = 0;
    for (double v : y.socHistogram)
        high = std::max(high, v);
    const double step = niceStep(std::max(high, 1.0), 5);
    high = std::ceil(std::max(high, 1.0) / step) * step;
    const QRectF r = plotRect(c, numberToText(high) + QStringLiteral(" %"), 10, true);
    drawValueAxis(p, r, 0, high, step, QStringLiteral(" %"));
    const int n = int(y.socHistogram.size());
    const double w = r.width() / n;
    for (int b = 0; b < n; ++b) {
        const double v = y.socHistogram[size_t(b)];
        const double top = r.bottom() - r.height() * v / high;
        const QRectF bar(r.left() + b * w + w * 0.12, top, w * 0.76, r.bottom() - top);
        p.fillRect(bar, chargeColour(b * 10 + 5));
        p.setPen(Qt::black);
        p.drawText(QRectF(bar.left() - 10, top - fm.height() - 1, bar.width() + 20, fm.height()),
                   Qt::AlignHCenter | Qt::AlignBottom, two(v));
        p.drawText(QRectF(r.left() + b * w, r.bottom() + 2, w, fm.height() + 2), Qt::AlignCenter,
                   QStringLiteral("%1-%2").arg(b * 10).arg(b * 10 + 10));
    }
    p.setPen(Qt::black);
    p.drawRect(r);
    p.drawText(QRectF(r.left(), r.bottom() + fm.height() + 4, r.width(), fm.height() + 2),
               Qt::AlignCenter, QStringLiteral("Степень заряженности АБ, %"));
    return c.done();
}

QImage energyFlowPicture(const Flows& f, QSize size, int dpi) {
    Canvas c(size, dpi);
    QPainter& p = c.p;
    const QFontMetrics fm = c.fm();
    struct Row {
        QString name;
        double wh;
        int kind; // 0: a whole (the sun, the served), 1: a loss
    };
    const Row rows[] = {
        {QStringLiteral("Солнце на панелях"), f.arraysGot, 0},
        {QStringLiteral("Температура элементов"), f.temperature, 1},
        {QStringLiteral("ШИМ-контроллеры"), f.pwm, 1},
        {QStringLiteral("MPPT-контроллеры"), f.controller, 1},
        {QStringLiteral("Ток контроллеров"), f.limit, 1},
        {QStringLiteral("Не использовано"), f.unused, 1},
        {QStringLiteral("Заряд АБ"), f.chargeLoss, 1},
        {QStringLiteral("Разряд АБ"), f.dischargeLoss, 1},
        {QStringLiteral("Саморазряд АБ"), f.selfDischarge, 1},
        {QStringLiteral("Холодное помещение АБ"), f.coldRoom, 1},
        {QStringLiteral("Инверторы"), f.inverter, 1},
        {QStringLiteral("Запас АБ"), f.storeChange, 1},
        {QStringLiteral("Отпущено"), f.served, 0},
    };
    double nameWidth = 0, valueWidth = 0;
    const auto valueText = [&](double wh) {
        return QStringLiteral("%1 кВт*ч (%2 %)")
            .arg(two(wh / 1000),
                 f.arraysGot != 0 ? two(wh / f.arraysGot * 100) : QStringLiteral("0"));
    };
    // The bars' scale: the largest extent the running remainder reaches.
    double remaining = f.arraysGot, high = f.arraysGot;
    for (const Row& row : rows) {
        nameWidth = std::max(nameWidth, double(fm.horizontalAdvance(row.name)));
        valueWidth = std::max(valueWidth, double(fm.horizontalAdvance(valueText(row.wh))));
        if (row.kind == 1) {
            remaining -= row.wh;
            high = std::max(high, remaining + std::max(0.0, -row.wh));
        }
    }
    if (!(high > 0))
        high = 1;
    const int n = int(std::size(rows));
    const double left = nameWidth + 12, right = c.width() - valueWidth - 12;
    const double rowH = (c.height() - 8.0) / n;
    const auto xOf = [&](double wh) { return left + (right - left) * wh / high; };
    remaining = f.arraysGot;
    for (int i = 0; i < n; ++i) {
        const Row& row = rows[i];
        const double top = 4 + i * rowH, h = std::max(3.0, rowH * 0.7);
        const double y0 = top + (rowH - h) / 2;
        p.setPen(Qt::black);
        p.drawText(QRectF(0, top, left - 6, rowH), Qt::AlignRight | Qt::AlignVCenter, row.name);
        QRectF bar;
        QColor colour;
        if (row.kind == 0) {
            bar = QRectF(xOf(0), y0, xOf(row.wh) - xOf(0), h);
            colour = i == 0 ? QColor(240, 170, 30) : QColor(40, 160, 70);
        } else {
            const double from = remaining - row.wh;
            bar =
                QRectF(xOf(std::min(from, remaining)), y0, std::abs(xOf(remaining) - xOf(from)), h);
            colour = row.wh >= 0 ? QColor(200, 60, 50) : QColor(60, 110, 200);
            remaining = from;
            // A faint bar of what is left, so that the fall reads at a glance.
            p.fillRect(
                QRectF(xOf(0), y0, std::max(0.0, xOf(std::min(from, remaining)) - xOf(0)), h),
                QColor(235, 235, 235));
        }
        p.fillRect(bar.adjusted(0, 0, bar.width() < 1 ? 1 : 0, 0), colour);
        p.setPen(Qt::black);
        p.drawText(QRectF(right + 6, top, valueWidth + 6, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   valueText(row.wh));
    }
    p.setPen(QColor(150, 150, 150));
    p.drawLine(QPointF(left, 2), QPointF(left, c.height() - 2));
    return c.done();
}

QImage worstWeekPicture(const WorstWeek& w, QSize size, int dpi) {
    Canvas c(size, dpi);
    QPainter& p = c.p;
    const QFontMetrics fm = c.fm();
    const int hours = int(w.sun.size());
    double sunHigh = 0, loadHigh = 0;
    for (double v : w.sun)
        sunHigh = std::max(sunHigh, v);
    for (double v : w.load)
        loadHigh = std::max(loadHigh, v);
    const double sunStep = niceStep(std::max(sunHigh, 100.0), 2);
    const double loadStep = niceStep(std::max(loadHigh, 10.0), 2);
    sunHigh = std::ceil(std::max(sunHigh, 100.0) / sunStep) * sunStep;
    loadHigh = std::ceil(std::max(loadHigh, 10.0) / loadStep) * loadStep;
    const QString widest = QStringLiteral("%1 Вт").arg(numberToText(std::max(sunHigh, loadHigh)));
    const double left = fm.horizontalAdvance(widest) + 10, right = 10;
    const double captionH = fm.height() + 2;
    const double bottom = fm.height() + 8;
    const double stripGap = 6;
    const double stripH = (c.height() - bottom - 3 * captionH - 2 * stripGap - 2) / 3;
    struct Strip {
        QString caption;
        const std::vector<double>* values;
        double high, step;
        QString unit;
        QColor colour;
        bool fill;
    };
    const Strip strips[] = {
        {QStringLiteral("Солнце на плоскости СБ, Вт/м2"), &w.sun, sunHigh, sunStep, QString(),
         QColor(240, 160, 20), true},
        {QStringLiteral("Нагрузка, Вт"), &w.load, loadHigh, loadStep, QString(),
         QColor(40, 90, 190), false},
        {QStringLiteral("Степень заряженности АБ, %"), &w.soc, 100, 50, QString(),
         QColor(40, 150, 60), false},
    };
    double top = 2;
    QRectF last;
    for (const Strip& s : strips) {
        p.setPen(Qt::black);
        p.drawText(QRectF(left, top, c.width() - left - right, captionH),
                   Qt::AlignLeft | Qt::AlignVCenter, s.caption);
        const QRectF r(left, top + captionH, c.width() - left - right, stripH);
        drawValueAxis(p, r, 0, s.high, s.step, s.unit);
        // Day lines.
        p.setPen(QPen(QColor(200, 200, 200), 1, Qt::DotLine));
        for (int d = 1; d < 7; ++d) {
            const double x = r.left() + r.width() * d / 7;
            p.drawLine(QPointF(x, r.top()), QPointF(x, r.bottom()));
        }
        QPainterPath path;
        const int n = int(s.values->size());
        const auto pt = [&](int i) {
            const double v = std::clamp((*s.values)[size_t(i)], 0.0, s.high);
            return QPointF(r.left() + r.width() * (i + 0.5) / std::max(1, hours),
                           r.bottom() - r.height() * v / s.high);
        };
        for (int i = 0; i < n; ++i) {
            if (i == 0)
                path.moveTo(pt(i));
            else
                path.lineTo(pt(i));
        }
        if (s.fill && n > 0) {
            QPainterPath area = path;
            area.lineTo(QPointF(pt(n - 1).x(), r.bottom()));
            area.lineTo(QPointF(pt(0).x(), r.bottom()));
            area.closeSubpath();
            QColor fill = s.colour;
            fill.setAlpha(110);
            p.fillPath(area, fill);
        }
        p.setPen(QPen(s.colour, 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        p.setPen(Qt::black);
        p.drawRect(r);
        top = r.bottom() + stripGap;
        last = r;
    }
    for (int d = 0; d < 7; ++d) {
        const double x0 = last.left() + last.width() * d / 7;
        p.drawText(QRectF(x0, last.bottom() + 2, last.width() / 7, fm.height() + 2),
                   Qt::AlignCenter, dayText(w.firstDay + d));
    }
    return c.done();
}

} // namespace ses::sim
