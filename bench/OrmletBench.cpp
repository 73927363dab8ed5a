// Measures the tag library against TagLib on the same files in the same run: reading both
// tags of many small files, and rewriting a large file's ID3v2.3 tag against a plain copy.
// See README.md beside this file.

#include "BenchCommandLine.h"
#include "BenchTiming.h"
#include "Mp3Fixture.h"
#include "Ormlet.h"

#include <id3v1tag.h>
#include <id3v2tag.h>
#include <mpegfile.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Options {
    size_t files = 10000;
    size_t rounds = 5;
    size_t bigMiB = 10;
    size_t rewrites = 15;
    std::string dir; // empty: a fresh folder under $TMPDIR or /tmp
    bool keep = false;
};

constexpr size_t kTagBytes = 1024;
constexpr size_t kAudioBytes = 20 * 1024;

// The scratch folder, removed on every way out unless the user keeps it.
fs::path scratch;
bool keepScratch = false;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "ormlet_bench: %s\n", what.c_str());
    if (!scratch.empty() && !keepScratch) {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    }
    std::exit(1);
}

Options parse(int argc, char** argv) {
    Options o;
    bench::CommandLine arguments("ormlet_bench", argc, argv);
    while (arguments.next()) {
        const std::string& arg = arguments.option();
        if (arg == "--files")
            o.files = arguments.number();
        else if (arg == "--rounds")
            o.rounds = arguments.number();
        else if (arg == "--big-mib")
            o.bigMiB = arguments.number();
        else if (arg == "--rewrites")
            o.rewrites = arguments.number();
        else if (arg == "--dir")
            o.dir = arguments.value();
        else if (arg == "--keep")
            o.keep = true;
        else
            arguments.usage("[--files N] [--rounds N] [--big-mib N] [--rewrites N] "
                            "[--dir FOLDER] [--keep]");
    }
    return o;
}

using bench::median;
using bench::seconds;
using bench::warm;

std::string slot(const TTag2Text& t) {
    return std::string(reinterpret_cast<const char*>(t.Chars), t.Len);
}

// Reading is only worth timing if both sides read what was written.
void verify(const std::vector<std::string>& paths) {
    for (size_t i = 0; i < paths.size(); i += std::max<size_t>(1, paths.size() / 50)) {
        const std::string title = Mp3Fixture::title(static_cast<uint32_t>(i));
        TTag1Rec r1{};
        TTag2Rec r2{};
        TTag1Rec* p1 = &r1;
        TTag2Rec* p2 = &r2;
        if (GetTAG1(paths[i].c_str(), &p1) != tsOk || GetTAG2(paths[i].c_str(), &p2) != tsOk)
            fail("Ormlet cannot read " + paths[i]);
        if (slot(r2.Title) != title ||
            std::string(reinterpret_cast<const char*>(r1.Title.Chars), r1.Title.Len) != title)
            fail("Ormlet reads a wrong title from " + paths[i]);
        TagLib::MPEG::File f(paths[i].c_str(), false);
        if (!f.ID3v2Tag() || !f.ID3v1Tag() || f.ID3v2Tag()->title().to8Bit(false) != title ||
            f.ID3v1Tag()->title().to8Bit(false) != title)
            fail("TagLib reads a wrong title from " + paths[i]);
    }
}

// TagLib's cheapest full read of both tags: no audio properties, then the fields the
// program shows taken out of each tag, as the records hand them over on the other side.
size_t readTagLib(const std::vector<std::string>& paths) {
    size_t sum = 0;
    for (const auto& p : paths) {
        TagLib::MPEG::File f(p.c_str(), false);
        const TagLib::ID3v2::Tag* v2 = f.ID3v2Tag();
        const TagLib::ID3v1::Tag* v1 = f.ID3v1Tag();
        if (!v2 || !v1)
            fail("TagLib cannot read " + p);
        for (const TagLib::Tag* t :
             {static_cast<const TagLib::Tag*>(v2), static_cast<const TagLib::Tag*>(v1)}) {
            sum += t->title().size() + t->artist().size() + t->album().size() +
                   t->comment().size() + t->genre().size() + t->year() + t->track();
        }
    }
    return sum;
}

size_t callbackCalls = 0;
void countBlock() {
    ++callbackCalls;
}

void copyByLoop(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (in < 0 || out < 0)
        fail("cannot copy " + from);
    std::vector<char> buffer(1 << 16);
    ssize_t n;
    while ((n = ::read(in, buffer.data(), buffer.size())) > 0)
        if (::write(out, buffer.data(), static_cast<size_t>(n)) != n)
            fail("cannot write " + to);
    ::close(in);
    if (::close(out) != 0)
        fail("cannot write " + to);
}

void benchReading(const Options& o, const fs::path& folder) {
    std::printf("Generating %zu files in %s ...\n", o.files, folder.c_str());
    std::vector<std::string> paths;
    paths.reserve(o.files);
    for (size_t i = 0; i < o.files; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%05zu.mp3", i);
        paths.push_back((folder / name).string());
        Mp3Fixture::write(paths.back(),
                          Mp3Fixture::build(static_cast<uint32_t>(i), kTagBytes, kAudioBytes));
    }
    std::printf("  each %zu bytes: ID3v2.3 tag %zu, MPEG frames %zu, ID3v1 128\n",
                static_cast<size_t>(fs::file_size(paths[0])), kTagBytes,
                static_cast<size_t>(fs::file_size(paths[0])) - kTagBytes - 128);

    ::sync();
    warm(paths);
    verify(paths);

    std::vector<double> ormlet, taglib;
    size_t sink = 0;
    bench::inTurns(o.rounds, 2, [&](size_t side) {
        if (side == 0)
            ormlet.push_back(seconds([&] { sink += bench::readBothTags(paths); }));
        else
            taglib.push_back(seconds([&] { sink += readTagLib(paths); }));
    });
    const double n = static_cast<double>(paths.size());
    const double ours = n / median(ormlet);
    const double theirs = n / median(taglib);
    std::printf("\nReading both tags of %zu files (page cache warm, median of %zu rounds):\n",
                paths.size(), o.rounds);
    std::printf("  Ormlet  GetTAG1 + GetTAG2                             %10.0f files/s\n", ours);
    std::printf("  TagLib  MPEG::File without audio properties, fields\n"
                "          of its ID3v2 and ID3v1 tags                   %10.0f files/s\n",
                theirs);
    std::printf("  ratio   Ormlet / TagLib                               %10.2fx  "
                "(aim: at least 4x)\n",
                ours / theirs);
    std::printf("  (checksum %zu)\n", sink);
}

void benchRewrite(const Options& o, const fs::path& folder) {
    const size_t audio = o.bigMiB * 1024 * 1024;
    const fs::path big = folder / "big.mp3";
    Mp3Fixture::write(big.string(), Mp3Fixture::build(1, kTagBytes, audio));
    const size_t size = static_cast<size_t>(fs::file_size(big));
    std::printf("\nRewriting the ID3v2.3 tag of a %zu-byte file:\n", size);

    TTag2Rec rec{};
    TTag2Rec* p = &rec;
    if (GetTAG2(big.c_str(), &p) != tsOk)
        fail("Ormlet cannot read " + big.string());
    SetCallback(&countBlock);

    std::vector<double> setTag, copyFile, copyLoop, copyReplace;
    size_t calls = 0;
    const fs::path copy = folder / "copy.mp3";
    const fs::path loop = folder / "loop.mp3";
    const fs::path temp = folder / "copy.tmp";
    for (size_t r = 0; r < o.rewrites; ++r) {
        // The same starting state for every step: nothing dirty, the source cached, the
        // target name free.
        auto settle = [&] {
            ::sync();
            warm({big.string()});
        };
        fs::remove(copy);
        fs::remove(loop);
        settle();

        const std::string title = "Nový názov, verzia " + std::to_string(r % 10);
        rec.Title.Len = static_cast<uint8_t>(title.size());
        std::memcpy(rec.Title.Chars, title.data(), title.size());
        callbackCalls = 0;
        setTag.push_back(seconds([&] {
            if (SetTAG2(big.c_str(), &p) != tsOk)
                fail("SetTAG2 failed on " + big.string());
        }));
        calls = callbackCalls;

        settle();
        copyFile.push_back(seconds([&] { fs::copy_file(big, copy); }));
        settle();
        copyLoop.push_back(seconds([&] { copyByLoop(big.string(), loop.string()); }));
        // A safe replace of a file as large: copy beside it, rename over it. The replaced
        // file's blocks are freed inside the rename, as SetTAG2 frees the old file's.
        settle();
        copyReplace.push_back(seconds([&] {
            fs::copy_file(big, temp);
            fs::rename(temp, copy);
        }));
    }
    SetCallback(nullptr);

    const size_t after = size - kTagBytes;
    const size_t expected = (after + 2047) / 2048 + 1;
    const double ours = median(setTag);
    const double plain = median(copyFile);
    const double mib = static_cast<double>(size) / (1024.0 * 1024.0);
    auto line = [&](const char* what, double t) {
        std::printf("  %-45s %8.1f ms  %7.0f MiB/s\n", what, t * 1e3, mib / t);
    };
    std::printf("  (page cache warm, synced before each step, median of %zu runs)\n", o.rewrites);
    line("Ormlet  SetTAG2, call-back set", ours);
    std::printf("          call-back calls %zu (expected %zu)\n", calls, expected);
    line("copy    std::filesystem::copy_file", plain);
    line("copy    read/write loop, 64 KiB blocks", median(copyLoop));
    line("copy    copy_file, then rename over a copy", median(copyReplace));
    std::printf("  ratio   SetTAG2 / copy_file                   %8.2fx  (aim: at most 1.5x)\n",
                ours / plain);
    std::printf("  ratio   SetTAG2 / read/write loop             %8.2fx\n",
                ours / median(copyLoop));
    std::printf("  ratio   SetTAG2 / copy_file and rename over   %8.2fx\n",
                ours / median(copyReplace));
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    fs::path folder;
    try {
        folder = bench::scratchFolder(o.dir, "ormlet-bench");
    } catch (const std::exception& e) {
        fail(e.what());
    }
    scratch = folder;
    keepScratch = o.keep;
    const char* version = "";
    OrmletVer(&version);
    std::printf("Ormlet: %s\nTagLib: %d.%d.%d\n", version, TAGLIB_MAJOR_VERSION,
                TAGLIB_MINOR_VERSION, TAGLIB_PATCH_VERSION);
    try {
        benchReading(o, folder);
        benchRewrite(o, folder);
    } catch (const std::exception& e) {
        fail(e.what());
    }
    if (o.keep)
        std::printf("\nFiles kept in %s\n", folder.c_str());
    else
        fs::remove_all(folder);
    return 0;
}
