#pragma once

// The player window as the tests drive it: a player of its own over a fake internal engine, in
// the main window with its list, and the parts a user sees and presses.
#include "FakeMediaEngine.h"
#include "player/TPlayerF.h"
#include "testsupport/WindowParts.h"

#include "config/TConfigF.h"
#include "mainwindow/TF1.h"
#include "testsupport/ListWindowFixture.h"

#include "display/TDisplay.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <algorithm>
#include <string>

// The player's action with that design name ("PlayX").
inline QAction* action(const TPlayerF* player, const char* name) {
    return parts::find<QAction>(player, name);
}

// The five digits whose names begin so ("D" the position, "DS" the length), as they show.
inline std::string digits(const TPlayerF* player, const char* row) {
    std::string shown;
    for (int i = 1; i <= 5; ++i)
        shown += parts::find<TDisplay>(player, (row + std::to_string(i)).c_str())->Digit();
    return shown;
}

inline QTimer* pollTimer(const TPlayerF* player) {
    return parts::find<QTimer>(player, "Timer1");
}

// One tick of the poll timer, as the event loop delivers it.
inline void tickOnce(const TPlayerF* player) {
    EXPECT_TRUE(QMetaObject::invokeMethod(pollTimer(player), "timeout"));
}

inline QScrollBar* progressBar(const TPlayerF* player) {
    return parts::find<QScrollBar>(player, "Progress");
}

inline QSlider* volumeBar(const TPlayerF* player) {
    return parts::find<QSlider>(player, "VolBar");
}

// A click on the player's button of an action.
inline void clickButton(TPlayerF* player, const char* name) {
    const QAction* wanted = action(player, name);
    for (QToolButton* button :
         parts::find<QWidget>(player, "ToolBar1")->findChildren<QToolButton*>()) {
        if (button->defaultAction() == wanted) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    ADD_FAILURE() << "no button for " << name;
}

class PlayerWindowTest : public ListWindowFixture {
protected:
    void SetUp() override {
        ListWindowFixture::SetUp();
        searchFolderAloneUnsorted();
        file = addMp3(QStringLiteral("skladba.mp3"));
        newPlayer();
    }

    // A player window of its own over a fake engine, as the program entry creates it.
    void newPlayer() {
        delete player;
        engine = new FakeMediaEngine;
        engine->lengthMs = 2990;
        player = new TPlayerF(program(), *main, engine);
    }

    // Plays a file as the main window does; the real 100 ms timer is then held so that the
    // test makes every poll itself.
    void execute(const QString& path) {
        player->Execute(path);
        holdTimer();
    }
    void holdTimer() {
        ASSERT_TRUE(pollTimer(player)->isActive());
        EXPECT_EQ(pollTimer(player)->interval(), 100);
        pollTimer(player)->stop();
    }
    void tick() { tickOnce(player); }
    // The fake engine has been given a file.
    bool opened() const {
        return std::any_of(engine->commands.begin(), engine->commands.end(),
                           [](const std::string& c) { return c.starts_with("open"); });
    }
    void click(const char* action) { clickButton(player, action); }

    // The pictures of play, pause, stop and the state picture, as "1/2/4 1".
    std::string pictures() const {
        return std::to_string(TPlayerF::ImageIndex(action(player, "PlayX"))) + "/" +
               std::to_string(TPlayerF::ImageIndex(action(player, "PauseX"))) + "/" +
               std::to_string(TPlayerF::ImageIndex(action(player, "StopX"))) + " " +
               std::to_string(TPlayerF::ImageIndex(parts::find<QLabel>(player, "img1")));
    }

    // "Melvora.ini" with its line ends made plain.
    QByteArray settingsText() const {
        QFile ini(programFolder->path(QStringLiteral("Melvora.ini")));
        return ini.open(QIODevice::ReadOnly) ? ini.readAll().replace('\r', "") : QByteArray();
    }

    void clickLine(int line, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(listViewport(), Qt::LeftButton, modifiers, lineCentre(line));
    }
    // The user's double click on a line, which plays its file.
    void doubleClickLine(int line) {
        clickLine(line);
        QTest::mouseDClick(listViewport(), Qt::LeftButton, {}, lineCentre(line));
    }
    QWidget* listViewport() const { return main->listView()->reportView()->viewport(); }
    QPoint lineCentre(int line) const {
        return main->listView()
            ->reportView()
            ->visualRect(main->listView()->model()->index(line, 0))
            .center();
    }

    QString file;
    FakeMediaEngine* engine = nullptr;
    TPlayerF* player = nullptr;
};

// The outside player chosen in the settings, started from the program file given.
class PlayerWindowOutsideTest : public PlayerWindowTest {
protected:
    void chooseOutside(const QString& outsidePath) {
        parts::find<QRadioButton>(config, "Player2")->setChecked(true);
        parts::find<QLineEdit>(config, "WinAmpPath")->setText(outsidePath);
    }
};
