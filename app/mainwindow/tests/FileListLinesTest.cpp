// The lines of the file list: built from generated MP3 files with every tag combination,
// re-read, removed, found again, and the selected line that follows its file.
#include "config/RadioGroup.h"
#include "config/TConfigF.h"
#include "list/ColumnTable.h"
#include "list/DisplayText.h"
#include "list/TagWriteGuard.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/StatusPanels.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"
#include "tagpanel/TTagF.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/TagFiles.h"
#include "testsupport/WindowParts.h"

#include "ProcessMessages.h"
#include "dnarray/DnArray.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using tagfiles::Tag1;
using tagfiles::Tag2;

const QString kNoDescription = QStringLiteral("?!---Bez popisu---");

// Each test starts from a fresh program folder and main window, with an empty "music" folder for
// its files; tag1 and tag2 hold different texts for every field, so a cell shows which tag it came
// from.
class FileListLinesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window is whatever folder.start() gives back; the fixture never deletes it.
        window = folder.start();
        QDir(folder.dir()).mkdir(QStringLiteral("music"));
        // The ID3v1 title has accented letters, and later checks expect them back unchanged in the
        // title cell.
        tag1.title = QStringLiteral("Žltý kôň v1");
        tag1.artist = QStringLiteral("Artist v1");
        tag1.album = QStringLiteral("Album v1");
        tag1.year = QStringLiteral("1999");
        tag1.comment = QStringLiteral("Comment v1");
        tag1.track = 7;
        // Genre 17 is the ID3v1 genre byte; the list shows its name, which
        // EveryTagCombinationGivesItsCellsAndPicture expects to be "Rock".
        tag1.genre = 17;
        tag2.title = QStringLiteral("Title v2");
        tag2.artist = QStringLiteral("Artist v2");
        tag2.album = QStringLiteral("Album v2");
        tag2.year = QStringLiteral("2003");
        tag2.comment = QStringLiteral("Comment v2");
        tag2.genre = QStringLiteral("Jazz");
        tag2.composer = QStringLiteral("Composer v2");
        tag2.origArtist = QStringLiteral("Original v2");
        tag2.copyright = QStringLiteral("(c) v2");
        tag2.url = QStringLiteral("http://example.org/v2");
        tag2.encoder = QStringLiteral("Encoder v2");
        // The ID3v2 track is text, so "3/12" is shown as written, while the ID3v1 track is the
        // number 7.
        tag2.track = QStringLiteral("3/12");
    }

    // A file in the music folder with the tags asked for, listed in Filelist.
    QString file(const QString& name, bool withTag1, bool withTag2, int bytes = 4096) {
        // The MP3 body is written first, and the tags the caller asks for are then written onto
        // that same path.
        const QString path = folder.path(QStringLiteral("music/") + name);
        tagfiles::writeMp3(path, bytes);
        if (withTag1)
            tagfiles::writeTag1(path, tag1);
        if (withTag2)
            tagfiles::writeTag2(path, tag2);
        // This only adds the path to the list's entries; the file gets no line until loadLine or
        // LoadLines reads it (GetFilePosComparesPathsExactly shows a listed path without a line).
        parts::listStore(window).appendEntries({path});
        return path;
    }

    // The column is looked up by its caption, so these checks still work after putFirst changes
    // the column order.
    QString cell(int line, const QString& caption) const {
        const FileListModel* model = window->listView()->model();
        return model->cellText(line, model->columnOf(caption));
    }

    // Puts the table line of a kind first and rebuilds the columns.
    void putFirst(int kind) {
        // Only the first table line whose kind cell matches is moved; if none matches, nothing
        // moves but the view is still rebuilt.
        for (quint32 r = 0; r < folder.program().columns().table().Lines(); ++r) {
            if (folder.program().columns().table().GetCell(ccKind, r) == QString::number(kind)) {
                folder.program().columns().table().MoveLine(r, 0);
                break;
            }
        }
        window->createview();
    }

    void chooseDoubleTag(int item) {
        // Sets the settings' double-tag choice for a file with both tags: 0 shows ID3v1 (the
        // default) and 1 shows ID3v2, as DoubleTagChoiceOfTheSettingsPicksTheShownTag checks.
        parts::find<RadioGroup>(folder.settingsDialog(), "DTag")->setItemIndex(item);
    }

    ProgramFolder folder;
    TF1* window = nullptr;
    Tag1 tag1;
    Tag2 tag2;
};

TEST_F(FileListLinesTest, EveryTagCombinationGivesItsCellsAndPicture) {
    const QString none = file("none.mp3", false, false);
    const QString only1 = file("v1.mp3", true, false);
    const QString only2 = file("v2.mp3", false, true);
    const QString both = file("both.mp3", true, true);
    // The lines are loaded in entry order, so line i shows entry i and has file index i.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(folder.program().list().loadLine(i)) << i;
    const FileListModel* model = window->listView()->model();
    ASSERT_EQ(model->lineCount(), 4);

    // No tag: the first column says so, the other tag columns are empty.
    EXPECT_EQ(model->imageIndex(0), 0);
    EXPECT_EQ(cell(0, "Názov skladby"), kNoDescription);
    EXPECT_EQ(cell(0, "Interpret"), QString());
    EXPECT_EQ(cell(0, "Číslo stopy"), QString());
    EXPECT_EQ(cell(0, "Názov súboru"), none);
    // The size is grouped in thousands with a no-break space, so 4096 bytes is shown as "4 096".
    EXPECT_EQ(cell(0, "Veľkosť"), QStringLiteral("4") + QChar(0xA0) + QStringLiteral("096"));

    // ID3v1 only: its texts, the genre's name, the track byte; no ID3v2-only fields.
    EXPECT_EQ(model->imageIndex(1), 1);
    EXPECT_EQ(cell(1, "Názov skladby"), QStringLiteral("Žltý kôň v1"));
    EXPECT_EQ(cell(1, "Interpret"), QStringLiteral("Artist v1"));
    EXPECT_EQ(cell(1, "Album"), QStringLiteral("Album v1"));
    EXPECT_EQ(cell(1, "Komentár"), QStringLiteral("Comment v1"));
    EXPECT_EQ(cell(1, "Rok"), QStringLiteral("1999"));
    EXPECT_EQ(cell(1, "Žáner"), QStringLiteral("Rock"));
    EXPECT_EQ(cell(1, "Číslo stopy"), QStringLiteral("7"));
    for (const char* empty : {"Autor", "Pôvodný interpret", "Autorské práva", "URL", "Encoder"})
        EXPECT_EQ(cell(1, QString::fromUtf8(empty)), QString()) << empty;
    // The ID3v1 tag adds its 128 bytes.
    EXPECT_EQ(ParseDisplayNumber(cell(1, "Veľkosť")), QFileInfo(only1).size());

    // ID3v2 only: all twelve fields.
    EXPECT_EQ(model->imageIndex(2), 2);
    EXPECT_EQ(cell(2, "Názov skladby"), QStringLiteral("Title v2"));
    EXPECT_EQ(cell(2, "Žáner"), QStringLiteral("Jazz"));
    EXPECT_EQ(cell(2, "Autor"), QStringLiteral("Composer v2"));
    EXPECT_EQ(cell(2, "Pôvodný interpret"), QStringLiteral("Original v2"));
    EXPECT_EQ(cell(2, "Autorské práva"), QStringLiteral("(c) v2"));
    EXPECT_EQ(cell(2, "URL"), QStringLiteral("http://example.org/v2"));
    EXPECT_EQ(cell(2, "Encoder"), QStringLiteral("Encoder v2"));
    EXPECT_EQ(cell(2, "Číslo stopy"), QStringLiteral("3/12"));
    EXPECT_EQ(cell(2, "Názov súboru"), only2);

    // Both: the settings' double-tag choice (ID3v1 by default), picture 3.
    EXPECT_EQ(model->imageIndex(3), 3);
    EXPECT_EQ(cell(3, "Názov skladby"), QStringLiteral("Žltý kôň v1"));
    EXPECT_EQ(cell(3, "Autor"), QString());
    EXPECT_EQ(cell(3, "Názov súboru"), both);

    // Every line keeps its file index in the hidden last column.
    for (int line = 0; line < 4; ++line) {
        // Each line's cell count includes the hidden index column.
        EXPECT_EQ(model->cellCount(line), model->columnTotal());
        EXPECT_EQ(window->listView()->model()->fileIndexOf(line), line);
        EXPECT_EQ(window->listView()->model()->fileNameOf(line),
                  window->listView()->model()->entries()[line]);
    }
}

TEST_F(FileListLinesTest, DoubleTagChoiceOfTheSettingsPicksTheShownTag) {
    file("both.mp3", true, true);
    chooseDoubleTag(1);
    ASSERT_TRUE(folder.program().list().loadLine(0));
    // The double-tag choice is read when the line is loaded; with choice 1 the ID3v2 fields show,
    // but the picture is still 3 because the file has both tags.
    EXPECT_EQ(cell(0, "Názov skladby"), QStringLiteral("Title v2"));
    EXPECT_EQ(cell(0, "Autor"), QStringLiteral("Composer v2"));
    EXPECT_EQ(window->listView()->model()->imageIndex(0), 3);
    chooseDoubleTag(0);
    // A re-read uses the current choice, so the same line goes back to the ID3v1 texts and the
    // composer cell is empty again.
    folder.program().list().rereadLine(0);
    EXPECT_EQ(cell(0, "Názov skladby"), QStringLiteral("Žltý kôň v1"));
    EXPECT_EQ(cell(0, "Autor"), QString());
}

TEST_F(FileListLinesTest, FirstColumnTakesTheCaptionOfItsKind) {
    file("v2.mp3", false, true);
    const QString none = file("none.mp3", false, false);
    putFirst(2); // "Interpret"
    ASSERT_TRUE(folder.program().list().loadLine(0));
    EXPECT_EQ(window->listView()->model()->cellText(0, 0), QStringLiteral("Artist v2"));
    ASSERT_TRUE(folder.program().list().loadLine(1));
    // The file without tags shows the no-description text in whichever column is first, here the
    // artist column.
    EXPECT_EQ(window->listView()->model()->cellText(1, 0), kNoDescription);
    putFirst(14); // "Názov súboru": a file without tags shows its path
    ASSERT_TRUE(folder.program().list().loadLine(1));
    EXPECT_EQ(window->listView()->model()->cellText(0, 0), none);
    // Once the file name column is first, the title column is just another column, so an untagged
    // file shows nothing there rather than the no-description text.
    EXPECT_EQ(cell(0, "Interpret"), QString());
    EXPECT_EQ(cell(0, "Názov skladby"), QString());
}

TEST_F(FileListLinesTest, FilesWithoutALineKeepTheirPathInFilelist) {
    file("good.mp3", true, false);
    // One missing path and one folder path are listed next to the real files; LoadLines gives
    // neither of them a line.
    parts::listStore(window).appendEntries(
        {folder.path("music/missing.mp3"), folder.path("music")});
    const QString gone = file("gone.mp3", false, true);
    QFile::remove(gone);
    // Only good.mp3 gets a line, but all four entries stay listed: panel 2 counts the entries,
    // panel 3 counts the loaded lines.
    window->LoadLines(0, int(window->listView()->model()->entries().size()) - 1);
    EXPECT_EQ(window->listView()->model()->lineCount(), 1);
    EXPECT_EQ(window->listView()->model()->entries().size(), 4);
    EXPECT_EQ(window->statusPanels()->panelText(2), QStringLiteral("Počet súborov: 4"));
    EXPECT_EQ(window->statusPanels()->panelText(3), QStringLiteral("Počet načítaných súborov: 1"));
    EXPECT_FALSE(folder.program().list().loadLine(3));
    // An index past the end of the entries also returns false rather than adding a line.
    EXPECT_FALSE(folder.program().list().loadLine(17));
    parts::listStore(window).appendEntries({folder.path("music/also-missing.mp3")});
    EXPECT_FALSE(folder.program().list().loadLine(4));
    EXPECT_EQ(window->statusPanels()->panelText(2), QStringLiteral("Počet súborov: 5"));
    // After failed loads the status bar is back in its ready state.
    EXPECT_TRUE(window->statusPanels()->ready());
}

TEST_F(FileListLinesTest, ALineEntersTheListOnlyWhenComplete) {
    file("a.mp3", true, true);
    file("b.mp3", false, false);
    const FileListModel* model = window->listView()->model();
    int checked = 0;
    // A bulk load may announce several lines at once; each must be complete by then.
    QObject::connect(model, &QAbstractItemModel::rowsInserted, window,
                     [&](const QModelIndex&, int first, int last) {
                         for (int line = first; line <= last; ++line) {
                             EXPECT_EQ(model->cellCount(line), model->columnTotal());
                             EXPECT_EQ(window->listView()->model()->fileIndexOf(line), line);
                             ++checked;
                         }
                     });
    window->LoadLines(0, 1);
    // The untagged b.mp3 also gets a line, so both lines are announced.
    EXPECT_EQ(checked, 2);
    EXPECT_EQ(model->rowCount(), 2);
}

TEST(FileListModelHoldTest, HeldLinesReachTheViewsTogetherAndBeforeAnyOtherChange) {
    FileListModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The second column holds each line's index as text, like the hidden index column of the real
    // list.
    model.setColumns({{QStringLiteral("A")}, {QStringLiteral("#")}});
    QList<std::pair<int, int>> inserted;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) {
                         inserted.append({first, last});
                     });
    auto line = [&](const char* text) {
        // The cells and the value 0 are passed as they are; the line number the line gets comes
        // from lineCount() before the insert.
        return model.addLine({QString::fromLatin1(text), QString::number(model.lineCount())}, 0);
    };

    model.holdLines(true);
    line("a");
    line("b");
    // The program sees the lines at once; the views only once they are published.
    EXPECT_EQ(model.lineCount(), 2);
    EXPECT_EQ(model.cellText(1, 0), QStringLiteral("b"));
    // While lines are held, lineCount and cellText already include them, but rowCount, which the
    // views use, does not.
    EXPECT_EQ(model.rowCount(), 0);
    model.publishLines();
    // Both held lines are announced in one rowsInserted covering rows 0 to 1.
    EXPECT_EQ(inserted, (QList<std::pair<int, int>>{{0, 1}}));

    // Any other change publishes what is held first, so its signals name rows the views know.
    line("c");
    // Changing a cell first publishes the held line c as row 2, so the change names a row the
    // views know.
    model.setCellText(2, 0, QStringLiteral("C"));
    line("d");
    // Line d is published as row 3 before it is removed, so row 3 is announced and then taken
    // away.
    model.removeLine(3);
    line("e");
    // Line e is published as row 3 before the sort; with b and a swapped in the comparison the
    // order is descending, and "e" sorts above "b", "a" and "C", so it ends up first.
    model.sortLines(
        [&](int a, int b) { return QString::compare(model.cellText(b, 0), model.cellText(a, 0)); });
    EXPECT_EQ(inserted, (QList<std::pair<int, int>>{{0, 1}, {2, 2}, {3, 3}, {3, 3}}));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.cellText(0, 0), QStringLiteral("e"));

    line("f");
    // Turning holding off publishes the held line f as row 4, and g, added afterwards, is
    // announced on its own as row 5.
    model.holdLines(false);
    line("g");
    EXPECT_EQ(inserted.mid(4), (QList<std::pair<int, int>>{{4, 4}, {5, 5}}));
    EXPECT_EQ(model.rowCount(), 6);
    line("h");
    model.holdLines(true);
    line("i");
    // Clearing drops both the published lines and the held line i, so rowCount is 0.
    model.clearLines();
    EXPECT_EQ(model.rowCount(), 0);
    line("j");
    model.holdLines(false);
    // Only j, held after the clear, is published when holding ends, so there is one line and one
    // row.
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.lineCount(), 1);
}

TEST_F(FileListLinesTest, GetFilePosComparesPathsExactly) {
    const QString a = file("Song.mp3", true, false);
    // Both names exist side by side, so paths must be told apart by case.
    const QString b = file("song.mp3", false, true); // another file on this system
    const QString c = file("other.mp3", false, false);
    ASSERT_TRUE(folder.program().list().loadLine(1));
    ASSERT_TRUE(folder.program().list().loadLine(0));
    EXPECT_EQ(window->listView()->model()->lineOfFile(a), 1);
    EXPECT_EQ(window->listView()->model()->lineOfFile(b), 0);
    EXPECT_EQ(window->listView()->model()->lineOfFile(c), -1); // listed, but without a line
    // A path that differs only in case finds no line.
    EXPECT_EQ(window->listView()->model()->lineOfFile(folder.path("music/SONG.MP3")), -1);
    // A path listed twice: the entry with a line is found.
    parts::listStore(window).appendEntries({c});
    ASSERT_TRUE(folder.program().list().loadLine(3));
    EXPECT_EQ(window->listView()->model()->lineOfFile(c), 2);
}

TEST_F(FileListLinesTest, UpdateLineRereadsAndRemovesOnlyTheLineOfAVanishedFile) {
    const QString a = file("a.mp3", true, false);
    const QString b = file("b.mp3", true, false);
    file("c.mp3", false, false);
    window->LoadLines(0, 2);
    tag1.title = QStringLiteral("Changed");
    // Adding an ID3v2 tag next to the changed ID3v1 tag makes the re-read line show picture 3,
    // while its file index stays 0.
    tagfiles::writeTag2(a, tag2);
    tagfiles::writeTag1(a, tag1);
    folder.program().list().rereadLine(0);
    EXPECT_EQ(cell(0, "Názov skladby"), QStringLiteral("Changed"));
    EXPECT_EQ(window->listView()->model()->imageIndex(0), 3);
    EXPECT_EQ(window->listView()->model()->fileIndexOf(0), 0);

    QFile::remove(b);
    folder.program().list().rereadLine(1);
    EXPECT_EQ(window->listView()->model()->lineCount(), 2);
    EXPECT_EQ(window->listView()->model()->fileNameOf(0), a);
    EXPECT_EQ(window->listView()->model()->fileIndexOf(1), 2);
    EXPECT_EQ(window->listView()->model()->entries().size(), 3);
    EXPECT_EQ(window->listView()->model()->entries()[1], b);
}

TEST_F(FileListLinesTest, DeleteLineRenumbersBeforeAnyOtherEventRuns) {
    file("a.mp3", false, false);
    const QString b = file("b.mp3", false, false);
    const QString c = file("c.mp3", false, false);
    window->LoadLines(0, 2);
    // Whatever runs while pending messages are processed sees every line naming its own file.
    int hooks = 0;
    // The hook runs whenever pending messages are processed during the removal, and each time
    // every line's file index must already point at the file shown in its file name column.
    platform::setProcessMessagesHook([&] {
        ++hooks;
        for (int line = 0; line < window->listView()->model()->lineCount(); ++line)
            EXPECT_EQ(window->listView()->model()->fileNameOf(line), cell(line, "Názov súboru"));
    });
    folder.program().list().removeLine(0);
    platform::setProcessMessagesHook({});
    EXPECT_GE(hooks, 1);
    // Unlike a re-read of a vanished file, removing a line also drops its entry, and the remaining
    // lines are renumbered to 0 and 1.
    EXPECT_EQ(window->listView()->model()->entries(), (QStringList{b, c}));
    EXPECT_EQ(window->listView()->model()->fileIndexOf(0), 0);
    EXPECT_EQ(window->listView()->model()->fileIndexOf(1), 1);
    EXPECT_EQ(window->listView()->model()->fileNameOf(1), c);
}

TEST_F(FileListLinesTest, TheTagPanelsLineFollowsItsFile) {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        file(name, false, false);
    window->LoadLines(0, 3);
    FileListView* list = window->listView();
    list->setSelected(2, true);
    ASSERT_EQ(folder.program().list().panelLine(), 2);
    const QString shown =
        window->listView()->model()->fileNameOf(folder.program().list().panelLine());

    // Removing the line above lowers the panel's line from 2 to 1, and it still names the same
    // file.
    folder.program().list().removeLine(0); // a line above: the selected line moves up
    EXPECT_EQ(folder.program().list().panelLine(), 1);
    EXPECT_EQ(window->listView()->model()->fileNameOf(folder.program().list().panelLine()), shown);

    // Re-sorting (reversed) keeps it on the same file.
    parts::listStore(window).sortLines([&](int x, int y) {
        return QString::compare(list->model()->cellText(y, 13), list->model()->cellText(x, 13));
    });
    EXPECT_EQ(window->listView()->model()->fileNameOf(folder.program().list().panelLine()), shown);
    EXPECT_EQ(folder.program().list().panelLine(), 1);

    // Its file vanishes: the line goes and nothing is named any more.
    QFile::remove(shown);
    // Once its file is gone, re-reading the panel's line removes it and the panel's line becomes
    // -1.
    folder.program().list().rereadLine(folder.program().list().panelLine());
    EXPECT_EQ(folder.program().list().panelLine(), -1);
    EXPECT_EQ(list->model()->lineCount(), 2);
}

TEST_F(FileListLinesTest, CommandsAndCountsFollowLinesAndSelection) {
    // With an empty list, the list commands are disabled, the search and tool pop-ups are hidden,
    // and copying has nothing to work on.
    EXPECT_FALSE(parts::action(window, "DelListX")->isEnabled());
    EXPECT_FALSE(parts::action(window, "ReFreshX")->isEnabled());
    EXPECT_FALSE(parts::action(window, "PlayX")->isEnabled());
    EXPECT_FALSE(parts::menu(window, "SearchM")->menuAction()->isEnabled());
    EXPECT_FALSE(parts::action(window, "N9")->isVisible());
    EXPECT_FALSE(parts::menu(window, "SearchP")->menuAction()->isVisible());
    EXPECT_FALSE(parts::menu(window, "ToolsP")->menuAction()->isVisible());
    EXPECT_FALSE(parts::action(window, "CopyFLX")->isEnabled());

    for (const char* name : {"a.mp3", "b.mp3"})
        file(name, false, false);
    window->LoadLines(0, 1);
    EXPECT_TRUE(parts::action(window, "DelListX")->isEnabled());
    EXPECT_TRUE(parts::action(window, "PlayX")->isEnabled());
    EXPECT_TRUE(parts::menu(window, "SearchM")->menuAction()->isEnabled());
    EXPECT_TRUE(parts::action(window, "N9")->isVisible());
    EXPECT_TRUE(parts::menu(window, "ToolsP")->menuAction()->isVisible());
    // The column search menu lists the visible columns.
    EXPECT_EQ(parts::menu(window, "SearchM")->actions().size(), 14);
    EXPECT_EQ(parts::menu(window, "SearchM")->actions().first()->text(),
              QStringLiteral("Názov skladby"));
    EXPECT_FALSE(parts::action(window, "RenameX")->isEnabled());
    EXPECT_FALSE(parts::action(window, "CopyFLX")->isEnabled());

    window->listView()->setSelected(0, true);
    // Renaming is enabled for one selected line and disabled again once select-all selects both,
    // while copy, which was disabled before, becomes enabled.
    EXPECT_TRUE(parts::action(window, "RenameX")->isEnabled());
    EXPECT_TRUE(parts::action(window, "DeleteFLX")->isEnabled());
    EXPECT_EQ(window->statusPanels()->panelText(4), QStringLiteral("Počet vybratých súborov: 1"));
    parts::action(window, "SelAllX")->trigger();
    EXPECT_FALSE(parts::action(window, "RenameX")->isEnabled());
    EXPECT_TRUE(parts::action(window, "CopyFLX")->isEnabled());
    EXPECT_EQ(window->statusPanels()->panelText(4), QStringLiteral("Počet vybratých súborov: 2"));

    // Clearing the list brings back the empty-list state: commands disabled, count 0, and no panel
    // line.
    parts::listStore(window).clearList();
    EXPECT_FALSE(parts::action(window, "DelListX")->isEnabled());
    EXPECT_EQ(window->statusPanels()->panelText(2), QStringLiteral("Počet súborov: 0"));
    EXPECT_EQ(folder.program().list().panelLine(), -1);
}

TEST_F(FileListLinesTest, TheTagPanelShowsTheSelectedLinesFile) {
    file("a.mp3", true, false);
    file("b.mp3", true, false);
    window->LoadLines(0, 1);
    // The panel is created against the program and the main window, and the list drives it once
    // FormCreate has run; QPointer is used so it can be deleted part-way through the test.
    QPointer<TTagF> panel = new TTagF(folder.program(), *window);
    panel->FormCreate();
    window->listView()->setSelected(1, true);
    EXPECT_EQ(panel->fieldValue(0, TagField::Title), QStringLiteral("Žltý kôň v1"));

    // Re-reading the selected line shows the file's new tag.
    tag1.title = QStringLiteral("Nový názov");
    tagfiles::writeTag1(window->listView()->model()->entries()[1], tag1);
    folder.program().list().rereadLine(1);
    EXPECT_EQ(panel->fieldValue(0, TagField::Title), QStringLiteral("Nový názov"));

    // While a tag write runs, the panel keeps what the job takes its values from, and shows the
    // file again once the job has ended.
    {
        // While the guard holds the tag-write lock, a re-read still updates the list cell but
        // leaves the panel's fields alone.
        TagWriteGuard job(folder.program().tagWrites());
        ASSERT_TRUE(job.acquired());
        tag1.title = QStringLiteral("Počas zápisu");
        tagfiles::writeTag1(window->listView()->model()->entries()[1], tag1);
        folder.program().list().rereadLine(1);
        EXPECT_EQ(cell(1, "Názov skladby"), QStringLiteral("Počas zápisu"));
        // The 120 ms wait gives a deferred update time to arrive, so the following check shows the
        // panel really kept its old value.
        QTest::qWait(120);
        EXPECT_EQ(panel->fieldValue(0, TagField::Title), QStringLiteral("Nový názov"));
    }
    // After the guard ends, the panel shows the file again; qWaitFor polls for up to 10 seconds
    // until it does.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return panel->fieldValue(0, TagField::Title) == QStringLiteral("Počas zápisu"); },
        10000));

    // Another line selected above it: the panel still shows this file, and a re-read of it
    // shows the new tag, whichever selected line is the first.
    window->listView()->setSelected(0, true);
    ASSERT_EQ(window->listView()->firstSelected(), 0);
    ASSERT_EQ(panel->shownFile(), window->listView()->model()->entries()[1]);
    tag1.title = QStringLiteral("Druhý");
    tagfiles::writeTag1(window->listView()->model()->entries()[1], tag1);
    folder.program().list().rereadLine(1);
    EXPECT_EQ(panel->fieldValue(0, TagField::Title), QStringLiteral("Druhý"));
    tag1.title = QStringLiteral("Iný súbor");
    tagfiles::writeTag1(window->listView()->model()->entries()[0], tag1);
    // Re-reading another selected line does not move the panel away from its file.
    folder.program().list().rereadLine(0);
    EXPECT_EQ(panel->shownFile(), window->listView()->model()->entries()[1]);
    EXPECT_EQ(panel->fieldValue(0, TagField::Title), QStringLiteral("Druhý"));

    // Once the panel is gone, lines are still re-read, selected and removed without it.
    delete panel;
    tag1.title = QStringLiteral("Tretí");
    tagfiles::writeTag1(window->listView()->model()->entries()[1], tag1);
    folder.program().list().rereadLine(1);
    EXPECT_EQ(cell(1, "Názov skladby"), QStringLiteral("Tretí"));
    window->listView()->clearSelection();
    window->listView()->setSelected(1, true);
    folder.program().list().removeLine(1);
    EXPECT_EQ(window->listView()->model()->lineCount(), 1);
}

} // namespace
