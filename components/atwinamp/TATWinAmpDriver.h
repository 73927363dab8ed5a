#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class QDBusMessage;
class QSocketNotifier;

// TATWinAmpDriver remote-controls the outside audio player through the desktop's standard
// player control: MPRIS2 on the session bus. The player is the one that owns a bus name
// "org.mpris.MediaPlayer2.*" from the process this driver started or from a process running
// the chosen program file; any other player on the bus is left alone. When there is none,
// every operation sends nothing and gives its "not running" value.
//
// Every answer comes from another program: each call waits a bounded time, and types and
// ranges are checked before a number is returned (an answer that fails gives the "not
// running" or "no length" value).
class TATWinAmpDriver : public QObject {
    Q_OBJECT

public:
    enum TATWAShowMode : quint8 { wamNormal = 0, wamHide = 1, wamMinimize = 2, wamMaximize = 3 };
    Q_ENUM(TATWAShowMode)

private:
    Q_PROPERTY(QString WinAmpPath READ WinAmpPath WRITE setWinAmpPath)
    Q_PROPERTY(TATWAShowMode WinAmpMode READ WinAmpMode WRITE setWinAmpMode)

public:
    static constexpr const char* kBusNamePrefix = "org.mpris.MediaPlayer2.";
    // The longest wait for one answer of the player or the bus.
    static constexpr int kAnswerTimeout = 1000; // ms
    // The longest wait for a started player's bus name.
    static constexpr int kStartWait = 5000; // ms

    explicit TATWinAmpDriver(QObject* owner = nullptr);
    ~TATWinAmpDriver() override;

    QString WinAmpPath() const { return winAmpPath_; }
    void setWinAmpPath(const QString& path) { winAmpPath_ = path; }
    TATWAShowMode WinAmpMode() const { return winAmpMode_; }
    // A new mode is stored and, while the player runs, shown at once: normal and maximized
    // raise the player when it can be raised; hidden and minimized have no MPRIS counterpart.
    void setWinAmpMode(TATWAShowMode mode);

    void Play();
    // Toggles: a paused player plays on, any other is paused.
    void Pause();
    void Stop();
    // 1 when a file was handed over since the last ClearPlaylist and the player has not
    // stopped since (GetPosition is not -1; a stopped player is handed the file again); 0
    // when it does not run.
    int GetPlaylistLength();
    // Seeks the current track: 0 when the player took the request; -1 when it does not run,
    // has no track or refused.
    int JumpToTime(int milliseconds);
    // Position of the current track in milliseconds; -1 when the player is stopped (at the
    // start), does not run or gives no usable answer.
    int GetPosition();
    // Length of the current track in seconds; -1 when it has none (yet) or does not run.
    int GetTrackLength();
    // Forgets the file handed over; the next play hands it over again.
    void ClearPlaylist();
    // Opens the file in the player (OpenUri with its file URI), paused where the player keeps a
    // pause state while it opens (Pause first): the Play that follows then changes that state,
    // which some players need before they report that they play (mpv's plug-in keeps saying
    // "Stopped" after a file opened in an idle mpv until its pause state changes).
    void AddToPlaylist(const QString& fileName);
    // Asks the player to quit (when it says it can): 0; 1 when it does not run. A program
    // RunWinAmp started that is not the player on the bus (it never got there, or there is no
    // bus) is ended as well; no other process is.
    int CloseWinAmp();
    bool IsRunning();
    // Whether this process reaches a session bus: without one no player can be driven.
    bool HasSessionBus() const;
    // The player's own volume, 0 to 1 (clamped).
    void SetVolume(double level);
    // Starts WinAmpPath, one program file taken as it stands (no shell, no search of the
    // program path; a relative path is taken from the current folder), with fileName, when
    // given, as its one argument: the file to play, as an absolute path, so a player that ends
    // when it has nothing to play plays it. Nothing is started while the program started
    // before still runs or the player is already on the bus. Then waits up to kStartWait for
    // the player's bus name, repainting but holding the user's input back; the file counts as
    // handed over to the player found. True when the start failed: without a session bus
    // nothing is started; a program that ends before it reaches the bus failed too
    // (EndedBeforeBus says how). False otherwise.
    bool RunWinAmp(const QString& fileName = {});
    // How a program ended: its exit status, or the signal that ended it.
    struct Ending {
        bool signalled = false;
        int code = 0;
    };
    // How the program the last RunWinAmp started ended, when it ended before it reached the
    // bus; nothing otherwise.
    std::optional<Ending> EndedBeforeBus() const { return endedBeforeBus_; }

private:
    // The bus name of the player; empty when there is none.
    QString playerName();
    bool isOurs(uint pid);
    // Whether the process RunWinAmp started still runs; once it has ended it is reaped and
    // how it ended is kept in startedEnding_.
    bool startedRuns();
    // Asks the process RunWinAmp started to end (it is reaped once it has).
    void endStarted();
    // Reaps the process RunWinAmp started as soon as it ends, whether or not anyone asks.
    void watchStarted();
    void stopWatching();
    // Until the player is on the bus or the process started has ended, kStartWait at most.
    void waitForPlayer();
    QDBusMessage call(const QString& service, const QString& path, const QString& interface,
                      const QString& member, const QVariantList& arguments = {});
    // Calls a method of the player (its Player interface unless root).
    bool command(const QString& member, const QVariantList& arguments = {}, bool root = false);
    std::optional<QVariant> property(const QString& name, bool root = false);
    // A boolean of the root interface (CanQuit, CanRaise); false unless it says true.
    bool rootFlag(const QString& name);
    std::optional<uint> ownerPid(const QString& busName);

    QString winAmpPath_;
    TATWAShowMode winAmpMode_ = wamNormal;
    // The process RunWinAmp started: a child of this process, so its id stays its own until it
    // is reaped; 0 once reaped.
    qint64 startedPid_ = 0;
    int startedFd_ = -1; // its pidfd, readable once it has ended
    QSocketNotifier* startedWatch_ = nullptr;
    std::optional<Ending> startedEnding_;
    std::optional<Ending> endedBeforeBus_;
    // The player found last and the process that owned its name then.
    QString busName_;
    uint busPid_ = 0;
    bool handedOver_ = false;
};
