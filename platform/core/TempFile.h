#pragma once

#include <string>
#include <string_view>

namespace sys {

// prefix, 16 random hex digits, suffix; "" when the kernel gives no random bytes. Drawn fresh
// from the kernel each time: a generator's state would be shared by forked processes, which
// would then draw the same names.
std::string randomName(std::string_view prefix, std::string_view suffix);

// Creates a new file under a random name in an open folder, exclusively and never through a
// link, readable and writable by the owner only. Each writer gets a name of its own, so two
// processes writing beside each other never meet. Returns the descriptor and sets name, or -1
// with errno set.
int createTemporary(int folder, std::string_view prefix, std::string_view suffix,
                    std::string& name);

// Creates a new file in an open folder that has no name yet (O_TMPFILE), readable and writable
// by the owner only: a process that ends before naming it (nameUnnamed) leaves nothing behind.
// -1 with errno set where it cannot be made or named later: a file system without such files
// (FUSE exFAT), a system without /proc. The caller then creates a named one instead.
int createUnnamed(int folder);

// Gives a file of createUnnamed a name of prefix, 16 random hex digits and suffix in the
// folder, never in place of an existing name. Returns 0 and sets name, or an errno value.
int nameUnnamed(int fd, int folder, std::string_view prefix, std::string_view suffix,
                std::string& name);

} // namespace sys
