#include "FakeMediaEngine.h"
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

// The outside engine against a real player: mpv with its MPRIS plug-in (Debian's mpv and
// mpv-mpris, installed by scripts/setup.sh), started by the driver as a user's player is, with
// no arguments. Its configuration in a scratch home keeps it idle without a window and sends
// its sound to no device. The test runs on a session bus of its own (dbus-run-session).
namespace {

const QString kMpv = QStringLiteral("/usr/bin/mpv");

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
        ASSERT_TRUE(QFile::exists(kMpv)) << "mpv is missing: scripts/setup.sh installs it";
        ASSERT_TRUE(QFile::exists(QStringLiteral("/etc/mpv/scripts/mpris.so")))
            << "mpv-mpris is missing: scripts/setup.sh installs it";
        const QString config = home.filePath(QStringLiteral(".config"));
        ASSERT_TRUE(QDir().mkpath(config + QStringLiteral("/mpv")));
        QFile conf(config + QStringLiteral("/mpv/mpv.conf"));
        ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("idle=yes\nforce-window=no\nvo=null\nao=null\nterminal=no\n");
        conf.close();
        qputenv("HOME", QFile::encodeName(home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        qunsetenv("MPV_HOME");
        file = home.filePath(QStringLiteral("ticho #1.mp3"));
        ASSERT_TRUE(writeSilentMp3(file, 60000));
        core.chooseEngine(PlayerCore::Engine::Outside, false);
    }
    void TearDown() override {
        core.closeEngine();
        if (!fakempris::waitForPlayers(0))
            fakempris::endPlayers();
    }

    QTemporaryDir home;
    QString file;
    FakeMediaEngine engine;
    TATWinAmpDriver outside;
    PlayerCore core{engine, outside};
};

} // namespace

TEST_F(OutsidePlayerMpvTest, PlaysPausesStopsAndSetsTheVolume) {
    core.prepareEngine(kMpv);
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
    core.prepareEngine(kMpv);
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
