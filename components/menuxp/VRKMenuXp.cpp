#include "menuxp/VRKMenuXp.h"

#include "iniout/PropertyText.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace VRKMenuXp {

namespace {

QColor colour(qint32 number) {
    return propertytext::colorFromNumber(number);
}

// The drawing primitives work like the original platform's: a rectangle excludes its right
// and bottom edges, and a line leaves out its end point. QPainter's own outlines and lines
// include them, so the exact pixels are placed here.

void fill(QPainter& canvas, int left, int top, int right, int bottom, const QColor& colour) {
    if (right > left && bottom > top)
        canvas.fillRect(QRect(left, top, right - left, bottom - top), colour);
}

// A rectangle with a one-pixel pen: the outline on its outermost pixels, the brush inside.
void rectangle(QPainter& canvas, int left, int top, int right, int bottom, const QColor& pen,
               const QColor& brush) {
    fill(canvas, left, top, right, bottom, pen);
    fill(canvas, left + 1, top + 1, right - 1, bottom - 1, brush);
}

void roundRectangle(QPainter& canvas, int left, int top, int right, int bottom, const QColor& pen,
                    const QColor& brush) {
    if (right - left < 2 || bottom - top < 2)
        return;
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, false);
    canvas.setPen(QPen(pen, 0));
    canvas.setBrush(brush);
    // Corners of a 6 x 6 ellipse.
    canvas.drawRoundedRect(QRect(left, top, right - left - 1, bottom - top - 1), 3, 3);
    canvas.restore();
}

// Each segment from one point to the next, the last point left out.
void polyline(QPainter& canvas, std::initializer_list<QPoint> points, const QColor& colour) {
    const QPoint* from = points.begin();
    for (const QPoint* to = from + 1; to < points.end(); from = to++) {
        const int dx = std::abs(to->x() - from->x());
        const int dy = -std::abs(to->y() - from->y());
        const int sx = from->x() < to->x() ? 1 : -1;
        const int sy = from->y() < to->y() ? 1 : -1;
        int error = dx + dy;
        for (QPoint p = *from; p != *to;) {
            canvas.fillRect(p.x(), p.y(), 1, 1, colour);
            const int twice = 2 * error;
            if (twice >= dy) {
                error += dy;
                p.rx() += sx;
            }
            if (twice <= dx) {
                error += dx;
                p.ry() += sy;
            }
        }
    }
}

// Text with its cell's top-left corner at (x, y), as plain text on a transparent background.
void text(QPainter& canvas, int x, int y, const QString& text, const QColor& colour) {
    canvas.setPen(colour);
    canvas.drawText(QPoint(x, y + canvas.fontMetrics().ascent()), text);
}

// The caption as drawn, and the position (from 1) of the letter that its first single "&"
// marks; 0 when there is none. As in every Qt menu text, "&&" is one "&" that marks nothing:
// texts that must show as they are (module titles) come with their "&" doubled.
struct Accelerator {
    QString caption;
    int position = 0;
};

Accelerator accelerator(const QString& caption) {
    Accelerator result;
    bool marked = false;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const bool ampersand = caption[i] == QLatin1Char('&');
        if (ampersand && i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
            result.caption += QLatin1Char('&');
            ++i;
        } else if (ampersand && !marked) {
            marked = true;
            result.position = int(result.caption.size()) + 1;
        } else {
            result.caption += caption[i];
        }
    }
    return result;
}

// Underlines the letter at position p of the caption drawn at x; a "&" at the caption's end
// marks no letter.
void underline(QPainter& canvas, const Accelerator& acc, int x, int y, const QColor& colour) {
    if (acc.position < 1 || acc.position > acc.caption.size())
        return;
    const QFontMetrics metrics = canvas.fontMetrics();
    const int start = x + metrics.horizontalAdvance(acc.caption.left(acc.position - 1));
    const int letter = metrics.horizontalAdvance(acc.caption.mid(acc.position - 1, 1));
    fill(canvas, start, y, start + letter, y + 1, colour);
}

// The arrow of an item that opens a submenu, at the item's right edge: the original platform
// draws it over the item after the painter.
void submenuArrow(QPainter& canvas, int right, int top, int height, const QColor& colour) {
    const int middle = top + height / 2;
    for (int column = 0; column < 4; ++column)
        fill(canvas, right - 12 + column, middle - 3 + column, right - 11 + column,
             middle + 4 - column, colour);
}

} // namespace

QFont menuFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

QSize XpMeasureItem(const MenuXpItem& item, std::span<const MenuXpItem> menuItems,
                    const TextMeasurer& text) {
    int widest = -1;
    for (const MenuXpItem& each : menuItems)
        widest = std::max(widest, text.width(each.caption + each.shortcut));
    const int room = widest < 0 ? 0 : widest + 34;
    return {std::max(room, 100) + 29, item.separator ? kSeparatorHeight : kItemHeight};
}

void XpDrawItem(QPainter& canvas, const QRect& rect, const MenuXpItem& item, bool selected) {
    const int left = rect.x();
    const int top = rect.y();
    const int right = rect.x() + rect.width();
    const int bottom = rect.y() + rect.height();
    const int barEnd = left + kIconBarWidth;

    fill(canvas, left, top, right, bottom, colour(kIconBar));
    fill(canvas, barEnd, top, right, bottom, colour(kItemBack));
    if (item.separator) {
        fill(canvas, left + 30, top + 3, right - 2, top + 4, colour(kSilver));
        return;
    }
    if (selected)
        roundRectangle(canvas, left + 24, top + 1, right - 1, bottom - 1, colour(kNavy),
                       colour(kHighlight));

    if (item.checked && item.subItemCount == 0) {
        rectangle(canvas, left + 1, top + 2, left + 21, bottom - 2, colour(kNavy),
                  colour(kHighlight));
        if (item.image.isNull()) {
            const auto at = [left, top](int x, int y) { return QPoint(left + x, top + y); };
            polyline(canvas, {at(6, 11), at(8, 13), at(15, 6)}, colour(kBlack));
            polyline(canvas, {at(5, 11), at(8, 14), at(16, 6)}, colour(kBlack));
            polyline(canvas, {at(5, 12), at(8, 15), at(16, 7)}, colour(kItemBack));
        }
    }

    const Accelerator acc = accelerator(item.caption);
    const int shortcutWidth = canvas.fontMetrics().horizontalAdvance(item.shortcut);
    if (item.isDefault) {
        text(canvas, left + 35, top + 5, acc.caption, colour(kSilver));
        text(canvas, right - shortcutWidth - 4, top + 5, item.shortcut, colour(kSilver));
    }
    const QColor textColour =
        selected ? colour(item.enabled ? kNavy : kGrey) : colour(item.enabled ? kBlack : kSilver);
    text(canvas, left + 34, top + 4, acc.caption, textColour);
    text(canvas, right - shortcutWidth - 5, top + 4, item.shortcut, textColour);
    underline(canvas, acc, left + 34, top + 3 + canvas.fontMetrics().height(), textColour);

    if (item.subItemCount > 0)
        submenuArrow(canvas, right, top, rect.height(), textColour);
    if (!item.image.isNull())
        item.image.paint(&canvas, QRect(left + 3, top + 3, 16, 16));
}

QSize XpMeasureBarItem(const MenuXpItem& item, int height, const TextMeasurer& text) {
    return {text.width(item.caption) + 2 * text.averageCharWidth(), height};
}

void XpDrawBarItem(QPainter& canvas, const QRect& rect, const MenuXpItem& item, bool selected,
                   const QColor& buttonFace, const QColor& buttonText) {
    const int top = rect.y();
    const int bottom = rect.y() + rect.height();
    fill(canvas, rect.x(), top, rect.x() + rect.width(), bottom, buttonFace);
    const int left = rect.x() + 2;
    const int right = rect.x() + rect.width() - 2;
    if (selected)
        roundRectangle(canvas, left, top, right, bottom, colour(kNavy), colour(kHighlight));

    const Accelerator acc = accelerator(item.caption);
    text(canvas, left + 5, top + 2, acc.caption, selected ? colour(kNavy) : buttonText);
    const QColor enabledLine = selected ? colour(kBlack) : buttonText;
    underline(canvas, acc, left + 5, top + 1 + canvas.fontMetrics().height(),
              item.enabled ? enabledLine : colour(kSilver));
}

} // namespace VRKMenuXp
