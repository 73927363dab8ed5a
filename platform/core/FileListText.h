#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The lists of files the program, the file library and the modules hand each other: UTF-16
// texts, each full path followed by CR LF. A CR or LF inside a path would split it into lines
// naming other files (a relative one names a file of the working folder), so a writer leaves
// such a path out and a reader takes only the lines that are absolute paths.
namespace filelist {

// The lines of a text, split at CR LF, a lone CR or a lone LF; a break at the end adds no line
// and an empty text has none. Empty lines stay: line i of two parallel lists belong together.
std::vector<std::u16string> lines(std::u16string_view text);

// Whether a path can travel in a list text: not empty, without CR and LF.
bool carried(std::u16string_view path);
// Whether a line names a file: an absolute path.
bool absolute(std::u16string_view line);

// The lines of a text that are absolute paths, in order; the others are skipped.
std::vector<std::u16string> paths(std::u16string_view text);
// Two parallel texts (sources and targets): the pairs whose two lines are absolute paths. A
// pair with any other line on either side, or without a partner, is dropped as a pair.
std::pair<std::vector<std::u16string>, std::vector<std::u16string>>
pairs(std::u16string_view first, std::u16string_view second);

// The text of a list: each path followed by CR LF; a path that cannot travel is left out.
std::u16string text(const std::vector<std::u16string>& paths);
// Two parallel lists (the second may be shorter, and may hold empty lines): a pair is left out
// of both when its path cannot travel or its partner holds a CR or LF.
std::pair<std::u16string, std::u16string> texts(const std::vector<std::u16string>& first,
                                                const std::vector<std::u16string>& second);

} // namespace filelist
