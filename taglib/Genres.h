#pragma once

#include <cstdint>
#include <string_view>

namespace ormlet {

inline constexpr int kGenreCount = 126;
// "Iný": the default genre for unknown numbers and names.
inline constexpr uint8_t kDefaultGenre = 12;

// The CP1250 name of a genre; a number outside the table gives the default genre's name.
std::string_view genreName(uint8_t number);
// The first genre whose name equals a CP1250 name, folding only the ASCII letters a to z; the
// default genre when none does.
uint8_t findGenre(std::string_view name);

} // namespace ormlet
