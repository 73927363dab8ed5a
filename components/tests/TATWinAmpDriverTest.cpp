/*
 * Checks TATWinAmpDriver, which drives an outside player program through its MPRIS interface on
 * the D-Bus session bus, against FakeMprisPlayer, a program that answers from a script and records
 * each call it receives. A test sets the driver's program path and either lets RunWinAmp start the
 * program or has it already running. It then compares the driver's return values and the player's
 * recorded calls case by case. RunWinAmp returns false when it succeeds and true when it fails,
 * and queries give -1, or a playlist length of 0, when there is nothing to ask. Cases that share
 * one driver and player run in order, so each depends on the state the earlier ones left.
 */
#include "atwinamp/TATWinAmpDriver.h"

#include "FakeMprisPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>

// Every test runs on a session bus of its own (dbus-run-session, set in CTest).
using fakempris::FakeMprisPlayer;

namespace {

// gtest builds a new fixture for each test, so no driver or scratch state carries from one test to
// the next.
class TATWinAmpDriverTest : public ::testing::Test {
protected:
    // The driver starts the fake player program as the chosen outside player.
    bool runFake(const FakeMprisPlayer& player, const QString& program = fakeProgram()) {
        // The environment is exported before the launch because a started process takes the
        // environment as it stands at that moment.
        player.exportEnvironment();
        driver.setWinAmpPath(program);
        // Short-circuit order: the bus is waited on only if the start succeeded, and IsRunning is
        // asked only once the player's name is there, so true means started, on the bus and
        // recognised.
        return !driver.RunWinAmp() && fakempris::waitForPlayers(1) && driver.IsRunning();
    }
    static QString fakeProgram() { return FakeMprisPlayer::programPath(); }

    QTemporaryDir scratch;
    // Declared after scratch, so it is destroyed first, while the folder its program may have come
    // from still exists.
    TATWinAmpDriver driver;
};

} // namespace

TEST_F(TATWinAmpDriverTest, WithoutItsPlayerItGivesItsValuesAndLeavesOthersAlone) {
    // Another program's player on the bus is not the chosen one.
    FakeMprisPlayer other;
    ASSERT_TRUE(other.start());
    // An empty path and one naming no file both mean no chosen player: every command must do
    // nothing and every query must give its empty value.
    for (const auto& path : {QString(), scratch.filePath(QStringLiteral("no player"))}) {
        driver.setWinAmpPath(path);
        driver.Play();
        driver.Pause();
        driver.Stop();
        driver.ClearPlaylist();
        driver.AddToPlaylist(QStringLiteral("/hudba/a.mp3"));
        driver.SetVolume(0.5);
        driver.setWinAmpMode(TATWinAmpDriver::wamMaximize);
        driver.setWinAmpMode(TATWinAmpDriver::wamNormal);
        EXPECT_EQ(driver.GetPlaylistLength(), 0);
        EXPECT_EQ(driver.JumpToTime(5000), -1);
        EXPECT_EQ(driver.GetPosition(), -1);
        EXPECT_EQ(driver.GetTrackLength(), -1);
        // CloseWinAmp gives 1 when there is no player to close, unlike the 0 it gives after a
        // Quit.
        EXPECT_EQ(driver.CloseWinAmp(), 1);
        EXPECT_FALSE(driver.IsRunning());
    }
    // The driver never falls back to whatever player is on the bus: the other one received no
    // calls at all.
    EXPECT_EQ(other.calls(), QStringList());
    // Mode writes are kept even without a player, and the last one written, wamNormal, is what
    // reads back.
    EXPECT_EQ(driver.WinAmpMode(), TATWinAmpDriver::wamNormal) << "stored all the same";
}

TEST_F(TATWinAmpDriverTest, EveryOperationIsItsMprisCall) {
    // Position answers are in microseconds, as MPRIS gives them; the driver reports milliseconds,
    // so 61234000 is read below as 61234.
    FakeMprisPlayer player(QStringLiteral("Position 0 61234000 61234000 0\n"));
    ASSERT_TRUE(runFake(player));
    // Its "start" line was written before its name showed on the bus.
    ASSERT_EQ(player.log().size(), 1);
    // Before any file is added the playlist is empty, and both time queries give -1 without a
    // track.
    EXPECT_EQ(driver.GetPlaylistLength(), 0);
    EXPECT_EQ(driver.GetPosition(), -1) << "stopped";
    EXPECT_EQ(driver.GetTrackLength(), -1) << "no track";

    // Each case has a label, the call, its expected result and the exact calls the player must
    // log; void operations use the comma operator to yield 0.
    struct Case {
        const char* name;
        std::function<int()> call;
        int result;
        QStringList calls;
    };
    // The path's blank, # and ? are percent-encoded in the file URI, and JumpToTime's 83500 ms
    // goes out as 83500000 µs. Pause toggles, so the second one sends Play, and a volume of 7 is
    // clamped to 1. Raise goes out only on the change to maximized, not again and not for
    // minimized. After Stop the playlist and position read as empty, and ClearPlaylist sends
    // nothing.
    const Case cases[] = {
        // Opened paused: the play that follows changes the player's pause state.
        {"AddToPlaylist",
         [&] { return driver.AddToPlaylist(QStringLiteral("/hudba/a b#1?.mp3")), 0; },
         0,
         {QStringLiteral("Pause"), QStringLiteral("OpenUri file:///hudba/a%20b%231%3F.mp3")}},
        {"GetPlaylistLength", [&] { return driver.GetPlaylistLength(); }, 1, {}},
        {"Play", [&] { return driver.Play(), 0; }, 0, {QStringLiteral("Play")}},
        {"GetPosition", [&] { return driver.GetPosition(); }, 61234, {}},
        {"GetTrackLength", [&] { return driver.GetTrackLength(); }, 245, {}},
        {"JumpToTime",
         [&] { return driver.JumpToTime(83500); },
         0,
         {QStringLiteral("SetPosition /org/example/track/1 83500000")}},
        {"Pause", [&] { return driver.Pause(), 0; }, 0, {QStringLiteral("Pause")}},
        {"Pause again", [&] { return driver.Pause(), 0; }, 0, {QStringLiteral("Play")}},
        {"SetVolume",
         [&] { return driver.SetVolume(0.25), 0; },
         0,
         {QStringLiteral("Set Volume 0.25")}},
        {"SetVolume, beyond",
         [&] { return driver.SetVolume(7), 0; },
         0,
         {QStringLiteral("Set Volume 1")}},
        {"WinAmpMode maximized",
         [&] { return driver.setWinAmpMode(driver.wamMaximize), 0; },
         0,
         {QStringLiteral("Raise")}},
        {"WinAmpMode maximized again",
         [&] { return driver.setWinAmpMode(driver.wamMaximize), 0; },
         0,
         {}},
        {"WinAmpMode minimized",
         [&] { return driver.setWinAmpMode(driver.wamMinimize), 0; },
         0,
         {}},
        {"Stop", [&] { return driver.Stop(), 0; }, 0, {QStringLiteral("Stop")}},
        {"GetPlaylistLength, stopped", [&] { return driver.GetPlaylistLength(); }, 0, {}},
        {"GetPosition, stopped", [&] { return driver.GetPosition(); }, -1, {}},
        {"ClearPlaylist", [&] { return driver.ClearPlaylist(), 0; }, 0, {}},
        {"CloseWinAmp", [&] { return driver.CloseWinAmp(); }, 0, {QStringLiteral("Quit")}},
    };
    // The calls are cleared before each case, so a case is matched only against what its own call
    // sent; the order of the table is part of the test.
    for (const auto& c : cases) {
        player.clearCalls();
        EXPECT_EQ(c.call(), c.result) << c.name;
        EXPECT_EQ(player.calls(), c.calls) << c.name;
    }
    // Quit must take the player off the bus, after which IsRunning turns false.
    EXPECT_TRUE(fakempris::waitForPlayers(0)) << "gone after Quit";
    EXPECT_FALSE(driver.IsRunning());
}

// A name in another code page holds the escaped bytes of its invalid UTF-8; the URI carries the
// very bytes, so that the player opens that file.
TEST_F(TATWinAmpDriverTest, AFileNameThatIsNotUtf8ReachesThePlayerAsItsBytes) {
    FakeMprisPlayer player(QStringLiteral("Position 0\n"));
    ASSERT_TRUE(runFake(player));
    player.clearCalls();
    // U+DCE8 holds the lone byte 0xE8, which alone is not valid UTF-8; the URI must carry that
    // byte as %E8, not the UTF-8 form of the escape character.
    driver.AddToPlaylist(QStringLiteral("/hudba/") + QChar(0xDCE8) + QStringLiteral("ierna.mp3"));
    EXPECT_EQ(player.calls(), (QStringList{QStringLiteral("Pause"),
                                           QStringLiteral("OpenUri file:///hudba/%E8ierna.mp3")}));
}

TEST_F(TATWinAmpDriverTest, AnswersAreCheckedBeforeTheyAreNumbers) {
    struct Case {
        const char* script;
        int position;
        int length;
    };
    // Every unusable answer gives -1: text, a wrong type, a negative value, an error or no answer
    // at all. The largest 64-bit value is clamped to 2147483647 instead of wrapping, and 1500 µs
    // truncates to 1 ms. A PlaybackStatus of the wrong type makes both queries -1 even beside a
    // good position.
    const Case cases[] = {
        {"PlaybackStatus Playing\nPosition text:5\nLength text:9", -1, -1},
        {"PlaybackStatus Playing\nPosition wrongtype\nLength wrongtype", -1, -1},
        {"PlaybackStatus Playing\nPosition -5\nLength -7", -1, -1},
        {"PlaybackStatus Playing\nPosition 9223372036854775807\nLength 9223372036854775807",
         2147483647, 2147483647},
        {"PlaybackStatus Playing\nPosition 1500\nLength none", 1, -1},
        {"PlaybackStatus wrongtype\nPosition 1500\nMetadata text:x", -1, -1},
        {"PlaybackStatus Paused\nPosition error\nMetadata error", -1, -1},
        // An answer that never comes ends the wait.
        {"PlaybackStatus Playing\nPosition noanswer\nMetadata noanswer", -1, -1},
    };
    // Each script needs its own player, so the previous one is closed and gone from the bus before
    // the next starts, leaving only one name to find.
    for (const auto& c : cases) {
        FakeMprisPlayer player(QString::fromLatin1(c.script));
        ASSERT_TRUE(runFake(player)) << c.script;
        // A file is added first so that there is a track whose position and length can be asked
        // for.
        driver.AddToPlaylist(QStringLiteral("/a.mp3"));
        EXPECT_EQ(driver.GetPosition(), c.position) << c.script;
        EXPECT_EQ(driver.GetTrackLength(), c.length) << c.script;
        EXPECT_EQ(driver.CloseWinAmp(), 0);
        ASSERT_TRUE(fakempris::waitForPlayers(0)) << c.script;
    }
}

TEST_F(TATWinAmpDriverTest, WhatThePlayerCannotDoIsNotAsked) {
    // No track id: no seek; it cannot quit or be raised: neither is asked.
    FakeMprisPlayer player(
        QStringLiteral("CanQuit false\nCanRaise false\nMetadata text:nothing\n"));
    ASSERT_TRUE(runFake(player));
    player.clearCalls();
    driver.setWinAmpMode(TATWinAmpDriver::wamMaximize);
    // Without a track id in the metadata no SetPosition can be built, so both a valid and a
    // negative time give -1.
    EXPECT_EQ(driver.JumpToTime(1000), -1);
    EXPECT_EQ(driver.JumpToTime(-1), -1);
    // CloseWinAmp still gives 0, though no Quit is sent and the player stays on the bus.
    EXPECT_EQ(driver.CloseWinAmp(), 0) << "it runs";
    EXPECT_EQ(player.calls(), QStringList());
    EXPECT_TRUE(driver.IsRunning());
}

TEST_F(TATWinAmpDriverTest, RunWinAmpStartsOneProgramFileOnce) {
    // Fails: nothing named, nothing there, a folder, not executable, and a bare name that only
    // the program path would find.
    QFile plain(scratch.filePath(QStringLiteral("plain")));
    // The file is created empty and without execute permission.
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    for (const QString& path : {QString(), scratch.filePath(QStringLiteral("nic/player")),
                                scratch.path(), plain.fileName(), QStringLiteral("true")}) {
        driver.setWinAmpPath(path);
        // A true result is a failed start, and none of these leaves a player running.
        EXPECT_TRUE(driver.RunWinAmp()) << path.toStdString();
    }
    EXPECT_FALSE(driver.IsRunning());

    // A program whose folder and name hold blanks is one file, started once however often it
    // is asked while it runs.
    const QString folder = scratch.filePath(QStringLiteral("Program Files/Fake Player"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The blanks and the "-x" must stay part of the one file name and must not be split off as
    // words or options.
    const QString program = folder + QStringLiteral("/fake player -x");
    ASSERT_TRUE(QFile::copy(fakeProgram(), program));
    FakeMprisPlayer player;
    ASSERT_TRUE(runFake(player, program));
    // Further RunWinAmp calls while the player runs still succeed and start nothing: one name on
    // the bus and one start line in the log.
    EXPECT_FALSE(driver.RunWinAmp());
    EXPECT_FALSE(driver.RunWinAmp());
    EXPECT_EQ(fakempris::playerNames().size(), 1);
    // Asserted first so that an empty log fails plainly, rather than only through a count of 0.
    ASSERT_FALSE(player.log().isEmpty());
    EXPECT_EQ(player.log().filter(QStringLiteral("start ")).size(), 1);

    // Once it has quit, the next run starts it again.
    EXPECT_EQ(driver.CloseWinAmp(), 0);
    // The bus must lose the name first, or RunWinAmp would still see the old player running.
    ASSERT_TRUE(fakempris::waitForPlayers(0));
    EXPECT_FALSE(driver.RunWinAmp());
    EXPECT_TRUE(driver.IsRunning());
    // The log gathers lines across both runs, so a second start line shows the restart.
    EXPECT_EQ(player.log().filter(QStringLiteral("start ")).size(), 2);
}

TEST_F(TATWinAmpDriverTest, APlayerRunningFromTheChosenProgramIsUsedNotStartedAgain) {
    const QString program = scratch.filePath(QStringLiteral("player"));
    ASSERT_TRUE(QFile::copy(fakeProgram(), program));
    FakeMprisPlayer running;
    // Started here by the test from the chosen program, not by the driver.
    ASSERT_TRUE(running.start(program));
    driver.setWinAmpPath(program);
    // IsRunning finds the player without any RunWinAmp before it.
    EXPECT_TRUE(driver.IsRunning());
    EXPECT_FALSE(driver.RunWinAmp());
    EXPECT_EQ(fakempris::playerNames().size(), 1);
    driver.Play();
    // Commands go to that existing player.
    EXPECT_EQ(running.calls(), QStringList{QStringLiteral("Play")});
}

TEST_F(TATWinAmpDriverTest, RunWinAmpHandsTheProgramTheFileToPlay) {
    // One argument, the file's absolute path, whatever its name holds: never an option.
    const QString cases[] = {scratch.filePath(QStringLiteral("a b; #1 $(x).mp3")),
                             QStringLiteral("-v.mp3")};
    for (const QString& file : cases) {
        FakeMprisPlayer player;
        player.exportEnvironment();
        driver.setWinAmpPath(fakeProgram());
        // false is a successful start with the file handed to the program.
        EXPECT_FALSE(driver.RunWinAmp(file)) << file.toStdString();
        ASSERT_TRUE(fakempris::waitForPlayers(1));
        // The program reached the bus, so there is no early ending to report.
        EXPECT_FALSE(driver.EndedBeforeBus());
        // The program logs its single argument, and the relative name arrives made absolute
        // against the current folder.
        EXPECT_EQ(player.calls(),
                  QStringList{QStringLiteral("argument ") + QFileInfo(file).absoluteFilePath()});
        // It has the file: a play goes on with it.
        EXPECT_EQ(driver.GetPlaylistLength(), 1);
        EXPECT_EQ(driver.CloseWinAmp(), 0);
        ASSERT_TRUE(fakempris::waitForPlayers(0));
    }
}

TEST_F(TATWinAmpDriverTest, RunWinAmpTellsHowAProgramEndedThatNeverReachedTheBus) {
    const QString killed = scratch.filePath(QStringLiteral("killed"));
    QFile script(killed);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // A script that kills itself, so it ends by SIGKILL without ever reaching the bus.
    script.write("#!/bin/sh\nkill -KILL $$\n");
    script.close();
    // The owner's execute bit lets the driver start it; without it the case would fail as not
    // executable.
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const struct {
        QString program;
        bool signalled;
        int code;
    } cases[] = {
        {QStringLiteral("/bin/false"), false, 1},
        {QStringLiteral("/bin/true"), false, 0},
        {killed, true, SIGKILL},
    };
    for (const auto& c : cases) {
        driver.setWinAmpPath(c.program);
        // Even exit code 0 is a failed start here, because the program ended without its name ever
        // showing on the bus.
        EXPECT_TRUE(driver.RunWinAmp(QStringLiteral("/hudba/a.mp3"))) << c.program.toStdString();
        // EndedBeforeBus says how such a program ended: signalled with the signal number in code,
        // or not signalled with its exit code.
        const auto ending = driver.EndedBeforeBus();
        ASSERT_TRUE(ending) << c.program.toStdString();
        EXPECT_EQ(ending->signalled, c.signalled) << c.program.toStdString();
        EXPECT_EQ(ending->code, c.code) << c.program.toStdString();
        EXPECT_FALSE(driver.IsRunning());
    }

    // A start that fails before anything runs, or one that reaches the bus, ended nothing.
    driver.setWinAmpPath(scratch.filePath(QStringLiteral("no player")));
    EXPECT_TRUE(driver.RunWinAmp());
    EXPECT_FALSE(driver.EndedBeforeBus());
    FakeMprisPlayer player;
    ASSERT_TRUE(runFake(player));
    EXPECT_FALSE(driver.EndedBeforeBus());
}
