#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <optional>

class QDBusMessage;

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
    // Opens the file in the player (OpenUri with its file URI).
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
    // Starts WinAmpPath, one program file taken as it stands (no arguments, no shell, no search
    // of the program path; a relative path is taken from the current folder), unless the
    // program started before still runs or the player is already on the bus; then waits up to
    // kStartWait for the player's bus name, repainting but holding the user's input back. True
    // when the start failed (without a session bus it starts nothing), false otherwise.
    bool RunWinAmp();

private:
    // The bus name of the player; empty when there is none.
    QString playerName();
    bool isOurs(uint pid) const;
    bool startedRuns() const;
    // Ends the process RunWinAmp started.
    void endStarted();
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
    // The process RunWinAmp started, known by its id and start time (ids are reused).
    qint64 startedPid_ = 0;
    QString startedStamp_;
    // The player found last and the process that owned its name then.
    QString busName_;
    uint busPid_ = 0;
    bool handedOver_ = false;
};
