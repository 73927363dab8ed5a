/*
 * Finds or makes the folder that holds this user's window sockets and turns a class name into a
 * socket path inside it. A folder is accepted only when lstat shows a real directory owned by the
 * effective user with no group or other bits, and both the XDG_RUNTIME_DIR base and the folder
 * itself are checked.
 */
#include "winmsg/RuntimeFolder.h"

#include <cerrno>
#include <cstdlib>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace winmsg {

namespace {

// A folder that only this user can enter: not a link, owned by the user, no group or other
// permission bits.
bool isPrivateFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & 077) == 0;
}

std::optional<std::string> privateFolder(const std::string& path, bool create) {
    // EEXIST is accepted because the check below decides whether an existing folder may be used.
    if (create && ::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!isPrivateFolder(path))
        return std::nullopt;
    return path;
}

} // namespace

std::optional<std::string> runtimeFolder(bool create) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && isPrivateFolder(runtime)) {
        std::string base = runtime;
        if (base.back() != '/')
            base += '/';
        return privateFolder(base + "melvora-winmsg", create);
    }
    return privateFolder("/tmp/melvora-winmsg-" + std::to_string(::geteuid()), create);
}

std::optional<std::string> socketPath(const std::string& className, bool create) {
    if (className.empty())
        return std::nullopt;
    auto folder = runtimeFolder(create);
    if (!folder)
        return std::nullopt;
    // Example: "My Class" becomes "My%20Class"; '%' is escaped too, so two different names never
    // share a path.
    static const char hex[] = "0123456789ABCDEF";
    std::string path = *folder + '/';
    for (const unsigned char c : className) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
        if (plain) {
            path += char(c);
        } else {
            path += '%';
            path += hex[c >> 4];
            path += hex[c & 15];
        }
    }
    // The comparison is >= because the path's terminating zero must also fit in sun_path.
    if (path.size() >= sizeof(sockaddr_un::sun_path))
        return std::nullopt;
    return path;
}

} // namespace winmsg
