// The rename that never replaces, on a file system with RENAME_NOREPLACE and on one without
// it (the hard link and unlink), by paths and relative to an open folder.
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

// A file system without RENAME_NOREPLACE answers EINVAL.
int withoutNoReplace(int, const char*, int, const char*, unsigned) {
    errno = EINVAL;
    return -1;
}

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
    for (sys::RenameAtCall call : {sys::RenameAtCall(nullptr), &withoutNoReplace}) {
        for (const bool byFolder : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << "stand-in: " << (call != nullptr) << ", by folder: " << byFolder);
            const auto rename = [&](const std::string& from, const std::string& to) {
                return byFolder
                           ? sys::renameNoReplace(folder, from.c_str(), folder, to.c_str(), call)
                           : sys::renameNoReplace(AT_FDCWD, (dir_ + from).c_str(), AT_FDCWD,
                                                  (dir_ + to).c_str(), call);
            };
            const std::string a = file("a.mp3", "A");
            const std::string b = file("b.mp3", "B");
            // Names are the file system's bytes: no letter is lost on the way.
            const std::string c = "Čaj o piatej.mp3";
            EXPECT_EQ(rename(a, b), EEXIST);
            EXPECT_EQ(bytesOf(a), "A");
            EXPECT_EQ(bytesOf(b), "B");
            EXPECT_EQ(rename(a, c), 0);
            EXPECT_FALSE(exists(a));
            EXPECT_EQ(bytesOf(c), "A");
            EXPECT_EQ(rename(a, "d.mp3"), ENOENT);
            EXPECT_FALSE(exists("d.mp3"));
            EXPECT_EQ(rename(c, "no/such/e.mp3"), ENOENT);
            EXPECT_EQ(bytesOf(c), "A");
            fs::remove(dir_ + b);
            fs::remove(dir_ + c);
        }
    }
    ::close(folder);
}

} // namespace
