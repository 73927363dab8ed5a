#pragma once

#include "menuxp/TextMeasurer.h"

#include <QFontMetrics>

class QPaintDevice;

// Measures text with the metrics of a font on a given paint device (its resolution).
class FontTextMeasurer : public TextMeasurer {
public:
    explicit FontTextMeasurer(const QFont& font, const QPaintDevice* device = nullptr);
    explicit FontTextMeasurer(const QFontMetrics& metrics);

    int width(const QString& text) const override;
    int height() const override;
    int averageCharWidth() const override;

private:
    QFontMetrics metrics_;
};
