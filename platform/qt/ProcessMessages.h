#pragma once

#include <functional>

// Long operations run on the user-interface thread and let the windows process pending
// messages at the points the program chooses. Tests hook in here to act in the middle of one.
namespace platform {

// Processes pending events, user input included, then runs the test hook.
void processMessages();

// Processes pending events but holds user input back until later (used while a tag file is
// being rewritten: the windows repaint, what the user does waits), then runs the test hook.
void processMessagesWithoutInput();

// A hook called after each processing; an empty function removes it.
void setProcessMessagesHook(std::function<void()> hook);

} // namespace platform
