/*
 * Turns an errno value into the text of a failure message for a file operation. For a target whose
 * name holds a character that FAT or exFAT refuses, it names that character class instead of the
 * error.
 */
#include "FileSystem.h"

#include "Paths.h"

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <sys/stat.h>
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

std::string reasonForTarget(int error, const std::string& target) {
    // Only "does not exist" and "invalid" can hide a refused name; any other error is reported as
    // such.
    if (error != ENOENT && error != EINVAL)
        return reasonOf(error);
    const std::string name = paths::nameOf(target);
    const bool refused = std::any_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 ||
               std::string_view("\\:*?\"<>|").find(c) != std::string_view::npos;
    });
    struct stat folder {};
    // If the target's folder is missing or is not a folder, that explains ENOENT better than the
    // name does.
    if (!refused || ::stat(paths::folderOf(target).c_str(), &folder) != 0 ||
        !S_ISDIR(folder.st_mode))
        return reasonOf(error);
    return "Názov súboru obsahuje znak, ktorý súborový systém cieľového priečinka nedovoľuje "
           "(\\ : * ? \" < > | alebo riadiaci znak), ako na USB kľúčoch, pamäťových kartách a "
           "v prehrávačoch. Súbor premenujte a skúste to znova.";
}

} // namespace brackwel
