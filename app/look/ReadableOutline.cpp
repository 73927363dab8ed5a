#include "look/ReadableOutline.h"

#include "look/Contrast.h"

#include <QAbstractItemView>
#include <QStyleOption>
#include <QWidget>

namespace {

// The colour the control sits on: inside an item view its viewport's, elsewhere that of the
// nearest ancestor that fills its background.
QColor backgroundBehind(const QWidget* control, QPalette::ColorGroup group) {
    if (const auto* view = qobject_cast<const QAbstractItemView*>(control)) {
        const QWidget* viewport = view->viewport();
        return viewport->palette().color(group, viewport->backgroundRole());
    }
    for (const QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (w->autoFillBackground() || w->isWindow())
            return w->palette().color(group, w->backgroundRole());
    }
    return control ? control->palette().color(group, QPalette::Window) : QColor(Qt::white);
}

} // namespace

QColor readableOutline(const QWidget* control, const QStyleOption& option, bool focusShown,
                       double least) {
    // The shades the program's style (Fusion) frames with.
    const QColor shade = focusShown ? option.palette.color(QPalette::Highlight).darker(125)
                                    : option.palette.color(QPalette::Window).darker(140);
    return contrast::readableOn(
        shade, backgroundBehind(control, option.palette.currentColorGroup()), least);
}
