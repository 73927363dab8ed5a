#pragma once

#include <QString>

// Measures text in the font the menus are drawn with. The painter measures through this seam so
// that its figures follow the font actually used; tests give it fixed figures.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // The advance of the text, in pixels; "&" is measured like any other character.
    virtual int width(const QString& text) const = 0;
    // The height of a line of text.
    virtual int height() const = 0;
    // The average width of a character, which a menu bar adds twice to each item.
    virtual int averageCharWidth() const = 0;
};
