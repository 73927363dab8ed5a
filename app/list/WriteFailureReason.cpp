#include "list/WriteFailureReason.h"

#include "PathBytes.h"
#include "Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr qint64 kTag1Size = 128;

// The major version of the ID3v2 tag the file begins with; 0 without one. Opened without
// blocking, so that a pipe put in the file's place cannot hold the program.
int id3v2MajorVersion(const QByteArray& name) {
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return 0;
    struct stat st {};
    unsigned char header[10] = {};
    const bool read = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                      ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
    ::close(fd);
    return read && std::memcmp(header, "ID3", 3) == 0 ? header[3] : 0;
}

QString tagReason(const QByteArray& name) {
    const int major = id3v2MajorVersion(name);
    if (major == 2 || major == 4)
        return QStringLiteral("Súbor má ID3 Tag verzie 2.%1. Melvora číta a zapisuje len verziu "
                              "2.3 a tag inej verzie neprepíše. Na stránke ID3V2 ho môžete "
                              "zmazať príkazom \"Odstraniť ID3: Tag2\" (jeho obsah sa stratí); "
                              "potom sa uloží nový tag verzie 2.3.")
            .arg(major);
    return QStringLiteral("ID3 Tag súboru je poškodený, Melvora ho neprepíše.");
}

bool allowed(const char* path, int mode) {
    return ::faccessat(AT_FDCWD, path, mode, AT_EACCESS) == 0;
}

} // namespace

QString WriteFailureReason(const QString& path, int version, TTagStatus status) {
    const QByteArray name = platform::encodePath(path);
    if (status == tsBadTag)
        return tagReason(name);

    const QString noRights = QStringLiteral("Nemáte oprávnenie zapisovať do tohto súboru.");
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return errno == EACCES ? noRights : QStringLiteral("Súbor už neexistuje.");
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("Súbor už neexistuje.");
    // A rewrite makes the new file in the folder of the file a link leads to.
    const std::string folder = paths::folderOf(paths::resolved(name.toStdString()));
    struct statvfs fs {};
    const bool spaceKnown = ::statvfs(folder.c_str(), &fs) == 0;
    if (spaceKnown && (fs.f_flag & ST_RDONLY))
        return QStringLiteral("Súborový systém je len na čítanie.");
    // The tag library writes the user's own files whatever their mode, another user's only when
    // the mode lets the user write them.
    const bool own = st.st_uid == ::geteuid();
    if (!allowed(name.constData(), R_OK) || (!own && !allowed(name.constData(), W_OK)))
        return noRights;
    if (version == 2 && !allowed(folder.c_str(), W_OK | X_OK))
        return QStringLiteral("Nemáte oprávnenie zapisovať do priečinka, v ktorom súbor je.");
    // An ID3v2 rewrite needs room for a whole copy of the file, an ID3v1 tag for its block.
    const qint64 needed = version == 2 ? qint64(st.st_size) : kTag1Size;
    if (spaceKnown && qint64(fs.f_bavail) * qint64(fs.f_frsize) < needed)
        return QStringLiteral("Na disku nie je dosť miesta.");
    return {};
}

QString WriteFailureMessage(const QString& path, const QString& reason) {
    QString text =
        QStringLiteral("Súbor ") + platform::shownPath(path) + QStringLiteral(" sa nedá uložiť.");
    if (!reason.isEmpty())
        text += QStringLiteral("\r\r") + reason;
    return text;
}
