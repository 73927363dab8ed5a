/*
 * Unit tests for PlayerCore: FakeMediaEngine stands in for the internal engine, and a fake MPRIS
 * player on the test's own session bus stands in for the outside one. A test builds a core over
 * the fixture's engine and driver, chooses and prepares an engine and starts a file. It then
 * checks the command lines the engine recorded, the state shown after polls, or the values carried
 * by lengthShown, positionShown, progressShown and engineError. The scenario table pins down how
 * polls alone move the shown state as the engine's position and flags change.
 */
#include "player/PlayerCore.h"
#include "FakeMediaEngine.h"
#include "player/ProgressBinding.h"

#include "FakeMprisPlayer.h"
#include "atwinamp/TATWinAmpDriver.h"

#include <QFile>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>

using Lines = std::vector<std::string>;
using fakempris::FakeMprisPlayer;

namespace {

// Each test gets an empty file in a fresh temporary directory, so start finds it on disk; the fake
// engine never reads it.
class PlayerCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(QStringLiteral("skladba.mp3"));
        QFile f(file);
        // Opening for writing creates the empty file, which closes when f leaves scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        engine.lengthMs = 2990;
    }
    // The internal engine chosen and the file started, as the window's Execute does it.
    void startInternal() {
        // An empty program is enough here, since the fake engine runs nothing.
        core.chooseEngine(PlayerCore::Engine::Internal, false);
        core.prepareEngine(QString());
        core.start(file);
    }

    QTemporaryDir dir;
    QString file;
    FakeMediaEngine engine;
    TATWinAmpDriver outside;
    // Declared after engine and outside, so both exist before core is built and are destroyed
    // after it.
    PlayerCore core{engine, outside};
};

// Turns a state into text so that a failed expectation prints a readable name. "?" covers a value
// outside the enum.
std::string stateName(PlayerState state) {
    switch (state) {
    case PlayerState::Stopped:
        return "stopped";
    case PlayerState::Playing:
        return "playing";
    case PlayerState::Paused:
        return "paused";
    }
    return "?";
}

} // namespace

// Each scenario is a list of steps, each followed by the state then shown. A poll never
// commands the engine.
TEST_F(PlayerCoreTest, PollFollowsTheEngine) {
    struct Step {
        const char* what; // play, pause, stop (the buttons); poll; advance, end (the engine)
        qint64 ms;        // how far the engine moves, or where it ends
        const char* shown;
    };
    struct Scenario {
        const char* name;
        std::vector<Step> steps;
    };
    // Each scenario starts from a freshly started player, so its first play step already shows
    // playing.
    const Scenario scenarios[] = {
        {"playing",
         {{"play", 0, "playing"},
          {"poll", 0, "playing"}, // still at 0 while the engine starts
          {"advance", 100, "playing"},
          {"poll", 0, "playing"},
          {"advance", 100, "playing"},
          {"poll", 0, "playing"}}},
        {"paused",
         {{"play", 0, "playing"},
          {"advance", 100, "playing"},
          {"poll", 0, "playing"},
          {"pause", 0, "paused"},
          {"poll", 0, "paused"},
          {"poll", 0, "paused"}}},
        {"pause pressed twice",
         {{"play", 0, "playing"},
          {"advance", 300, "playing"},
          {"poll", 0, "playing"},
          {"pause", 0, "paused"},
          {"poll", 0, "paused"},
          {"pause", 0, "playing"},
          {"advance", 100, "playing"},
          {"poll", 0, "playing"}}},
        {"stopped",
         {{"play", 0, "playing"},
          {"advance", 500, "playing"},
          {"poll", 0, "playing"},
          {"stop", 0, "stopped"},
          {"poll", 0, "stopped"},
          {"poll", 0, "stopped"}}},
        {"a position that stands still shows paused, one that moves again playing",
         {{"play", 0, "playing"},
          {"advance", 100, "playing"},
          {"poll", 0, "playing"},
          {"poll", 0, "paused"},
          {"advance", 100, "paused"},
          {"poll", 0, "playing"}}},
        {"a track under 100 ms ends between two polls",
         {{"play", 0, "playing"},
          {"end", 80, "playing"},
          {"poll", 0, "stopped"},
          {"poll", 0, "stopped"}}},
        {"the end past the length, then no playing state on the way to stopped",
         {{"play", 0, "playing"},
          {"advance", 2900, "playing"},
          {"poll", 0, "playing"},
          {"end", 3004, "playing"},
          {"poll", 0, "stopped"},
          {"poll", 0, "stopped"}}},
        {"an engine failure counts as stopped",
         {{"play", 0, "playing"},
          {"advance", 100, "playing"},
          {"poll", 0, "playing"},
          {"fail", 0, "playing"},
          {"poll", 0, "stopped"},
          {"poll", 0, "stopped"}}},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // A fresh engine and core per scenario keep one scenario's position and state from
        // reaching the next. outside is shared from the fixture.
        FakeMediaEngine fresh;
        fresh.lengthMs = 2990;
        PlayerCore player(fresh, outside);
        player.chooseEngine(PlayerCore::Engine::Internal, false);
        player.prepareEngine(QString());
        player.start(file);
        // The commands from the start itself are dropped, so the log holds only what the
        // scenario's steps cause.
        fresh.commands.clear();
        int index = 0;
        for (const auto& step : scenario.steps) {
            const std::string what = step.what;
            // A snapshot taken before the step, so that a poll can be shown to add no command.
            const auto before = fresh.commands;
            if (what == "play")
                player.play();
            else if (what == "pause")
                player.pause();
            else if (what == "stop")
                player.stop();
            else if (what == "poll")
                player.poll();
            else if (what == "advance")
                fresh.advance(step.ms);
            else if (what == "end")
                fresh.reachEnd(step.ms);
            else if (what == "fail")
                fresh.fail();
            // Checked after every step, the engine's own included: advance, end and fail leave the
            // shown state unchanged until the next poll.
            EXPECT_EQ(stateName(player.state()), step.shown) << "step " << index << " " << what;
            if (what == "poll") {
                EXPECT_EQ(fresh.commands, before) << "step " << index << ": a poll commanded";
            }
            ++index;
        }
    }
}

TEST_F(PlayerCoreTest, ActionsCommandTheEngine) {
    // Position 65535 maps to volume word 0, and its immediate volume command is cleared so that
    // only startInternal's lines remain.
    core.setVolumePosition(65535);
    engine.commands.clear();
    startInternal();
    // The file opens at the first play; the volume follows every play.
    EXPECT_EQ(engine.commands, (Lines{"open " + file.toStdString(), "play", "volume 0"}));
    engine.commands.clear();
    core.pause();
    core.pause();
    core.stop();
    core.play();
    // Each button passes straight to the engine, and the volume is sent again after the play.
    EXPECT_EQ(engine.commands, (Lines{"pause", "pause", "stop", "play", "volume 0"}));

    // A new file is opened again; a missing one stops the engine instead of playing.
    engine.commands.clear();
    // A file that does not exist: start stops the engine instead of opening it and shows Stopped.
    // The next play still tries to open it, after its own "stop" line at index 0.
    core.prepareEngine(QString());
    core.start(dir.filePath(QStringLiteral("nie je.mp3")));
    EXPECT_EQ(engine.commands, Lines{"stop"});
    EXPECT_EQ(core.state(), PlayerState::Stopped);
    core.play();
    EXPECT_EQ(engine.commands.at(1),
              "open " + dir.filePath(QStringLiteral("nie je.mp3")).toStdString());
}

// The length is shown once as 0 right after play, and later only when its seconds change.
TEST_F(PlayerCoreTest, LengthDigitsFollowTheLengthWhenItArrives) {
    QSignalSpy lengths(&core, &PlayerCore::lengthShown);
    QSignalSpy positions(&core, &PlayerCore::positionShown);
    QSignalSpy progress(&core, &PlayerCore::progressShown);
    engine.lengthMs = 0; // not known right after play
    startInternal();
    ASSERT_EQ(lengths.count(), 1);
    EXPECT_EQ(lengths.takeFirst().at(0).toInt(), 0);
    engine.advance(40);
    core.poll();
    EXPECT_EQ(lengths.count(), 0);
    EXPECT_EQ(progress.takeLast().at(0).toInt(), 0) << "no length: no division";
    // Worked figures: the position is 40 + 1862460 = 1862500 ms, shown as 1862, and 1862500 of
    // 3725000 ms is 50 percent.
    engine.lengthMs = 3725000;
    engine.advance(1862460);
    core.poll();
    ASSERT_EQ(lengths.count(), 1);
    EXPECT_EQ(lengths.takeFirst().at(0).toInt(), 3725);
    EXPECT_EQ(positions.takeLast().at(0).toInt(), 1862);
    EXPECT_EQ(progress.takeLast().at(0).toInt(), 50);
    core.poll();
    EXPECT_EQ(lengths.count(), 0) << "unchanged: not shown again";
}

// Ten polls of 100 ms on a 10000 ms track reach 1000 ms, 10 percent. The bar follows them without
// the binding seeking.
TEST_F(PlayerCoreTest, ProgressBarSeeksOnlyOnTheUsersActions) {
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(0, 100);
    bar.setPageStep(10);
    ProgressBinding binding(bar, core);
    engine.lengthMs = 10000;
    startInternal();
    engine.commands.clear();
    for (int i = 0; i < 10; ++i) {
        engine.advance(100);
        core.poll();
    }
    EXPECT_EQ(bar.value(), 10) << "the polls moved the bar";
    EXPECT_TRUE(engine.commands.empty()) << "and nothing else";

    // A page step moves the bar from 10 to 20 percent, 2000 ms of 10000, and the binding seeks and
    // then plays.
    bar.triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(engine.commands, (Lines{"seek 2000", "play"}));
    engine.commands.clear();
    // With the slider held down, Qt reports the move as the user's, so 70 percent seeks to 7000
    // ms.
    bar.setSliderDown(true);
    bar.setSliderPosition(70); // a drag: every step seeks
    EXPECT_EQ(engine.commands, (Lines{"seek 7000", "play"}));
    core.poll();
    EXPECT_EQ(bar.sliderPosition(), 70) << "a poll leaves the bar alone while the user holds it";
}

// The bar runs downward: 65535 - 30000 = 35535, and multiplying by 65537 copies it into both
// 16-bit halves. Position 0 gives 65535 in both, 0xFFFFFFFF.
TEST_F(PlayerCoreTest, VolumeGoesToTheEngineAtOnceAndAfterEveryPlay) {
    core.setVolumePosition(30000);
    EXPECT_EQ(engine.volumeWord, 35535u * 65537u);
    core.setVolumePosition(0);
    EXPECT_EQ(engine.volumeWord, 0xFFFFFFFFu);
    // A stale value proves that startInternal sends the volume again after its play.
    engine.volumeWord = 7;
    startInternal();
    EXPECT_EQ(engine.volumeWord, 0xFFFFFFFFu);
}

// With no file started, neither the seek nor the poll commands the engine.
TEST_F(PlayerCoreTest, SeekBeforeAnyFileDoesNothing) {
    core.chooseEngine(PlayerCore::Engine::Internal, false);
    core.seekToPercent(50);
    core.poll();
    EXPECT_TRUE(engine.commands.empty());
    EXPECT_EQ(core.state(), PlayerState::Stopped);
}

// With Engine::None, start and poll reach no engine. The single volume line carries the default
// position's word, 35535 * 65537.
TEST_F(PlayerCoreTest, WithoutAnEngineThePollShowsStopped) {
    core.chooseEngine(PlayerCore::Engine::None, false);
    core.prepareEngine(QString());
    core.start(file);
    core.poll();
    EXPECT_EQ(core.state(), PlayerState::Stopped);
    EXPECT_EQ(engine.commands, Lines{"volume " + std::to_string(35535u * 65537u)});
}

// The fake emits errorOccurred with its text, and the core passes it on exactly once as
// engineError.
TEST_F(PlayerCoreTest, EngineErrorsReachTheWindow) {
    QSignalSpy errors(&core, &PlayerCore::engineError);
    startInternal();
    engine.fail();
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0).at(0).toString(), QStringLiteral("cannot decode"));
}

// The outside player, through the fake one on a session bus of the test's own.
class PlayerCoreOutsideTest : public PlayerCoreTest {
protected:
    // The fake player running from the chosen program, the file handed to it.
    void startFake(FakeMprisPlayer& player) {
        // The fake runs before the core prepares it, and the core is then given the fake's own
        // program path.
        ASSERT_TRUE(player.start());
        core.chooseEngine(PlayerCore::Engine::Outside, false);
        core.prepareEngine(FakeMprisPlayer::programPath());
        core.start(file);
    }
};

// The fake answers each poll with the next value of each scripted list. The positions are in
// microseconds, so 1000000 shows as 1 second.
TEST_F(PlayerCoreOutsideTest, PollFollowsTheOutsidePlayersOwnButtons) {
    // Playing, then paused from its own window, then playing again, then stopped.
    FakeMprisPlayer player(
        QStringLiteral("PlaybackStatus Playing Playing Paused Paused Playing Stopped\n"
                       "Position 1000000 1100000 1100000 1100000 1200000 0\n"));
    startFake(player);
    QSignalSpy positions(&core, &PlayerCore::positionShown);
    const PlayerState expected[] = {PlayerState::Playing, PlayerState::Playing,
                                    PlayerState::Paused,  PlayerState::Paused,
                                    PlayerState::Playing, PlayerState::Stopped};
    for (const auto state : expected) {
        core.poll();
        EXPECT_EQ(stateName(core.state()), stateName(state));
    }
    // Every poll emits a position, including one that did not change.
    ASSERT_EQ(positions.count(), 6);
    EXPECT_EQ(positions.at(0).at(0).toInt(), 1);
    EXPECT_EQ(positions.at(5).at(0).toInt(), 0) << "-1 div 1000";
}

// The scripted Position and Length lists hold zero, negative and INT64-max values. Progress stays
// 0 until a usable length and position arrive, then 500 ms of 1 s shows 50.
TEST_F(PlayerCoreOutsideTest, AbsurdAnswersNeitherDivideByZeroNorLeaveTheRange) {
    FakeMprisPlayer player(QStringLiteral(
        "Position 9223372036854775807 -5 500000\n"
        "Length 245000000 0 -7 9223372036854775807 1000000 1000000 1000000 9223372036854775807\n"));
    startFake(player);
    QSignalSpy progress(&core, &PlayerCore::progressShown);
    QSignalSpy positions(&core, &PlayerCore::positionShown);
    for (int i = 0; i < 4; ++i)
        core.poll();
    ASSERT_EQ(progress.count(), 4);
    const int expected[] = {0, 0, 0, 50};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(progress.at(i).at(0).toInt(), expected[i]) << "poll " << i;
    // INT64 max microseconds is held to 2147483647 ms, which shows as 2147483 seconds.
    EXPECT_EQ(positions.at(0).at(0).toInt(), 2147483);
    EXPECT_EQ(positions.at(1).at(0).toInt(), 0) << "a negative position is no position";
    // Seeks with such lengths: 1 s, and an absurd one kept to what 32 bits of milliseconds hold.
    player.clearCalls();
    // At 100 percent, a 1 s length seeks to 1000000 µs, and INT64 max is cut to INT_MAX ms,
    // 2147483647000 µs.
    core.seekToPercent(100);
    core.seekToPercent(100);
    EXPECT_EQ(player.calls(),
              (QStringList{QStringLiteral("SetPosition /org/example/track/1 1000000"),
                           QStringLiteral("SetPosition /org/example/track/1 2147483647000")}));
}

TEST_F(PlayerCoreOutsideTest, NotRunningShowsStoppedAndKeepsTheDigits) {
    core.chooseEngine(PlayerCore::Engine::Outside, false);
    core.prepareEngine(dir.filePath(QStringLiteral("no player")));
    QSignalSpy positions(&core, &PlayerCore::positionShown);
    QSignalSpy lengths(&core, &PlayerCore::lengthShown);
    core.start(file);
    // The path names no program, so the first poll finds no player running, and neither that poll
    // nor the seek emits any digits.
    EXPECT_EQ(core.state(), PlayerState::Playing) << "the action shows what was asked";
    core.poll();
    EXPECT_EQ(core.state(), PlayerState::Stopped);
    core.seekToPercent(40);
    EXPECT_EQ(positions.count(), 0);
    EXPECT_EQ(lengths.count(), 0);
}

// The fake's binary is copied under a name with a blank, so the core has to start a path that
// contains a space.
TEST_F(PlayerCoreOutsideTest, StartsThePlayerHandsItTheFileAndSetsItsVolume) {
    const QString program = dir.filePath(QStringLiteral("Fake Player"));
    ASSERT_TRUE(QFile::copy(FakeMprisPlayer::programPath(), program));
    FakeMprisPlayer player;
    player.exportEnvironment();
    core.chooseEngine(PlayerCore::Engine::Outside, false);
    // The file is handed over as the start argument, and the driver's WinAmpMode becomes
    // wamMinimize.
    core.prepareEngine(program, file);
    ASSERT_EQ(fakempris::playerNames().size(), 1) << "on the bus once the start returns";
    ASSERT_FALSE(player.log().isEmpty());
    // Started with the file to play, which it then plays: nothing stops it.
    EXPECT_EQ(player.calls(), QStringList{QStringLiteral("argument ") + file});
    EXPECT_EQ(outside.WinAmpMode(), TATWinAmpDriver::wamMinimize);

    player.clearCalls();
    QSignalSpy lengths(&core, &PlayerCore::lengthShown);
    core.start(file);
    // The default bar position 30000 leaves 35535 of 65535, sent as the Volume fraction in
    // QVariant's text form.
    const QString volume = QVariant(35535 / 65535.0).toString();
    EXPECT_EQ(player.calls(),
              (QStringList{QStringLiteral("Play"), QStringLiteral("Set Volume ") + volume}));
    ASSERT_EQ(lengths.count(), 1);
    EXPECT_EQ(lengths.at(0).at(0).toInt(), 245);

    // A play after a pause goes on; after a stop the file is handed over again, paused first.
    const QString opened = QStringLiteral("OpenUri ") + QUrl::fromLocalFile(file).toString();
    // A play after a pause only resumes. A play after a stop pauses, opens the file's URI again
    // and plays, with the volume following each play.
    player.clearCalls();
    core.pause();
    core.play();
    core.stop();
    core.play();
    EXPECT_EQ(player.calls(),
              (QStringList{QStringLiteral("Pause"), QStringLiteral("Play"),
                           QStringLiteral("Set Volume ") + volume, QStringLiteral("Stop"),
                           QStringLiteral("Pause"), opened, QStringLiteral("Play"),
                           QStringLiteral("Set Volume ") + volume}));

    player.clearCalls();
    // Half of the fake's 245 s is 122.5 s, 122500000 µs. Bar position 0 is full volume 1, and
    // 65535 is silence 0.
    core.seekToPercent(50);
    core.setVolumePosition(0);
    core.setVolumePosition(65535);
    EXPECT_EQ(player.calls(),
              (QStringList{QStringLiteral("SetPosition /org/example/track/1 122500000"),
                           QStringLiteral("Set Volume 1"), QStringLiteral("Set Volume 0")}));

    // Asked for again, the running player is used, not started once more, and not stopped:
    // the file opened takes the place of the one it plays.
    player.clearCalls();
    // The log keeps a single "start " line, so the second prepareEngine used the fake that was
    // already running.
    core.prepareEngine(program, file);
    core.start(file);
    EXPECT_EQ(player.log().filter(QStringLiteral("start ")).size(), 1);
    EXPECT_EQ(player.calls(), (QStringList{QStringLiteral("Pause"), opened, QStringLiteral("Play"),
                                           QStringLiteral("Set Volume 0")}));

    // Back to the internal engine while the window shows: the outside player is closed.
    player.clearCalls();
    // With true as the second argument, the switch raises the outside player before asking it to
    // quit.
    core.chooseEngine(PlayerCore::Engine::Internal, true);
    EXPECT_EQ(player.calls(), (QStringList{QStringLiteral("Raise"), QStringLiteral("Quit")}));
    EXPECT_TRUE(fakempris::waitForPlayers(0));
}
