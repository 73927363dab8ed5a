/*
 * Swaps the application font, palette or style for the length of a scope and puts the previous one
 * back when the scope ends. It also measures in pictures of windows how well something stands out
 * from its background. Each scope keeps the previous value, from its construction, until its
 * destructor. Build windows only after the scope exists if they are to start with the new look.
 * The three contrast functions score pixels with contrast::ratio and keep a single figure: a
 * third-strongest value, or the weakest point along an outline.
 */
#include "testsupport/DesktopLook.h"

#include "look/Contrast.h"
#include "look/ReadableIndicators.h"

#include <QApplication>
#include <QImage>
#include <QRect>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace desktoplook {
namespace {

// The windows that exist hear of the change by a posted event: they take it at once, as they
// would before the user acts.
void setFont(const QFont& font) {
    QApplication::setFont(font);
    // Only the posted events of this one type are delivered, to every receiver (the null
    // receiver). Other pending events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationFontChange);
}

void setPalette(const QPalette& palette) {
    QApplication::setPalette(palette);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
}

} // namespace

// Only the point size changes; family, weight and the rest come from the font in use. Nested
// scopes unwind in reverse, each restoring what it found.
ApplicationFont::ApplicationFont(int pointSize) : before_(QApplication::font()) {
    QFont font = before_;
    font.setPointSize(pointSize);
    setFont(font);
}

ApplicationFont::~ApplicationFont() {
    setFont(before_);
}

ApplicationPalette::ApplicationPalette(const QPalette& palette) : before_(QApplication::palette()) {
    setPalette(palette);
}

ApplicationPalette::~ApplicationPalette() {
    setPalette(before_);
}

QPalette lightPalette() {
    // Taken from whichever style is set when called, so inside a ProgramStyle scope it is that
    // style's palette.
    return QApplication::style()->standardPalette();
}

QPalette darkPalette() {
    const QColor window(53, 53, 53), base(42, 42, 42), text(220, 220, 220);
    // The one-colour constructor derives every role from the window colour; the loops below
    // override the roles a dark theme sets itself, and any role not listed keeps the derived
    // colour.
    QPalette palette(window);
    for (auto role : {QPalette::Window, QPalette::Button})
        palette.setColor(role, window);
    for (auto role : {QPalette::Base, QPalette::AlternateBase, QPalette::ToolTipBase})
        palette.setColor(role, base);
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText,
                      QPalette::ToolTipText, QPalette::BrightText})
        palette.setColor(role, text);
    palette.setColor(QPalette::Highlight, QColor(42, 130, 218));
    palette.setColor(QPalette::HighlightedText, Qt::black);
    palette.setColor(QPalette::Link, QColor(42, 130, 218));
    // Disabled texts get a middle grey, so they still differ from enabled text (220) and from the
    // backgrounds (53, 42).
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, QColor(127, 127, 127));
    return palette;
}

double pictureContrast(const QImage& picture, const QColor& background) {
    // ARGB32 keeps the alpha, which decides below whether a pixel counts and how it blends.
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    std::vector<double> ratios;
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor pixel = pixels.pixelColor(x, y);
            // Mostly transparent pixels are skipped; the others are blended over the background by
            // their alpha.
            if (pixel.alpha() < 128)
                continue;
            const double a = pixel.alphaF();
            const QColor over =
                QColor::fromRgbF(float(pixel.redF() * a + background.redF() * (1 - a)),
                                 float(pixel.greenF() * a + background.greenF() * (1 - a)),
                                 float(pixel.blueF() * a + background.blueF() * (1 - a)));
            // A pixel of the background's own colour is background, not picture.
            if (over.rgb() != background.rgb())
                ratios.push_back(contrast::ratio(over, background));
        }
    }
    if (ratios.empty())
        return 1;
    // Sorted strongest first, index size/3 is reached by size/3 + 1 pixels. With 9 ratios, index 3
    // is reached by 4 of them; with 2, the strongest alone.
    std::sort(ratios.begin(), ratios.end(), std::greater<>());
    return ratios[ratios.size() / 3];
}

double outlineContrast(const QImage& shot, const QRect& outline, const QColor& background) {
    // at() gives 1.0 for any pixel outside the picture, so an outline off the shot counts as not
    // showing.
    const QImage pixels = shot.convertToFormat(QImage::Format_RGB32);
    const auto at = [&](int x, int y) {
        return pixels.valid(x, y) ? contrast::ratio(pixels.pixelColor(x, y), background) : 1.0;
    };
    constexpr int kCorner = 3; // rounded and blended corners aside
    double weakest = 21;
    // A frame may be drawn on its outermost pixel or on the one just inside, so each point takes
    // the better of the two. For left 10 and right 30, x runs from 13 to 27. A rectangle narrower
    // than seven pixels has no points, and 21 is returned.
    for (int x = outline.left() + kCorner; x <= outline.right() - kCorner; ++x) {
        weakest = std::min(weakest, std::max(at(x, outline.top()), at(x, outline.top() + 1)));
        weakest = std::min(weakest, std::max(at(x, outline.bottom()), at(x, outline.bottom() - 1)));
    }
    for (int y = outline.top() + kCorner; y <= outline.bottom() - kCorner; ++y) {
        weakest = std::min(weakest, std::max(at(outline.left(), y), at(outline.left() + 1, y)));
        weakest = std::min(weakest, std::max(at(outline.right(), y), at(outline.right() - 1, y)));
    }
    return weakest;
}

double ringContrast(const QImage& shot, const QRect& outline, const QColor& background) {
    const QImage pixels = shot.convertToFormat(QImage::Format_RGB32);
    const auto at = [&](const QPointF& p) {
        const QPoint pixel(int(std::floor(p.x())), int(std::floor(p.y())));
        return pixels.valid(pixel) ? contrast::ratio(pixels.pixelColor(pixel), background) : 1.0;
    };
    const QRectF circle(outline);
    const QPointF centre = circle.center();
    // The radius comes from the width alone, so the rectangle is taken as square.
    const qreal radius = circle.width() / 2;
    double weakest = 21;
    // 72 steps of pi/36 are 5 degrees each. For a QRect from 10 to 29, the centre is 20 and the
    // radius 10; at angle 0 the samples fall at 29.5 and 28.5, flooring to pixels 29 and 28, the
    // outermost two.
    for (int step = 0; step < 72; ++step) {
        const qreal angle = step * M_PI / 36;
        const QPointF direction(std::cos(angle), std::sin(angle));
        weakest = std::min(weakest, std::max(at(centre + direction * (radius - 0.5)),
                                             at(centre + direction * (radius - 1.5))));
    }
    return weakest;
}

ProgramStyle::ProgramStyle() : before_(QApplication::style()->name()) {
    // QApplication takes ownership of the style it is given; the wrapper gets a fresh Fusion from
    // the factory.
    QApplication::setStyle(new ReadableIndicators(QStyleFactory::create(QStringLiteral("Fusion"))));
}

ProgramStyle::~ProgramStyle() {
    // The earlier style is made anew by name through the factory, not kept as an object.
    QApplication::setStyle(QStyleFactory::create(before_));
}

} // namespace desktoplook
