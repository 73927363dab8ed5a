#include "atwinamp/TATWinAmpDriver.h"

#include "PathBytes.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

TATWinAmpDriver::TATWinAmpDriver(QObject* owner) : QObject(owner) {}

int TATWinAmpDriver::showCode(TATWAShowMode mode) {
    switch (mode) {
    case wamHide:
        return winmsg::SW_HIDE;
    case wamMinimize:
        return winmsg::SW_MINIMIZE;
    case wamMaximize:
        return winmsg::SW_SHOWMAXIMIZED;
    case wamNormal:
        break;
    }
    return winmsg::SW_SHOWNORMAL;
}

winmsg::WindowHandle TATWinAmpDriver::WinAmpHandle() const {
    return winmsg::FindWindow(kWindowClass);
}

void TATWinAmpDriver::setWinAmpMode(TATWAShowMode mode) {
    if (mode == winAmpMode_)
        return;
    winAmpMode_ = mode;
    if (const auto window = WinAmpHandle())
        winmsg::ShowWindow(window, showCode(mode));
}

void TATWinAmpDriver::SendCommand(uint32_t command) {
    if (const auto window = WinAmpHandle())
        winmsg::SendMessage(window, winmsg::WM_COMMAND, command, 0);
}

std::optional<int32_t> TATWinAmpDriver::sendUser(uint32_t wParam, int32_t lParam) {
    const auto window = WinAmpHandle();
    if (!window)
        return std::nullopt;
    return winmsg::SendMessage(window, winmsg::WM_USER, wParam, lParam);
}

void TATWinAmpDriver::Play() {
    SendCommand(kCommandPlay);
}

void TATWinAmpDriver::Pause() {
    SendCommand(kCommandPause);
}

void TATWinAmpDriver::Stop() {
    SendCommand(kCommandStop);
}

int TATWinAmpDriver::GetPlaylistLength() {
    return sendUser(0, kGetListLength).value_or(0);
}

int TATWinAmpDriver::JumpToTime(int milliseconds) {
    return sendUser(static_cast<uint32_t>(milliseconds), kJumpToTime).value_or(-1);
}

int TATWinAmpDriver::GetPosition() {
    return sendUser(0, kGetOutputTime).value_or(-1);
}

int TATWinAmpDriver::GetTrackLength() {
    return sendUser(1, kGetOutputTime).value_or(-1);
}

void TATWinAmpDriver::ClearPlaylist() {
    sendUser(0, kClearPlaylist);
}

void TATWinAmpDriver::AddToPlaylist(const QString& fileName) {
    if (!IsRunning())
        return;
    // The name's bytes, its terminating 0, then one more 0; each to the window as found now.
    QByteArray bytes = platform::encodePath(fileName);
    bytes.append('\0');
    bytes.append('\0');
    for (const char byte : bytes)
        winmsg::PostMessage(WinAmpHandle(), winmsg::WM_USER, static_cast<unsigned char>(byte),
                            kAddFile);
}

int TATWinAmpDriver::CloseWinAmp() {
    const auto window = WinAmpHandle();
    if (!window)
        return 1;
    winmsg::SendMessage(window, winmsg::WM_CLOSE, 0, 0);
    return 0;
}

bool TATWinAmpDriver::IsRunning() {
    return bool(WinAmpHandle());
}

bool TATWinAmpDriver::RunWinAmp() {
    if (winAmpPath_.isEmpty())
        return true;
    QProcess process;
    // Absolute, so that a bare name is never looked up on the program path.
    process.setProgram(QFileInfo(winAmpPath_).absoluteFilePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(winmsg::kStartShowCodeVariable),
                       QString::number(showCode(winAmpMode_)));
    process.setProcessEnvironment(environment);
    return !process.startDetached();
}
