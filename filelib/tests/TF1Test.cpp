// The progress window over real files: its caption, its place, its questions, closing it, and
// the notice it sends through the program's UpdateFiles (here the test program's own).
#include "TF1.h"
#include "FileListText.h"
#include "Pozadie.h"
#include "RecordingUpdateFiles.h"
#include "Scratch.h"
#include "rewrite/TRewrF.h"

#include "ProcessMessages.h"
#include "ScriptedAnswerer.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using brackwel::FileJob;
using brackwel::TF1;
using Lines = std::vector<std::string>;

namespace {

// Converts each path to UTF-16 and lets filelist::text join them into the list text that Execute
// and Run read.
std::u16string listOf(const Lines& paths) {
    std::vector<std::u16string> wide;
    for (const std::string& path : paths)
        wide.push_back(QString::fromStdString(path).toStdU16String());
    return filelist::text(wide);
}

// Each test starts with no notice recorded and removes its hooks at the end.
class TF1Test : public ::testing::Test {
protected:
    void SetUp() override {
        recordedNotices().clear();
        // A report after every block of 100000 bytes, so that tests can act between blocks.
        TF1::JobPace = {100000, 100000, std::chrono::milliseconds(0)};
    }
    // Restores the default pace and clears both hooks so the next test starts clean. By now each
    // test's windows are destroyed, so JobWindowCount must be back to 0.
    void TearDown() override {
        TF1::JobPace = FileJob::kPace;
        platform::setProcessMessagesHook({});
        setUpdateFilesHook({});
        EXPECT_EQ(TF1::JobWindowCount, 0);
    }

    Scratch scratch;
};

// Records each new caption as the timer would write it, wherever the job lets the window work.
void recordCaptions(TF1& window, std::vector<QString>& captions) {
    // The hook runs at each point where the job lets events through, so calling Timer1Timer there
    // writes the caption at each such point. A caption is kept only when it differs from the last
    // one, so a caption repeated over several points is recorded once.
    platform::setProcessMessagesHook([&window, &captions] {
        window.Timer1Timer();
        if (captions.empty() || captions.back() != window.windowTitle())
            captions.push_back(window.windowTitle());
    });
}

// Answers the overwrite question in its window as the user does, and records what it showed.
class QuestionAnswerer : public QObject {
public:
    // Every 2 ms the timer looks for a modal question window. last_ makes the callback act only
    // once per window. As a QPointer it turns null when that window is deleted, so a new window at
    // the same address is still answered.
    explicit QuestionAnswerer(std::function<void(TRewrF&)> act) : act_(std::move(act)) {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* question = qobject_cast<TRewrF*>(QApplication::activeModalWidget());
            if (!question || question == last_)
                return;
            last_ = question;
            texts.push_back(question->messg->text());
            places.push_back(question->pos());
            act_(*question);
        });
        timer_.start(2);
    }

    std::vector<QString> texts;
    std::vector<QPoint> places;

private:
    std::function<void(TRewrF&)> act_;
    QTimer timer_;
    QPointer<TRewrF> last_;
};

// A progress window whose target folders all lack room.
class FullDiskWindow : public TF1 {
public:
    // Reports 10 free bytes for every folder, so the 1000-byte copy meets the free-space question
    // on every try.
    int64_t freeSpace(const std::string&) override { return 10; }
};

} // namespace

// The files hold 300 + 300 + 400 = 1000 bytes, yet Total is 1001. The caption percent is therefore
// truncated from 300/1001 to 29, from 600/1001 to 59 and from 1000/1001 to 99, and it never shows
// 100 even at the end.
TEST_F(TF1Test, CaptionOfACopyNeverReachesOneHundred) {
    const Lines sources = {scratch.file("a.mp3", patterned(300)),
                           scratch.file("b.mp3", patterned(300)),
                           scratch.file("c.mp3", patterned(400))};
    const std::string t = scratch.folder("t");
    TF1 window;
    std::vector<QString> captions;
    recordCaptions(window, captions);
    window.Execute(listOf(sources), listOf({t + "a.mp3", t + "b.mp3", t + "c.mp3"}), foCopy);
    EXPECT_EQ(window.job()->Total, 1001);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.back(), "99%  c.mp3");
    EXPECT_EQ(std::count(captions.begin(), captions.end(), QString("29%  a.mp3")), 1);
    EXPECT_EQ(std::count(captions.begin(), captions.end(), QString("59%  b.mp3")), 1);
    for (const QString& caption : captions)
        EXPECT_FALSE(caption.startsWith("100")) << caption.toStdString();
}

TEST_F(TF1Test, CaptionOfADeleteOfFourFiles) {
    Lines files;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        files.push_back(scratch.file(name, "x"));
    TF1 window;
    std::vector<QString> captions;
    recordCaptions(window, captions);
    window.Execute(listOf(files), u"", foDelete);
    // Each file weighs 25% and is shown before it goes: a.mp3 at 0%, d.mp3 at 75%. The first
    // caption has no name yet. The bar is set to 100 at the end, although no caption says so.
    EXPECT_EQ(captions, (std::vector<QString>{"0%  ", "0%  a.mp3", "25%  b.mp3", "50%  c.mp3",
                                              "75%  d.mp3"}));
    EXPECT_EQ(window.Progress->value(), 100);
}

TEST_F(TF1Test, DeleteOfAnEmptyListShowsZeroAndEnds) {
    TF1 window;
    std::vector<QString> captions;
    platform::setProcessMessagesHook([&] {
        window.Timer1Timer();
        captions.push_back(window.windowTitle());
    });
    // Even with nothing to delete, the job lets events through at least once. Every caption reads
    // 0%, the window ends hidden, and no notice goes out.
    EXPECT_EQ(window.Execute(u"", u"", foDelete), FileJob::End::Completed);
    ASSERT_FALSE(captions.empty());
    for (const QString& caption : captions)
        EXPECT_EQ(caption, "0%  ");
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(recordedNotices().empty());
}

TEST_F(TF1Test, TheTimerWritesTheCaptionEveryTenMilliseconds) {
    EXPECT_EQ(TF1().Timer1->interval(), 10);
    const std::string source = scratch.file("song.mp3", patterned(1000));
    TF1 window;
    // A new window has an empty caption until its timer first writes one.
    EXPECT_TRUE(window.windowTitle().isEmpty());
    QString seen;
    platform::setProcessMessagesHook([&] {
        if (seen.isEmpty() && window.job()->CurrentName == "song.mp3") {
            // The timer, not the job, writes the caption: wait for it, however loaded the machine.
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return window.windowTitle().endsWith("%  song.mp3"); }, 5000));
            seen = window.windowTitle();
        }
    });
    window.Execute(listOf({source}), listOf({scratch.path("copy.mp3")}), foCopy);
    EXPECT_TRUE(seen.endsWith("%  song.mp3")) << seen.toStdString();
}

TEST_F(TF1Test, ANestedJobOpensItsWindowThirtyPixelsFurther) {
    const std::string outerFile = scratch.file("outer.mp3", "o");
    const std::string innerFile = scratch.file("inner.mp3", "i");
    std::vector<QPoint> places;
    std::vector<int> counts;
    bool innerStarted = false;
    TF1* outer = nullptr;
    // At the first point where the outer job lets events through, the hook records the outer
    // window and runs a nested delete. The next call, made inside that nested job, records the
    // other visible window. The counts read 1 before the nested job, 2 inside it and 1 after it
    // returns.
    platform::setProcessMessagesHook([&] {
        if (!innerStarted) {
            innerStarted = true;
            places.push_back(outer->pos());
            counts.push_back(TF1::JobWindowCount);
            TF1::Run(listOf({innerFile}), u"", foDelete);
            counts.push_back(TF1::JobWindowCount);
        } else if (places.size() == 1) {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != outer && w->objectName() == "F1" && w->isVisible())
                    places.push_back(w->pos());
            counts.push_back(TF1::JobWindowCount);
        }
    });
    {
        TF1 window;
        outer = &window;
        window.Execute(listOf({outerFile}), u"", foDelete);
    }
    EXPECT_EQ(places, (std::vector<QPoint>{{0, 0}, {30, 30}}));
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 1}));
    EXPECT_FALSE(exists(outerFile));
    EXPECT_FALSE(exists(innerFile));
}

TEST_F(TF1Test, OverwriteAllInTheQuestionWindowCopiesEveryFileAfterOneQuestion) {
    Lines sources, targets;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"}) {
        sources.push_back(scratch.file(std::string("src/") + name, "new"));
        targets.push_back(scratch.file(std::string("dst/") + name, "old"));
    }
    QuestionAnswerer user(
        [](TRewrF& question) { QTest::mouseClick(question.BitBtn2, Qt::LeftButton); });
    EXPECT_EQ(TF1::Run(listOf(sources), listOf(targets), foCopy), FileJob::End::Completed);
    ASSERT_EQ(user.texts.size(), 1u);
    EXPECT_EQ(user.texts[0],
              QString::fromStdString("Súbor " + targets[0] + " už existuje. Chcete ho prepísať?"));
    EXPECT_EQ(user.places[0], QPoint(192, 107));
    for (const std::string& target : targets)
        EXPECT_EQ(contentOf(target), "new");
}

// The window paints the job's reports at a steady pace, not at every block; a question that
// stops the job shows the file in hand.
TEST_F(TF1Test, AQuestionShowsTheFileInHand) {
    Lines sources;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
        sources.push_back(scratch.file(std::string("src/") + name, "new"));
    const Lines targets = {scratch.path("dst/a.mp3"), scratch.path("dst/b.mp3"),
                           scratch.file("dst/c.mp3", "old")};
    TF1 window;
    QString shownFile;
    QuestionAnswerer user([&](TRewrF& question) {
        shownFile = window.Label1->text();
        QTest::mouseClick(question.BitBtn2, Qt::LeftButton);
    });
    // Only c.mp3 already has a target, so the single question comes while c.mp3 is in hand, and
    // Label1 must name it at that moment. At the end the bar matches the job's own percent.
    EXPECT_EQ(window.Execute(listOf(sources), listOf(targets), foCopy), FileJob::End::Completed);
    ASSERT_EQ(user.texts.size(), 1u);
    EXPECT_EQ(shownFile, "c.mp3");
    EXPECT_EQ(window.Label1->text(), "c.mp3");
    EXPECT_EQ(window.Progress->value(), window.job()->percent());
}

TEST_F(TF1Test, ClosingTheQuestionEndsTheJob) {
    const Lines sources = {scratch.file("src/a.mp3", "new"), scratch.file("src/b.mp3", "new")};
    const Lines targets = {scratch.file("dst/a.mp3", "old"), scratch.path("dst/b.mp3")};
    QuestionAnswerer user([](TRewrF& question) { question.close(); });
    // Closing the question cancels the whole move at its first pair. a.mp3 keeps its old target,
    // b.mp3 is never moved although its target was free, and no notice goes out.
    EXPECT_EQ(TF1::Run(listOf(sources), listOf(targets), foMove), FileJob::End::Cancelled);
    EXPECT_EQ(user.texts.size(), 1u);
    EXPECT_EQ(contentOf(targets[0]), "old");
    EXPECT_FALSE(exists(targets[1]));
    EXPECT_TRUE(recordedNotices().empty());
}

TEST_F(TF1Test, FreeSpaceQuestionBox) {
    ScriptedAnswerer boxes;
    // The first answer is yes, so the box comes again. The second is no, so the job ends Cancelled
    // after two identical boxes and leaves no file at all in t.
    boxes.answer({platform::IDYES, platform::IDNO});
    const std::string source = scratch.file("a.mp3", patterned(1000));
    const std::string target = scratch.folder("t") + "a.mp3";
    FullDiskWindow window;
    EXPECT_EQ(window.Execute(listOf({source}), listOf({target}), foCopy), FileJob::End::Cancelled);
    ASSERT_EQ(boxes.count(), 2);
    for (const auto& box : boxes.shown()) {
        EXPECT_EQ(box.text, QString::fromUtf8("Na disku je nedostatok miesta.\rSkusiť znovu?"));
        EXPECT_EQ(box.caption, "Melvora");
        EXPECT_EQ(box.flags, 0x24u);
    }
    EXPECT_TRUE(scratch.names("t").empty());
}

TEST_F(TF1Test, AFailureIsShownInAnErrorBox) {
    ScriptedAnswerer boxes;
    const std::string source = scratch.file("a.mp3", "song");
    const std::string target = scratch.path("missing/a.mp3");
    // A target folder that does not exist makes the copy fail. A single OK box with the error icon
    // reports it, and its first line names the source and the target.
    EXPECT_EQ(TF1::Run(listOf({source}), listOf({target}), foCopy), FileJob::End::Failed);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].caption, "Melvora");
    EXPECT_EQ(boxes.shown()[0].flags, unsigned(platform::MB_OK | platform::MB_ICONERROR));
    EXPECT_TRUE(boxes.shown()[0].text.startsWith(
        QString::fromStdString("Súbor " + source + " sa nedá skopírovať do " + target + ".\r")));
}

TEST_F(TF1Test, AMoveOfTwoFilesOfOneNameWarnsAndGoesOn) {
    ScriptedAnswerer boxes;
    const Lines sources = {scratch.file("one/x.mp3", "first"), scratch.file("two/x.mp3", "second"),
                           scratch.file("two/y.mp3", "y")};
    const std::string t = scratch.folder("t");
    // Two sources named x.mp3 go to one target. The first is moved, and the second stays where it
    // is, with one warning box naming both. The job still moves y.mp3 and ends Completed.
    EXPECT_EQ(TF1::Run(listOf(sources), listOf({t + "x.mp3", t + "x.mp3", t + "y.mp3"}), foMove),
              FileJob::End::Completed);
    ASSERT_EQ(boxes.count(), 1);
    EXPECT_EQ(boxes.shown()[0].caption, "Melvora");
    EXPECT_EQ(boxes.shown()[0].flags, unsigned(platform::MB_OK | platform::MB_ICONWARNING));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromStdString(sources[0])));
    EXPECT_TRUE(boxes.shown()[0].text.contains(QString::fromStdString(sources[1])));
    EXPECT_EQ(contentOf(t + "x.mp3"), "first");
    EXPECT_EQ(contentOf(sources[1]), "second");
    EXPECT_EQ(contentOf(t + "y.mp3"), "y");
}

TEST_F(TF1Test, ClosingTheWindowDuringACopyStopsAfterTheCurrentBlock) {
    const std::string source = scratch.file("big.mp3", patterned(1000000));
    const std::string target = scratch.folder("t") + "big.mp3";
    TF1 window;
    bool stillOpen = false;
    // With 100000-byte blocks, the hook closes the window once 200000 bytes are done. The
    // CancelRequested check makes it close only once. The job stops after that block, so Done
    // stays 200000, and the window stays visible until Execute returns. Neither a partial target
    // nor a temporary file is left in t.
    platform::setProcessMessagesHook([&] {
        if (window.job()->Done == 200000 && !window.job()->CancelRequested) {
            window.close();
            stillOpen = window.isVisible();
        }
    });
    EXPECT_EQ(window.Execute(listOf({source}), listOf({target}), foCopy), FileJob::End::Cancelled);
    EXPECT_TRUE(stillOpen) << "the window stays while its job runs";
    EXPECT_EQ(window.job()->Done, 200000);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(scratch.names("t").empty()) << "no partial target, no temporary file";
}

TEST_F(TF1Test, ClosingTheWindowDuringADeleteChangesNothingUntilItsEnd) {
    Lines files;
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3", "d.mp3"})
        files.push_back(scratch.file(name, "x"));
    TF1 window;
    // Closing while a.mp3 is in hand does not stop a delete. All four files go, Execute reports
    // Completed, and the one notice lists every file.
    platform::setProcessMessagesHook([&] {
        if (window.job()->CurrentName == "a.mp3")
            window.close();
    });
    EXPECT_EQ(window.Execute(listOf(files), u"", foDelete), FileJob::End::Completed);
    EXPECT_TRUE(scratch.names().empty());
    ASSERT_EQ(recordedNotices().size(), 1u);
    EXPECT_EQ(recordedNotices()[0].files, listOf(files));
}

TEST_F(TF1Test, UpdateFilesGetsTheMovedPairsWhileTheWindowExists) {
    const Lines sources = {scratch.file("a.mp3", "a"), scratch.file("Čaj.mp3", "b")};
    const std::string t = scratch.folder("t");
    const Lines targets = {t + "a.mp3", t + "Čaj.mp3"};
    std::vector<int> windowsDuringNotice;
    // The notice comes while the window still exists, so JobWindowCount reads 1 inside the hook.
    // The non-ASCII name Čaj.mp3 reaches the notice unchanged as UTF-16.
    setUpdateFilesHook([&] { windowsDuringNotice.push_back(TF1::JobWindowCount); });
    EXPECT_EQ(TF1::Run(listOf(sources), listOf(targets), foMove), FileJob::End::Completed);
    ASSERT_EQ(recordedNotices().size(), 1u);
    EXPECT_EQ(recordedNotices()[0].files,
              QString::fromStdString(sources[0] + "\r\n" + sources[1] + "\r\n").toStdU16String());
    EXPECT_EQ(recordedNotices()[0].newNames,
              QString::fromStdString(targets[0] + "\r\n" + targets[1] + "\r\n").toStdU16String());
    EXPECT_EQ(windowsDuringNotice, std::vector<int>{1});
}

TEST_F(TF1Test, TheWindowCarriesAWorkerThatNeverRuns) {
    const std::string file = scratch.file("a.mp3", "x");
    TF1 window;
    EXPECT_EQ(window.objectName(), "F1");
    EXPECT_EQ(window.size(), QSize(262, 48));
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    // Proces exists with a Bezat callback and idle priority. Yet after the delete has run through
    // the window it is not active.
    ASSERT_NE(window.Proces, nullptr);
    EXPECT_EQ(window.Proces->Priorita(), Pozadie::tpIdle);
    EXPECT_TRUE(window.Proces->Bezat);
    window.Execute(listOf({file}), u"", foDelete);
    EXPECT_FALSE(window.Proces->Active());
    EXPECT_EQ(window.Label1->text(), "a.mp3");
}

// A file name holding a line break splits in the list text; its tail, a relative path, would
// name a file of the working folder. The job leaves such a line alone, and a copy or move drops
// the pair with such a line on either side without unpairing the others.
TEST_F(TF1Test, ALineThatIsNoAbsolutePathIsSkippedWithItsPartner) {
    const std::string work = scratch.folder("work");
    const std::string victim = scratch.file("work/victim.mp3", "keep");
    const std::string plain = scratch.file("plain.mp3", "plain");
    const std::string a = scratch.file("a.mp3", "a");
    const std::string b = scratch.file("b.mp3", "b");
    const std::string t = scratch.folder("t");
    // raw hands the text over unchanged, relative lines included. No line is checked or rewritten
    // before Execute sees it.
    const auto raw = [](const std::string& text) {
        return QString::fromStdString(text).toStdU16String();
    };
    // The working folder is switched to work so that the relative line victim.mp3 would reach the
    // victim file. The folder is put back before the checks.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(work);

    TF1 deleting;
    deleting.Execute(raw("victim.mp3\r\n" + plain + "\r\n"), u"", foDelete);
    TF1 moving;
    // In the move, the pair victim.mp3 to t/victim.mp3 has a relative source, and a.mp3 to
    // victim.mp3 has a relative target. Both pairs are dropped, while b.mp3 stays paired with
    // t/b.mp3. In the delete above, plain.mp3 goes and victim.mp3 stays.
    moving.Execute(raw("victim.mp3\r\n" + a + "\r\n" + b + "\r\n"),
                   raw(t + "victim.mp3\r\nvictim.mp3\r\n" + t + "b.mp3\r\n"), foMove);
    std::filesystem::current_path(before);

    EXPECT_EQ(contentOf(victim), "keep");
    EXPECT_FALSE(std::filesystem::exists(plain));
    EXPECT_EQ(contentOf(a), "a");
    EXPECT_EQ(scratch.names("t"), std::vector<std::string>{"b.mp3"});
    EXPECT_EQ(contentOf(t + "b.mp3"), "b");
}
