#include "TempFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

namespace sys {

std::string randomName(std::string_view prefix, std::string_view suffix) {
    uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random)
        return {};
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
    return std::string(prefix) + digits + std::string(suffix);
}

int createTemporary(int folder, std::string_view prefix, std::string_view suffix,
                    std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = randomName(prefix, suffix);
        if (candidate.empty())
            return -1;
        const int fd = ::openat(folder, candidate.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            name = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

int createUnnamed(int folder) {
    // The file is named through its link in /proc, as its owner may without privilege.
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

int nameUnnamed(int fd, int folder, std::string_view prefix, std::string_view suffix,
                std::string& name) {
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = randomName(prefix, suffix);
        if (candidate.empty())
            return errno != 0 ? errno : EIO;
        // A link never replaces a name.
        if (::linkat(AT_FDCWD, self, folder, candidate.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            name = std::move(candidate);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

} // namespace sys
