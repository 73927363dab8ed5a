#pragma once

#include <QList>
#include <QString>

#include <optional>

#include <sys/types.h>

// Whether code in a module file may run in this process. Only when neither the file nor the
// folder it lies in (nor, for a symbolic link, the folder of the file it names) can be changed
// by a user other than the one running the program or root: world-writable, owned by another
// user, or group-writable for a group that is not the owner's private group, is refused. Code
// another user can plant must not run here.
namespace moduletrust {

// The user and group database, as far as the rule needs it; tests give a fake.
class Accounts {
public:
    struct User {
        QString name;
        gid_t group; // the primary group
    };
    struct Group {
        QString name;
        QList<QString> members; // the users named in the group entry
    };

    virtual std::optional<User> user(uid_t uid) const = 0;
    virtual std::optional<Group> group(gid_t gid) const = 0;
    // Every user whose primary group this is.
    virtual QList<uid_t> primaryMembers(gid_t gid) const = 0;

protected:
    ~Accounts() = default;
};

// The system's database (getpwuid, getgrgid, the passwd entries).
const Accounts& systemAccounts();

// A user private group: the group of the owner's name that is the owner's primary group, and
// no other user belongs to it (as a member or by its primary group).
bool isPrivateGroupOf(uid_t owner, gid_t group, const Accounts& accounts);

// What is wrong with one entry (a file or folder) for a program run by `runner`; empty when
// only the runner or root can change it.
struct Entry {
    uid_t owner;
    gid_t group;
    mode_t mode;
};
enum class Problem { None, OtherOwner, OthersWrite };
Problem problemOf(const Entry& entry, uid_t runner, const Accounts& accounts);

// Why the module file must not be loaded, as the module manager shows it; empty when it may
// (a file that does not exist is left to the loader).
QString UntrustedReason(const QString& path, const Accounts& accounts = systemAccounts());

} // namespace moduletrust
