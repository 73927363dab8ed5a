// Renaming files after their tags (RenameFromID3Tag), driven through its window.
#include "support/PelloryFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>

#include <unistd.h>

#include <functional>

namespace {

class FileNamer : public PelloryFixture {
protected:
    // A song with an ID3v1 tag; its audio tells it apart.
    void song(const QString& name, const Tag1& tag) {
        songs::writeMp3(file(name), name.toUtf8());
        songs::writeTag1(file(name), tag);
    }
    void song2(const QString& name, const Tag2& tag) {
        songs::writeMp3(file(name), name.toUtf8());
        songs::writeTag2(file(name), tag);
    }

    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // Fills in the window and presses "Uložiť".
    void save(const QString& pattern, const QString& replacement = QStringLiteral("_"),
              int tag = 0) {
        script.on("FileNamerF", [=](QWidget* dialog) {
            type(control<QLineEdit>(dialog, "Fname"), pattern);
            type(control<QLineEdit>(dialog, "nz"), replacement);
            control<QWidget>(dialog, "DTag")->findChildren<QRadioButton*>().at(tag)->click();
            QTest::mouseClick(control<QPushButton>(dialog, "SaveBtn"), Qt::LeftButton);
        });
    }

    void answerOverwrite(const char* button) {
        script.on("RewrF", [button](QWidget* question) {
            QTest::mouseClick(control<QPushButton>(question, button), Qt::LeftButton);
        });
    }

    void rename(const QStringList& names) { runOperation("RenameFromID3Tag", files(names)); }

    // The one report of the call.
    testhost::Report report() const {
        EXPECT_EQ(reports().size(), 1u);
        return reports().empty() ? testhost::Report{} : reports().back();
    }
};

} // namespace

TEST_F(FileNamer, ASongGetsThePatternsNameInItsFolderAndTheProgramHearsOfIt) {
    song("a.mp3", {.title = "A.B.C.", .artist = "Rock/Pop"});
    song("b.wav", {.title = "(live)", .artist = "Band"});
    save("%2 - %1");
    rename({"a.mp3", "b.wav"});
    EXPECT_EQ(listing(), (QStringList{"Band - (live).mp3", "Rock_Pop - A.B.C..mp3"}));
    EXPECT_EQ(songs::audioOf(file("Rock_Pop - A.B.C..mp3")), "a.mp3");
    const auto r = report();
    EXPECT_EQ(r.files, files({"a.mp3", "b.wav"}));
    EXPECT_EQ(r.newNames, files({"Rock_Pop - A.B.C..mp3", "Band - (live).mp3"}));
    EXPECT_EQ(answerer.count(), 0);
}

TEST_F(FileNamer, EveryCodeFromEachTag) {
    song("v1.mp3", {.title = "Názov",
                    .artist = "Interpret",
                    .album = "Album",
                    .year = "1999",
                    .comment = "Pozn",
                    .track = 7,
                    .genre = 62});
    song2("v2.mp3", {.title = "T2",
                     .artist = "A2",
                     .album = "B2",
                     .year = "2001",
                     .comment = "C2",
                     .genre = "Rock & Roll",
                     .track = "3"});
    save("%1 ~ %2 ~ %3 ~ %4 ~ %5 ~ %6 ~ %7");
    rename({"v1.mp3", "v2.mp3"});
    EXPECT_EQ(listing(), (QStringList{"Názov ~ Interpret ~ Album ~ Pop_Funk ~ 1999 ~ Pozn ~ 07.mp3",
                                      "T2 ~ A2 ~ B2 ~ Rock & Roll ~ 2001 ~ C2 ~ 03.mp3"}));
}

TEST_F(FileNamer, TheDoubleTagChoiceAndTheTagAFileHas) {
    const Tag1 v1{.title = "From1"};
    const Tag2 v2{.title = "From2"};
    for (const QString& name : QStringList{"both.mp3", "both2.mp3"}) {
        song(name, v1);
        songs::writeTag2(file(name), v2);
    }
    song2("only2.mp3", v2);
    songs::writeMp3(file("none.mp3"));
    save("%1 %3", "_", 1);
    rename({"both.mp3", "none.mp3"});
    EXPECT_EQ(listing(), (QStringList{"From2 .mp3", "both2.mp3", "none.mp3", "only2.mp3"}));
    EXPECT_EQ(report().files, files({"both.mp3"}));

    testhost::reset();
    save("%1", "_", 0);
    rename({"both2.mp3", "only2.mp3"});
    EXPECT_EQ(listing(), (QStringList{"From1.mp3", "From2 .mp3", "From2.mp3", "none.mp3"}));
    EXPECT_EQ(answerer.count(), 0);
}

// Empty fields would give the bare ".mp3", a title with a leading "." a hidden file: neither
// is made; the rename question comes and the file keeps its name.
TEST_F(FileNamer, NoEmptyOrHiddenNameIsMade) {
    song("a.mp3", {});
    song("b.mp3", {.title = ".hidden"});
    song("c.mp3", {.title = "Seen"});
    save("%1%2");
    answerer.answer({IDYES, IDYES});
    rename({"a.mp3", "b.mp3", "c.mp3"});
    EXPECT_EQ(listing(), (QStringList{"Seen.mp3", "a.mp3", "b.mp3"}));
    ASSERT_EQ(answerer.count(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(answerer.shown()[i].text, "Súbor " + file(i == 0 ? "a.mp3" : "b.mp3") +
                                                " sa nedá premenovať. Chcete pokračovať?");
        EXPECT_EQ(answerer.shown()[i].caption, "Melvora");
    }
    EXPECT_EQ(report().files, files({"c.mp3"}));
    EXPECT_EQ(report().newNames, files({"Seen.mp3"}));
}

// An ID3v2 track with its total is no whole number: that file fails with a box and keeps its
// name; the run goes on.
TEST_F(FileNamer, ATrackThatIsNoNumberFailsItsFileOnly) {
    song2("a.mp3", {.title = "A", .track = "3/12"});
    song2("b.mp3", {.title = "B", .track = "4"});
    save("%7 %1");
    rename({"a.mp3", "b.mp3"});
    EXPECT_EQ(listing(), (QStringList{"04 B.mp3", "a.mp3"}));
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.shown()[0].text, "Súbor " + file("a.mp3") + " sa nedá uložiť.");
    EXPECT_EQ(answerer.shown()[0].caption, "Melvora");
    EXPECT_EQ(report().files, files({"b.mp3"}));
}

TEST_F(FileNamer, ANameThatDiffersOnlyInLetterCaseIsNoChange) {
    song("čaj.mp3", {.title = "ČAJ"});
    song("Keep.mp3", {.title = "Keep"});
    save("%1");
    rename({"čaj.mp3", "Keep.mp3"});
    EXPECT_EQ(listing(), (QStringList{"Keep.mp3", "čaj.mp3"}));
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(report().files, QStringList{});
    EXPECT_EQ(report().newNames, QStringList{});
}

// Each answer of the overwrite question for the first clash, then a second clash: asked again
// unless the first answer was for all.
TEST_F(FileNamer, TheOverwriteAnswersAndTheirMemoryWithinOneRun) {
    const struct {
        const char* button;
        QStringList after;
        QStringList reportedFiles;
        QStringList reportedNames;
        bool asksAgain;
    } cases[] = {
        {"BitBtn1", {"X.mp3", "Y.mp3", "b.mp3"}, {"a.mp3"}, {"X.mp3"}, true},
        {"BitBtn2", {"X.mp3", "Y.mp3"}, {"a.mp3", "b.mp3"}, {"X.mp3", "Y.mp3"}, false},
        {"BitBtn3", {"X.mp3", "Y.mp3", "a.mp3", "b.mp3"}, {}, {}, true},
        {"BitBtn4", {"X.mp3", "Y.mp3", "a.mp3", "b.mp3"}, {}, {}, false},
        // Storno: the run ends at once; the file after it is re-read.
        {"BitBtn5", {"X.mp3", "Y.mp3", "a.mp3", "b.mp3"}, {"b.mp3"}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        for (const QString& name : listing())
            QFile::remove(file(name));
        testhost::reset();
        answerer.clear();
        song("a.mp3", {.title = "X"});
        song("b.mp3", {.title = "Y"});
        song("X.mp3", {.title = "old"});
        song("Y.mp3", {.title = "old"});
        save("%1");
        answerOverwrite(c.button);
        if (c.asksAgain)
            answerOverwrite("BitBtn3");
        rename({"a.mp3", "b.mp3"});
        EXPECT_EQ(listing(), c.after);
        EXPECT_EQ(report().files, files(c.reportedFiles));
        EXPECT_EQ(report().newNames, files(c.reportedNames));
        if (QFile::exists(file("a.mp3")))
            EXPECT_EQ(songs::audioOf(file("X.mp3")), "X.mp3");
        else
            EXPECT_EQ(songs::audioOf(file("X.mp3")), "a.mp3");
    }
}

TEST_F(FileNamer, OverwriteAllIsForgottenByTheNextCall) {
    song("a.mp3", {.title = "X"});
    song("X.mp3", {});
    save("%1");
    answerOverwrite("BitBtn2");
    rename({"a.mp3"});
    song("b.mp3", {.title = "X"});
    save("%1");
    answerOverwrite("BitBtn3");
    rename({"b.mp3"});
    EXPECT_EQ(listing(), (QStringList{"X.mp3", "b.mp3"}));
}

// The third of five files meets a clash and the user cancels: the first two keep their new
// names and are reported so; the third is not reported; the last two are re-read.
TEST_F(FileNamer, CancelAtTheThirdFile) {
    for (int i = 1; i <= 5; ++i)
        song(QStringLiteral("%1.mp3").arg(i), {.title = QStringLiteral("Song %1").arg(i)});
    song("Song 3.mp3", {});
    save("%1");
    answerOverwrite("BitBtn5");
    rename({"1.mp3", "2.mp3", "3.mp3", "4.mp3", "5.mp3"});
    EXPECT_EQ(listing(),
              (QStringList{"3.mp3", "4.mp3", "5.mp3", "Song 1.mp3", "Song 2.mp3", "Song 3.mp3"}));
    EXPECT_EQ(report().files, files({"1.mp3", "2.mp3", "4.mp3", "5.mp3"}));
    EXPECT_EQ(report().newNames, files({"Song 1.mp3", "Song 2.mp3"}));
}

// "Artist\0" in a tag the program hands over: the name ends where the text does, not in the
// middle of the path, so two songs keep two names. Control characters are replaced like the
// forbidden ones.
TEST_F(FileNamer, ATextEndsAtItsNulAndControlCharactersAreReplaced) {
    song("Song A.mp3", {.title = "Song A"});
    song("Song B.mp3", {.title = "Song B"});
    song("c.mp3", {.title = "Tab\there\x01"});
    testhost::setTag1Filter([](TTag1Rec& tag) {
        if (tag.Title.Chars[0] != 'S')
            return;
        const std::string_view artist("Artist\0hidden", 13);
        std::copy(artist.begin(), artist.end(), tag.Artist.Chars);
        tag.Artist.Len = uint8_t(artist.size());
    });
    save("%2 - %1");
    rename({"Song A.mp3", "Song B.mp3", "c.mp3"});
    EXPECT_EQ(listing(),
              (QStringList{" - Tab_here_.mp3", "Artist - Song A.mp3", "Artist - Song B.mp3"}));
    EXPECT_EQ(songs::audioOf(file("Artist - Song A.mp3")), "Song A.mp3");
    EXPECT_EQ(songs::audioOf(file("Artist - Song B.mp3")), "Song B.mp3");
    EXPECT_EQ(answerer.count(), 0);
}

// A "/" may not lead a file out of its folder: not from the pattern, not from the
// replacement; the window says so and stays open.
TEST_F(FileNamer, APatternOrReplacementWithASlashIsRefused) {
    song("a.mp3", {.title = "..?x", .artist = "b"});
    for (const auto& [pattern, replacement] :
         {std::pair{"%2/%1", "_"}, std::pair{"%1", "/"}, std::pair{"", "_"}}) {
        answerer.clear();
        save(pattern, replacement);
        script.on("FileNamerF", [](QWidget* dialog) {
            EXPECT_TRUE(dialog->isVisible());
            QTest::mouseClick(control<QPushButton>(dialog, "cancelB"), Qt::LeftButton);
        });
        rename({"a.mp3"});
        ASSERT_EQ(answerer.count(), 1) << pattern;
        EXPECT_EQ(answerer.shown()[0].text,
                  "Skontrolujte prosím správnosť údajov pre pomenovanie súborov.");
        EXPECT_EQ(answerer.shown()[0].caption, "");
        EXPECT_EQ(listing(), QStringList{"a.mp3"});
    }
    EXPECT_TRUE(reports().empty());
    save("%2%1", "_");
    rename({"a.mp3"});
    EXPECT_EQ(listing(), QStringList{"b.._x.mp3"});
}

// A pattern without codes gives every file one name. "Overwrite all" replaces the file that
// was there, but never the file the run itself put there: the later files stay, each with the
// rename question.
TEST_F(FileNamer, OverwriteAllNeverReplacesAFileOfTheSameRun) {
    song("a.mp3", {});
    song("b.mp3", {});
    song("c.mp3", {});
    song("Same.mp3", {});
    save("Same");
    answerOverwrite("BitBtn2");
    answerer.answer({IDYES, IDYES});
    rename({"a.mp3", "b.mp3", "c.mp3"});
    EXPECT_EQ(listing(), (QStringList{"Same.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(songs::audioOf(file("Same.mp3")), "a.mp3");
    ASSERT_EQ(answerer.count(), 2);
    EXPECT_EQ(answerer.shown()[0].text,
              "Súbor " + file("b.mp3") + " sa nedá premenovať. Chcete pokračovať?");
    EXPECT_EQ(answerer.shown()[0].caption, "Melvora");
    EXPECT_EQ(report().files, files({"a.mp3"}));
    EXPECT_EQ(report().newNames, files({"Same.mp3"}));
}

// A second name of the same file (a hard link) is the file itself: nothing is asked or lost.
TEST_F(FileNamer, ALinkToTheFileIsNeverItsOverwriteTarget) {
    song("a.mp3", {.title = "b"});
    ASSERT_EQ(::link(QFile::encodeName(file("a.mp3")), QFile::encodeName(file("b.mp3"))), 0);
    save("%1");
    rename({"a.mp3"});
    EXPECT_EQ(listing(), (QStringList{"a.mp3", "b.mp3"}));
    EXPECT_EQ(answerer.count(), 0);
    EXPECT_EQ(report().files, QStringList{});
}

// A rename that fails asks whether to go on; No ends the run, and the files not yet handled
// are re-read.
TEST_F(FileNamer, NoToTheRenameQuestionEndsTheRun) {
    song("a.mp3", {.title = "A"});
    song("b.mp3", {.title = QString(30, u'x')});
    song("c.mp3", {.title = "C"});
    song("d.mp3", {.title = "D"});
    // A name longer than a file name may be.
    save(QString(240, u'n') + "%1");
    answerer.answer({IDNO});
    rename({"a.mp3", "b.mp3", "c.mp3", "d.mp3"});
    ASSERT_EQ(answerer.count(), 1);
    EXPECT_EQ(answerer.shown()[0].text,
              "Súbor " + file("b.mp3") + " sa nedá premenovať. Chcete pokračovať?");
    EXPECT_EQ(answerer.shown()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
    EXPECT_EQ(report().files, files({"a.mp3", "c.mp3", "d.mp3"}));
    EXPECT_EQ(report().newNames, files({QString(240, u'n') + "A.mp3"}));
}

// Cancel during the run ("Zrušiť", the close box or Alt+F4): the run stops after the file at
// hand, and the files renamed so far are reported with their new names so that the list
// follows them.
TEST_F(FileNamer, CancelDuringTheRunStillReportsWhatWasRenamed) {
    const struct {
        const char* how;
        std::function<void(QWidget*)> act;
    } cases[] = {
        {"Zrušiť",
         [](QWidget* d) { QTest::mouseClick(control<QPushButton>(d, "cancelB"), Qt::LeftButton); }},
        {"close box", [](QWidget* d) { d->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        QDir(scratch.path()).removeRecursively();
        QDir().mkpath(scratch.path());
        testhost::reset();
        for (const QString& name : QStringList{"1.mp3", "2.mp3", "3.mp3", "4.mp3"})
            song(name, {.title = "new " + name.left(1)});
        save("%1");
        testhost::setTagReadHook([&c](const QString& path) {
            if (path.endsWith("/2.mp3"))
                if (auto* dialog = QApplication::activeModalWidget())
                    c.act(dialog);
        });
        rename({"1.mp3", "2.mp3", "3.mp3", "4.mp3"});
        EXPECT_EQ(listing(), (QStringList{"3.mp3", "4.mp3", "new 1.mp3", "new 2.mp3"}));
        EXPECT_EQ(report().files, files({"1.mp3", "2.mp3"}));
        EXPECT_EQ(report().newNames, files({"new 1.mp3", "new 2.mp3"}));
    }
}

// Long names elide in the middle of their labels: the window keeps its size, within the
// screen, and "Zrušiť" stays in it.
TEST_F(FileNamer, LongNamesKeepTheWindowsSize) {
    const QString oldName = QString(200, u'o') + ".mp3";
    const QString newName = QString(200, u'n') + ".mp3";
    song2(oldName, {.title = QString(200, u'n')});
    song("b.mp3", {.title = "Bee"});
    QSize before;
    script.on("FileNamerF", [&](QWidget* dialog) {
        before = dialog->size();
        type(control<QLineEdit>(dialog, "Fname"), "%1");
        QTest::mouseClick(control<QPushButton>(dialog, "SaveBtn"), Qt::LeftButton);
    });
    bool looked = false;
    testhost::setTagReadHook([&](const QString& path) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (looked || !path.endsWith("/b.mp3") || !dialog)
            return;
        looked = true;
        dialog->layout()->activate();
        EXPECT_EQ(dialog->size(), before);
        EXPECT_LE(dialog->width(), dialog->screen()->availableGeometry().width());
        auto* cancel = control<QPushButton>(dialog, "cancelB");
        EXPECT_TRUE(cancel->isVisible());
        EXPECT_TRUE(
            dialog->rect().contains(QRect(cancel->mapTo(dialog, QPoint()), cancel->size())));
        // The labels still hold the whole names and show both their ends.
        const auto* oldLabel = control<QLabel>(dialog, "FileN");
        const auto* newLabel = control<QLabel>(dialog, "Filen1");
        EXPECT_EQ(oldLabel->text(), oldName);
        EXPECT_EQ(newLabel->text(), newName);
        for (const auto* label : {oldLabel, newLabel}) {
            const QString shown = label->property("shownText").toString();
            EXPECT_TRUE(shown.contains(u'…')) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith("n.mp3") || shown.endsWith("o.mp3")) << shown.toStdString();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
        }
    });
    rename({oldName, "b.mp3"});
    EXPECT_TRUE(looked);
    EXPECT_EQ(listing(), (QStringList{"Bee.mp3", newName}));
}

// The overwrite question about a long path keeps its size: the path is shortened in its
// middle, the sentences around it and the five captions show whole.
TEST_F(FileNamer, TheOverwriteQuestionShortensALongPath) {
    const QString name = QString(200, u'n');
    song2("a.mp3", {.title = name});
    songs::writeMp3(file(name + ".mp3"), "older");
    save("%1");
    script.on("RewrF", [&](QWidget* question) {
        const QString shown = control<QLabel>(question, "messg")->property("shownText").toString();
        EXPECT_TRUE(shown.startsWith("Súbor " + scratch.path().left(4))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith("n.mp3 už existuje. Chcete ho prepísať? Pôvodný súbor bude "
                                   "odstránený!"))
            << shown.toStdString();
        EXPECT_TRUE(shown.contains(u'…'));
        EXPECT_LE(question->width(), question->screen()->availableGeometry().width());
        for (const char* button : {"BitBtn1", "BitBtn2", "BitBtn3", "BitBtn4", "BitBtn5"}) {
            auto* b = control<QPushButton>(question, button);
            EXPECT_TRUE(question->rect().contains(QRect(b->mapTo(question, QPoint()), b->size())));
            EXPECT_GE(b->width(), b->sizeHint().width()) << button;
        }
        QTest::mouseClick(control<QPushButton>(question, "BitBtn3"), Qt::LeftButton);
    });
    rename({"a.mp3"});
    EXPECT_EQ(songs::audioOf(file(name + ".mp3")), "older");
    EXPECT_TRUE(QFile::exists(file("a.mp3")));
}

TEST_F(FileNamer, ClosingWithoutARunReReadsEveryFileAndCancelReportsNothing) {
    song("a.mp3", {.title = "x"});
    script.on("FileNamerF", [](QWidget* dialog) { dialog->close(); });
    rename({"a.mp3", "b.mp3"});
    EXPECT_EQ(report().files, files({"a.mp3", "b.mp3"}));
    EXPECT_EQ(report().newNames, QStringList{});

    testhost::reset();
    script.on("FileNamerF", [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
    rename({"a.mp3"});
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(listing(), QStringList{"a.mp3"});
}

// Progress counts the files done out of the files the run started with, whether they got a
// new name or not: the file that cannot be read counts too, and the bar ends at 100.
TEST_F(FileNamer, ProgressCountsTheFilesTheRunStartedWith) {
    songs::writeMp3(file("1.mp3"));
    for (const QString& name : QStringList{"2.mp3", "3.mp3", "4.mp3"})
        song(name, {.title = "t" + name});
    QList<int> seen;
    const auto bar = [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "FileNamerF")
                seen << control<QProgressBar>(w, "pbar")->value();
    };
    testhost::setTagReadHook([&](const QString& path) {
        if (seen.isEmpty() || !path.endsWith("/1.mp3"))
            bar();
    });
    testhost::setReportHook(bar);
    save("%1");
    rename({"1.mp3", "2.mp3", "3.mp3", "4.mp3"});
    // Two reads a file, then the report.
    EXPECT_EQ(seen, (QList<int>{0, 25, 25, 50, 50, 75, 75, 100}));
}

TEST_F(FileNamer, TheCodeLabelsAndPresetsFillThePattern) {
    script.on("FileNamerF", [](QWidget* dialog) {
        auto* pattern = control<QLineEdit>(dialog, "Fname");
        QTest::mouseClick(control<QLabel>(dialog, "StaticText2"), Qt::LeftButton);
        EXPECT_EQ(pattern->text(), "%1");
        QTest::mouseClick(control<QLabel>(dialog, "Label5"), Qt::LeftButton);
        EXPECT_EQ(pattern->text(), "%7 - %2 - %1");
        QTest::mouseClick(control<QLabel>(dialog, "StaticText1"), Qt::LeftButton);
        EXPECT_EQ(pattern->text(), "%2 - %1");
        pattern->setSelection(0, 2); // "%2"
        QTest::mouseClick(control<QLabel>(dialog, "lab5"), Qt::LeftButton);
        EXPECT_EQ(pattern->text(), "%5 - %1");
        pattern->setCursorPosition(2);
        QTest::mouseClick(control<QLabel>(dialog, "Label4"), Qt::LeftButton);
        EXPECT_EQ(pattern->text(), "%5%7 - %1");
        QTest::mouseClick(control<QPushButton>(dialog, "cancelB"), Qt::LeftButton);
    });
    rename({});
}

// The settings live beside the program; the next call starts with them.
TEST_F(FileNamer, TheSettingsAreKeptBesideTheProgram) {
    save("%3 - %1", "--", 1);
    rename({});
    EXPECT_EQ(setting("FILENAMER", "FileNameDef"), "%3 - %1");
    EXPECT_EQ(setting("FILENAMER", "ID3V1V2"), "1");
    EXPECT_EQ(setting("SPOLOCNE", "zakzn"), "--");
    EXPECT_EQ(report().files, QStringList{}); // a run over no files reports empty lists

    script.on("FileNamerF", [](QWidget* dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "Fname")->text(), "%3 - %1");
        EXPECT_EQ(control<QLineEdit>(dialog, "nz")->text(), "--");
        EXPECT_TRUE(
            control<QWidget>(dialog, "DTag")->findChildren<QRadioButton*>()[1]->isChecked());
        QTest::mouseClick(control<QPushButton>(dialog, "cancelB"), Qt::LeftButton);
    });
    rename({});
}
