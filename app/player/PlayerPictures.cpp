/*
 * Draws the player's six pictures in code: three figures on a 16-unit grid, each bevelled once in
 * a dark and once in a bright colour, in the order of the Index enumeration.
 */
#include "player/PlayerPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace playerpictures {
namespace {

QPainterPath playFigure() {
    QPainterPath path;
    path.moveTo(4, 2);
    path.lineTo(13, 8);
    path.lineTo(4, 14);
    path.closeSubpath();
    return path;
}

QPainterPath pauseFigure() {
    QPainterPath path;
    path.addRect(3, 2, 4, 12);
    // Two bars 4 wide with a 2-unit gap between them.
    path.addRect(9, 2, 4, 12);
    return path;
}

QPainterPath stopFigure() {
    QPainterPath path;
    path.addRect(3, 3, 10, 10);
    return path;
}

// The figure in its colour, its edge lit from the top left and shaded at the bottom right.
QIcon bevelled(const QPainterPath& figure, const QColor& colour) {
    QIcon icon;
    // Each icon holds a 16 and a 32-pixel picture; scaling lets the same 16-unit paths fill both.
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size / 16.0, size / 16.0);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour.darker(250));
        // Shadow first, then highlight, then the figure over both: only the offset copies' edges
        // stay visible, darker down-right and lighter up-left.
        painter.drawPath(figure.translated(0.8, 0.8));
        painter.setBrush(colour.lighter(160));
        painter.drawPath(figure.translated(-0.6, -0.6));
        painter.setBrush(colour);
        painter.drawPath(figure);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QList<QIcon> images() {
    return {
        bevelled(playFigure(), QColor(0, 128, 0)),    // dark green
        bevelled(playFigure(), QColor(0, 255, 0)),    // bright green
        bevelled(pauseFigure(), QColor(0, 0, 128)),   // navy
        bevelled(pauseFigure(), QColor(0, 255, 255)), // aqua
        bevelled(stopFigure(), QColor(128, 0, 0)),    // maroon
        bevelled(stopFigure(), QColor(255, 0, 0)),    // red
    };
}

} // namespace playerpictures
