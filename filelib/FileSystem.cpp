#include "FileSystem.h"

#include <cerrno>
#include <system_error>

namespace brackwel {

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
