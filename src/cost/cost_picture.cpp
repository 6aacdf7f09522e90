/*
 * Draws the station's yearly cash flows as a bar chart into a QImage. It first finds the value
 * range over all years, rounds it to a grid step, lays out a legend that wraps to the width, and
 * sizes the plot around the legend and the axis labels. Then it draws grid lines with their labels
 * and, for each year, a bar stacked from zero of purchase, replacements and maintenance, a
 * residual bar below zero and a line at the year's present value. Year labels are thinned to fit.
 * All coordinates are logical units of 1/96 inch, scaled by dpi/96, so one layout serves both
 * screen and print.
 */
#include "cost/cost_picture.h"

#include "lib/numbers.h"
#include "simulation/simulation_pictures.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ses {

namespace {

const QColor kPurchase{60, 110, 190};
const QColor kReplacement{235, 150, 40};
const QColor kMaintenance{70, 160, 80};
const QColor kResidual{150, 150, 150};

// A whole amount grouped by thousands: "450 000", "-12 500".
QString wholeText(double x) {
    // The digit string gets a space every three digits from the right: "1234567" gains one at
    // index 4, giving "1234 567", then one at index 1, giving "1 234 567".
    QString digits = formatPattern(std::abs(x), QStringLiteral("0"));
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QChar(' '));
    // The sign is added only when the digits are not "0", so a small negative amount never shows
    // as "-0".
    return (x < 0 && digits != QLatin1String("0") ? QStringLiteral("-") : QString()) + digits;
}

} // namespace

QImage costFlowPicture(const std::vector<YearFlow>& years, const QString& currency, QSize size,
                       int dpi) {
    // The picture is never smaller than 200x140 logical units, so the legend and the plot always
    // have room.
    const QSize logical = size.expandedTo(QSize(200, 140));
    // Pixels are the logical size times dpi/96; for example 600x400 at 300 dpi gives 1875x1250.
    QImage image((QSizeF(logical) * (dpi / 96.0)).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // After this scaling every coordinate below is in logical units, whatever the dpi.
    p.scale(dpi / 96.0, dpi / 96.0);
    const QFontMetrics fm = p.fontMetrics();

    // Both bounds start at 0, so the zero line is always inside the range. high is the tallest
    // stack or present value, and low the most negative residual or present value.
    double high = 0, low = 0;
    for (const YearFlow& y : years) {
        high = std::max({high, y.purchase + y.replacement + y.maintenance, y.presentValue});
        low = std::min({low, y.residual, y.presentValue});
    }
    // With no years, or nothing above zero, high becomes 1, so the range and the grid step are
    // never zero.
    if (!(high > 0))
        high = 1;
    const double step = sim::niceStep(high - low, 6);
    // The top is raised to a whole number of steps so that the top grid line sits on the plot's
    // edge.
    high = std::ceil(high / step) * step;
    low = std::floor(low / step - 1e-9) * step;
    if (low > -1e-9)
        low = 0;

    // The legend on one line above the plot.
    struct Key {
        QColor colour;
        QString text;
        bool mark;
    };
    // An entry with mark set gets a short line, like the present-value mark on the bars; the
    // others get a filled box in their bar colour.
    const Key keys[] = {{kPurchase, QStringLiteral("покупка"), false},
                        {kReplacement, QStringLiteral("замены"), false},
                        {kMaintenance, QStringLiteral("обслуживание"), false},
                        {kResidual, QStringLiteral("остаточная стоимость"), false},
                        {Qt::black, QStringLiteral("приведенная стоимость года"), true}};
    // The legend above the plot, on as many lines as the width needs.
    double x = 8, lineTop = 4;
    for (const Key& k : keys) {
        const double itemW = 18 + fm.horizontalAdvance(k.text);
        // The x > 8 test keeps an item wider than the whole line on the current line, so one long
        // text can never leave an empty line behind.
        if (x > 8 && x + itemW > logical.width() - 8) {
            x = 8;
            lineTop += fm.height() + 2;
        }
        // The 14x10 swatch is centred vertically on the text line.
        const QRectF box(x, lineTop + (fm.height() - 10) / 2.0, 14, 10);
        if (k.mark) {
            p.setPen(QPen(k.colour, 2));
            p.drawLine(QPointF(box.left(), box.center().y()),
                       QPointF(box.right(), box.center().y()));
        } else {
            p.fillRect(box, k.colour);
        }
        p.setPen(Qt::black);
        p.drawText(QPointF(box.right() + 4, lineTop + fm.ascent()), k.text);
        x += itemW + 14;
    }
    // The legend's height sets where the plot starts.
    const double legendH = lineTop + fm.height() + 2;

    // The left margin fits the widest grid label, which is the bound with the larger magnitude: a
    // residual of -500 000 is wider than a top of 300 000.
    const QString widest = wholeText(std::abs(low) > high ? low : high);
    const double left = fm.horizontalAdvance(widest) + 12;
    // Half a text line above the plot keeps the top grid label from being clipped. Two lines below
    // it hold the year labels and the axis caption.
    const double top = legendH + fm.height() / 2.0 + 4;
    const double bottom = 2 * fm.height() + 10;
    const QRectF r(left, top, logical.width() - left - 12, logical.height() - top - bottom);
    // Linear map from value to y: low lands on the plot's bottom and high on its top. With low 0,
    // high 100, a height of 200 and a bottom at 300, a value of 25 lands at y = 250.
    const auto yOf = [&](double v) { return r.bottom() - r.height() * (v - low) / (high - low); };

    // The small tolerance keeps rounding error, which builds up as v is stepped, from dropping the
    // top grid line.
    for (double v = low; v <= high + step * 1e-6; v += step) {
        const double y = yOf(v);
        p.setPen(QPen(QColor(220, 220, 220), 1));
        p.drawLine(QPointF(r.left(), y), QPointF(r.right(), y));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, y - fm.height() / 2.0, r.left() - 5, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, wholeText(v));
    }

    // n is at least 1, so an empty list of years still gives a finite slot width.
    const int n = std::max(1, int(years.size()));
    const double w = r.width() / n;
    // Year labels no closer than their own width.
    const double labelW = fm.horizontalAdvance(QStringLiteral("100")) + 6;
    int every = 1;
    // The label spacing steps through 1, 2, 5, 10, 15 and so on. With slots 8 wide and labels 26
    // wide, 1*8 and 2*8 are too narrow and 5*8 = 40 fits, so every 5th year is labelled, starting
    // with year 0.
    while (every * w < labelW)
        every = every == 1 ? 2 : every == 2 ? 5 : every + 5;
    for (int i = 0; i < int(years.size()); ++i) {
        const YearFlow& y = years[size_t(i)];
        // Each bar takes 70% of its slot and is centred with 15% on either side.
        const double x0 = r.left() + i * w + w * 0.15, bw = w * 0.7;
        double base = 0;
        for (const auto& [amount, colour] :
             {std::pair{y.purchase, kPurchase}, std::pair{y.replacement, kReplacement},
              std::pair{y.maintenance, kMaintenance}}) {
            // Amounts of zero or less are skipped, so they cannot push the stack downward.
            if (amount <= 0)
                continue;
            p.fillRect(QRectF(QPointF(x0, yOf(base + amount)), QPointF(x0 + bw, yOf(base))),
                       colour);
            base += amount;
        }
        // A negative residual is drawn from the zero line down to its value.
        if (y.residual < 0)
            p.fillRect(QRectF(QPointF(x0, yOf(0)), QPointF(x0 + bw, yOf(y.residual))), kResidual);
        // The present-value line reaches 10% of the slot past each side of the bar, so it stays
        // visible over the bar. It is left out when the value is zero.
        if (std::abs(y.presentValue) > 0) {
            p.setPen(QPen(Qt::black, 2));
            p.drawLine(QPointF(x0 - w * 0.1, yOf(y.presentValue)),
                       QPointF(x0 + bw + w * 0.1, yOf(y.presentValue)));
        }
        if (y.year % every == 0) {
            p.setPen(Qt::black);
            // The label box is two label widths wide and centred on the slot, so it cannot clip
            // its text.
            p.drawText(QRectF(r.left() + i * w + w / 2 - labelW, r.bottom() + 2, 2 * labelW,
                              fm.height() + 2),
                       Qt::AlignCenter, QString::number(y.year));
        }
    }
    p.setPen(Qt::black);
    // The zero line and the frame are drawn last, on top of the bars.
    p.drawLine(QPointF(r.left(), yOf(0)), QPointF(r.right(), yOf(0)));
    p.drawRect(r);
    p.drawText(QRectF(r.left(), r.bottom() + fm.height() + 4, r.width(), fm.height() + 2),
               Qt::AlignCenter, QStringLiteral("Год срока службы станции; суммы, ") + currency);
    p.end();
    // Dots per metre is dpi divided by 0.0254 metres per inch: 96 dpi gives 3780. This lets the
    // image carry its print resolution.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

} // namespace ses
