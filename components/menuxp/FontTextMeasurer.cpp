/*
 * Adapts a QFontMetrics, built from a font on a device or given directly, to the TextMeasurer
 * interface the menu painter measures with.
 */
#include "menuxp/FontTextMeasurer.h"

FontTextMeasurer::FontTextMeasurer(const QFont& font, const QPaintDevice* device)
    : metrics_(font, device) {}

FontTextMeasurer::FontTextMeasurer(const QFontMetrics& metrics) : metrics_(metrics) {}

int FontTextMeasurer::width(const QString& text) const {
    // Uses the advance rather than the drawn bounds, so trailing spaces count toward the width.
    return metrics_.horizontalAdvance(text);
}

int FontTextMeasurer::height() const {
    return metrics_.height();
}

int FontTextMeasurer::averageCharWidth() const {
    return metrics_.averageCharWidth();
}
