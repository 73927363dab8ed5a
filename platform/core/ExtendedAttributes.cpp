#include "ExtendedAttributes.h"

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/types.h>
#include <sys/xattr.h>
#include <vector>

namespace sys {

namespace {

constexpr char kAccessAcl[] = "system.posix_acl_access";
// An integrity signature of the original inode: on another inode it would only fail checks.
constexpr char kIntegrity[] = "security.evm";

// A name list or a value: its size first, then the bytes, again when it grew in between.
template <typename Read> std::optional<std::vector<char>> readWhole(Read read) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0)
            return std::nullopt;
        std::vector<char> bytes(static_cast<size_t>(size));
        const ssize_t n = read(bytes.data(), bytes.size());
        if (n >= 0) {
            bytes.resize(size_t(n));
            return bytes;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

void copyExtendedAttributes(int from, int to) {
    const auto names =
        readWhole([from](char* list, size_t size) { return ::flistxattr(from, list, size); });
    bool hadAcl = false;
    if (names) {
        for (const char* name = names->data(); name < names->data() + names->size();
             name += std::strlen(name) + 1) {
            if (std::strcmp(name, kIntegrity) == 0)
                continue;
            hadAcl = hadAcl || std::strcmp(name, kAccessAcl) == 0;
            const auto value = readWhole([from, name](char* bytes, size_t size) {
                return ::fgetxattr(from, name, bytes, size);
            });
            if (value)
                ::fsetxattr(to, name, value->data(), value->size(), 0);
        }
    }
    // The new file may have inherited its folder's default ACL; the original's mode alone
    // decides who may read it.
    if (!hadAcl)
        ::fremovexattr(to, kAccessAcl);
}

} // namespace sys
