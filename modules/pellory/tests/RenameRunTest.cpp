// Renames of one run over real files, with a scripted overwrite question.
#include "logic/RenameRun.h"
#include "logic/SafeRename.h"

#include "RenameStandIns.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <deque>
#include <optional>
#include <unistd.h>

using namespace pellory;
using Outcome = RenameRun::Outcome;

namespace {

// Pops scripted answers in order and records every target it was asked about. When the queue runs
// dry, the test fails through ADD_FAILURE and returns 0, which the answer table pairs with
// Cancelled.
class ScriptedAsker : public OverwriteAsker {
public:
    int32_t ask(const QString& target) override {
        asked.append(target);
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected question about " << target.toStdString();
            return 0;
        }
        const int32_t answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<int32_t> answers;
    QStringList asked;
};

// Each test gets a fresh QTemporaryDir, removed when the fixture is destroyed. path, write, read
// and files all work inside it.
class RenameRunTest : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // ASSERT_TRUE in a void helper returns only from the helper, so a failed open marks the test
    // failed but the test body goes on.
    void write(const QString& name, const QByteArray& content) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QByteArray read(const QString& name) const {
        QFile f(path(name));
        // An unopenable file reads as "<missing>", so a check against content fails with a
        // readable value instead of an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Lists only regular files, sorted by name. A directory at a target name does not show here.
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }

    QTemporaryDir dir;
    ScriptedAsker asker;
};

} // namespace

// The target does not exist, so the rename proceeds, the content moves with the name and the asker
// is never called.
TEST_F(RenameRunTest, AFreeNameIsTakenWithoutAQuestion) {
    write("a.mp3", "A");
    RenameRun run(asker);
    EXPECT_EQ(run.rename(path("a.mp3"), path("New name.mp3")), Outcome::Renamed);
    EXPECT_EQ(files(), QStringList{"New name.mp3"});
    EXPECT_EQ(read("New name.mp3"), "A");
    EXPECT_TRUE(asker.asked.isEmpty());
}

// A target that differs only in letter case, and a hard link to the source, both count as the
// source itself. Nothing is renamed and no question is asked.
TEST_F(RenameRunTest, ANameThatDiffersOnlyInCaseOrALinkToTheFileIsTheFileItself) {
    write("čaj.mp3", "A");
    // ::link makes a second name for the same file. encodeName gives the local 8-bit path that the
    // POSIX call needs.
    ASSERT_EQ(::link(QFile::encodeName(path("čaj.mp3")), QFile::encodeName(path("link.mp3"))), 0);
    RenameRun run(asker);
    EXPECT_EQ(run.rename(path("čaj.mp3"), path("ČAJ.MP3")), Outcome::SameFile);
    EXPECT_EQ(run.rename(path("čaj.mp3"), path("link.mp3")), Outcome::SameFile);
    EXPECT_EQ(files(), (QStringList{"link.mp3", "čaj.mp3"}));
    EXPECT_TRUE(asker.asked.isEmpty());
}

// Each answer, what it does to the two files, and whether the next clash asks again.
TEST_F(RenameRunTest, TheAnswersAndTheirMemoryWithinTheRun) {
    // Answers 1 and 2 replace the target, -1 and -2 skip, and 0 cancels. Only 2 and -2 are
    // remembered for the run, so the next clash is settled without a question; after 1, -1 or 0
    // the run asks again.
    const struct {
        int32_t answer;
        Outcome outcome;
        bool replaced;
        bool asksAgain;
    } cases[] = {
        {1, Outcome::Renamed, true, true},    {2, Outcome::Renamed, true, false},
        {-1, Outcome::Skipped, false, true},  {-2, Outcome::Skipped, false, false},
        {0, Outcome::Cancelled, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Every case starts from the same four files, so earlier cases leave nothing behind.
        for (const QString& name : files())
            QFile::remove(path(name));
        write("1.mp3", "one");
        write("2.mp3", "two");
        write("x.mp3", "old x");
        write("y.mp3", "old y");
        asker.answers = {c.answer};
        asker.asked.clear();
        RenameRun run(asker);
        EXPECT_EQ(run.rename(path("1.mp3"), path("x.mp3")), c.outcome);
        EXPECT_EQ(asker.asked, QStringList{path("x.mp3")});
        EXPECT_EQ(read("x.mp3"), c.replaced ? "one" : "old x");
        // A replaced target means the source is gone. A skipped or cancelled rename leaves the
        // source in place.
        EXPECT_EQ(QFile::exists(path("1.mp3")), !c.replaced);

        // The second clash: asked again (answered "skip"), or settled by the first answer.
        if (c.asksAgain)
            asker.answers = {-1};
        const Outcome second = run.rename(path("2.mp3"), path("y.mp3"));
        EXPECT_EQ(asker.asked.size(), c.asksAgain ? 2 : 1);
        // y.mp3 changes only under a remembered 2. A remembered -2 skips silently, and a fresh
        // question is answered -1, which also skips.
        EXPECT_EQ(read("y.mp3"), c.answer == 2 ? "two" : "old y");
        EXPECT_EQ(second, c.answer == 2 ? Outcome::Renamed : Outcome::Skipped);
    }
}

// A new RenameRun starts with no remembered answer. The -2 of the first run does not carry over,
// so the second run asks and the queued 1 replaces.
TEST_F(RenameRunTest, AnAnswerIsNotRememberedBeyondItsRun) {
    write("1.mp3", "one");
    write("2.mp3", "two");
    write("x.mp3", "x");
    write("y.mp3", "y");
    asker.answers = {-2, 1};
    // The temporary run is destroyed at the end of this statement, before the next one is made.
    RenameRun(asker).rename(path("1.mp3"), path("x.mp3"));
    RenameRun next(asker);
    EXPECT_EQ(next.rename(path("2.mp3"), path("y.mp3")), Outcome::Renamed);
    EXPECT_EQ(asker.asked.size(), 2);
}

// A pattern without codes gives every file one name: the first takes it, and no later file
// of the run replaces it, whatever was answered.
TEST_F(RenameRunTest, AFileThisRunProducedIsNeverReplaced) {
    // The first rename replaces the existing Same.mp3 under answer 2. After that the run treats
    // Same.mp3 as its own product: later renames onto it fail with EEXIST, without a question,
    // even though replace-all was remembered.
    write("a.mp3", "A");
    write("b.mp3", "B");
    write("c.mp3", "C");
    write("Same.mp3", "existing");
    asker.answers = {2};
    RenameRun run(asker);
    EXPECT_EQ(run.rename(path("a.mp3"), path("Same.mp3")), Outcome::Renamed);
    EXPECT_EQ(run.rename(path("b.mp3"), path("Same.mp3")), Outcome::Failed);
    EXPECT_EQ(run.error(), EEXIST);
    EXPECT_EQ(run.rename(path("c.mp3"), path("Same.mp3")), Outcome::Failed);
    EXPECT_EQ(files(), (QStringList{"Same.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(read("Same.mp3"), "A");
    EXPECT_EQ(asker.asked.size(), 1);
}

// Each failure leaves the source and target as they were. A missing folder in the target path
// gives ENOENT, a directory at the target gives EISDIR, and a missing source fails too.
TEST_F(RenameRunTest, AFailedRenameLeavesBothFiles) {
    write("a.mp3", "A");
    QDir(dir.path()).mkdir("taken.mp3");
    asker.answers = {1};
    RenameRun run(asker);
    EXPECT_EQ(run.rename(path("a.mp3"), path("no folder/x.mp3")), Outcome::Failed);
    EXPECT_EQ(run.error(), ENOENT);
    EXPECT_EQ(run.rename(path("a.mp3"), path("taken.mp3")), Outcome::Failed);
    EXPECT_EQ(run.error(), EISDIR);
    EXPECT_EQ(run.rename(path("gone.mp3"), path("x.mp3")), Outcome::Failed);
    EXPECT_EQ(read("a.mp3"), "A");
    EXPECT_TRUE(QFileInfo(path("taken.mp3")).isDir());
}

// Both helpers return 0 or an errno value. moveNoReplace refuses an existing target with EEXIST
// and leaves both files intact. replaceFile overwrites the target and removes the source name.
TEST_F(RenameRunTest, MovingWithoutReplacingRefusesAnExistingTarget) {
    write("a.mp3", "A");
    write("b.mp3", "B");
    EXPECT_EQ(files::moveNoReplace(path("a.mp3"), path("b.mp3")), EEXIST);
    EXPECT_EQ(read("a.mp3"), "A");
    EXPECT_EQ(read("b.mp3"), "B");
    EXPECT_EQ(files::replaceFile(path("a.mp3"), path("b.mp3")), 0);
    EXPECT_EQ(files(), QStringList{"b.mp3"});
    EXPECT_EQ(read("b.mp3"), "A");
}

// FUSE exFAT, phones and network shares can neither rename without replacing nor link: a rename
// from tags still takes a free name there, and still refuses a taken one.
TEST_F(RenameRunTest, RenamesWorkWhereTheFileSystemCanNeitherRenameWithoutReplacingNorLink) {
    // Both moves run while the WithoutNoReplaceOrLink object lives. Resetting the optional
    // destroys it before the checks read the files.
    std::optional<WithoutNoReplaceOrLink> standIn(std::in_place);
    write("a.mp3", "A");
    write("b.mp3", "B");
    const int taken = files::moveNoReplace(path("a.mp3"), path("b.mp3"));
    const int free = files::moveNoReplace(path("a.mp3"), path("c.mp3"));
    standIn.reset();
    EXPECT_EQ(taken, EEXIST);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(files(), (QStringList{"b.mp3", "c.mp3"}));
    EXPECT_EQ(read("b.mp3"), "B");
    EXPECT_EQ(read("c.mp3"), "A");
}
