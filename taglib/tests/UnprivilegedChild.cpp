#include "UnprivilegedChild.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

namespace unprivileged {

namespace {

// The child's exit status when it could not take the identity.
constexpr int kCannotDrop = 77;

// In the child: sheds root's groups, then group and user ids for good (real, effective and
// saved), which clears every capability. Empty on success, else what failed.
std::string dropPrivileges() {
    if (!runningAsRoot())
        return {};
    const gid_t gid = childGid();
    const uid_t uid = childUid();
    if (::setgroups(0, nullptr) != 0)
        return std::string("setgroups: ") + std::strerror(errno);
    if (::setresgid(gid, gid, gid) != 0)
        return std::string("setresgid: ") + std::strerror(errno);
    if (::setresuid(uid, uid, uid) != 0)
        return std::string("setresuid: ") + std::strerror(errno);
    if (::geteuid() == 0 || ::setresuid(0, 0, 0) == 0)
        return "root could be regained";
    return {};
}

// Forks; the child drops its privileges and runs body, the parent waits. The exit status of
// the child, or -1 (and a description) when it did not end normally.
int forkAndWait(const std::function<int()>& body, std::string* how) {
    std::fflush(nullptr); // nothing buffered is written twice
    const pid_t pid = ::fork();
    if (pid < 0) {
        *how = std::string("fork: ") + std::strerror(errno);
        return -1;
    }
    if (pid == 0) {
        const std::string failed = dropPrivileges();
        if (!failed.empty()) {
            std::fprintf(stderr, "%s\n", failed.c_str());
            std::fflush(nullptr);
            ::_exit(kCannotDrop);
        }
        const int status = body();
        std::fflush(nullptr);
        ::_exit(status);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) {
            *how = std::string("waitpid: ") + std::strerror(errno);
            return -1;
        }
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    *how = WIFSIGNALED(status)
               ? "the child was killed by signal " + std::to_string(WTERMSIG(status))
               : "the child ended abnormally";
    return -1;
}

int failedParts(const ::testing::TestResult& result) {
    int failed = 0;
    for (int i = 0; i < result.total_part_count(); ++i)
        failed += result.GetTestPartResult(i).failed() ? 1 : 0;
    return failed;
}

} // namespace

bool runningAsRoot() {
    return ::geteuid() == 0;
}

uid_t childUid() {
    return runningAsRoot() ? kChildId : ::geteuid();
}

gid_t childGid() {
    return runningAsRoot() ? kChildId : ::getegid();
}

bool available(std::string* why) {
    static std::string reason;
    static const bool works = [] {
        std::string how;
        const int status = forkAndWait([] { return 0; }, &how);
        if (status == 0)
            return true;
        reason = status == kCannotDrop
                     ? "cannot run a child as the unprivileged user " + std::to_string(kChildId) +
                           " (setresuid refused, e.g. a user namespace without that id)"
                     : "cannot run a child process: " + how;
        return false;
    }();
    if (why)
        *why = reason;
    return works;
}

void giveToChild(const std::string& path) {
    if (runningAsRoot() && ::chown(path.c_str(), childUid(), childGid()) != 0)
        ADD_FAILURE() << "cannot hand " << path << " to the child: " << std::strerror(errno);
}

::testing::AssertionResult runAsChild(const std::function<void()>& body) {
    std::string how;
    const int status = forkAndWait(
        [&] {
            // Failures the test had before the fork are not the child's.
            const ::testing::TestResult& result =
                *::testing::UnitTest::GetInstance()->current_test_info()->result();
            const int before = failedParts(result);
            try {
                body();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the child threw: " << e.what();
            } catch (...) {
                ADD_FAILURE() << "the child threw";
            }
            return failedParts(result) > before ? 1 : 0;
        },
        &how);
    if (status == 0)
        return ::testing::AssertionSuccess();
    if (status == kCannotDrop)
        return ::testing::AssertionFailure() << "the child could not drop its privileges";
    if (status < 0)
        return ::testing::AssertionFailure() << how;
    return ::testing::AssertionFailure() << "the unprivileged child's checks failed (above)";
}

} // namespace unprivileged
