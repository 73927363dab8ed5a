#pragma once

#include <QString>

#include <cstdint>

// The tag library's genre table, as the windows show it.

// The name of a genre number; a number past the table gives the name of 12 ("Iný"). The table
// is fixed, so its names are asked for once and kept.
const QString& GenreName(uint8_t number);
// The number of a name, the letters A to Z compared in any case; an unknown name gives 12.
uint8_t GenreNumber(const QString& name);
