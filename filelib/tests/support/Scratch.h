#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A scratch folder for file tests, removed with everything in it at the end.
class Scratch {
public:
    // Under base (default: $TMPDIR or /tmp).
    explicit Scratch(const std::string& base = "");
    ~Scratch();
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // The folder, ending in "/".
    const std::string& dir() const { return dir_; }
    std::string path(const std::string& name) const { return dir_ + name; }

    // Makes a folder (and its parents) inside; returns its path ending in "/".
    std::string folder(const std::string& name) const;
    // Writes a file with the content and mode; returns its path.
    std::string file(const std::string& name, const std::string& content, mode_t mode = 0644) const;

    // The names in a folder of the scratch (hidden ones too), sorted.
    std::vector<std::string> names(const std::string& folder = "") const;

private:
    std::string dir_;
};

// Content of a given size that differs from block to block.
std::string patterned(size_t size, char seed = 'a');
// The file's bytes, or "<missing>".
std::string contentOf(const std::string& path);
// The file's permission bits, or -1 when it is missing.
int modeOf(const std::string& path);
bool exists(const std::string& path);
