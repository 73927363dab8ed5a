#include "about/BevelPanel.h"

#include <QPainter>

namespace {

const QColor kHighlight(255, 255, 255);
const QColor kShadow(128, 128, 128);

// One ring of a bevel: the top and left edges in one colour, the bottom and right in the other.
void bevel(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

} // namespace

BevelPanel::BevelPanel(const QColor& colour, QWidget* parent) : QWidget(parent), colour_(colour) {
    setContentsMargins(2, 2, 2, 2);
}

void BevelPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    bevel(painter, rect(), kHighlight, kShadow);
    bevel(painter, rect().adjusted(1, 1, -1, -1), kShadow, kHighlight);
}
