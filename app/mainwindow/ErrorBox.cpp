/*
 * Beeps, then shows a fixed heading, the exception's class and its message in an OK-only error box
 * titled with the program's name.
 */
#include "mainwindow/ErrorBox.h"

#include "MessageBox.h"

void ShowErrorBox(const QString& className, const QString& message, QWidget* parent) {
    platform::messageBeep();
    platform::messageBox(
        QStringLiteral("V programe došlo k neočakávanej chybe.") + QStringLiteral("\r\r") +
            className + QStringLiteral("\r") + message + QStringLiteral(" \r\n"),
        QStringLiteral("Melvora"), platform::MB_OK | platform::MB_ICONERROR, parent);
}
