#pragma once

#include <QFontMetrics>

#include <algorithm>

// The design's sizes in pixels were chosen for a font whose average character is 5 pixels wide:
// in a wider font they grow by this factor, never below 1.
inline double designScale(const QFontMetrics& metrics) {
    return std::max(1.0, metrics.averageCharWidth() / 5.0);
}
