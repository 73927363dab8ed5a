#pragma once

#include "Records.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace ormlet {

class TagFile;

// The temporary file of a rewrite, in the folder of the file it replaces: "MELVTMP.", 16
// random hex digits, ".$$$"; each rewrite makes its own. Where the file system allows, it has
// no name while it is written and gets one only when complete, right before it replaces the
// file, so that a rewrite killed meanwhile leaves nothing.
inline constexpr char kTempPrefix[] = "MELVTMP.";
inline constexpr char kTempSuffix[] = ".$$$";
// The one name earlier versions used for every rewrite.
inline constexpr char kFixedTempName[] = "MELVTMP.$$$";
// A regular file of one of these names that killed or crashed rewrites left goes with a later
// rewrite in its folder once nobody has written it for sys::kStaleAfter (TempFile.h).
// The call-back runs once per this many bytes copied, and once more after the copy.
inline constexpr size_t kCopyBlock = 2048;

// Replaces a file by a new head followed by the file's bytes from an offset on. Everything is
// written to a temporary file of this rewrite's own beside the file, created exclusively so
// that a planted link cannot redirect the write and another process's rewrite in the same
// folder cannot meet it; the finished copy gets the file's owner and (where the rights allow)
// group, its extended attributes and ACL, and its mode, and is renamed over the file (atomic:
// the file is never erased first). On any failure the file is unchanged and the temporary file
// is gone; no other file is ever removed or renamed but the stale ones above.
//
// Replacing needs only the folder's write permission; the file's own rights decide whether it
// may be replaced. The caller's own files may (a read-only one too, as it is tagged in place);
// another user's only when the caller could open it for writing, and only when the new file
// can be given to that user, so that no one takes over a file by tagging it.
class FileRewriter {
public:
    // path must be the file itself, symbolic links resolved.
    explicit FileRewriter(std::string path);

    // tsOk; tsOpenFailed for another user's file that the caller could not open for writing;
    // tsWriteFailed.
    TTagStatus rewrite(const TagFile& source, const uint8_t* head, size_t headSize,
                       uint64_t copyFrom);

    // A temporary file, this version's or an earlier one's, is not rewritten as a song.
    static bool isTempName(const std::string& path);

private:
    // Copies no more than room bytes: false when the source holds more.
    bool copyTail(const TagFile& source, int target, uint64_t copyFrom, uint64_t room);

    std::string path_;
};

} // namespace ormlet
