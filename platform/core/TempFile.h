#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace sys {

// prefix, 16 random hex digits, suffix; "" when the kernel gives no random bytes. Drawn fresh
// from the kernel each time: a generator's state would be shared by forked processes, which
// would then draw the same names.
std::string randomName(std::string_view prefix, std::string_view suffix);

// Whether name is one of randomName(prefix, suffix): prefix, 16 lowercase hex digits, suffix.
bool isRandomName(std::string_view name, std::string_view prefix, std::string_view suffix);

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

// Gives a file of createUnnamed the name in the folder, never in place of an existing one.
// Returns 0 or an errno value (EEXIST when the name is taken).
int linkUnnamed(int fd, int folder, const std::string& name);

// Gives a file of createUnnamed a name of prefix, 16 random hex digits and suffix in the
// folder, never in place of an existing name. Returns 0 and sets name, or an errno value.
int nameUnnamed(int fd, int folder, std::string_view prefix, std::string_view suffix,
                std::string& name);

// A named temporary file (createTemporary) that nobody has written for this long was left by
// a writer that was killed or crashed: one at work writes its file without pause.
inline constexpr std::chrono::minutes kStaleAfter{10};

// Removes from an open folder what killed or crashed writers left: regular files named as
// randomName(prefix, suffix) names them, or oneName where given, that nobody has written for
// kStaleAfter. A fresh one may be another process's at work and stays; so does a link of such
// a name (and what it points to), and every other name. In a folder that cannot be listed,
// only oneName is looked at.
void removeStaleTemporaries(int folder, std::string_view prefix, std::string_view suffix,
                            const char* oneName = nullptr);

// Stands in a file system without unnamed files (FUSE exFAT) for the whole process, for tests:
// createUnnamed fails while available is false. Returns the setting that was in place.
bool setUnnamedFiles(bool available);

} // namespace sys
