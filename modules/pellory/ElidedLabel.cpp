/*
 * Paints one line of plain text cut in the middle to the width the layout gives, and offers the
 * whole text as a tool tip only when it was cut. Both size hints ignore the text, so a long name
 * never widens the window. Painting and the tool tip both go through shownText, so they agree.
 */
#include "ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace pellory {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

QSize ElidedLabel::sizeHint() const {
    return minimumSizeHint();
}

QSize ElidedLabel::minimumSizeHint() const {
    // One line high; as narrow as "…" with the margins, whatever the text.
    const QMargins m = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + m.left() + m.right() +
                2 * margin(),
            fontMetrics().height() + m.top() + m.bottom() + 2 * margin()};
}

QString ElidedLabel::shownText() const {
    // This is the same room paintEvent draws in: the contents width less the margin on each side.
    const int room = contentsRect().width() - 2 * margin();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, room);
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        if (shownText() != text())
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect room =
        contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    painter.drawText(room, int(alignment()) | Qt::TextSingleLine, shownText());
}

} // namespace pellory
