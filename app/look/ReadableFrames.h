#pragma once

#include <QObject>

class QWidget;

// The frames of edit fields, drawn again over the style's own drawing in a colour that stands
// out from the background behind them (readableOutline). The style draws them in a shade of the
// palette's window colour, which nearly vanishes on a panel of the base colour (on a dark
// palette, entirely). The boxes of check boxes are the program style's (ReadableIndicators).
class ReadableFrames : public QObject {
    Q_OBJECT

public:
    explicit ReadableFrames(QObject* parent);

    // An edit (line edit, combo box, spin box, text edit), from now on.
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
