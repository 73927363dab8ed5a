#include "testsupport/SmallFileSystem.h"
#include "testsupport/TagWindowFixture.h"
#include "testsupport/WindowParts.h"

#include "testsupport/ListWindowFixture.h"
#include "testsupport/MainWindowParts.h"

#include "list/TagWriteGuard.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"
#include "tagpanel/TTagF.h"
#include "tagsave/TSaveTagF.h"

#include "FileSizeLimit.h"
#include "PathBytes.h"
#include "ProcessMessages.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <optional>

namespace {

using tagfiles::text;

class SaveTag : public TagWindowFixture {};

const QString kOtherVersion =
    "Súbor má ID3 Tag verzie 2.%1. Melvora číta a zapisuje len verziu 2.3 a tag inej verzie "
    "neprepíše. Na stránke ID3V2 ho môžete zmazať príkazom \"Odstraniť ID3: Tag2\" (jeho obsah "
    "sa stratí); potom sa uloží nový tag verzie 2.3.";

const QByteArray kAudioStart = QByteArray::fromHex("030a11181f262d34"); // the test pattern

// The audio of a file written by makeFile with `audioBytes` bytes and no ID3v1 tag.
QByteArray audioOf(const QByteArray& file, qint64 audioBytes) {
    const qsizetype start = file.indexOf(kAudioStart);
    return start < 0 ? QByteArray() : file.mid(start, audioBytes);
}

TEST_F(SaveTag, CtrlSWritesExactlyTheTickedId3v1FieldsOfTheSelectedFile) {
    const Fields v1{{TagField::Title, "Starý názov"},
                    {TagField::Artist, "Interpret"},
                    {TagField::Comment, "stará"},
                    {TagField::Track, "4"}};
    const Fields v2{{TagField::Title, "v2 názov"}};
    const QString path = makeFile("a.mp3", &v1, &v2);
    const QString other = makeFile("b.mp3", &v1, nullptr);
    listFiles({path, other});
    const QByteArray before = bytes(path);
    const QByteArray otherBefore = bytes(other);

    selectLines({lineOf(path)});
    typeInto(0, TagField::Title, "Nový názov, ktorý je dlhší ako tridsať znakov");
    typeInto(0, TagField::Comment, "123456789012345678901234567890");
    pressSave();

    const TTag1Rec tag = readTag1(path);
    EXPECT_EQ(text(tag.Title), "Nový názov, ktorý je dlhší ako");
    // The comment's 30th character is the track byte, which keeps its own value.
    EXPECT_EQ(text(tag.Comment).left(29), "12345678901234567890123456789");
    EXPECT_EQ(text(tag.Artist), "Interpret");
    EXPECT_EQ(tag.Track, 4);
    // Outside the title and comment bytes of the ID3v1 tag the file is as it was.
    const QByteArray after = bytes(path);
    ASSERT_EQ(after.size(), before.size());
    const qsizetype tagStart = after.size() - 128;
    for (qsizetype i = 0; i < after.size(); ++i) {
        const qsizetype at = i - tagStart;
        const bool written = (at >= 3 && at < 33) || (at >= 97 && at < 126);
        if (!written) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(bytes(other), otherBefore);

    EXPECT_EQ(cell(lineOf(path), "Názov skladby"), "Nový názov, ktorý je dlhší ako");
    EXPECT_EQ(parts::find<QLineEdit>(tagPanel(), "T1E1")->text(), "Nový názov, ktorý je dlhší ako");
    for (const TagField field : TTagF::pageFields(0))
        EXPECT_FALSE(tagPanel()->changeBox(0, field)->isChecked()) << int(field);
    EXPECT_EQ(answerer_->count(), 0);
}

// A name in CP1250 bytes, as a disk from another system holds it: listed, shown by its letters,
// and the save writes to that very file.
TEST_F(SaveTag, TheSaveWritesToAFileWhoseNameIsNotUtf8) {
    const Fields v1{{TagField::Title, "Starý"}};
    const QString plain = makeFile("s1.mp3", &v1, nullptr);
    const QString foreign =
        makeFile(platform::decodePath(QByteArray("\xE8ierna.mp3")), &v1, nullptr);
    ASSERT_TRUE(std::filesystem::is_regular_file(
        std::filesystem::path(platform::encodePath(foreign).toStdString())));
    ASSERT_TRUE(platform::encodePath(foreign).endsWith("/\xE8ierna.mp3"));
    listFiles({plain, foreign});
    ASSERT_EQ(parts::mainWindow()->listView()->model()->lineCount(), 2);
    EXPECT_EQ(cell(lineOf(foreign), captionOf(TagField::FileName)), platform::shownPath(foreign));
    EXPECT_TRUE(cell(lineOf(foreign), captionOf(TagField::FileName)).endsWith("/čierna.mp3"));

    selectLines({lineOf(foreign)});
    EXPECT_EQ(parts::find<QLineEdit>(tagPanel(), "FileN")->text(), "čierna.mp3");
    typeInto(0, TagField::Title, "Nový");
    pressSave();

    EXPECT_EQ(text(readTag1(foreign).Title), "Nový");
    EXPECT_EQ(text(readTag1(plain).Title), "Starý");
    EXPECT_EQ(parts::mainWindow()->listView()->model()->lineCount(), 2);
}

// One song listed under three names: its own, a symbolic link to it and a second hard link. A
// save through one line shows in the lines of the other names, and a click on one of them shows
// its own file in the panel, as its line does.
TEST_F(SaveTag, ASaveThroughOneNameOfASongShowsInTheLinesOfItsOtherNames) {
    const Fields v1{{TagField::Title, "Stará"}};
    const QString song = makeFile("song.mp3", &v1, nullptr);
    const QString other = makeFile("other.mp3", &v1, nullptr);
    const QString folder = QFileInfo(song).path() + "/";
    const QString symlink = folder + "symlink.mp3";
    const QString hardLink = folder + "hardlink.mp3";
    ASSERT_TRUE(QFile::link(song, symlink));
    std::filesystem::create_hard_link(song.toStdString(), hardLink.toStdString());
    listFiles({song, symlink, hardLink, other});
    const auto title = [this](const QString& path) { return cell(lineOf(path), "Názov skladby"); };

    selectLines({lineOf(symlink)});
    typeInto(0, TagField::Title, "Nová");
    pressSave();

    EXPECT_EQ(text(readTag1(song).Title), "Nová");
    for (const QString& name : {song, symlink, hardLink})
        EXPECT_EQ(title(name), "Nová") << name.toStdString();
    EXPECT_EQ(title(other), "Stará");
    for (const QString& name : {hardLink, song, symlink}) {
        SCOPED_TRACE(name.toStdString());
        selectLines({lineOf(name)});
        EXPECT_EQ(parts::find<QLineEdit>(tagPanel(), "FileN")->text(), QFileInfo(name).fileName());
        EXPECT_EQ(parts::find<QLineEdit>(tagPanel(), "T1E1")->text(), title(name));
    }
    EXPECT_EQ(answerer_->count(), 0);
}

TEST_F(SaveTag, CtrlSWritesTheTickedId3v2FieldsAndKeepsTheAudio) {
    const Fields v2{{TagField::Title, "Názov"},
                    {TagField::Artist, "Starý"},
                    {TagField::Url, "http://a"},
                    {TagField::Track, "3/12"}};
    const qint64 audio = 9000;
    const QString path = makeFile("v2.mp3", nullptr, &v2, audio);
    listFiles({path});
    const QByteArray audioBefore = audioOf(bytes(path), audio);
    ASSERT_EQ(audioBefore.size(), audio);

    selectLines({0});
    typeInto(1, TagField::Artist, "Nový interpret");
    typeInto(1, TagField::Genre, "Môj žáner");
    typeInto(1, TagField::Comment, "riadok");
    pressSave();

    const TTag2Rec tag = readTag2(path);
    EXPECT_EQ(text(tag.Artist), "Nový interpret");
    EXPECT_EQ(text(tag.Genre), "Môj žáner");
    EXPECT_EQ(text(tag.Comment), "riadok");
    EXPECT_EQ(text(tag.Title), "Názov");
    EXPECT_EQ(text(tag.Url), "http://a");
    EXPECT_EQ(text(tag.Track), "3/12");
    EXPECT_EQ(audioOf(bytes(path), audio), audioBefore);
    EXPECT_EQ(cell(0, "Interpret"), "Nový interpret");
    EXPECT_EQ(cell(0, "Žáner"), "Môj žáner");
}

TEST_F(SaveTag, OneSelectedLineWithoutTickedBoxesWritesNothing) {
    const Fields v1{{TagField::Title, "a"}};
    const QString path = makeFile("a.mp3", &v1, nullptr);
    listFiles({path});
    const QByteArray before = bytes(path);
    selectLines({0});
    bool wrote = true;
    TSaveTagF dialog(tagPanel()->TickedChanges(), program_->list(), *main_);
    wrote = dialog.Execute();
    EXPECT_FALSE(wrote);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(bytes(path), before);
}

// Many selected lines with the all-files option: every file gets the ticked fields, its other
// fields stay its own; the bar counts the files.
TEST_F(SaveTag, AllSelectedFilesGetTheTickedFieldsAndTheBarCountsThem) {
    QStringList paths;
    for (int i = 0; i < 3; ++i) {
        const Fields v1{{TagField::Title, "t"}, {TagField::Artist, QString("Artist %1").arg(i)}};
        paths.append(makeFile(QString("f%1.mp3").arg(i), &v1, nullptr));
    }
    const QString unselected = makeFile("rest.mp3", nullptr, nullptr);
    listFiles(paths + QStringList{unselected});
    selectLines({0, 1, 2});
    ASSERT_EQ(parts::mainWindow()->listView()->selectedCount(), 3);
    typeInto(0, TagField::Title, "Spoločný");
    typeInto(0, TagField::Year, "1999");

    // The panel shows its file as stored again in the middle of the job (as a re-read of its
    // line does): the files after it still get what the summary showed.
    platform::setProcessMessagesHook(
        [] { parts::find<QAction>(tagPanel(), "ReFresh1X")->trigger(); });
    QList<int> bar;
    QString summary;
    whenSaveDialogShows([&](TSaveTagF* dialog) {
        summary = parts::find<QPlainTextEdit>(dialog, "Memo1")->toPlainText();
        QObject::connect(parts::find<QProgressBar>(dialog, "pbar"), &QProgressBar::valueChanged,
                         [&](int value) { bar.append(value); });
        QTest::mouseClick(parts::find<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    });
    pressSave();

    platform::setProcessMessagesHook({});
    EXPECT_EQ(summary, "ID3V1:\n Názov skladby:  Spoločný\n Rok:  1999");
    for (int i = 0; i < 3; ++i) {
        const TTag1Rec tag = readTag1(paths[i]);
        EXPECT_EQ(text(tag.Title), "Spoločný");
        EXPECT_EQ(text(tag.Year), "1999");
        EXPECT_EQ(text(tag.Artist), QString("Artist %1").arg(i));
        EXPECT_EQ(cell(lineOf(paths[i]), "Názov skladby"), "Spoločný");
    }
    TTagStatus status = tsOk;
    readTag1(unselected, &status);
    EXPECT_EQ(status, tsNoTag);
    EXPECT_EQ(bar, (QList<int>{33, 66, 100}));
}

TEST_F(SaveTag, WithoutTheAllFilesOptionOnlyThePanelsFileIsWritten) {
    const Fields v1{{TagField::Title, "t"}};
    const QString shown = makeFile("a.mp3", &v1, nullptr);
    const QString also = makeFile("b.mp3", &v1, nullptr);
    listFiles({shown, also});
    selectLines({lineOf(shown), lineOf(also)});
    typeInto(0, TagField::Title, "Iba tento");
    whenSaveDialogShows([](TSaveTagF* dialog) {
        QTest::mouseClick(parts::find<QCheckBox>(dialog, "AllFiles"), Qt::LeftButton);
        QTest::mouseClick(parts::find<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    });
    pressSave();
    EXPECT_EQ(text(readTag1(shown).Title), "Iba tento");
    EXPECT_EQ(text(readTag1(also).Title), "t");
}

// A file without the tag gets one with the ticked fields when the create option is ticked,
// and is passed over without a word when it is not.
TEST_F(SaveTag, AFileWithoutTheTagGetsOneOnlyWithTheCreateOption) {
    for (const bool create : {true, false}) {
        for (const int page : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "create " << create << " page " << page);
            const QString a =
                makeFile(QString("a%1%2.mp3").arg(create).arg(page), nullptr, nullptr);
            const QString b =
                makeFile(QString("b%1%2.mp3").arg(create).arg(page), nullptr, nullptr);
            const QByteArray before = bytes(a);
            listFiles({a, b});
            selectLines({0, 1});
            typeInto(page, TagField::Title, "Nový");
            whenSaveDialogShows([create](TSaveTagF* dialog) {
                if (!create)
                    QTest::mouseClick(parts::find<QCheckBox>(dialog, "AutoTag"), Qt::LeftButton);
                QTest::mouseClick(parts::find<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
            });
            pressSave();
            TTagStatus status = tsOk;
            if (page == 0) {
                const TTag1Rec tag = readTag1(a, &status);
                if (create) {
                    EXPECT_EQ(text(tag.Title), "Nový");
                    EXPECT_EQ(text(tag.Artist), "");
                    EXPECT_EQ(tag.Genre, 12);
                    EXPECT_EQ(tag.Track, 0);
                }
            } else {
                const TTag2Rec tag = readTag2(a, &status);
                if (create) {
                    EXPECT_EQ(text(tag.Title), "Nový");
                    EXPECT_EQ(text(tag.Artist), "");
                }
            }
            EXPECT_EQ(status, create ? tsOk : tsNoTag);
            if (!create) {
                EXPECT_EQ(bytes(a), before);
            }
            EXPECT_EQ(answerer_->count(), 0);
            EXPECT_EQ(parts::mainWindow()->listView()->model()->imageIndex(lineOf(a)),
                      create ? page + 1 : 0);
        }
    }
}

// Right after a save the user picks another file and types. What the program still had to do
// for the save is done before that click: the next save writes what was typed, not the file's
// stored text put back beside the ticked box.
TEST_F(SaveTag, WhatIsTypedRightAfterASaveIsWhatTheNextSaveWrites) {
    for (const int page : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "page " << page);
        const TagField title = TagField::Title;
        // Only the page's tag, so that the list shows it.
        const Fields stored{{title, "Starý"}};
        const Fields* v1 = page == 0 ? &stored : nullptr;
        const Fields* v2 = page == 1 ? &stored : nullptr;
        const QString first = makeFile(QString("a%1.mp3").arg(page), v1, v2);
        const QString second = makeFile(QString("b%1.mp3").arg(page), v1, v2);
        listFiles({first, second});
        auto titleOf = [page](const QString& path) {
            return page == 0 ? text(readTag1(path).Title) : text(readTag2(path).Title);
        };

        selectLines({lineOf(first)});
        typeInto(page, title, "Prvý");
        pressSave();
        selectLines({lineOf(second)});
        typeInto(page, title, "Druhý");
        // The user looks before saving again: anything the program put off runs now.
        QTest::qWait(200);
        EXPECT_EQ(tagPanel()->fieldValue(page, title), "Druhý");
        EXPECT_TRUE(tagPanel()->changeBox(page, title)->isChecked());
        pressSave();

        EXPECT_EQ(titleOf(first), "Prvý");
        EXPECT_EQ(titleOf(second), "Druhý");
        EXPECT_EQ(cell(lineOf(second), "Názov skladby"), "Druhý");
    }
}

// However the selection comes down to one line, the panel shows that line's file, and the save
// writes there only what was typed for it.
TEST_F(SaveTag, TheSaveWritesTheFileThePanelShowsWhenTheSelectionShrinksToOneLine) {
    enum Line { A, B };
    struct Case {
        const char* what;
        Line clicked;
        Qt::KeyboardModifiers modifiers;
        Line shown;
        QString titleA, titleB; // after the save
    };
    const Case cases[] = {
        {"Ctrl+click takes the panel's line out", A, Qt::ControlModifier, B, "Prvá", "Druhá"},
        {"a plain click on the other selected line", B, Qt::NoModifier, B, "Prvá", "Druhá"},
        // The panel's line stays alone: what was typed for it stays, and is written.
        {"Ctrl+click takes the other line out", B, Qt::ControlModifier, A, "Pre prvú", "Druhá"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = QString("shrink%1").arg(n++);
        const Fields first{{TagField::Title, "Prvá"}};
        const Fields second{{TagField::Title, "Druhá"}};
        const QString paths[] = {makeFile("a.mp3", &first, nullptr, 4000, folder),
                                 makeFile("b.mp3", &second, nullptr, 4000, folder)};
        listFiles({paths[A], paths[B]});
        selectLines({lineOf(paths[A]), lineOf(paths[B])});
        ASSERT_EQ(tagPanel()->shownFile(), paths[A]);
        typeInto(0, TagField::Title, "Pre prvú");

        clickListLine(parts::mainWindow(), lineOf(paths[c.clicked]), c.modifiers);
        ASSERT_EQ(parts::mainWindow()->listView()->selectedCount(), 1);
        EXPECT_EQ(tagPanel()->shownFile(), paths[c.shown]);
        EXPECT_EQ(
            parts::mainWindow()->listView()->model()->fileNameOf(program_->list().panelLine()),
            paths[c.shown]);
        EXPECT_EQ(parts::find<QLineEdit>(tagPanel(), "T1E1")->text(),
                  c.shown == A ? "Pre prvú" : "Druhá");
        pressSave();

        EXPECT_EQ(text(readTag1(paths[A]).Title), c.titleA);
        EXPECT_EQ(text(readTag1(paths[B]).Title), c.titleB);
    }
}

// A file that cannot be written asks whether to go on: Yes goes on with the next file, No stops.
// So does one whose ID3v2 tag is of another version (2.4, the default of many tools), which the
// tag library does not write over, instead of being passed over without a word.
TEST_F(SaveTag, AFileThatCannotBeWrittenAsksWhetherToGoOn) {
    const Fields v2{{TagField::Title, "t"}};
    struct Case {
        const char* what;
        std::function<void(const QString& path)> spoil;
        // Files may grow to this many bytes during the save (0: no limit), as on a full disk.
        rlim_t sizeLimit = 0;
        QString reason; // below the failure, where the cause can be seen
    };
    const Case cases[] = {
        {"the disk takes no file as large as this one",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write(QByteArray(100000, 'a'));
             ASSERT_EQ(file.error(), QFileDevice::NoError);
         },
         50000, ""},
        {"a tag of version 2.4",
         [](const QString& path) {
             QByteArray content = bytes(path);
             content[3] = 4; // "ID3", major version 4; these short frames read alike in both
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(content);
             ASSERT_EQ(file.error(), QFileDevice::NoError);
         },
         0, kOtherVersion.arg(4) + "\r\r"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int answer : {int(platform::IDYES), int(platform::IDNO), 0}) {
            SCOPED_TRACE(answer);
            const QString folder = QString("cannot%1").arg(n++);
            const QString blocked = makeFile("x.mp3", nullptr, &v2, 4000, folder);
            const QString fine = makeFile("y.mp3", nullptr, &v2, 4000, folder + "fine");
            c.spoil(blocked);
            const QByteArray blockedBefore = bytes(blocked);
            // 0: the panel's file alone, with no next file to go on with.
            const bool alone = answer == 0;
            listFiles(alone ? QStringList{blocked} : QStringList{blocked, fine});
            selectLines(alone ? QList<int>{0} : QList<int>{0, 1});
            typeInto(1, TagField::Title, "Nový");
            answerer_->clear();
            if (!alone) {
                answerer_->answer({answer});
                clickSaveInDialog();
            }
            {
                std::optional<FileSizeLimit> limit;
                if (c.sizeLimit)
                    limit.emplace(c.sizeLimit);
                pressSave();
            }

            ASSERT_EQ(answerer_->count(), 1);
            const ScriptedAnswerer::Shown& box = answerer_->shown()[0];
            EXPECT_EQ(box.text, "Súbor " + blocked + " sa nedá uložiť.\r\r" + c.reason +
                                    "Chcete pokračovať?");
            EXPECT_EQ(box.caption, "Melvora");
            EXPECT_EQ(box.flags, unsigned(platform::MB_ICONQUESTION | platform::MB_YESNO));
            EXPECT_EQ(bytes(blocked), blockedBefore);
            EXPECT_EQ(text(readTag2(fine).Title), answer == platform::IDYES ? "Nový" : "t");
            // A write was tried: the panel clears its boxes and shows the file as stored.
            EXPECT_FALSE(tagPanel()->changeBox(1, TagField::Title)->isChecked());
        }
    }
    // A tag of another version: the line shows the file as one without an ID3v2 tag.
    const QString other = makeFile("z.mp3", nullptr, &v2, 4000, "other");
    cases[1].spoil(other);
    listFiles({other});
    EXPECT_EQ(parts::mainWindow()->listView()->model()->imageIndex(0), 0);
    EXPECT_EQ(cell(0, "Názov skladby"), "?!---Bez popisu---");
}

TEST_F(SaveTag, CancelFinishesTheFileInHandAndWritesNoOther) {
    QStringList paths;
    const Fields v1{{TagField::Title, "t"}};
    for (int i = 0; i < 3; ++i)
        paths.append(makeFile(QString("c%1.mp3").arg(i), &v1, nullptr));
    listFiles(paths);
    selectLines({0, 1, 2});
    typeInto(0, TagField::Title, "Nový");
    clickSaveInDialog();
    // The job processes pending messages before each ID3v1 write: Cancel is seen there.
    platform::setProcessMessagesHook([] {
        if (TSaveTagF* dialog = saveDialog())
            QTest::mouseClick(parts::find<QPushButton>(dialog, "BitBtn2"), Qt::LeftButton);
    });
    pressSave();
    platform::setProcessMessagesHook({});
    EXPECT_EQ(text(readTag1(paths[0]).Title), "Nový");
    EXPECT_EQ(text(readTag1(paths[1]).Title), "t");
    EXPECT_EQ(text(readTag1(paths[2]).Title), "t");
    EXPECT_FALSE(program_->tagWrites().running());
}

// Files that vanished before the save: each is reported, their lines leave the list one by one,
// and the bar's share of the selected lines left is never a division by zero.
TEST_F(SaveTag, SelectedFilesThatAllVanishedEndTheJobCleanly) {
    QStringList paths;
    const Fields v2{{TagField::Title, "t"}};
    for (int i = 0; i < 3; ++i)
        paths.append(makeFile(QString("v%1.mp3").arg(i), nullptr, &v2));
    const QString kept = makeFile("kept.mp3", nullptr, &v2);
    listFiles(paths + QStringList{kept});
    selectLines({0, 1, 2});
    typeInto(1, TagField::Title, "Nový");
    for (const QString& path : paths)
        ASSERT_TRUE(QFile::remove(path));
    int finalBar = -1;
    whenSaveDialogShows([&](TSaveTagF* dialog) {
        QObject::connect(parts::find<QProgressBar>(dialog, "pbar"), &QProgressBar::valueChanged,
                         [&](int value) { finalBar = value; });
        QTest::mouseClick(parts::find<QPushButton>(dialog, "BitBtn1"), Qt::LeftButton);
    });
    pressSave();
    EXPECT_EQ(parts::mainWindow()->listView()->model()->lineCount(), 1);
    EXPECT_EQ(lineOf(kept), 0);
    EXPECT_EQ(text(readTag2(kept).Title), "t");
    EXPECT_EQ(finalBar, 100);
    ASSERT_EQ(answerer_->count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(answerer_->shown()[i].text, "Súbor " + paths[i] +
                                                  " sa nedá uložiť.\r\rSúbor už "
                                                  "neexistuje.\r\rChcete pokračovať?");
}

// A save refused for a tag another tool wrote (mutagen, in version 2.4 as many taggers do), for
// a file gone since it was listed, or for a full disk (a small file system of the test's own),
// names its reason between the failure and the question; the file keeps every byte.
TEST_F(SaveTag, ARefusedSaveNamesItsReason) {
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    const Fields v1{{TagField::Title, "t"}};
    const Fields v2{{TagField::Title, "t2"}};
    const struct {
        const char* name;
        int page;
        const Fields* tag2;
        QString folder;
        std::function<void(const QString& path)> spoil; // after the listing
        QString reason;
    } cases[] = {
        {"v24.mp3", 1, nullptr, "music",
         [](const QString& path) {
             tagfiles::writeForeignTag(path, tagfiles::ForeignTag::Mutagen24);
         },
         kOtherVersion.arg(4)},
        {"gone.mp3", 1, nullptr, "music",
         [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }, "Súbor už neexistuje."},
        // The ID3v2 rewrite needs room for a whole copy; the new ID3v1 tag for its 128 bytes.
        {"full2.mp3", 1, &v2, disk.path(), [&](const QString&) { disk.fill(); },
         "Na disku nie je dosť miesta."},
        {"full1.mp3", 0, nullptr, disk.path(), [&](const QString&) { disk.fill(); },
         "Na disku nie je dosť miesta."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The ID3v1 case appends a new tag to a file of whole pages (so that it needs one more):
        // the file has none.
        const QString path =
            makeFile(c.name, c.page == 0 ? nullptr : &v1, c.tag2, 10 * 4096, c.folder);
        listFiles({path});
        selectLines({0});
        c.spoil(path);
        const QByteArray before = bytes(path);
        typeInto(c.page, TagField::Title, "Nový");
        answerer_->clear();
        pressSave();

        ASSERT_EQ(answerer_->count(), 1);
        const ScriptedAnswerer::Shown& box = answerer_->shown()[0];
        EXPECT_EQ(box.text,
                  "Súbor " + path + " sa nedá uložiť.\r\r" + c.reason + "\r\rChcete pokračovať?");
        EXPECT_EQ(box.caption, "Melvora");
        EXPECT_EQ(box.flags, unsigned(platform::MB_ICONQUESTION | platform::MB_YESNO));
        EXPECT_EQ(bytes(path), before);
        // Room again for the next case's file.
        QFile::remove(disk.file("filler"));
    }
}

// One tag write at a time: Ctrl+S, the panel's copy and a second save, all started from inside
// the call-back of a long rewrite, do nothing; the rewrite ends with the first save's text.
TEST_F(SaveTag, NoTagCommandStartsWhileAFileIsBeingRewritten) {
    const qint64 audio = 3 * 1024 * 1024;
    const Fields v2{{TagField::Title, "Pôvodný"}};
    const QString path = makeFile("big.mp3", nullptr, &v2, audio);
    const QByteArray audioBefore = audioOf(bytes(path), audio);
    listFiles({path});
    selectLines({0});
    int tagerRuns = 0;
    tagPanel()->setTagCopyDialog([&](int) { ++tagerRuns; });
    typeInto(1, TagField::Title, "Vonkajší");

    int calls = 0;
    bool acted = false;
    TSaveTagF* outer = nullptr;
    platform::setProcessMessagesHook([&] {
        ++calls;
        if (acted || !program_->tagWrites().running() || calls < 10)
            return;
        acted = true;
        outer = saveDialog();
        parts::find<QLineEdit>(tagPanel(), "T2E1")->setText("Vnútorný");
        QWidget* list = parts::mainWindow()->listView()->currentView();
        QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(saveDialog(), outer);
        parts::find<QAction>(tagPanel(), "Copy1X")->trigger();
        parts::find<QAction>(tagPanel(), "Remove1X")->trigger();
        parts::find<QAction>(tagPanel(), "Del1X")->trigger();
        parts::find<QAction>(tagPanel(), "Save1X")->trigger();
        EXPECT_EQ(saveDialog(), outer);
    });
    pressSave();
    platform::setProcessMessagesHook({});

    EXPECT_TRUE(acted);
    EXPECT_GT(calls, 100); // the hook ran inside the rewrite, block after block
    EXPECT_NE(outer, nullptr);
    EXPECT_EQ(tagerRuns, 0);
    EXPECT_EQ(text(readTag2(path).Title), "Vonkajší");
    EXPECT_EQ(audioOf(bytes(path), audio), audioBefore);
    EXPECT_FALSE(program_->tagWrites().running());

    // Once the write has ended the commands work again.
    parts::find<QAction>(tagPanel(), "Copy1X")->trigger();
    EXPECT_EQ(tagerRuns, 1);
}

} // namespace

#include "config/TConfigF.h"

namespace {

// With "sort after an edit" the list is sorted again after a save; the panel's line follows
// its file, so the next save writes that file again.
TEST_F(SaveTag, SortingAfterTheEditKeepsThePanelOnItsFile) {
    auto* settings = new TConfigF(*program_, *main_);
    parts::find<QCheckBox>(settings, "ChSort")->setChecked(true);
    parts::find<QCheckBox>(settings, "ChEditID3")->setChecked(true);
    const Fields a{{TagField::Title, "A"}};
    const Fields b{{TagField::Title, "B"}};
    const QString first = makeFile("a.mp3", &a, nullptr);
    const QString second = makeFile("b.mp3", &b, nullptr);
    listFiles({first, second});
    ASSERT_EQ(lineOf(first), 0);
    selectLines({0});
    typeInto(0, TagField::Title, "Z");
    pressSave();
    EXPECT_EQ(lineOf(first), 1);
    EXPECT_EQ(cell(0, "Názov skladby"), "B");
    EXPECT_EQ(program_->list().panelLine(), 1);

    typeInto(0, TagField::Year, "2001");
    pressSave();
    EXPECT_EQ(text(readTag1(first).Year), "2001");
    EXPECT_EQ(text(readTag1(second).Year), "");
    delete settings;
}

} // namespace

namespace {

// The summary lists the ticked fields in the order of the tag's fields; Cancel before the job
// writes nothing.
TEST_F(SaveTag, TheSummaryListsEveryTickedFieldAndCancelWritesNothing) {
    const struct {
        int page;
        const char* summary;
    } cases[] = {
        {0, "ID3V1:\n Názov skladby:  \n Interpret:  \n Album:  \n Rok:  \n Žáner:  \n"
            " Komentár:  \n Číslo stopy:  0"},
        {1, "ID3V2:\n Názov skladby:  \n Interpret:  \n Album:  \n Rok:  \n Žáner:  \n"
            " Autor:  \n Pôvodný interpret:  \n Autorské práva:  \n URL:  \n Encoder:  \n"
            " Číslo stopy:  \n Komentár:  "},
    };
    const QString a = makeFile("a.mp3", nullptr, nullptr);
    const QString b = makeFile("b.mp3", nullptr, nullptr);
    listFiles({a, b});
    selectLines({0, 1});
    const QByteArray before = bytes(a);
    for (const auto& c : cases) {
        parts::action(parts::mainWindow(), c.page == 0 ? "ID31" : "ID32")->trigger();
        parts::find<QAction>(tagPanel(), "CheckX")->trigger();
        QString summary;
        whenSaveDialogShows([&summary](TSaveTagF* dialog) {
            summary = parts::find<QPlainTextEdit>(dialog, "Memo1")->toPlainText();
            QTest::mouseClick(parts::find<QPushButton>(dialog, "BitBtn2"), Qt::LeftButton);
        });
        pressSave();
        EXPECT_EQ(summary, c.summary) << c.page;
        EXPECT_EQ(bytes(a), before);
        // Nothing was written: the boxes stay ticked.
        EXPECT_TRUE(tagPanel()->changeBox(c.page, TagField::Title)->isChecked());
    }
}

} // namespace
