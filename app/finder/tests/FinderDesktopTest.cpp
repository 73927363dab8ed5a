// The search window on a desktop with a window manager, which maps and activates windows in its
// own time: folders chosen one after another, each search over in a few milliseconds.
#include "config/TConfigF.h"
#include "finder/TFinderF.h"
#include "mainwindow/TF1.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/WindowParts.h"

#include "ProcessMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QTest>
#include <QTreeView>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace {

class FinderDesktopTest : public ListWindowFixture {
protected:
    void SetUp() override {
        ListWindowFixture::SetUp();
        searchFolderAloneUnsorted();
    }
};

// The search window took the keyboard while a search ran. Asked for before the window manager
// had mapped the window, the activation was carried out after the search had hidden it again:
// the keyboard stayed with a window nobody sees, and the folder tree answered no key until
// another window took the keyboard.
TEST_F(FinderDesktopTest, TheKeyboardComesBackToTheFolderTreeAfterEveryQuickSearch) {
    addMp3(u"Full/a.mp3"_s);
    addMp3(u"Full/b.mp3"_s);
    ASSERT_TRUE(QDir().mkpath(music(u"Empty"_s)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTreeView* tree = folderTree();
    for (int round = 0; round < 30; ++round) {
        const QString folder = music(round % 2 == 0 ? u"Full"_s : u"Empty"_s);
        clickFolder(folder);
        ASSERT_EQ(program().currentFolder(), folder + u'/') << "round " << round;
        ASSERT_FALSE(finder->isVisible());
        const bool back = QTest::qWaitFor(
            [&] {
                return QGuiApplication::focusWindow() == main->windowHandle() &&
                       QApplication::focusWidget() == tree;
            },
            3000);
        ASSERT_TRUE(back) << "round " << round << ": the keyboard is with "
                          << (QGuiApplication::focusWindow() == finder->windowHandle()
                                  ? "the hidden search window"
                                  : "another window");
    }
    // The user's keys move the tree again.
    ASSERT_EQ(program().currentFolder(), music(u"Empty/"_s));
    QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down);
    EXPECT_EQ(program().currentFolder(), music(u"Full/"_s));
}

// The keyboard stays with the main window while a search runs, and its Esc stops the search.
TEST_F(FinderDesktopTest, TheMainWindowKeepsTheKeyboardAndItsEscStopsTheSearch) {
    parts::find<QCheckBox>(config, "SubDirCH")->setChecked(true);
    for (int f = 0; f < 40; ++f)
        addMp3(QStringLiteral("Tree/F%1/a.mp3").arg(f, 3, 10, QLatin1Char('0')));
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    int folders = 0;
    QWindow* keyboard = nullptr;
    bool shown = false;
    platform::setProcessMessagesHook([&] {
        if (!program().list().scanning() || ++folders != 5)
            return;
        // The window manager has had time to map the search window.
        shown = QTest::qWaitForWindowExposed(finder);
        keyboard = QGuiApplication::focusWindow();
        QTest::keyClick(keyboard, Qt::Key_Escape);
    });
    search(music(u"Tree/"_s));
    platform::setProcessMessagesHook({});
    EXPECT_TRUE(shown);
    EXPECT_EQ(keyboard, main->windowHandle()) << "the search window took the keyboard";
    EXPECT_GT(main->listView()->model()->entries().size(), 0);
    EXPECT_LT(main->listView()->model()->entries().size(), 40) << "Esc did not stop the search";
    EXPECT_FALSE(program().list().busy());
}

} // namespace
