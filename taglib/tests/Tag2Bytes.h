#pragma once

#include "TestFiles.h"

// Bytes of ID3v2.3 tags as they stand in a file, shared by the tests that write them and the
// tests that read them back.

// The tag the writer makes of an empty record for a file without a tag: the header (version 3,
// size 141 in synchsafe form), the twelve frames in slot order, each holding its encoding byte
// alone (the URL frame also its empty description; the comment frame its language 0 0 0 and
// its empty description), and four bytes of padding. 151 bytes.
inline const Bytes kEmptyTag2 = {
    'I', 'D', '3', 3,   0, 0, 0, 0, 1, 13,                // header
    'T', 'R', 'C', 'K', 0, 0, 0, 1, 0, 0,  0,             // track
    'T', 'E', 'N', 'C', 0, 0, 0, 1, 0, 0,  0,             // encoder
    'W', 'X', 'X', 'X', 0, 0, 0, 2, 0, 0,  0, 0,          // URL
    'T', 'C', 'O', 'P', 0, 0, 0, 1, 0, 0,  0,             // copyright
    'T', 'O', 'P', 'E', 0, 0, 0, 1, 0, 0,  0,             // original artist
    'T', 'C', 'O', 'M', 0, 0, 0, 1, 0, 0,  0,             // composer
    'T', 'C', 'O', 'N', 0, 0, 0, 1, 0, 0,  0,             // genre
    'C', 'O', 'M', 'M', 0, 0, 0, 5, 0, 0,  0, 0, 0, 0, 0, // comment
    'T', 'Y', 'E', 'R', 0, 0, 0, 1, 0, 0,  0,             // year
    'T', 'A', 'L', 'B', 0, 0, 0, 1, 0, 0,  0,             // album
    'T', 'P', 'E', '1', 0, 0, 0, 1, 0, 0,  0,             // artist
    'T', 'I', 'T', '2', 0, 0, 0, 1, 0, 0,  0,             // title
    0,   0,   0,   0,                                     // padding
};
