// The tag save's steps over list lines without its dialog, checked against the files on disk.
#include "SessionFixture.h"

#include "FileSizeLimit.h"
#include "list/TagSave.h"

#include "Ormlet.h"
#include "PathBytes.h"

#include <QDir>
#include <QFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

class TagSaveTest : public SessionTest {
protected:
    // The dialog as a user answers it: every failed file is asked about, answered with goOn.
    TagSave::Dialog dialog() {
        TagSave::Dialog d;
        d.show = [this](const QString& path) { shown << QFileInfo(path).fileName(); };
        d.cancelled = [this] { return cancelled; };
        d.failed = [this](const QString& path, const QString& reason) {
            failed << QFileInfo(path).fileName();
            reasons << reason;
            if (!goOn)
                cancelled = true;
        };
        d.progress = [this](int percent) { bar << percent; };
        return d;
    }

    static TTag1Rec readTag1(const QString& path, TTagStatus* status = nullptr) {
        TTag1Rec record{};
        TTag1Rec* pointer = &record;
        const TTagStatus read = GetTAG1(platform::encodePath(path).constData(), &pointer);
        if (status)
            *status = read;
        return record;
    }
    static QString title2(const QString& path) {
        TTag2Rec record{};
        TTag2Rec* pointer = &record;
        GetTAG2(platform::encodePath(path).constData(), &pointer);
        return tagfiles::text(record.Title);
    }

    QStringList shown, failed, reasons;
    QList<int> bar;
    bool cancelled = false;
    bool goOn = true;
};

// Every selected file gets the ticked fields; its other fields stay its own, and a file without
// the tag gets a new one only when new tags are wanted.
TEST_F(TagSaveTest, ASaveOverASelectionWritesTheChangedFieldsIntoEachFile) {
    const TagChanges changes{0, {{TagField::Title, u"Spoločný"_s}, {TagField::Year, u"1999"_s}}};
    for (const bool newTags : {true, false}) {
        SCOPED_TRACE(newTags);
        const QString sub = u"new%1/"_s.arg(newTags);
        const QStringList files = {song(sub + u"f0.mp3"_s, tag1Titled(u"t"_s, u"Artist 0"_s)),
                                   song(sub + u"f1.mp3"_s, tag1Titled(u"t"_s, u"Artist 1"_s)),
                                   song(sub + u"f2.mp3"_s)};
        const QString rest = song(sub + u"rest.mp3"_s, tag1Titled(u"t"_s));
        list(files + QStringList{rest});
        const QByteArray restBefore = tagfiles::readFile(rest);
        const QByteArray untaggedBefore = tagfiles::readFile(files[2]);
        shown.clear();
        bar.clear();

        EXPECT_TRUE(TagSave(session, changes).run({0, 1, 2}, false, newTags, dialog()));

        for (int i = 0; i < 2; ++i) {
            const TTag1Rec tag = readTag1(files[i]);
            EXPECT_EQ(tagfiles::text(tag.Title), u"Spoločný"_s);
            EXPECT_EQ(tagfiles::text(tag.Year), u"1999"_s);
            EXPECT_EQ(tagfiles::text(tag.Artist), u"Artist %1"_s.arg(i));
            EXPECT_EQ(cell(lineOf(files[i]), TagField::Title), u"Spoločný"_s);
        }
        TTagStatus status = tsOk;
        const TTag1Rec made = readTag1(files[2], &status);
        if (newTags) {
            EXPECT_EQ(status, tsOk);
            EXPECT_EQ(tagfiles::text(made.Title), u"Spoločný"_s);
            EXPECT_EQ(tagfiles::text(made.Artist), QString());
            EXPECT_EQ(made.Genre, 12);
            EXPECT_EQ(cell(lineOf(files[2]), TagField::Title), u"Spoločný"_s);
        } else {
            EXPECT_EQ(status, tsNoTag);
            EXPECT_EQ(tagfiles::readFile(files[2]), untaggedBefore);
        }
        EXPECT_EQ(tagfiles::readFile(rest), restBefore);
        EXPECT_EQ(shown, (QStringList{u"f0.mp3"_s, u"f1.mp3"_s, u"f2.mp3"_s}));
        EXPECT_EQ(bar, (QList<int>{33, 66, 100}));
        EXPECT_TRUE(failed.isEmpty());
    }
}

// Which lines are read again after their file differs between the two versions and the two
// kinds of job. Each file has no tag of the page's version and none is made, so nothing is
// written; the other version's tag, added behind the list's back, shows whether the line was
// read again.
TEST_F(TagSaveTest, TheLineIsReadAgainAsTheVersionAndTheJobSay) {
    const struct {
        int page;
        bool alone;
        bool reread;
    } cases[] = {
        {0, false, false}, // selected lines, ID3v1: only after a write that went well
        {0, true, true},   // the panel's line, ID3v1: always
        {1, false, true},  // selected lines, ID3v2: always
        {1, true, false},  // the panel's line, ID3v2: only after a write that went well
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << " alone " << c.alone);
        const QString path = song(u"r%1.mp3"_s.arg(n++));
        list({path});
        ASSERT_EQ(cell(0, TagField::Title), u"?!---Bez popisu---"_s);
        if (c.page == 0)
            tagfiles::writeTag2(path, tag2Titled(u"Iná verzia"_s));
        else
            tagfiles::writeTag1(path, tag1Titled(u"Iná verzia"_s));

        const TagChanges changes{c.page, {{TagField::Title, u"Nový"_s}}};
        EXPECT_FALSE(TagSave(session, changes).run({0}, c.alone, false, dialog()));
        EXPECT_EQ(cell(0, TagField::Title), c.reread ? u"Iná verzia"_s : u"?!---Bez popisu---"_s);
    }
}

// One song under two names, a symbolic link to it or a second hard link: a save through either
// line shows in the other as well. An ID3v2 save writes the song anew, as a new file, which a
// hard link's other name does not follow: that name keeps the song as it was, and its line too.
TEST_F(TagSaveTest, ASaveThroughOneNameOfASongShowsInTheLineOfItsOtherName) {
    const struct {
        const char* what;
        bool symlink;
        int page;
        bool throughLink;
        QString songTitle, linkTitle;
    } cases[] = {
        {"symlink, ID3v1 through the song", true, 0, false, u"Nová"_s, u"Nová"_s},
        {"symlink, ID3v1 through the link", true, 0, true, u"Nová"_s, u"Nová"_s},
        {"symlink, ID3v2 through the song", true, 1, false, u"Nová"_s, u"Nová"_s},
        {"symlink, ID3v2 through the link", true, 1, true, u"Nová"_s, u"Nová"_s},
        {"hard link, ID3v1 through the song", false, 0, false, u"Nová"_s, u"Nová"_s},
        {"hard link, ID3v1 through the link", false, 0, true, u"Nová"_s, u"Nová"_s},
        {"hard link, ID3v2 through the song", false, 1, false, u"Nová"_s, u"Stará"_s},
        {"hard link, ID3v2 through the link", false, 1, true, u"Stará"_s, u"Nová"_s},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = u"r%1/"_s.arg(round++);
        // Only the page's tag, so that the line shows it.
        const QString songPath = c.page == 0
                                     ? song(folder + u"song.mp3"_s, tag1Titled(u"Stará"_s))
                                     : song(folder + u"song.mp3"_s, {}, tag2Titled(u"Stará"_s));
        const QString link = dir.filePath(folder + u"link.mp3"_s);
        ASSERT_TRUE(tagfiles::addSecondName(songPath, link,
                                            c.symlink ? tagfiles::SecondName::Symlink
                                                      : tagfiles::SecondName::HardLink));
        list({songPath, link});

        const TagChanges changes{c.page, {{TagField::Title, u"Nová"_s}}};
        EXPECT_TRUE(TagSave(session, changes).run({c.throughLink ? 1 : 0}, true, false, dialog()));
        EXPECT_EQ(cell(0, TagField::Title), c.songTitle);
        EXPECT_EQ(cell(1, TagField::Title), c.linkTitle);
        EXPECT_EQ(linePaths(), (QStringList{songPath, link}));
        EXPECT_TRUE(failed.isEmpty());
    }
}

// A file that cannot be written is asked about: Yes goes on with the next file, No stops there.
TEST_F(TagSaveTest, AFileThatCannotBeWrittenIsAskedAboutAndNoStops) {
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        const QString sub = u"answer%1/"_s.arg(answer);
        const QString blocked = song(sub + u"blocked/x.mp3"_s, {}, tag2Titled(u"t"_s));
        const QString fine = song(sub + u"fine/y.mp3"_s, {}, tag2Titled(u"t"_s));
        // A disk that takes no file as large as the first one.
        QFile grown(blocked);
        ASSERT_TRUE(grown.open(QIODevice::Append));
        grown.write(QByteArray(100000, 'a'));
        grown.close();
        list({blocked, fine});
        failed.clear();
        cancelled = false;
        goOn = answer;

        const TagChanges changes{1, {{TagField::Title, u"Nový"_s}}};
        {
            FileSizeLimit limit(50000);
            EXPECT_TRUE(TagSave(session, changes).run({0, 1}, false, true, dialog()));
        }
        EXPECT_EQ(failed, QStringList{u"x.mp3"_s});
        EXPECT_EQ(title2(blocked), u"t"_s);
        EXPECT_EQ(title2(fine), answer ? u"Nový"_s : u"t"_s);
    }
}

// A save that is refused says why: a tag of another version or a damaged one, which the
// library does not write over (the file keeps every byte), and a file gone since it was listed.
TEST_F(TagSaveTest, ARefusedFileIsReportedWithItsReason) {
    const QString otherVersion = u"Súbor má ID3 Tag verzie 2.%1. Melvora číta a zapisuje len "
                                 u"verziu 2.3 a tag inej verzie neprepíše. Na stránke ID3V2 ho "
                                 u"môžete zmazať príkazom \"Odstraniť ID3: Tag2\" (jeho obsah "
                                 u"sa stratí); potom sa uloží nový tag verzie 2.3."_s;
    const struct {
        const char* name;
        std::optional<tagfiles::ForeignTag> tag; // none: the file is removed before the save
        int page;
        QString reason;
    } cases[] = {
        {"v24.mp3", tagfiles::ForeignTag::Mutagen24, 1, otherVersion.arg(4)},
        {"v22.mp3", tagfiles::ForeignTag::Version22, 1, otherVersion.arg(2)},
        {"damaged.mp3", tagfiles::ForeignTag::Damaged, 1,
         u"ID3 Tag súboru je poškodený, Melvora ho neprepíše."_s},
        {"gone1.mp3", std::nullopt, 0, u"Súbor už neexistuje."_s},
        {"gone2.mp3", std::nullopt, 1, u"Súbor už neexistuje."_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = song(QString::fromUtf8(c.name), tag1Titled(u"t"_s));
        if (c.tag)
            tagfiles::writeForeignTag(path, *c.tag);
        list({path});
        if (!c.tag) {
            ASSERT_TRUE(QFile::remove(path));
        }
        const QByteArray before = tagfiles::readFile(path);
        failed.clear();
        reasons.clear();

        const TagChanges changes{c.page, {{TagField::Title, u"Nový"_s}}};
        TagSave(session, changes).run({0}, true, true, dialog());
        EXPECT_EQ(failed, QStringList{QString::fromUtf8(c.name)});
        EXPECT_EQ(reasons, QStringList{c.reason});
        EXPECT_EQ(tagfiles::readFile(path), before);
    }
}

} // namespace
