/*
 * Runs Qt's event processing, with or without user input, and after each run calls one optional
 * hook held in a function-local static, so a test acts only once the pending events are handled.
 */
#include "ProcessMessages.h"

#include <QCoreApplication>

namespace platform {

namespace {

std::function<void()>& hook() {
    static std::function<void()> current;
    return current;
}

void runHook() {
    if (hook()) {
        // A copy: the hook may remove itself.
        auto h = hook();
        h();
    }
}

} // namespace

void processMessages() {
    QCoreApplication::processEvents();
    runHook();
}

void processMessagesWithoutInput() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    runHook();
}

void setProcessMessagesHook(std::function<void()> h) {
    hook() = std::move(h);
}

} // namespace platform
