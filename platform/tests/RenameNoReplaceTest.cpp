// The rename that never replaces, on a file system with RENAME_NOREPLACE, on one without it
// (the hard link and unlink) and on one without either, by paths and relative to an open
// folder.
#include "RenameNoReplace.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file system without RENAME_NOREPLACE answers EINVAL; FUSE exFAT refuses links with EPERM.
int withoutNoReplace(int, const char*, int, const char*, unsigned) {
    errno = EINVAL;
    return -1;
}
int withoutLinks(int, const char*, int, const char*, int) {
    errno = EPERM;
    return -1;
}

// The stand-in calls for one test, the system's again afterwards.
struct StandIn {
    explicit StandIn(sys::RenameCalls calls) : previous(sys::setRenameCalls(calls)) {}
    ~StandIn() { sys::setRenameCalls(previous); }
    sys::RenameCalls previous;
};

class RenameNoReplaceTest : public ::testing::Test {
protected:
    std::string file(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir_ + name, std::ios::binary) << bytes;
        return name;
    }
    std::string bytesOf(const std::string& name) const {
        std::ifstream in(dir_ + name, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : "<missing>";
    }
    bool exists(const std::string& name) const { return fs::exists(dir_ + name); }

    ScratchFolder scratch_;
    const std::string& dir_ = scratch_.path();
};

TEST_F(RenameNoReplaceTest, MovesToAFreeNameAndNeverReplaces) {
    const int folder = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const struct {
        const char* what;
        sys::RenameCalls calls;
        // renameNoReplace's answer to a free name where renameUnlessTaken renames.
        int freeName;
    } systems[] = {
        {"the system's calls", {}, 0},
        {"no RENAME_NOREPLACE", {&withoutNoReplace, nullptr}, 0},
        {"neither call", {&withoutNoReplace, &withoutLinks}, ENOTSUP},
    };
    for (const auto& system : systems) {
        const StandIn standIn(system.calls);
        for (const bool unlessTaken : {false, true}) {
            for (const bool byFolder : {false, true}) {
                SCOPED_TRACE(testing::Message() << system.what << ", unless taken: " << unlessTaken
                                                << ", by folder: " << byFolder);
                const auto rename = [&](const std::string& from, const std::string& to) {
                    const auto call =
                        unlessTaken ? static_cast<int (*)(int, const char*, int, const char*)>(
                                          sys::renameUnlessTaken)
                                    : static_cast<int (*)(int, const char*, int, const char*)>(
                                          sys::renameNoReplace);
                    return byFolder ? call(folder, from.c_str(), folder, to.c_str())
                                    : call(AT_FDCWD, (dir_ + from).c_str(), AT_FDCWD,
                                           (dir_ + to).c_str());
                };
                const std::string a = file("a.mp3", "A");
                const std::string b = file("b.mp3", "B");
                // Names are the file system's bytes: no letter is lost on the way.
                const std::string c = "Čaj o piatej.mp3";
                // Where neither call exists, renameNoReplace cannot even tell a taken name.
                const int unsupported = unlessTaken ? 0 : system.freeName;
                EXPECT_EQ(rename(a, b), unsupported ? unsupported : EEXIST);
                EXPECT_EQ(bytesOf(a), "A");
                EXPECT_EQ(bytesOf(b), "B");
                const int renamed = unsupported;
                EXPECT_EQ(rename(a, c), renamed);
                EXPECT_EQ(exists(a), renamed != 0);
                EXPECT_EQ(bytesOf(c), renamed == 0 ? "A" : "<missing>");
                if (renamed != 0)
                    fs::rename(dir_ + a, dir_ + c);
                EXPECT_EQ(rename(a, "d.mp3"), unsupported ? unsupported : ENOENT);
                EXPECT_FALSE(exists("d.mp3"));
                EXPECT_EQ(rename(c, "no/such/e.mp3"), unsupported ? unsupported : ENOENT);
                EXPECT_EQ(bytesOf(c), "A");
                fs::remove(dir_ + b);
                fs::remove(dir_ + c);
            }
        }
    }
    ::close(folder);
}

} // namespace
