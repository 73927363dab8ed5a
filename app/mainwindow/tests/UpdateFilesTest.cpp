// The notice of changed files as the modules and the file library send it: through the
// program's exported UpdateFiles, with wide-string lists.
#include "config/TConfigF.h"
#include "exports/UpdateFilesExport.h"
#include "finder/TFinderF.h"
#include "list/DisplayText.h"
#include "list/FieldTable.h"
#include "mainwindow/StatusPanels.h"
#include "mainwindow/TF1.h"
#include "tagpanel/TTagF.h"
#include "testsupport/ListWindowFixture.h"
#include "testsupport/WindowParts.h"

#include "ProcessMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Five files U/0.mp3 to U/4.mp3 with the titles "Pieseň 0" to "Pieseň 4" are found by one search,
// so every test starts with five lines in file order.
class UpdateFilesTest : public ListWindowFixture {
protected:
    void SetUp() override {
        ListWindowFixture::SetUp();
        searchFolderAloneUnsorted();
        for (int i = 0; i < 5; ++i)
            addMp3(QStringLiteral("U/%1.mp3").arg(i), title(QStringLiteral("Pieseň %1").arg(i)));
        search(music(u"U/"_s));
        // Every test relies on this starting list, so the test stops here if the search listed
        // anything else.
        ASSERT_EQ(main->listView()->model()->lineCount(), 5);
    }

    static tagfiles::Tag1 title(const QString& text) { return song(text, {}); }

    static tagfiles::Tag1 song(const QString& title, const QString& artist) {
        tagfiles::Tag1 tag;
        tag.title = title;
        tag.artist = artist;
        return tag;
    }

    QString file(int i) const { return music(QStringLiteral("U/%1.mp3").arg(i)); }

    // Sends a notice as another deliverable does: two wide strings it allocates and frees.
    void notify(const QString& files, const QString& newNames) {
        // Each string is freed only after UpdateFiles has returned.
        BSTR f = bstr::fromU16(files.toStdU16String());
        BSTR n = bstr::fromU16(newNames.toStdU16String());
        UpdateFiles(f, n);
        SysFreeString(f);
        SysFreeString(n);
    }

    // The cells of the column captioned by entry 13 of TagFieldCaptions; the tests expect them to
    // equal the full paths in the model's entries.
    QStringList paths() const { return columnCells(columnOf(TagFieldCaptions[13])); }
};

// Each case pairs a list of files with a list of new names, line by line; an empty new name means
// re-read the file.
TEST_F(UpdateFilesTest, EachKindOfLineDoesItsChange) {
    struct Case {
        const char* what;
        // Changes the files on disk and gives the two lists of the notice.
        std::function<std::pair<QString, QString>()> prepare;
        QStringList titles;    // the list afterwards
        QList<int> filelistOf; // which original files Filelist holds afterwards
    };
    const Case cases[] = {
        {"changed in place, all three re-read",
         [this] {
             for (int i : {0, 2, 4})
                 tagfiles::writeTag1(file(i), title(QStringLiteral("Nová %1").arg(i)));
             return std::pair{file(0) + "\r\n" + file(2) + "\r\n" + file(4) + "\r\n", QString()};
         },
         {u"Nová 0"_s, u"Pieseň 1"_s, u"Nová 2"_s, u"Pieseň 3"_s, u"Nová 4"_s},
         {0, 1, 2, 3, 4}},
        {"changed, but deleted meanwhile",
         [this] {
             QFile::remove(file(1));
             // A re-read that finds the file gone drops its line, so the list shrinks to four.
             return std::pair{file(1) + "\r\n", QString()};
         },
         {u"Pieseň 0"_s, u"Pieseň 2"_s, u"Pieseň 3"_s, u"Pieseň 4"_s},
         {0, 2, 3, 4}},
        {"delete in any letter case, the file still there",
         [this] {
             return std::pair{file(1) + "\r\n" + file(3) + "\r\n", u"delete\r\nDELETE\r\n"_s};
         },
         {u"Pieseň 0"_s, u"Pieseň 2"_s, u"Pieseň 4"_s},
         {0, 2, 4}},
        {"a path in other letter case is another file",
         [this] {
             // The list matches paths with letter case, so the upper-cased path matches no line
             // and all five remain.
             return std::pair{file(1).toUpper() + "\r\n", u"delete\r\n"_s};
         },
         {u"Pieseň 0"_s, u"Pieseň 1"_s, u"Pieseň 2"_s, u"Pieseň 3"_s, u"Pieseň 4"_s},
         {0, 1, 2, 3, 4}},
        {"a file not listed",
         [this] {
             return std::pair{music(u"U/none.mp3"_s) + "\r\n", QString()};
         },
         {u"Pieseň 0"_s, u"Pieseň 1"_s, u"Pieseň 2"_s, u"Pieseň 3"_s, u"Pieseň 4"_s},
         {0, 1, 2, 3, 4}},
        {"fewer new names than files: the rest are re-read",
         [this] {
             tagfiles::writeTag1(file(4), title(u"Nová 4"_s));
             // The one new name pairs with file 0, which is dropped; file 4 has no name, so it is
             // re-read and shows "Nová 4".
             return std::pair{file(0) + "\r\n" + file(4) + "\r\n", u"delete\r\n"_s};
         },
         {u"Pieseň 1"_s, u"Pieseň 2"_s, u"Pieseň 3"_s, u"Nová 4"_s},
         {1, 2, 3, 4}},
        {"renamed to a missing path, and a later line still applied",
         [this] {
             // File 2's new path does not exist, so its line goes; the failure does not stop the
             // next line, and "delete" still drops file 3, leaving 0, 1 and 4.
             return std::pair{file(2) + "\r\n" + file(3) + "\r\n",
                              music(u"U/nowhere.mp3"_s) + "\r\ndelete\r\n"};
         },
         {u"Pieseň 0"_s, u"Pieseň 1"_s, u"Pieseň 4"_s},
         {0, 1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tags are written back and the folder searched again, so each case starts from the same
        // five titles whatever the previous case did.
        for (int i = 0; i < 5; ++i)
            tagfiles::writeTag1(file(i), title(QStringLiteral("Pieseň %1").arg(i)));
        search(music(u"U/"_s));
        const auto [files, newNames] = c.prepare();
        notify(files, newNames);
        EXPECT_EQ(columnCells(0), c.titles);
        QStringList expected;
        for (int i : c.filelistOf)
            expected << file(i);
        // The model's entries and the path column must agree, both in content and in order.
        EXPECT_EQ(main->listView()->model()->entries(), expected);
        EXPECT_EQ(paths(), expected);
        expectConsistentList();
        // After any notice the status panels read ready, the finder window is hidden and the list
        // is no longer busy.
        EXPECT_TRUE(main->statusPanels()->ready());
        EXPECT_FALSE(finder->isVisible());
        EXPECT_FALSE(program().list().busy());
        // Put back the files a case removed.
        for (int i = 0; i < 5; ++i) {
            // The next case writes tags into all five files, so a removed file is recreated; its
            // placeholder title "x" is overwritten there.
            if (!QFile::exists(file(i)))
                addMp3(QStringLiteral("U/%1.mp3").arg(i), title(u"x"_s));
        }
    }
}

TEST_F(UpdateFilesTest, ARenamedFileKeepsItsLineAndIndex) {
    clickLine(2);
    ASSERT_EQ(tagPanel->shownFile(), file(2));
    const QString renamed = music(u"U/premenovaný.mp3"_s);
    ASSERT_TRUE(QFile::rename(file(2), renamed));
    const int indexBefore = main->listView()->model()->fileIndexOf(2);
    notify(file(2) + "\r\n", renamed + "\r\n");
    EXPECT_EQ(main->listView()->model()->entries()[2], renamed);
    EXPECT_EQ(main->listView()->model()->fileIndexOf(2), indexBefore);
    EXPECT_EQ(main->listView()->model()->fileNameOf(2), renamed);
    EXPECT_EQ(paths()[2], renamed);
    EXPECT_EQ(columnCells(0)[2], u"Pieseň 2"_s);
    // The tag panel follows its file; once the file is deleted, it shows none.
    EXPECT_EQ(tagPanel->shownFile(), renamed);
    // A single "delete" with no line end after it still counts as a full line.
    notify(renamed + "\r\n", u"delete"_s);
    EXPECT_TRUE(tagPanel->shownFile().isEmpty());
    EXPECT_TRUE(parts::find<QLineEdit>(tagPanel, "T1E1")->text().isEmpty());
}

// A second search without emptying the list lists each file twice: a notice reaches both lines.
TEST_F(UpdateFilesTest, EveryLineOfAPathListedTwiceFollowsTheNotice) {
    // With this box unchecked the second search appends, so each path is on two lines.
    parts::find<QCheckBox>(config, "DelPrevCH")->setChecked(false);
    search(music(u"U/"_s));
    ASSERT_EQ(main->listView()->model()->lineCount(), 10);
    const QString renamed = music(u"U/premenovaný.mp3"_s);
    ASSERT_TRUE(QFile::rename(file(1), renamed));
    tagfiles::writeTag1(file(3), title(u"Nová 3"_s));
    QFile::remove(file(0));
    // The new names split into "", the new path, "" and "delete": file 0 is re-read and found
    // gone, file 1 is renamed, file 3 is re-read and file 4 is deleted, on both of its lines.
    notify(file(0) + "\r\n" + file(1) + "\r\n" + file(3) + "\r\n" + file(4),
           u"\r\n"_s + renamed + "\r\n\r\ndelete");
    const QStringList once{renamed, file(2), file(3)};
    EXPECT_EQ(main->listView()->model()->entries(), once + once);
    EXPECT_EQ(paths(), once + once);
    const QStringList titles{u"Pieseň 1"_s, u"Pieseň 2"_s, u"Nová 3"_s};
    EXPECT_EQ(columnCells(0), titles + titles);
    expectConsistentList();
}

TEST_F(UpdateFilesTest, EveryLineEndStyleSplitsTheLists) {
    for (const QString& end : {u"\r\n"_s, u"\r"_s, u"\n"_s}) {
        // Labels the trace by the length of the line end, since a bare CR or LF would print as a
        // control character.
        SCOPED_TRACE(end.toStdString() == "\n" ? "LF" : end.size() == 2 ? "CR LF" : "CR");
        search(music(u"U/"_s));
        // The names split into "delete", "" and "DELETE", so files 0 and 2 go and file 1 is
        // re-read; the same result for CR LF shows that the pair counts as one break, not two.
        notify(file(0) + end + file(1) + end + file(2), u"delete"_s + end + end + u"DELETE"_s);
        EXPECT_EQ(columnCells(0), (QStringList{u"Pieseň 1"_s, u"Pieseň 3"_s, u"Pieseň 4"_s}));
        expectConsistentList();
    }
}

TEST_F(UpdateFilesTest, ProgressRunsToAHundredOnTheUpdatePageAndTheWindowEndsReady) {
    QList<int> percents;
    // The hook runs each time the program processes messages; it samples the bar only while the
    // notice runs and the finder shows page 2.
    platform::setProcessMessagesHook([&] {
        if (program().list().noticeRunning() &&
            parts::find<QStackedWidget>(finder, "nbook")->currentIndex() == 2)
            percents << parts::find<QProgressBar>(finder, "UpdateBar")->value();
    });
    notify(file(0) + "\r\n" + file(1) + "\r\n" + file(2) + "\r\n", QString());
    platform::setProcessMessagesHook({});
    ASSERT_FALSE(percents.isEmpty());
    EXPECT_EQ(percents.last(), 100);
    // The percentages never fall back.
    EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
    // An empty notice shows the page and ends ready.
    notify(QString(), QString());
    EXPECT_TRUE(main->statusPanels()->ready());
    EXPECT_FALSE(finder->isVisible());
    // The empty notice changes nothing in the list: all five lines are still there.
    EXPECT_EQ(main->listView()->model()->lineCount(), 5);
}

// The list stays in the order the user chose: a notice sorts only with both sort settings, and
// by the column last clicked, not by the automatic sort's column.
TEST_F(UpdateFilesTest, ANoticeSortsOnlyAfterEditsAndByTheColumnLastClicked) {
    // By artist, the order the automatic sort would give, the titles run backwards.
    const QString artists[] = {u"Eva"_s, u"Dana"_s, u"Cyril"_s, u"Boris"_s, u"Adam"_s};
    // Choosing caption 1 makes the automatic sort column 1, by which the artists Eva to Adam would
    // reverse the titles.
    parts::find<QComboBox>(config, "Sort")->setCurrentText(TagFieldCaptions[1]);
    ASSERT_EQ(columnOf(program().settings().autoSortColumn()), 1);
    struct Case {
        bool sortAfterEdit;
        QStringList titles;
    };
    const Case cases[] = {
        {false, {u"Pieseň 0"_s, u"Pieseň 1"_s, u"Pieseň 2"_s, u"Áno"_s, u"Pieseň 4"_s}},
        {true, {u"Pieseň 0"_s, u"Pieseň 1"_s, u"Pieseň 2"_s, u"Pieseň 4"_s, u"Áno"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sortAfterEdit);
        // The automatic sort is off during the search, so the list keeps file order; it is turned
        // on only afterwards.
        parts::find<QCheckBox>(config, "ChSort")->setChecked(false);
        for (int i = 0; i < 5; ++i)
            tagfiles::writeTag1(file(i), song(QStringLiteral("Pieseň %1").arg(i), artists[i]));
        search(music(u"U/"_s));
        parts::find<QCheckBox>(config, "ChSort")->setChecked(true);
        parts::find<QCheckBox>(config, "ChEditID3")->setChecked(c.sortAfterEdit);
        // The click makes column 0 the list's sort column, which the notice must keep.
        main->lviewColumnClick(0);
        tagfiles::writeTag1(file(3), song(u"Áno"_s, artists[3]));
        notify(file(3) + "\r\n", QString());
        EXPECT_EQ(columnCells(0), c.titles);
        EXPECT_EQ(program().list().sortColumn(), 0);
    }
}

} // namespace
