/*
 * Lowers the process's soft file-size limit while the object lives and ignores SIGXFSZ, so writes
 * past the limit fail instead of ending the process; the destructor puts back the saved limit and
 * the earlier handler.
 */
#include "FileSizeLimit.h"

#include <stdexcept>

FileSizeLimit::FileSizeLimit(rlim_t limit) {
    if (::getrlimit(RLIMIT_FSIZE, &saved_) != 0)
        throw std::runtime_error("getrlimit failed");
    // The write is to fail, not to end the process.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit lowered = saved_;
    // Only the soft limit is lowered; the hard limit stays as it was saved.
    lowered.rlim_cur = limit;
    if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0)
        throw std::runtime_error("setrlimit failed");
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
}
