// Sorting files into folders named after a tag field (SortToDir), driven through its window.
#include "support/PelloryFixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Runs the SortToDir operation through its dialog against files in the scratch folder. song stores
// each file's own name as its audio, so audioOf can tell later which original file ended up at
// which path.
class SortToDir : public PelloryFixture {
protected:
    void song(const QString& name, const Tag1& tag1, const Tag2& tag2 = {}) {
        // Subfolders such as "sub" must exist before the file can be written into them.
        QDir().mkpath(QFileInfo(file(name)).path());
        songs::writeMp3(file(name), name.toUtf8());
        songs::writeTag1(file(name), tag1);
        songs::writeTag2(file(name), tag2);
    }

    // Chooses the source tag and the field, then presses "Uložiť".
    void sortBy(const char* field, const char* source = "tv1",
                const QString& replacement = QStringLiteral("_")) {
        // Registers a handler for the "SDirF" dialog. The source is clicked before the field
        // because which fields are enabled depends on the source tag. The typed text replaces the
        // selected text, but typing an empty replacement types nothing, so the field is cleared
        // explicitly.
        script.on("SDirF", [=](QWidget* dialog) {
            control<QRadioButton>(dialog, source)->click();
            control<QRadioButton>(dialog, field)->click();
            auto* nz = control<QLineEdit>(dialog, "nz");
            nz->selectAll();
            QTest::keyClicks(nz, replacement);
            if (replacement.isEmpty())
                nz->clear();
            QTest::mouseClick(control<QPushButton>(dialog, "SaveBtn"), Qt::LeftButton);
        });
    }

    // Runs the operation on the full paths of the named files.
    void sort(const QStringList& names) { runOperation("SortToDir", files(names)); }
};

} // namespace

// Files with the same field share one folder. A file in a subfolder gets its new folder inside
// that subfolder. One report pairs each original path with its new path, and no message box
// appears.
TEST_F(SortToDir, EachFileMovesIntoTheFolderItsFieldNames) {
    song("a.mp3", {.artist = "Rock/Pop"});
    song("b.mp3", {.artist = "Rock/Pop"});
    song("sub/c.mp3", {.artist = "Iní"});
    sortBy("interpret");
    sort({"a.mp3", "b.mp3", "sub/c.mp3"});
    EXPECT_EQ(listing(), (QStringList{"Rock_Pop/", "Rock_Pop/a.mp3", "Rock_Pop/b.mp3", "sub/",
                                      "sub/Iní/", "sub/Iní/c.mp3"}));
    EXPECT_EQ(songs::audioOf(file("sub/Iní/c.mp3")), "sub/c.mp3");
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].files, files({"a.mp3", "b.mp3", "sub/c.mp3"}));
    EXPECT_EQ(reports()[0].newNames, files({"Rock_Pop/a.mp3", "Rock_Pop/b.mp3", "sub/Iní/c.mp3"}));
    EXPECT_EQ(answerer.count(), 0);
}

TEST_F(SortToDir, TheFieldsOfEachTag) {
    const struct {
        const char* choice;
        const char* source;
        const char* folder;
    } cases[] = {
        {"zaner", "tv1", "Pop_Funk"},    {"rok", "tv1", "1999"},
        {"album", "tv1", "Al1"},         {"komentar", "tv1", "Com1"},
        {"zaner", "tv2", "Jazz"},        {"autor", "tv2", "Composer"},
        {"povinterpret", "tv2", "Orig"}, {"autorprav", "tv2", "(c) me"},
        {"encoder", "tv2", "lame"},      {"url", "tv2", "www.a.sk_x"},
        {"interpret", "tv2", "A2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice + std::string(" ") + c.source);
        // Empties the scratch folder and resets the test host, so no file or report from the
        // previous case leaks into this one.
        QDir(scratch.path()).removeRecursively();
        QDir().mkpath(scratch.path());
        testhost::reset();
        song("a.mp3",
             {.artist = "A1", .album = "Al1", .year = "1999", .comment = "Com1", .genre = 62},
             {.artist = "A2",
              .genre = "Jazz",
              .composer = "Composer",
              .origArtist = "Orig",
              .copyright = "(c) me",
              .url = "www.a.sk/x",
              .encoder = "lame"});
        sortBy(c.choice, c.source);
        sort({"a.mp3"});
        EXPECT_EQ(listing(), (QStringList{QString::fromUtf8(c.folder) + "/",
                                          QString::fromUtf8(c.folder) + "/a.mp3"}));
    }
}

// The field of dots would name the file's own folder or its parent; an empty one or one of
// blanks its own folder; a file without the chosen tag has nothing to go by. All stay,
// unreported. Trailing blanks and dots leave a name: "OK. " is the folder "OK".
TEST_F(SortToDir, AFileWithoutAFolderToGoToStays) {
    // From the ID3v2 tag, which keeps trailing blanks (the ID3v1 reader drops its padding).
    song("dots.mp3", {}, {.artist = ".."});
    song("empty.mp3", {}, {.artist = ""});
    song("blanks.mp3", {}, {.artist = "   "});
    song("ok.mp3", {}, {.artist = "OK"});
    song("trail.mp3", {}, {.artist = "OK. "});
    // bare.mp3 gets no tags at all.
    songs::writeMp3(file("bare.mp3"));
    sortBy("interpret", "tv2");
    sort({"dots.mp3", "empty.mp3", "blanks.mp3", "bare.mp3", "ok.mp3", "trail.mp3"});
    // Only the two files whose field leaves a name are moved and reported. The rest stay where
    // they were, with no message.
    EXPECT_EQ(listing(), (QStringList{"OK/", "OK/ok.mp3", "OK/trail.mp3", "bare.mp3", "blanks.mp3",
                                      "dots.mp3", "empty.mp3"}));
    EXPECT_EQ(reports()[0].files, files({"ok.mp3", "trail.mp3"}));
    EXPECT_EQ(reports()[0].newNames, files({"OK/ok.mp3", "OK/trail.mp3"}));
    EXPECT_EQ(answerer.count(), 0);
}

// An existing file is never replaced: the move fails and the question comes; Yes goes on.
TEST_F(SortToDir, AnExistingFileInTheFolderIsNeverReplaced) {
    // Band/a.mp3 already exists, so moving a.mp3 fails. The message offers Yes and No with No as
    // the default. Yes goes on to b.mp3, and the report lists only the file that moved.
    song("a.mp3", {.artist = "Band"});
    song("b.mp3", {.artist = "Band"});
    song("Band/a.mp3", {.artist = "older"});
    sortBy("interpret");
    answerer.answer({IDYES});
    sort({"a.mp3", "b.mp3"});
    EXPECT_EQ(listing(), (QStringList{"Band/", "Band/a.mp3", "Band/b.mp3", "a.mp3"}));
    // The existing file keeps its own audio, so it was not replaced.
    EXPECT_EQ(songs::audioOf(file("Band/a.mp3")), "Band/a.mp3");
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.shown()[0].text,
              "Nemôžem uložiť súbor \"" + file("Band/a.mp3") + "\". Prajete si pokračovať ?");
    EXPECT_EQ(answerer.shown()[0].caption, "Chyba zápisu na disk");
    EXPECT_EQ(answerer.shown()[0].flags,
              platform::MB_YESNO | platform::MB_DEFBUTTON2 | platform::MB_ICONERROR);
    EXPECT_EQ(reports()[0].files, files({"b.mp3"}));
    EXPECT_EQ(reports()[0].newNames, files({"Band/b.mp3"}));
}

// No ends the run: the files moved so far are reported with their new paths, the files not
// yet handled without, so the program re-reads them.
TEST_F(SortToDir, NoEndsTheRun) {
    // X/2.mp3 is made empty beforehand, so the second move fails. No stops the run: 1.mp3 is
    // reported with its new path, 3.mp3 without one, and 2.mp3, whose move failed, is not in the
    // report.
    song("1.mp3", {.artist = "X"});
    song("2.mp3", {.artist = "X"});
    song("3.mp3", {.artist = "X"});
    // The QFile is only named here; it is opened after mkpath has made the folder.
    QFile blocker(file("X/2.mp3"));
    QDir().mkpath(file("X"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    sortBy("interpret");
    answerer.answer({IDNO});
    sort({"1.mp3", "2.mp3", "3.mp3"});
    EXPECT_EQ(reports()[0].files, files({"1.mp3", "3.mp3"}));
    EXPECT_EQ(reports()[0].newNames, files({"X/1.mp3"}));
    EXPECT_TRUE(QFile::exists(file("3.mp3")));
}

// The first tag is chosen at first, so fields found only in the second tag are disabled. Choosing
// one of them and then switching back to the first tag moves the choice to "interpret". Cancel
// reports nothing.
TEST_F(SortToDir, ClickingTheFirstTagLeavesOnlyTheFieldsItHas) {
    script.on("SDirF", [](QWidget* dialog) {
        auto* url = control<QRadioButton>(dialog, "url");
        EXPECT_FALSE(url->isEnabled()); // the first tag is chosen at first
        control<QRadioButton>(dialog, "tv2")->click();
        EXPECT_TRUE(url->isEnabled());
        url->click();
        control<QRadioButton>(dialog, "tv1")->click();
        EXPECT_TRUE(control<QRadioButton>(dialog, "interpret")->isChecked());
        for (const char* name : {"autor", "povinterpret", "autorprav", "encoder", "url"})
            EXPECT_FALSE(control<QRadioButton>(dialog, name)->isEnabled()) << name;
        QTest::mouseClick(control<QPushButton>(dialog, "cancelB"), Qt::LeftButton);
    });
    // a.mp3 is never written; after Cancel, nothing is read or reported.
    sort({"a.mp3"});
    EXPECT_TRUE(reports().empty());
}

// With "/" as the replacement, Save is refused with a message and the files stay. The second
// handler cancels the dialog after the refusal. A second run with "_" turns "..?x" into ".._x",
// which is a usable folder name.
TEST_F(SortToDir, AReplacementThatLeadsOutOfTheFolderIsRefused) {
    song("a.mp3", {.artist = "..?x"});
    sortBy("interpret", "tv1", "/");
    script.on("SDirF", [](QWidget* dialog) {
        QTest::mouseClick(control<QPushButton>(dialog, "cancelB"), Qt::LeftButton);
    });
    sort({"a.mp3"});
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.shown()[0].text,
              "Skontrolujte prosím správnosť údajov pre pomenovanie súborov.");
    EXPECT_EQ(listing(), QStringList{"a.mp3"});
    sortBy("interpret", "tv1", "_");
    sort({"a.mp3"});
    EXPECT_EQ(listing(), (QStringList{".._x/", ".._x/a.mp3"}));
}

// Closing the window reports every file with no new names, so all of them are re-read. Escape
// reports nothing at all.
TEST_F(SortToDir, ClosingReReadsEveryFileAndCancelNothing) {
    script.on("SDirF", [](QWidget* dialog) { dialog->close(); });
    sort({"a.mp3", "b.mp3"});
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].files, files({"a.mp3", "b.mp3"}));
    EXPECT_TRUE(reports()[0].newNames.isEmpty());
    testhost::reset();
    script.on("SDirF", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    sort({"a.mp3"});
    EXPECT_TRUE(reports().empty());
}
