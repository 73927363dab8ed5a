#include "FileSystem.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace brackwel {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    if (this != &other) {
        reset();
        fd_ = other.release();
    }
    return *this;
}

int UniqueFd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void UniqueFd::reset() {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

std::string reasonOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return "Na disku nie je dosť miesta.";
    case EACCES:
    case EPERM:
        return "Na túto operáciu nemáte oprávnenie.";
    case EROFS:
        return "Súborový systém je len na čítanie.";
    case ENOENT:
        return "Súbor alebo priečinok neexistuje.";
    case ENAMETOOLONG:
        return "Meno súboru je príliš dlhé.";
    case EIO:
    case EUCLEAN:
        return "Chyba súborového systému.";
    case EFBIG:
        // FAT32 players and phones take no file of 4 GiB.
        return "Súbor je pre tento súborový systém príliš veľký.";
    default:
        return std::generic_category().message(error);
    }
}

} // namespace brackwel
