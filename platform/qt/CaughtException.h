#pragma once

#include <QString>

// The exception being handled, as the program names it: its type as the source spells it
// ("std::runtime_error", "int"; "Exception" when the runtime does not know the type) and its
// text, empty for a thrown object that is no std::exception. Only inside a catch block.
struct CaughtException {
    QString className;
    QString message;
};
CaughtException currentException();

// For a catch block after which the program goes on without the step that failed: a warning
// naming the place (pass Q_FUNC_INFO) and what was caught, so that the failure shows in a
// debug or sanitizer run. Only inside a catch block; never throws.
void warnCaught(const char* place) noexcept;
