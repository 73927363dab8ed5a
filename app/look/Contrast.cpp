#include "look/Contrast.h"

#include <algorithm>
#include <cmath>

namespace contrast {
namespace {

double linear(float channel) {
    return channel <= 0.04045f ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

} // namespace

double ratio(const QColor& a, const QColor& b) {
    const double first = luminance(a), second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableOn(const QColor& colour, const QColor& background, double least) {
    if (ratio(colour, background) >= least)
        return colour;
    // Towards the end of the lightness scale that stands out more from the background; the
    // lightness nearest the colour's own that gives the contrast is searched by halving.
    const bool darken = ratio(Qt::black, background) >= ratio(Qt::white, background);
    float hue = 0, saturation = 0, lightness = 0, alpha = 0;
    colour.toHsl().getHslF(&hue, &saturation, &lightness, &alpha);
    // Judged as drawn: in 8-bit channels.
    const auto at = [&](float l) {
        return QColor(QColor::fromHslF(hue, saturation, l, alpha).rgba());
    };
    float near = lightness, far = darken ? 0.0f : 1.0f;
    for (int step = 0; step < 24; ++step) {
        const float middle = (near + far) / 2;
        (ratio(at(middle), background) >= least ? far : near) = middle;
    }
    return at(far);
}

} // namespace contrast
