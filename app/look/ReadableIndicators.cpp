#include "look/ReadableIndicators.h"

#include "look/Contrast.h"
#include "look/ReadableOutline.h"

#include <QPainter>
#include <QPen>
#include <QStyleOption>

ReadableIndicators::ReadableIndicators(QStyle* base) : QProxyStyle(base) {}

void ReadableIndicators::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                       QPainter* painter, const QWidget* widget) const {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_IndicatorCheckBox && element != PE_IndicatorRadioButton)
        return;
    // The focus shows on a box only after a key moved it there.
    const bool focusShown =
        (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange);
    painter->save();
    painter->setBrush(Qt::NoBrush);
    if (element == PE_IndicatorCheckBox) {
        painter->setPen(readableOutline(widget, *option, focusShown));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    } else {
        // A circle is smoothed along its curve, which weakens it: two pixels wide, and a
        // colour of text's contrast.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(readableOutline(widget, *option, focusShown, contrast::kReadable), 2));
        painter->drawEllipse(QRectF(option->rect).adjusted(1, 1, -1, -1));
    }
    painter->restore();
}
