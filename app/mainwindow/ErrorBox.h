#pragma once

#include <QString>

class QWidget;

// The program-wide error box: what escaped an event handler, with the exception's class and
// message; the program goes on afterwards.
void ShowErrorBox(const QString& className, const QString& message, QWidget* parent);
