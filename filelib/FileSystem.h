#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <optional>
#include <string>

// The few file-system facts and calls the jobs share.
namespace brackwel {

// A file by its device and inode: two paths name one file when their ids are equal, whatever
// links, bind mounts or letter case lead to it.
struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;
    bool operator==(const FileId&) const = default;
};

inline FileId idOf(const struct stat& st) {
    return {st.st_dev, st.st_ino};
}

// The id of the file a path leads to, symbolic links followed; none when nothing is there.
std::optional<FileId> idOf(const std::string& path);

// A file descriptor closed with its owner.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd() { reset(); }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release();
    void reset();

private:
    int fd_ = -1;
};

// The system's text for an errno value.
std::string reasonOf(int error);

} // namespace brackwel
