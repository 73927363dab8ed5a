#pragma once

#include <string>

// The few file-system helpers the jobs share.
namespace brackwel {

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

// Why a file operation failed, for a message box: Slovak words for the common errno values,
// the system's text for the others.
std::string reasonOf(int error);

} // namespace brackwel
