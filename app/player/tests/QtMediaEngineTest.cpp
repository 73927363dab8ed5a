#include "player/QtMediaEngine.h"
#include "SilentMp3.h"
#include "player/PlayerCore.h"

#include "PathBytes.h"
#include "atwinamp/TATWinAmpDriver.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>

// Real playback through the GStreamer back end. Without an audio device (as on a build
// machine) GStreamer's automatic sink falls back to a sink that only keeps time, so the file
// still plays at its own pace.
class QtMediaEngineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("QT_MEDIA_BACKEND", "gstreamer"); }
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // "#" and "?" belong to the name, not to a URL.
        file = dir.filePath(QStringLiteral("Skladba #1? (ticho).mp3"));
        ASSERT_TRUE(writeSilentMp3(file, 3000));
    }

    QTemporaryDir dir;
    QString file;
};

TEST_F(QtMediaEngineTest, PlaysPausesAndReachesTheEnd) {
    // Long enough that a loaded machine still pauses it well before its end.
    ASSERT_TRUE(writeSilentMp3(file, 30000));
    QtMediaEngine engine;
    QSignalSpy ends(&engine, &MediaEngine::endOfMedia);
    QSignalSpy errors(&engine, &MediaEngine::errorOccurred);
    EXPECT_FALSE(engine.isOpen());
    engine.open(file);
    EXPECT_TRUE(engine.isOpen());
    engine.play();
    EXPECT_TRUE(engine.playing());
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.position() > 300; }, 10000))
        << "the position does not advance";
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.length() > 0; }, 5000));
    EXPECT_NEAR(double(engine.length()), 30000.0, 300.0);

    engine.pause();
    EXPECT_FALSE(engine.playing());
    QTest::qWait(100);
    const qint64 held = engine.position();
    QTest::qWait(400);
    EXPECT_EQ(engine.position(), held) << "a pause holds the position";
    engine.pause();
    EXPECT_TRUE(engine.playing()) << "a second pause plays on";
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.position() > held; }, 5000));

    engine.seek(29700);
    ASSERT_TRUE(ends.wait(10000)) << "the end is not reached";
    EXPECT_FALSE(engine.playing());
    EXPECT_FALSE(engine.failed());
    EXPECT_EQ(errors.count(), 0);

    // Stop goes back to the start; play starts again from there.
    engine.stop();
    EXPECT_EQ(engine.position(), 0);
    engine.seek(2000);
    engine.play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.position() > 2000; }, 5000));
    engine.close();
    EXPECT_FALSE(engine.isOpen());
}

// A name in CP1250 bytes reaches the back end as those bytes, not as a replacement character.
TEST_F(QtMediaEngineTest, PlaysAFileWhoseNameIsNotUtf8) {
    const QByteArray bytes = platform::encodePath(dir.path()) + "/\xE8ierna.mp3";
    ASSERT_EQ(::rename(platform::encodePath(file).constData(), bytes.constData()), 0);
    QtMediaEngine engine;
    QSignalSpy errors(&engine, &MediaEngine::errorOccurred);
    engine.open(platform::decodePath(bytes));
    engine.play();
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine.position() > 300; }, 10000))
        << "the position does not advance";
    EXPECT_EQ(errors.count(), 0);
    engine.close();
}

TEST_F(QtMediaEngineTest, VolumeTakesTheLowWord) {
    QtMediaEngine engine;
    engine.setVolume(0x0000FFFFu);
    EXPECT_FLOAT_EQ(engine.volume(), 1.0f);
    engine.setVolume(0xFFFF0000u);
    EXPECT_FLOAT_EQ(engine.volume(), 0.0f);
    engine.setVolume(35535u * 65537u);
    EXPECT_NEAR(engine.volume(), 35535.0 / 65535.0, 1e-6);
}

// A file that is no media fails, and the back end's several reports of that failure reach the
// player as one; the next file opened reports its own.
TEST_F(QtMediaEngineTest, AFileThatIsNoMediaFailsOnce) {
    QtMediaEngine engine;
    QSignalSpy errors(&engine, &MediaEngine::errorOccurred);
    const std::pair<const char*, QByteArray> files[] = {{"zlé.mp3", QByteArray(4096, 'x')},
                                                        {"prázdny.mp3", QByteArray()}};
    int expected = 0;
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        const QString bad = dir.filePath(QString::fromUtf8(name));
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        engine.open(bad);
        engine.play();
        EXPECT_TRUE(QTest::qWaitFor([&] { return engine.failed(); }, 10000));
        EXPECT_FALSE(engine.playing());
        engine.play();
        QTest::qWait(500);
        EXPECT_EQ(errors.count(), ++expected) << "one failure, one report";
    }
}

// The poll over a real track: playing while it plays, stopped once it has ended, and no
// playing state in between.
TEST_F(QtMediaEngineTest, PollShowsTheEndAsStopped) {
    QtMediaEngine engine;
    TATWinAmpDriver outside;
    PlayerCore core(engine, outside);
    std::vector<PlayerState> shown;
    QObject::connect(&core, &PlayerCore::stateChanged,
                     [&](PlayerState state) { shown.push_back(state); });
    core.chooseEngine(PlayerCore::Engine::Internal, false);
    core.prepareEngine(QString());
    core.start(file);
    int lengthShown = -1;
    QObject::connect(&core, &PlayerCore::lengthShown, [&](int s) { lengthShown = s; });
    QTimer timer;
    timer.setInterval(100);
    QObject::connect(&timer, &QTimer::timeout, &core, &PlayerCore::poll);
    timer.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return core.state() == PlayerState::Stopped; }, 15000));
    QTest::qWait(300);
    EXPECT_EQ(core.state(), PlayerState::Stopped);
    EXPECT_EQ(lengthShown, 2) << "the length digits got the length once it was known";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), PlayerState::Stopped);
    // Playing is shown at the start, and the only way to stopped is the end.
    EXPECT_EQ(shown.front(), PlayerState::Playing);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), PlayerState::Stopped), 1);
}
