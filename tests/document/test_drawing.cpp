/*
 * Tests for the drawing model, its painter and the layouts built on it. Primitives are pushed into
 * a Drawing, rendered to images and checked pixel by pixel, and the array scheme and site
 * placement layouts are checked for geometry, labels and clearances. The helpers at the top pull
 * panel faces and labels out of a drawing, compute the boxes strokes cover, the gap between boxes
 * and WCAG contrast. Most layout tests measure text with boxMeasure, so positions are exact: the
 * expected numbers assume 6 pixels a character and 12 pixels high at the default font. Some tests
 * also run with fontTextMeasure to check real glyph boxes.
 */
#include "document/drawing.h"
#include "document/drawing_fixtures.h"
#include "solar/array_scheme.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace ses {
namespace {

// Panel faces are recognised by their fill alone: only rectangles brushed with panelFaceColour are
// kept, in drawing order, so a site outline or other rectangle with another brush never counts as
// a panel.
std::vector<QRectF> panelRects(const Drawing& drawing) {
    std::vector<QRectF> result;
    for (const DrawRect& rect : itemsOf<DrawRect>(drawing))
        if (rect.brush == panelFaceColour)
            result.push_back(rect.rect);
    return result;
}

// Every label in drawing order; LongCaptionWidensCanvas relies on the caption being the last one.
QStringList texts(const Drawing& drawing) {
    QStringList result;
    for (const DrawText& text : itemsOf<DrawText>(drawing))
        result << text.text;
    return result;
}

// The boxes the painter strokes: half the pen either side of a line or an outline.
QRectF strokeBox(const DrawLine& line) {
    // A pen of width 2 adds one pixel on every side; width 1 adds half a pixel.
    const double half = line.pen.width / 2.0;
    // The box is normalized so a line drawn right to left or upwards still gives a positive box; a
    // 1-pixel line from (55, 10) to (170, 10) covers (54.5, 9.5) to (170.5, 10.5).
    return QRectF(line.from, line.to).normalized().adjusted(-half, -half, half, half);
}

QRectF strokeBox(const DrawRect& rect) {
    const double half = rect.pen.width / 2.0;
    return rect.rect.adjusted(-half, -half, half, half);
}

// Distance between the nearest edges of two boxes, zero when they overlap or touch; a = (0, 0, 10,
// 10) and b = (13, 14, 5, 5) give dx = 3, dy = 4, a gap of 5.
double gapBetween(const QRectF& a, const QRectF& b) {
    const double dx = std::max({0.0, a.left() - b.right(), b.left() - a.right()});
    const double dy = std::max({0.0, a.top() - b.bottom(), b.top() - a.bottom()});
    return std::hypot(dx, dy);
}

// WCAG contrast ratio of two colours, 1 (the same) to 21 (black on white).
double contrast(const QColor& a, const QColor& b) {
    // Relative luminance from the sRGB channels in 0..1, weighted towards green.
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            // Undoes the sRGB gamma curve: small values are linear, the rest follow the 2.4 power
            // law.
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The 0.05 on both sides keeps black from dividing by zero: white over black gives 1.05 / 0.05
    // = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// A default pen draws black, the background is white, and a filled rectangle shows its brush
// inside its 1-pixel outline.
TEST(Painter, DrawsLineOnItsPixelsAndBackgroundElsewhere) {
    Drawing drawing;
    drawing.size = QSize(40, 30);
    drawing.items.push_back(DrawLine{QPointF(5, 10), QPointF(30, 10), DrawPen{}});
    drawing.items.push_back(
        DrawRect{QRectF(10, 18, 10, 8), DrawPen{panelGridColour, 1}, panelFaceColour});
    const QImage image = render(drawing);
    ASSERT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    // The line runs along y = 10 from x = 5 to 30, so (15, 10) is ink and (15, 5) is background.
    EXPECT_EQ(image.pixelColor(15, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(15, 5), QColor(Qt::white));
    // (15, 22) lies inside the rectangle's 10..20 by 18..26 and away from its outline.
    EXPECT_EQ(image.pixelColor(15, 22), panelFaceColour);
    EXPECT_EQ(image.pixelColor(35, 22), QColor(Qt::white));
}

// For print a drawing pixel is 1/96 inch: at 192 dpi every primitive is twice as large, labels
// included, and the image says its resolution.
TEST(Painter, PrintedDrawingIsScaledToItsResolution) {
    Drawing drawing;
    drawing.size = QSize(40, 30);
    drawing.items.push_back(DrawRect{QRectF(10, 18, 10, 8), DrawPen{}, panelFaceColour});
    drawing.items.push_back(DrawText{QPointF(2, 2), QStringLiteral("Ш"), DrawFont{12, false}});
    // 192 dpi is twice 96, so the 40 by 30 drawing becomes 80 by 60 pixels.
    const QImage image = render(drawing, 192);
    ASSERT_EQ(image.size(), QSize(80, 60));
    // Dots per metre times 0.0254 metres per inch gives back dots per inch.
    EXPECT_EQ(qRound(image.dotsPerMeterX() * 0.0254), 192);
    EXPECT_EQ(qRound(image.dotsPerMeterY() * 0.0254), 192);
    EXPECT_EQ(image.pixelColor(30, 44), panelFaceColour); // (15, 22) on the screen
    EXPECT_EQ(image.pixelColor(50, 44), QColor(Qt::white));
    // The label's ink reaches twice as far down as a 12-pixel letter can.
    int lowest = -1;
    // Scans the top-left corner where the label is anchored at (2, 2) and keeps the lowest row
    // holding a dark pixel.
    for (int y = 0; y < 34; ++y)
        for (int x = 0; x < 30; ++x)
            if (qGray(image.pixel(x, y)) < 128)
                lowest = y;
    // At screen scale a 12-pixel letter anchored at y = 2 could not reach below row 14.
    EXPECT_GT(lowest, 2 + 12);
}

// A drawing for a report takes the largest scale up to the given one that fits the room; one that
// fits at no scale keeps its labels and is given a finer resolution that brings it within the room.
TEST(Painter, PrintDrawingFitsTheRoomAtTheLargestScale) {
    // A bar 10 pixels high, one pixel a metre wide plus a fixed 99 pixels.
    const auto layout = [](int scale) {
        Drawing d;
        d.size = QSize(99 + scale, 10);
        return d;
    };
    // The highest scale allowed, the room to fit, the expected image size and the resolution the
    // image should declare.
    const struct {
        int highest;
        QSize room;
        QSize pixels; // the image
        int dpi;
    } cases[] = {
        {300, QSize(642, 860), QSize(1039, 26), kPrintDpi},   // the scale given fits
        {800, QSize(642, 860), QSize(1672, 26), kPrintDpi},   // 543 is the largest that fits
        {800, QSize(50, 860), QSize(260, 26), 2 * kPrintDpi}, // twice too wide at scale 1
    };
    for (const auto& c : cases) {
        // The lowest scale is 1 in every case.
        const QImage image = printDrawing(layout, c.room, 1, c.highest);
        EXPECT_EQ(image.size(), c.pixels) << c.highest;
        // The tolerance grows with the resolution: half a dot per inch at kPrintDpi, one at twice
        // it, to allow for dots per metre being stored as whole numbers.
        EXPECT_NEAR(image.dotsPerMeterX() * 0.0254, c.dpi, 0.5 * c.dpi / kPrintDpi) << c.highest;
    }
}

// A cleared picture has no items, so rendering it shows only its background colour in all 50 by 50
// pixels.
TEST(Painter, ClearedPictureIsFiftySquareOfBackground) {
    const QColor windowColour(240, 240, 240);
    const Drawing cleared = clearedPicture(windowColour);
    EXPECT_EQ(cleared.size, QSize(50, 50));
    EXPECT_TRUE(cleared.items.empty());
    const QImage image = render(cleared);
    EXPECT_EQ(image.size(), QSize(50, 50));
    EXPECT_EQ(image.pixelColor(0, 0), windowColour);
    EXPECT_EQ(image.pixelColor(49, 49), windowColour);
}

// The text is anchored at (100, 50) and boxMeasure gives "24 B" a 24 by 12 box. Right and bottom
// put the anchor at the box's bottom right, (76, 38); horizontal centring moves the box left by
// 12, to 88; vertical centring moves it up by 6, to 44.
TEST(Drawing, TextBoxFollowsAlignment) {
    struct Case {
        Qt::Alignment alignment;
        QRectF box;
    };
    const Case cases[] = {
        {Qt::AlignLeft | Qt::AlignTop, QRectF(100, 50, 24, 12)},
        {Qt::AlignRight | Qt::AlignBottom, QRectF(76, 38, 24, 12)},
        {Qt::AlignHCenter | Qt::AlignTop, QRectF(88, 50, 24, 12)},
        {Qt::AlignHCenter | Qt::AlignVCenter, QRectF(88, 44, 24, 12)},
    };
    for (const Case& c : cases) {
        const DrawText text{QPointF(100, 50), QStringLiteral("24 B"), DrawFont{}, c.alignment};
        // The alignment is printed as a number so a failing case can be told apart.
        EXPECT_EQ(textBox(text, boxMeasure), c.box) << int(c.alignment);
    }
}

// With 10 pixels a metre across plus 40, a room 440 wide allows 10 * s + 40 <= 440, so s = 40; 439
// allows only 39. Height 240 allows 5 * s + 40 <= 240, again 40. A 20 by 20 room fits nothing, so
// the lowest scale comes back. A huge room is capped at the highest, and lowest equal to highest
// returns that scale whatever the room.
TEST(Drawing, FittingScaleIsTheLargestThatFitsTheRoom) {
    // 10 by 5 pixels a metre and a 40-pixel margin.
    const auto sizeAt = [](int scale) { return QSize(10 * scale + 40, 5 * scale + 40); };
    struct Case {
        QSize room;
        int lowest, highest, expected;
    };
    const Case cases[] = {
        {QSize(440, 1000), 1, 1000, 40},      // the width decides, exactly filled
        {QSize(439, 1000), 1, 1000, 39},      // one pixel short
        {QSize(1000, 240), 1, 1000, 40},      // the height decides
        {QSize(20, 20), 10, 1000, 10},        // nothing fits: the lowest, to be scrolled
        {QSize(100000, 100000), 1, 300, 300}, // no more than the highest
        {QSize(440, 240), 50, 50, 50},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fittingScale(sizeAt, c.room, c.lowest, c.highest), c.expected)
            << c.room.width() << "x" << c.room.height();
}

// A scheme of 200 W, 12 V panels of 1000 by 1600 mm in a 24 V array; panel count and array power
// are derived, so 3 strings of 4 give 12 panels and "2400".
ArraySchemeInput schemeInput(int strings, int series, int scale) {
    ArraySchemeInput input;
    input.arrayName = QStringLiteral("Массив 1");
    input.panelType = QStringLiteral("СП-М-200-12");
    input.strings = strings;
    input.panelsPerString = series;
    input.panelCount = strings * series;
    input.arrayPower = QString::number(200 * strings * series);
    input.arrayVoltage = QStringLiteral("24");
    input.panelPower = QStringLiteral("200");
    input.panelVoltage = QStringLiteral("12");
    input.panelWidthMm = 1000;
    input.panelHeightMm = 1600;
    input.scale = scale;
    return input;
}

// Under a panel of the scheme: its polarity marks (12 pixels of fake text high), then the plus
// lead's turn and the joint with the next panel: 29 pixels between panels of a string.
constexpr int kRowGap = 29;

// Panel size in pixels is millimetres times scale over 1000, rounded: 1000 and 1600 mm at 30 give
// 30 by 48, and 808 and 1580 mm at 40 give 32.32 and 63.2, so 32 by 63.
TEST(ArrayScheme, PanelsAreColumnsOfScaledRectangles) {
    struct Case {
        int strings, series, scale;
        double widthMm, heightMm;
        int w, h; // pixels
    };
    const Case cases[] = {
        {3, 4, 30, 1000, 1600, 30, 48},
        {3, 4, 60, 1000, 1600, 60, 96},
        {1, 2, 30, 1650, 1550, 50, 46}, // 49.5 and 46.5 round to the even neighbour
        {2, 1, 40, 808, 1580, 32, 63},
    };
    for (const Case& c : cases) {
        ArraySchemeInput input = schemeInput(c.strings, c.series, c.scale);
        input.panelWidthMm = c.widthMm;
        input.panelHeightMm = c.heightMm;
        const ArraySchemeLayout layout = arrayScheme(input, boxMeasure);
        const std::vector<QRectF> panels = panelRects(layout.drawing);
        ASSERT_EQ(int(panels.size()), c.strings * c.series) << c.scale;
        for (int i = 0; i < c.strings; ++i)
            for (int j = 0; j < c.series; ++j) {
                // Strings are columns from x = 20, a string every w + 20 pixels, and panels run
                // down from y = 20, one every h + kRowGap; at 30 px/m string 1, panel 2 is at (70,
                // 174).
                const QRectF expected(20 + i * (c.w + 20), 20 + j * (c.h + kRowGap), c.w, c.h);
                // Each expected rectangle is searched for, so the order panels are drawn in does
                // not matter.
                EXPECT_NE(std::find(panels.begin(), panels.end(), expected), panels.end())
                    << c.scale << " string " << i << " panel " << j;
            }
    }
}

TEST(ArrayScheme, CanvasAndTerminalsOnTheRight) {
    // 3 strings of 4 panels at 30 px/m: w = 30, h = 48, a string every 50 px and a panel every
    // 77 px; power text "2400 Вт" is 42 px wide.
    ArraySchemeInput input = schemeInput(3, 4, 30);
    input.arrayName.clear(); // keeps the caption narrower than the scheme
    const ArraySchemeLayout layout = arrayScheme(input, boxMeasure);
    // Width is the 42-pixel power text plus 50 per string plus 50; height is 12 plus 77 per panel
    // plus 40.
    EXPECT_EQ(layout.drawing.size, QSize(42 + 3 * 50 + 50, 12 + 4 * 77 + 40));
    // The plus terminal stands at the plus bus level, y = 10, and the minus terminal 4 * 77 pixels
    // lower, at 318.
    EXPECT_EQ(layout.plus, QPointF(3 * 50 + 23, 10));
    EXPECT_EQ(layout.minus, QPointF(3 * 50 + 23, 4 * 77 + 10));
    // Every panel's right edge lies left of the terminals, and the terminals lie inside the
    // canvas.
    for (const QRectF& panel : panelRects(layout.drawing))
        EXPECT_LT(panel.right(), layout.plus.x());
    EXPECT_LT(layout.plus.x(), layout.drawing.size.width());

    // Buses run from the first string to the terminals; later strings meet them at dots.
    const std::vector<DrawLine> lines = itemsOf<DrawLine>(layout.drawing);
    const auto hasLine = [&](QPointF from, QPointF to) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const DrawLine& l) { return l.from == from && l.to == to; });
    };
    // The plus bus runs along y = 10 from x = 55, 5 pixels right of the first panel, to x = 170;
    // the minus bus runs along y = 318 from x = 30.
    EXPECT_TRUE(hasLine(QPointF(55, 10), QPointF(170, 10)));
    EXPECT_TRUE(hasLine(QPointF(30, 318), QPointF(170, 318)));
    // The plus lead of the second panel of a string reaches the minus lead of the first.
    EXPECT_TRUE(hasLine(QPointF(55, 87), QPointF(29, 87)));
    // Junction dots are the ellipses filled black; each string after the first meets both buses,
    // so 3 strings give 2 * (3 - 1) = 4 dots.
    const auto dots = std::count_if(layout.drawing.items.begin(), layout.drawing.items.end(),
                                    [](const Primitive& item) {
                                        const auto* e = std::get_if<DrawEllipse>(&item);
                                        return e && e->brush == QColor(Qt::black);
                                    });
    EXPECT_EQ(dots, 2 * (3 - 1));
}

TEST(ArrayScheme, LabelsUseLatinUnitLetters) {
    const ArraySchemeLayout layout = arrayScheme(schemeInput(3, 4, 30), boxMeasure);
    const QStringList labels = texts(layout.drawing);
    EXPECT_TRUE(labels.contains(QStringLiteral("2400 Вт")));
    EXPECT_TRUE(labels.contains(QStringLiteral("24 B")));
    // The caption is name, panel type, then panel power, voltage and count in brackets.
    EXPECT_TRUE(labels.contains(QStringLiteral("Массив 1. СП-М-200-12 (200 Вт; 12 B; 12 шт.)")));
    // A Cyrillic "В" after a number is only allowed as the start of "Вт".
    const QRegularExpression cyrillicVolts(QStringLiteral("\\d В(?!т)"));
    for (const QString& label : labels)
        EXPECT_FALSE(label.contains(cyrillicVolts)) << label.toStdString();

    // Without an array name the caption drops the name and its full stop and starts at the panel
    // type.
    ArraySchemeInput unnamed = schemeInput(1, 1, 30);
    unnamed.arrayName.clear();
    EXPECT_TRUE(texts(arrayScheme(unnamed, boxMeasure).drawing)
                    .contains(QStringLiteral("СП-М-200-12 (200 Вт; 12 B; 1 шт.)")));
}

// A 60-character panel type makes the caption wider than the one-panel scheme, so the canvas is
// the caption's 6 pixels a character plus 10.
TEST(ArrayScheme, LongCaptionWidensCanvas) {
    ArraySchemeInput input = schemeInput(1, 1, 30);
    input.panelType = QString(60, QLatin1Char('X'));
    const ArraySchemeLayout layout = arrayScheme(input, boxMeasure);
    const QString caption = texts(layout.drawing).last();
    EXPECT_EQ(layout.drawing.size.width(), 6 * caption.size() + 10);
}

// Every polarity mark must clear all strokes, panel outlines and dots, and still lie within 5
// pixels of some line, for both text measures and for several panel sizes and scales.
TEST(ArrayScheme, PolarityMarksStandBesideTheLeadsClearOfEveryLine) {
    struct Case {
        int strings, series, scale;
        double widthMm;
    };
    const Case cases[] = {
        {1, 1, 30, 1000}, {3, 2, 30, 992}, {2, 3, 10, 992},
        {2, 2, 90, 1000}, {2, 2, 30, 400}, // a panel narrower than its marks: the riser moves out
    };
    // The fake measure gives exact boxes; the font measure checks that real glyph boxes also stay
    // clear.
    const std::pair<const char*, TextMeasure> measures[] = {{"fake", boxMeasure},
                                                            {"font", fontTextMeasure()}};
    for (const auto& [measureName, measure] : measures)
        for (const Case& c : cases) {
            ArraySchemeInput input = schemeInput(c.strings, c.series, c.scale);
            input.panelWidthMm = c.widthMm;
            const Drawing drawing = arrayScheme(input, measure).drawing;
            std::vector<QRectF> lines;
            for (const DrawLine& line : itemsOf<DrawLine>(drawing))
                lines.push_back(strokeBox(line));
            // Obstacles are the line strokes, panel strokes and dots, but nearness is judged
            // against lines alone.
            std::vector<QRectF> obstacles = lines;
            for (const DrawRect& rect : itemsOf<DrawRect>(drawing))
                obstacles.push_back(strokeBox(rect));
            for (const DrawEllipse& ellipse : itemsOf<DrawEllipse>(drawing))
                obstacles.push_back(ellipse.rect);
            int marks = 0;
            for (const DrawText& text : itemsOf<DrawText>(drawing)) {
                if (text.text != QStringLiteral("+") && text.text != QStringLiteral("-"))
                    continue;
                ++marks;
                const QRectF box = textBox(text, measure);
                const auto trace = [&] {
                    return std::string(measureName) + " " + std::to_string(c.strings) + "x" +
                           std::to_string(c.series) + " at " + std::to_string(c.scale) + ": " +
                           text.text.toStdString() + " at " + std::to_string(box.x()) + "," +
                           std::to_string(box.y());
                };
                for (const QRectF& obstacle : obstacles)
                    EXPECT_FALSE(box.intersects(obstacle)) << trace();
                // Beside a lead, not off on its own.
                double nearest = 1e9;
                for (const QRectF& line : lines)
                    nearest = std::min(nearest, gapBetween(box, line));
                EXPECT_LE(nearest, 5) << trace();
            }
            // Two marks per panel plus one at each terminal: a single panel gives 4.
            EXPECT_EQ(marks, 2 * c.strings * c.series + 2) << measureName;
        }
}

TEST(ArrayScheme, MinusTerminalMovedDownToHundredWhenAsked) {
    struct Case {
        int series;
        bool asked;
        double minusY;
        int height;
    };
    // One panel at 30 px/m: minus bus at 77 + 10 = 87, canvas 12 + 77 + 40 = 129 high.
    const Case cases[] = {
        {1, false, 87, 129},
        {1, true, 100, 142},
        {2, true, 164, 206}, // already below 100: unchanged
    };
    for (const Case& c : cases) {
        ArraySchemeInput input = schemeInput(1, c.series, 30);
        input.padTop = c.asked;
        const ArraySchemeLayout layout = arrayScheme(input, boxMeasure);
        EXPECT_EQ(layout.minus.y(), c.minusY) << c.series << c.asked;
        // The plus bus stays one 77-pixel panel pitch per panel above the minus bus.
        EXPECT_EQ(layout.plus.y(), c.minusY - c.series * 77) << c.series << c.asked;
        EXPECT_EQ(layout.drawing.size.height(), c.height) << c.series << c.asked;
        // The first panel's top is 10 pixels below the plus bus: 87 - 77 + 10 = 20 unpadded, the
        // same top margin as in the column test.
        EXPECT_EQ(panelRects(layout.drawing).front().top(), c.minusY - c.series * 77 + 10);
    }
}

TEST(ArrayScheme, RenderedPanelIsBlueAndBusIsBlack) {
    const ArraySchemeLayout layout = arrayScheme(schemeInput(3, 4, 30), fontTextMeasure());
    const QImage image = render(layout.drawing);
    // (23, 23) is inside the first panel, which spans 20..50 across and 20..68 down.
    EXPECT_EQ(image.pixelColor(23, 23), panelFaceColour);
    // (100, 10) lies on the plus bus between x = 55 and 170; 5 pixels above it is background.
    EXPECT_EQ(image.pixelColor(100, 10), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(100, 5), QColor(Qt::white));
}

TEST(SitePlacement, PanelsPlacedOnTheSite) {
    struct Case {
        const char* name;
        PlacementShape shape;
        double length, lowerBase, height, widthMm, heightMm;
        int panels;
        HorizontalPlacement horizontal;
        VerticalPlacement vertical;
        QSizeF site;
        // Expected panels are given relative to the site's top-left corner and translated before
        // the search.
        std::vector<QRectF> expected; // a sample of the panels, from the site's corner
        int placed;
    };
    using H = HorizontalPlacement;
    using V = VerticalPlacement;
    // With the scale left unset a 5 m side is 150 pixels, so 1 by 1.6 m panels are 30 by 48 and a
    // 5 by 5 m rectangle holds 5 columns by 3 rows, 15 panels. Seven centred leave a row of 2
    // offset by (150 - 60) / 2 = 45. Bottom placement starts at 150 - 48 = 102. On the 6 over 2
    // trapezoid each row spans the site's width at its lower edge: 4 m from x = 30, then 2 m from
    // x = 60, so 6 of 9 fit.
    const Case cases[] = {
        {"rectangle 5x5, 1x1.6 m, top left",
         PlacementShape::Rectangle,
         5,
         0,
         5,
         1000,
         1600,
         15,
         H::Left,
         V::Top,
         QSizeF(150, 150),
         {{0, 0, 30, 48}, {120, 96, 30, 48}},
         15},
        {"rectangle holds 15 of 20",
         PlacementShape::Rectangle,
         5,
         0,
         5,
         1000,
         1600,
         20,
         H::Left,
         V::Top,
         QSizeF(150, 150),
         {{120, 96, 30, 48}},
         15},
        {"last short row centred",
         PlacementShape::Rectangle,
         5,
         0,
         5,
         1000,
         1600,
         7,
         H::Centre,
         V::Top,
         QSizeF(150, 150),
         {{0, 0, 30, 48}, {45, 48, 30, 48}},
         7},
        {"right and bottom",
         PlacementShape::Rectangle,
         5,
         0,
         5,
         1000,
         1600,
         6,
         H::Right,
         V::Bottom,
         QSizeF(150, 150),
         {{120, 102, 30, 48}, {120, 54, 30, 48}, {0, 102, 30, 48}},
         6},
        {"triangle 6x3, 1x1 m rows of 0, 2, 4",
         PlacementShape::Triangle,
         6,
         0,
         3,
         1000,
         1000,
         6,
         H::Centre,
         V::Top,
         QSizeF(180, 90),
         {{60, 30, 30, 30}, {30, 60, 30, 30}},
         6},
        {"trapezoid 6 over 2, rows at lower edge",
         PlacementShape::Trapezoid,
         6,
         2,
         2,
         1000,
         1000,
         9,
         H::Left,
         V::Top,
         QSizeF(180, 60),
         {{30, 0, 30, 30}, {60, 30, 30, 30}},
         6},
    };
    for (const Case& c : cases) {
        SitePlacementInput input;
        input.shape = c.shape;
        input.length = c.length;
        input.lowerBase = c.lowerBase;
        input.height = c.height;
        input.panelWidthMm = c.widthMm;
        input.panelHeightMm = c.heightMm;
        input.panels = c.panels;
        input.horizontal = c.horizontal;
        input.vertical = c.vertical;
        const SitePlacementLayout layout = sitePlacement(input, boxMeasure);
        EXPECT_EQ(layout.site.size(), c.site) << c.name;
        EXPECT_EQ(layout.placed, c.placed) << c.name;
        const std::vector<QRectF> panels = panelRects(layout.drawing);
        EXPECT_EQ(int(panels.size()), c.placed) << c.name;
        for (const QRectF& rect : c.expected)
            EXPECT_NE(
                std::find(panels.begin(), panels.end(), rect.translated(layout.site.topLeft())),
                panels.end())
                << c.name << " " << rect.x() << "," << rect.y();
    }
}

// With panels left at their defaults the site outline is the drawing's only rectangle. Its 2-pixel
// pen, centred one pixel outside the site, covers the two pixels just outside and none of the site
// itself.
TEST(SitePlacement, RectangleOutlineOnePixelOutsideTheSite) {
    SitePlacementInput input;
    input.length = 5;
    input.height = 4;
    input.scale = 30;
    const SitePlacementLayout layout = sitePlacement(input, boxMeasure);
    EXPECT_EQ(layout.site.size(), QSizeF(150, 120));
    const std::vector<DrawRect> rects = itemsOf<DrawRect>(layout.drawing);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects.front().rect, layout.site.adjusted(-1, -1, 1, 1));
    EXPECT_EQ(rects.front().pen.width, 2);
}

// 4.5 is the WCAG minimum contrast for normal text, required against both the grid lines and the
// white background.
TEST(Panels, BorderStandsOutFromTheGridWherePanelsMeet) {
    EXPECT_GE(contrast(panelBorderColour, panelGridColour), 4.5);
    EXPECT_GE(contrast(panelBorderColour, QColor(Qt::white)), 4.5);
    for (const int scale : {30, 120}) {
        // Two 1 x 1 m panels side by side on a 2 x 1 m site.
        SitePlacementInput input;
        input.length = 2;
        input.height = 1;
        input.panelWidthMm = 1000;
        input.panelHeightMm = 1000;
        input.panels = 2;
        input.scale = scale;
        const SitePlacementLayout layout = sitePlacement(input, boxMeasure);
        std::vector<QRectF> panels = panelRects(layout.drawing);
        ASSERT_EQ(panels.size(), 2u);
        std::sort(panels.begin(), panels.end(),
                  [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        // The two panels share an edge, so the seam pixel is where their borders meet.
        ASSERT_EQ(panels[0].right(), panels[1].left());
        const QImage image = render(layout.drawing);
        // y is half a cell into the second row of cells; x steps from the seam onto a grid line at
        // one cell, then into the face at a cell and a half.
        const int cell = cellPitch(scale);
        // Half a cell down the second row of cells, off every grid line.
        const int y = int(panels[0].top()) + cell + cell / 2;
        const int seam = int(panels[0].right());
        EXPECT_EQ(image.pixelColor(seam, y), panelBorderColour) << scale;
        EXPECT_EQ(image.pixelColor(int(panels[0].left()) + cell, y), panelGridColour) << scale;
        EXPECT_EQ(image.pixelColor(int(panels[0].left()) + cell + cell / 2, y), panelFaceColour)
            << scale;
    }
}

TEST(SitePlacement, SiteDimensionsAreDrawnAndLabelledInMetres) {
    struct Case {
        const char* name;
        PlacementShape shape;
        double length, lowerBase, height;
        QStringList labels;
        std::vector<int> widths; // pixels of the dimension lines across, at 30 px/m
        int heightPx;
    };
    // At 30 px/m, 6 m is 180 pixels and 2.5 m is 75; 0.4 m gives 12 and 12.25 m gives 367.5, drawn
    // as 368. Labels use a decimal comma and the Cyrillic "м".
    const Case cases[] = {
        {"rectangle", PlacementShape::Rectangle, 6, 0, 4, {"6 м", "4 м"}, {180}, 120},
        {"trapezoid", PlacementShape::Trapezoid, 6, 2.5, 2, {"6 м", "2,5 м", "2 м"}, {180, 75}, 60},
        {"triangle", PlacementShape::Triangle, 4.5, 0, 3, {"4,5 м", "3 м"}, {135}, 90},
        {"narrow rectangle",
         PlacementShape::Rectangle,
         0.4,
         0,
         12.25,
         {"0,4 м", "12,25 м"},
         {12},
         368},
    };
    for (const Case& c : cases) {
        SitePlacementInput input;
        input.shape = c.shape;
        input.length = c.length;
        input.lowerBase = c.lowerBase;
        input.height = c.height;
        input.scale = 30;
        const SitePlacementLayout layout = sitePlacement(input, boxMeasure);
        const Drawing& drawing = layout.drawing;
        QStringList labels = texts(drawing);
        QStringList expected = c.labels;
        // Both lists are sorted so the order labels are drawn in does not matter.
        labels.sort();
        expected.sort();
        EXPECT_EQ(labels, expected) << c.name;
        // Each label on the canvas and off the site.
        const QRectF canvas(QPointF(0, 0), QSizeF(drawing.size));
        for (const DrawText& text : itemsOf<DrawText>(drawing)) {
            const QRectF box = textBox(text, boxMeasure);
            EXPECT_TRUE(canvas.contains(box)) << c.name << " " << text.text.toStdString();
            EXPECT_FALSE(box.intersects(layout.site)) << c.name << " " << text.text.toStdString();
        }
        // The dimension lines outside the site span the scaled sizes.
        const std::vector<DrawLine> lines = itemsOf<DrawLine>(drawing);
        for (const int width : c.widths)
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                                    [&](const DrawLine& l) {
                                        // A horizontal dimension line of exactly the scaled width,
                                        // lying above or below the site.
                                        return l.from.y() == l.to.y() &&
                                               std::abs(l.to.x() - l.from.x()) == width &&
                                               (l.from.y() < layout.site.top() ||
                                                l.from.y() > layout.site.bottom());
                                    }))
                << c.name << " width " << width;
        // The height is drawn as a vertical line of the scaled height left of the site.
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const DrawLine& l) {
            return l.from.x() == l.to.x() && std::abs(l.to.y() - l.from.y()) == c.heightPx &&
                   l.from.x() < layout.site.left();
        })) << c.name;
    }
}

} // namespace
} // namespace ses
