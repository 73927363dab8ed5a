#pragma once

#include <QColor>

// Colours that stay readable on the palette they are drawn on, by the contrast ratio of the web
// accessibility guidelines (WCAG): from 1 (the same luminance) to 21 (black on white).
namespace contrast {

// What text needs to be read with ease.
inline constexpr double kReadable = 4.5;
// What a control's outline or a picture needs to be seen (the guidelines' non-text contrast).
inline constexpr double kNonText = 3.0;

double ratio(const QColor& a, const QColor& b);

// The colour itself when it has the least contrast against the background; otherwise the same
// hue made darker (on a light background) or lighter (on a dark one), just enough to have it.
QColor readableOn(const QColor& colour, const QColor& background, double least = kReadable);

} // namespace contrast
