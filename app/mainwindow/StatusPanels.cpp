/*
 * Draws the six status panels itself rather than placing child widgets in the bar. Each paint
 * walks the panels left to right, framing each cell, then draws the ready or busy icon in panel 1
 * and elided text in the others. A panel's left edge is the sum of the widths before it. Each
 * width is the design width scaled to the font, widened to fit any reserved text, and the last
 * panel stretches to the size grip. A text change repaints only its own panel, while a font change
 * rescales every width.
 */
#include "mainwindow/StatusPanels.h"

#include "mainwindow/DesignScale.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

StatusPanels::StatusPanels(QWidget* parent) : QStatusBar(parent) {
    updateScale();
    // The hint of panel 0 comes from the status tips the window receives.
    connect(this, &QStatusBar::messageChanged, this, [this] { update(); });
}

QString StatusPanels::panelText(int panel) const {
    // A panel out of range gives an empty string. Panel 0 shows the current status message over
    // its stored text while there is one.
    if (panel < 0 || panel >= int(texts_.size()))
        return {};
    if (panel == 0 && !currentMessage().isEmpty())
        return currentMessage();
    return texts_[panel];
}

void StatusPanels::setPanelText(int panel, const QString& text) {
    // An unchanged text returns early, so no repaint is scheduled for it.
    if (panel < 0 || panel >= int(texts_.size()) || texts_[panel] == text)
        return;
    texts_[panel] = text;
    update(panelRect(panel));
}

void StatusPanels::reserveRoom(int panel, const QString& widestText) {
    if (panel < 0 || panel >= int(widest_.size()))
        return;
    widest_[panel] = widestText;
    // The whole bar is repainted, because a wider panel moves every panel to its right.
    update();
}

void StatusPanels::setReady(bool ready) {
    ready_ = ready;
    update(panelRect(1));
}

void StatusPanels::setPictures(const QIcon& readyPicture, const QIcon& busyPicture) {
    readyPicture_ = readyPicture;
    busyPicture_ = busyPicture;
    update(panelRect(1));
}

void StatusPanels::updateScale() {
    scale_ = designScale(fontMetrics());
    setMinimumHeight(qMax(22, fontMetrics().height() + 8));
    update();
}

void StatusPanels::changeEvent(QEvent* event) {
    QStatusBar::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateScale();
}

namespace {

// Between a panel's edge and its text: the frame and the text's margins, and two pixels for
// the rounding of a text's width.
constexpr int kTextMargins = 1 + 4 + 3 + 1 + 2;

} // namespace

int StatusPanels::panelWidth(int panel) const {
    if (panel == 1)
        return kWidths[1]; // the picture's panel keeps its size
    const int needed = widest_[panel].isEmpty()
                           ? 0
                           : fontMetrics().horizontalAdvance(widest_[panel]) + kTextMargins;
    // For example, at scale 1.25 panel 2 is 120 × 1.25 + 0.5 = 150.5, truncated to 150, unless its
    // reserved text plus the 11 margin pixels is wider.
    return std::max(int(kWidths[panel] * scale_ + 0.5), needed);
}

QRect StatusPanels::panelRect(int panel) const {
    int left = 0;
    for (int i = 0; i < panel; ++i)
        left += panelWidth(i);
    int width = panelWidth(panel);
    if (panel == int(kWidths.size()) - 1) {
        // The last panel runs to the size grip.
        const int grip = isSizeGripEnabled() ? height() : 0;
        width = qMax(width, this->width() - left - grip);
    }
    return QRect(left, 0, width, height());
}

QRect StatusPanels::textRect(int panel) const {
    // Insets of 5 on the left and 4 on the right; with the 2 rounding pixels they make up the 11
    // of kTextMargins.
    return panelRect(panel).adjusted(1 + 4, 2, -1 - 3, -1);
}

QString StatusPanels::shownText(int panel) const {
    return fontMetrics().elidedText(panelText(panel), Qt::ElideRight, textRect(panel).width());
}

void StatusPanels::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    for (int panel = 0; panel < int(kWidths.size()); ++panel) {
        // The cell is inset from the panel's rectangle, and both the style's frame and the
        // Mid-coloured outline are drawn on it.
        const QRect cell = panelRect(panel).adjusted(1, 2, -1, -1);
        frame.rect = cell;
        style()->drawPrimitive(QStyle::PE_FrameStatusBarItem, &frame, &painter, this);
        painter.setPen(QPen(palette().color(QPalette::Mid)));
        painter.drawRect(cell.adjusted(0, 0, -1, -1));
        if (panel == 1) {
            const QIcon& picture = ready_ ? readyPicture_ : busyPicture_;
            // The icon is at most 16 pixels square and 2 less than the cell's smaller side. For
            // example, an 18 by 19 cell gives min(16, 18 − 2) = 16.
            const int side = qMin(16, qMin(cell.width(), cell.height()) - 2);
            const QRect place(cell.center().x() - side / 2 + 1, cell.center().y() - side / 2 + 1,
                              side, side);
            picture.paint(&painter, place, Qt::AlignCenter);
            continue;
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(textRect(panel), Qt::AlignVCenter | Qt::AlignLeft, shownText(panel));
    }
}
