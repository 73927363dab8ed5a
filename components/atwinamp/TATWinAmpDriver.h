#pragma once

#include "winmsg/WindowMessages.h"

#include <QObject>
#include <QString>

#include <optional>

// TATWinAmpDriver remote-controls the outside audio player through the window messages its
// main window (class "Winamp v1.x") understands. It keeps no state of the player: every
// operation looks the window up again, and when there is none it sends nothing and gives its
// "not running" value. The numbers it returns are the player's answers as they came (another
// program's, so a caller checks them before dividing or indexing with them); a player that
// vanishes or does not answer in time gives 0.
class TATWinAmpDriver : public QObject {
    Q_OBJECT

public:
    enum TATWAShowMode : quint8 { wamNormal = 0, wamHide = 1, wamMinimize = 2, wamMaximize = 3 };
    Q_ENUM(TATWAShowMode)

private:
    Q_PROPERTY(QString WinAmpPath READ WinAmpPath WRITE setWinAmpPath)
    Q_PROPERTY(TATWAShowMode WinAmpMode READ WinAmpMode WRITE setWinAmpMode)

public:
    static constexpr const char* kWindowClass = "Winamp v1.x";
    // The command numbers of WM_COMMAND and the WM_USER requests (in lParam).
    static constexpr uint32_t kCommandPlay = 40045;
    static constexpr uint32_t kCommandPause = 40046;
    static constexpr uint32_t kCommandStop = 40047;
    static constexpr int32_t kAddFile = 100;
    static constexpr int32_t kClearPlaylist = 101;
    static constexpr int32_t kGetOutputTime = 105;
    static constexpr int32_t kJumpToTime = 106;
    static constexpr int32_t kGetListLength = 124;

    explicit TATWinAmpDriver(QObject* owner = nullptr);

    // The show code (SW_...) a mode stands for.
    static int showCode(TATWAShowMode mode);

    QString WinAmpPath() const { return winAmpPath_; }
    void setWinAmpPath(const QString& path) { winAmpPath_ = path; }
    TATWAShowMode WinAmpMode() const { return winAmpMode_; }
    // A new mode is stored and, while the player runs, shown at once.
    void setWinAmpMode(TATWAShowMode mode);

    void Play();
    // The player toggles between paused and playing.
    void Pause();
    void Stop();
    // Entries in the player's play list; 0 when it does not run.
    int GetPlaylistLength();
    // The player's answer; -1 when it does not run.
    int JumpToTime(int milliseconds);
    // Position of the current track in milliseconds (the player answers -1 when it does not
    // play); -1 when it does not run.
    int GetPosition();
    // Length of the current track in seconds; -1 when it does not run.
    int GetTrackLength();
    void ClearPlaylist();
    // Posts the name's bytes (native file-name bytes) one by one, then 0, then 0 once more.
    void AddToPlaylist(const QString& fileName);
    // Asks the player to close: 0; 1 when it does not run.
    int CloseWinAmp();
    bool IsRunning();
    // Starts WinAmpPath, one program file taken as it stands (no arguments, no search of the
    // program path; a relative path is taken from the current folder), with the show code of
    // WinAmpMode. True when the start failed, false when it succeeded; it does not wait for the
    // player's window.
    bool RunWinAmp();

private:
    winmsg::WindowHandle WinAmpHandle() const;
    void SendCommand(uint32_t command);
    // Sends WM_USER; nullopt when the player does not run.
    std::optional<int32_t> sendUser(uint32_t wParam, int32_t lParam);

    QString winAmpPath_;
    TATWAShowMode winAmpMode_ = wamNormal;
};
