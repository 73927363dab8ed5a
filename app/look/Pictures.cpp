/*
 * Draws the program's icons with QPainter at run time instead of loading image files. Each picture
 * is a lambda that paints in a 32 by 32 design space, and drawn() replays it at five pixel sizes
 * under a scaling transform, collecting the results into one QIcon. Small shape helpers share the
 * constant colours and the outline pen and take their positions in that design space. A helper
 * leaves its last pen and brush set on the painter, so a later call in the same lambda that does
 * not set its own inherits them. mainImages assigns a picture to every index below Count,
 * tagStateImages appends its four in tag-state order, and programIcon builds one.
 */
#include "look/Pictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <functional>

namespace pictures {
namespace {

using Painter = std::function<void(QPainter&)>;

// Paints in a 32 x 32 design space and renders the sizes a tool bar, menu or list asks for.
QIcon drawn(const Painter& paint) {
    // Each size gets a fresh transparent pixmap and painter, so nothing carries over between
    // sizes; painting is ended before the pixmap goes to the icon.
    QIcon icon;
    for (int size : {16, 20, 24, 32, 48}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Maps design units to pixels: at 16 the factor is 0.5, so a 1.5 wide outline covers 0.75
        // pixel; at 48 it is 1.5.
        painter.scale(size / 32.0, size / 32.0);
        paint(painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

// The shared palette: helpers and pictures mix these constants with a few literal colours of their
// own.
const QColor kOutline(60, 60, 70);
const QColor kBlue(52, 101, 164);
const QColor kLightBlue(114, 159, 207);
const QColor kGreen(78, 154, 6);
const QColor kRed(204, 0, 0);
const QColor kOrange(245, 121, 0);
const QColor kYellow(237, 212, 0);
const QColor kPaper(250, 250, 245);
const QColor kMetal(186, 189, 182);
// A grey that stands out by about 3:1 from a light and from a dark background alike.
const QColor kMidGrey(136, 138, 133);

// Round caps and joins keep the corners of polygons and paths rounded instead of mitred.
QPen outline(qreal width = 1.5) {
    return QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A metal handle in a dark casing: the casing shows on a light background, the metal on a dark.
void handle(QPainter& p, const QPointF& from, const QPointF& to, qreal width) {
    // The order matters: the narrow metal line is drawn over the wide casing, so at width 5 a 2.25
    // wide metal strip sits inside a dark border on each side.
    p.setPen(QPen(kOutline, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
    p.setPen(QPen(kMetal, width * 0.45, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(from, to);
}

// The back of the folder is one path whose tab runs along top + 3 for 38% of the width, then
// slopes down to top + 6 at 45%. The lighter front starts 10 below the top and is drawn over it
// with the same 2 wide outline, which is still set.
void folder(QPainter& p, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.top() + 3);
    path.lineTo(r.left() + r.width() * 0.38, r.top() + 3);
    path.lineTo(r.left() + r.width() * 0.45, r.top() + 6);
    path.lineTo(r.right(), r.top() + 6);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setPen(outline(2));
    p.setBrush(QColor(252, 200, 80));
    p.drawPath(path);
    p.setBrush(QColor(253, 222, 130));
    p.drawRect(QRectF(r.left(), r.top() + 10, r.width(), r.height() - 10));
}

// Rules start 5 below the top and step by 4 while more than 2 above the bottom: for top 3 and
// bottom 29 that gives y = 8, 12, 16, 20 and 24, each inset 4 from the sides.
void page(QPainter& p, const QRectF& r) {
    p.setPen(outline());
    p.setBrush(kPaper);
    p.drawRect(r);
    // Lines dark enough to show a page on a white panel, where its paper does not.
    p.setPen(QPen(QColor(110, 110, 120), 1.5));
    for (qreal y = r.top() + 5; y < r.bottom() - 2; y += 4)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

// Two note heads with stems and a thick beam joining their tops; dx and dy shift the whole figure.
// It ends with a 4 wide pen in the note's colour still set.
void note(QPainter& p, const QColor& colour, qreal dx = 0, qreal dy = 0) {
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(5 + dx, 20 + dy, 9, 7));
    p.drawEllipse(QRectF(18 + dx, 17 + dy, 9, 7));
    p.setPen(QPen(colour, 2.2));
    p.drawLine(QPointF(13 + dx, 23 + dy), QPointF(13 + dx, 6 + dy));
    p.drawLine(QPointF(26 + dx, 20 + dy), QPointF(26 + dx, 3 + dy));
    p.setPen(QPen(colour, 4));
    p.drawLine(QPointF(13 + dx, 7 + dy), QPointF(26 + dx, 4 + dy));
}

// s scales the figure and x, y place it. The handle is drawn first, so the lens, filled with
// partly transparent blue, covers the handle's inner end.
void magnifier(QPainter& p, qreal x, qreal y, qreal s) {
    handle(p, QPointF(x + 14 * s, y + 14 * s), QPointF(x + 22 * s, y + 22 * s), 3.5 * s);
    p.setPen(QPen(kOutline, 2.5 * s));
    p.setBrush(QColor(200, 225, 250, 220));
    p.drawEllipse(QPointF(x + 9 * s, y + 9 * s), 8 * s, 8 * s);
}

// Qt measures arcs in sixteenths of a degree, counter-clockwise. Starting at 100° and sweeping
// 290° ends at 30°, which leaves a gap at the upper right; the triangle at the top has its base at
// the arc's start and points right, into that gap.
void arrowCircle(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(5, 5, 22, 22), 100 * 16, 290 * 16);
    QPolygonF head;
    head << QPointF(13, 1) << QPointF(21, 6) << QPointF(13, 11);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(head);
}

// Sixteen points, 22.5° apart, alternate between tooth radius 14 and root radius 10.5. Each point
// becomes two vertices 0.18 rad either side, which flattens the tops of the teeth. With the
// odd-even rule the 4.5 radius circle at the centre becomes a hole.
void gear(QPainter& p, const QColor& colour) {
    QPainterPath path;
    const QPointF c(16, 16);
    for (int i = 0; i < 16; ++i) {
        const qreal angle = i * M_PI / 8;
        const qreal r = (i % 2 == 0) ? 14 : 10.5;
        const QPointF a(c.x() + r * std::cos(angle - 0.18), c.y() + r * std::sin(angle - 0.18));
        const QPointF b(c.x() + r * std::cos(angle + 0.18), c.y() + r * std::sin(angle + 0.18));
        if (i == 0)
            path.moveTo(a);
        else
            path.lineTo(a);
        path.lineTo(b);
    }
    path.closeSubpath();
    path.addEllipse(c, 4.5, 4.5);
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(outline(1.6));
    p.setBrush(colour);
    p.drawPath(path);
}

// The font is one pixel less than the rectangle's height, for example 11 px in a 12 high badge.
// Its border is the badge's colour darkened by 140.
void badge(QPainter& p, const QRectF& r, const QColor& colour, const QString& text) {
    p.setPen(QPen(colour.darker(140), 1));
    p.setBrush(colour);
    p.drawRoundedRect(r, 3, 3);
    QFont font;
    font.setBold(true);
    font.setPixelSize(int(r.height() - 1));
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

// Both diagonals of r, in the given colour and width.
void cross(QPainter& p, const QColor& colour, const QRectF& r, qreal width) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// Centres the block in the 32 unit space: 2 cells of 11 with a gap of 3 span 25 and start at 3.5;
// 3 cells of 7 with a gap of 2.5 span 26 and start at 3.
void grid(QPainter& p, int cells, qreal cell, qreal gap) {
    p.setPen(outline(1));
    p.setBrush(kLightBlue);
    const qreal total = cells * cell + (cells - 1) * gap;
    const qreal origin = (32 - total) / 2;
    for (int row = 0; row < cells; ++row)
        for (int col = 0; col < cells; ++col)
            p.drawRect(
                QRectF(origin + col * (cell + gap), origin + row * (cell + gap), cell, cell));
}

// With columns there are two columns at x 2 and 17 with bars 6 long; without, one column at x 3
// with bars 20 long. Four rows are spaced 6.5 apart from y 4.5, and the grey bars have no outline.
void rows(QPainter& p, bool columns, bool withIcons) {
    for (int col = 0; col < (columns ? 2 : 1); ++col) {
        const qreal x = columns ? 2 + col * 15 : 3;
        for (int row = 0; row < 4; ++row) {
            const qreal y = 4.5 + row * 6.5;
            if (withIcons) {
                p.setPen(outline(1));
                p.setBrush(kLightBlue);
                p.drawRect(QRectF(x, y, 5, 5));
            }
            p.setPen(Qt::NoPen);
            p.setBrush(kMidGrey);
            p.drawRect(QRectF(x + 7, y + 1.25, columns ? 6 : 20, 2.5));
        }
    }
}

// A seven-point block arrow in the lower right: the shaft runs from x 14 to 24 and the head
// reaches x 31.
void arrowRight(QPainter& p, const QColor& colour) {
    QPolygonF arrow;
    arrow << QPointF(14, 18) << QPointF(24, 18) << QPointF(24, 13) << QPointF(31, 22)
          << QPointF(24, 31) << QPointF(24, 26) << QPointF(14, 26);
    p.setPen(outline(1));
    p.setBrush(colour);
    p.drawPolygon(arrow);
}

// A label pointed at its left end (2, 10), with its body from x 9 to 30 and y 3 to 17, and a white
// hole at (8, 10). Any text is centred in the part right of the hole; empty text draws only the
// shape.
void tag(QPainter& p, const QColor& colour, const QString& text) {
    QPainterPath path;
    path.moveTo(2, 10);
    path.lineTo(9, 3);
    path.lineTo(30, 3);
    path.lineTo(30, 17);
    path.lineTo(9, 17);
    path.closeSubpath();
    p.setPen(outline(1.2));
    p.setBrush(colour);
    p.drawPath(path);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 10), 2, 2);
    if (!text.isEmpty()) {
        QFont font;
        font.setBold(true);
        font.setPixelSize(12);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRectF(11, 3, 19, 14), Qt::AlignCenter, text);
    }
}

} // namespace

// The list starts with Count empty icons, and every slot is then assigned by its enum name, so the
// order of the statements below does not matter.
QList<QIcon> mainImages() {
    QList<QIcon> list(Count);
    list[Settings] = drawn([](QPainter& p) { gear(p, QColor(186, 189, 182)); });
    list[ClearList] = drawn([](QPainter& p) {
        page(p, QRectF(5, 3, 20, 26));
        cross(p, kRed, QRectF(15, 15, 13, 13), 4);
    });
    list[Find] = drawn([](QPainter& p) {
        note(p, kBlue, -2, 2);
        magnifier(p, 9, 9, 0.95);
    });
    list[Reload] = drawn([](QPainter& p) { arrowCircle(p, kGreen); });
    list[Folders] = drawn([](QPainter& p) { folder(p, QRectF(2, 5, 28, 22)); });
    list[TagPanel] = drawn([](QPainter& p) {
        tag(p, kBlue, QStringLiteral("ID3"));
        page(p, QRectF(6, 19, 22, 11));
    });
    list[Tools] = drawn([](QPainter& p) {
        // A handle with a round head. Where the two circles overlap, the odd-even rule leaves the
        // area unfilled, cutting a notch into the head.
        handle(p, QPointF(7, 25), QPointF(19, 13), 5);
        p.setPen(outline(1.2));
        p.setBrush(QColor(186, 189, 182));
        QPainterPath head;
        head.addEllipse(QPointF(22, 10), 8, 8);
        head.addEllipse(QPointF(26, 6), 4, 4);
        head.setFillRule(Qt::OddEvenFill);
        p.drawPath(head);
    });
    list[SearchPage] = drawn([](QPainter& p) {
        folder(p, QRectF(2, 4, 24, 20));
        magnifier(p, 10, 10, 0.9);
    });
    list[ListPage] = drawn([](QPainter& p) {
        page(p, QRectF(3, 3, 26, 26));
        note(p, kBlue, 4, 5);
    });
    list[LargeIcons] = drawn([](QPainter& p) { grid(p, 2, 11, 3); });
    list[SmallIcons] = drawn([](QPainter& p) { grid(p, 3, 7, 2.5); });
    list[ListStyle] = drawn([](QPainter& p) { rows(p, true, true); });
    list[Ready] = drawn([](QPainter& p) {
        p.setPen(QPen(kGreen.darker(130), 1.5));
        p.setBrush(kGreen);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF() << QPointF(9, 16) << QPointF(14, 21) << QPointF(23, 11));
    });
    // The four points go top left, top right, bottom left, bottom right, so the closed polygon
    // crosses itself and outlines an hourglass.
    list[Busy] = drawn([](QPainter& p) {
        p.setPen(QPen(kRed.darker(130), 1.5));
        p.setBrush(kRed);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        QPolygonF glass;
        glass << QPointF(10, 8) << QPointF(22, 8) << QPointF(10, 24) << QPointF(22, 24);
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(glass);
    });
    list[Report] = drawn([](QPainter& p) {
        p.setPen(outline(1));
        p.setBrush(kPaper);
        p.drawRect(QRectF(2, 4, 28, 24));
        p.setBrush(kLightBlue);
        p.drawRect(QRectF(2, 4, 28, 6));
        p.setPen(QPen(kOutline, 1.8));
        for (qreal y : {14.0, 19.0, 24.0}) {
            p.drawLine(QPointF(5, y), QPointF(14, y));
            p.drawLine(QPointF(17, y), QPointF(27, y));
        }
    });
    list[Play] = drawn([](QPainter& p) {
        QPolygonF triangle;
        triangle << QPointF(8, 4) << QPointF(28, 16) << QPointF(8, 28);
        p.setPen(outline(1.2));
        p.setBrush(kGreen);
        p.drawPolygon(triangle);
    });
    list[CopyFiles] = drawn([](QPainter& p) {
        // On whole pixels at 16 x 16, where lines between pixels grey the paper and the pages
        // fade into a white panel.
        page(p, QRectF(3, 2, 16, 20));
        // The second page is drawn after the first and 8 units lower and to the right, so it
        // covers part of it.
        page(p, QRectF(11, 10, 16, 20));
    });
    list[MoveFiles] = drawn([](QPainter& p) {
        page(p, QRectF(3, 2, 17, 22));
        arrowRight(p, kBlue);
    });
    list[DeleteFiles] = drawn([](QPainter& p) {
        p.setPen(outline(1.2));
        p.setBrush(QColor(186, 189, 182));
        p.drawRect(QRectF(8, 9, 16, 20));
        p.drawRect(QRectF(5, 5, 22, 4));
        p.drawRect(QRectF(13, 2, 6, 3));
        p.setPen(QPen(kOutline, 1.5));
        for (qreal x : {12.0, 16.0, 20.0})
            p.drawLine(QPointF(x, 12), QPointF(x, 26));
    });
    list[Rename] = drawn([](QPainter& p) {
        p.setPen(outline(1.2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2, 9, 28, 14));
        p.setPen(QPen(kOutline, 2));
        p.drawLine(QPointF(20, 6), QPointF(20, 26));
        p.drawLine(QPointF(17, 6), QPointF(23, 6));
        p.drawLine(QPointF(17, 26), QPointF(23, 26));
        p.setPen(QPen(kBlue, 2));
        p.drawLine(QPointF(5, 16), QPointF(15, 16));
    });
    list[PlayerPage] = drawn([](QPainter& p) {
        p.setPen(outline(1.2));
        p.setBrush(QColor(186, 189, 182));
        QPolygonF speaker;
        // Gray speaker body; the two arcs run from −60° to +60°, that is, on its right side.
        speaker << QPointF(3, 12) << QPointF(9, 12) << QPointF(17, 5) << QPointF(17, 27)
                << QPointF(9, 20) << QPointF(3, 20);
        p.drawPolygon(speaker);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kBlue, 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawArc(QRectF(13, 9, 10, 14), -60 * 16, 120 * 16);
        p.drawArc(QRectF(12, 4, 17, 24), -60 * 16, 120 * 16);
    });
    list[About] = drawn([](QPainter& p) {
        p.setPen(QPen(kBlue.darker(130), 1.5));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(3, 3, 26, 26));
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 9.5), 2.3, 2.3);
        p.drawRoundedRect(QRectF(14, 13.5, 4, 11), 1, 1);
    });
    list[Module] = drawn([](QPainter& p) {
        // A small computer: screen, stand and keyboard.
        p.setPen(outline(1.2));
        p.setBrush(QColor(186, 189, 182));
        p.drawRoundedRect(QRectF(4, 3, 24, 18), 2, 2);
        p.setBrush(kLightBlue);
        p.drawRect(QRectF(7, 6, 18, 12));
        p.setBrush(QColor(136, 138, 133));
        p.drawRect(QRectF(13, 21, 6, 3));
        p.setBrush(QColor(211, 215, 207));
        p.drawRoundedRect(QRectF(3, 24, 26, 5), 1.5, 1.5);
    });
    list[MiscPage] = drawn([](QPainter& p) {
        page(p, QRectF(4, 2, 20, 26));
        arrowRight(p, kOrange);
    });
    // A gray door with a red arrow drawn over it that reaches the right edge at x 30.
    list[Exit] = drawn([](QPainter& p) {
        p.setPen(outline(1.2));
        p.setBrush(QColor(136, 138, 133));
        p.drawRect(QRectF(4, 3, 15, 26));
        p.setBrush(QColor(239, 41, 41));
        QPolygonF arrow;
        arrow << QPointF(12, 13) << QPointF(21, 13) << QPointF(21, 8) << QPointF(30, 16)
              << QPointF(21, 24) << QPointF(21, 19) << QPointF(12, 19);
        p.drawPolygon(arrow);
    });
    // The note is moved 6 down so it sits below the label, which covers y 3 to 17.
    list[Tag1] = drawn([](QPainter& p) {
        tag(p, kBlue, QStringLiteral("V1"));
        note(p, kOutline, 0, 6);
    });
    list[Tag2] = drawn([](QPainter& p) {
        tag(p, kOrange, QStringLiteral("V2"));
        note(p, kOutline, 0, 6);
    });
    list[SaveTag] = drawn([](QPainter& p) {
        p.setPen(outline(1.2));
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(3, 3, 26, 26), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(8, 3, 16, 10));
        p.setBrush(QColor(186, 189, 182));
        p.drawRect(QRectF(8, 18, 16, 11));
    });
    list[RefreshAll] = drawn([](QPainter& p) {
        folder(p, QRectF(2, 6, 20, 16));
        // The arrow circle's design space shrinks to 24 units at offset 8, so its 5 to 27 circle
        // lands at about 11.75 to 28.25. The transform is not restored, but nothing is drawn after
        // it.
        p.translate(8, 8);
        p.scale(0.75, 0.75);
        arrowCircle(p, kGreen);
    });
    return list;
}

// Appended in the order no tag, ID3v1, ID3v2, both, so each index is the tag state. The list's own
// grey has the same value as kMidGrey.
QList<QIcon> tagStateImages() {
    QList<QIcon> list;
    const QColor grey(136, 138, 133);
    list.append(drawn([&](QPainter& p) { note(p, grey); }));
    list.append(drawn([](QPainter& p) {
        note(p, kBlue);
        badge(p, QRectF(1, 1, 13, 12), kBlue, QStringLiteral("1"));
    }));
    list.append(drawn([](QPainter& p) {
        note(p, kOrange);
        badge(p, QRectF(1, 1, 13, 12), kOrange, QStringLiteral("2"));
    }));
    // With both tags, two smaller 11 unit badges are stacked down the left side instead of one 13
    // by 12 badge.
    list.append(drawn([](QPainter& p) {
        note(p, kGreen);
        badge(p, QRectF(0, 0, 11, 11), kBlue, QStringLiteral("1"));
        badge(p, QRectF(0, 12, 11, 11), kOrange, QStringLiteral("2"));
    }));
    return list;
}

// A yellow rounded square with a blue note over it, rendered at the same five sizes as every other
// picture.
QIcon programIcon() {
    return drawn([](QPainter& p) {
        p.setPen(QPen(kBlue.darker(140), 1.2));
        p.setBrush(kYellow);
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        note(p, kBlue);
    });
}

} // namespace pictures
