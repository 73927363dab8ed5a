#include "atwinamp/TATWinAmpDriver.h"

#include "FakePlayer.h"
#include "winmsg/WindowMessages.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <filesystem>

using fakeplayer::FakePlayer;
using fakeplayer::RuntimeFolderScope;
using Lines = std::vector<std::string>;

namespace {

const std::string kClass = TATWinAmpDriver::kWindowClass;

class TATWinAmpDriverTest : public ::testing::Test {
protected:
    void TearDown() override {
        winmsg::setOutgoingHook({});
        // A player that a test started through RunWinAmp ends with the test.
        if (winmsg::FindWindow(kClass))
            winmsg::SendMessage(winmsg::FindWindow(kClass), winmsg::WM_CLOSE, 0, 0);
        fakeplayer::waitForWindow(kClass, false);
    }

    RuntimeFolderScope scope;
    TATWinAmpDriver driver;
};

} // namespace

TEST_F(TATWinAmpDriverTest, CreationValues) {
    EXPECT_EQ(driver.WinAmpPath(), QString());
    EXPECT_EQ(driver.WinAmpMode(), TATWinAmpDriver::wamNormal);
    const std::pair<TATWinAmpDriver::TATWAShowMode, int> codes[] = {
        {TATWinAmpDriver::wamNormal, 1},
        {TATWinAmpDriver::wamHide, 0},
        {TATWinAmpDriver::wamMinimize, 6},
        {TATWinAmpDriver::wamMaximize, 3}};
    for (const auto& [mode, code] : codes)
        EXPECT_EQ(TATWinAmpDriver::showCode(mode), code);
}

TEST_F(TATWinAmpDriverTest, NotRunningGivesItsValuesAndSendsNothing) {
    int delivered = 0;
    winmsg::setOutgoingHook([&](const winmsg::Message&) { ++delivered; });
    driver.Play();
    driver.Pause();
    driver.Stop();
    driver.ClearPlaylist();
    driver.AddToPlaylist(QStringLiteral("/hudba/a.mp3"));
    driver.setWinAmpMode(TATWinAmpDriver::wamMinimize);
    EXPECT_EQ(driver.GetPlaylistLength(), 0);
    EXPECT_EQ(driver.JumpToTime(5000), -1);
    EXPECT_EQ(driver.GetPosition(), -1);
    EXPECT_EQ(driver.GetTrackLength(), -1);
    EXPECT_EQ(driver.CloseWinAmp(), 1);
    EXPECT_FALSE(driver.IsRunning());
    EXPECT_EQ(delivered, 0);
    EXPECT_EQ(driver.WinAmpMode(), TATWinAmpDriver::wamMinimize) << "stored all the same";
}

TEST_F(TATWinAmpDriverTest, EveryOperationSendsItsMessageAndGivesTheAnswer) {
    FakePlayer player(scope.path(), "1024 0 124 3\n"
                                    "1024 * 106 0\n"
                                    "1024 0 105 61234 -1\n"
                                    "1024 1 105 245\n");
    ASSERT_TRUE(player.start());
    EXPECT_TRUE(driver.IsRunning());
    struct Case {
        const char* name;
        std::function<int()> call;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {"Play", [&] { return driver.Play(), 0; }, 0, "send 273 40045 0"},
        {"Pause", [&] { return driver.Pause(), 0; }, 0, "send 273 40046 0"},
        {"Stop", [&] { return driver.Stop(), 0; }, 0, "send 273 40047 0"},
        {"GetPlaylistLength", [&] { return driver.GetPlaylistLength(); }, 3, "send 1024 0 124"},
        {"JumpToTime", [&] { return driver.JumpToTime(83500); }, 0, "send 1024 83500 106"},
        {"GetPosition", [&] { return driver.GetPosition(); }, 61234, "send 1024 0 105"},
        {"GetPosition, stopped", [&] { return driver.GetPosition(); }, -1, "send 1024 0 105"},
        {"GetTrackLength", [&] { return driver.GetTrackLength(); }, 245, "send 1024 1 105"},
        {"ClearPlaylist", [&] { return driver.ClearPlaylist(), 0; }, 0, "send 1024 0 101"},
        {"CloseWinAmp", [&] { return driver.CloseWinAmp(); }, 0, "send 16 0 0"},
    };
    for (const auto& c : cases) {
        player.clearLog();
        EXPECT_EQ(c.call(), c.result) << c.name;
        EXPECT_EQ(player.messages(), Lines{c.message}) << c.name;
    }
    EXPECT_TRUE(fakeplayer::waitForWindow(kClass, false)) << "closed by WM_CLOSE";
    EXPECT_FALSE(driver.IsRunning());
}

TEST_F(TATWinAmpDriverTest, AddToPlaylistPostsEveryByteThenTwoZeros) {
    FakePlayer player(scope.path());
    ASSERT_TRUE(player.start());
    auto postsOf = [&](const QString& name) {
        player.clearLog();
        driver.AddToPlaylist(name);
        driver.GetPlaylistLength(); // handled after the posts, so they are all logged
        auto lines = player.messages();
        lines.pop_back();
        return lines;
    };
    EXPECT_EQ(postsOf(QStringLiteral("/a/b.mp3")),
              (Lines{"post 1024 47 100", "post 1024 97 100", "post 1024 47 100", "post 1024 98 100",
                     "post 1024 46 100", "post 1024 109 100", "post 1024 112 100",
                     "post 1024 51 100", "post 1024 0 100", "post 1024 0 100"}));
    EXPECT_EQ(postsOf(QString()), (Lines{"post 1024 0 100", "post 1024 0 100"}));
    // Native name bytes, each as a number from 0 to 255.
    EXPECT_EQ(postsOf(QStringLiteral("/á")),
              (Lines{"post 1024 47 100", "post 1024 195 100", "post 1024 161 100",
                     "post 1024 0 100", "post 1024 0 100"}));
}

TEST_F(TATWinAmpDriverTest, ModeChangesShowTheRunningPlayerOnce) {
    FakePlayer player(scope.path());
    ASSERT_TRUE(player.start());
    driver.setWinAmpMode(TATWinAmpDriver::wamMinimize);
    driver.setWinAmpMode(TATWinAmpDriver::wamMinimize);
    driver.setWinAmpMode(TATWinAmpDriver::wamHide);
    driver.setWinAmpMode(TATWinAmpDriver::wamMaximize);
    driver.setWinAmpMode(TATWinAmpDriver::wamNormal);
    EXPECT_EQ(player.messages(), (Lines{"show 6", "show 0", "show 3", "show 1"}));
}

TEST_F(TATWinAmpDriverTest, AnUnansweredMessageGivesZero) {
    FakePlayer player(scope.path(), "1024 1 105 none\n");
    ASSERT_TRUE(player.start());
    EXPECT_EQ(driver.GetTrackLength(), 0);
    EXPECT_EQ(driver.GetPosition(), 0) << "unscripted answer";
}

TEST_F(TATWinAmpDriverTest, RunWinAmpStartsOneProgramFile) {
    // Fails: nothing named, nothing there, a folder, and a bare name that only the program
    // path would find.
    const QString missing = QString::fromStdString(scope.path()) + QStringLiteral("/nic/player");
    for (const QString& path :
         {QString(), missing, QString::fromStdString(scope.path()), QStringLiteral("true")}) {
        driver.setWinAmpPath(path);
        EXPECT_TRUE(driver.RunWinAmp()) << path.toStdString();
    }
    EXPECT_FALSE(driver.IsRunning());

    // A program whose folder and name hold blanks is one file; it starts with the show code of
    // the mode chosen while it did not run.
    const std::string folder = scope.path() + "/Program Files/Fake Player";
    std::filesystem::create_directories(folder);
    const std::string program = folder + "/fake player -x";
    std::filesystem::copy_file(FakePlayer::programPath(), program);
    FakePlayer player(scope.path());
    player.exportEnvironment();
    driver.setWinAmpMode(TATWinAmpDriver::wamMinimize);
    driver.setWinAmpPath(QString::fromStdString(program));
    EXPECT_FALSE(driver.RunWinAmp());
    ASSERT_TRUE(fakeplayer::waitForWindow(kClass, true));
    EXPECT_TRUE(driver.IsRunning());
    EXPECT_EQ(player.log(), Lines{"start 6"});
    EXPECT_EQ(driver.CloseWinAmp(), 0);
    EXPECT_TRUE(fakeplayer::waitForWindow(kClass, false));
}
