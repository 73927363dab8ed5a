// The contrast ratio against the guidelines' own figures, and colours made readable with the
// least change on light and dark backgrounds.
#include "look/Contrast.h"

#include <gtest/gtest.h>

namespace {

TEST(Contrast, RatiosAreTheGuidelinesFigures) {
    const struct {
        QColor a, b;
        double ratio;
    } cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(0x77, 0x77, 0x77), Qt::white, 4.48},
        {QColor(0x76, 0x76, 0x76), Qt::white, 4.54},
        {QColor(255, 0, 0), Qt::white, 4.0},
        {QColor(0, 0, 255), Qt::black, 2.44},
        {QColor(53, 53, 53), QColor(53, 53, 53), 1.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(contrast::ratio(c.a, c.b), c.ratio, 0.01) << c.a.name().toStdString();
}

TEST(Contrast, AColourIsMadeReadableWithTheLeastChangeOfItsLightness) {
    const QColor white(Qt::white), dark(42, 42, 42);
    const struct {
        QColor colour, background;
        bool darker; // which way it must go
    } cases[] = {
        {QColor(10, 239, 3), white, true},    // bright green on white
        {QColor(192, 192, 192), white, true}, // silver on white
        {QColor(254, 5, 5), dark, false},     // bright red on a dark base
        {QColor(149, 4, 0), dark, false},     // dark red on a dark base
        {QColor(0, 128, 0), QColor(120, 120, 120), true},
    };
    for (const auto& c : cases) {
        const QColor made = contrast::readableOn(c.colour, c.background);
        const std::string name =
            c.colour.name().toStdString() + " on " + c.background.name().toStdString();
        EXPECT_GE(contrast::ratio(made, c.background), contrast::kReadable) << name;
        EXPECT_EQ(made.lightness() < c.colour.lightness(), c.darker) << name;
        EXPECT_NEAR(made.hslHue(), c.colour.hslHue(), 3) << name;
        // One step less of the change would not do.
        const QColor less = QColor::fromHsl(made.hslHue(), made.hslSaturation(),
                                            made.lightness() + (c.darker ? 2 : -2));
        EXPECT_LT(contrast::ratio(less, c.background), contrast::kReadable) << name;
    }
    // A colour that is readable already stays as it is.
    for (const QColor& readable : {QColor(0, 128, 0), QColor(149, 4, 0)})
        EXPECT_EQ(contrast::readableOn(readable, white), readable);
    EXPECT_EQ(contrast::readableOn(QColor(10, 239, 3), dark), QColor(10, 239, 3));
}

} // namespace
