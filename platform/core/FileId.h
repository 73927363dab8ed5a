#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

namespace sys {

// A file by its device and inode: two paths name one file when their ids are equal, whatever
// links, bind mounts or letter case lead to it.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
    // An order for sets of files. Not <=>: moc, which reads the window headers that include
    // this one, fails on <compare>.
    bool operator<(const FileId& other) const {
        return device != other.device ? device < other.device : inode < other.inode;
    }
};

inline FileId idOf(const struct stat& st) {
    return {st.st_dev, st.st_ino};
}

// The id of the file a path leads to, symbolic links followed; none when nothing is there.
std::optional<FileId> idOf(const char* path);
inline std::optional<FileId> idOf(const std::string& path) {
    return idOf(path.c_str());
}

} // namespace sys
