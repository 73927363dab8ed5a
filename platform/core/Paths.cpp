/*
 * Splits, resolves and locates paths by plain string work on "/" and by the system calls getcwd,
 * realpath and readlink.
 */
#include "Paths.h"

#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace paths {

std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash != std::string::npos)
        return path.substr(0, slash + 1);
    char buffer[PATH_MAX];
    // When getcwd fails, the relative "./" names the current folder.
    if (!::getcwd(buffer, sizeof buffer))
        return "./";
    std::string cwd = buffer;
    if (cwd.empty() || cwd.back() != '/')
        cwd += '/';
    return cwd;
}

std::string nameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string resolved(const std::string& path) {
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string result = real;
    // realpath with a null buffer allocates the result, which free releases.
    std::free(real);
    return result;
}

std::string programFolder() {
    char buffer[PATH_MAX];
    // readlink writes no terminating NUL, so its count n gives the length. On failure,
    // folderOf("") yields the current folder.
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return folderOf("");
    return folderOf(std::string(buffer, size_t(n)));
}

} // namespace paths
