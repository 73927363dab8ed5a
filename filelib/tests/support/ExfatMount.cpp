/*
 * Builds a 64 MB exFAT image under base, attaches it to a loop device and mounts it through
 * exfat-fuse, stopping at the first step that fails and naming it in why_. Each step runs an
 * outside tool through run, which forks and execs it without a shell and can hand back its
 * standard output. The destructor undoes only what took effect: it unmounts when mounted_ is set
 * and detaches loop_ whenever losetup gave one.
 */
#include "ExfatMount.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// Runs a program with arguments, no shell; its standard output, without the last line break,
// or nothing when it failed.
bool run(std::initializer_list<std::string> args, std::string* output = nullptr) {
    // With O_CLOEXEC, both pipe ends close in the child at exec; only the copy that dup2 puts on
    // descriptor 1 survives as the tool's output.
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        // Standard error and input go to /dev/null, so tool messages are dropped and no tool can
        // wait on input.
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 2);
        ::dup2(null, 0);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    // The parent closed its write end, so read sees end of file once the child's copy is gone.
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Losetup's "/dev/loop3\n", for example, becomes "/dev/loop3".
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (output)
        *output = text;
    // Output is stored even on failure; a signal or exec failure (status 127) counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

ExfatMount::ExfatMount(const std::string& base) {
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        why_ = "this machine has no /dev/fuse";
        return;
    }
    image_ = base + "exfat.img";
    const std::string point = base + "mnt";
    // Mkdir fails when the folder already exists, so each base holds one mount.
    if (::mkdir(point.c_str(), 0755) != 0) {
        why_ = "cannot make the mount point";
        return;
    }
    if (!run({"truncate", "-s", "64M", image_}) || !run({"mkfs.exfat", image_})) {
        why_ = "cannot make an exFAT image (exfatprogs: mkfs.exfat)";
        return;
    }
    // As root, exfat-fuse wants a block device.
    if (!run({"losetup", "--find", "--show", image_}, &loop_) || loop_.empty()) {
        // Run fills loop_ even on failure; clearing it stops the destructor detaching that text.
        why_ = "no free loop device";
        loop_.clear();
        return;
    }
    // A failed mount leaves loop_ set, so the destructor still detaches it.
    if (!run({"mount.exfat-fuse", loop_, point})) {
        why_ = "mount.exfat-fuse failed (exfat-fuse, fuse3)";
        return;
    }
    dir_ = point + "/";
    mounted_ = true;
}

ExfatMount::~ExfatMount() {
    // Fusermount3 -u is tried only when umount fails.
    if (mounted_ && !run({"umount", dir_}))
        run({"fusermount3", "-u", dir_});
    if (!loop_.empty())
        run({"losetup", "-d", loop_});
}
