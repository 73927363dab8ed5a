#include "FakeMediaEngine.h"
#include "MpvHome.h"
#include "SilentMp3.h"
#include "player/PlayerCore.h"

#include "FakeMprisPlayer.h"
#include "atwinamp/TATWinAmpDriver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

// The outside engine against a real player: mpv with its MPRIS plug-in, started by the driver
// as a user's player is. The test runs on a session bus of its own (dbus-run-session).
namespace {

// Waits up to a few seconds until the condition holds, the events running meanwhile.
bool waitUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        if (condition())
            return true;
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    return condition();
}

class OutsidePlayerMpvTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(MpvHome::missing(), QString());
        ASSERT_TRUE(home.install());
        file = home.filePath(QStringLiteral("ticho #1.mp3"));
        ASSERT_TRUE(writeSilentMp3(file, 60000));
        core.chooseEngine(PlayerCore::Engine::Outside, false);
    }
    void TearDown() override {
        core.closeEngine();
        if (!fakempris::waitForPlayers(0))
            fakempris::endPlayers();
    }

    MpvHome home;
    QString file;
    FakeMediaEngine engine;
    TATWinAmpDriver outside;
    PlayerCore core{engine, outside};
};

} // namespace

TEST_F(OutsidePlayerMpvTest, PlaysPausesStopsAndSetsTheVolume) {
    core.prepareEngine(MpvHome::program());
    ASSERT_EQ(fakempris::playerNames().size(), 1) << "on the bus once the start returns";
    ASSERT_TRUE(outside.IsRunning());

    core.start(file);
    EXPECT_TRUE(waitUntil([&] { return outside.GetPosition() > 300; })) << "the position advances";
    EXPECT_TRUE(waitUntil([&] { return outside.GetTrackLength() >= 59; }));
    EXPECT_LE(outside.GetTrackLength(), 60);
    core.poll();
    QThread::msleep(100);
    core.poll();
    EXPECT_EQ(core.state(), PlayerState::Playing);

    core.pause();
    EXPECT_EQ(core.state(), PlayerState::Paused);
    ASSERT_TRUE(waitUntil([&] {
        return fakempris::playerProperty(QStringLiteral("PlaybackStatus")).toString() ==
               QLatin1String("Paused");
    }));
    const int standing = outside.GetPosition();
    QThread::msleep(300);
    EXPECT_EQ(outside.GetPosition(), standing) << "paused";
    core.poll();
    core.poll();
    EXPECT_EQ(core.state(), PlayerState::Paused);

    // A second pause plays on.
    core.pause();
    EXPECT_TRUE(waitUntil([&] { return outside.GetPosition() > standing + 200; }));

    core.seekToPercent(50);
    EXPECT_TRUE(waitUntil([&] { return outside.GetPosition() >= 29000; })) << "seeks";

    // A quarter of full volume from the bar.
    core.setVolumePosition(65535 - 16384);
    EXPECT_TRUE(waitUntil([&] {
        return qAbs(fakempris::playerProperty(QStringLiteral("Volume")).toDouble() - 0.25) < 0.01;
    }));

    core.stop();
    EXPECT_TRUE(waitUntil([&] { return outside.GetPosition() == -1; })) << "stopped";
    core.poll();
    EXPECT_EQ(core.state(), PlayerState::Stopped);

    // A second play uses the running player and starts no other.
    const auto pid =
        QDBusConnection::sessionBus().interface()->servicePid(fakempris::playerNames().value(0));
    core.prepareEngine(MpvHome::program());
    core.start(file);
    EXPECT_TRUE(waitUntil([&] { return outside.GetPosition() > 300; }));
    ASSERT_EQ(fakempris::playerNames().size(), 1);
    EXPECT_EQ(QDBusConnection::sessionBus()
                  .interface()
                  ->servicePid(fakempris::playerNames().value(0))
                  .value(),
              pid.value());

    // Closing asks it to quit.
    core.closeEngine();
    EXPECT_TRUE(fakempris::waitForPlayers(0));
}
