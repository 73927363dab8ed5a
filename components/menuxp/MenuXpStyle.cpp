#include "menuxp/MenuXpStyle.h"

#include "menuxp/FontTextMeasurer.h"
#include "menuxp/VRKMenuXp.h"

#include "iniout/PropertyText.h"

#include <QActionEvent>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>
#include <QWidgetAction>

#include <algorithm>
#include <vector>

namespace {

// QMenu fills in the style option of each of its actions, but only for itself (the function is
// protected); the width of one item depends on all items of its menu.
struct MenuOptionReader : QMenu {
    static QStyleOptionMenuItem optionOf(const QMenu* menu, const QAction* action) {
        QStyleOptionMenuItem option;
        (menu->*&MenuOptionReader::initStyleOption)(&option, action);
        return option;
    }
};

MenuXpItem itemOf(const QStyleOptionMenuItem& option) {
    MenuXpItem item;
    // A menu item's text carries its shortcut text after a tab.
    const qsizetype tab = option.text.indexOf(QLatin1Char('\t'));
    item.caption = tab < 0 ? option.text : option.text.left(tab);
    if (tab >= 0)
        item.shortcut = option.text.mid(tab + 1);
    item.image = option.icon;
    item.enabled = option.state.testFlag(QStyle::State_Enabled);
    item.isDefault = option.menuItemType == QStyleOptionMenuItem::DefaultItem;
    item.checked = option.checkType != QStyleOptionMenuItem::NotCheckable && option.checked;
    item.separator = option.menuItemType == QStyleOptionMenuItem::Separator;
    // The option tells only whether the item opens a submenu, not how many items that has.
    item.subItemCount = option.menuItemType == QStyleOptionMenuItem::SubMenu ? 1 : 0;
    return item;
}

QColor buttonFace(const QStyleOption& option) {
    return option.palette.color(QPalette::Active, QPalette::Button);
}

// The text colour that goes with the bar's button face.
QColor buttonText(const QStyleOption& option) {
    return option.palette.color(QPalette::Active, QPalette::ButtonText);
}

// The size of a drop-down item with its width less the shortcut column that QMenu adds to every
// item afterwards: the widest text after a tab among its visible items, in the menu's own font.
QSize itemSizeBeforeShortcutColumn(const MenuXpItem& item, const QMenu& menu,
                                   const TextMeasurer& text) {
    std::vector<MenuXpItem> items;
    int shortcutColumn = 0;
    const QFontMetrics menuMetrics = menu.fontMetrics();
    for (const QAction* action : menu.actions()) {
        items.push_back(itemOf(MenuOptionReader::optionOf(&menu, action)));
        // QMenu lays out a widget action's widget by the widget's own size.
        if (action->isVisible() && !action->isSeparator() &&
            !qobject_cast<const QWidgetAction*>(action))
            shortcutColumn =
                std::max(shortcutColumn, menuMetrics.horizontalAdvance(items.back().shortcut));
    }
    const QSize size = VRKMenuXp::XpMeasureItem(item, items, text);
    // QMenu drops an item whose size is empty.
    return {std::max(1, size.width() - shortcutColumn), size.height()};
}

QString applicationStyleKey() {
    const QStyle* style = QApplication::style();
    if (const auto* proxy = qobject_cast<const QProxyStyle*>(style))
        style = proxy->baseStyle();
    return style ? style->name() : QString();
}

} // namespace

MenuXpStyle* MenuXpStyle::instance() {
    static QPointer<MenuXpStyle> shared;
    if (!shared) {
        shared = new MenuXpStyle(QStyleFactory::create(applicationStyleKey()));
        shared->setParent(QCoreApplication::instance());
    }
    return shared;
}

MenuXpStyle::MenuXpStyle(QStyle* base) : QProxyStyle(base) {}

void MenuXpStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    switch (element) {
    case CE_MenuItem:
    case CE_MenuBarItem: {
        // Anything but a menu item's option is drawn as nothing.
        const auto* menuItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (!menuItem)
            return;
        const bool selected = menuItem->state.testFlag(State_Selected);
        painter->save();
        painter->setFont(VRKMenuXp::menuFont());
        if (element == CE_MenuItem)
            VRKMenuXp::XpDrawItem(*painter, menuItem->rect, itemOf(*menuItem), selected);
        else
            VRKMenuXp::XpDrawBarItem(*painter, menuItem->rect, itemOf(*menuItem), selected,
                                     buttonFace(*option), buttonText(*option));
        painter->restore();
        return;
    }
    case CE_MenuEmptyArea:
        painter->fillRect(option->rect, propertytext::colorFromNumber(VRKMenuXp::kItemBack));
        return;
    case CE_MenuBarEmptyArea:
        painter->fillRect(option->rect, buttonFace(*option));
        return;
    default:
        QProxyStyle::drawControl(element, option, painter, widget);
    }
}

void MenuXpStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    switch (element) {
    case PE_PanelMenu:
        painter->fillRect(option->rect, propertytext::colorFromNumber(VRKMenuXp::kItemBack));
        return;
    case PE_FrameMenu: {
        // A thin grey line around the white items.
        const QRect& r = option->rect;
        const QColor line = propertytext::colorFromNumber(VRKMenuXp::kGrey);
        painter->fillRect(QRect(r.left(), r.top(), r.width(), 1), line);
        painter->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), line);
        painter->fillRect(QRect(r.left(), r.top(), 1, r.height()), line);
        painter->fillRect(QRect(r.right(), r.top(), 1, r.height()), line);
        return;
    }
    default:
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
}

QSize MenuXpStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                    const QSize& contentsSize, const QWidget* widget) const {
    const auto* menuItem = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    switch (type) {
    case CT_MenuItem: {
        if (!menuItem)
            break;
        const FontTextMeasurer text(VRKMenuXp::menuFont(), widget);
        const MenuXpItem item = itemOf(*menuItem);
        if (const auto* menu = qobject_cast<const QMenu*>(widget))
            return itemSizeBeforeShortcutColumn(item, *menu, text);
        // Without its menu the item is measured as a menu of its own.
        return VRKMenuXp::XpMeasureItem(item, {&item, 1}, text);
    }
    case CT_MenuBarItem: {
        if (!menuItem)
            break;
        const FontTextMeasurer text(VRKMenuXp::menuFont(), widget);
        // A menu bar is as high as its font plus 6 pixels: 19 for an 8-point Tahoma.
        return VRKMenuXp::XpMeasureBarItem(itemOf(*menuItem), text.height() + 6, text);
    }
    case CT_Menu:
    case CT_MenuBar:
        // No room beyond the items and the frame.
        return contentsSize;
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

int MenuXpStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                             const QWidget* widget) const {
    switch (metric) {
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
    case PM_MenuVMargin:
    case PM_MenuBarPanelWidth:
    case PM_MenuBarHMargin:
    case PM_MenuBarVMargin:
    case PM_MenuBarItemSpacing:
        return 0;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int MenuXpStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                           QStyleHintReturn* returnData) const {
    // The highlight may rest on a disabled item, which is drawn in its own grey.
    if (hint == SH_Menu_AllowActiveAndDisabled)
        return 1;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void MenuXpStyle::apply(QWidget* menuOrBar) {
    instance()->adopt(menuOrBar);
}

void MenuXpStyle::adopt(QWidget* menuOrBar) {
    if (menuOrBar->style() != this)
        menuOrBar->setStyle(this);
    watch(menuOrBar);
}

void MenuXpStyle::polish(QWidget* widget) {
    QProxyStyle::polish(widget);
    if (qobject_cast<QMenu*>(widget) || qobject_cast<QMenuBar*>(widget))
        watch(widget);
}

void MenuXpStyle::unpolish(QWidget* widget) {
    widget->removeEventFilter(this);
    QProxyStyle::unpolish(widget);
}

bool MenuXpStyle::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged) {
        if (QMenu* submenu = QMenu::menuInAction(static_cast<QActionEvent*>(event)->action()))
            adopt(submenu);
    }
    return QProxyStyle::eventFilter(watched, event);
}

void MenuXpStyle::watch(QWidget* menuOrBar) {
    // Installing the filter again does not install it twice.
    menuOrBar->installEventFilter(this);
    for (const QAction* action : menuOrBar->actions())
        if (QMenu* submenu = QMenu::menuInAction(action); submenu && submenu->style() != this)
            adopt(submenu);
}
