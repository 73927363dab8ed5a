/*
 * Gives the owner write permission on a regular file while the object lives, and the destructor
 * puts the exact former permission bits back.
 */
#include "FileMode.h"

#include <sys/stat.h>

ScopedWritableMode::ScopedWritableMode(const std::string& path) : path_(path) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    saved_ = true;
    mode_ = st.st_mode & 07777;
    if (!(mode_ & S_IWUSR))
        changed_ = ::chmod(path_.c_str(), mode_ | S_IWUSR) == 0;
}

ScopedWritableMode::~ScopedWritableMode() {
    if (changed_)
        ::chmod(path_.c_str(), mode_);
}
