#pragma once

#include <QProxyStyle>

// The flat menu look for Qt's menus: the items of a QMenu and a QMenuBar that use this style
// are measured and drawn by VRKMenuXp; everything else is left to the base style.
//
// apply() gives the style to a menu bar or a menu and to every submenu it has or gets later
// (setting the style directly does the same once the widget is polished). A menu bar must be
// drawn by Qt for the style to show: whoever installs the style on one switches the native
// menu bar off (QMenuBar::setNativeMenuBar(false)).
//
// Qt widens every item of a QMenu by the widest shortcut text after the style has given the
// item's size; the size given here leaves that much out, so that the items come out exactly as
// wide as the painter measures them, shortcut text included.
class MenuXpStyle : public QProxyStyle {
    Q_OBJECT

public:
    // The one style every flat menu shares, over the application style's base; it lives as
    // long as the application.
    static MenuXpStyle* instance();
    // Gives the shared style to a menu bar or menu and to all its submenus, now and later.
    static void apply(QWidget* menuOrBar);

    // Takes ownership of base; without one, Qt's default style for the desktop.
    explicit MenuXpStyle(QStyle* base = nullptr);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contentsSize,
                           const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

    using QProxyStyle::polish;
    using QProxyStyle::unpolish;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(QWidget* menuOrBar);
    // Follows the submenus of a menu bar or menu.
    void watch(QWidget* menuOrBar);
};
