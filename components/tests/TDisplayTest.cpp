/*
 * Checks TDisplay, a widget that paints one character in a seven-segment, sixteen-segment, 5 x 7
 * dot or 5 x 7 bulb style. It covers the property defaults, the numbers computeGeometry gives, the
 * colour of sampled pixels and the paints that property writes cause. painted renders the whole
 * widget onto an image filled with a marker colour, so any pixel that still holds the marker was
 * not painted. The character's bitmap lies at (1, 1) inside a one-pixel ring that stays unpainted.
 * Sample points sit inside each segment or at each dot's centre, and read as OnColor when that
 * segment is lit and OffColor otherwise.
 */
#include "display/TDisplay.h"

#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Counts the paints, to see which property writes repaint.
class CountingDisplay : public TDisplay {
public:
    // Public so the tests can read it directly.
    int paints = 0;

protected:
    // Counts first, then lets TDisplay paint, so the picture is the same as without counting.
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        TDisplay::paintEvent(event);
    }
};

// The creation colours as painted: OnColor 0x0000FF comes out red, OffColor 0x808080 grey and
// BackColor 0 black, so the low byte of a stored colour is red.
const QRgb kRed = qRgb(255, 0, 0); // OnColor 0x0000FF
const QRgb kGrey = qRgb(128, 128, 128);
const QRgb kBlack = qRgb(0, 0, 0);
// None of the display's colours, so it marks the pixels left untouched.
const QRgb kMarker = qRgb(1, 2, 3);

// The whole control as painted onto a surface of the marker colour.
QImage painted(TDisplay& display) {
    QImage image(display.size(), QImage::Format_RGB32);
    image.fill(kMarker);
    // An empty QRegion renders the whole widget.
    display.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

struct Sample {
    QPoint at; // in the bitmap, which lies at (1, 1) in the control
    int bit;   // segment bit, or dot index (row * 5 + column)
};

// Inside each segment of the default 120 x 200 figure, away from its outline.
const Sample kSeven[] = {{{59, 17}, 0},  {{59, 100}, 1}, {{59, 182}, 2}, {{17, 59}, 3},
                         {{102, 59}, 4}, {{17, 141}, 5}, {{102, 141}, 6}};
// Bits as sampled: 0 and 1 the top halves, 2 to 6 the upper verticals and diagonals from left to
// right, 7 and 8 the middle halves, 9 to 13 the lower row, and 14 and 15 the bottom halves.
const Sample kSixteen[] = {{{34, 17}, 0},   {{84, 17}, 1},    {{17, 54}, 2},   {{38, 58}, 3},
                           {{60, 54}, 4},   {{81, 58}, 5},    {{102, 54}, 6},  {{34, 100}, 7},
                           {{84, 100}, 8},  {{17, 144}, 9},   {{38, 141}, 10}, {{60, 144}, 11},
                           {{81, 141}, 12}, {{102, 144}, 13}, {{34, 182}, 14}, {{84, 182}, 15}};

std::vector<Sample> matrixSamples() {
    // c = (120 - 20 - 75) div 4 = 6, r = (200 - 20 - 105) div 6 = 12; the dot's centre.
    std::vector<Sample> samples;
    for (int j = 0; j < 7; ++j)
        for (int i = 0; i < 5; ++i)
            samples.push_back({{10 + i * 21 + 7, 10 + j * 27 + 7}, j * 5 + i});
    return samples;
}

} // namespace

TEST(TDisplay, CreationValues) {
    TDisplay d;
    EXPECT_EQ(d.size(), QSize(120, 200));
    EXPECT_EQ(d.Digit(), 0);
    EXPECT_EQ(d.OnColor(), 0x0000FF);
    EXPECT_EQ(d.OffColor(), 0x808080);
    EXPECT_EQ(d.BackColor(), 0);
    EXPECT_EQ(d.SegWidth(), 15);
    EXPECT_EQ(d.Margin(), 10);
    EXPECT_EQ(d.DigitStyle(), TDisplay::ds7Seg);
    EXPECT_EQ(d.PenOnColor(), 0);
    EXPECT_EQ(d.PenOffColor(), 0);
    // The settings store reaches them by name.
    EXPECT_EQ(d.property("DigitStyle").toInt(), 0);
    EXPECT_TRUE(d.setProperty("OnColor", 0x00FF00));
    EXPECT_EQ(d.OnColor(), 0x00FF00);
}

TEST(TDisplay, GeometryAtTheCreationSizeAndASmallOne) {
    // The expected numbers fit L = width - 2 * Margin - SegWidth, h = SegWidth div 2 and V =
    // (height - 2 * Margin) div 2 - SegWidth - h: 120 - 20 - 15 = 85, 15 div 2 = 7 and 90 - 15 - 7
    // = 68.
    const auto big = TDisplay::computeGeometry(TDisplay::ds7Seg, 120, 200, 15, 10);
    EXPECT_EQ(big.h, 7);
    EXPECT_EQ(big.L, 85);
    EXPECT_EQ(big.V, 68);
    EXPECT_TRUE(big.drawable);

    // The same rules at 15 x 20 with 2 and 2: 15 - 4 - 2 = 9, h = 1 and 8 - 2 - 1 = 5.
    const auto small = TDisplay::computeGeometry(TDisplay::ds7Seg, 15, 20, 2, 2);
    EXPECT_EQ(small.h, 1);
    EXPECT_EQ(small.L, 9);
    EXPECT_EQ(small.V, 5);
    const QPoint anchors[] = {{3, 2}, {3, 9}, {3, 16}, {2, 4}, {11, 4}, {2, 11}, {11, 11}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(small.points[i], anchors[i]) << "segment " << i;

    const auto sixteen = TDisplay::computeGeometry(TDisplay::ds16Seg, 120, 200, 15, 10);
    EXPECT_EQ(sixteen.L, 35);
    EXPECT_EQ(sixteen.V, 75);
    EXPECT_EQ(sixteen.points[3], QPoint(32, 32));
    EXPECT_EQ(sixteen.points[16], QPoint(45, 85)) << "end of the upper left diagonal";
    EXPECT_EQ(sixteen.points[19], QPoint(88, 168)) << "end of the lower right diagonal";

    const auto dots = TDisplay::computeGeometry(TDisplay::ds5x7Bulb, 120, 200, 15, 10);
    // Dots start at the margin and step 21 across and 27 down, as in matrixSamples, so dot 34, in
    // column 4 of row 6, is at (10 + 84, 10 + 162).
    EXPECT_EQ(dots.points[0], QPoint(10, 10));
    EXPECT_EQ(dots.points[6], QPoint(31, 37)) << "column 1, row 1";
    EXPECT_EQ(dots.points[34], QPoint(94, 172));

    // Too small for a figure, and a style that does not exist.
    EXPECT_FALSE(TDisplay::computeGeometry(TDisplay::ds7Seg, 20, 30, 15, 10).drawable);
    // At width 50 the five dots need 75 pixels of the 30 left inside the margins, so the gap would
    // be negative.
    EXPECT_FALSE(TDisplay::computeGeometry(TDisplay::ds5x7Dot, 50, 200, 15, 10).drawable);
    EXPECT_FALSE(TDisplay::computeGeometry(TDisplay::ds7Seg, 120, 200, 0, 10).drawable);
    // A style value outside the enum must give an undrawable geometry.
    EXPECT_FALSE(TDisplay::computeGeometry(TDisplay::TDigitStyle(7), 120, 200, 15, 10).drawable);
}

TEST(TDisplay, CharactersLightTheirSegmentsInEveryStyle) {
    struct Case {
        TDisplay::TDigitStyle style;
        std::vector<Sample> samples;
        // The lit segments (bits) or dots (7 rows of 5 bits) of '8', '1' and ' '.
        std::vector<uint16_t> eight, one, blank;
    };
    // A segment style's pattern is one bitmask, and a dot style's is seven rows.
    auto bits = [](uint16_t pattern) { return std::vector<uint16_t>{pattern}; };
    const std::vector<uint16_t> matrix8{0x0E, 0x11, 0x11, 0x0E, 0x11, 0x11, 0x0E};
    const std::vector<uint16_t> matrix1{0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E};
    const std::vector<uint16_t> matrixBlank(7, 0);
    // Seven-segment bits as kSeven samples them: 0 top, 1 middle, 2 bottom, 3 and 4 upper left and
    // right, 5 and 6 lower left and right. So '1' is 0x50, the two right segments, and ' ' is
    // 0x02, the middle alone.
    const Case cases[] = {
        {TDisplay::ds7Seg,
         {std::begin(kSeven), std::end(kSeven)},
         bits(0x7F),
         bits(0x50),
         bits(0x02)},
        {TDisplay::ds16Seg,
         {std::begin(kSixteen), std::end(kSixteen)},
         bits(0x4A95),
         bits(0x0810),
         bits(0)},
        {TDisplay::ds5x7Dot, matrixSamples(), matrix8, matrix1, matrixBlank},
        {TDisplay::ds5x7Bulb, matrixSamples(), matrix8, matrix1, matrixBlank},
    };
    // In a row pattern, dot i sits in row i div 5 and column i mod 5, with column 0 in bit 4, the
    // row's highest.
    auto lit = [](const std::vector<uint16_t>& pattern, int index) {
        if (pattern.size() == 1)
            return (pattern[0] >> index & 1) != 0;
        return (pattern[index / 5] >> (4 - index % 5) & 1) != 0;
    };
    for (const auto& c : cases) {
        TDisplay d;
        d.setDigitStyle(c.style);
        for (const auto& [digit, pattern] :
             {std::pair{'8', c.eight}, std::pair{'1', c.one}, std::pair{' ', c.blank}}) {
            d.setDigit(digit);
            const QImage image = painted(d);
            for (const auto& s : c.samples)
                EXPECT_EQ(image.pixel(s.at + QPoint(1, 1)), lit(pattern, s.bit) ? kRed : kGrey)
                    << "style " << int(c.style) << " '" << digit << "' segment " << s.bit;
            // (3, 3) lies inside the bitmap but within its margin of 10, so it shows BackColor.
            EXPECT_EQ(image.pixel(3, 3), kBlack) << "background";
            EXPECT_EQ(image.pixel(0, 0), kMarker) << "the outer ring is not painted";
            EXPECT_EQ(image.pixel(119, 199), kMarker);
        }
    }
}

TEST(TDisplay, SevenSegmentFiguresOfLettersAndOtherCharacters) {
    TDisplay d;
    auto figure = [&](char c) {
        d.setDigit(c);
        return painted(d);
    };
    // Letters have no case of their own: 'b' and 'B' paint alike.
    EXPECT_EQ(figure('b'), figure('B'));
    const QImage middleOnly = figure('-');
    EXPECT_EQ(figure(' '), middleOnly);
    EXPECT_EQ(figure('G'), middleOnly);
    // (60, 101) is the middle segment's sample point (59, 100) shifted past the ring.
    EXPECT_EQ(middleOnly.pixel(60, 101), kRed);
    EXPECT_EQ(middleOnly.pixel(60, 18), kGrey) << "unlit segments are still drawn";
    // Beyond the tables: the same as any character without a figure, in every style.
    EXPECT_EQ(figure(char(200)), middleOnly);
    d.setDigitStyle(TDisplay::ds16Seg);
    EXPECT_EQ(figure(char(200)), figure('~'));
    d.setDigitStyle(TDisplay::ds5x7Dot);
    EXPECT_EQ(figure(char(255)), figure('-'));
}

TEST(TDisplay, OnlyChangesRepaintAndAtOnce) {
    CountingDisplay d;
    // A paint only runs for a shown and exposed window, so the count means something only after
    // this wait.
    d.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    d.setDigit('8');
    // The baseline is taken after a first real change.
    const int before = d.paints;
    d.setDigit('8');
    d.setOnColor(d.OnColor());
    d.setSegWidth(15);
    d.setDigitStyle(TDisplay::ds7Seg);
    EXPECT_EQ(d.paints, before) << "equal values do nothing";
    // The paint is counted before setDigit returns, so the repaint happens at once rather than
    // being queued.
    d.setDigit('0');
    EXPECT_EQ(d.paints, before + 1) << "a new character is painted before the write returns";
    d.setBackColor(0x1A1A1A);
    d.setMargin(2);
    // BackColor and Margin each repaint once.
    EXPECT_EQ(d.paints, before + 3);
    // Margin 2 takes 4 off the width: 120 - 4 - 15 = 101.
    EXPECT_EQ(d.geometryFigure().L, 120 - 4 - 15);
}

TEST(TDisplay, ResizingRecomputesAtTheNextPaint) {
    TDisplay d;
    d.setDigit('8');
    d.resize(240, 400);
    // The widget is not shown, so no paint has run and the geometry still holds the creation size.
    EXPECT_EQ(d.geometryFigure().L, 85) << "not before the paint";
    const QImage image = painted(d);
    EXPECT_EQ(d.geometrySize(), QSize(240, 400));
    // 240 - 20 - 15 = 205, and (400 - 20) div 2 - 15 - 7 = 168.
    EXPECT_EQ(d.geometryFigure().L, 240 - 20 - 15);
    EXPECT_EQ(d.geometryFigure().V, 200 - 15 - 7 - 10);
    // Bitmap x = 120 lies beyond the whole 118-pixel bitmap of the old size, so only the
    // recomputed top segment can light it.
    EXPECT_EQ(image.pixel(1 + 120, 1 + 17), kRed) << "the top segment spans the new width";
}

TEST(TDisplay, TinySizesShowTheBackgroundOnly) {
    // 0 x 0 to 3 x 3 leave no room for a figure, and 15 x 20 fails with the creation SegWidth and
    // Margin.
    for (const QSize size : {QSize(2, 2), QSize(0, 0), QSize(3, 3), QSize(15, 20)}) {
        TDisplay d;
        d.resize(size);
        d.setDigit('8');
        for (auto style : {TDisplay::ds7Seg, TDisplay::ds16Seg, TDisplay::ds5x7Dot}) {
            d.setDigitStyle(style);
            const QImage bitmap = d.composeBitmap();
            // The bitmap is the control less its one-pixel ring on each side, and it is empty once
            // the width leaves nothing, that is at 2 or less; the test decides by the width alone.
            EXPECT_EQ(bitmap.size(), size.width() > 2 ? size - QSize(2, 2) : QSize(0, 0));
            // A 0 x 0 control would need a null image, so only the other sizes are rendered.
            if (size.width() > 0)
                painted(d);
        }
    }
    // The player's own digits: 15 x 20 with SegWidth 2 and Margin 2 still draw the figure.
    TDisplay d;
    d.resize(15, 20);
    d.setSegWidth(2);
    d.setMargin(2);
    d.setDigit('8');
    // This matches the small computeGeometry case, with L 9 and V 5.
    EXPECT_TRUE(d.geometryFigure().drawable);
}
