/*
 * Makes temporary files in two ways: named at once under a random name, or unnamed with O_TMPFILE
 * and linked into the folder later. It also clears named ones that writers left behind. randomName
 * draws the names and isRandomName recognises them, so removeStaleTemporaries touches only names
 * of that shape or the one name given. The file-scope switch unnamedFiles, set by setUnnamedFiles,
 * decides for the whole process whether createUnnamed tries at all.
 */
#include "TempFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sys {

namespace {

constexpr size_t kRandomDigits = 16;

bool unnamedFiles = true;

} // namespace

std::string randomName(std::string_view prefix, std::string_view suffix) {
    uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random)
        return {};
    // Room for the 16 hex digits and the terminating NUL.
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
    return std::string(prefix) + digits + std::string(suffix);
}

bool isRandomName(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (name.size() != prefix.size() + kRandomDigits + suffix.size() || !name.starts_with(prefix) ||
        !name.ends_with(suffix))
        return false;
    const std::string_view digits = name.substr(prefix.size(), kRandomDigits);
    // Only lowercase digits count, since %llx writes no capitals.
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

int createTemporary(int folder, std::string_view prefix, std::string_view suffix,
                    std::string& name) {
    // O_EXCL fails with EEXIST on a taken name, so a collision draws a fresh name; any other error
    // ends the loop at once.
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
    // All 100 drawn names were taken.
    errno = EEXIST;
    return -1;
}

int createUnnamed(int folder) {
    if (!unnamedFiles) {
        errno = EOPNOTSUPP;
        return -1;
    }
    // The file is named through its link in /proc, as its owner may without privilege.
    if (::access("/proc/self/fd", X_OK) != 0)
        return -1;
    // O_TMPFILE opens the folder itself; until it is linked, the file exists only through this
    // descriptor.
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

int linkUnnamed(int fd, int folder, const std::string& name) {
    char self[32];
    // The /proc link of the descriptor; with AT_SYMLINK_FOLLOW, linkat links the open file itself
    // rather than that link.
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    // A link never replaces a name.
    return ::linkat(AT_FDCWD, self, folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

int nameUnnamed(int fd, int folder, std::string_view prefix, std::string_view suffix,
                std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = randomName(prefix, suffix);
        // errno as randomName left it after getrandom, or EIO when that is 0.
        if (candidate.empty())
            return errno != 0 ? errno : EIO;
        const int error = linkUnnamed(fd, folder, candidate);
        if (error == 0) {
            name = std::move(candidate);
            return 0;
        }
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

void removeStaleTemporaries(int folder, std::string_view prefix, std::string_view suffix,
                            const char* oneName) {
    // Names are gathered first and removed only after the listing is closed, so no removal happens
    // while the folder is being read.
    std::vector<std::string> names;
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DIR* entries = listing >= 0 ? ::fdopendir(listing) : nullptr) {
        while (const dirent* entry = ::readdir(entries))
            if (isRandomName(entry->d_name, prefix, suffix) ||
                (oneName && std::string_view(entry->d_name) == oneName))
                names.emplace_back(entry->d_name);
        ::closedir(entries);
    } else {
        if (listing >= 0)
            ::close(listing);
        // A folder that cannot be listed still lets oneName be checked by name.
        if (oneName)
            names.emplace_back(oneName);
    }
    const auto now = std::chrono::system_clock::now();
    for (const std::string& name : names) {
        struct stat st {};
        // AT_SYMLINK_NOFOLLOW together with S_ISREG leaves links and their targets alone. A file
        // last written 9 minutes ago stays and one written 10 minutes ago goes; a modification
        // time in the future gives a negative age, so that file stays.
        if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
            now - std::chrono::system_clock::from_time_t(st.st_mtime) >= kStaleAfter)
            ::unlinkat(folder, name.c_str(), 0);
    }
}

bool setUnnamedFiles(bool available) {
    const bool previous = unnamedFiles;
    unnamedFiles = available;
    return previous;
}

} // namespace sys
