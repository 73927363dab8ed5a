/*
 * Decides whether a module file may be loaded by checking who owns and who can write the file and
 * its folders. problemOf classifies one stat result against the running user, and consults an
 * Accounts database only for group write, through isPrivateGroupOf. reasonFor turns a
 * classification into the manager's message. UntrustedReason applies that to the resolved file,
 * its folder and the given name's folder, and returns the first non-empty reason.
 */
#include "modulehost/ModuleTrust.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <vector>

namespace moduletrust {
namespace {

class SystemAccounts : public Accounts {
public:
    std::optional<User> user(uid_t uid) const override {
        std::vector<char> buffer(bufferSize(_SC_GETPW_R_SIZE_MAX));
        struct passwd entry {};
        struct passwd* found = nullptr;
        // A failing lookup or an unknown uid gives no user, which isPrivateGroupOf treats as no
        // private group.
        if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
            return std::nullopt;
        return User{QString::fromLocal8Bit(found->pw_name), found->pw_gid};
    }

    std::optional<Group> group(gid_t gid) const override {
        std::vector<char> buffer(bufferSize(_SC_GETGR_R_SIZE_MAX));
        for (;;) {
            struct group entry {};
            struct group* found = nullptr;
            const int error = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found);
            // ERANGE means the entry, for example a long member list, does not fit: the buffer
            // doubles and the call repeats until it reaches 1 << 24 bytes, after which the error
            // gives no group.
            if (error == ERANGE && buffer.size() < (1u << 24)) {
                buffer.resize(buffer.size() * 2);
                continue;
            }
            if (error != 0 || !found)
                return std::nullopt;
            Group result{QString::fromLocal8Bit(found->gr_name), {}};
            for (char** member = found->gr_mem; member && *member; ++member)
                result.members.append(QString::fromLocal8Bit(*member));
            return result;
        }
    }

    QList<uid_t> primaryMembers(gid_t gid) const override {
        // getpwent walks one shared cursor.
        static std::mutex walking;
        const std::lock_guard<std::mutex> lock(walking);
        QList<uid_t> users;
        ::setpwent();
        while (const struct passwd* entry = ::getpwent()) {
            if (entry->pw_gid == gid)
                users.append(entry->pw_uid);
        }
        ::endpwent();
        return users;
    }

private:
    static size_t bufferSize(int name) {
        const long size = ::sysconf(name);
        // sysconf gives -1 when the system sets no limit; 16384 bytes are used then.
        return size > 0 ? size_t(size) : 16384;
    }
};

} // namespace

const Accounts& systemAccounts() {
    static const SystemAccounts accounts;
    return accounts;
}

bool isPrivateGroupOf(uid_t owner, gid_t group, const Accounts& accounts) {
    const std::optional<Accounts::User> user = accounts.user(owner);
    // The group must be the owner's primary group; a group the owner merely belongs to never
    // counts.
    if (!user || user->group != group)
        return false;
    const std::optional<Accounts::Group> entry = accounts.group(group);
    if (!entry || entry->name != user->name)
        return false;
    // Any listed member other than the owner, or any other user whose primary group this is, makes
    // the group shared.
    for (const QString& member : entry->members) {
        if (member != user->name)
            return false;
    }
    for (const uid_t uid : accounts.primaryMembers(group)) {
        if (uid != owner)
            return false;
    }
    return true;
}

Problem problemOf(const Entry& entry, uid_t runner, const Accounts& accounts) {
    // Root-owned entries pass this test for any runner.
    if (entry.owner != runner && entry.owner != 0)
        return Problem::OtherOwner;
    // World write is refused even with the sticky bit: mode 01777 gives OthersWrite.
    if (entry.mode & S_IWOTH)
        return Problem::OthersWrite;
    if ((entry.mode & S_IWGRP) && !isPrivateGroupOf(entry.owner, entry.group, accounts))
        return Problem::OthersWrite;
    return Problem::None;
}

namespace {

// Empty when only the running user (or root) can change the entry.
QString reasonFor(const QString& path, bool folder, const Accounts& accounts) {
    struct stat st {};
    // stat follows links; an entry it cannot read gives no reason here.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    const QString shown = QDir::toNativeSeparators(path);
    switch (problemOf({st.st_uid, st.st_gid, st.st_mode}, ::geteuid(), accounts)) {
    case Problem::None:
        return QString();
    case Problem::OtherOwner:
        return folder ? QStringLiteral("Modul sa nenačíta: priečinok %1 patrí inému používateľovi.")
                            .arg(shown)
                      : QStringLiteral("Modul sa nenačíta: súbor patrí inému používateľovi.");
    case Problem::OthersWrite:
        break;
    }
    return folder
               ? QStringLiteral("Modul sa nenačíta: do priečinka %1 môžu zapisovať aj iní "
                                "používatelia.")
                     .arg(shown)
               : QStringLiteral("Modul sa nenačíta: do súboru môžu zapisovať aj iní používatelia.");
}

} // namespace

QString UntrustedReason(const QString& path, const Accounts& accounts) {
    const QFileInfo given(path);
    const QString file = given.canonicalFilePath();
    if (file.isEmpty())
        return QString();
    const QString folder = QFileInfo(file).path();
    // folder is where the resolved file lies, and linkFolder is where the given name lies,
    // resolved too. For a link Moduls/tools.mdm naming open/real.mdm, folder is open and
    // linkFolder is Moduls, so both are checked; without a link they are equal and the third check
    // is skipped.
    const QString linkFolder = QFileInfo(given.absolutePath()).canonicalFilePath();
    // The file is judged before its folders, so a file fault is reported even when a folder is
    // open as well.
    for (const QString& reason :
         {reasonFor(file, false, accounts), reasonFor(folder, true, accounts),
          linkFolder.isEmpty() || linkFolder == folder ? QString()
                                                       : reasonFor(linkFolder, true, accounts)}) {
        if (!reason.isEmpty())
            return reason;
    }
    return QString();
}

} // namespace moduletrust
