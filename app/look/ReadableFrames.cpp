#include "look/ReadableFrames.h"

#include "look/Contrast.h"

#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// The colour the control sits on: that of the nearest ancestor that fills its background.
QColor backgroundBehind(const QWidget* control, QPalette::ColorGroup group) {
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(group, w->backgroundRole());
    }
    return control->palette().color(group, QPalette::Window);
}

// The shades the program's style (Fusion) frames with: the window colour darkened, or the
// highlight colour for the control with the focus.
QColor frameShade(const QStyleOption& option, bool focusShown) {
    return focusShown ? option.palette.color(QPalette::Highlight).darker(125)
                      : option.palette.color(QPalette::Window).darker(140);
}

void drawFrame(QWidget* control) {
    QStyleOption option;
    option.initFrom(control);
    const auto* box = qobject_cast<QCheckBox*>(control);
    // A check box shows its focus only after a key moved it there; the edits whenever they
    // have it.
    const bool focusShown = (option.state & QStyle::State_HasFocus) &&
                            (!box || (option.state & QStyle::State_KeyboardFocusChange));
    const QColor colour = contrast::readableOn(
        frameShade(option, focusShown),
        backgroundBehind(control, option.palette.currentColorGroup()), contrast::kNonText);

    QPainter painter(control);
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    if (box) {
        const QRect indicator =
            control->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, control);
        painter.drawRect(indicator.adjusted(0, 0, -1, -1));
    } else if (qobject_cast<QAbstractScrollArea*>(control)) {
        painter.drawRect(control->rect().adjusted(0, 0, -1, -1));
    } else {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawRoundedRect(QRectF(control->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
}

} // namespace

ReadableFrames::ReadableFrames(QObject* parent) : QObject(parent) {}

void ReadableFrames::watch(QWidget* control) {
    control->installEventFilter(this);
}

bool ReadableFrames::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Paint || !watched->isWidgetType())
        return false;
    // The control paints itself first; its frame is drawn over that.
    watched->event(event);
    drawFrame(static_cast<QWidget*>(watched));
    return true;
}
