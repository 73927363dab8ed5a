// The file list text the program, the file library and the modules share.
#include "FileListText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::u16string>;

} // namespace

TEST(FileListText, ReadsLinesAndPathsAtEveryKindOfLineBreak) {
    const struct {
        std::u16string text;
        Lines lines; // every line, empty ones too
        Lines paths; // the lines that name a file
    } cases[] = {
        {u"", {}, {}},
        {u"\r\n", {u""}, {}},
        {u"/a\r\n/b\r\n", {u"/a", u"/b"}, {u"/a", u"/b"}},
        {u"/a\r/b\n/c", {u"/a", u"/b", u"/c"}, {u"/a", u"/b", u"/c"}},
        {u"/a\r\n\r\n/b", {u"/a", u"", u"/b"}, {u"/a", u"/b"}},
        {u"\r\n/m/a.mp3\r\n\r\n/m/b c.mp3\r\n",
         {u"", u"/m/a.mp3", u"", u"/m/b c.mp3"},
         {u"/m/a.mp3", u"/m/b c.mp3"}},
        {u"/m/a.mp3\r/m/b c.mp3\r", {u"/m/a.mp3", u"/m/b c.mp3"}, {u"/m/a.mp3", u"/m/b c.mp3"}},
        {u"/hudba/Čaj é.mp3\r\n", {u"/hudba/Čaj é.mp3"}, {u"/hudba/Čaj é.mp3"}},
        // A name with a line break, split: its tail would name a file of the working folder.
        {u"/m/x\nvictim.mp3\r\n", {u"/m/x", u"victim.mp3"}, {u"/m/x"}},
        {u"a.mp3\r\n./b.mp3\r\n../c.mp3\r\n /d.mp3",
         {u"a.mp3", u"./b.mp3", u"../c.mp3", u" /d.mp3"},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        EXPECT_EQ(filelist::lines(c.text), c.lines);
        EXPECT_EQ(filelist::paths(c.text), c.paths);
    }
}

TEST(FileListText, WritesEachPathWithCrLfAndLeavesOutWhatWouldSplit) {
    EXPECT_EQ(filelist::text({u"/a", u"/hudba/Čaj.mp3"}), u"/a\r\n/hudba/Čaj.mp3\r\n");
    EXPECT_EQ(filelist::text({}), u"");
    EXPECT_EQ(filelist::text({u"/m/x\nvictim.mp3", u"/m/y\r.mp3", u"", u"/m/z.mp3"}),
              u"/m/z.mp3\r\n");
    const Lines paths{u"/x/1.mp3", u"/x/2 ž.mp3"};
    EXPECT_EQ(filelist::paths(filelist::text(paths)), paths);
}

TEST(FileListText, ParallelListsLoseAPairOnlyAsAPair) {
    // Reading: a pair is kept only when both its lines are absolute paths; the target split at
    // its line break unpairs nothing after it, and "/e" has no usable partner.
    const auto [sources, targets] = filelist::pairs(u"/a\r\nb\r\n/c\r\n/d\r\n/e\r\n/f\r\n",
                                                    u"/A\r\n/B\r\n\r\n/m/x\nvictim.mp3\r\n");
    EXPECT_EQ(sources, (Lines{u"/a", u"/d"}));
    EXPECT_EQ(targets, (Lines{u"/A", u"/m/x"}));

    // Writing: a shorter second list and its empty lines are kept (a notice's "changed in
    // place"); a pair is dropped when either side would split.
    const auto [files, newNames] =
        filelist::texts({u"/a", u"/b\nc", u"/d", u"/e", u"/f"}, {u"", u"/B", u"/D\r", u"delete"});
    EXPECT_EQ(files, u"/a\r\n/e\r\n/f\r\n");
    EXPECT_EQ(newNames, u"\r\ndelete\r\n");
    const auto [none, noNames] = filelist::texts({u"/a"}, {});
    EXPECT_EQ(none, u"/a\r\n");
    EXPECT_EQ(noNames, u"");
}
