#include "menuxp/MenuXpStyle.h"
#include "menuxp/FontTextMeasurer.h"
#include "menuxp/VRKMenuXp.h"

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace VRKMenuXp;

namespace {

MenuXpItem item(const QString& caption, const QString& shortcut = {}) {
    MenuXpItem result;
    result.caption = caption;
    result.shortcut = shortcut;
    return result;
}

FontTextMeasurer measurerFor(const QWidget& widget) {
    return FontTextMeasurer(menuFont(), &widget);
}

// The size the painter gives each item of a menu of these items.
QSize painterSize(const QWidget& widget, const std::vector<MenuXpItem>& items, int index) {
    return XpMeasureItem(items[index], items, measurerFor(widget));
}

} // namespace

TEST(MenuXpStyle, MenuItemsGetThePaintersSizes) {
    QMenu menu;
    MenuXpStyle::apply(&menu);
    QAction* copy = menu.addAction("&Kopírovať");
    QAction* move = menu.addAction("&Presunúť");
    QAction* line = menu.addSeparator();
    QAction* cancel = menu.addAction("&Zrušiť");
    const std::vector<MenuXpItem> items = {
        item("&Kopírovať"), item("&Presunúť"), {}, item("&Zrušiť")};

    const QSize itemSize = painterSize(menu, items, 0);
    EXPECT_EQ(itemSize, QSize(129, 22)); // short captions: the narrowest menu
    EXPECT_EQ(menu.actionGeometry(copy).size(), itemSize);
    EXPECT_EQ(menu.actionGeometry(move).size(), itemSize);
    EXPECT_EQ(menu.actionGeometry(line).size(), QSize(129, 7));
    EXPECT_EQ(menu.actionGeometry(cancel).size(), itemSize);
    // Items start inside a one-pixel frame and follow each other without gaps.
    EXPECT_EQ(menu.actionGeometry(copy).topLeft(), QPoint(1, 1));
    EXPECT_EQ(menu.actionGeometry(line).top(), 1 + 2 * 22);
    EXPECT_EQ(menu.sizeHint(), QSize(129 + 2, 3 * 22 + 7 + 2));
}

TEST(MenuXpStyle, ShortcutColumnIsNotAddedTwice) {
    // Shortcuts given after a tab (as the main window's proxy items carry them) and as the
    // action's own shortcut: either way the width is the painter's, shortcut text included.
    QMenuBar bar;
    bar.setNativeMenuBar(false);
    MenuXpStyle::apply(&bar);
    QMenu* menu = bar.addMenu("&Aplikácia");
    QAction* about = menu->addAction("&O programe...");
    menu->addSeparator();
    QAction* settings = menu->addAction("&Nastavenia...");
    settings->setShortcut(QKeySequence("Ctrl+N"));
    QAction* refresh = menu->addAction("&Aktualizovať ktorýkoľvek priečinok\tCtrl+R");
    const QString settingsKeys = QKeySequence("Ctrl+N").toString(QKeySequence::NativeText);
    const std::vector<MenuXpItem> items = {item("&O programe..."),
                                           {},
                                           item("&Nastavenia...", settingsKeys),
                                           item("&Aktualizovať ktorýkoľvek priečinok", "Ctrl+R")};

    const QSize itemSize = painterSize(*menu, items, 0);
    ASSERT_GT(itemSize.width(), 129); // the long caption decides
    for (QAction* a : {about, settings, refresh})
        EXPECT_EQ(menu->actionGeometry(a).size(), itemSize) << a->text().toStdString();
    EXPECT_EQ(menu->sizeHint().width(), itemSize.width() + 2);
}

TEST(MenuXpStyle, ContextMenuShortcutsFollowWhatQtShows) {
    QMenu menu;
    MenuXpStyle::apply(&menu);
    QAction* find = menu.addAction("Vyhľadať súbory MP3 vo všetkých priečinkoch");
    find->setShortcut(QKeySequence(Qt::Key_F3));
    for (bool shown : {true, false}) {
        find->setShortcutVisibleInContextMenu(shown);
        const std::vector<MenuXpItem> items = {item(
            find->text(), shown ? find->shortcut().toString(QKeySequence::NativeText) : QString())};
        EXPECT_EQ(menu.actionGeometry(find).size(), painterSize(menu, items, 0)) << shown;
    }
}

TEST(MenuXpStyle, MenuBarItemsGetThePaintersSizes) {
    QMenuBar bar;
    bar.setNativeMenuBar(false);
    MenuXpStyle::apply(&bar);
    QMenu* application = bar.addMenu("&Aplikácia");
    QMenu* file = bar.addMenu("&Súbor");
    const FontTextMeasurer text = measurerFor(bar);
    const int height = text.height() + 6;
    const QRect first = bar.actionGeometry(application->menuAction());
    const QRect second = bar.actionGeometry(file->menuAction());
    EXPECT_EQ(first.size(), XpMeasureBarItem(item("&Aplikácia"), height, text));
    EXPECT_EQ(second.size(), XpMeasureBarItem(item("&Súbor"), height, text));
    EXPECT_EQ(first.topLeft(), QPoint(0, 0));
    EXPECT_EQ(second.topLeft(), QPoint(first.width(), 0));
    EXPECT_EQ(bar.sizeHint().height(), height);
}

// The bar takes the palette's button colour, and its captions the text colour that goes with
// it: on a dark desktop the captions are light. The drop-down menus keep their fixed colours.
TEST(MenuXpStyle, MenuBarReadsOnLightAndDarkPalettes) {
    const struct {
        const char* name;
        QColor face, text;
    } cases[] = {
        {"light", QColor(0xEF, 0xEF, 0xEF), Qt::black},
        {"dark", QColor(0x35, 0x35, 0x35), QColor(0xF0, 0xF0, 0xF0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QMenuBar bar;
        bar.setNativeMenuBar(false);
        MenuXpStyle::apply(&bar);
        QPalette palette = bar.palette();
        palette.setColor(QPalette::Button, c.face);
        palette.setColor(QPalette::ButtonText, c.text);
        palette.setColor(QPalette::Window, c.face);
        palette.setColor(QPalette::WindowText, c.text);
        bar.setPalette(palette);
        QMenu* application = bar.addMenu("&Aplikácia");
        application->addAction("&O programe...");
        bar.resize(300, bar.sizeHint().height());
        const QImage image = bar.grab().toImage();
        const QRect item = bar.actionGeometry(application->menuAction());
        EXPECT_EQ(image.pixel(item.x() + 1, item.y() + 1), c.face.rgb());
        EXPECT_EQ(image.pixel(290, 1), c.face.rgb()); // the empty rest of the bar
        // Text pixels lie on the side of the face that the text colour is on; none on the
        // other side, where black on a dark face would be.
        const int face = qGray(c.face.rgb());
        const bool lightText = qGray(c.text.rgb()) > face;
        int towardText = 0, away = 0;
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x <= item.right(); ++x) {
                const int grey = qGray(image.pixel(x, y));
                if (std::abs(grey - face) > 64)
                    ++((grey > face) == lightText ? towardText : away);
            }
        EXPECT_GT(towardText, 20);
        EXPECT_EQ(away, 0);

        // The drop-down stays white with black text.
        application->setPalette(palette);
        const QImage menu = application->grab().toImage();
        const QRect about = application->actionGeometry(application->actions().first());
        EXPECT_EQ(menu.pixel(about.x() + 100, about.y() + 1), qRgb(255, 255, 255));
        int dark = 0;
        for (int x = about.left() + 34; x < about.left() + 100; ++x)
            for (int y = about.top(); y <= about.bottom(); ++y)
                dark += qGray(menu.pixel(x, y)) < 64;
        EXPECT_GT(dark, 20);
    }
}

TEST(MenuXpStyle, SubmenusNowAndLaterGetTheStyle) {
    QMenuBar bar;
    bar.setNativeMenuBar(false);
    QMenu* before = bar.addMenu("&List");
    QMenu* nested = before->addMenu("Hľadať");
    MenuXpStyle::apply(&bar);
    QMenu* after = bar.addMenu("&Zobraziť");
    QMenu* nestedLater = after->addMenu("Zobraziť");
    for (QMenu* menu : {before, nested, after, nestedLater})
        EXPECT_EQ(menu->style(), MenuXpStyle::instance()) << menu->title().toStdString();

    // A submenu given to an action already in a menu.
    QMenu later("Nástroje");
    QAction* tools = before->addAction("&Nástroje");
    tools->setMenu(&later);
    EXPECT_EQ(later.style(), MenuXpStyle::instance());

    // Setting the style directly: the submenus follow once the bar is polished.
    QMenuBar direct;
    direct.setNativeMenuBar(false);
    QMenu* file = direct.addMenu("&Súbor");
    direct.setStyle(MenuXpStyle::instance());
    direct.ensurePolished();
    QMenu* view = direct.addMenu("&Zobraziť");
    EXPECT_EQ(file->style(), MenuXpStyle::instance());
    EXPECT_EQ(view->style(), MenuXpStyle::instance());

    // Other menus keep the application's style.
    QMenu other;
    EXPECT_NE(other.style(), MenuXpStyle::instance());
}

TEST(MenuXpStyle, DisabledItemsCanBeHighlighted) {
    QMenu menu;
    MenuXpStyle::apply(&menu);
    menu.addAction("&Kopírovať");
    QAction* move = menu.addAction("&Presunúť");
    move->setEnabled(false);
    menu.setActiveAction(move);
    EXPECT_EQ(menu.activeAction(), move);
}

TEST(MenuXpStyle, MenuIsDrawnFlat) {
    QMenu menu;
    MenuXpStyle::apply(&menu);
    QAction* copy = menu.addAction("&Kopírovať");
    menu.addSeparator();
    menu.addAction("&Zrušiť");
    const QImage image = menu.grab().toImage();
    ASSERT_EQ(image.size(), menu.sizeHint());
    const QRect first = menu.actionGeometry(copy);
    EXPECT_EQ(image.pixel(0, 0), qRgb(0x80, 0x80, 0x80)); // the frame
    EXPECT_EQ(image.pixel(first.x() + 5, first.y() + 5), qRgb(0xCF, 0xD8, 0xDD));
    EXPECT_EQ(image.pixel(first.x() + 100, first.y() + 1), qRgb(255, 255, 255));
    // The separator's line.
    EXPECT_EQ(image.pixel(first.x() + 40, first.bottom() + 4), qRgb(0xC0, 0xC0, 0xC0));
}

TEST(MenuXpStyle, OtherOptionsDrawNothing) {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    const QImage before = image;
    QStyleOption plain;
    plain.rect = image.rect();
    {
        QPainter painter(&image);
        MenuXpStyle::instance()->drawControl(QStyle::CE_MenuItem, &plain, &painter);
        MenuXpStyle::instance()->drawControl(QStyle::CE_MenuBarItem, &plain, &painter);
    }
    EXPECT_EQ(image, before);
    // Sizes of such options are the base style's.
    const QSize contents(10, 10);
    EXPECT_EQ(MenuXpStyle::instance()->sizeFromContents(QStyle::CT_MenuItem, &plain, contents),
              MenuXpStyle::instance()->baseStyle()->sizeFromContents(QStyle::CT_MenuItem, &plain,
                                                                     contents));
}

TEST(MenuXpStyle, MenuFontAsksForTahomaEight) {
    const QFont font = menuFont();
    EXPECT_EQ(font.family(), "Tahoma");
    EXPECT_EQ(font.pointSize(), 8);
    EXPECT_FALSE(font.bold());
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    // Whatever face the system matches it with is a real one.
    EXPECT_FALSE(QFontInfo(font).family().isEmpty());
}
