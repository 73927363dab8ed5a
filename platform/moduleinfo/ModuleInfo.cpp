/*
 * Finds a named section of a 64-bit ELF shared object and parses it as version texts or icons,
 * over either an open file or bytes in memory. Both sources sit behind ByteSource, whose read
 * refuses any range not wholly inside the source, so the section walk never reads outside the
 * file. The walk checks the header, finds the section-name table and compares names; the first
 * match's bytes go to a parser that does its own bounds checks.
 */
#include "ModuleInfo.h"

#include "ModuleSignature.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>

namespace moduleinfo {

namespace {

// The Elf64 structures are memcpy'd straight from the file, so their fields come out right only on
// a little-endian host reading a little-endian file.
static_assert(std::endian::native == std::endian::little,
              "the section headers are read as they lie in memory");

#if defined(__x86_64__)
constexpr uint16_t kMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr uint16_t kMachine = EM_AARCH64;
#else
#error "name this machine's ELF architecture"
#endif

// The bytes of a file, read at checked offsets.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual uint64_t size() const = 0;
    // False when [offset, offset + count) is not wholly inside the source.
    bool read(uint64_t offset, void* out, uint64_t count) const {
        // Testing count against size first keeps size() - count from wrapping; the second test
        // then catches offset + count passing the end without computing that sum. With size 100,
        // offset 96 and count 8, 96 > 92 refuses the read.
        if (count > size() || offset > size() - count)
            return false;
        return count == 0 || readInside(offset, out, count);
    }

private:
    virtual bool readInside(uint64_t offset, void* out, uint64_t count) const = 0;
};

class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t size() const override { return bytes_.size(); }

private:
    bool readInside(uint64_t offset, void* out, uint64_t count) const override {
        std::memcpy(out, bytes_.data() + offset, count);
        return true;
    }
    std::span<const uint8_t> bytes_;
};

class FileSource : public ByteSource {
public:
    explicit FileSource(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {
        struct stat st {};
        // Only a regular file has a size to bound the reads by (a pipe or a device has none).
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode))
            size_ = uint64_t(st.st_size);
    }
    ~FileSource() override {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    uint64_t size() const override { return size_; }

private:
    bool readInside(uint64_t offset, void* out, uint64_t count) const override {
        auto* to = static_cast<uint8_t*>(out);
        while (count > 0) {
            // pread may return fewer bytes than asked, so the loop advances and reads again; it
            // never moves the descriptor's position.
            const ssize_t n = ::pread(fd_, to, count, off_t(offset));
            if (n <= 0)
                return false; // a file that shrank under us, or a read error
            to += n;
            offset += uint64_t(n);
            count -= uint64_t(n);
        }
        return true;
    }

    int fd_;
    uint64_t size_ = 0;
};

bool isSharedObjectOfThisMachine(const Elf64_Ehdr& header) {
    // e_shentsize must equal sizeof(Elf64_Shdr) because every section header is read at e_shoff
    // plus index times that size.
    return std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
           header.e_ident[EI_CLASS] == ELFCLASS64 && header.e_ident[EI_DATA] == ELFDATA2LSB &&
           header.e_ident[EI_VERSION] == EV_CURRENT && header.e_type == ET_DYN &&
           header.e_machine == kMachine && header.e_shentsize == sizeof(Elf64_Shdr);
}

// The contents of the first section with that name; nullopt when the file has none.
std::optional<std::vector<uint8_t>> sectionContents(const ByteSource& file,
                                                    std::string_view wanted) {
    Elf64_Ehdr header;
    if (!file.read(0, &header, sizeof header) || !isSharedObjectOfThisMachine(header) ||
        header.e_shoff == 0)
        return std::nullopt;

    const auto sectionHeader = [&](uint64_t index, Elf64_Shdr& out) {
        // index is below the count checked against the file, so this cannot overflow.
        return file.read(header.e_shoff + index * sizeof(Elf64_Shdr), &out, sizeof out);
    };

    // More sections than the header's fields can hold are counted in section 0.
    uint64_t count = header.e_shnum;
    uint64_t namesIndex = header.e_shstrndx;
    if (count == 0 || namesIndex == SHN_XINDEX) {
        Elf64_Shdr first;
        // Section 0 is read before the count is checked; read's own bounds check covers it.
        if (!sectionHeader(0, first))
            return std::nullopt;
        if (count == 0)
            count = first.sh_size;
        if (namesIndex == SHN_XINDEX)
            namesIndex = first.sh_link;
    }
    // e_shoff is tested first so the subtraction cannot wrap; the count must fit as whole headers
    // after e_shoff, and the name table must be one of them.
    if (header.e_shoff > file.size() ||
        count > (file.size() - header.e_shoff) / sizeof(Elf64_Shdr) || namesIndex >= count)
        return std::nullopt;

    Elf64_Shdr names;
    if (!sectionHeader(namesIndex, names) || names.sh_type != SHT_STRTAB ||
        names.sh_size > file.size() || names.sh_offset > file.size() - names.sh_size)
        return std::nullopt;

    // A name matches when the string table holds the wanted text and its NUL at sh_name.
    std::string candidate(wanted.size() + 1, '\0');
    const auto nameIs = [&](uint32_t nameOffset) {
        // nameOffset is compared first so that sh_size - nameOffset cannot wrap.
        if (nameOffset > names.sh_size || candidate.size() > names.sh_size - nameOffset)
            return false;
        if (!file.read(names.sh_offset + nameOffset, candidate.data(), candidate.size()))
            return false;
        // The byte after the wanted text must be the name's NUL, so a longer name sharing the
        // prefix, such as the wanted text followed by X, does not match.
        return candidate.back() == '\0' &&
               std::string_view(candidate.data(), wanted.size()) == wanted;
    };

    for (uint64_t i = 1; i < count; ++i) {
        Elf64_Shdr section;
        if (!sectionHeader(i, section) || !nameIs(section.sh_name))
            continue;
        // The first section with the wanted name decides: a NOBITS or out-of-range match ends the
        // search instead of trying a later section of the same name.
        if (section.sh_type == SHT_NOBITS)
            return std::nullopt; // no bytes in the file
        // Offset and size are checked against the file before anything is allocated.
        if (section.sh_size > file.size() || section.sh_offset > file.size() - section.sh_size)
            return std::nullopt;
        std::vector<uint8_t> contents(section.sh_size);
        if (!file.read(section.sh_offset, contents.data(), contents.size()))
            return std::nullopt;
        return contents;
    }
    return std::nullopt;
}

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // Only ASCII A to Z are folded; other bytes, UTF-8 included, must match exactly, and texts
        // of different lengths never compare equal.
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

VersionTexts versionTextsOf(const ByteSource& file) {
    const auto section = sectionContents(file, modulesig::kVersionSection);
    return section ? parseVersionTexts(*section) : VersionTexts();
}

Icons iconsOf(const ByteSource& file) {
    const auto section = sectionContents(file, modulesig::kIconsSection);
    return section ? parseIcons(*section) : Icons();
}

} // namespace

std::string VersionTexts::value(std::string_view key) const {
    for (const auto& [k, v] : entries_)
        if (k == key)
            return v;
    return {};
}

bool VersionTexts::isModule() const {
    for (const auto& [k, v] : entries_)
        if (k == "InternalName")
            return equalIgnoringAsciiCase(v, modulesig::kSignature);
    return false;
}

VersionTexts parseVersionTexts(std::span<const uint8_t> section) {
    std::vector<VersionTexts::Entry> entries;
    const std::string_view all(reinterpret_cast<const char*>(section.data()), section.size());
    size_t start = 0;
    while (start < all.size()) {
        // A text without '=' is skipped and the parse goes on, unlike an empty or unterminated
        // one.
        const size_t end = all.find('\0', start);
        if (end == std::string_view::npos || end == start)
            break; // a text the section's end cuts short is no text
        const std::string_view text = all.substr(start, end - start);
        // The split is at the first '=', so B=x=y gives key B and value x=y.
        if (const size_t equals = text.find('='); equals != std::string_view::npos)
            entries.emplace_back(std::string(text.substr(0, equals)),
                                 std::string(text.substr(equals + 1)));
        start = end + 1;
    }
    return VersionTexts(std::move(entries));
}

Icons parseIcons(std::span<const uint8_t> section) {
    Icons icons;
    size_t at = 0;
    // at only grows by 4 after four bytes were seen and by a count already checked against what
    // remains, so it never passes the size and this subtraction cannot wrap.
    while (section.size() - at >= 4) {
        const uint32_t count = uint32_t(section[at]) | uint32_t(section[at + 1]) << 8 |
                               uint32_t(section[at + 2]) << 16 | uint32_t(section[at + 3]) << 24;
        at += 4;
        // Comparing against the remaining length, rather than at + count against the size, avoids
        // wrapping for a count such as 0xFFFFFFFF.
        if (count > section.size() - at)
            break; // this icon and the ones after it are cut off
        icons.emplace_back(reinterpret_cast<const char*>(section.data() + at), count);
        at += count;
    }
    return icons;
}

VersionTexts readVersionTexts(const std::string& path) {
    return versionTextsOf(FileSource(path));
}

Icons readIcons(const std::string& path) {
    return iconsOf(FileSource(path));
}

VersionTexts readVersionTexts(std::span<const uint8_t> file) {
    return versionTextsOf(MemorySource(file));
}

Icons readIcons(std::span<const uint8_t> file) {
    return iconsOf(MemorySource(file));
}

} // namespace moduleinfo
