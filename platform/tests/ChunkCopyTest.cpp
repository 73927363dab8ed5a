// Copying a file a chunk at a time, in the kernel and through the buffer, from an offset and
// from the source's position.
#include "ChunkCopy.h"

#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

class ChunkCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (size_t i = 0; i < 250000; ++i)
            bytes_ += char('a' + i * 7 % 26);
        std::ofstream(dir_ + "source", std::ios::binary) << bytes_;
    }

    std::string contentOf(const std::string& name) const {
        std::ifstream in(dir_ + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    ScratchFolder scratch_;
    const std::string& dir_ = scratch_.path();
    std::string bytes_;
};

// A target opened for appending is one the kernel does not copy into (EBADF): the bytes go
// through the buffer, with the same chunks and the same result, a chunk larger than the
// buffer's piece whole in one call.
TEST_F(ChunkCopyTest, CopiesInChunksInTheKernelOrThroughTheBuffer) {
    static_assert(sys::ChunkCopy::kPiece < 200000);
    const struct {
        size_t chunk;
        std::vector<int64_t> chunks;
    } cases[] = {
        {100000, {100000, 100000, 49000, 0}},
        {200000, {200000, 49000, 0}},
    };
    for (const auto& c : cases) {
        for (const bool append : {false, true}) {
            for (const bool atOffset : {false, true}) {
                SCOPED_TRACE(testing::Message() << "chunk: " << c.chunk << ", append: " << append
                                                << ", offset: " << atOffset);
                const int source = ::open((dir_ + "source").c_str(), O_RDONLY | O_CLOEXEC);
                const int target = ::open(
                    (dir_ + "target").c_str(),
                    O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | (append ? O_APPEND : 0), 0600);
                ASSERT_GE(source, 0);
                ASSERT_GE(target, 0);
                off_t offset = 1000;
                if (!atOffset) {
                    ASSERT_EQ(::lseek(source, 1000, SEEK_SET), 1000);
                }
                sys::ChunkCopy copy(c.chunk);
                std::vector<int64_t> chunks;
                for (int64_t n = 1; n > 0;) {
                    n = copy.next(source, atOffset ? &offset : nullptr, target);
                    chunks.push_back(n);
                }
                EXPECT_EQ(chunks, c.chunks);
                EXPECT_EQ(contentOf("target"), bytes_.substr(1000));
                if (atOffset) {
                    EXPECT_EQ(offset, 250000);
                    EXPECT_EQ(::lseek(source, 0, SEEK_CUR), 0) << "the source's position stays";
                }
                ::close(source);
                ::close(target);
            }
        }
    }
}

TEST_F(ChunkCopyTest, AFailureIsTheErrnoValue) {
    const int source = ::open((dir_ + "source").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(source, 0);
    sys::ChunkCopy copy(100000);
    // A target open for reading only: neither the kernel nor write() takes bytes.
    EXPECT_EQ(copy.next(source, nullptr, source), -EBADF);
    ::close(source);
}

} // namespace
