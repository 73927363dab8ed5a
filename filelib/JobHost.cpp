#include "JobHost.h"

#include <sys/statvfs.h>

#include <limits>

namespace brackwel {

int64_t JobHost::freeSpace(const std::string& folder) {
    struct statvfs fs {};
    if (::statvfs(folder.c_str(), &fs) != 0)
        return -1;
    // What an unprivileged writer may use; capped instead of overflowing.
    const unsigned __int128 bytes = static_cast<unsigned __int128>(fs.f_bavail) * fs.f_frsize;
    const auto most = static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max());
    return bytes > most ? std::numeric_limits<int64_t>::max() : int64_t(bytes);
}

} // namespace brackwel
