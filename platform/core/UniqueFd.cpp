/*
 * Holds one descriptor or -1: reset closes it, release gives it up unclosed, and move assignment
 * closes the old one before taking the other's.
 */
#include "UniqueFd.h"

#include <unistd.h>

namespace sys {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int UniqueFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::reset() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

} // namespace sys
