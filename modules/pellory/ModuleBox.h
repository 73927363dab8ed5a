#pragma once

#include "MessageBox.h"

#include <QString>

#include <exception>
#include <utility>

namespace pellory {

// The caption of the module's own boxes: the program's name, as on the boxes of its dialogs.
inline constexpr char16_t kBoxCaption[] = u"Melvora";

// Sends the module's boxes (platform::messageBox, the settings store's included) to the
// program's box function when the program exports one (docs/modules.md); otherwise the
// module shows its own.
void routeBoxesToProgram();

// Shows the failure being handled (inside a catch block) in the module's box: its message,
// with a full stop added as the class library does, and an error icon.
void showCurrentFailure();

// Runs work and shows any failure of it in the module's box: nothing thrown in the module
// reaches the program, whose handler would otherwise report it as its own.
template <typename Work> void guarded(Work&& work) noexcept {
    try {
        std::forward<Work>(work)();
    } catch (...) {
        try {
            showCurrentFailure();
        } catch (...) {
        }
    }
}

} // namespace pellory
