/*
 * Packs the texts of one list line into a single malloc'd block and reads cells back from it. The
 * Builder collects cells as CP1250 bytes until a text the code page cannot hold, then widens
 * everything collected to UTF-16. take() writes the header, the ends table and the characters into
 * one block. Readers find a cell between the previous cell's end and its own, so offsets count
 * characters, not bytes.
 */
#include "list/LineCells.h"

#include "Cp1250.h"

#include <cstdlib>
#include <cstring>
#include <new>

// The block: the header, then where each cell ends (2 bytes each while the characters number
// at most 65535, else 4), then the characters (1 byte each, or 2 when wide).
struct LineCells::Header {
    // Number of cells, and so of entries in the ends table.
    uint32_t count;
    // 1 when the characters are UTF-16 units, 0 when they are CP1250 bytes.
    uint8_t wideChars;
    // 1 when each end takes 4 bytes, 0 when it takes 2.
    uint8_t wideEnds;
    uint16_t unused;
};

namespace {

constexpr size_t kHeaderSize = 8;

size_t endWidth(bool wide) {
    return wide ? sizeof(uint32_t) : sizeof(uint16_t);
}

// A character's CP1250 byte; false when the code page has none for it.
bool cp1250Byte(char16_t unit, char& byte) {
    // Below 0x80 the byte is the unit itself, so a real '?' is never taken for a missing character
    // by the check below.
    if (unit < 0x80) {
        byte = char(unit);
        return true;
    }
    const unsigned char c = cp1250::fromUnicode(unit);
    byte = char(c);
    return c != '?';
}

} // namespace

void LineCells::Free::operator()(unsigned char* block) const {
    std::free(block);
}

LineCells::LineCells(const LineCells& other) {
    *this = other;
}

LineCells& LineCells::operator=(const LineCells& other) {
    if (this == &other)
        return *this;
    if (!other.block_) {
        block_.reset();
        return *this;
    }
    const Header* h = other.header();
    const int n = int(h->count);
    // The last cell's end is the character total; for narrow cells "ab" and "c" the block is 8 +
    // 2·2 + 3·1 = 15 bytes.
    const size_t size = kHeaderSize + n * endWidth(h->wideEnds) +
                        (n ? other.end(n - 1) : 0) * (h->wideChars ? 2 : 1);
    auto* copy = static_cast<unsigned char*>(std::malloc(size));
    if (!copy)
        throw std::bad_alloc();
    std::memcpy(copy, other.block_.get(), size);
    block_.reset(copy);
    return *this;
}

const LineCells::Header* LineCells::header() const {
    static_assert(sizeof(Header) == kHeaderSize);
    return reinterpret_cast<const Header*>(block_.get());
}

int LineCells::count() const {
    return block_ ? int(header()->count) : 0;
}

uint32_t LineCells::end(int cell) const {
    const unsigned char* at = block_.get() + kHeaderSize;
    if (header()->wideEnds) {
        uint32_t value;
        // Ends are counts of characters, read with memcpy from the table right after the header.
        std::memcpy(&value, at + cell * sizeof(uint32_t), sizeof value);
        return value;
    }
    uint16_t value;
    std::memcpy(&value, at + cell * sizeof(uint16_t), sizeof value);
    return value;
}

uint32_t LineCells::start(int cell) const {
    return cell == 0 ? 0 : end(cell - 1);
}

const unsigned char* LineCells::chars() const {
    return block_.get() + kHeaderSize + header()->count * endWidth(header()->wideEnds);
}

QString LineCells::text(int cell) const {
    if (cell < 0 || cell >= count())
        return {};
    const uint32_t from = start(cell);
    const qsizetype length = qsizetype(end(cell) - from);
    if (length == 0)
        return {};
    QString text(length, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    // Wide cells copy their UTF-16 units as they are; narrow ones map each byte through the code
    // page.
    if (header()->wideChars) {
        std::memcpy(out, chars() + from * 2, size_t(length) * 2);
    } else {
        const unsigned char* in = chars() + from;
        for (qsizetype i = 0; i < length; ++i)
            out[i] = cp1250::toUnicode(in[i]);
    }
    return text;
}

void LineCells::appendCp1250(int cell, std::string& out) const {
    if (cell < 0 || cell >= count())
        return;
    const uint32_t from = start(cell);
    const uint32_t to = end(cell);
    if (!header()->wideChars) {
        // Narrow characters are already CP1250, so they are appended without conversion.
        out.append(reinterpret_cast<const char*>(chars()) + from, to - from);
        return;
    }
    std::u16string units(to - from, u'\0');
    std::memcpy(units.data(), chars() + from * 2, units.size() * 2);
    out += cp1250::encode(units);
}

void LineCells::Builder::addBytes(std::string_view cp1250) {
    if (isWide_) {
        // Once the line is wide, the bytes are converted so that every cell shares one character
        // width.
        for (const char c : cp1250)
            wide_.push_back(cp1250::toUnicode(static_cast<unsigned char>(c)));
        ends_.push_back(uint32_t(wide_.size()));
    } else {
        bytes_.append(cp1250);
        ends_.push_back(uint32_t(bytes_.size()));
    }
}

void LineCells::Builder::addText(QStringView text) {
    if (!isWide_) {
        const size_t before = bytes_.size();
        bytes_.resize(before + size_t(text.size()));
        char* out = bytes_.data() + before;
        qsizetype i = 0;
        // Bytes go straight into the grown buffer; the first unit with no byte stops the loop
        // early.
        for (; i < text.size(); ++i) {
            if (!cp1250Byte(text[i].unicode(), out[i]))
                break;
        }
        if (i == text.size()) {
            ends_.push_back(uint32_t(bytes_.size()));
            return;
        }
        // A character the code page lacks: this line keeps UTF-16.
        bytes_.resize(before);
        // The earlier cells are converted, then this whole text is appended below as UTF-16; the
        // line stays wide until take() or clear().
        widen();
    }
    wide_.append(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
    ends_.push_back(uint32_t(wide_.size()));
}

void LineCells::Builder::widen() {
    wide_.clear();
    wide_.reserve(bytes_.size() + 64);
    for (const char c : bytes_)
        wide_.push_back(cp1250::toUnicode(static_cast<unsigned char>(c)));
    bytes_.clear();
    isWide_ = true;
}

LineCells LineCells::Builder::take() {
    LineCells cells;
    // With no cells collected the result keeps no block, and count() gives 0.
    if (!ends_.empty()) {
        const size_t total = isWide_ ? wide_.size() : bytes_.size();
        // Two-byte ends hold at most 65535, so a line of 70000 characters gets 4-byte ends.
        const bool wideEnds = total > 0xFFFF;
        const size_t n = ends_.size();
        const size_t charBytes = isWide_ ? total * 2 : total;
        const size_t size = kHeaderSize + n * endWidth(wideEnds) + charBytes;
        auto* block = static_cast<unsigned char*>(std::malloc(size));
        if (!block)
            throw std::bad_alloc();
        const Header header{uint32_t(n), uint8_t(isWide_), uint8_t(wideEnds), 0};
        std::memcpy(block, &header, kHeaderSize);
        unsigned char* at = block + kHeaderSize;
        for (const uint32_t end : ends_) {
            if (wideEnds) {
                std::memcpy(at, &end, sizeof end);
                at += sizeof end;
            } else {
                const uint16_t narrow = uint16_t(end);
                std::memcpy(at, &narrow, sizeof narrow);
                at += sizeof narrow;
            }
        }
        std::memcpy(at, isWide_ ? static_cast<const void*>(wide_.data()) : bytes_.data(),
                    charBytes);
        cells.block_.reset(block);
    }
    // Resets to narrow and empties the buffers, which keep their capacity for the next line.
    clear();
    return cells;
}

void LineCells::Builder::clear() {
    bytes_.clear();
    wide_.clear();
    ends_.clear();
    isWide_ = false;
}
