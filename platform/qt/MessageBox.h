#pragma once

#include <QString>

#include <functional>

class QWidget;

// Every message box and question of the program goes through messageBox(), so that tests can
// answer them with a scripted answerer. Flags and answers keep the Windows values the program's
// design speaks in.
namespace platform {

enum MessageBoxFlags : unsigned {
    MB_OK = 0x0,
    MB_OKCANCEL = 0x1,
    MB_ABORTRETRYIGNORE = 0x2,
    MB_YESNOCANCEL = 0x3,
    MB_YESNO = 0x4,
    MB_RETRYCANCEL = 0x5,
    MB_ICONERROR = 0x10,
    MB_ICONQUESTION = 0x20,
    MB_ICONWARNING = 0x30,
    MB_ICONINFORMATION = 0x40,
    MB_DEFBUTTON2 = 0x100,
    MB_DEFBUTTON3 = 0x200,
};

enum MessageBoxAnswer : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
};

// Shows the text as plain text (file names and tag texts may hold "<"); a carriage return in
// the text is shown as a line break. Returns the button pressed; closing the box answers
// Cancel where there is one, else the only or the last button.
int messageBox(const QString& text, const QString& caption, unsigned flags,
               QWidget* parent = nullptr);

using MessageBoxHandler =
    std::function<int(const QString& text, const QString& caption, unsigned flags)>;

// Replaces the real box; an empty handler puts the real box back.
void setMessageBoxHandler(MessageBoxHandler handler);

// The system's message beep, sounded before some error boxes.
void messageBeep();

} // namespace platform
