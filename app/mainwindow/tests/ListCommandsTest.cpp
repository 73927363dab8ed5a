// The main window's commands on the whole list: sorting by a clicked header, selecting all,
// emptying and reloading, the view styles, and the settings dialog's rebuild of the columns.
#include "config/ColumnEditorList.h"
#include "config/TConfigF.h"
#include "list/DisplayText.h"
#include "list/FieldTable.h"
#include "mainwindow/StatusPanels.h"
#include "mainwindow/TF1.h"
#include "tagpanel/TTagF.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/WindowParts.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

class ListCommandsTest : public ListWindowFixture {
protected:
    void SetUp() override {
        ListWindowFixture::SetUp();
        searchFolderAloneUnsorted();
        parts::find<QCheckBox>(config, "ChEditID3")->setChecked(false);
        // title, artist, track, bytes of audio: each column kind orders them differently.
        struct File {
            const char* name;
            QString title, artist, track;
            int bytes;
        } files[] = {
            {"1.mp3", u"delta"_s, u"Ema"_s, u"10"_s, 3000},
            {"2.mp3", u"Alfa"_s, u"ema"_s, u"9"_s, 120000},
            {"3.mp3", u"Čaj"_s, u"Dano"_s, u"3/12"_s, 9000},
            {"4.mp3", u"beta"_s, u"Zoe"_s, u"x"_s, 1500},
            {"5.mp3", u"Cena"_s, u"Adam"_s, u"2"_s, 40000},
        };
        for (const File& f : files) {
            tagfiles::Tag2 tag;
            tag.title = f.title;
            tag.artist = f.artist;
            tag.track = f.track;
            addMp3(u"L/"_s + QLatin1String(f.name), {}, tag, f.bytes);
        }
        search(music(u"L/"_s));
        ASSERT_EQ(main->listView()->model()->lineCount(), 5);
    }

    void clickHeader(int column) {
        QHeaderView* header = main->listView()->reportView()->header();
        const QPoint at(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    }

    QStringList titles() const { return columnCells(0); }
};

TEST_F(ListCommandsTest, AClickOnAHeaderSortsByThatColumnAscendingEveryTime) {
    struct Case {
        int kind;
        QStringList titles;
    } cases[] = {
        // Letters a to z fold; "Č" (a CP1250 byte above the letters) comes last.
        {1, {u"Alfa"_s, u"beta"_s, u"Cena"_s, u"delta"_s, u"Čaj"_s}},
        // Equal artists ("Ema", "ema") are ordered by the first column.
        {2, {u"Cena"_s, u"Čaj"_s, u"Alfa"_s, u"delta"_s, u"beta"_s}},
        // By size in bytes, whatever the grouping looks like.
        {13, {u"beta"_s, u"delta"_s, u"Čaj"_s, u"Cena"_s, u"Alfa"_s}},
    };
    for (const Case& c : cases) {
        const int column = columnOf(TagFieldCaptions[size_t(c.kind - 1)]);
        ASSERT_GE(column, 0);
        clickHeader(column);
        EXPECT_EQ(program().list().sortColumn(), column);
        EXPECT_EQ(titles(), c.titles) << "kind " << c.kind;
        clickHeader(column); // a second click sorts the same way again
        EXPECT_EQ(titles(), c.titles) << "kind " << c.kind << ", second click";
        expectConsistentList();
    }
    // Tracks sort as numbers; "3/12" and "x" read as 0 and come first, in any order.
    clickHeader(columnOf(TagFieldCaptions[11]));
    const QStringList byTrack = titles();
    EXPECT_EQ(byTrack.mid(2), (QStringList{u"Cena"_s, u"Alfa"_s, u"delta"_s}));
    EXPECT_EQ(QSet<QString>(byTrack.begin(), byTrack.begin() + 2),
              (QSet<QString>{u"Čaj"_s, u"beta"_s}));
}

TEST_F(ListCommandsTest, AfterASortSelectedLineIsTheLineOfTheShownFile) {
    // The user clicks the line of "delta", then Ctrl+clicks two more: the tag panel keeps
    // showing "delta", the first selected.
    const int delta = int(titles().indexOf(u"delta"_s));
    clickLine(delta, {});
    ASSERT_EQ(program().list().panelLine(), delta);
    clickLine(int(titles().indexOf(u"Alfa"_s)), Qt::ControlModifier);
    clickLine(int(titles().indexOf(u"beta"_s)), Qt::ControlModifier);
    clickHeader(0);
    EXPECT_EQ(titles()[program().list().panelLine()], u"delta"_s);
    EXPECT_NE(program().list().panelLine(), main->listView()->firstSelected());
}

TEST_F(ListCommandsTest, CtrlASelectsAllAndF2EmptiesTheList) {
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(main->listView()->selectedCount(), 5);
    EXPECT_TRUE(main->statusPanels()->ready());
    press(Qt::Key_F2);
    EXPECT_EQ(main->listView()->model()->lineCount(), 0);
    EXPECT_TRUE(main->listView()->model()->entries().isEmpty());
    EXPECT_FALSE(parts::action(main, "DelListX")->isEnabled());
    EXPECT_FALSE(parts::action(main, "ReFreshX")->isEnabled());
    press(Qt::Key_A, Qt::ControlModifier); // nothing to select
    EXPECT_EQ(main->listView()->selectedCount(), 0);
    EXPECT_TRUE(main->statusPanels()->ready());
}

// The tag panel shows no file that has left the list: the panel would otherwise offer to edit,
// refresh and save a file the user can no longer see.
TEST_F(ListCommandsTest, EmptyingReloadingOrReplacingTheListLeavesThePanelEmpty) {
    for (const int key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F3}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        search(music(u"L/"_s));
        clickLine(0);
        ASSERT_EQ(tagPanel->shownFile(), main->listView()->model()->fileNameOf(0));
        ASSERT_FALSE(parts::find<QLineEdit>(tagPanel, "T2E1")->text().isEmpty());
        press(key); // F3: a search of the same folder, which replaces the list
        EXPECT_TRUE(tagPanel->shownFile().isEmpty());
        EXPECT_TRUE(parts::find<QLineEdit>(tagPanel, "T2E1")->text().isEmpty());
        EXPECT_TRUE(parts::find<QLineEdit>(tagPanel, "FileN")->text().isEmpty());
        EXPECT_FALSE(parts::find<QStackedWidget>(tagPanel, "nbook")->isEnabled());
        parts::find<QAction>(tagPanel, "ReFresh1X")->trigger();
        EXPECT_TRUE(parts::find<QLineEdit>(tagPanel, "T2E1")->text().isEmpty());
        EXPECT_EQ(program().list().panelLine(), -1);
    }
}

TEST_F(ListCommandsTest, F4ReadsEveryFileAgainInFilelistOrder) {
    clickHeader(0);
    ASSERT_NE(titles()[0], u"delta"_s);
    // A file changed on disk since the search.
    tagfiles::Tag2 tag;
    tag.title = u"Nové"_s;
    tagfiles::writeTag2(main->listView()->model()->entries()[0], tag);
    press(Qt::Key_F4);
    EXPECT_EQ(titles(), (QStringList{u"Nové"_s, u"Alfa"_s, u"Čaj"_s, u"beta"_s, u"Cena"_s}));
    EXPECT_FALSE(program().list().busy());
    expectConsistentList();
}

TEST_F(ListCommandsTest, SpaceMovesToTheTagPanelsFirstEditWhileThePanelShows) {
    QTreeView* view = main->listView()->reportView();
    clickLine(0);
    ASSERT_TRUE(tagPanel->isVisible());
    for (QAction* page : {parts::action(main, "ID31"), parts::action(main, "ID32")}) {
        page->trigger();
        view->setFocus();
        QTest::keyClick(view, Qt::Key_Space);
        QLineEdit* first = page == parts::action(main, "ID31")
                               ? parts::find<QLineEdit>(tagPanel, "T1E1")
                               : parts::find<QLineEdit>(tagPanel, "T2E1");
        // The window's focus widget: offscreen, another window may be the active one.
        EXPECT_EQ(first->window()->focusWidget(), first) << page->objectName().toStdString();
    }
    // With the panel hidden the key only reaches the list.
    press(Qt::Key_I, Qt::ControlModifier);
    ASSERT_FALSE(tagPanel->isVisible());
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Space);
    EXPECT_EQ(view->window()->focusWidget(), view);
}

TEST_F(ListCommandsTest, EachViewStyleCarriesItsCheckMark) {
    for (QAction* style : {parts::action(main, "IconX"), parts::action(main, "SmallIconX"),
                           parts::action(main, "ListX"), parts::action(main, "ReportX")}) {
        style->trigger();
        for (QAction* other : {parts::action(main, "IconX"), parts::action(main, "SmallIconX"),
                               parts::action(main, "ListX"), parts::action(main, "ReportX")})
            EXPECT_EQ(other->isChecked(), other == style) << other->objectName().toStdString();
    }
}

TEST_F(ListCommandsTest, HidingAColumnInTheSettingsRebuildsAndReloadsTheList) {
    bool loadShown = false;
    ListSession* list = &program().list();
    QObject::connect(list, &ListSession::busyChanged,
                     [&](bool busy) { loadShown = loadShown || (busy && list->loadRunning()); });
    QTimer::singleShot(0, config, [this] {
        parts::find<QListWidget>(config, "TagCfg")
            ->item(1)
            ->setCheckState(Qt::Unchecked); // "Interpret"
        parts::find<QPushButton>(config, "OKBtn")->click();
    });
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(columnOf(TagFieldCaptions[1]), -1);
    EXPECT_EQ(main->listView()->model()->lineCount(), 5);
    EXPECT_TRUE(loadShown);                               // through the search window's load
    EXPECT_EQ(columnCells(1), QStringList(5, QString())); // "Album" now second, empty
    expectConsistentList();
}

} // namespace
