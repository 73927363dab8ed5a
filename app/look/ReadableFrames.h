#pragma once

#include <QObject>

class QWidget;

// The frames of edit fields and the boxes of check boxes, drawn again over the style's own
// drawing in a colour that stands out from the background behind them by the guidelines'
// non-text contrast. The style draws them in a shade of the palette's window colour, which
// nearly vanishes on a panel of the base colour (on a dark palette, entirely). Where the style's
// shade has the contrast already, it is drawn again as it is.
class ReadableFrames : public QObject {
    Q_OBJECT

public:
    explicit ReadableFrames(QObject* parent);

    // An edit (line edit, combo box, spin box, text edit) or a check box, from now on.
    void watch(QWidget* control);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
