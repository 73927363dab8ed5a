#pragma once

// Runs part of a test in a forked child process as an unprivileged user, so that permission
// bits take effect even when the tests run as root (where a 0444 file opens for writing
// anyway). Needs only POSIX and GoogleTest: any test folder can use it.
//
//     if (std::string why; !unprivileged::available(&why))
//         GTEST_SKIP() << why;
//     unprivileged::giveToChild(dir);
//     const auto asChild = [&] { EXPECT_EQ(...); };
//     EXPECT_TRUE(unprivileged::runAsChild(asChild));

#include <gtest/gtest.h>

#include <sys/types.h>

#include <functional>
#include <string>

namespace unprivileged {

// True when the tests run as root: then the child runs as a fixed user and group of its own
// (kChildId, which owns nothing on the machine), and files of "another user" can be made.
// Otherwise the child runs as the caller itself.
bool runningAsRoot();
inline constexpr uid_t kChildId = 47213;
uid_t childUid();
gid_t childGid();

// Whether a child can take that identity; when not, why (a text for GTEST_SKIP). Tried once.
bool available(std::string* why = nullptr);

// Hands a file or folder to the child's user and group, so that the child can reach and write
// it; does nothing when the tests do not run as root (the child is the caller then).
void giveToChild(const std::string& path);

// Runs body in a forked child as the child's user and waits for it; call it from inside a test
// (its body or its fixture's SetUp), whose result the child's expectations go to. The child prints
// its failed expectations itself; any of them (or a crash) makes the result a failure here. The
// child ends with _exit, so no destructor of the test runs twice.
::testing::AssertionResult runAsChild(const std::function<void()>& body);

} // namespace unprivileged
