#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sys {

// Copies one file's bytes into another a chunk at a time: in the kernel (copy_file_range)
// where the two file systems allow it, else through a buffer. The kernel's refusal counts
// only before the first byte; after it, a failure is the copy's failure.
class ChunkCopy {
public:
    // Through the buffer a chunk goes in reads and writes of at most this size: small enough
    // that the bytes read are still in the processor's cache when they are written, which a
    // buffer of several megabytes is not (the copy then costs about half as much again).
    static constexpr size_t kPiece = size_t(128) << 10;

    explicit ChunkCopy(size_t chunk) : chunk_(chunk) {}

    // Copies up to a chunk from source, at *offset (moved on) or at its position when offset
    // is null, to target's position. Returns the number of bytes copied (0 at the source's
    // end) or a negative errno value.
    int64_t next(int source, off_t* offset, int target);

    // Starts on another pair of files, keeping the buffer: one copier serves a whole job
    // without mapping and faulting in a fresh buffer for each file.
    void restart() {
        inKernel_ = true;
        copiedAny_ = false;
    }

    // The size of the chunks from the next one on.
    void setChunk(size_t chunk) { chunk_ = chunk; }
    size_t chunk() const { return chunk_; }

private:
    size_t chunk_;
    bool inKernel_ = true;
    bool copiedAny_ = false;
    std::vector<unsigned char> buffer_;
};

} // namespace sys
