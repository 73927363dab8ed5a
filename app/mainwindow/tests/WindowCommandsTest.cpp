// The main window's small commands through the real window, as a user reaches them: the flat
// look of its menus and of the folder panel's drop menu, the about box from "&Aplikácia",
// Ctrl+L and Ctrl+Tab.
#include "about/TAboutF.h"
#include "about/tests/CloseActions.h"
#include "folder/TFolderF.h"
#include "mainwindow/TF1.h"
#include "menuxp/MenuXpStyle.h"
#include "player/TPlayerF.h"
#include "player/tests/FakeMediaEngine.h"
#include "tagpanel/TTagF.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/MenuLook.h"
#include "testsupport/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

using menulook::expectPainterLook;
using menulook::Opened;
using namespace Qt::StringLiterals;

namespace {

class WindowCommands : public ListWindowFixture {
protected:
    void SetUp() override {
        ListWindowFixture::SetUp();
        searchFolderAloneUnsorted();
    }

    void listTwoFiles() {
        addMp3(u"a.mp3"_s);
        addMp3(u"b.mp3"_s);
        search(music());
        ASSERT_EQ(main->listView()->model()->lineCount(), 2);
    }

    // A click on the menu bar's title of a drop-down.
    void openFromBar(QMenu* menu) {
        const QRect title = main->menuBar()->actionGeometry(menu->menuAction());
        QTest::mouseClick(main->menuBar(), Qt::LeftButton, {}, title.center());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 10000))
            << menu->title().toStdString();
    }

    // The submenu of an open menu, opened from the keyboard.
    static void openSubmenu(QMenu* menu, QMenu* submenu) {
        menu->setActiveAction(submenu->menuAction());
        QTest::keyClick(menu, Qt::Key_Right);
        ASSERT_TRUE(QTest::qWaitFor([submenu] { return submenu->isVisible(); }, 10000))
            << submenu->title().toStdString();
    }

    // The list's pop-up menu, as a right click on the list opens it.
    void openListPopup() {
        QWidget* viewport = main->listView()->reportView()->viewport();
        const QPoint at = viewport->rect().center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &click);
        ASSERT_TRUE(
            QTest::qWaitFor([this] { return parts::menu(main, "ViewPopup")->isVisible(); }, 10000));
    }

    static void closeMenus() {
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

    // The about box while one exists.
    static TAboutF* aboutBox() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<TAboutF*>(window))
                return box;
        }
        return nullptr;
    }

    // Chooses "&O programe..." in "&Aplikácia" as the user does and acts on the about box once
    // it shows; returns the box that was shown.
    QPointer<TAboutF> aboutFromMenu(const std::function<void(TAboutF&)>& act) {
        QPointer<TAboutF> shown;
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            TAboutF* box = aboutBox();
            if (!box || !box->isVisible())
                return;
            watch.stop();
            shown = box;
            act(*box);
        });
        watch.start();
        openFromBar(parts::menu(main, "AplikaciaM"));
        const QRect item =
            parts::menu(main, "AplikaciaM")->actionGeometry(parts::action(main, "About"));
        QTest::mouseClick(parts::menu(main, "AplikaciaM"), Qt::LeftButton, {}, item.center());
        // A box that act left open is closed, and the test fails.
        if (TAboutF* box = aboutBox()) {
            ADD_FAILURE() << "the box stayed open";
            box->close();
        }
        return shown;
    }

    // Ctrl plus a key where the keyboard is now, as the user presses it.
    static void pressCtrl(Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, Qt::ControlModifier);
    }

    static void giveFocus(QWidget* widget) {
        widget->activateWindow();
        widget->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([widget] { return widget->hasFocus(); }, 10000))
            << widget->objectName().toStdString();
    }
};

TEST_F(WindowCommands, TheMenuBarAndEveryDropDownAreMeasuredAndDrawnByThePainter) {
    listTwoFiles();
    ASSERT_TRUE(parts::menu(main, "ID3Tag")->menuAction()->isVisible()); // the tag panel is shown
    expectPainterLook(*main->menuBar());
    for (QMenu* menu : {parts::menu(main, "AplikaciaM"), parts::menu(main, "SuborM"),
                        parts::menu(main, "ListM"), parts::menu(main, "ZobrazitM"),
                        parts::menu(main, "ToolsM"), parts::menu(main, "ID3Tag")}) {
        openFromBar(menu);
        expectPainterLook(*menu, Opened::FromMenuBar);
        if (menu == parts::menu(main, "ListM")) {
            // The column search menu, filled from the visible columns as the menu opens.
            ASSERT_FALSE(parts::menu(main, "SearchM")->actions().isEmpty());
            openSubmenu(menu, parts::menu(main, "SearchM"));
            expectPainterLook(*parts::menu(main, "SearchM"), Opened::FromMenuBar);
        }
        closeMenus();
    }
    // The items the tag panel added and the proxies with their short cuts are the painter's
    // too (the widest caption with its short cut decides the width).
    EXPECT_GT(parts::menu(main, "ID3Tag")->actions().size(), 3);
    EXPECT_TRUE(parts::menu(main, "AplikaciaM")->actions().at(3)->text().endsWith(u"\tCtrl+R"_s));
}

TEST_F(WindowCommands, TheListsPopUpAndTheFolderPanelsDropMenuAreDrawnByThePainter) {
    listTwoFiles();
    openListPopup();
    expectPainterLook(*parts::menu(main, "ViewPopup"), Opened::AsContextMenu);
    QMenu* styles = parts::menu(main, "ViewPopup")->actions().at(0)->menu();
    ASSERT_NE(styles, nullptr);
    for (QMenu* submenu : {styles, parts::menu(main, "SearchP"), parts::menu(main, "ToolsP")}) {
        openSubmenu(parts::menu(main, "ViewPopup"), submenu);
        expectPainterLook(*submenu, Opened::AsContextMenu);
        submenu->close();
    }
    closeMenus();

    QMenu* dropMenu = parts::find<QMenu>(folderPanel, "Pmenu1");
    dropMenu->popup(main->mapToGlobal(QPoint(100, 100)));
    ASSERT_TRUE(QTest::qWaitFor([dropMenu] { return dropMenu->isVisible(); }, 10000));
    expectPainterLook(*dropMenu, Opened::AsContextMenu);
    EXPECT_EQ(dropMenu->actionGeometry(dropMenu->actions().at(0)).size(), QSize(129, 22));
    closeMenus();
    // The tree's own menu keeps the desktop's look.
    EXPECT_NE(parts::find<QMenu>(folderPanel, "PMenu")->style(), MenuXpStyle::instance());
}

TEST_F(WindowCommands, TheAboutBoxOpensFromTheMenuClosesByEscEnterOrOkAndIsNewEachTime) {
    for (const auto& c : abouttest::closeActions()) {
        bool modal = false;
        const QPointer<TAboutF> shown = aboutFromMenu([&](TAboutF& box) {
            modal = QApplication::activeModalWidget() == &box;
            EXPECT_EQ(box.parent(), nullptr) << c.name;
            c.act(box);
        });
        EXPECT_TRUE(modal) << c.name;
        // Freed once closed: the next showing builds a new one.
        EXPECT_TRUE(shown.isNull()) << c.name;
        EXPECT_EQ(aboutBox(), nullptr) << c.name;
    }
}

TEST_F(WindowCommands, CtrlLGivesTheKeyboardToTheListInEveryViewStyle) {
    listTwoFiles();
    clickLine(0); // the tag panel's fields take the keyboard while they show a file
    auto* tagField = tagPanel->findChild<QLineEdit*>(u"T1E1"_s);
    ASSERT_NE(tagField, nullptr);
    const struct {
        const char* from;
        QAction* style;
        QWidget* focus;
    } cases[] = {
        {"the folder tree", parts::action(main, "ReportX"), folderTree()},
        {"a tag field", parts::action(main, "ReportX"), tagField},
        {"a tag field, icons", parts::action(main, "IconX"), tagField},
        {"the folder tree, list", parts::action(main, "ListX"), folderTree()},
    };
    for (const auto& c : cases) {
        c.style->trigger();
        giveFocus(c.focus);
        pressCtrl(Qt::Key_L);
        EXPECT_TRUE(main->listView()->currentView()->hasFocus()) << c.from;
    }
}

TEST_F(WindowCommands, CtrlTabBringsTheShownPlayerToTheFront) {
    listTwoFiles();
    auto* player = new TPlayerF(program(), *main, new FakeMediaEngine);
    // While the player is not shown the keys do nothing.
    giveFocus(main->listView()->currentView());
    pressCtrl(Qt::Key_Tab);
    EXPECT_FALSE(player->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), main);

    clickLine(0);
    parts::action(main, "PlayX")->trigger();
    ASSERT_TRUE(player->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main; }, 10000));

    auto* tagField = tagPanel->findChild<QLineEdit*>(u"T1E1"_s);
    for (QWidget* from : {main->listView()->currentView(), static_cast<QWidget*>(tagField)}) {
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        giveFocus(from);
        pressCtrl(Qt::Key_Tab);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == player; }, 10000))
            << from->objectName().toStdString();
    }
}

} // namespace
