// One fuzz input through every reader of outside bytes: the ID3v1 block, the ID3v2 walk and
// the writer that keeps its frames, the MPEG header search and the module file reader. Besides
// crashes it stops at a broken promise: a save of the record as read must read back the same,
// and a refused save must leave every byte.
#include "ModuleInfo.h"
#include "MpegInfo.h"
#include "Tag1.h"
#include "Tag2Reader.h"
#include "Tag2Writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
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
