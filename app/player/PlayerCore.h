#pragma once

#include "player/PlayerState.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class MediaEngine;
class TATWinAmpDriver;

// The player window's logic without the window: which engine plays, the commands of the play,
// pause and stop actions, the 100 ms poll that makes the pictures follow what the engine really
// does, the progress bar's seeks and the volume. The window owns one, forwards its actions,
// timer and bars to it and shows what its signals say.
//
// The poll reads the engine's position and length and never commands it. It shows the player
// stopped when the position is at the start and the engine is not starting to play (the
// internal engine), or when the outside player gives -1; paused when the position stands
// still; playing when it moves again. A position that has gone back to the start shows the
// stopped state only, never first a move.
// The end of a track on the internal engine comes from its end-of-media notice, which rewinds
// it to the start; the next poll then shows it stopped.
class PlayerCore : public QObject {
    Q_OBJECT

public:
    enum class Engine { None = 0, Internal = 1, Outside = 2 };
    PlayerCore(MediaEngine& internal, TATWinAmpDriver& outside, QObject* parent = nullptr);

    Engine engine() const { return engine_; }
    PlayerState state() const { return state_; }
    QString playFile() const { return playFile_; }
    int volumePosition() const { return volumePosition_; }

    // Takes the engine chosen in the settings (None leaves it as it is). While the window shows,
    // a change closes the engine given up: the outside player is shown normally and closed.
    void chooseEngine(Engine chosen, bool windowShowing);
    // Makes the engine ready for fileName: the internal engine opens it at the next play; a
    // running outside player (the one started before, or one running from program) has its
    // play list emptied, so that the play that follows opens the file; one that does not run
    // is started from program, when that file exists, with fileName (when it exists) to play,
    // and waited for until it is on the bus (a bounded wait, TATWinAmpDriver::RunWinAmp).
    // Without a session bus nothing is started and sessionBusMissing is emitted; a program
    // that ends before it reaches the bus gives outsidePlayerEnded.
    void prepareEngine(const QString& program, const QString& fileName = {});
    // Plays the file, or stops when it does not exist.
    void start(const QString& fileName);

    // The play, pause and stop actions: command the engine, then show the new state. Pause
    // shows the paused state, or the playing state when it was paused. Play starts the outside
    // player's program again when it no longer runs, as prepareEngine does.
    void play();
    void pause();
    void stop();

    // One tick of the 100 ms timer.
    void poll();
    // The user moved the progress bar to a percentage.
    void seekToPercent(int percent);
    // The volume bar moved (0 at the top, full volume); applied at once and after every play,
    // to the internal engine and to a running outside player.
    void setVolumePosition(int position);
    // Closes the engine in use, as the window does when it hides or the program ends.
    void closeEngine();

signals:
    void stateChanged(PlayerState state);
    // The playing position, for the position digits (seconds; -1 div 1000 is 0).
    void positionShown(int seconds);
    // The track length, for the length digits: after every play and whenever it changes.
    void lengthShown(int seconds);
    // The percentage played, for the progress bar.
    void progressShown(int percent);
    void engineError(const QString& text);
    // The outside player cannot be used: there is no session bus. Emitted once for the failures
    // in a row (this one or outsidePlayerEnded) until the engine is closed (the window closes)
    // or a start reaches the player.
    void sessionBusMissing();
    // The outside player cannot be used: its program ended before it reached the bus, with
    // that exit status (or by that signal). Emitted once as sessionBusMissing is.
    void outsidePlayerEnded(const QString& program, bool signalled, int code);

private:
    void setState(PlayerState state);
    // Starts the outside player's program, when that file exists, with fileName to play.
    void startOutside(const QString& fileName);
    void playNow();
    // False when it stopped instead (the outside player's file is gone).
    bool MP3Play();
    void MP3pause();
    void MP3Stop();
    void ShowDisplay();
    void applyVolume();
    // The track length in seconds as the length digits show it.
    int lengthSeconds();
    bool outsideRuns() const;

    MediaEngine& internal_;
    TATWinAmpDriver& outside_;
    Engine engine_ = Engine::None;
    PlayerState state_ = PlayerState::Stopped;
    QString playFile_;
    bool internalOpened_ = false;
    int64_t lastPosition_ = 0;
    std::optional<int> shownLength_;
    int volumePosition_ = 30000;
    // A failed start of the outside player has been reported.
    bool startFailureReported_ = false;
};
