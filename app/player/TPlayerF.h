#pragma once

#include "mainwindow/ImageList.h"
#include "mainwindow/WindowRoles.h"
#include "player/PlayerCore.h"

#include "Records.h"

#include <QWidget>

#include <array>
#include <memory>

class MediaEngine;
class Program;
class Settings;
class TF1;
class QAction;
class QLabel;
class QScrollBar;
class QSlider;
class QTimer;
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
    // Plays with the player the program's settings choose, beside the main window; keeps its
    // place and volume in section [Player] of the settings file. engine: the internal engine
    // to use, owned by the window; null for the real one (Qt Multimedia).
    TPlayerF(const Program& program, TF1& main, MediaEngine* engine = nullptr);
    ~TPlayerF() override;

    // Plays FileName with the engine the settings choose (stops when the file does not exist),
    // shows the window and keeps the main window in the foreground.
    void Execute(const QString& FileName) override;
    // Saves the settings and closes the engine; every failure is passed over.
    void SaveData() override;
    void Activate() override;

    // The engine in use: none before the first Execute.
    PlayerCore::Engine engineInUse() const { return core_->engine(); }
    // The file being played.
    QString playFile() const { return core_->playFile(); }
    // The full text of the caption "TagInfo" (the panel may show it shortened); also its hint.
    QString captionText() const { return captionText_; }
    // The picture index an action or the state picture shows.
    static int ImageIndex(const QObject* shown);

protected:
    // The user closes the window: the settings are saved and the engine closed first; when
    // that fails the window stays open.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildDisplays();
    void buildControls();
    void showState(PlayerState state);
    // The caption: the file's artist and title, or its name.
    void showCaptionOf(const QString& fileName);
    // A time in seconds on the five position digits, and on the five length digits.
    void showPosition(int seconds);
    void showLength(int seconds);
    void applyVolume();
    // Reports an engine failure through the program-wide error box.
    void reportEngineError(const QString& text);
    // Says why the outside player cannot be used without a session bus.
    void reportNoSessionBus();
    // Says that the outside player's program ended before it could be driven, and how.
    void reportPlayerEnded(const QString& program, bool signalled, int code);
    // The engine and the outside program the settings dialog chooses.
    PlayerCore::Engine chosenEngine() const;
    QString outsideProgram() const;
    // Brings back onto a screen a place saved on a screen that is gone.
    void keepOnScreen();

    const Settings& programSettings_;
    TF1& main_;
    PlayerCore* core_ = nullptr;
    // Each control carries its design name as object name: the settings store finds the volume
    // bar by it, the tests find every part by it.
    ImageList pictures_;
    QLabel* statePicture_ = nullptr;
    std::array<TDisplay*, 5> positionDigits_{}; // h:mm:ss
    std::array<TDisplay*, 5> lengthDigits_{};
    QLabel* caption_ = nullptr;
    QString captionText_;
    QSlider* volumeBar_ = nullptr; // 0 at the top: full volume
    QAction* playAction_ = nullptr;
    QAction* pauseAction_ = nullptr;
    QAction* stopAction_ = nullptr;
    QScrollBar* progressBar_ = nullptr;
    QTimer* pollTimer_ = nullptr;
    TIniOut* settings_ = nullptr; // section [Player] of "Melvora.ini"
    // The records the caption's tags are read into; never the main window's.
    std::unique_ptr<TTag1Rec> tag1Record_;
    std::unique_ptr<TTag2Rec> tag2Record_;
};
