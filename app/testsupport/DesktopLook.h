#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QColor;
class QImage;
class QRect;

// What a user's desktop may set for every program: a larger font, a dark palette. Each scope
// gives the application its font or palette until it ends, so that windows built inside it
// take them as they would at start-up.
namespace desktoplook {

class ApplicationFont {
public:
    explicit ApplicationFont(int pointSize);
    ~ApplicationFont();
    ApplicationFont(const ApplicationFont&) = delete;
    ApplicationFont& operator=(const ApplicationFont&) = delete;

private:
    QFont before_;
};

class ApplicationPalette {
public:
    explicit ApplicationPalette(const QPalette& palette);
    ~ApplicationPalette();
    ApplicationPalette(const ApplicationPalette&) = delete;
    ApplicationPalette& operator=(const ApplicationPalette&) = delete;

private:
    QPalette before_;
};

// The light palette of the style, and a dark one as dark desktop themes have it.
QPalette lightPalette();
QPalette darkPalette();

// How well a picture shows on a background: the contrast that at least a third of its visible
// pixels (drawn over the background, and of another colour than it) reach against it. A picture
// with an outline shows by its outline on one background and by its filling on another.
double pictureContrast(const QImage& picture, const QColor& background);

// How well the outline of a control (its frame, a check box's box) shows in a picture of the
// window: along the four sides of its rectangle, away from the corners, each point shows by the
// stronger of its two outermost pixels; the contrast of the weakest point against the background.
double outlineContrast(const QImage& shot, const QRect& outline, const QColor& background);

// The same for a round outline (a radio button's circle) inscribed in the rectangle: around
// the circle, each point shows by the stronger of its two outermost pixels.
double ringContrast(const QImage& shot, const QRect& outline, const QColor& background);

// The program's own style (main.cpp sets it: check boxes and radio buttons that stand out),
// until the scope ends.
class ProgramStyle {
public:
    ProgramStyle();
    ~ProgramStyle();
    ProgramStyle(const ProgramStyle&) = delete;
    ProgramStyle& operator=(const ProgramStyle&) = delete;

private:
    QString before_;
};

} // namespace desktoplook
