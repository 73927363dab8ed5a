#pragma once

#include <functional>
#include <vector>

// One tag write at a time, in the whole program.
//
// The tag library refuses a write that starts inside another, and its call-back lets the
// windows repaint in the middle of a rewrite. User input waits during that call-back, but
// timers, queued calls and directly sent events still run; so every command that writes tags
// from the windows (the save, the tag copy, move and delete) opens with
//
//     TagWriteGuard guard(program.tagWrites());
//     if (!guard.acquired())
//         return;              // another tag write is running: do nothing
//
// and keeps the guard alive until its last write has ended. While one scope holds it, every
// other scope's acquired() is false. A command that only wants to know (to grey out a button,
// say) asks TagWrites::running(). A module operation takes no guard: it starts only from the
// user's click on its item or button, which neither a rewrite's call-back (it takes no user
// input) nor the modal save and copy dialogs let through, and a tag write it asks for inside
// another is refused by the tag library itself.
//
// Plain flag on the user-interface thread: all tag writes run there.
class TagWrites {
public:
    // A tag write is running somewhere in the program.
    bool running() const { return running_; }

    // Runs `work` as the running tag write ends, inside the release of its guard, so that no
    // event (user input, a timer) comes between the end of the write and `work`; with no write
    // running, at once. Works queued this way run in order, once each.
    void afterWrite(std::function<void()> work);

private:
    friend class TagWriteGuard;

    bool running_ = false;
    std::vector<std::function<void()>> afterWriteWorks_;
};

class TagWriteGuard {
public:
    explicit TagWriteGuard(TagWrites& writes);
    ~TagWriteGuard();
    TagWriteGuard(const TagWriteGuard&) = delete;
    TagWriteGuard& operator=(const TagWriteGuard&) = delete;

    // True when this scope holds the program's one tag write.
    bool acquired() const { return acquired_; }

private:
    TagWrites& writes_;
    bool acquired_;
};
