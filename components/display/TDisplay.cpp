/*
 * Paints one character on a segment display widget. computeGeometry turns the style, widget size,
 * segment width S and margin M into segment anchor points, bar length L and side length V.
 * composeBitmap reads that cached geometry, recomputing it when the widget size has changed. It
 * looks up the character's lit segments or dots in digitpatterns and fills each one in the on or
 * off colours on an image two pixels smaller than the widget, which paintEvent draws one pixel in.
 * The setters act only on a change and repaint at once; segment width, margin and style recompute
 * geometry first.
 */
#include "display/TDisplay.h"

#include "display/DigitPatterns.h"
#include "iniout/PropertyText.h"

#include <QPainter>
#include <QPolygon>

namespace {

// The ways a segment is drawn, each one filled polygon (or a dot).
enum class Shape {
    Hexagon,     // upright or lying, by its proportions
    TopBar,      // narrow at the bottom
    BottomBar,   // narrow at the top
    LeftSide,    // narrow on the right
    RightSide,   // narrow on the left
    FallingBand, // from the anchor down to a second point
    RisingBand,  // from the anchor up to a second point
};

// Indexed by segment bit through kSixteen; endPoint names one of the extra geometry points 16 to
// 19, which only the diagonals use.
struct SixteenSegment {
    Shape shape;
    bool bar;     // L x S; otherwise S x V
    int endPoint; // the second point of a diagonal, or -1
};

// In bit order.
constexpr SixteenSegment kSixteen[16] = {
    {Shape::TopBar, true, -1},       {Shape::TopBar, true, -1},      {Shape::LeftSide, false, -1},
    {Shape::FallingBand, false, 16}, {Shape::Hexagon, false, -1},    {Shape::RisingBand, false, 17},
    {Shape::RightSide, false, -1},   {Shape::Hexagon, true, -1},     {Shape::Hexagon, true, -1},
    {Shape::LeftSide, false, -1},    {Shape::RisingBand, false, 18}, {Shape::Hexagon, false, -1},
    {Shape::FallingBand, false, 19}, {Shape::RightSide, false, -1},  {Shape::BottomBar, true, -1},
    {Shape::BottomBar, true, -1},
};

// A polygon from its corners' coordinates, x and y in turn.
QPolygon corners(std::initializer_list<int> xy) {
    QPolygon polygon;
    // setPoints takes the number of points, so the count of coordinates is halved; an odd trailing
    // value would be dropped.
    polygon.setPoints(int(xy.size() / 2), std::data(xy));
    return polygon;
}

// Builds one segment's outline from its top-left anchor, its width w and thickness t, the half
// width h and the bevel S; end is read only by the two bands.
QPolygon shapePolygon(Shape shape, QPoint anchor, int w, int t, QPoint end, int S, int h) {
    const int X = anchor.x(), Y = anchor.y();
    switch (shape) {
    case Shape::Hexagon:
        // Upright when taller than wide: a 7-segment side 10 wide and 80 tall gets pointed top and
        // bottom, while a bar 100 by 10, or a square, lies with pointed left and right ends.
        if (t > w)
            return corners(
                {X, Y + h, X + h, Y, X + w, Y + h, X + w, Y + t - h, X + h, Y + t, X, Y + t - h});
        return corners(
            {X, Y + h, X + h, Y, X + w - h, Y, X + w, Y + h, X + w - h, Y + t, X + h, Y + t});
    case Shape::TopBar:
        return corners({X, Y, X + S, Y + t, X + w - S, Y + t, X + w, Y});
    case Shape::BottomBar:
        return corners({X, Y + t, X + S, Y, X + w - S, Y, X + w, Y + t});
    case Shape::LeftSide:
        return corners({X, Y, X + w, Y + S, X + w, Y + t - S, X, Y + t});
    case Shape::RightSide:
        return corners({X + w, Y, X, Y + S, X, Y + t - S, X + w, Y + t});
    case Shape::FallingBand:
        return corners({X, Y, X + h, Y, end.x(), end.y() - S, end.x(), end.y(), end.x() - h,
                        end.y(), X, Y + S});
    case Shape::RisingBand:
        return corners({X, Y, X, Y - S, end.x() - h, end.y(), end.x(), end.y(), end.x(),
                        end.y() + S, X + h, Y});
    }
    return {};
}

} // namespace

// For 7 segments with W 120, H 200, S 10 and M 5: h is 5, L is 100 and V is 80. The top bar spans
// x 10 to 110 from y 5, the upper sides run from y 15 to 95, the middle bar covers y 95 to 105
// around H2, and the bottom bar ends at y 195, which is H minus M.
TDisplay::Geometry TDisplay::computeGeometry(TDigitStyle style, int W, int H, int S, int M) {
    Geometry g;
    g.style = style;
    g.segWidth = S;
    const int h = S / 2, W2 = W / 2, H2 = H / 2;
    g.h = h;
    auto& p = g.points;
    switch (style) {
    case ds7Seg:
        g.L = W - 2 * M - S;
        g.V = H2 - S - h - M;
        p[0] = {M + h, M};
        p[1] = {M + h, H2 - h};
        p[2] = {M + h, H - M - S};
        p[3] = {M, M + S};
        p[4] = {W - M - S, M + S};
        p[5] = {M, H2 + h};
        p[6] = {W - M - S, H2 + h};
        g.drawable = S >= 1 && g.L >= 1 && g.V >= 1;
        break;
    case ds16Seg:
        // Each 16-segment bar is half as wide: the left half starts at M + h and the right half at
        // W2 + h.
        g.L = W2 - M - S;
        g.V = H2 - S - M;
        p[0] = {M + h, M};
        p[1] = {W2 + h, M};
        p[2] = {M, M + h};
        p[3] = {M + S + h, M + S + h};
        p[4] = {W2 - h, M + h};
        p[5] = {W2 + S, H2 - S};
        p[6] = {W - M - S, M + h};
        p[7] = {M + h, H2 - h};
        p[8] = {W2 + h, H2 - h};
        p[9] = {M, H2 + h};
        p[10] = {M + S + h, H - M - S - h};
        p[11] = {W2 - h, H2 + h};
        p[12] = {W2 + S, H2 + S};
        p[13] = {W - M - S, H2 + h};
        p[14] = {M + h, H - M - S};
        p[15] = {W2 + h, H - M - S};
        // Points 16 to 19 are not segments but the second points of the diagonals: 16 and 18 sit S
        // left of the centre, 17 and 19 near the right corners.
        p[16] = {W2 - S, H2 - S};
        p[17] = {W - M - S - h, M + S + h};
        p[18] = {W2 - S, H2 + S};
        p[19] = {W - M - S - h, H - M - S - h};
        g.drawable = S >= 1 && g.L >= 1 && g.V >= 1;
        break;
    case ds5x7Dot:
    case ds5x7Bulb: {
        // Five dots and four gaps fill W minus both margins: W 120, M 10 and S 10 give gaps of 12
        // and columns at x 10, 32, 54, 76 and 98, and the division's remainder stays on the right.
        const int c = (W - 2 * M - 5 * S) / 4;
        const int r = (H - 2 * M - 7 * S) / 6;
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 5; ++i)
                p[j * 5 + i] = {M + i * (S + c), M + j * (S + r)};
        // A negative gap would make dots overlap, so only the background is drawn; a gap of zero
        // lets them touch.
        g.drawable = S >= 1 && c >= 0 && r >= 0;
        break;
    }
    }
    return g;
}

TDisplay::TDisplay(QWidget* owner) : QWidget(owner) {
    resize(120, 200);
    // Geometry matches the initial size from the start; later resizes are caught by composeBitmap.
    recomputeGeometry();
}

void TDisplay::setDigit(char digit) {
    if (digit == digit_)
        return;
    digit_ = digit;
    repaint();
}

// Shared by the five colour setters: field is the member to change. repaint paints at once instead
// of scheduling a paint.
void TDisplay::setColor(qint32& field, qint32 color) {
    if (color == field)
        return;
    field = color;
    repaint();
}

void TDisplay::setOnColor(qint32 color) {
    setColor(onColor_, color);
}

void TDisplay::setOffColor(qint32 color) {
    setColor(offColor_, color);
}

void TDisplay::setBackColor(qint32 color) {
    setColor(backColor_, color);
}

void TDisplay::setPenOnColor(qint32 color) {
    setColor(penOnColor_, color);
}

void TDisplay::setPenOffColor(qint32 color) {
    setColor(penOffColor_, color);
}

void TDisplay::setSegWidth(int width) {
    if (width == segWidth_)
        return;
    segWidth_ = width;
    // Recomputed before the repaint, because the bitmap is drawn from the cached geometry_.
    recomputeGeometry();
    repaint();
}

void TDisplay::setMargin(int margin) {
    if (margin == margin_)
        return;
    margin_ = margin;
    recomputeGeometry();
    repaint();
}

void TDisplay::setDigitStyle(TDigitStyle style) {
    if (style == style_)
        return;
    style_ = style;
    recomputeGeometry();
    repaint();
}

void TDisplay::recomputeGeometry() {
    geometry_ = computeGeometry(style_, width(), height(), segWidth_, margin_);
    // composeBitmap compares the size saved here with the current one to notice a resize.
    geometrySize_ = size();
}

QImage TDisplay::composeBitmap() {
    if (size() != geometrySize_)
        recomputeGeometry();
    // The bitmap leaves a one-pixel border on each side, so a widget 2 pixels or less across has
    // nothing to draw and yields a null image.
    if (width() <= 2 || height() <= 2)
        return {};
    QImage bitmap(width() - 2, height() - 2, QImage::Format_RGB32);
    bitmap.fill(propertytext::colorFromNumber(backColor_));
    const Geometry& g = geometry_;
    // Sizes that leave no room give a plain background.
    if (!g.drawable)
        return bitmap;

    QPainter painter(&bitmap);
    const QColor on = propertytext::colorFromNumber(onColor_);
    const QColor off = propertytext::colorFromNumber(offColor_);
    const QColor penOn = propertytext::colorFromNumber(penOnColor_);
    const QColor penOff = propertytext::colorFromNumber(penOffColor_);
    auto choose = [&](bool lit) {
        painter.setBrush(lit ? on : off);
        painter.setPen(lit ? penOn : penOff);
    };
    // Unsigned, so characters above 127 index the upper half of the tables instead of going
    // negative.
    const auto c = static_cast<unsigned char>(digit_);
    const int S = g.segWidth;
    switch (g.style) {
    case ds7Seg: {
        const uint16_t pattern = digitpatterns::sevenSegment(c);
        for (int bit = 0; bit < 7; ++bit) {
            // Bits 0 to 2 are the horizontal bars, L by S; the rest are sides, S by V.
            const bool bar = bit < 3;
            choose(pattern & (1u << bit));
            painter.drawPolygon(shapePolygon(Shape::Hexagon, g.points[bit], bar ? g.L : S,
                                             bar ? S : g.V, {}, S, g.h));
        }
        break;
    }
    case ds16Seg: {
        const uint16_t pattern = digitpatterns::sixteenSegment(c);
        for (int bit = 0; bit < 16; ++bit) {
            const SixteenSegment& s = kSixteen[bit];
            // Only diagonals read their second point; the other shapes get an unused default
            // point.
            const QPoint end = s.endPoint >= 0 ? g.points[s.endPoint] : QPoint();
            choose(pattern & (1u << bit));
            painter.drawPolygon(shapePolygon(s.shape, g.points[bit], s.bar ? g.L : S,
                                             s.bar ? S : g.V, end, S, g.h));
        }
        break;
    }
    case ds5x7Dot:
    case ds5x7Bulb: {
        const uint8_t* rows = digitpatterns::matrixRows(c);
        for (int j = 0; j < 7; ++j)
            for (int i = 0; i < 5; ++i) {
                // Bit 4 is the leftmost column, so column i tests 0x10 shifted right by i: column
                // 0 tests 0x10, column 4 tests 0x01.
                choose(rows[j] & (0x10 >> i));
                // S x S pixels with the outline: the pen covers one pixel beyond the size.
                const QRect dot(g.points[j * 5 + i], QSize(S - 1, S - 1));
                if (g.style == ds5x7Dot)
                    painter.drawRect(dot);
                else
                    painter.drawEllipse(dot);
            }
        break;
    }
    }
    return bitmap;
}

void TDisplay::paintEvent(QPaintEvent*) {
    const QImage bitmap = composeBitmap();
    if (!bitmap.isNull())
        QPainter(this).drawImage(1, 1, bitmap);
}
