#include "TempFile.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <sys/random.h>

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

} // namespace sys
