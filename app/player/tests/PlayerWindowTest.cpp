// The player window as the user drives it: the buttons, the poll that makes the pictures follow
// the engine, the digits, the progress and volume bars, both engines, its settings, and the
// main window's play command from the list.
#include "PlayerWindowFixture.h"

#include "SilentMp3.h"

#include "config/RadioGroup.h"
#include "player/PlayerPictures.h"
#include "testsupport/MainWindowParts.h"

#include "FakeMprisPlayer.h"
#include "PathBytes.h"
#include "atwinamp/TATWinAmpDriver.h"

#include <QApplication>
#include <QMenu>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTreeView>
#include <QUrl>

#include <filesystem>

using namespace Qt::StringLiterals;
using Lines = std::vector<std::string>;
using fakempris::FakeMprisPlayer;

namespace {

tagfiles::Tag1 tag1(const QString& artist, const QString& title) {
    tagfiles::Tag1 tag;
    tag.artist = artist;
    tag.title = title;
    return tag;
}

tagfiles::Tag2 tag2(const QString& artist, const QString& title) {
    tagfiles::Tag2 tag;
    tag.artist = artist;
    tag.title = title;
    return tag;
}

} // namespace

// Each scenario is a list of steps, each followed by the pictures then shown (play, pause and
// stop button, then the state picture). A poll never commands the engine.
TEST_F(PlayerWindowTest, PicturesFollowTheEngine) {
    struct Step {
        const char* what; // play, pause, stop (the buttons); poll; advance, end, fail (engine)
        qint64 ms;        // how far the engine moves, or where it ends
        const char* shown;
    };
    const char* playing = "1/2/4 1";
    const char* paused = "1/3/4 3";
    const char* stopped = "0/2/5 5";
    const struct {
        const char* name;
        qint64 lengthMs;
        std::vector<Step> steps;
    } scenarios[] = {
        {"playing",
         2990,
         {{"poll", 0, playing}, // still at 0 while the engine starts
          {"advance", 100, playing},
          {"poll", 0, playing},
          {"advance", 100, playing},
          {"poll", 0, playing}}},
        {"paused",
         2990,
         {{"advance", 100, playing},
          {"poll", 0, playing},
          {"pause", 0, paused},
          {"poll", 0, paused},
          {"poll", 0, paused}}},
        {"stopped",
         2990,
         {{"advance", 500, playing},
          {"poll", 0, playing},
          {"stop", 0, stopped},
          {"poll", 0, stopped},
          {"play", 0, playing},
          {"stop", 0, stopped},
          {"poll", 0, stopped}}},
        {"pause pressed twice",
         2990,
         {{"advance", 300, playing},
          {"poll", 0, playing},
          {"pause", 0, paused},
          {"poll", 0, paused},
          {"pause", 0, playing},
          {"advance", 100, playing},
          {"poll", 0, playing}}},
        {"a track of under 100 ms ends between two polls",
         80,
         {{"end", 80, playing}, {"poll", 0, stopped}, {"poll", 0, stopped}}},
        {"the end lies past the length, and no playing state on the way to stopped",
         2990,
         {{"advance", 2900, playing},
          {"poll", 0, playing},
          {"end", 3004, playing},
          {"poll", 0, stopped},
          {"poll", 0, stopped}}},
        {"an engine error counts as stopped",
         2990,
         {{"advance", 100, playing},
          {"poll", 0, playing},
          {"fail", 0, playing},
          {"poll", 0, stopped},
          {"play", 0, playing},
          {"poll", 0, stopped}}},
    };
    for (const auto& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        newPlayer();
        engine->lengthMs = scenario.lengthMs;
        EXPECT_EQ(pictures(), stopped) << "before the first play";
        execute(file);
        EXPECT_EQ(pictures(), playing);
        int index = 0;
        for (const Step& step : scenario.steps) {
            const std::string what = step.what;
            const Lines before = engine->commands;
            if (what == "play")
                click("PlayX");
            else if (what == "pause")
                click("PauseX");
            else if (what == "stop")
                click("StopX");
            else if (what == "poll")
                tick();
            else if (what == "advance")
                engine->advance(step.ms);
            else if (what == "end")
                engine->reachEnd(step.ms);
            else if (what == "fail")
                engine->fail();
            EXPECT_EQ(pictures(), step.shown) << "step " << index << " " << what;
            if (what == "poll") {
                EXPECT_EQ(engine->commands, before) << "step " << index << ": a poll commanded";
            }
            ++index;
        }
        if (std::string(scenario.steps.back().shown) == stopped) {
            EXPECT_EQ(digits(player, "D"), "00000") << "the position back at the start";
        }
    }
    // The buttons show the pictures of the image list they name.
    QAction* play = action(player, "PlayX");
    const QImage shown = play->icon().pixmap(16, 16).toImage();
    EXPECT_EQ(shown,
              playerpictures::images().at(TPlayerF::ImageIndex(play)).pixmap(16, 16).toImage());
}

TEST_F(PlayerWindowTest, PollsMoveTheProgressBarWithoutSeekingAndTheUsersClickSeeksOnce) {
    engine->lengthMs = 10000;
    execute(file);
    engine->commands.clear();
    for (int i = 0; i < 10; ++i) {
        engine->advance(100);
        tick();
    }
    EXPECT_EQ(progressBar(player)->value(), 10) << "the polls moved the bar";
    EXPECT_TRUE(engine->commands.empty()) << "and sought nothing";

    // A click on the bar's free part to the right of its handle.
    QScrollBar* bar = progressBar(player);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() * 3 / 4, bar->height() / 2));
    ASSERT_EQ(engine->commands.size(), 2u) << "one seek, then play on";
    EXPECT_EQ(engine->commands[0], "seek " + std::to_string(bar->value() * 100));
    EXPECT_EQ(engine->commands[1], "play");
    EXPECT_GT(bar->value(), 10);
}

TEST_F(PlayerWindowTest, DigitsShowPositionAndLengthWhenTheLengthArrivesLate) {
    engine->lengthMs = 0; // not known right after the play
    execute(file);
    EXPECT_EQ(digits(player, "DS"), "00000");
    engine->advance(40);
    tick();
    EXPECT_EQ(progressBar(player)->value(), 0) << "no length: no division";
    engine->lengthMs = 3725000;
    engine->advance(1862460); // 1862.5 s of 3725 s
    tick();
    EXPECT_EQ(digits(player, "DS"), "10205") << "1:02:05";
    EXPECT_EQ(digits(player, "D"), "03102") << "0:31:02";
    EXPECT_EQ(progressBar(player)->value(), 50);
}

TEST_F(PlayerWindowTest, AnEngineErrorIsShownInTheErrorBox) {
    execute(file);
    programFolder->boxes.clear();
    engine->fail();
    QCoreApplication::processEvents();
    ASSERT_EQ(programFolder->boxes.count(), 1);
    const QString text = programFolder->boxes.shown().front().text;
    EXPECT_TRUE(text.contains(u"MediaEngineError"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(file + u": cannot decode"_s)) << text.toStdString();
    tick();
    EXPECT_EQ(pictures(), "0/2/5 5");
}

TEST_F(PlayerWindowTest, ExecuteWithTheInternalEngine) {
    volumeBar(player)->setValue(65535);
    engine->commands.clear();
    execute(file);
    EXPECT_EQ(engine->commands, (Lines{"open " + file.toStdString(), "play", "volume 0"}));
    EXPECT_EQ(player->engineInUse(), PlayerCore::Engine::Internal);
    EXPECT_EQ(player->playFile(), file);
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->windowTitle(), u"Prehrávač"_s);
    EXPECT_EQ(player->parentWidget(), main);
    // A tool window over the main window; where "stay on top" is ignored (Wayland, the headless
    // platform) the parent still keeps it above the main window.
    EXPECT_TRUE(player->windowFlags().testFlag(Qt::Tool));
    EXPECT_TRUE(player->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == main; }, 10000))
        << "the main window keeps the focus";
    player->Activate();
    EXPECT_TRUE(QTest::qWaitForWindowActive(player)) << "the switch between the windows";

    // A file that is not there stops the engine.
    engine->commands.clear();
    const QString gone = music(u"nie je.mp3"_s);
    execute(gone);
    EXPECT_EQ(engine->commands, Lines{"stop"});
    EXPECT_EQ(pictures(), "0/2/5 5");
    EXPECT_EQ(player->captionText(), u"nie je.mp3"_s);
}

TEST_F(PlayerWindowTest, PlaysAFileWhoseNameIsNotUtf8AndShowsItByItsLetters) {
    const QString foreign = music(platform::decodePath(QByteArray("\xE8ierna.mp3")));
    tagfiles::writeMp3(foreign);
    engine->commands.clear();
    execute(foreign);
    EXPECT_TRUE(opened());
    EXPECT_EQ(player->playFile(), foreign);
    EXPECT_EQ(player->captionText(), u"čierna.mp3"_s);
}

TEST_F(PlayerWindowTest, TagInfoShowsArtistAndTitleAsPlainText) {
    const QString longTitle(255, u'x');
    struct Case {
        const char* name;
        std::optional<tagfiles::Tag1> tag1;
        std::optional<tagfiles::Tag2> tag2;
        int doubleTag; // the settings' DTag
        QString shown;
    } cases[] = {
        {"ID3v1", tag1(u"Spevák"_s, u"Titul"_s), {}, 0, u"Spevák - Titul"_s},
        {"both, ID3v1 chosen", tag1(u"A1"_s, u"T1"_s), tag2(u"A2"_s, u"T2"_s), 0, u"A1 - T1"_s},
        {"both, ID3v2 chosen", tag1(u"A1"_s, u"T1"_s), tag2(u"A2"_s, u"T2"_s), 1, u"A2 - T2"_s},
        {"ID3v2 only, ID3v1 chosen", {}, tag2(u"A2"_s, u"T2"_s), 0, u"t.mp3"_s},
        {"ID3v1 only, ID3v2 chosen", tag1(u"A1"_s, u"T1"_s), {}, 1, u"A1 - T1"_s},
        {"no tag", {}, {}, 1, u"t.mp3"_s},
        {"markup stays text", tag1(u"a & b"_s, u"<b>x</b>"_s), {}, 0, u"a & b - <b>x</b>"_s},
        {"cut to 255 characters",
         {},
         tag2(u"A"_s, longTitle),
         1,
         (u"A - "_s + longTitle).left(255)},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = addMp3(QString::number(n++) + u"/t.mp3"_s, c.tag1, c.tag2);
        parts::find<RadioGroup>(config, "DTag")->setItemIndex(c.doubleTag);
        execute(path);
        EXPECT_EQ(player->captionText(), c.shown);
        const QLabel* caption = parts::find<QLabel>(player, "TagInfo");
        EXPECT_EQ(caption->textFormat(), Qt::PlainText);
        const QString tip = caption->toolTip();
        if (Qt::mightBeRichText(tip)) {
            QTextDocument document;
            document.setHtml(tip);
            EXPECT_EQ(document.toPlainText(), c.shown) << "the hint shows the text as typed";
        } else {
            EXPECT_EQ(tip, c.shown);
        }
        const QString label = caption->text();
        if (label != c.shown) {
            // Too long for the panel: shortened, the rest in the hint.
            EXPECT_TRUE(label.endsWith(u'…')) << label.toStdString();
            EXPECT_TRUE(c.shown.startsWith(label.chopped(1)));
        }
    }
}

TEST_F(PlayerWindowTest, SettingsAreSavedAndReadBack) {
    EXPECT_EQ(volumeBar(player)->value(), 30000) << "the default";
    EXPECT_EQ(player->pos(), QPoint(100, 100));
    EXPECT_EQ(engine->volumeWord, 35535u * 65537u);

    // The top of the bar is full volume; the up key moves the bar up.
    volumeBar(player)->setValue(0);
    EXPECT_EQ(engine->volumeWord, 0xFFFFFFFFu);
    volumeBar(player)->setValue(13345);
    QTest::keyClick(volumeBar(player), Qt::Key_Up);
    EXPECT_EQ(volumeBar(player)->value(), 12345);
    EXPECT_EQ(engine->volumeWord, 53190u * 65537u);
    player->move(321, 234);
    execute(file);

    // The main window's closing saves the settings and stops the player.
    engine->commands.clear();
    main->close();
    EXPECT_EQ(engine->commands, Lines{"close"});
    EXPECT_FALSE(pollTimer(player)->isActive());
    EXPECT_TRUE(settingsText().contains("[Player]\nVolume=12345\nLeft=321\nTop=234\n"))
        << settingsText().data();

    closeWindows();
    player = nullptr;
    openWindows();
    newPlayer();
    EXPECT_EQ(volumeBar(player)->value(), 12345);
    EXPECT_EQ(player->pos(), QPoint(321, 234));
    execute(file);
    EXPECT_EQ(engine->volumeWord, 53190u * 65537u);

    // Closing the window itself saves too, and closes the engine.
    volumeBar(player)->setValue(20000);
    engine->commands.clear();
    player->close();
    EXPECT_FALSE(player->isVisible());
    EXPECT_EQ(engine->commands, Lines{"close"});
    EXPECT_TRUE(settingsText().contains("Volume=20000\n"));
}

TEST_F(PlayerWindowTest, TheListPlaysTheSelectedLineByDoubleClickEnterAndMenu) {
    addMp3(u"druha.mp3"_s);
    search(music());
    ASSERT_EQ(main->listView()->model()->lineCount(), 2);

    // Without a selected line the command does nothing.
    main->listView()->clearSelection();
    parts::action(main, "PlayX")->trigger();
    EXPECT_FALSE(player->isVisible());
    EXPECT_FALSE(opened());

    struct Case {
        const char* how;
        int line;
    } cases[] = {{"double click", 1}, {"Enter", 0}, {"menu", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        engine->commands.clear();
        clickLine(c.line);
        const std::string how = c.how;
        QTreeView* view = main->listView()->reportView();
        if (how == "double click") {
            QTest::mouseDClick(listViewport(), Qt::LeftButton, {}, lineCentre(c.line));
        } else if (how == "Enter") {
            QTest::keyClick(view, Qt::Key_Return);
        } else {
            ASSERT_TRUE(
                parts::menu(main, "ListM")->actions().contains(parts::action(main, "PlayX")));
            parts::action(main, "PlayX")->trigger();
        }
        pollTimer(player)->stop();
        const QString expected = main->listView()->model()->fileNameOf(c.line);
        EXPECT_EQ(player->playFile(), expected);
        EXPECT_EQ(engine->commands.at(0), "open " + expected.toStdString());
        EXPECT_TRUE(player->isVisible());
    }
    // With several lines selected, the first one plays.
    clickLine(0);
    clickLine(1, Qt::ControlModifier);
    parts::action(main, "PlayX")->trigger();
    pollTimer(player)->stop();
    EXPECT_EQ(player->playFile(), main->listView()->model()->fileNameOf(0));
}

TEST_F(PlayerWindowTest, OnADesktopThatOpensItemsWithOneClickAClickOnlySelectsTheLine) {
    // KDE's single-click setting, as its platform theme hands it to the views.
    class SingleClickStyle : public QProxyStyle {
    public:
        using QProxyStyle::QProxyStyle;
        int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                      QStyleHintReturn* answer) const override {
            if (hint == SH_ItemView_ActivateItemOnSingleClick)
                return 1;
            return QProxyStyle::styleHint(hint, option, widget, answer);
        }
    } singleClick(QStyleFactory::create(QApplication::style()->name()));
    QTreeView* view = main->listView()->reportView();
    view->setStyle(&singleClick);
    struct StyleBack {
        QTreeView* view;
        ~StyleBack() { view->setStyle(nullptr); }
    } styleBack{view};

    addMp3(u"druha.mp3"_s);
    search(music());
    ASSERT_EQ(main->listView()->model()->lineCount(), 2);
    clickLine(1);
    EXPECT_TRUE(main->listView()->isSelected(1));
    EXPECT_FALSE(player->isVisible());
    EXPECT_FALSE(opened());

    // A double-click plays the line once.
    QTest::mouseDClick(listViewport(), Qt::LeftButton, {}, lineCentre(1));
    pollTimer(player)->stop();
    EXPECT_TRUE(player->isVisible());
    EXPECT_EQ(player->playFile(), main->listView()->model()->fileNameOf(1));
    EXPECT_EQ(std::count_if(engine->commands.begin(), engine->commands.end(),
                            [](const std::string& c) { return c.starts_with("open "); }),
              1);
}

TEST_F(PlayerWindowOutsideTest, StartsThePlayerHandsItTheFileAndFollowsIt) {
    // A program file whose name holds a blank: one file, not a command line.
    QTemporaryDir scratch;
    const QString outsidePath = scratch.filePath(QStringLiteral("Fake Player"));
    ASSERT_TRUE(QFile::copy(FakeMprisPlayer::programPath(), outsidePath));
    // Playing as the play finds it, playing on, paused from its own window, stopped.
    FakeMprisPlayer outside(QStringLiteral("PlaybackStatus Playing Playing Playing Paused Stopped\n"
                                           "Position 1000000 1000000 1100000 1100000 0\n"));
    outside.exportEnvironment();
    chooseOutside(outsidePath);

    execute(file);
    EXPECT_EQ(player->engineInUse(), PlayerCore::Engine::Outside);
    ASSERT_EQ(fakempris::playerNames().size(), 1);
    ASSERT_FALSE(outside.log().isEmpty());
    // Started with the file, which it plays; then told to play and given the volume.
    const QStringList calls = outside.calls();
    ASSERT_EQ(calls.size(), 3) << calls.join(u',').toStdString();
    EXPECT_EQ(calls[0], QStringLiteral("argument ") + file);
    EXPECT_EQ(calls[1], QStringLiteral("Play"));
    EXPECT_TRUE(calls[2].startsWith(QStringLiteral("Set Volume ")));
    EXPECT_EQ(digits(player, "DS"), "00405") << "245 s";
    EXPECT_FALSE(opened()) << "the internal engine plays nothing";

    const char* expected[] = {"1/2/4 1", "1/2/4 1", "1/3/4 3", "0/2/5 5"};
    const char* position[] = {"00001", "00001", "00001", "00000"};
    for (int i = 0; i < 4; ++i) {
        tick();
        EXPECT_EQ(pictures(), expected[i]) << "poll " << i;
        EXPECT_EQ(digits(player, "D"), position[i]) << "poll " << i;
    }

    // The volume bar sets the outside player's volume.
    outside.clearCalls();
    volumeBar(player)->setValue(0);
    EXPECT_EQ(outside.calls(), QStringList{QStringLiteral("Set Volume 1")});

    // Back to the internal engine while the window shows: the outside player is closed first.
    outside.clearCalls();
    parts::find<QRadioButton>(config, "Player1")->setChecked(true);
    engine->commands.clear();
    execute(file);
    EXPECT_EQ(outside.calls(), (QStringList{QStringLiteral("Raise"), QStringLiteral("Quit")}));
    EXPECT_TRUE(fakempris::waitForPlayers(0));
    EXPECT_EQ(engine->commands.at(0), "open " + file.toStdString());
}

TEST_F(PlayerWindowOutsideTest, ItsAnswersAreUntrustedNumbers) {
    // Lengths: none yet, 0, negative, absurd, 1 s; absurd and negative positions.
    FakeMprisPlayer outside(QStringLiteral("Position 9223372036854775807 -5 500000\n"
                                           "Length none 0 -7 9223372036854775807 1000000\n"));
    ASSERT_TRUE(outside.start());
    chooseOutside(FakeMprisPlayer::programPath());
    execute(file);
    EXPECT_EQ(digits(player, "DS"), "000-0") << "-1 s: the seconds text \"-01\" cut to two";
    for (int i = 0; i < 4; ++i) {
        tick();
        EXPECT_GE(progressBar(player)->value(), 0);
        EXPECT_LE(progressBar(player)->value(), 100);
    }
    EXPECT_EQ(progressBar(player)->value(), 50) << "500 ms of 1 s";
    // Closing with the main window closes the outside player.
    outside.clearCalls();
    main->close();
    EXPECT_EQ(outside.calls(), QStringList{QStringLiteral("Quit")});
}

TEST_F(PlayerWindowOutsideTest, APlayerThatIsNotThereShowsStoppedAndKeepsTheDigits) {
    QTemporaryDir scratch;
    // The digits of a track played before: 1:01 of 4:05.
    engine->lengthMs = 245000;
    execute(file);
    engine->advance(61000);
    tick();
    ASSERT_EQ(digits(player, "D"), "00101");
    ASSERT_EQ(digits(player, "DS"), "00405");
    chooseOutside(scratch.filePath(QStringLiteral("no player")));
    execute(file);
    EXPECT_TRUE(fakempris::playerNames().isEmpty());
    tick();
    EXPECT_EQ(pictures(), "0/2/5 5");
    EXPECT_EQ(digits(player, "D"), "00101");
    EXPECT_EQ(digits(player, "DS"), "00405");
    QScrollBar* bar = progressBar(player);
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() * 3 / 4, bar->height() / 2));
    EXPECT_EQ(digits(player, "D"), "00101");
}

TEST_F(PlayerWindowOutsideTest, AProgramThatEndsBeforeItCanBeDrivenSaysSoOnce) {
    QTemporaryDir scratch;
    const QString killed = scratch.filePath(QStringLiteral("killed"));
    QFile script(killed);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nkill -KILL $$\n");
    script.close();
    ASSERT_TRUE(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString advice =
        QStringLiteral(" skôr, ako sa dal ovládať cez zbernicu relácie (D-Bus).\r\rV "
                       "nastaveniach zvoľte prehrávač, ktorý po spustení zostane bežať a dá sa "
                       "ovládať cez rozhranie MPRIS (napríklad mpv s doplnkom mpv-mpris, VLC "
                       "alebo Audacious), alebo interný prehrávač.");
    const struct {
        QString program;
        QString ending;
    } cases[] = {
        {QStringLiteral("/bin/false"), QStringLiteral("skončil s návratovým kódom 1")},
        {QStringLiteral("/bin/true"), QStringLiteral("skončil s návratovým kódom 0")},
        {killed, QStringLiteral("bol ukončený signálom 9")},
    };
    search(music());
    ASSERT_EQ(main->listView()->model()->lineCount(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        programFolder->boxes.clear();
        chooseOutside(c.program);
        doubleClickLine(0);
        QCoreApplication::processEvents();
        ASSERT_EQ(programFolder->boxes.count(), 1);
        const ScriptedAnswerer::Shown box = programFolder->boxes.shown().front();
        EXPECT_EQ(box.text, QStringLiteral("Vonkajší prehrávač sa nedá použiť.\r\rProgram ") +
                                c.program + QStringLiteral(" ") + c.ending + advice);
        EXPECT_EQ(box.caption, QStringLiteral("Prehrávač"));
        EXPECT_EQ(box.flags, platform::MB_OK | platform::MB_ICONERROR);
        tick();
        EXPECT_EQ(pictures(), "0/2/5 5");

        // Plays that fail alike in this showing of the window say nothing more.
        click("PlayX");
        doubleClickLine(0);
        QCoreApplication::processEvents();
        EXPECT_EQ(programFolder->boxes.count(), 1);
        player->close();
    }
}

// One real track through the whole window on the GStreamer back end; without an audio device
// GStreamer plays to a sink that only keeps time.
class PlayerWindowPlaybackTest : public ListWindowFixture {
protected:
    static void SetUpTestSuite() { qputenv("QT_MEDIA_BACKEND", "gstreamer"); }
};

TEST_F(PlayerWindowPlaybackTest, PlaysASilentTrackToItsEnd) {
    searchFolderAloneUnsorted();
    const QString track = music(u"ticho.mp3"_s);
    // Long enough that a loaded machine still pauses it well before its end: the keys below
    // take it to its end.
    ASSERT_TRUE(writeSilentMp3(track, 120000));
    search(music());
    ASSERT_EQ(main->listView()->model()->lineCount(), 1);
    auto* player = new TPlayerF(program(), *main);
    QTreeView* view = main->listView()->reportView();
    const QRect place = view->visualRect(main->listView()->model()->index(0, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, place.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, place.center());
    ASSERT_TRUE(pollTimer(player)->isActive());
    auto position = [&] { return digits(player, "D"); };
    auto state = [&] { return TPlayerF::ImageIndex(parts::find<QLabel>(player, "img1")); };

    const MediaEngine* engine = parts::find<MediaEngine>(player, "Wplayer");
    // A second at least: a poll held up on a loaded machine may pass over the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return position() != "00000"; }, 10000))
        << "the position does not advance; the engine is at " << engine->position() << " ms";
    EXPECT_EQ(state(), 1);
    QScrollBar* bar = progressBar(player);
    // The back end tells the length through messages that a loaded machine may hand on many
    // seconds late; the position is asked for directly.
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }, 30000))
        << "the length arrived, the bar moves; the engine gives " << engine->length() << " ms at "
        << engine->position() << " ms, playing " << engine->playing() << ", the poll runs "
        << pollTimer(player)->isActive();

    clickButton(player, "PauseX");
    EXPECT_EQ(state(), 3);
    QTest::qWait(300);
    const qint64 held = engine->position();
    QTest::qWait(500);
    EXPECT_EQ(engine->position(), held) << "the pause holds";
    // The polls show it paused once two of them have seen it stand; on a loaded machine they
    // may come later than the 100 ms they are set for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return state() == 3; }, 10000))
        << "and the polls show it paused";

    clickButton(player, "PauseX");
    EXPECT_EQ(state(), 1);
    // The bar's keys: to its end, then one step back, into the track's last 1.2 s.
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_End);
    QTest::keyClick(bar, Qt::Key_Left);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state() == 5; }, 10000)) << "the end is not reached";
    EXPECT_EQ(position(), "00000");
    EXPECT_EQ(bar->value(), 0);
    const std::string length = digits(player, "DS");
    EXPECT_TRUE(length == "00159" || length == "00200") << length;
}
