#pragma once

#include <optional>
#include <string>

// Where the windows of this user's programs can be reached: one socket per window class in a
// folder that only this user can enter.
namespace winmsg {

// "melvora-winmsg" inside $XDG_RUNTIME_DIR when that is a private folder of this user, else
// "/tmp/melvora-winmsg-<uid>". With create, a missing folder is made with mode 0700. Nullopt
// when the folder is missing, is a link, belongs to someone else or lets group or others in:
// then no window can be reached or registered.
std::optional<std::string> runtimeFolder(bool create);

// The socket of a window class in that folder. The class name is written with every byte
// outside A-Z, a-z, 0-9, '.', '-' and '_' as %XX, so any name is one plain file name. Nullopt
// when there is no folder, the name is empty or the path does not fit a socket address.
std::optional<std::string> socketPath(const std::string& className, bool create);

} // namespace winmsg
