#pragma once

#include <QString>

// Whether code in a module file may run in this process. Only when neither the file nor the
// folder it lies in (nor, for a symbolic link, the folder of the file it names) can be changed
// by a user other than the one running the program or root: group- or world-writable, or owned
// by another user, is refused. Code another user can plant must not run here.
namespace moduletrust {

// Why the module file must not be loaded, as the module manager shows it; empty when it may
// (a file that does not exist is left to the loader).
QString UntrustedReason(const QString& path);

} // namespace moduletrust
