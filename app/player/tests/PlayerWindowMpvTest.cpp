// The player window with a real outside player: mpv with its MPRIS plug-in, started by the
// window from the settings' program file, on a session bus of the test's own.
#include "PlayerWindowFixture.h"

#include "MpvHome.h"
#include "SilentMp3.h"

#include "FakeMprisPlayer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>

#include <csignal>

namespace {

class PlayerWindowMpvTest : public PlayerWindowOutsideTest {
protected:
    void SetUp() override {
        ASSERT_EQ(MpvHome::missing(), QString());
        PlayerWindowOutsideTest::SetUp();
        ASSERT_TRUE(writeSilentMp3(file, 60000));
        ASSERT_TRUE(writeSilentMp3(addMp3(QStringLiteral("druha.mp3")), 60000));
        search(music());
        ASSERT_EQ(main->listView()->model()->lineCount(), 2);
    }
    void TearDown() override {
        PlayerWindowOutsideTest::TearDown();
        for (const qint64 pid : home.processes())
            ::kill(pid_t(pid), SIGKILL);
    }

    // The window shows the player playing, its position digits move on, and mpv itself says it
    // plays (what the desktop's own player controls show, too).
    void expectPlays() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return stateShown() == 1; }, 10000))
            << "the window shows " << pictures();
        // The digits may still show where the last play ended: they have to move on twice.
        for (int step = 0; step < 2; ++step) {
            const std::string from = digits(player, "D");
            EXPECT_TRUE(QTest::qWaitFor([&] { return digits(player, "D") != from; }, 5000))
                << "the position digits stand at " << from;
        }
        EXPECT_EQ(stateShown(), 1) << "the window shows " << pictures();
        EXPECT_EQ(fakempris::playerProperty(QStringLiteral("PlaybackStatus")).toString(),
                  QStringLiteral("Playing"));
    }
    int stateShown() const { return TPlayerF::ImageIndex(parts::find<QLabel>(player, "img1")); }
    qint64 playerPid() const {
        return QDBusConnection::sessionBus()
            .interface()
            ->servicePid(fakempris::playerNames().value(0))
            .value();
    }

    MpvHome home;
};

} // namespace

TEST_F(PlayerWindowMpvTest, PlayAfterThePlayerProgramWasKilledStartsItOnceMore) {
    ASSERT_TRUE(home.install());
    const struct {
        const char* how;
        int signal;
    } cases[] = {{"play button", SIGKILL}, {"double click", SIGKILL}, {"play button", SIGTERM}};
    chooseOutside(MpvHome::program());
    doubleClickLine(0);
    ASSERT_EQ(home.processes().size(), 1);
    expectPlays();

    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how) + ", signal " + std::to_string(c.signal));
        const qint64 killed = playerPid();
        ASSERT_EQ(home.processes(), QList<qint64>{killed});
        ASSERT_EQ(::kill(pid_t(killed), c.signal), 0);
        ASSERT_TRUE(fakempris::waitForPlayers(0));
        EXPECT_TRUE(QTest::qWaitFor([&] { return stateShown() == 5; }, 10000))
            << "the window shows " << pictures();

        if (std::string(c.how) == "play button")
            click("PlayX");
        else
            doubleClickLine(0);
        ASSERT_EQ(fakempris::playerNames().size(), 1) << "on the bus once the play returns";
        EXPECT_NE(playerPid(), killed);
        EXPECT_EQ(home.processes().size(), 1) << "started once";
        expectPlays();
        EXPECT_EQ(home.processes().size(), 1);
    }

    // Closing the window asks the player to quit.
    player->close();
    EXPECT_TRUE(fakempris::waitForPlayers(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.processes().isEmpty(); }, 5000));
}

TEST_F(PlayerWindowMpvTest, AProgramThatNeverReachesTheBusIsEndedWithTheWindow) {
    // mpv without its plug-ins: it runs, idle, but no one can drive it over the bus.
    ASSERT_TRUE(home.install("load-scripts=no\n"));
    // The user's own one, from the same program file, is never ended.
    QProcess users;
    users.start(MpvHome::program(), {});
    ASSERT_TRUE(users.waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.processes().size() == 1; }, 5000));

    chooseOutside(MpvHome::program());
    doubleClickLine(0);
    EXPECT_TRUE(fakempris::playerNames().isEmpty());
    ASSERT_EQ(home.processes().size(), 2) << "the window started its own";
    tick();
    EXPECT_EQ(stateShown(), 5);

    player->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.processes().size() == 1; }, 5000));
    EXPECT_EQ(home.processes(), QList<qint64>{users.processId()});
    EXPECT_EQ(users.state(), QProcess::Running);
    users.kill();
    users.waitForFinished();
}

TEST_F(PlayerWindowMpvTest, EveryFreshStartAndEveryLaterPlayShowsItPlaying) {
    ASSERT_TRUE(home.install());
    chooseOutside(MpvHome::program());
    // Whether mpv said it plays used to hang on how soon after its start the file reached it.
    for (int run = 1; run <= 6; ++run) {
        SCOPED_TRACE("fresh start " + std::to_string(run));
        if (run > 1) {
            player->close();
            ASSERT_TRUE(QTest::qWaitFor([&] { return home.processes().isEmpty(); }, 5000));
        }
        doubleClickLine(0);
        ASSERT_EQ(home.processes().size(), 1);
        expectPlays();
    }

    // Another file, and the first once more, in the running player; then a play after a stop.
    const QString first = player->playFile();
    for (const int line : {1, 0}) {
        SCOPED_TRACE("line " + std::to_string(line));
        doubleClickLine(line);
        EXPECT_EQ(player->playFile() == first, line == 0);
        expectPlays();
    }
    click("StopX");
    EXPECT_TRUE(QTest::qWaitFor([&] { return stateShown() == 5; }, 5000));
    click("PlayX");
    expectPlays();
    EXPECT_EQ(home.processes().size(), 1);
}

TEST_F(PlayerWindowMpvTest, MpvAsItComesPlaysAndLeavesNothingRunning) {
    // Without "idle=yes" mpv ends as soon as it has nothing to play.
    ASSERT_TRUE(home.install({}, MpvHome::Idle::AsItComes));
    chooseOutside(MpvHome::program());
    doubleClickLine(0);
    expectPlays();
    EXPECT_EQ(programFolder->boxes.count(), 0);

    // Another file in the running player.
    const qint64 pid = playerPid();
    doubleClickLine(1);
    expectPlays();
    EXPECT_EQ(playerPid(), pid);

    // A stop ends it; the next play starts it again.
    click("StopX");
    EXPECT_EQ(stateShown(), 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return home.processes().isEmpty(); }, 5000));
    click("PlayX");
    expectPlays();
    EXPECT_EQ(home.processes().size(), 1);

    player->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return home.processes().isEmpty(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([] { return MpvHome::unreaped().isEmpty(); }, 5000))
        << "ended, but still in the process list";
    EXPECT_EQ(programFolder->boxes.count(), 0);
}
