#pragma once

#include <sys/types.h>

#include <string>

// Stands in for "set the attributes to archive only while writing, restore them afterwards":
// gives the owner write permission for the write and puts the exact mode back when it ends.
class ScopedWritableMode {
public:
    explicit ScopedWritableMode(const std::string& path);
    ~ScopedWritableMode();
    ScopedWritableMode(const ScopedWritableMode&) = delete;
    ScopedWritableMode& operator=(const ScopedWritableMode&) = delete;

    // The mode the file had before; valid only when the file existed.
    bool hadFile() const { return saved_; }
    mode_t savedMode() const { return mode_; }

private:
    std::string path_;
    mode_t mode_ = 0;
    bool saved_ = false;
    bool changed_ = false;
};
