/*
 * Tests the XP-style menu functions in two ways: measuring with a fixed-width FakeMeasurer, and
 * painting items into an RGB image, then sampling pixels relative to the item's corner. draw()
 * places every item at kOrigin inside a slightly larger image prefilled with kMarker, so pixels
 * outside the item keep that colour and show whether the drawing stayed inside its rect. Text
 * tests use the menu font without antialiasing and work out positions from real QFontMetrics. Box,
 * tick and highlight tests use fixed coordinates.
 */
#include "menuxp/VRKMenuXp.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace VRKMenuXp;

namespace {

// Six pixels a character, "&" included; lines 13 high; characters 5 wide on average.
class FakeMeasurer : public TextMeasurer {
public:
    // A width is the number of characters times 6, e.g. "Ctrl+N" is 36, so every size the tests
    // expect can be worked out by hand.
    int width(const QString& text) const override { return 6 * int(text.size()); }
    int height() const override { return 13; }
    int averageCharWidth() const override { return 5; }
};

// Only the caption and the shortcut are set; every other field keeps MenuXpItem's default.
MenuXpItem item(const QString& caption, const QString& shortcut = {}) {
    MenuXpItem result;
    result.caption = caption;
    result.shortcut = shortcut;
    return result;
}

MenuXpItem separator() {
    MenuXpItem result;
    result.separator = true;
    return result;
}

// Prefill for the image. Samples just outside the item expect this colour, which shows the drawing
// stayed inside its rect.
const QRgb kMarker = qRgb(1, 2, 3);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBar = qRgb(0xCF, 0xD8, 0xDD);
const QRgb kNavyRgb = qRgb(0, 0, 0x80);
const QRgb kFill = qRgb(0xAC, 0xAD, 0xD6);
const QRgb kGreyRgb = qRgb(0x80, 0x80, 0x80);
const QRgb kSilverRgb = qRgb(0xC0, 0xC0, 0xC0);
const QRgb kBlackRgb = qRgb(0, 0, 0);
const QRgb kFace = qRgb(0xEE, 0xEA, 0xE4);
// A dark desktop's button face and its text.
const QRgb kDarkFace = qRgb(0x35, 0x35, 0x35);
const QRgb kLight = qRgb(0xF0, 0xF0, 0xF0);

// The menu font without smoothing, so that text pixels have exactly the text colour.
QFont crispFont() {
    QFont font = menuFont();
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Every drawing lands at an offset in a larger image, so that positions counted from the
// image's corner instead of the item's would show.
const QPoint kOrigin(1, 5);
const int kWidth = 160;

// at() takes coordinates relative to the item's top-left, so (-1, 0) and (kWidth, 0) are the
// pixels just outside it on the left and on the right.
struct Drawn {
    QImage image;
    QRgb at(int x, int y) const { return image.pixel(kOrigin.x() + x, kOrigin.y() + y); }
    // How many pixels of the colour lie in the item's box from (left, top) to (right, bottom).
    int count(QRgb colour, int left, int top, int right, int bottom) const {
        int n = 0;
        // Right and bottom are exclusive, so count(c, 0, row, kWidth, row + 1) scans a single row.
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += at(x, y) == colour;
        return n;
    }
};

Drawn draw(const std::function<void(QPainter&, const QRect&)>& paint, int height) {
    // Two extra columns and ten extra rows leave a margin around the item at (1, 5): one column on
    // each side and five rows above and below.
    QImage image(kWidth + 2, height + 10, QImage::Format_RGB32);
    image.fill(kMarker);
    QPainter painter(&image);
    painter.setFont(crispFont());
    paint(painter, QRect(kOrigin, QSize(kWidth, height)));
    // Ended before the image is returned, so all of the drawing is in the copy handed back.
    painter.end();
    return {image};
}

// The rect's height is kSeparatorHeight for separators and kItemHeight for other items.
Drawn drawItem(const MenuXpItem& it, bool selected) {
    return draw([&](QPainter& p, const QRect& r) { XpDrawItem(p, r, it, selected); },
                it.separator ? kSeparatorHeight : kItemHeight);
}

// Bar items are drawn 19 high, the bar height the first MeasuresMenuBarItems check passes.
Drawn drawBarItem(const MenuXpItem& it, bool selected, QRgb face, QRgb faceText) {
    return draw(
        [&](QPainter& p, const QRect& r) { XpDrawBarItem(p, r, it, selected, face, faceText); },
        19);
}

const QFontMetrics& metrics() {
    // Built once and reused. These are the metrics of the same crisp font the drawings use, so
    // expected positions follow the real glyph advances.
    static const QFontMetrics m(crispFont());
    return m;
}

MenuXpItem disabled(MenuXpItem it) {
    it.enabled = false;
    return it;
}

MenuXpItem checked(MenuXpItem it) {
    it.checked = true;
    return it;
}

// A picture that covers only its top-left corner, so that what lies under the rest shows.
QIcon cornerIcon() {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    // The temporary painter is destroyed at the end of this statement, so it has finished before
    // the pixmap is wrapped in an icon.
    QPainter(&pixmap).fillRect(0, 0, 4, 4, Qt::red);
    return QIcon(pixmap);
}

struct Sample {
    QPoint at;
    QRgb colour;
};

// EXPECT rather than ASSERT, so every sample is checked, and each mismatch names its case and its
// point.
void expectSamples(const Drawn& drawn, const std::vector<Sample>& samples, const char* name) {
    for (const Sample& s : samples)
        EXPECT_EQ(drawn.at(s.at.x(), s.at.y()), s.colour)
            << name << " at " << s.at.x() << "," << s.at.y();
}

// An item drawn selected or not, and colours expected at points of it.
struct SampleCase {
    const char* name;
    MenuXpItem item;
    bool selected;
    std::vector<Sample> samples;
};

} // namespace

TEST(VRKMenuXp, MeasuresDropDownItems) {
    const std::vector<MenuXpItem> settingsMenu = {item("&O programe..."), separator(),
                                                  item("&Nastavenia...", "Ctrl+N"),
                                                  item("&Aktualizovať", "Ctrl+R")};
    // "&Nastavenia..." followed by "Ctrl+N": 20 characters, 120 pixels.
    const std::vector<MenuXpItem> shortMenu = {item("&Kopírovať"), item("&Presunúť"), separator(),
                                               item("&Zrušiť")};
    const std::vector<MenuXpItem> elevenCharacters = {item("12345678901")};
    const std::vector<MenuXpItem> twelveCharacters = {item("123456789012")};
    // The cases fit width = max(widest caption plus shortcut, 66) + 63. That gives 120 + 63 = 183,
    // while eleven characters give 66 + 63 = 129 and twelve give 72 + 63 = 135. Every item of a
    // menu, separators included, gets the same width. Height is 22 for items and 7 for separators.
    // With an empty list, the minimum width of 129 is returned.
    const struct {
        const char* name;
        MenuXpItem item;
        std::vector<MenuXpItem> menu;
        QSize size;
    } cases[] = {
        {"widest text 120 pixels", settingsMenu[0], settingsMenu, {183, 22}},
        {"its separator", settingsMenu[1], settingsMenu, {183, 7}},
        {"its item with the widest text", settingsMenu[2], settingsMenu, {183, 22}},
        {"short captions", shortMenu[0], shortMenu, {129, 22}},
        {"short captions, separator", shortMenu[2], shortMenu, {129, 7}},
        {"66 pixels still the narrowest", elevenCharacters[0], elevenCharacters, {129, 22}},
        {"72 pixels", twelveCharacters[0], twelveCharacters, {135, 22}},
        {"empty menu", item("Sám"), {}, {129, 22}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(XpMeasureItem(c.item, c.menu, FakeMeasurer()), c.size) << c.name;
}

TEST(VRKMenuXp, MeasuresMenuBarItems) {
    // The caption with its "&", twice the average character, the bar's own height.
    EXPECT_EQ(XpMeasureBarItem(item("&Súbor"), 19, FakeMeasurer()), QSize(46, 19));
    EXPECT_EQ(XpMeasureBarItem(item("List"), 23, FakeMeasurer()), QSize(34, 23));
}

TEST(VRKMenuXp, DrawsItemBackgroundsHighlightAndSeparator) {
    MenuXpItem plain = item("Položka");
    const int right = kWidth; // first column outside the item
    // Plain: the left bar covers columns 0 to 22 and the rest is white, with nothing drawn outside
    // the rect. Selected: a navy outline runs over columns 24 to right - 2 and rows 1 to 20 with
    // kFill inside, leaving the bar, column 23, the last column and rows 0 and 21 as they were.
    // Separator: one silver row at y 3 from column 30 to right - 3.
    const SampleCase cases[] = {
        {"plain",
         plain,
         false,
         {{{0, 0}, kBar},
          {{22, 11}, kBar},
          {{23, 11}, kWhite},
          {{100, 1}, kWhite},
          {{right - 1, 21}, kWhite},
          {{-1, 0}, kMarker},
          {{right, 0}, kMarker},
          {{0, 22}, kMarker}}},
        {"selected",
         plain,
         true,
         {{{10, 11}, kBar},
          {{23, 11}, kWhite},
          {{24, 11}, kNavyRgb},
          {{100, 0}, kWhite},
          {{100, 1}, kNavyRgb},
          {{100, 20}, kNavyRgb},
          {{100, 21}, kWhite},
          {{right - 2, 11}, kNavyRgb},
          {{right - 1, 11}, kWhite},
          {{30, 3}, kFill},
          {{150, 11}, kFill}}},
        {"separator",
         separator(),
         false,
         {{{0, 3}, kBar},
          {{22, 3}, kBar},
          {{23, 3}, kWhite},
          {{29, 3}, kWhite},
          {{30, 3}, kSilverRgb},
          {{right - 3, 3}, kSilverRgb},
          {{right - 2, 3}, kWhite},
          {{30, 2}, kWhite},
          {{30, 4}, kWhite},
          {{0, 7}, kMarker}}},
        {"separator given as selected draws no highlight",
         separator(),
         true,
         {{{24, 3}, kWhite}, {{100, 1}, kWhite}, {{30, 3}, kSilverRgb}}},
    };
    for (const SampleCase& c : cases)
        expectSamples(drawItem(c.item, c.selected), c.samples, c.name);
}

TEST(VRKMenuXp, DrawsCheckBoxTickAndImage) {
    MenuXpItem withSubmenu = checked(item("Zobraziť"));
    withSubmenu.subItemCount = 4;
    MenuXpItem withImage = checked(item("&Priečinky"));
    withImage.image = cornerIcon();
    // The check box is a navy outline over columns 1 to 20 and rows 2 to 19, filled with kFill,
    // and the bar shows around it. The same samples hold whether or not the item is selected.
    const std::vector<Sample> box = {{{1, 2}, kNavyRgb},  {{20, 2}, kNavyRgb},  {{21, 2}, kBar},
                                     {{1, 19}, kNavyRgb}, {{20, 19}, kNavyRgb}, {{1, 20}, kBar},
                                     {{0, 2}, kBar},      {{19, 18}, kFill}};
    // The tick's two black strokes and the white one below them, each without its end point.
    std::vector<Sample> tick = {{{6, 11}, kBlackRgb}, {{7, 12}, kBlackRgb}, {{8, 13}, kBlackRgb},
                                {{14, 7}, kBlackRgb}, {{5, 11}, kBlackRgb}, {{8, 14}, kBlackRgb},
                                {{15, 7}, kBlackRgb}, {{15, 6}, kFill},     {{16, 6}, kFill},
                                {{5, 12}, kWhite},    {{8, 15}, kWhite},    {{15, 8}, kWhite},
                                {{16, 7}, kFill},     {{10, 16}, kFill}};
    tick.insert(tick.end(), box.begin(), box.end());
    // The picture at (3, 3) covers the box where it is opaque; no tick under the rest.
    std::vector<Sample> image = {{{3, 3}, qRgb(255, 0, 0)}, {{6, 6}, qRgb(255, 0, 0)},
                                 {{7, 7}, kFill},           {{8, 13}, kFill},
                                 {{8, 15}, kFill},          {{14, 7}, kFill}};
    image.insert(image.end(), box.begin(), box.end());
    // With sub-items, neither the box nor the tick is drawn. Instead an arrow of black pixels lies
    // near the right edge, e.g. from kWidth - 12 to kWidth - 9 on row 11, with white on either
    // side. An unchecked item with an image gets the image over the bar but no box.
    const SampleCase cases[] = {
        {"checked", checked(item("&Zoznam")), false, tick},
        {"checked and selected", checked(item("&Zoznam")), true, tick},
        {"checked with an image", withImage, false, image},
        {"checked with sub-items: no box, an arrow",
         withSubmenu,
         false,
         {{{1, 2}, kBar},
          {{8, 13}, kBar},
          {{10, 10}, kBar},
          {{kWidth - 12, 11}, kBlackRgb},
          {{kWidth - 12, 8}, kBlackRgb},
          {{kWidth - 9, 11}, kBlackRgb},
          {{kWidth - 9, 10}, kWhite},
          {{kWidth - 13, 11}, kWhite}}},
        {"an image without a check box",
         [] {
             // An immediately invoked lambda lets this case set two fields and still be a single
             // initializer.
             MenuXpItem it = item("&Hľadať");
             it.image = cornerIcon();
             return it;
         }(),
         false,
         {{{4, 4}, qRgb(255, 0, 0)}, {{1, 2}, kBar}, {{10, 10}, kBar}}},
    };
    for (const SampleCase& c : cases)
        expectSamples(drawItem(c.item, c.selected), c.samples, c.name);
}

TEST(VRKMenuXp, UnderlinesTheAcceleratorInTheTextColour) {
    const int h = metrics().height();
    const int s = metrics().horizontalAdvance("S");
    const int caption = metrics().horizontalAdvance("Súbor");
    const int row = 3 + h; // one below the text's cell
    // Text colour by state: black when enabled, navy when selected, silver when disabled, grey
    // when disabled and selected. The caption starts at column 34, and the underline spans exactly
    // the advance of the marked letter.
    const struct {
        const char* name;
        MenuXpItem item;
        bool selected;
        QRgb text;
    } cases[] = {
        {"enabled", item("&Súbor"), false, kBlackRgb},
        {"enabled, selected", item("&Súbor"), true, kNavyRgb},
        {"disabled", disabled(item("&Súbor")), false, kSilverRgb},
        {"disabled, selected", disabled(item("&Súbor")), true, kGreyRgb},
    };
    for (const auto& c : cases) {
        const Drawn d = drawItem(c.item, c.selected);
        // Selected items lie on kFill and others on white, so any pixel that is neither text nor
        // underline must have this colour.
        const QRgb back = c.selected ? kFill : kWhite;
        for (int x = 34; x < 34 + s; ++x)
            EXPECT_EQ(d.at(x, row), c.text) << c.name << " under the S at " << x;
        for (int x = 34 + s; x < 34 + caption + 2; ++x)
            EXPECT_EQ(d.at(x, row), back) << c.name << " past the S at " << x;
        // Column 33, just left of the caption, stays background, so the underline begins exactly
        // at 34.
        EXPECT_EQ(d.at(33, row), back) << c.name;
        // The caption is in the text colour and in no other text colour.
        EXPECT_GT(d.count(c.text, 34, 4, 34 + caption, 4 + h), 0) << c.name;
        for (QRgb other : {kBlackRgb, kNavyRgb, kSilverRgb, kGreyRgb})
            if (other != c.text) {
                // The region reaches one column and one row past the caption's cell, so a stray
                // pixel of another text colour just beyond the text is caught too.
                EXPECT_EQ(d.count(other, 34, 4, 34 + caption + 1, 5 + h), 0) << c.name;
            }

        // "&" is not drawn: the same item without it differs only by the underline.
        MenuXpItem bare = c.item;
        bare.caption = "Súbor";
        const Drawn plain = drawItem(bare, c.selected);
        for (int x = 34; x < 34 + caption; ++x)
            EXPECT_EQ(plain.at(x, row), back) << c.name << " bare at " << x;
        // Every other row must match pixel for pixel. ASSERT returns from the test at the first
        // difference, so a failing case does not print a line per pixel.
        for (int y = 0; y < kItemHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                if (y != row) {
                    ASSERT_EQ(plain.at(x, y), d.at(x, y)) << c.name << " at " << x << "," << y;
                }
    }
}

TEST(VRKMenuXp, AcceleratorIsTheFirstSingleAmpersand) {
    const int row = 3 + metrics().height();
    const int h = metrics().height();
    // "&&" is one "&", drawn and marking nothing, so a doubled module title shows as it is.
    const Drawn doubled = drawItem(item("R&&B"), false);
    EXPECT_EQ(doubled.count(kBlackRgb, 0, row, kWidth, row + 1), 0);
    // The drawn "&" starts after R's advance, and its glyph has black pixels within that span.
    const int ampersand = 34 + metrics().horizontalAdvance("R");
    EXPECT_GT(
        doubled.count(kBlackRgb, ampersand, 4, ampersand + metrics().horizontalAdvance("&"), 4 + h),
        0);
    // Nothing black lies more than one column past the advance of "R&B", so the doubled ampersand
    // is drawn once and not twice.
    EXPECT_EQ(doubled.count(kBlackRgb, 34 + metrics().horizontalAdvance("R&B") + 1, 0, kWidth,
                            kItemHeight),
              0);
    // A single "&" before it marks its letter; the rest is drawn the same.
    const Drawn marked = drawItem(item("&R&&B"), false);
    for (int y = 0; y < kItemHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (y != row) {
                ASSERT_EQ(marked.at(x, y), doubled.at(x, y)) << x << "," << y;
            }
    // R at column 34 is underlined and the drawn "&" right after it is not, so the single "&"
    // marked only the next letter.
    EXPECT_EQ(marked.at(34, row), kBlackRgb);
    EXPECT_EQ(marked.at(ampersand, row), kWhite);
    // After a doubled one, the first single "&" still marks its letter; a final "&" marks none.
    const Drawn after = drawItem(item("A && &B"), false);
    // B starts after the advance of "A & ", the text as drawn once the doubled "&" has become one.
    const int b = 34 + metrics().horizontalAdvance("A & ");
    EXPECT_EQ(after.at(b, row), kBlackRgb);
    // Nothing on the underline row before B is black, so the doubled "&" in front of it marked
    // nothing.
    EXPECT_EQ(after.count(kBlackRgb, 0, row, b, row + 1), 0);
    const Drawn trailing = drawItem(item("Koniec&"), false);
    // A final "&" has no letter after it, so the underline row stays free of black.
    EXPECT_EQ(trailing.count(kBlackRgb, 0, row, kWidth, row + 1), 0);
}

TEST(VRKMenuXp, DefaultItemHasASilverShadow) {
    const int h = metrics().height();
    const int caption = metrics().horizontalAdvance("Otvoriť");
    MenuXpItem normal = item("&Otvoriť", "Enter");
    MenuXpItem defaultItem = normal;
    defaultItem.isDefault = true;
    const Drawn plain = drawItem(normal, false);
    const Drawn shadowed = drawItem(defaultItem, false);
    // The region reaches two pixels past the caption's cell, so a shadow offset from the text
    // still falls inside it.
    EXPECT_EQ(plain.count(kSilverRgb, 34, 4, 36 + caption, 6 + h), 0);
    EXPECT_GT(shadowed.count(kSilverRgb, 34, 4, 36 + caption, 6 + h), 0);
    // Black text is still drawn, so the shadow lies beside the text rather than replacing it.
    EXPECT_GT(shadowed.count(kBlackRgb, 34, 4, 36 + caption, 6 + h), 0);
    // The shortcut text's shadow too, one pixel right of the text.
    const int shortcut = metrics().horizontalAdvance("Enter");
    EXPECT_EQ(plain.count(kSilverRgb, kWidth - shortcut - 5, 4, kWidth, 6 + h), 0);
    EXPECT_GT(shadowed.count(kSilverRgb, kWidth - shortcut - 5, 4, kWidth, 6 + h), 0);
}

TEST(VRKMenuXp, ShortcutTextIsRightAligned) {
    const int h = metrics().height();
    const int shortcut = metrics().horizontalAdvance("Ctrl+N");
    const Drawn d = drawItem(item("&Nastavenia...", "Ctrl+N"), false);
    // It starts s + 5 from the right edge and ends before the last 5 columns.
    EXPECT_GT(d.count(kBlackRgb, kWidth - shortcut - 5, 4, kWidth - 5, 4 + h), 0);
    // The last five columns hold no text at all.
    EXPECT_EQ(d.count(kBlackRgb, kWidth - 5, 0, kWidth, kItemHeight), 0);
    const int captionEnd = 34 + metrics().horizontalAdvance("Nastavenia...");
    // Nothing black lies between one column past the caption and the shortcut, so the shortcut is
    // not placed right after the caption.
    EXPECT_EQ(d.count(kBlackRgb, captionEnd + 1, 0, kWidth - shortcut - 6, kItemHeight), 0);
}

TEST(VRKMenuXp, DrawsMenuBarItems) {
    const int h = metrics().height();
    const int s = metrics().horizontalAdvance("S");
    const int caption = metrics().horizontalAdvance("Súbor");
    const int row = 1 + h;
    // A selected bar item gets a navy outline over columns 2 to kWidth - 3 and all 19 rows, with
    // kFill inside and the face at both ends. Text on the highlight is navy with a black
    // underline, whatever the face. Off the highlight the text takes faceText, and a disabled item
    // keeps pixels of that colour while its underline turns silver.
    const struct {
        const char* name;
        MenuXpItem item;
        bool selected;
        QRgb text;
        QRgb underline;
        std::vector<Sample> samples;
        // The light-face cases leave out these two members and get these defaults.
        QRgb face = kFace;
        QRgb faceText = kBlackRgb;
    } cases[] = {
        {"not selected",
         item("&Súbor"),
         false,
         kBlackRgb,
         kBlackRgb,
         {{{0, 0}, kFace},
          {{1, 10}, kFace},
          {{2, 10}, kFace},
          {{kWidth - 1, 18}, kFace},
          {{kWidth, 0}, kMarker}}},
        {"selected",
         item("&Súbor"),
         true,
         kNavyRgb,
         kBlackRgb,
         {{{1, 10}, kFace},
          {{2, 10}, kNavyRgb},
          {{3, 10}, kFill},
          {{kWidth - 3, 10}, kNavyRgb},
          {{kWidth - 2, 10}, kFace},
          {{80, 0}, kNavyRgb},
          {{80, 18}, kNavyRgb},
          {{80, 10}, kFill}}},
        {"disabled", disabled(item("&Súbor")), false, kBlackRgb, kSilverRgb, {}},
        {"disabled, selected", disabled(item("&Súbor")), true, kNavyRgb, kSilverRgb, {}},
        // On a dark face the caption takes the face's text colour; the highlight is fixed,
        // and so are the colours on it.
        {"dark", item("&Súbor"), false, kLight, kLight, {{{0, 0}, kDarkFace}}, kDarkFace, kLight},
        {"dark, selected",
         item("&Súbor"),
         true,
         kNavyRgb,
         kBlackRgb,
         {{{1, 10}, kDarkFace}, {{80, 10}, kFill}},
         kDarkFace,
         kLight},
        {"dark, disabled",
         disabled(item("&Súbor")),
         false,
         kLight,
         kSilverRgb,
         {},
         kDarkFace,
         kLight},
    };
    for (const auto& c : cases) {
        const Drawn d = drawBarItem(c.item, c.selected, c.face, c.faceText);
        expectSamples(d, c.samples, c.name);
        // The caption 7 pixels in from the item's edge, 2 below its top.
        EXPECT_GT(d.count(c.text, 7, 2, 7 + caption, 2 + h), 0) << c.name;
        // Only checked off the highlight: the selected outline is navy, the selected text colour,
        // and at column 2 it would be counted in the left seven columns.
        if (!c.selected) {
            EXPECT_EQ(d.count(c.text, 0, 0, 7, 19), 0) << c.name;
        }
        for (int x = 7; x < 7 + s; ++x)
            EXPECT_EQ(d.at(x, row), c.underline) << c.name << " under the S at " << x;
        // The underline stops exactly at the S's advance and does not start before column 7.
        EXPECT_NE(d.at(7 + s, row), c.underline) << c.name;
        EXPECT_NE(d.at(6, row), c.underline) << c.name;
    }
}
