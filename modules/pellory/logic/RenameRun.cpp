#include "RenameRun.h"

#include <cerrno>

namespace pellory {

RenameRun::Outcome RenameRun::rename(const QString& from, const QString& to) {
    // Names that differ only in letter case count as one, as the file systems of the design
    // compare them: such a new name is not applied, and the file is never its own target.
    if (from.compare(to, Qt::CaseInsensitive) == 0)
        return Outcome::SameFile;
    // A name that begins with "." hides the file, and ".mp3" alone is no name at all: from
    // empty fields, a file would vanish from the folder's listing.
    if (to.mid(to.lastIndexOf(u'/') + 1).startsWith(u'.'))
        return failed(EINVAL);
    const auto source = files::idOf(from);
    if (!source)
        return failed(errno);

    const int moved = files::moveNoReplace(from, to);
    if (moved == 0) {
        produced_.insert(*source);
        return Outcome::Renamed;
    }
    if (moved != EEXIST)
        return failed(moved);

    const auto existing = files::idOf(to);
    if (existing == source)
        return Outcome::SameFile;
    if (existing && produced_.contains(*existing))
        return failed(EEXIST);

    int32_t answer = remembered_;
    if (answer != 2 && answer != -2) {
        answer = asker_.ask(to);
        remembered_ = answer;
    }
    switch (answer) {
    case 0:
        return Outcome::Cancelled;
    case 1:
    case 2:
        if (const int replaced = files::replaceFile(from, to); replaced != 0)
            return failed(replaced);
        produced_.insert(*source);
        return Outcome::Renamed;
    default:
        return Outcome::Skipped;
    }
}

} // namespace pellory
