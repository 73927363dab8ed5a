#pragma once

#include <string>

// Path helpers with "/" as the one separator. Paths are native bytes, compared exactly.
namespace paths {

// The folder of a path, up to and including its last "/"; for a bare name the current
// folder followed by "/".
std::string folderOf(const std::string& path);
// The part after the last "/".
std::string nameOf(const std::string& path);
// The path with symbolic links resolved, or the path itself when it cannot be resolved.
std::string resolved(const std::string& path);
// The folder that holds the running program, with a trailing "/".
std::string programFolder();

} // namespace paths
