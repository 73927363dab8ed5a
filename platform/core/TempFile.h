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

} // namespace sys
