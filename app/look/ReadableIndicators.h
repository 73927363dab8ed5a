#pragma once

#include <QProxyStyle>

// The program's style over Fusion: the boxes of check boxes and the circles of radio buttons,
// in windows, dialogs, modules and item views alike, keep an outline that stands out from what
// they sit on (readableOutline). Fusion fills them with the base colour inside a shade of the
// window colour, which on a dark palette nearly vanishes.
class ReadableIndicators : public QProxyStyle {
public:
    explicit ReadableIndicators(QStyle* base);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
};
