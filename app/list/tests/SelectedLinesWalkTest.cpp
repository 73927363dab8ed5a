// The walk of a job over list lines, on a list store without windows.
#include "list/SelectedLinesWalk.h"
#include "list/FileListModel.h"

#include "ProcessMessages.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(SelectedLinesWalkTest, TheLinesAreTheSelectionOrThePanelsLine) {
    struct Case {
        bool allSelected;
        QList<int> selected;
        int panelLine;
        QList<int> lines;
    } cases[] = {
        {true, {1, 3, 4}, 3, {1, 3, 4}}, // every selected line
        {true, {3}, 1, {1}},             // one selected line: the panel's
        {false, {1, 3}, 3, {3}},         // the option cleared: the panel's
        {true, {}, 2, {}},               // nothing selected
        {false, {1, 3}, -1, {}},         // the panel shows no line
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectedLinesWalk::LinesOf(c.allSelected, c.selected, c.panelLine), c.lines);
}

class SelectedLinesWalkRun : public ::testing::Test {
protected:
    void SetUp() override {
        list.setColumns({{"Názov", 100, Qt::AlignLeft, false}, {{}, 0, Qt::AlignLeft, true}});
        for (const char* name : {"a", "b", "c", "d"}) {
            list.appendEntries({QString::fromLatin1(name)});
            list.addLine({QString::fromLatin1(name), QString::number(list.lineCount())}, 0);
        }
        steps.show = [this](const QString& path) { shown.append(path); };
        steps.cancelled = [this] { return cancel; };
        steps.work = [this](int line, const QString& path) {
            worked.append(path);
            EXPECT_EQ(list.fileNameOf(line), path);
            if (path == removedByWork)
                list.removeLine(line); // as a re-read of a vanished file does
        };
        steps.progress = [this](int percent) { bar.append(percent); };
    }
    void TearDown() override { platform::setProcessMessagesHook({}); }

    // Runs `act` each time the walk processes pending messages.
    void betweenFiles(std::function<void()> act) {
        platform::setProcessMessagesHook([this, act] {
            ++messagePasses;
            act();
        });
    }

    FileListModel list;
    SelectedLinesWalk::Steps steps;
    QStringList shown, worked;
    QList<int> bar;
    bool cancel = false;
    QString removedByWork;
    int messagePasses = 0;
};

TEST_F(SelectedLinesWalkRun, EveryLineTakenIsWorkedOnWithMessagesBetweenTheFiles) {
    removedByWork = "b";
    betweenFiles([] {});
    EXPECT_EQ(SelectedLinesWalk::Run(list, {0, 1, 3}, steps), 3);
    EXPECT_EQ(worked, (QStringList{"a", "b", "d"}));
    EXPECT_EQ(shown, worked);
    EXPECT_EQ(bar, (QList<int>{33, 66, 100}));
    EXPECT_EQ(messagePasses, 2);
}

TEST_F(SelectedLinesWalkRun, ACancelBetweenTwoFilesStopsBeforeTheNext) {
    betweenFiles([this] { cancel = true; });
    EXPECT_EQ(SelectedLinesWalk::Run(list, {0, 1, 2}, steps), 1);
    EXPECT_EQ(worked, (QStringList{"a"}));
    EXPECT_EQ(shown, (QStringList{"a", "b"}));
    EXPECT_EQ(bar, (QList<int>{33}));
}

TEST_F(SelectedLinesWalkRun, LinesThatLeaveOrMoveMeanwhileAreFollowed) {
    // While the first file is written the list loses "c" and is turned upside down.
    betweenFiles([this] {
        if (list.lineOfFile("c") >= 0)
            list.removeLine(list.lineOfFile("c"));
        list.sortLines([](int a, int b) { return b - a; });
    });
    EXPECT_EQ(SelectedLinesWalk::Run(list, {0, 2, 3}, steps), 2);
    EXPECT_EQ(worked, (QStringList{"a", "d"}));
    EXPECT_EQ(bar, (QList<int>{33, 66, 100}));
}

TEST_F(SelectedLinesWalkRun, NoLinesNoWorkAndNoProgress) {
    EXPECT_EQ(SelectedLinesWalk::Run(list, {}, steps), 0);
    EXPECT_EQ(SelectedLinesWalk::Run(list, {7}, steps), 0);
    EXPECT_TRUE(worked.isEmpty());
    EXPECT_TRUE(bar.isEmpty());
}

} // namespace
