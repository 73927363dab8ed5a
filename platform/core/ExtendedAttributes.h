#pragma once

namespace sys {

// Gives a new file the extended attributes of the file it stands in for, as cp -a and mv do:
// the tags, ratings and comments file managers keep there and the POSIX ACL
// (system.posix_acl_access). An ACL the new file inherited from its folder goes when the
// original had none. Best effort: an attribute the file system or the caller's rights refuse
// is left out. Call it before the new file gets its mode, which may take away the write
// permission that user attributes need.
void copyExtendedAttributes(int from, int to);

} // namespace sys
