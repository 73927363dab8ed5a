// The tag copy's, move's and delete's steps over list lines without their dialog, checked
// against the files on disk.
#include "SessionFixture.h"

#include "list/TagCopy.h"

#include "Ormlet.h"
#include "PathBytes.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace {

const TagerItems kAllItems = {TagField::Title, TagField::Artist, TagField::Album,  TagField::Year,
                              TagField::Genre, TagField::Track,  TagField::Comment};

class TagCopyTest : public SessionTest {
protected:
    TagCopy::Dialog dialog() {
        TagCopy::Dialog d;
        d.show = [this](const QString& path) { shown << QFileInfo(path).fileName(); };
        d.cancelled = [this] { return cancelAfter >= 0 && shown.size() > cancelAfter; };
        d.failed = [this](const QString& path, const QString& reason) {
            failed << QFileInfo(path).fileName() + u": "_s + reason;
        };
        d.progress = [this](int percent) { bar << percent; };
        return d;
    }

    static tagfiles::Fields fields1(const QString& path, TTagStatus* status = nullptr) {
        TTag1Rec record{};
        TTag1Rec* pointer = &record;
        const TTagStatus read = GetTAG1(platform::encodePath(path).constData(), &pointer);
        if (status)
            *status = read;
        return tagfiles::fieldsOf(record);
    }
    static tagfiles::Fields fields2(const QString& path, TTagStatus* status = nullptr) {
        TTag2Rec record{};
        TTag2Rec* pointer = &record;
        const TTagStatus read = GetTAG2(platform::encodePath(path).constData(), &pointer);
        if (status)
            *status = read;
        return tagfiles::fieldsOf(record);
    }

    QStringList shown, failed;
    QList<int> bar;
    // The dialog's Cancel is pressed once this many files were shown; -1 never.
    qsizetype cancelAfter = -1;
};

// The tag library's calls, with writes counted and, where a test says so, failed.
struct CountedCalls {
    static inline int writes = 0;
    static inline bool failWrites = false;
    static TagLibraryCalls make() {
        writes = 0;
        TagLibraryCalls calls = TagLibraryCalls::library();
        calls.setTag1 = [](const char* name, TTag1Rec** tag) {
            ++writes;
            return failWrites ? tsWriteFailed : SetTAG1(name, tag);
        };
        calls.setTag2 = [](const char* name, TTag2Rec** tag) {
            ++writes;
            return failWrites ? tsWriteFailed : SetTAG2(name, tag);
        };
        return calls;
    }
};

// From page 0 the ticked ID3v1 fields go into every selected file's ID3v2 tag; from page 1 the
// other way; a move leaves only the target tag. Each line shows its file as it is now.
TEST_F(TagCopyTest, ACopyOrMoveTakesTheTickedFieldsIntoTheOtherVersionOfEachFile) {
    const struct {
        const char* name;
        TagCopy::Operation operation;
        int page;
    } cases[] = {
        {"copy1to2", TagCopy::Operation::Copy, 0},
        {"move1to2", TagCopy::Operation::Move, 0},
        {"copy2to1", TagCopy::Operation::Copy, 1},
        {"move2to1", TagCopy::Operation::Move, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString sub = QString::fromUtf8(c.name) + u'/';
        const QStringList files = {
            song(sub + u"a.mp3"_s, tag1Titled(u"Prvá"_s, u"Autor A"_s), tag2Titled(u"Stará"_s)),
            song(sub + u"b.mp3"_s, tag1Titled(u"Druhá"_s, u"Autor B"_s), tag2Titled(u"Iná"_s))};
        list(files);
        shown.clear();
        failed.clear();
        const TagerItems titleOnly = {TagField::Title};
        TagCopy(session, c.operation, c.page, titleOnly).run({0, 1}, dialog());

        EXPECT_EQ(shown, (QStringList{u"a.mp3"_s, u"b.mp3"_s}));
        EXPECT_TRUE(failed.isEmpty()) << failed.join(u'|').toStdString();
        const QStringList from1 = {u"Prvá"_s, u"Druhá"_s};
        const QStringList from2 = {u"Stará"_s, u"Iná"_s};
        for (int i = 0; i < 2; ++i) {
            TTagStatus status1 = tsOk;
            TTagStatus status2 = tsOk;
            const tagfiles::Fields v1 = fields1(files[i], &status1);
            const tagfiles::Fields v2 = fields2(files[i], &status2);
            const bool move = c.operation == TagCopy::Operation::Move;
            if (c.page == 0) {
                EXPECT_EQ(v2.at(TagField::Title), from1[i]);
                EXPECT_EQ(status1, move ? tsNoTag : tsOk);
            } else {
                EXPECT_EQ(v1.at(TagField::Title), from2[i]);
                // The fields not ticked keep what the target held.
                EXPECT_EQ(v1.at(TagField::Artist), u"Autor %1"_s.arg(QChar(u'A' + i)));
                EXPECT_EQ(status2, move ? tsNoTag : tsOk);
            }
            // The line was read again: it shows the title the file has now (its ID3v2 title
            // where it has no ID3v1 tag any more).
            const QString title = status1 == tsOk ? v1.at(TagField::Title) : v2.at(TagField::Title);
            EXPECT_EQ(cell(lineOf(files[i]), TagField::Title), title);
        }
    }
}

// A move whose write fails keeps the source tag; the failure is told, and an ID3v2 tag that
// reads as damaged is not even tried, as a write would lose what could not be read.
TEST_F(TagCopyTest, AFailedOrRefusedWriteKeepsTheSourceAndIsTold) {
    const QString kept = song(u"kept.mp3"_s, std::nullopt, tag2Titled(u"Zostáva"_s));
    const QString damaged = song(u"damaged.mp3"_s, tag1Titled(u"Zdroj"_s));
    // An ID3v2 header whose size runs past the end of the file.
    tagfiles::writeFile(damaged, QByteArray("ID3\x03\x00\x00\x00\x01\x7f\x7f", 10) +
                                     QByteArray(100, 'x') + tagfiles::readFile(damaged));
    TTagStatus read = tsOk;
    fields2(damaged, &read);
    ASSERT_EQ(read, tsBadTag);
    list({kept, damaged});
    const QByteArray keptBefore = tagfiles::readFile(kept);
    const QByteArray damagedBefore = tagfiles::readFile(damaged);

    CountedCalls::failWrites = true;
    TagCopy(session, TagCopy::Operation::Move, 1, kAllItems, CountedCalls::make())
        .run({lineOf(kept)}, dialog());
    EXPECT_EQ(CountedCalls::writes, 1);
    EXPECT_EQ(failed, QStringList{u"kept.mp3: "_s});
    EXPECT_EQ(tagfiles::readFile(kept), keptBefore);

    failed.clear();
    CountedCalls::failWrites = false;
    TagCopy(session, TagCopy::Operation::Move, 0, kAllItems, CountedCalls::make())
        .run({lineOf(damaged)}, dialog());
    EXPECT_EQ(CountedCalls::writes, 0);
    EXPECT_EQ(failed,
              QStringList{u"damaged.mp3: ID3 Tag súboru je poškodený, Melvora ho neprepíše."_s});
    EXPECT_EQ(tagfiles::readFile(damaged), damagedBefore);
}

// A delete removes the version of the page; a file gone since it was listed is passed over
// without a word and its line leaves the list. A cancel stops before the next file, and the
// files done stay done.
TEST_F(TagCopyTest, ADeleteRemovesThePagesVersionAndACancelStopsBeforeTheNextFile) {
    const QStringList files = {song(u"a.mp3"_s, tag1Titled(u"A"_s), tag2Titled(u"A2"_s)),
                               song(u"gone.mp3"_s, tag1Titled(u"G"_s)),
                               song(u"b.mp3"_s, tag1Titled(u"B"_s), tag2Titled(u"B2"_s)),
                               song(u"c.mp3"_s, tag1Titled(u"C"_s), tag2Titled(u"C2"_s))};
    list(files);
    ASSERT_TRUE(QFile::remove(files[1]));
    cancelAfter = 3;
    TagCopy(session, TagCopy::Operation::Delete, 1, {}).run({0, 1, 2, 3}, dialog());

    EXPECT_TRUE(failed.isEmpty()) << failed.join(u'|').toStdString();
    EXPECT_EQ(shown, (QStringList{u"a.mp3"_s, u"gone.mp3"_s, u"b.mp3"_s, u"c.mp3"_s}));
    EXPECT_EQ(linePaths(), (QStringList{files[0], files[2], files[3]}));
    for (const QString& path : {files[0], files[2]}) {
        TTagStatus status = tsOk;
        fields2(path, &status);
        EXPECT_EQ(status, tsNoTag) << path.toStdString();
        EXPECT_EQ(fields1(path, &status).at(TagField::Title), QFileInfo(path).baseName().toUpper());
    }
    EXPECT_EQ(fields2(files[3]).at(TagField::Title), u"C2"_s);
    EXPECT_EQ(bar, (QList<int>{25, 50, 75}));
}

} // namespace
