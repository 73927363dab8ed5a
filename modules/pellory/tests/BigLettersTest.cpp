// Changing the letter case of tag fields (BIG), driven through its window.
#include "support/PelloryFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <functional>

namespace {

// These are the object names of every field box in the window. choose goes through all of them, so
// a box that is not listed gets cleared whatever the saved settings left ticked.
const char* const kBoxes[] = {"ns", "p", "a", "k", "pi", "ap", "u", "e"};

// Each test registers the window's script with choose before change opens the window, because the
// handler is keyed to the window's object name.
class BigLetters : public PelloryFixture {
protected:
    // The audio bytes are the file name itself, so audioOf can later show that the audio came
    // through a tag write unchanged.
    void song(const QString& name, const Tag1& tag1, const Tag2& tag2) {
        songs::writeMp3(file(name), name.toUtf8());
        songs::writeTag1(file(name), tag1);
        songs::writeTag2(file(name), tag2);
    }

    // It clicks only when the state differs, so the box ends in the wanted state from either
    // start. The click lands near the left edge at mid height.
    static void tick(QAbstractButton* box, bool checked) {
        if (box->isChecked() != checked)
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(5, box->height() / 2));
    }

    // Ticks exactly the given field boxes, chooses the mode and the tags, presses "Uložiť".
    void choose(QStringList fields, int mode, bool tag1 = true, bool tag2 = true) {
        // fields is captured by copy because the handler runs later, inside change, after choose
        // has returned.
        script.on("BIG_Letters", [=](QWidget* dialog) {
            for (const char* name : kBoxes)
                tick(control<QCheckBox>(dialog, name), fields.contains(name));
            // mode is the index of a radio button in the "sn" group. EachModeOverBothTags shows
            // that 0 to 3 give upper, sentence, word and lower case.
            control<QWidget>(dialog, "sn")->findChildren<QRadioButton*>().at(mode)->click();
            tick(control<QCheckBox>(dialog, "tv1"), tag1);
            tick(control<QCheckBox>(dialog, "tv2"), tag2);
            QTest::mouseClick(control<QPushButton>(dialog, "Savebtn"), Qt::LeftButton);
        });
    }

    void change(const QStringList& names) { runOperation("BIG", files(names)); }

    // An inode that stays the same shows the file was not replaced by a rewritten copy. A failed
    // stat leaves st zeroed and returns 0.
    static ino_t inode(const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_ino;
    }
};

} // namespace

TEST_F(BigLetters, EachModeOverBothTags) {
    // The row is the mode. Trace of mode 2: lower case gives "čerešne (live) v šťave", then each
    // letter after a blank or "(" is raised, giving "Live" and "V". The apostrophe is no
    // separator, so "n" and "roll" stay small.
    const char* const expected[4][2] = {
        {"ČEREŠNE (LIVE) V ŠŤAVE", "ROCK'N'ROLL"},
        {"Čerešne (live) v šťave", "Rock'n'roll"},
        {"Čerešne (Live) V Šťave", "Rock'n'roll"},
        {"čerešne (live) v šťave", "rock'n'roll"},
    };
    for (int mode = 0; mode < 4; ++mode) {
        SCOPED_TRACE(mode);
        // This resets state for each mode, so that reports() holds only this pass, as the size
        // check of 1 needs.
        testhost::reset();
        // The song is written again each pass, because the previous mode already changed its tags.
        song("a.mp3", {.title = "čEREŠNE (live) v ŠŤAVE", .artist = "rock'N'roll"},
             {.title = "čEREŠNE (live) v ŠŤAVE",
              .artist = "rock'N'roll",
              .composer = "keep as it is"});
        choose({"ns", "p"}, mode);
        change({"a.mp3"});
        const TTag1Rec v1 = songs::readTag1(file("a.mp3"));
        const TTag2Rec v2 = songs::readTag2(file("a.mp3"));
        EXPECT_EQ(songs::text(v1.Title), expected[mode][0]);
        EXPECT_EQ(songs::text(v1.Artist), expected[mode][1]);
        EXPECT_EQ(songs::text(v2.Title), expected[mode][0]);
        EXPECT_EQ(songs::text(v2.Artist), expected[mode][1]);
        // No ticked box covers the composer, so it must come through untouched.
        EXPECT_EQ(songs::text(v2.Composer), "keep as it is");
        EXPECT_EQ(songs::audioOf(file("a.mp3")), "a.mp3");
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].files, files({"a.mp3"}));
        // A change of letter case renames nothing: the report only asks for the file to be
        // re-read.
        EXPECT_TRUE(reports()[0].newNames.isEmpty());
    }
}

TEST_F(BigLetters, TheFieldsOfEachBoxAndTheirLengths) {
    // This is 30 characters of one CP1250 byte each, so upper-casing keeps the length, and "ľ"
    // becomes "Ľ" through its pair in the table.
    const QString full30 = "čučoriedková šťava a ďalšie ľľ";
    const QString comment30 = "abcdefghijklmnopqrstuvwxyzabcd";
    song("a.mp3", {.title = full30, .artist = "x", .album = "al", .comment = comment30},
         {.title = "t",
          .artist = "x",
          .album = "al",
          .comment = "c",
          .origArtist = "oa",
          .copyright = "cr",
          .url = "www.a.sk",
          .encoder = "lame"});
    choose({"ns", "a", "k", "pi", "ap", "u", "e"}, 0);
    change({"a.mp3"});
    const TTag1Rec v1 = songs::readTag1(file("a.mp3"));
    EXPECT_EQ(songs::text(v1.Title), "ČUČORIEDKOVÁ ŠŤAVA A ĎALŠIE ĽĽ");
    // "p" is left out of this choice, and the artist keeps its lower case.
    EXPECT_EQ(songs::text(v1.Artist), "x");
    EXPECT_EQ(songs::text(v1.Album), "AL");
    // The comment is written with 29 characters; the 30th is the track byte and stays.
    EXPECT_EQ(songs::text(v1.Comment), "ABCDEFGHIJKLMNOPQRSTUVWXYZABCd");
    const TTag2Rec v2 = songs::readTag2(file("a.mp3"));
    EXPECT_EQ(songs::text(v2.Title), "T");
    EXPECT_EQ(songs::text(v2.Artist), "x");
    EXPECT_EQ(songs::text(v2.Comment), "C");
    EXPECT_EQ(songs::text(v2.OrigArtist), "OA");
    EXPECT_EQ(songs::text(v2.Copyright), "CR");
    EXPECT_EQ(songs::text(v2.Url), "WWW.A.SK");
    EXPECT_EQ(songs::text(v2.Encoder), "LAME");
}

TEST_F(BigLetters, AMissingChoiceIsSaidAndTheWindowStaysOpen) {
    // There are four incomplete choices: with ID3v1 alone, one box that the warning says ID3v1
    // lacks; no box with both tags; no box with ID3v2 only; and no tag at all.
    const struct {
        QStringList fields;
        bool tag1, tag2;
        const char* message;
    } cases[] = {
        {{"pi"},
         true,
         false,
         "Chcete zmeniť informáciu v ID3TAG v 1.0 a nezvolili ste ani jednu políčko ktoré "
         "obsahuje."},
        {{}, true, true, "Nevybrali ste čo sa má zmeniť na veľké písmená."},
        {{}, false, true, "Nevybrali ste čo sa má zmeniť na veľké písmená."},
        {{"p"}, false, false, "Nevybrali ste žiaden ID3TAG"},
    };
    song("a.mp3", {.artist = "x"}, {.artist = "x"});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Both records are cleared for each case, so the single warning and the empty write list
        // belong to this case.
        answerer.clear();
        testhost::reset();
        choose(c.fields, 0, c.tag1, c.tag2);
        // This handler is registered after choose's handler for the same window. It expects the
        // window still shown after the warning and leaves through "BitBtn4".
        script.on("BIG_Letters", [](QWidget* dialog) {
            EXPECT_TRUE(dialog->isVisible());
            QTest::mouseClick(control<QPushButton>(dialog, "BitBtn4"), Qt::LeftButton);
        });
        change({"a.mp3"});
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(answerer.shown()[0].caption, "Chýbajú informácie");
        EXPECT_EQ(answerer.shown()[0].flags, platform::MB_OK | platform::MB_ICONWARNING);
        // Leaving after the warning writes nothing and asks for no re-read, as Esc does in
        // ClosingWithoutARunReReadsAndCancelDoesNot.
        EXPECT_TRUE(testhost::tagWrites().empty());
        EXPECT_TRUE(reports().empty());
    }
}

// A tag is written only when a chosen field changes: an ID3v2 write rewrites the whole file.
TEST_F(BigLetters, OnlyATagThatChangesIsWritten) {
    // same.mp3 is already upper case in every chosen field. v2.mp3 differs only in its ID3v2
    // original artist, so exactly one version-2 write is expected.
    song("same.mp3", {.artist = "ABBA"}, {.artist = "ABBA", .origArtist = "ABBA"});
    song("v2.mp3", {.artist = "ABBA"}, {.artist = "ABBA", .origArtist = "abba"});
    const ino_t same = inode(file("same.mp3"));
    choose({"p", "pi"}, 0);
    change({"same.mp3", "v2.mp3"});
    ASSERT_EQ(testhost::tagWrites().size(), 1u);
    EXPECT_EQ(testhost::tagWrites()[0].version, 2);
    EXPECT_EQ(testhost::tagWrites()[0].path, file("v2.mp3"));
    // The unchanged inode shows same.mp3 was left in place, not rewritten.
    EXPECT_EQ(inode(file("same.mp3")), same);
    EXPECT_EQ(songs::text(songs::readTag2(file("v2.mp3")).OrigArtist), "ABBA");
    // Both files are re-read, though only one was written.
    EXPECT_EQ(reports()[0].files, files({"same.mp3", "v2.mp3"}));
}

TEST_F(BigLetters, AFileWithoutTagsIsLeftAloneAndStillReReadOnce) {
    songs::writeMp3(file("bare.mp3"));
    song("a.mp3", {.artist = "x"}, {.artist = "x"});
    choose({"p"}, 0);
    // bare.mp3 is listed twice, but the report names it once, in first-seen order.
    change({"bare.mp3", "a.mp3", "bare.mp3"});
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_TRUE(QDir(file("")).entryList({"MELVTMP*"}, QDir::AllEntries | QDir::Hidden).isEmpty());
    EXPECT_EQ(reports()[0].files, files({"bare.mp3", "a.mp3"}));
    QFile bare(file("bare.mp3"));
    // The size is unchanged, so no tag was added to the bare file.
    EXPECT_EQ(bare.size(), 2048);
}

TEST_F(BigLetters, AFileThatCannotBeReadAsksWhetherToGoOn) {
    QFile shortFile(file("short.mp3"));
    ASSERT_TRUE(shortFile.open(QIODevice::WriteOnly));
    shortFile.write("tiny");
    shortFile.close();
    choose({"p"}, 0);
    // There is one Yes for each question. Neither file can be read, and the test expects both tags
    // of each to fail.
    answerer.answer({IDYES, IDYES, IDYES, IDYES});
    change({"missing.mp3", "short.mp3"});
    ASSERT_EQ(answerer.count(), 4); // each tag of each file
    EXPECT_EQ(answerer.shown()[0].text,
              "Nemôžem otvoriť súbor \"" + file("missing.mp3") + "\". Pokračovať ?");
    EXPECT_EQ(answerer.shown()[0].caption, "Chyba");
    EXPECT_EQ(answerer.shown()[0].flags, platform::MB_YESNO | platform::MB_ICONERROR);
    // Index 2 is the first question about short.mp3. Its 4 bytes make it damaged rather than
    // unopenable.
    EXPECT_EQ(answerer.shown()[2].text,
              "Súbor \"" + file("short.mp3") + "\" je poškodený. Pokračovať ?");
    EXPECT_EQ(reports()[0].files, files({"missing.mp3", "short.mp3"}));
}

// No for the third of five files: the first two are changed, the rest of the third is still
// handled, the last two are not touched, and all five are re-read.
TEST_F(BigLetters, NoAtTheThirdFileEndsTheRunAfterIt) {
    for (const QString& name : QStringList{"1.mp3", "2.mp3", "4.mp3", "5.mp3"})
        song(name, {.artist = "low"}, {.artist = "low"});
    choose({"p"}, 0);
    // 3.mp3 is never created. The No answers its ID3v1 read and ends the run after this file, and
    // its ID3v2 read still asks, and gets the Yes.
    answerer.answer({IDNO, IDYES});
    change({"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"});
    ASSERT_EQ(answerer.count(), 2); // the ID3v1 and the ID3v2 read of the third file
    for (const QString& name : QStringList{"1.mp3", "2.mp3"})
        EXPECT_EQ(songs::text(songs::readTag2(file(name)).Artist), "LOW") << name.toStdString();
    for (const QString& name : QStringList{"4.mp3", "5.mp3"})
        EXPECT_EQ(songs::text(songs::readTag2(file(name)).Artist), "low") << name.toStdString();
    // Every listed file is re-read, the untouched and the missing ones included.
    EXPECT_EQ(reports()[0].files, files({"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"}));
}

TEST_F(BigLetters, AWriteThatFailsAsksWithTheTagsCaption) {
    song("a.mp3", {.artist = "low"}, {.artist = "low"});
    song("b.mp3", {.artist = "low"}, {.artist = "low"});
    testhost::failWritesTo(file("a.mp3"));
    choose({"p"}, 0);
    // The Yes after the ID3v1 failure lets the ID3v2 write of a.mp3 go ahead and fail too. The No
    // then ends the run before b.mp3.
    answerer.answer({IDYES, IDNO});
    change({"a.mp3", "b.mp3"});
    ASSERT_EQ(answerer.count(), 2);
    const QString text = "Nemôžem uložiť súbor \"" + file("a.mp3") + "\". Prajete si pokračovať ?";
    EXPECT_EQ(answerer.shown()[0].text, text);
    EXPECT_EQ(answerer.shown()[0].caption, "Chyba ukladania ID3TAG 1.0");
    // MB_DEFBUTTON2 makes No the default button of the failure question.
    EXPECT_EQ(answerer.shown()[0].flags,
              platform::MB_YESNO | platform::MB_ICONERROR | platform::MB_DEFBUTTON2);
    EXPECT_EQ(answerer.shown()[1].text, text);
    EXPECT_EQ(answerer.shown()[1].caption, "Chyba ukladania ID3TAG 2.0");
    EXPECT_EQ(songs::text(songs::readTag1(file("b.mp3")).Artist), "low"); // ended by the No
}

TEST_F(BigLetters, ProgressByFilesDone) {
    for (const QString& name : QStringList{"1.mp3", "2.mp3", "3.mp3", "4.mp3"})
        song(name, {.artist = "x"}, {.artist = "x"});
    QList<int> seen;
    // -1 would show the window was gone. The expected list holds none, so the window stays open
    // for every sample.
    const auto bar = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "BIG_Letters")
                return control<QProgressBar>(w, "PB")->value();
        return -1;
    };
    testhost::setTagReadHook([&](const QString& path) {
        if (path.endsWith(".mp3") && !path.isEmpty())
            seen << bar();
    });
    testhost::setReportHook([&] { seen << bar(); });
    choose({"p"}, 0, false, true);
    change({"1.mp3", "2.mp3", "3.mp3", "4.mp3"});
    // Five samples: one at each file's single read (only ID3v2 is chosen) and one at the report.
    // The steps are percent(done, 4), 100 / 4 = 25 per file, and the report still sees 75.
    EXPECT_EQ(seen, (QList<int>{0, 0, 25, 50, 75}));
}

// Cancel during the run ("Zrušiť", Esc, the close box or Alt+F4): the run stops after the file
// at hand; the files whose tags were written are re-read, the others are not touched.
TEST_F(BigLetters, CancelDuringTheRunReportsTheFilesWritten) {
    const struct {
        const char* how;
        std::function<void(QWidget*)> act;
    } cases[] = {
        {"Zrušiť",
         [](QWidget* d) { QTest::mouseClick(control<QPushButton>(d, "BitBtn4"), Qt::LeftButton); }},
        {"Esc", [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }},
        {"close box", [](QWidget* d) { d->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        testhost::reset();
        for (const QString& name : QStringList{"1.mp3", "2.mp3", "3.mp3"})
            song(name, {.artist = "x"}, {.artist = "x"});
        // The cancel fires while 2.mp3's tags are being read. That file is still written, and
        // 3.mp3 is not touched.
        testhost::setTagReadHook([&c](const QString& path) {
            if (path.endsWith("/2.mp3"))
                if (auto* dialog = QApplication::activeModalWidget())
                    c.act(dialog);
        });
        choose({"p"}, 0);
        change({"1.mp3", "2.mp3", "3.mp3"});
        EXPECT_EQ(songs::text(songs::readTag1(file("2.mp3")).Artist), "X");
        EXPECT_EQ(songs::text(songs::readTag1(file("3.mp3")).Artist), "x");
        ASSERT_EQ(reports().size(), 1u);
        EXPECT_EQ(reports()[0].files, files({"1.mp3", "2.mp3"}));
    }
}

TEST_F(BigLetters, ClosingWithoutARunReReadsAndCancelDoesNot) {
    // The files need not exist: no run starts, and only the re-read report is checked.
    script.on("BIG_Letters", [](QWidget* dialog) { dialog->close(); });
    change({"a.mp3", "b.mp3"});
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_EQ(reports()[0].files, files({"a.mp3", "b.mp3"}));

    testhost::reset();
    script.on("BIG_Letters", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    change({"a.mp3"});
    EXPECT_TRUE(reports().empty());
}

TEST_F(BigLetters, TheChoicesAreKeptBesideTheProgram) {
    // This chooses mode 3 with ID3v1 only. change over no files just opens the window and saves
    // the choices.
    choose({"k", "u"}, 3, true, false);
    change({});
    // The choices are stored in section VELKE_PISMENA, "1" or "0" for each box and the mode's
    // index for "sn".
    EXPECT_EQ(setting("VELKE_PISMENA", "komentar"), "1");
    EXPECT_EQ(setting("VELKE_PISMENA", "interpret"), "0");
    EXPECT_EQ(setting("VELKE_PISMENA", "url"), "1");
    EXPECT_EQ(setting("VELKE_PISMENA", "tagv2"), "0");
    EXPECT_EQ(setting("VELKE_PISMENA", "sn"), "3");
    // The window's second opening must show the stored choices. It then leaves through "BitBtn4",
    // so nothing runs.
    script.on("BIG_Letters", [](QWidget* dialog) {
        EXPECT_TRUE(control<QCheckBox>(dialog, "k")->isChecked());
        EXPECT_FALSE(control<QCheckBox>(dialog, "p")->isChecked());
        EXPECT_FALSE(control<QCheckBox>(dialog, "tv2")->isChecked());
        EXPECT_TRUE(control<QWidget>(dialog, "sn")->findChildren<QRadioButton*>()[3]->isChecked());
        control<QPushButton>(dialog, "BitBtn4")->click();
    });
    change({});
}

// A listed file whose name holds a line break splits in the list text into "…/x" and
// "victim.mp3": the relative tail would name an unrelated file of the working folder.
TEST_F(BigLetters, ALineBreakInANameNeverReachesAFileOfTheWorkingFolder) {
    // The victim lives in its own folder, which is made the working folder while the run lasts.
    QTemporaryDir work;
    const QString victim = work.filePath("victim.mp3");
    songs::writeMp3(victim, "victim");
    songs::writeTag1(victim, {.artist = "low"});
    songs::writeTag2(victim, {.artist = "low"});
    song("x\nvictim.mp3", {.artist = "low"}, {.artist = "low"});
    const QString before = QDir::currentPath();
    QDir::setCurrent(work.path());
    choose({"p"}, 0);
    change({"x\nvictim.mp3"});
    // The working folder is restored before work goes out of scope and removes that folder.
    QDir::setCurrent(before);
    EXPECT_EQ(songs::text(songs::readTag1(victim).Artist), "low");
    EXPECT_EQ(songs::text(songs::readTag2(victim).Artist), "low");
    // The victim's tags and audio are all unchanged.
    EXPECT_EQ(songs::audioOf(victim), "victim");
}
