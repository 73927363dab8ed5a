#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lists of paths that cross into and out of the library: UTF-16 texts, each path followed
// by a line break. Paths inside are native bytes (docs/file-names.md).
namespace brackwel {

// Splits at CR LF, a lone CR or a lone LF; a break at the end adds no empty line.
std::vector<std::string> fileListLines(std::u16string_view text);
// Each path followed by CR LF.
std::u16string fileListText(const std::vector<std::string>& lines);

} // namespace brackwel
