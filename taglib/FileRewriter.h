#pragma once

#include "Records.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ormlet {

class TagFile;

// The temporary file of a rewrite, in the folder of the file it replaces.
inline constexpr char kTempName[] = "MELVTMP.$$$";
// The call-back runs once per this many bytes copied, and once more after the copy.
inline constexpr size_t kCopyBlock = 2048;

// Replaces a file by a new head followed by the file's bytes from an offset on. Everything is
// written to "MELVTMP.$$$" beside the file, created exclusively so that a planted link cannot
// redirect the write; the finished copy gets the file's mode and is renamed over the file
// (atomic: the file is never erased first). On any failure the file is unchanged and the
// temporary file is gone.
class FileRewriter {
public:
    // path must be the file itself, symbolic links resolved.
    explicit FileRewriter(std::string path);

    // tsOk or tsWriteFailed.
    TTagStatus rewrite(const TagFile& source, const uint8_t* head, size_t headSize,
                       uint64_t copyFrom);

    // A file that is itself the temporary file cannot be rewritten through it.
    static bool isTempName(const std::string& path);

private:
    bool copyTail(const TagFile& source, int target, uint64_t copyFrom);

    std::string path_;
    std::string tempPath_;
};

} // namespace ormlet
