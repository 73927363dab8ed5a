// One fuzz input through every reader of outside bytes: the ID3v1 block, the ID3v2 walk and
// the writer that keeps its frames, the MPEG header search and the module file reader. Besides
// crashes it stops at a broken promise: a save of the record as read must keep every frame of
// the old tag and read back the same, and a refused save must leave every byte.
#include "ModuleInfo.h"
#include "MpegInfo.h"
#include "Tag1.h"
#include "Tag2Reader.h"
#include "Tag2Writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

// The fuzz input as a file, in a folder of its own that goes when the process ends.
const std::string& scratchFile() {
    static const std::string path = [] {
        const char* base = std::getenv("TMPDIR");
        std::string folder = std::string(base && *base ? base : "/tmp") + "/melvora-fuzz-XXXXXX";
        if (!::mkdtemp(folder.data()))
            std::abort();
        static const std::string removeAtExit = folder;
        std::atexit([] { std::filesystem::remove_all(removeAtExit); });
        return folder + "/input.mp3";
    }();
    return path;
}

void writeFile(const std::string& path, const uint8_t* data, size_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        std::abort();
    for (size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += size_t(n);
    }
    ::close(fd);
}

std::vector<uint8_t> readFile(const std::string& path) {
    std::vector<uint8_t> bytes(std::filesystem::file_size(path));
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0 || ::read(fd, bytes.data(), bytes.size()) != ssize_t(bytes.size()))
        std::abort();
    ::close(fd);
    return bytes;
}

bool sameSlots(const TTag2Rec& a, const TTag2Rec& b) {
    for (int i = 0; i < kTag2Slots; ++i)
        if (a.Slots[i].Len != b.Slots[i].Len ||
            std::memcmp(a.Slots[i].Chars, b.Slots[i].Chars, a.Slots[i].Len) != 0)
            return false;
    return true;
}

// The frames of a tag as a plain reader sees them, apart from the library's own walk: each
// reading the header allows (unsynchronisation undone or not, an extended header skipped or
// not, sizes plain or synchsafe), walked while a frame header with a printable ID fits. A frame
// is its ID, flags and body; its size field may change on a save.
struct FrameList {
    std::vector<std::string> frames;
    bool exact = false;  // ends at the tag's end or in zero bytes up to it
    bool padded = false; // ends in bytes where no frame with a body fits
    size_t end = 0;      // where the frames end
};

// The body size of a frame header with a printable ID (the last byte may be a NUL), or none.
std::optional<uint64_t> bodySize(const uint8_t* h, bool synchsafe) {
    const auto printable = [](uint8_t c) { return c >= 0x20 && c < 0x7F; };
    if (!std::all_of(h, h + 3, printable) || !(printable(h[3]) || h[3] == 0))
        return std::nullopt;
    if (synchsafe && ((h[4] | h[5] | h[6] | h[7]) & 0x80))
        return std::nullopt;
    uint64_t size = 0;
    for (int i = 4; i < 8; ++i)
        size = size << (synchsafe ? 7 : 8) | h[i];
    return size;
}

// As flagged is the reading the header's flags say, sizes plain: the one mutagen takes.
FrameList walkFrames(const std::vector<uint8_t>& bytes, size_t from, bool synchsafe,
                     bool asFlagged) {
    FrameList list;
    size_t at = from;
    while (bytes.size() - at >= 10) {
        const uint8_t* h = bytes.data() + at;
        const std::optional<uint64_t> body = bodySize(h, synchsafe);
        if (!body)
            break;
        uint64_t size = *body;
        // In the reading as flagged, a frame that runs past the tag is read up to the tag's end,
        // as mutagen reads one of a standard ID: one of any ID whose size some tag could hold
        // (printable junk reads as a size of at least 0x20000000).
        const bool standard = std::all_of(
            h, h + 4, [](uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
        if (size > bytes.size() - at - 10 && !(asFlagged && (standard || h[4] < 0x10)))
            break;
        size = std::min<uint64_t>(size, bytes.size() - at - 10);
        std::string frame(h, h + 4);
        frame.append(h + 8, h + 10 + size);
        list.frames.push_back(std::move(frame));
        at += 10 + size;
    }
    list.end = at;
    list.exact =
        std::all_of(bytes.begin() + long(at), bytes.end(), [](uint8_t b) { return b == 0; });
    list.padded = true;
    for (size_t p = at; list.padded && bytes.size() - p >= 10; ++p) {
        const std::optional<uint64_t> body = bodySize(bytes.data() + p, synchsafe);
        list.padded = !body || *body == 0 || *body > bytes.size() - p - 10;
    }
    return list;
}

// Every reading of the tag at the start of file; none without an ID3v2.3 header.
std::vector<FrameList> readingsOf(const std::vector<uint8_t>& file) {
    if (file.size() < 10 || std::memcmp(file.data(), "ID3\x03", 4) != 0)
        return {};
    uint64_t size = 0;
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (file[i] & 0x7F);
    if (size + 10 > file.size())
        return {};
    const std::vector<uint8_t> raw(file.begin(), file.begin() + long(size + 10));
    // The undone tag, and where each of its bytes stood in the raw one.
    std::vector<uint8_t> undone;
    std::vector<size_t> rawAt;
    for (size_t i = 0; (raw[5] & 0x80) && i < raw.size(); ++i) {
        undone.push_back(raw[i]);
        rawAt.push_back(i);
        if (i >= 10 && raw[i] == 0xFF && i + 1 < raw.size() && raw[i + 1] == 0)
            ++i;
    }
    rawAt.push_back(raw.size());
    std::vector<FrameList> readings;
    for (const bool undo : {false, true}) {
        if (undo && undone.empty())
            continue;
        const std::vector<uint8_t>& tag = undo ? undone : raw;
        std::vector<size_t> starts = {10};
        if ((raw[5] & 0x40) && tag.size() >= 14) {
            const size_t extended =
                size_t(tag[10]) << 24 | size_t(tag[11]) << 16 | size_t(tag[12]) << 8 | tag[13];
            if (extended <= tag.size() - 14)
                starts.push_back(14 + extended);
        }
        for (const size_t start : starts)
            for (const bool synchsafe : {false, true}) {
                const bool asFlagged =
                    !synchsafe && undo == bool(raw[5] & 0x80) && start == starts.back();
                FrameList list = walkFrames(tag, start, synchsafe, asFlagged);
                // Unsynchronised frames never hold 0xFF followed by 0xE0 or more: undone
                // frames that do were never unsynchronised, or are damaged.
                const size_t rawEnd = undo ? rawAt[list.end] : list.end;
                for (size_t i = 10; undo && i + 1 < rawEnd; ++i)
                    if (raw[i] == 0xFF && raw[i + 1] >= 0xE0)
                        list.exact = list.padded = false;
                readings.push_back(std::move(list));
            }
    }
    return readings;
}

bool keptIn(std::vector<std::string> frames, std::vector<std::string> after) {
    std::sort(frames.begin(), frames.end());
    std::sort(after.begin(), after.end());
    return std::includes(after.begin(), after.end(), frames.begin(), frames.end());
}

// Whether the saved file keeps the frames of the old tag: every frame of some reading that
// ends exactly, or where none does, of some reading that ends in junk where no frame with a
// body fits. A reading that stops before a frame keeps too little to judge.
bool keepsTheFrames(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    const std::vector<FrameList> readings = readingsOf(before);
    if (readings.empty())
        return true;
    const std::vector<FrameList> saved = readingsOf(after);
    if (saved.empty())
        return false;
    const std::vector<std::string>& kept = saved.front().frames;
    const bool anyExact = std::any_of(readings.begin(), readings.end(),
                                      [](const FrameList& list) { return list.exact; });
    const bool anyPadded = std::any_of(readings.begin(), readings.end(),
                                       [](const FrameList& list) { return list.padded; });
    return (!anyExact && !anyPadded) ||
           std::any_of(readings.begin(), readings.end(), [&](const FrameList& list) {
               return (anyExact ? list.exact : list.padded) && keptIn(list.frames, kept);
           });
}

void fail(const char* what) {
    std::fprintf(stderr, "broken promise: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ormlet;
    const std::span<const uint8_t> bytes(data, size);
    moduleinfo::readVersionTexts(bytes);
    moduleinfo::readIcons(bytes);
    for (unsigned n = 0; n < 3; ++n)
        findFrameSync(data, size, n);

    const std::string& path = scratchFile();
    writeFile(path, data, size);
    TTag1Rec tag1{};
    getTag1(path.c_str(), tag1);
    TExtInfRec info{};
    getExtInf(path.c_str(), info);

    TTag2Rec tag{};
    const TTagStatus read = getTag2(path.c_str(), tag);
    if (read != tsOk && read != tsNoTag)
        return 0;
    const TTagStatus saved = setTag2(path.c_str(), tag);
    if (saved == tsBadTag) {
        if (readFile(path) != std::vector<uint8_t>(data, data + size))
            fail("a refused save changed the file");
        return 0;
    }
    if (saved != tsOk)
        fail("a readable file could not be saved");
    if (!keepsTheFrames(std::vector<uint8_t>(data, data + size), readFile(path)))
        fail("a save lost or changed a frame of the old tag");
    TTag2Rec again{};
    if (getTag2(path.c_str(), again) != tsOk || !sameSlots(tag, again))
        fail("a save of the record as read reads back differently");
    const std::vector<uint8_t> first = readFile(path);
    if (setTag2(path.c_str(), again) != tsOk || readFile(path) != first)
        fail("a second save of the same record changed the file");

    // An edited comment and URL read back as typed, and no other slot moves.
    static constexpr char kComment[] = "fuzz comment";
    static constexpr char kUrl[] = "http://fuzz.example/";
    TTag2Rec edited = again;
    edited.Comment.Len = sizeof kComment - 1;
    std::memcpy(edited.Comment.Chars, kComment, sizeof kComment - 1);
    edited.Url.Len = sizeof kUrl - 1;
    std::memcpy(edited.Url.Chars, kUrl, sizeof kUrl - 1);
    TTag2Rec back{};
    if (setTag2(path.c_str(), edited) != tsOk || getTag2(path.c_str(), back) != tsOk ||
        !sameSlots(edited, back))
        fail("an edited comment or URL reads back differently");
    return 0;
}
