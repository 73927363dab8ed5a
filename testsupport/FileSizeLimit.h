#pragma once

#include <sys/resource.h>

#include <csignal>

// While it lives, the process cannot write a file past limit bytes: the write fails (EFBIG)
// as on a full disk, root or not, with no mount. Shrinking a file is not limited.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t limit);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct rlimit saved_ {};
    void (*previous_)(int) = SIG_DFL;
};
