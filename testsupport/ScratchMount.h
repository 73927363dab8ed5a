#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// A small file system of a test's own, mounted at "mnt" in a folder the test owns (which holds
// its image file too) and taken away with its owner:
// - Tmpfs: in memory, of a given size: a disk that the test can fill;
// - Ext4: an image on a loop device: user extended attributes and POSIX ACLs whatever the
//   scratch folder's file system keeps, and another file system than it;
// - ExfatFuse: exFAT through FUSE (mount.exfat-fuse), as phones and players come.
// Mounting needs root (tests and CI run as root); where it cannot be had, mounted() is false
// and why() says why, for GTEST_SKIP.
class ScratchMount {
public:
    enum class Kind { Tmpfs, Ext4, ExfatFuse };

    // size: the file system's size in bytes.
    ScratchMount(const std::string& base, Kind kind, uint64_t size);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    // The mount point, ending in "/".
    const std::string& dir() const { return dir_; }

private:
    // An image file of size bytes, made into a file system by mkfs (the image's path added).
    bool makeImage(uint64_t size, std::vector<std::string> mkfs);

    std::string image_;
    std::string loop_;
    std::string point_;
    std::string dir_;
    std::string why_;
    bool mounted_ = false;
};

// The value of system.posix_acl_access (or _default) that gives the owner read and write, the
// group and one more user read, and others nothing: mode 0640 with a housemate who may listen.
std::string aclReadableBy(uid_t housemate);

// Every extended attribute of a file (the ACL included), by name; symbolic links not followed.
std::map<std::string, std::string> extendedAttributes(const std::string& path);

// A folder whose file system keeps user extended attributes and POSIX ACLs: base itself when
// its file system does, else an ext4 image mounted in it. ready() is false, with why(), where
// neither can be had.
class AttributeFolder {
public:
    explicit AttributeFolder(const std::string& base);

    bool ready() const { return !dir_.empty(); }
    const std::string& why() const { return why_; }
    // Ends in "/".
    const std::string& dir() const { return dir_; }

private:
    std::string dir_;
    std::string why_;
    // Declared last: unmounted before anything else goes.
    std::unique_ptr<ScratchMount> mount_;
};
