// Writing a whole buffer: going on after a short write, the error that ends it, the write at
// an offset, and a socket whose peer has gone.
#include "WriteAll.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <string>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class WriteAllTest : public ::testing::Test {
protected:
    int create(const char* name) const {
        return ::open((dir_ + name).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }

    ScratchFolder scratch_;
    const std::string& dir_ = scratch_.path();
};

// A file size limit makes the kernel write part of the buffer and refuse the rest: the first
// write is short, the next one fails. The limit holds in a child only.
TEST_F(WriteAllTest, GoesOnAfterAShortWriteAndReportsTheErrorThatStopsIt) {
    const std::string data(10000, 'x');
    for (const bool atOffset : {false, true}) {
        SCOPED_TRACE(atOffset ? "writeAllAt" : "writeAll");
        const int fd = create("limited");
        ASSERT_GE(fd, 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            const int error = atOffset ? sys::writeAllAt(fd, 0, data.data(), data.size())
                                       : sys::writeAll(fd, data.data(), data.size());
            ::_exit(error == EFBIG ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        struct stat st {};
        ASSERT_EQ(::fstat(fd, &st), 0);
        EXPECT_EQ(st.st_size, 4096);
        ::close(fd);
    }
}

TEST_F(WriteAllTest, WritesAtAnOffsetAndLeavesThePositionAlone) {
    const int fd = create("offset");
    ASSERT_GE(fd, 0);
    ASSERT_EQ(sys::writeAll(fd, "0123456789", 10), 0);
    ASSERT_EQ(sys::writeAllAt(fd, 2, "ab", 2), 0);
    EXPECT_EQ(::lseek(fd, 0, SEEK_CUR), 10);
    char back[11] = {};
    ASSERT_EQ(::pread(fd, back, 10, 0), 10);
    EXPECT_STREQ(back, "01ab456789");
    EXPECT_EQ(sys::writeAll(-1, "x", 1), EBADF);
    ::close(fd);
}

// Without MSG_NOSIGNAL the test program would die of SIGPIPE here.
TEST(SendAll, APeerThatHasGoneIsEPIPEAndNoSignal) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    EXPECT_EQ(sys::sendAll(pair[0], "ab", 2), 0);
    char back[2] = {};
    EXPECT_EQ(::recv(pair[1], back, 2, 0), 2);
    ::close(pair[1]);
    EXPECT_EQ(sys::sendAll(pair[0], "ab", 2), EPIPE);
    ::close(pair[0]);
}

} // namespace
