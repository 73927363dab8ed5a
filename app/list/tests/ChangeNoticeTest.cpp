#include "list/ChangeNotice.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ChangeNoticeTest, SplitsAtEveryLineEndStyle) {
    struct Case {
        QString text;
        QStringList lines;
    } cases[] = {
        {u""_s, {}},
        {u"a"_s, {u"a"_s}},
        {u"a\r\nb\r\n"_s, {u"a"_s, u"b"_s}},
        {u"a\rb\r"_s, {u"a"_s, u"b"_s}},
        {u"a\nb\n"_s, {u"a"_s, u"b"_s}},
        {u"a\r\nb\rc\nd"_s, {u"a"_s, u"b"_s, u"c"_s, u"d"_s}},
        {u"a\r\n\r\nb"_s, {u"a"_s, u""_s, u"b"_s}}, // an empty line in the middle stays
        {u"a\n\r"_s, {u"a"_s, u""_s}},              // LF then a lone CR: two breaks
        {u"\r\n"_s, {u""_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeNotice::SplitLines(c.text), c.lines) << c.text.toStdString();
}

TEST(ChangeNoticeTest, NewNamesSayWhatHappened) {
    using Kind = ChangeNotice::Kind;
    const QList<ChangeNotice::Entry> entries = ChangeNotice::Parse(
        u"/m/1.mp3\r\n/m/2.mp3\r\n/m/3.mp3\r\n/m/4.mp3\r\n/m/5.mp3\r\n/m/6.mp3\r\n/m/7.mp3\r\n"_s,
        u"delete\r\nDELETE\r\nDeLeTe\r\n/n/4.mp3\r\n\r\ndeleted\r\n"_s);
    ASSERT_EQ(entries.size(), 7);
    const Kind kinds[] = {Kind::Deleted, Kind::Deleted, Kind::Deleted, Kind::Moved,
                          Kind::Changed, Kind::Moved,   Kind::Changed};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(entries[i].kind, kinds[i]) << i;
        EXPECT_EQ(entries[i].file, QStringLiteral("/m/%1.mp3").arg(i + 1));
    }
    EXPECT_EQ(entries[3].newName, u"/n/4.mp3"_s);
    EXPECT_EQ(entries[5].newName, u"deleted"_s); // only the word itself means deleted

    // Only A to Z are folded: a look-alike with a dotless or accented letter is a path.
    EXPECT_EQ(ChangeNotice::Parse(u"/a"_s, u"DELETÉ"_s)[0].kind, Kind::Moved);
    EXPECT_TRUE(ChangeNotice::Parse(u""_s, u"delete"_s).isEmpty());
}

TEST(ChangeNoticeTest, AnEntryNamingAFileByNoAbsolutePathIsUnusable) {
    // "/m/x\nvictim.mp3" split at its line break, and a new name split the same way.
    const QList<ChangeNotice::Entry> entries =
        ChangeNotice::Parse(u"/m/x\nvictim.mp3\r\n/m/a.mp3\r\n/m/b.mp3\r\n/m/c.mp3\r\n"_s,
                            u"\r\ndelete\r\n/n/b.mp3\r\nc.mp3\r\n"_s);
    ASSERT_EQ(entries.size(), 5);
    const bool usable[] = {true, false, true, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(entries[i].Usable(), usable[i]) << i;
}

} // namespace
