/*
 * Redraws the frame of each watched edit on top of its own painting: the event filter lets the
 * control paint first, then strokes an outline in the colour readableOutline picks against what
 * lies behind it.
 */
#include "look/ReadableFrames.h"

#include "look/ReadableOutline.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QStyleOption>
#include <QWidget>

namespace {

void drawFrame(QWidget* control) {
    QStyleOption option;
    option.initFrom(control);
    // An edit shows its focus whenever it has it.
    const QColor colour =
        readableOutline(control, option, option.state.testFlag(QStyle::State_HasFocus));
    QPainter painter(control);
    painter.setPen(colour);
    painter.setBrush(Qt::NoBrush);
    // Scroll areas get a square one-pixel rectangle inside their edge; other edits get a rounded
    // one, shifted half a pixel so that the smoothed line falls on pixel centres.
    if (qobject_cast<QAbstractScrollArea*>(control)) {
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
    // Returning true keeps the paint event, already handled above, from being delivered a second
    // time.
    return true;
}
