/*
 * Turns Drawing data into pixels and gives layouts the sizes of their text. Each primitive is
 * painted by a visitor over the variant, in the order of the items, so later items cover earlier
 * ones; a second visitor moves primitives in place for translate. Text sizes come through a
 * TextMeasure, either font metrics or a cache wrapped round any measure, and textBox turns a size
 * and an anchor into the box the painter draws into. render and printDrawing check sizes against
 * the painter's limits before allocating, and printDrawing picks its scale by the binary search in
 * fittingScale.
 */
#include "document/drawing.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <map>
#include <memory>

namespace ses {

namespace {

QPen toQPen(const DrawPen& pen) {
    QPen result(pen.colour);
    result.setWidth(pen.width);
    // Square caps and mitred joins keep the ends of leads and corners of outlines on the pixels
    // the layout names.
    result.setCapStyle(Qt::SquareCap);
    result.setJoinStyle(Qt::MiterJoin);
    return result;
}

// The painter keeps the previous primitive's brush, so a primitive without one must clear it
// explicitly or it would be filled with that brush.
void setBrush(QPainter& painter, const std::optional<QColor>& brush) {
    if (brush)
        painter.setBrush(*brush);
    else
        painter.setBrush(Qt::NoBrush);
}

// The painter's state carries over from one primitive to the next, so each overload sets the pen,
// brush, font and hints it relies on.
struct PrimitivePainter {
    QPainter& painter;

    void operator()(const DrawLine& line) const {
        painter.setPen(toQPen(line.pen));
        painter.drawLine(line.from, line.to);
    }
    void operator()(const DrawRect& rect) const {
        painter.setPen(toQPen(rect.pen));
        setBrush(painter, rect.brush);
        painter.drawRect(rect.rect);
    }
    void operator()(const DrawEllipse& ellipse) const {
        painter.setPen(toQPen(ellipse.pen));
        setBrush(painter, ellipse.brush);
        painter.drawEllipse(ellipse.rect);
    }
    void operator()(const DrawArc& arc) const {
        painter.setPen(toQPen(arc.pen));
        painter.setBrush(Qt::NoBrush);
        // QPainter takes sixteenths of a degree.
        painter.drawArc(arc.rect, qRound(arc.startDegrees * 16), qRound(arc.spanDegrees * 16));
    }
    void operator()(const DrawPolygon& polygon) const {
        // Slanted edges and small arrowheads are smoothed; the other primitives stay on whole
        // pixels.
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(toQPen(polygon.pen));
        setBrush(painter, polygon.brush);
        painter.drawPolygon(polygon.points);
        // Switched off again so the next primitive is drawn on whole pixels, as paintItems set up.
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    void operator()(const DrawText& text) const {
        painter.setFont(toQFont(text.font));
        painter.setPen(text.colour);
        // The box comes from the same textBox that layouts use, so alignment is applied by moving
        // its corner. For AlignHCenter, an anchor at x = 100 and a 40-pixel width, the box starts
        // at x = 80.
        const QRectF box = textBox(text, fontTextMeasure());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text.text);
    }
    void operator()(const DrawRotatedText& text) const {
        // The patch is filled before the transform, in unrotated coordinates, so it covers the
        // whole box that textBox gives.
        const QRectF patch = textBox(text, fontTextMeasure());
        painter.fillRect(patch, text.background);
        // save and restore keep the translation, rotation and text antialiasing from reaching
        // later primitives.
        painter.save();
        painter.setRenderHint(QPainter::TextAntialiasing, true);
        painter.setFont(toQFont(text.font));
        painter.setPen(text.colour);
        // Turned a quarter counter-clockwise about the patch's bottom-left corner (less the one
        // pixel margin): the text's baseline runs upwards and its top faces left.
        painter.translate(patch.left() + 1, patch.bottom() - 1);
        painter.rotate(-90);
        // Measured unrotated: the text lies along the turned x axis in a box of its own width and
        // height.
        const QSizeF size = fontTextMeasure()(text.text, text.font);
        painter.drawText(QRectF(QPointF(0, 0), size),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text.text);
        painter.restore();
    }
    void operator()(const DrawRoundedRect& rect) const {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(toQPen(rect.pen));
        setBrush(painter, rect.brush);
        painter.drawRoundedRect(rect.rect, rect.radius, rect.radius);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
};

// Text moves by its anchor or corner, so its box follows without being measured again.
struct PrimitiveMover {
    QPointF offset;

    void operator()(DrawLine& line) const {
        line.from += offset;
        line.to += offset;
    }
    void operator()(DrawRect& rect) const { rect.rect.translate(offset); }
    void operator()(DrawEllipse& ellipse) const { ellipse.rect.translate(offset); }
    void operator()(DrawArc& arc) const { arc.rect.translate(offset); }
    void operator()(DrawPolygon& polygon) const { polygon.points.translate(offset); }
    void operator()(DrawText& text) const { text.anchor += offset; }
    void operator()(DrawRotatedText& text) const { text.topLeft += offset; }
    void operator()(DrawRoundedRect& rect) const { rect.rect.translate(offset); }
};

// Every picture starts from the same hints whatever the device: shapes on whole pixels and text
// smoothed.
void paintItems(const Drawing& drawing, QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const Primitive& item : drawing.items)
        std::visit(PrimitivePainter{painter}, item);
}

} // namespace

QFont toQFont(const DrawFont& font) {
    QFont result;
    result.setPixelSize(font.pixelSize);
    result.setBold(font.bold);
    return result;
}

TextMeasure fontTextMeasure() {
    // The metrics of each font are made once for the measure's life: making them is most of the
    // cost of measuring a short label.
    auto fonts = std::make_shared<std::map<int, QFontMetricsF>>();
    // The map is held by a shared pointer, so every copy of the returned function shares one set
    // of metrics. The key keeps size and weight apart: 12 px regular is 24 and 12 px bold is 25.
    return [fonts](const QString& text, const DrawFont& font) {
        const int key = font.pixelSize * 2 + (font.bold ? 1 : 0);
        auto it = fonts->find(key);
        if (it == fonts->end())
            it = fonts->emplace(key, QFontMetricsF(toQFont(font))).first;
        // The height is the font's line height whatever the text, so all labels of one font are
        // equally high.
        return QSizeF(it->second.horizontalAdvance(text), it->second.height());
    };
}

TextMeasure cachedTextMeasure(TextMeasure measure) {
    // One table a font (its size and weight), each looked up by the text itself.
    auto sizes = std::make_shared<std::map<int, QHash<QString, QSizeF>>>();
    // The wrapped measure is called once for each distinct text and font. The table grows with
    // each new text, and copies of the function share it.
    return [measure = std::move(measure), sizes](const QString& text, const DrawFont& font) {
        QHash<QString, QSizeF>& ofFont = (*sizes)[font.pixelSize * 2 + (font.bold ? 1 : 0)];
        const auto found = ofFont.constFind(text);
        if (found != ofFont.cend())
            return *found;
        const QSizeF size = measure(text, font);
        ofFont.insert(text, size);
        return size;
    };
}

// Left and top are the defaults; only AlignHCenter or AlignRight and AlignVCenter or AlignBottom
// move the box. For AlignHCenter | AlignBottom at (100, 50) with a 40 by 14 text, the box is (80,
// 36, 40, 14).
QRectF textBox(const DrawText& text, const TextMeasure& measure) {
    const QSizeF size = measure(text.text, text.font);
    double left = text.anchor.x();
    if (text.alignment & Qt::AlignHCenter)
        left -= size.width() / 2;
    else if (text.alignment & Qt::AlignRight)
        left -= size.width();
    double top = text.anchor.y();
    if (text.alignment & Qt::AlignVCenter)
        top -= size.height() / 2;
    else if (text.alignment & Qt::AlignBottom)
        top -= size.height();
    return QRectF(QPointF(left, top), size);
}

// Width and height swap for the turned label, and each gains a one-pixel margin on both sides: a
// 60 by 14 text gives a 16 by 62 patch.
QRectF textBox(const DrawRotatedText& text, const TextMeasure& measure) {
    const QSizeF size = measure(text.text, text.font);
    return QRectF(text.topLeft, QSizeF(size.height() + 2, size.width() + 2));
}

// first lets a caller move only the items appended after that index. A zero offset returns at
// once.
void translate(Drawing& drawing, QPointF offset, std::size_t first) {
    if (offset.isNull())
        return;
    for (std::size_t i = first; i < drawing.items.size(); ++i)
        std::visit(PrimitiveMover{offset}, drawing.items[i]);
}

void paint(const Drawing& drawing, QPaintDevice& device) {
    QPainter painter(&device);
    painter.fillRect(QRect(0, 0, device.width(), device.height()), drawing.background);
    paintItems(drawing, painter);
}

bool fitsPainter(QSize size) {
    return size.width() <= kLargestPictureSide && size.height() <= kLargestPictureSide &&
           qint64(size.width()) * size.height() <= kLargestPicturePixels;
}

QString tooLargeText(QSize size) {
    return QStringLiteral("Рисунок размером %1 x %2 пикселей слишком велик: допускается не более "
                          "%3 пикселей по стороне и не более %4 млн пикселей всего.")
        .arg(size.width())
        .arg(size.height())
        .arg(kLargestPictureSide)
        .arg(kLargestPicturePixels / 1'000'000);
}

// The painter check comes first, so an oversized image is never allocated. A drawing of zero size
// still gets a 1 by 1 image.
QImage render(const Drawing& drawing) {
    if (!fitsPainter(drawing.size))
        return QImage();
    QImage image(drawing.size.expandedTo(QSize(1, 1)), QImage::Format_RGB32);
    paint(drawing, image);
    return image;
}

// Both the drawing's size and the scaled size are checked. At 250 dpi the factor is about 2.6, so
// a 642 by 860 drawing becomes 1672 by 2240 pixels. A drawing within the limits can still scale
// past them. A dpi of zero or less gives a null image.
QImage render(const Drawing& drawing, int dpi) {
    const double factor = dpi / kScreenDpi;
    const QSize size = (QSizeF(drawing.size.expandedTo(QSize(1, 1))) * factor).toSize();
    if (dpi <= 0 || !fitsPainter(drawing.size) || !fitsPainter(size))
        return QImage();
    QImage image(size, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        painter.fillRect(image.rect(), drawing.background);
        // The painter is scaled, not the drawing, so primitives keep their drawing-pixel
        // coordinates while pens and pixel-sized fonts grow with them.
        painter.scale(factor, factor);
        paintItems(drawing, painter);
    }
    // Said once painted: fonts are sized by the device's resolution while painting.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    return image;
}

QImage printDrawing(const std::function<Drawing(int scale)>& layout, QSize room, int lowest,
                    int highest) {
    // layout is called once for each probe of the search and once more at the chosen scale.
    const int scale =
        fittingScale([&layout](int s) { return layout(s).size; }, room, lowest, highest);
    const Drawing drawing = layout(scale);
    QImage image = render(drawing, kPrintDpi);
    // over is how far the laid-out drawing exceeds the room in its tighter direction, and it is
    // above 1 only when even lowest does not fit. A drawing 1284 pixels wide in a 642-pixel room
    // gives over = 2, so 500 dpi is recorded and the picture prints at half its size.
    const double over = std::max(double(drawing.size.width()) / room.width(),
                                 double(drawing.size.height()) / room.height());
    if (!image.isNull() && over > 1) {
        const int dotsPerMetre = qRound(kPrintDpi * over / 0.0254);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
    }
    return image;
}

Drawing clearedPicture(QColor background) {
    Drawing drawing;
    drawing.size = QSize(50, 50);
    drawing.background = background;
    return drawing;
}

int fittingScale(const std::function<QSize(int)>& sizeAt, QSize room, int lowest, int highest) {
    const auto fits = [&](int scale) {
        const QSize size = sizeAt(scale);
        return size.width() <= room.width() && size.height() <= room.height();
    };
    // An empty or inverted range, or a lowest that does not fit, gives lowest without a search.
    if (highest <= lowest || !fits(lowest))
        return lowest;
    // low fits; no scale above high does, or it lies past highest.
    int low = lowest;
    int high = highest;
    while (low < high) {
        // middle rounds up so that low = middle always makes progress. With low 100 and high 101
        // it tries 101, then either keeps it or lowers high to 100, which ends the loop.
        const int middle = low + (high - low + 1) / 2;
        if (fits(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace ses
