#pragma once

#include "look/Contrast.h"

#include <QColor>

class QStyleOption;
class QWidget;

// The colour to outline a control in: the style's own shade (a darkened window colour, or the
// highlight colour where the focus shows), made just dark or light enough to stand out from
// what the control sits on by the guidelines' non-text contrast. Where the style's shade has
// that contrast already, it is the shade itself. least: the contrast asked for, where the
// outline is drawn so that it shows weaker than its colour.
QColor readableOutline(const QWidget* control, const QStyleOption& option, bool focusShown,
                       double least = contrast::kNonText);
