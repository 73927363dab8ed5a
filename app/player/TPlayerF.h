#pragma once

#include "mainwindow/ImageList.h"
#include "player/PlayerCore.h"
#include "state/WindowRoles.h"

#include "Records.h"

#include <QWidget>

#include <array>
#include <memory>

class MediaEngine;
class QAction;
class QFrame;
class QLabel;
class QScrollBar;
class QSlider;
class QTimer;
class TATWinAmpDriver;
class TDisplay;
class TIniOut;

// The player "Prehrávač": a small tool window above the main window that plays one file at a
// time through the internal engine or the outside player, as the settings dialog chooses. It
// shows the position and the track length on segment displays, the file's artist and title,
// a progress bar that seeks when the user moves it, a volume bar, and play, pause and stop
// buttons whose pictures follow what the engine really does (polled every 100 ms). The logic
// is PlayerCore's; this window builds the controls, reads the settings and shows what the core
// reports.
class TPlayerF : public QWidget, public PlayerWindow {
    Q_OBJECT

public:
    // engine: the internal engine to use, owned by the window; null for the real one (Qt
    // Multimedia).
    explicit TPlayerF(QWidget* parent = nullptr, MediaEngine* engine = nullptr);
    ~TPlayerF() override;

    // Plays FileName with the engine the settings choose (stops when the file does not exist),
    // shows the window and keeps the main window in the foreground.
    void Execute(const QString& FileName) override;
    // Saves the settings and closes the engine; every failure is passed over.
    void SaveData() override;
    void Activate() override;

    // --- Components (objectNames as the settings store knows them) ---
    QFrame* Panel1 = nullptr;
    QLabel* img1 = nullptr; // the state picture
    QFrame* Panel2 = nullptr;
    std::array<TDisplay*, 5> D{}; // D1 to D5: the position, h:mm:ss
    QFrame* Panel3 = nullptr;
    std::array<TDisplay*, 5> DS{}; // DS1 to DS5: the track length
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* TagInfo = nullptr;
    QSlider* VolBar = nullptr; // 0 at the top: full volume
    QWidget* BTNPanel = nullptr;
    QWidget* ToolBar1 = nullptr; // the play, pause and stop buttons
    QAction* PlayX = nullptr;
    QAction* PauseX = nullptr;
    QAction* StopX = nullptr;
    QScrollBar* Progress = nullptr;
    QTimer* Timer1 = nullptr;
    MediaEngine* Wplayer = nullptr;
    TATWinAmpDriver* APlayer = nullptr;
    TIniOut* init = nullptr;
    ImageList img;

    // The engine in use: none before the first Execute.
    PlayerCore::Engine PlayerEngine() const { return core_->engine(); }
    // The file being played.
    QString PlayFile() const { return core_->playFile(); }
    // The full text of TagInfo (the panel may show it shortened); also its hint.
    QString TagText() const { return tagText_; }
    // The picture index an action or the state picture shows.
    static int ImageIndex(const QObject* shown);

    // --- Handlers ---
    void PlayXExecute();
    void PauseXExecute();
    void StopXExecute();
    void Timer1Timer();
    void VolBarChange();
    void ShowText(const QString& FileName);
    // A time in seconds on the five position digits, and on the five length digits.
    void ShowTime(int Seconds);
    void ShowDS(int Seconds);

protected:
    // The user closes the window: the settings are saved and the engine closed first; when
    // that fails the window stays open.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildDisplays();
    void buildControls();
    void showState(PlayerState state);
    void setPicture(QObject* shown, int index);
    // Reports an engine failure through the program-wide error box.
    void reportEngineError(const QString& text);
    // The engine and the outside program the settings dialog chooses.
    PlayerCore::Engine chosenEngine() const;
    QString outsideProgram() const;
    // Brings back onto a screen a place saved on a screen that is gone.
    void keepOnScreen();
    void stopPlayer();

    PlayerCore* core_ = nullptr;
    QString tagText_;
    // The records the caption's tags are read into; never the main window's.
    std::unique_ptr<TTag1Rec> Tag1Buf;
    std::unique_ptr<TTag2Rec> Tag2Buf;
};

// The one window, created by the program entry; set while it exists.
extern TPlayerF* PlayerF;
