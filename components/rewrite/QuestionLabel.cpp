/*
 * Draws a plain-text question wrapped over the label's width, shortening only the path part in its
 * middle when the whole text is taller than the contents rectangle. setQuestion stores the three
 * parts and puts the full text into text() and the tool tip. paintEvent draws shownText, which
 * measures each candidate with heightOf under the same wrapping option, so measured and drawn
 * lines break alike. The size hints ask for no width and one line, so the owner sets the size and
 * the text adapts to it.
 */
#include "rewrite/QuestionLabel.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

namespace {

// Paths often have no blank to wrap at: a word too long for a line breaks anywhere.
QTextOption wrapping() {
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

} // namespace

QuestionLabel::QuestionLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    // Ignored horizontally: the label takes whatever width the layout gives. Fixed vertically: the
    // height stays at the hint or at a height set from outside.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void QuestionLabel::setQuestion(const QString& before, const QString& path, const QString& after) {
    before_ = before;
    path_ = path;
    after_ = after;
    // text() always keeps the whole question; shownText tests it first.
    setText(before + path + after);
    setToolTip(text());
}

int QuestionLabel::heightOf(const QString& text, int width) const {
    QTextLayout layout(text, font());
    layout.setTextOption(wrapping());
    qreal height = 0;
    layout.beginLayout();
    // Every line gets the full width and goes below the previous one; createLine returns an
    // invalid line once the text is used up.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    // Rounded up, so a fractional last line still asks for its extra pixel.
    return qCeil(height);
}

QString QuestionLabel::shownText() const {
    const QRect room = contentsRect();
    if (heightOf(text(), room.width()) <= room.height())
        return text();
    // The longest middle-shortened path with which the whole question still fits.
    const QFontMetrics metrics = fontMetrics();
    const auto shortened = [&](int pathWidth) {
        return before_ + metrics.elidedText(path_, Qt::ElideMiddle, pathWidth) + after_;
    };
    // Binary search over the path's pixel width. fits starts at the width of the ellipsis alone
    // and is never tested; tooWide starts at the full path, which cannot fit because the whole
    // text did not. E.g. 10 and 300 test 155, then 82 or 227, until the two differ by at most 1.
    int fits = metrics.horizontalAdvance(QStringLiteral("…"));
    int tooWide = metrics.horizontalAdvance(path_);
    while (tooWide - fits > 1) {
        const int width = (fits + tooWide) / 2;
        if (heightOf(shortened(width), room.width()) <= room.height())
            fits = width;
        else
            tooWide = width;
    }
    // If no tested width fit, the path is shortened to the ellipsis width.
    return shortened(fits);
}

QSize QuestionLabel::sizeHint() const {
    // Equal to the minimum, so the label never asks for more than one line.
    return minimumSizeHint();
}

QSize QuestionLabel::minimumSizeHint() const {
    // The window gives the width; the text adapts to it, never the other way round.
    return {0, fontMetrics().height()};
}

void QuestionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QRectF(contentsRect()), shownText(), wrapping());
}
