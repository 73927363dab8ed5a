/*
 * Gives tests their own file systems: a tmpfs, an ext4 image on a loop device or an exFAT image
 * through FUSE, mounted at "mnt" under a given folder. Each step of the constructor records why in
 * why_ and stops when it fails, so mounted() and dir() are set only on full success. The
 * destructor undoes as much as was done: unmount, detach the loop device, remove the mount point
 * and the image. run() starts the external tools without a shell. aclReadableBy builds an ACL
 * value byte by byte, and AttributeFolder falls back to an ext4 mount when the folder's file
 * system keeps no user attributes or ACLs.
 */
#include "ScratchMount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

// Runs a program with arguments, no shell; its standard output, without the last line break,
// or nothing when it failed.
bool run(const std::vector<std::string>& args, std::string* output = nullptr) {
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the executed program; the copy that dup2 makes on
    // descriptor 1 has no such flag, so the write end survives exec as standard output.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        // Standard error and standard input go to /dev/null, so tool messages stay out of the
        // captured output and no tool waits on the terminal.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 2);
        ::dup2(null, 0);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        // execvp needs the argument list to end in a null pointer.
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buffer[256];
    ssize_t n;
    // End of file comes only once every write end is closed: the parent's own copy is closed just
    // above, and the child's closes when it exits.
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // All trailing line breaks are removed: "/dev/loop3\n" becomes "/dev/loop3".
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (output)
        *output = text;
    // Success means a normal exit with status 0; a program that could not be executed exits with
    // 127 and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Little-endian: 0x1234 is written as the byte 0x34, then 0x12.
void put16(std::string& bytes, uint16_t value) {
    bytes += char(value & 0xFF);
    bytes += char(value >> 8);
}

// The low 16 bits go first, so the 32 bits are little-endian as a whole.
void put32(std::string& bytes, uint32_t value) {
    put16(bytes, uint16_t(value & 0xFFFF));
    put16(bytes, uint16_t(value >> 16));
}

} // namespace

ScratchMount::ScratchMount(const std::string& base, Kind kind, uint64_t size) {
    // A slash is added unless base is empty or already ends in one; with an empty base the paths
    // are the relative "mnt" and "image".
    const std::string folder = base.empty() || base.back() == '/' ? base : base + "/";
    point_ = folder + "mnt";
    image_ = folder + "image";
    // When the mount point cannot be made, point_ is cleared so the destructor removes no folder
    // it did not make.
    if (::mkdir(point_.c_str(), 0755) != 0) {
        why_ = "cannot make the mount point " + point_;
        point_.clear();
        return;
    }
    switch (kind) {
    case Kind::Tmpfs:
        // The size is given in bytes, for example "size=1048576,mode=0755".
        if (::mount("tmpfs", point_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                    ("size=" + std::to_string(size) + ",mode=0755").c_str()) != 0) {
            why_ =
                std::string("cannot mount a tmpfs (mounting needs root): ") + std::strerror(errno);
            return;
        }
        break;
    case Kind::Ext4:
        // No blocks kept for root: the tests run as root and must see the disk as others do.
        if (!makeImage(size, {"mkfs.ext4", "-q", "-F", "-m", "0"}))
            return;
        // The mount tool sets up the loop device itself, so no loop device needs to be recorded
        // for ext4.
        if (!run({"mount", "-t", "ext4", "-o", "loop", image_, point_})) {
            why_ = "cannot mount an ext4 image on a loop device (needs root and a free loop "
                   "device)";
            return;
        }
        break;
    case Kind::ExfatFuse:
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            why_ = "this machine has no /dev/fuse";
            return;
        }
        if (!makeImage(size, {"mkfs.exfat"}))
            return;
        // As root, exfat-fuse wants a block device.
        if (!run({"losetup", "--find", "--show", image_}, &loop_) || loop_.empty()) {
            why_ = "no free loop device";
            loop_.clear();
            return;
        }
        if (!run({"mount.exfat-fuse", loop_, point_})) {
            why_ = "mount.exfat-fuse failed (exfat-fuse, fuse3)";
            return;
        }
        break;
    }
    // Reached only when every step of the chosen kind has succeeded; on any earlier return dir_
    // stays empty and mounted_ false.
    dir_ = point_ + "/";
    mounted_ = true;
}

ScratchMount::~ScratchMount() {
    // A plain unmount is tried first, then fusermount3 for a FUSE mount, and a lazy detach as the
    // last resort.
    if (mounted_ && ::umount(point_.c_str()) != 0 && !run({"fusermount3", "-u", point_}))
        ::umount2(point_.c_str(), MNT_DETACH);
    // The loop device is detached only after the unmount, since a mounted device is busy.
    if (!loop_.empty())
        run({"losetup", "-d", loop_});
    // The mount point is removed only after the unmount above.
    if (!point_.empty())
        ::rmdir(point_.c_str());
    ::unlink(image_.c_str());
}

bool ScratchMount::makeImage(uint64_t size, std::vector<std::string> mkfs) {
    const int fd = ::open(image_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // ftruncate extends the new, empty file to size bytes without writing them; a failed open or
    // resize both count as failure.
    const bool sized = fd >= 0 && ::ftruncate(fd, off_t(size)) == 0;
    if (fd >= 0)
        ::close(fd);
    if (!sized) {
        why_ = "cannot make the image file " + image_;
        return false;
    }
    // The tool's name is kept for the message before the image path is appended.
    const std::string tool = mkfs[0];
    mkfs.push_back(image_);
    if (!run(mkfs)) {
        why_ = "cannot make a file system with " + tool + " (is it installed?)";
        return false;
    }
    return true;
}

std::string aclReadableBy(uid_t housemate) {
    constexpr uint32_t kNoId = 0xFFFFFFFF;
    std::string value;
    put32(value, 2); // the format's version
    const struct {
        uint16_t tag;
        uint16_t permissions;
        uint32_t id;
    } entries[] = {
        {0x01, 6, kNoId},     // the owner: read and write
        {0x02, 4, housemate}, // the housemate: read
        {0x04, 4, kNoId},     // the group: read
        {0x10, 4, kNoId},     // the mask: read
        {0x20, 0, kNoId},     // others: nothing
    };
    // Each entry adds 8 bytes after the 4-byte version, so five entries make 44 bytes.
    for (const auto& e : entries) {
        put16(value, e.tag);
        put16(value, e.permissions);
        put32(value, e.id);
    }
    return value;
}

std::map<std::string, std::string> extendedAttributes(const std::string& path) {
    std::map<std::string, std::string> attributes;
    std::string names(65536, '\0');
    // The names come back separated by NUL bytes; on failure llistxattr returns -1 and the loop
    // never runs.
    const ssize_t size = ::llistxattr(path.c_str(), names.data(), names.size());
    // at moves past the next NUL, to the start of the following name.
    for (size_t at = 0; size > 0 && at < size_t(size); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        std::string value(65536, '\0');
        const ssize_t n = ::lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        // A value that cannot be read is kept as an empty string.
        value.resize(n < 0 ? 0 : size_t(n));
        attributes[name] = value;
    }
    return attributes;
}

namespace {

// Whether the file system of a folder keeps user extended attributes and POSIX ACLs, tried on
// a file made and removed there; when not, why.
bool keepsAttributes(const std::string& folder, std::string* why) {
    const std::string probe = folder + (folder.ends_with("/") ? "" : "/") + ".attributes-probe";
    // O_EXCL makes the probe fail when a file of that name is already there.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0640);
    if (fd < 0) {
        *why = "cannot make a file in " + folder;
        return false;
    }
    const std::string acl = aclReadableBy(4321);
    // Both attributes are tried on the open descriptor, before the probe is closed and removed.
    const bool user = ::fsetxattr(fd, "user.melvora.probe", "x", 1, 0) == 0;
    const bool acls = ::fsetxattr(fd, "system.posix_acl_access", acl.data(), acl.size(), 0) == 0;
    ::close(fd);
    ::unlink(probe.c_str());
    // When both fail, the message names the user extended attributes.
    if (!user || !acls)
        *why = "the file system of " + folder + " keeps no " +
               (user ? "POSIX ACLs" : "user extended attributes");
    return user && acls;
}

} // namespace

AttributeFolder::AttributeFolder(const std::string& base) {
    const std::string folder = base.ends_with("/") ? base : base + "/";
    std::string whyNot;
    // When base's own file system keeps both kinds of attribute, it is used as is and nothing is
    // mounted.
    if (keepsAttributes(folder, &whyNot)) {
        dir_ = folder;
        return;
    }
    // 32 << 20 is 33554432 bytes, an ext4 image of 32 MiB made inside the folder.
    mount_ = std::make_unique<ScratchMount>(folder, ScratchMount::Kind::Ext4, 32 << 20);
    if (mount_->mounted())
        dir_ = mount_->dir();
    else
        why_ = whyNot + ", and " + mount_->why();
}
