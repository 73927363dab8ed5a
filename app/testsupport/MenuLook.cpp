/*
 * Checks that the program's menus and menu bar are laid out and drawn by the flat menu painter.
 * Each action is turned into a MenuXpItem with the caption and shortcut Qt would show. VRKMenuXp
 * then measures it with the menu font, and the result is compared with the geometry Qt gave the
 * action. Grabbed pixels confirm the painter drew the frame and the icon bar.
 */
#include "testsupport/MenuLook.h"

#include "menuxp/FontTextMeasurer.h"
#include "menuxp/MenuXpStyle.h"
#include "menuxp/VRKMenuXp.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

#include <vector>

namespace menulook {

namespace {

// An item as Qt shows it: the shortcut after a tab in the text, or the action's own.
MenuXpItem shownItem(const QAction* action, Opened opened) {
    MenuXpItem item;
    item.separator = action->isSeparator();
    const QString text = action->text();
    const qsizetype tab = text.indexOf(QLatin1Char('\t'));
    // "Open\tCtrl+O" becomes caption "Open" and shortcut "Ctrl+O"; a shortcut written in the text
    // takes precedence over the action's own.
    if (tab >= 0) {
        item.caption = text.left(tab);
        item.shortcut = text.mid(tab + 1);
    } else {
        item.caption = text;
        if (opened == Opened::FromMenuBar || action->isShortcutVisibleInContextMenu())
            item.shortcut = action->shortcut().toString(QKeySequence::NativeText);
    }
    return item;
}

std::string nameOf(const QWidget& widget, const QAction* action = nullptr) {
    // Failure messages name the menu and, when given, the action's text.
    QString name = widget.objectName();
    if (action)
        name += QLatin1Char(' ') + action->text();
    return name.toStdString();
}

} // namespace

QSize painterItemSize(const QMenu& menu, const QAction* action, Opened opened) {
    std::vector<MenuXpItem> items;
    for (const QAction* each : menu.actions())
        items.push_back(shownItem(each, opened));
    return VRKMenuXp::XpMeasureItem(shownItem(action, opened), items,
                                    FontTextMeasurer(VRKMenuXp::menuFont(), &menu));
}

void expectPainterLook(QMenu& menu, Opened opened) {
    ASSERT_TRUE(menu.isVisible()) << nameOf(menu);
    EXPECT_EQ(menu.style(), MenuXpStyle::instance()) << nameOf(menu);
    const QImage drawn = menu.grab().toImage();
    EXPECT_EQ(drawn.pixelColor(0, 0), QColor(0x80, 0x80, 0x80)) << nameOf(menu) << " frame";
    // Items start at 1, below the one-pixel frame, and stack without gaps; width keeps the last
    // measured item's width.
    int top = 1;
    int width = 0;
    for (QAction* action : menu.actions()) {
        if (!action->isVisible())
            continue;
        const QRect place = menu.actionGeometry(action);
        // Qt leaves out a separator at either end or after another one.
        if (action->isSeparator() && place.isEmpty() && menu.separatorsCollapsible())
            continue;
        const QSize size = painterItemSize(menu, action, opened);
        EXPECT_EQ(place.size(), size) << nameOf(menu, action);
        EXPECT_EQ(place.topLeft(), QPoint(1, top)) << nameOf(menu, action);
        // The icon bar, between the picture (or check box) and the text.
        EXPECT_EQ(drawn.pixelColor(place.left() + 21, place.top() + 1), QColor(0xCF, 0xD8, 0xDD))
            << nameOf(menu, action);
        top += size.height();
        width = size.width();
    }
    // The frame adds one pixel on each side. Two items 22 high end with top at 45, so the menu
    // must be 46 high.
    EXPECT_EQ(menu.size(), QSize(width + 2, top + 1)) << nameOf(menu);
}

void expectPainterLook(const QMenuBar& bar) {
    EXPECT_FALSE(bar.isNativeMenuBar());
    EXPECT_EQ(bar.style(), MenuXpStyle::instance());
    const FontTextMeasurer text(VRKMenuXp::menuFont(), &bar);
    // The bar's height is the menu font's text height plus 6, the same for every item.
    const int height = text.height() + 6;
    int left = 0;
    for (QAction* action : bar.actions()) {
        if (!action->isVisible())
            continue;
        MenuXpItem item;
        item.caption = action->text();
        const QRect place = bar.actionGeometry(action);
        EXPECT_EQ(place.size(), VRKMenuXp::XpMeasureBarItem(item, height, text))
            << nameOf(bar, action);
        EXPECT_EQ(place.topLeft(), QPoint(left, 0)) << nameOf(bar, action);
        // Items follow one another from the left edge with no gap between them.
        left += place.width();
    }
    EXPECT_EQ(bar.height(), height);
}

} // namespace menulook
