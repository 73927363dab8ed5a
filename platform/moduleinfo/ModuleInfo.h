#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Reads a module file's version texts and icons (ModuleSignature.h) from its ELF section
// headers, without loading or running the file. Only a 64-bit little-endian shared object of
// this machine's architecture is read; every offset and size is checked against the file's
// size first. A file that is not such an object, or lacks the section, has no texts (or no
// icons); nothing here throws for a damaged file.
namespace moduleinfo {

// The texts in the order the file lists them; keys and values are the file's UTF-8 bytes.
class VersionTexts {
public:
    using Entry = std::pair<std::string, std::string>;

    VersionTexts() = default;
    explicit VersionTexts(std::vector<Entry> entries) : entries_(std::move(entries)) {}

    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    // The value of the first text with exactly that key; empty when there is none.
    std::string value(std::string_view key) const;
    // True when InternalName equals the module signature, ignoring letter case.
    bool isModule() const;

private:
    std::vector<Entry> entries_;
};

// The icons by operation index: PNG bytes, empty where the file has no icon at that index.
using Icons = std::vector<std::string>;

VersionTexts readVersionTexts(const std::string& path);
Icons readIcons(const std::string& path);

// The same over a file's bytes in memory.
VersionTexts readVersionTexts(std::span<const uint8_t> file);
Icons readIcons(std::span<const uint8_t> file);

// The parsers of the two sections' contents.
VersionTexts parseVersionTexts(std::span<const uint8_t> section);
Icons parseIcons(std::span<const uint8_t> section);

} // namespace moduleinfo
