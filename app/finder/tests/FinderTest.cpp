// The search window driven through the main window: what a search lists, its options, and
// what Esc, F2, F3 and closing do while it runs.
#include "config/TConfigF.h"
#include "finder/TFinderF.h"
#include "folder/TFolderF.h"
#include "list/ColumnTable.h"
#include "list/DisplayText.h"
#include "list/FieldTable.h"
#include "mainwindow/StatusPanels.h"
#include "mainwindow/TF1.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/WindowParts.h"

#include "ProcessMessages.h"
#include "dnarray/DnArray.h"
#include "treescanner/TTreeScanner.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QProgressBar>
#include <QSet>
#include <QShortcut>
#include <QTest>
#include <QTreeView>

using namespace Qt::StringLiterals;

namespace {

// Only title and artist are set; the other fields keep the tag's default values.
tagfiles::Tag1 tag1(const QString& title, const QString& artist = {}) {
    tagfiles::Tag1 tag;
    tag.title = title;
    tag.artist = artist;
    return tag;
}

tagfiles::Tag2 tag2(const QString& title, const QString& artist = {}) {
    tagfiles::Tag2 tag;
    tag.title = title;
    tag.artist = artist;
    return tag;
}

class FinderTest : public ListWindowFixture {
protected:
    // SetUp unchecks both hidden boxes, so a test that does not set them lists no hidden file or
    // folder.
    void SetUp() override {
        ListWindowFixture::SetUp();
        searchFolderAloneUnsorted();
        parts::find<QCheckBox>(config, "AutoFindCH")->setChecked(true);
        parts::find<QCheckBox>(config, "FHideDirCH")->setChecked(false);
        parts::find<QCheckBox>(config, "FHideFileCH")->setChecked(false);
    }

    // A folder tree with nested, hidden and upper-case names, tagged and untagged files.
    void makeAlbum() {
        // The album covers the cases the searches tell apart: both tags, only an ID3v1 tag, only
        // an ID3v2 tag, no tag, an upper-case extension, a hidden file, a hidden folder, a
        // subfolder and a file that is not mp3.
        addMp3(u"Album/a.mp3"_s, tag1(u"Zima"_s, u"Beta"_s), tag2(u"Zima"_s, u"Beta"_s));
        addMp3(u"Album/B.MP3"_s, tag1(u"Apríl"_s, u"Alfa"_s));
        addMp3(u"Album/c.mp3"_s);
        addMp3(u"Album/.skryty.mp3"_s, tag1(u"Skrytý"_s));
        addMp3(u"Album/Sub/d.mp3"_s, {}, tag2(u"Hlboko"_s));
        addMp3(u"Album/.skryta/e.mp3"_s, tag1(u"Tajné"_s));
        QFile text(music(u"Album/notes.txt"_s));
        // Opening the file for writing creates it empty; it must never be listed.
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    }

    // The listed paths relative to the music folder, sorted.
    QStringList listedFiles() const {
        QStringList paths;
        for (int line = 0; line < main->listView()->model()->lineCount(); ++line)
            paths << main->listView()->model()->fileNameOf(line).mid(music().size() + 1);
        // Sorted so the comparison does not depend on the order the scan finds files in.
        paths.sort();
        return paths;
    }

    // Many small folders, so that a search lasts a while.
    void makeTree(int folders, int filesPerFolder) {
        // Recursion is turned on because every file lies in a subfolder of Tree.
        parts::find<QCheckBox>(config, "SubDirCH")->setChecked(true);
        for (int f = 0; f < folders; ++f) {
            // Folders are padded to three digits, F000 to F039, and each file's title is f * 100 +
            // i; folder 7, file 1 gets "701".
            for (int i = 0; i < filesPerFolder; ++i)
                addMp3(QStringLiteral("Tree/F%1/%2.mp3").arg(f, 3, 10, QLatin1Char('0')).arg(i),
                       tag1(QString::number(f * 100 + i)), {}, 512);
        }
    }

    void expectIdle() {
        EXPECT_FALSE(program().list().busy());
        EXPECT_FALSE(finder->isVisible());
        EXPECT_FALSE(program().list().searchRunning());
        EXPECT_FALSE(program().list().loadRunning());
        EXPECT_TRUE(main->statusPanels()->ready());
    }
};

// Only the three mp3 files directly in Album get lines, in that order. c.mp3 has no tag, so its
// title cell shows the text for a file without a description and its artist cell stays empty.
TEST_F(FinderTest, ChoosingAFolderInTheTreeListsItsFilesWithTheirCells) {
    makeAlbum();
    QTreeView* tree = folderTree();
    ASSERT_TRUE(folderPanel->isVisible());
    pinTreeToMusic();
    const QPersistentModelIndex album = folderTreeModel()->index(music(u"Album"_s));
    ASSERT_TRUE(album.isValid());
    tree->expand(album.parent());
    tree->scrollTo(album);
    // The row must have a rectangle before it can be clicked at its center.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->visualRect(album).isValid(); }));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(album).center());

    EXPECT_EQ(program().currentFolder(), music(u"Album/"_s));
    const QStringList paths = {music(u"Album/a.mp3"_s), music(u"Album/B.MP3"_s),
                               music(u"Album/c.mp3"_s)};
    EXPECT_EQ(main->listView()->model()->entries(), paths);
    const int title = columnOf(TagFieldCaptions[0]);
    const int artist = columnOf(TagFieldCaptions[1]);
    const int size = columnOf(TagFieldCaptions[12]);
    const int path = columnOf(TagFieldCaptions[13]);
    EXPECT_EQ(columnCells(title), (QStringList{u"Zima"_s, u"Apríl"_s, u"?!---Bez popisu---"_s}));
    EXPECT_EQ(columnCells(artist), (QStringList{u"Beta"_s, u"Alfa"_s, QString()}));
    EXPECT_EQ(columnCells(path), paths);
    QStringList sizes;
    for (const QString& p : paths)
        sizes << FormatFileSize(QFileInfo(p).size());
    // Sizes are computed from the files themselves, through the same formatting the list uses.
    EXPECT_EQ(columnCells(size), sizes);
    expectIdle();
    expectConsistentList();
}

TEST_F(FinderTest, RecursionAndHiddenOptionsOfTheSettingsTakeEffect) {
    makeAlbum();
    const QStringList flat = {u"Album/B.MP3"_s, u"Album/a.mp3"_s, u"Album/c.mp3"_s};
    // more holds the files each case lists beyond the three flat ones. With hidden files on and no
    // recursion only .skryty.mp3 is added, and with hidden folders but not hidden files
    // .skryta/e.mp3 is listed while .skryty.mp3 is not.
    struct Case {
        bool recursive, hiddenFolders, hiddenFiles;
        QStringList more;
    } cases[] = {
        {false, false, false, {}},
        {false, true, true, {u"Album/.skryty.mp3"_s}},
        {true, false, false, {u"Album/Sub/d.mp3"_s}},
        {true, true, false, {u"Album/.skryta/e.mp3"_s, u"Album/Sub/d.mp3"_s}},
        {true,
         true,
         true,
         {u"Album/.skryta/e.mp3"_s, u"Album/.skryty.mp3"_s, u"Album/Sub/d.mp3"_s}},
    };
    for (const Case& c : cases) {
        parts::find<QCheckBox>(config, "SubDirCH")->setChecked(c.recursive);
        parts::find<QCheckBox>(config, "FHideDirCH")->setChecked(c.hiddenFolders);
        parts::find<QCheckBox>(config, "FHideFileCH")->setChecked(c.hiddenFiles);
        search(music(u"Album/"_s));
        // Sorted the same way as listedFiles so that order does not matter.
        QStringList expected = flat + c.more;
        expected.sort();
        EXPECT_EQ(listedFiles(), expected) << c.recursive << c.hiddenFolders << c.hiddenFiles;
        expectIdle();
    }
}

// With previous results kept, two searches of the same three files give 6 entries and 6 lines.
TEST_F(FinderTest, WithoutDeletingPreviousResultsASecondSearchAppendsDuplicates) {
    makeAlbum();
    parts::find<QCheckBox>(config, "DelPrevCH")->setChecked(false);
    search(music(u"Album/"_s));
    search(music(u"Album/"_s));
    EXPECT_EQ(main->listView()->model()->entries().size(), 6);
    EXPECT_EQ(main->listView()->model()->lineCount(), 6);
    expectConsistentList();
}

TEST_F(FinderTest, AFolderWithoutFilesEndsReadyAndStillSorts) {
    addMp3(u"Empty/readme.txt"_s);
    parts::find<QCheckBox>(config, "ChSort")->setChecked(true);
    // The sort is set to column 3 first, so a sort column equal to the automatic one shows that
    // the automatic sort ran even with no line to sort.
    program().list().sortBy(3);
    search(music(u"Empty/"_s));
    EXPECT_EQ(main->listView()->model()->lineCount(), 0);
    EXPECT_EQ(program().list().sortColumn(),
              columnOf(program().settings().autoSortColumn())); // the automatic sort ran
    expectIdle();
}

// 40 folders × 2 files is 80, so fewer entries show the scan stopped. Lines equal entries because
// the load after the stop still reads every file found.
TEST_F(FinderTest, EscDuringTheScanStopsItAndListsWhatWasFound) {
    makeTree(40, 2);
    // Also after a load request that was refused because the scan runs.
    for (bool refusedLoadFirst : {false, true}) {
        // The counter is reset for each round; the hook captures it by reference and presses at
        // the fifth call while scanning.
        int folders = 0;
        platform::setProcessMessagesHook([&] {
            if (!program().list().scanning() || ++folders != 5)
                return;
            if (refusedLoadFirst)
                finder->LoadDataMP3(0, 0);
            QTest::keyClick(finder, Qt::Key_Escape);
        });
        search(music(u"Tree/"_s));
        // The hook is cleared after each search so that later code does not run it.
        platform::setProcessMessagesHook({});
        EXPECT_GT(main->listView()->model()->entries().size(), 0);
        EXPECT_LT(main->listView()->model()->entries().size(), 80)
            << "refused load first: " << refusedLoadFirst;
        EXPECT_EQ(main->listView()->model()->lineCount(),
                  main->listView()->model()->entries().size());
        expectIdle();
        expectConsistentList();
    }
}

// Esc from the keyboard stops a search or load, wherever the keyboard is: the search window's
// own, and the main window hands it on while one runs. (On a desktop the search window never
// takes the keyboard, FinderDesktopTest; the offscreen platform activates every window shown.)
TEST_F(FinderTest, EscFromTheKeyboardStopsTheScanAndTheLoad) {
    makeTree(40, 2);
    int folders = 0;
    platform::setProcessMessagesHook([&] {
        if (!program().list().scanning() || ++folders != 5)
            return;
        // The key goes to whichever window has the keyboard; on the offscreen platform that is the
        // search window.
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
    });
    search(music(u"Tree/"_s));
    EXPECT_LT(main->listView()->model()->entries().size(), 80);
    expectIdle();

    // The user goes back to the main window during a reload and presses Esc there.
    search(music(u"Tree/"_s)); // no hook: all of them
    platform::setProcessMessagesHook({});
    ASSERT_EQ(main->listView()->model()->entries().size(), 80);
    bool pressed = false;
    // Once the F4 reload has read at least one line, the main window is activated and Esc is sent
    // to it; the StopSearchKey shortcut passes it on.
    platform::setProcessMessagesHook([&] {
        if (!program().list().loadRunning() || pressed ||
            main->listView()->model()->lineCount() == 0)
            return;
        pressed = true;
        QApplication::setActiveWindow(main);
        main->listView()->currentView()->setFocus();
        QTest::keyClick(main->windowHandle(), Qt::Key_Escape);
    });
    press(Qt::Key_F4);
    platform::setProcessMessagesHook({});
    ASSERT_TRUE(pressed);
    // Fewer than 80 lines show that the load stopped before reading every file.
    EXPECT_LT(main->listView()->model()->lineCount(), 80);
    expectIdle();
    // Esc while nothing runs belongs to the main window's widgets again.
    EXPECT_FALSE(main->findChild<QShortcut*>(QStringLiteral("StopSearchKey"))->isEnabled());
}

TEST_F(FinderTest, AFileGoneOrReplacedByAFolderAfterTheScanGetsNoLine) {
    // The load takes the sizes the scan measured; the tag reads still decide that a file can
    // be listed.
    makeAlbum();
    bool changed = false;
    // The hook changes the folder once, as the load starts: c.mp3 is removed and B.MP3 becomes a
    // folder of the same name.
    platform::setProcessMessagesHook([&] {
        if (program().list().loadRunning() && !changed) {
            changed = true;
            QFile::remove(music(u"Album/c.mp3"_s));
            QFile::remove(music(u"Album/B.MP3"_s));
            QDir().mkdir(music(u"Album/B.MP3"_s));
        }
    });
    search(music(u"Album/"_s));
    platform::setProcessMessagesHook({});
    ASSERT_TRUE(changed);
    // The scan found three entries and keeps them, but only a.mp3 gets a line, and its size cell
    // matches the file.
    EXPECT_EQ(main->listView()->model()->entries().size(), 3);
    EXPECT_EQ(listedFiles(), (QStringList{u"Album/a.mp3"_s}));
    EXPECT_EQ(main->listView()->model()->cellText(0, columnOf(TagFieldCaptions[12])),
              FormatFileSize(QFileInfo(music(u"Album/a.mp3"_s)).size()));
    expectIdle();
    expectConsistentList();
}

TEST_F(FinderTest, EscDuringTheLoadKeepsTheLinesReadSoFar) {
    // 4 folders × 10 files is 40 entries. Esc at the first hook call with a line stops the load
    // before its next file, so the line count stays at the count read then.
    makeTree(4, 10);
    int linesAtEsc = -1;
    platform::setProcessMessagesHook([&] {
        if (program().list().loadRunning() && linesAtEsc < 0 &&
            main->listView()->model()->lineCount() > 0) {
            linesAtEsc = main->listView()->model()->lineCount();
            QTest::keyClick(finder, Qt::Key_Escape);
        }
    });
    search(music(u"Tree/"_s));
    EXPECT_EQ(main->listView()->model()->entries().size(), 40);
    ASSERT_GT(linesAtEsc, 0);
    EXPECT_LT(linesAtEsc, 40);
    EXPECT_EQ(main->listView()->model()->lineCount(), linesAtEsc);
    expectIdle();
}

// With previous results kept, any second search would add a duplicate to the 30 entries (10 × 3).
// So 30 shows that F3 during the scan, F3 during the load and the direct call were all refused.
TEST_F(FinderTest, F3DuringASearchStartsNoSecondOne) {
    makeTree(10, 3);
    parts::find<QCheckBox>(config, "DelPrevCH")->setChecked(false);
    bool pressedInScan = false;
    bool pressedInLoad = false;
    platform::setProcessMessagesHook([&] {
        if (program().list().scanning() && !pressedInScan) {
            pressedInScan = true;
            press(Qt::Key_F3);
        } else if (program().list().loadRunning() && !pressedInLoad) {
            pressedInLoad = true;
            press(Qt::Key_F3);
            main->FindXExecute(); // reached some other way than the key
        }
    });
    search(music(u"Tree/"_s));
    EXPECT_TRUE(pressedInScan && pressedInLoad);
    EXPECT_EQ(main->listView()->model()->entries().size(), 30);
    EXPECT_EQ(main->listView()->model()->lineCount(), 30);
    expectIdle();
    expectConsistentList();
}

// During the F4 reload, once at least 5 of the 30 lines are read, the four actions must be
// disabled and F2, F4 and the two direct calls must change nothing. After the load the actions are
// enabled again.
TEST_F(FinderTest, ListCommandsAreRefusedWhileALoadRuns) {
    makeTree(3, 10);
    search(music(u"Tree/"_s));
    ASSERT_EQ(main->listView()->model()->lineCount(), 30);
    bool pressed = false;
    QList<bool> enabledDuringLoad;
    platform::setProcessMessagesHook([&] {
        if (!program().list().loadRunning() || pressed ||
            main->listView()->model()->lineCount() < 5)
            return;
        pressed = true;
        for (QAction* a : {parts::action(main, "DelListX"), parts::action(main, "ReFreshX"),
                           parts::action(main, "ConfigX"), parts::action(main, "FindX")})
            enabledDuringLoad << a->isEnabled();
        press(Qt::Key_F2); // empty the list
        press(Qt::Key_F4); // reload
        main->DelListXExecute();
        main->ReFreshXExecute();
    });
    press(Qt::Key_F4);
    platform::setProcessMessagesHook({});
    EXPECT_EQ(enabledDuringLoad, (QList<bool>{false, false, false, false}));
    EXPECT_EQ(main->listView()->model()->entries().size(), 30);
    EXPECT_EQ(main->listView()->model()->lineCount(), 30);
    for (QAction* a : {parts::action(main, "DelListX"), parts::action(main, "ReFreshX"),
                       parts::action(main, "ConfigX"), parts::action(main, "FindX")})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    expectIdle();
    expectConsistentList();
}

TEST_F(FinderTest, ALoadStopsCleanlyWhenTheListBecameShorter) {
    makeTree(2, 10);
    search(music(u"Tree/"_s));
    ASSERT_EQ(main->listView()->model()->entries().size(), 20);
    // Something outside the refused commands removes lines while the reload runs.
    platform::setProcessMessagesHook([&] {
        if (program().list().loadRunning() && main->listView()->model()->lineCount() > 0 &&
            main->listView()->model()->entries().size() == 20) {
            program().list().removeLine(0);
            while (main->listView()->model()->entryCount() > 10)
                parts::listStore(main).removeEntry(main->listView()->model()->entryCount() - 1);
        }
    });
    main->ReFreshXExecute();
    platform::setProcessMessagesHook({});
    EXPECT_LE(main->listView()->model()->lineCount(), 10);
    expectIdle();
    expectConsistentList();
}

// first 5 after last 3 makes the request empty; it must leave the load running and the main window
// not ready.
TEST_F(FinderTest, AnEmptyLoadRequestDoesNotEndTheLoadThatRuns) {
    makeTree(2, 10);
    search(music(u"Tree/"_s));
    int maxProgress = 0;
    bool asked = false;
    platform::setProcessMessagesHook([&] {
        // The bar's value is sampled at every hook call, so maxProgress is the highest value the
        // bar showed during the load.
        maxProgress = std::max(maxProgress, parts::find<QProgressBar>(finder, "pBar")->value());
        if (program().list().loadRunning() && !asked) {
            asked = true;
            finder->LoadDataMP3(5, 3);
            EXPECT_TRUE(program().list().loadRunning());
            EXPECT_FALSE(main->statusPanels()->ready());
        }
    });
    main->ReFreshXExecute();
    platform::setProcessMessagesHook({});
    EXPECT_EQ(main->listView()->model()->lineCount(), 20);
    EXPECT_LT(maxProgress, 100); // the bar never shows 100 and ends at 0
    EXPECT_EQ(parts::find<QProgressBar>(finder, "pBar")->value(), 0);
    expectIdle();
}

// The notice arrives while the load runs, so the update page shows over the load's. The notice
// branch is checked first so that Esc is pressed while the notice runs; Esc is refused then.
TEST_F(FinderTest, AnUpdateDisplayDuringALoadLeavesNoLoadRunning) {
    makeTree(2, 10);
    bool shown = false;
    bool escPressed = false;
    platform::setProcessMessagesHook([&] {
        if (program().list().noticeRunning() && !escPressed) {
            escPressed = true;
            QTest::keyClick(finder, Qt::Key_Escape); // refused while the update shows
            EXPECT_TRUE(program().list().noticeRunning());
        } else if (program().list().loadRunning() && !shown) {
            shown = true;
            // A notice arrives while the load runs, with its update display.
            notice(main->listView()->model()->entries()[0] + u"\r\n"_s, QString());
            EXPECT_TRUE(program().list().loadRunning());
        }
    });
    search(music(u"Tree/"_s));
    platform::setProcessMessagesHook({});
    ASSERT_TRUE(shown);
    EXPECT_EQ(main->listView()->model()->lineCount(), 20);
    expectIdle();
    // A later search is not refused.
    parts::find<QCheckBox>(config, "DelPrevCH")->setChecked(false);
    // With previous results kept, 40 lines show a second full search ran, so no load was left
    // marked as running.
    search(music(u"Tree/"_s));
    EXPECT_EQ(main->listView()->model()->lineCount(), 40);
}

// Closing at the fifth folder is refused at once and stops the scan. The window then closes by
// itself once the search has ended, and the settings file holds the keys that closing writes.
TEST_F(FinderTest, ClosingTheMainWindowDuringASearchStopsItThenCloses) {
    makeTree(40, 2);
    int folders = 0;
    bool refusedAtOnce = false;
    platform::setProcessMessagesHook([&] {
        if (program().list().scanning() && ++folders == 5) {
            refusedAtOnce = !main->close();
            EXPECT_TRUE(main->isVisible());
        }
    });
    search(music(u"Tree/"_s));
    platform::setProcessMessagesHook({});
    EXPECT_TRUE(refusedAtOnce);
    EXPECT_LT(main->listView()->model()->entries().size(), 80);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !main->isVisible(); }));
    // The saves of closing ran once the search had ended.
    QFile ini(programFolder->path(u"Melvora.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("ViewStyle"));
    EXPECT_TRUE(text.contains("Dock"));
}

TEST_F(FinderTest, TheAutomaticSortUsesTheChosenColumnUnlessItIsHidden) {
    // The artists are chosen so that the case-insensitive order, adam, Boris, Cyril, differs from
    // the code-point order, where "adam" would come last.
    addMp3(u"S/1.mp3"_s, tag1(u"Prvá"_s, u"Cyril"_s));
    addMp3(u"S/2.mp3"_s, tag1(u"Druhá"_s, u"adam"_s));
    addMp3(u"S/3.mp3"_s, tag1(u"Tretia"_s, u"Boris"_s));
    parts::find<QCheckBox>(config, "ChSort")->setChecked(true);
    parts::find<QComboBox>(config, "Sort")->setCurrentText(TagFieldCaptions[1]);
    search(music(u"S/"_s));
    EXPECT_EQ(columnCells(1), (QStringList{u"adam"_s, u"Boris"_s, u"Cyril"_s}));

    // Hide "Interpret": the same search leaves the list in the order found.
    program().columns().table().SetCell(ccVisible, 1, u"0"_s);
    main->createview();
    search(music(u"S/"_s));
    EXPECT_EQ(columnCells(0), (QStringList{u"Prvá"_s, u"Druhá"_s, u"Tretia"_s}));
}

} // namespace
