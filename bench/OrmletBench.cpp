// Measures the tag library against TagLib on the same files in the same run: reading both
// tags of many small files, and rewriting a large file's ID3v2.3 tag against a plain copy; then
// the reading of a huge unsynchronised tag against reading its bytes. See README.md beside
// this file.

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
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Run settings that parse fills from the options. A hugeMiB of 0 skips the huge-tag part, and
// hugeOnly skips the other two parts, as main checks.
struct Options {
    size_t files = 10000;
    size_t rounds = 5;
    size_t bigMiB = 10;
    size_t rewrites = 15;
    size_t hugeMiB = 256;
    bool hugeOnly = false;
    // An empty dir is passed as it is to bench::scratchFolder.
    std::string dir; // empty: a fresh folder under $TMPDIR or /tmp
    bool keep = false;
};

// Every file of the reading part is built with an ID3v2 tag of this size and at least this many
// bytes of MPEG frames.
constexpr size_t kTagBytes = 1024;
constexpr size_t kAudioBytes = 20 * 1024;

// The scratch folder, removed on every way out unless the user keeps it.
fs::path scratch;
// fail reads both globals, so main sets them as soon as the folder exists; until then fail removes
// nothing.
bool keepScratch = false;

// Exits with status 1 after removing the scratch folder, unless the folder is unset or is to be
// kept. Removal errors are ignored because the process ends right after.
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
        else if (arg == "--huge-mib")
            o.hugeMiB = arguments.number();
        else if (arg == "--huge-only")
            o.hugeOnly = true;
        else if (arg == "--dir")
            o.dir = arguments.value();
        else if (arg == "--keep")
            o.keep = true;
        else
            arguments.usage("[--files N] [--rounds N] [--big-mib N] [--rewrites N] "
                            "[--huge-mib N] [--huge-only] [--dir FOLDER] [--keep]");
    }
    return o;
}

using bench::median;
using bench::seconds;
using bench::warm;

// Copies exactly Len bytes from Chars, so the length, not a terminator, bounds the text.
std::string slot(const TTag2Text& t) {
    return std::string(reinterpret_cast<const char*>(t.Chars), t.Len);
}

// Reading is only worth timing if both sides read what was written.
void verify(const std::vector<std::string>& paths) {
    // Checks a spread sample of files. The step is one fiftieth of the count, so 10,000 files
    // check every 200th file (50 files in all), and any count under 100 checks every file.
    for (size_t i = 0; i < paths.size(); i += std::max<size_t>(1, paths.size() / 50)) {
        const std::string title = Mp3Fixture::title(static_cast<uint32_t>(i));
        TTag1Rec r1{};
        TTag2Rec r2{};
        TTag1Rec* p1 = &r1;
        // The readers take the address of a record pointer, so each record is reached through p1
        // and p2.
        TTag2Rec* p2 = &r2;
        if (GetTAG1(paths[i].c_str(), &p1) != tsOk || GetTAG2(paths[i].c_str(), &p2) != tsOk)
            fail("Ormlet cannot read " + paths[i]);
        // The expected title comes from Mp3Fixture::title(i), the number the file was built with,
        // so paths must stay in build order.
        if (slot(r2.Title) != title ||
            std::string(reinterpret_cast<const char*>(r1.Title.Chars), r1.Title.Len) != title)
            fail("Ormlet reads a wrong title from " + paths[i]);
        // The second argument false skips audio properties. to8Bit(false) gives Latin-1 bytes, the
        // form latin wrote into both tags, so a plain string comparison works.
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
            // Sizes, year and track are summed so that every field is actually fetched; the total
            // feeds the printed checksum.
            sum += t->title().size() + t->artist().size() + t->album().size() +
                   t->comment().size() + t->genre().size() + t->year() + t->track();
        }
    }
    return sum;
}

// Incremented by countBlock, which benchRewrite registers through SetCallback; it is reset before
// each timed SetTAG2.
size_t callbackCalls = 0;
void countBlock() {
    ++callbackCalls;
}

// Copies with plain POSIX reads and writes in 64 KiB blocks. A short write ends the program rather
// than being retried.
void copyByLoop(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY);
    // O_EXCL makes the open fail when the target exists, so benchRewrite removes loop.mp3 before
    // every round.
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

// Generates the files, flushes and warms them, verifies both readers, then times both over
// o.rounds rounds and prints files per second and their ratio.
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
    // The MPEG figure is the first file's size less kTagBytes and the 128-byte ID3v1 block.
    std::printf("  each %zu bytes: ID3v2.3 tag %zu, MPEG frames %zu, ID3v1 128\n",
                static_cast<size_t>(fs::file_size(paths[0])), kTagBytes,
                static_cast<size_t>(fs::file_size(paths[0])) - kTagBytes - 128);

    ::sync();
    // The sync just before flushes the new files' dirty pages, so writeback does not fall inside
    // the timed reads; warm then brings the files into the page cache.
    warm(paths);
    verify(paths);

    std::vector<double> ormlet, taglib;
    size_t sink = 0;
    // bench::inTurns hands the callback a side of 0 or 1: side 0 times Ormlet and any other side
    // times TagLib, and each call adds one time. sink keeps the results in use and is printed as
    // the checksum.
    bench::inTurns(o.rounds, 2, [&](size_t side) {
        if (side == 0)
            ormlet.push_back(seconds([&] { sink += bench::readBothTags(paths); }));
        else
            taglib.push_back(seconds([&] { sink += readTagLib(paths); }));
    });
    const double n = static_cast<double>(paths.size());
    // Rates are the file count over the median time; for example, 10,000 files in 0.5 s is 20,000
    // files/s. A ratio above 1 means Ormlet reads faster.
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

// Writes one large file, then in each round times SetTAG2 on it against three ways of copying it,
// each step starting from the same synced and cached state.
void benchRewrite(const Options& o, const fs::path& folder) {
    const size_t audio = o.bigMiB * 1024 * 1024;
    const fs::path big = folder / "big.mp3";
    Mp3Fixture::write(big.string(), Mp3Fixture::build(1, kTagBytes, audio));
    const size_t size = static_cast<size_t>(fs::file_size(big));
    std::printf("\nRewriting the ID3v2.3 tag of a %zu-byte file:\n", size);

    TTag2Rec rec{};
    TTag2Rec* p = &rec;
    // The record read here is written back in every round with only its title changed.
    if (GetTAG2(big.c_str(), &p) != tsOk)
        fail("Ormlet cannot read " + big.string());
    // Registers countBlock so that the calls made during SetTAG2 can be counted and printed beside
    // the expected figure.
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
        // copy_file with default options and open with O_EXCL both fail on an existing target.
        // copy.mp3 also remains from the previous round's rename, so both files are removed first.
        fs::remove(copy);
        fs::remove(loop);
        settle();

        const std::string title = "Nový názov, verzia " + std::to_string(r % 10);
        // Len is a single byte, and the title's raw bytes from this source go into Chars
        // unchanged.
        rec.Title.Len = static_cast<uint8_t>(title.size());
        std::memcpy(rec.Title.Chars, title.data(), title.size());
        callbackCalls = 0;
        setTag.push_back(seconds([&] {
            if (SetTAG2(big.c_str(), &p) != tsOk)
                fail("SetTAG2 failed on " + big.string());
        }));
        // Only the last round's count is kept for the printout.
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

    // This is the figure printed beside the counted calls: one per started 2048-byte block of the
    // bytes after the original tag, plus one. For example, 5,000 bytes give (5000 + 2047) / 2048 +
    // 1 = 4.
    const size_t after = size - kTagBytes;
    const size_t expected = (after + 2047) / 2048 + 1;
    const double ours = median(setTag);
    const double plain = median(copyFile);
    // Each line's MiB/s is the file size in MiB over that step's median time.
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

// The time of work and the memory it adds (peak resident less resident before), measured in a
// child process so that the benchmark's own earlier peaks do not count.
struct ChildFigures {
    double seconds;
    double addedMiB;
};

// Returns the number that follows the field name, in kB as the kernel writes it, or 0 when no line
// starts with the field. Callers include the colon in the name.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::atol(line.c_str() + length);
    return 0;
}

// Forks a child that notes its resident memory, times work, takes its peak resident memory less
// that figure and sends both numbers through a pipe. The parent reads them, waits for the child
// and fails unless the figures arrived and the child exited with 0.
ChildFigures inChild(const std::function<void()>& work) {
    int fds[2];
    if (::pipe(fds) != 0)
        fail("cannot make a pipe");
    const pid_t child = ::fork();
    if (child < 0)
        fail("cannot fork");
    if (child == 0) {
        ::close(fds[0]);
        const long before = statusKiB("VmRSS:");
        const double time = seconds(work);
        const ChildFigures figures{time, double(statusKiB("VmHWM:") - before) / 1024.0};
        // _exit ends the child without running exit handlers or flushing stdio buffers copied from
        // the parent, so pending output is not printed twice.
        const bool written = ::write(fds[1], &figures, sizeof figures) == ssize_t(sizeof figures);
        ::_exit(written ? 0 : 1);
    }
    ::close(fds[1]);
    ChildFigures figures{};
    // The parent has closed its write end, so a child that ends without writing makes this read
    // return 0 instead of blocking. That includes work that calls _exit(2), and the check below
    // then fails.
    const bool read = ::read(fds[0], &figures, sizeof figures) == ssize_t(sizeof figures);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        fail("the measuring child failed");
    return figures;
}

// A file whose tag claims nearly all of its bytes with the unsynchronisation flag set, as
// damaged or hostile files do: a title, then either unsynchronised audio-like bytes (every 0xFF
// followed by 0x00) or zero padding. GetTAG2 against reading the tag's bytes.
void benchHugeTag(const Options& o, const fs::path& folder) {
    // A syncsafe size holds 28 bits, at most 0x0FFFFFFF. The default of 256 MiB is 268,435,456,
    // one more than that, so it is clipped to 268,435,455.
    const size_t claimed = std::min<size_t>(o.hugeMiB * 1024 * 1024, 0x0FFFFFFF);
    std::printf("\nReading a tag that claims %zu bytes, unsynchronisation flag set\n"
                "  (page cache warm, each step in a child process, median of 3 runs;\n"
                "  memory: peak resident set less resident set before):\n",
                claimed);
    const fs::path file = folder / "huge.mp3";
    for (const bool audio : {true, false}) {
        {
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            // Version 3, revision 0 and flags 0x80, then the claimed size in four seven-bit bytes.
            const unsigned char header[10] = {'I',
                                              'D',
                                              '3',
                                              3,
                                              0,
                                              0x80,
                                              uint8_t(claimed >> 21 & 0x7F),
                                              uint8_t(claimed >> 14 & 0x7F),
                                              uint8_t(claimed >> 7 & 0x7F),
                                              uint8_t(claimed & 0x7F)};
            // A TIT2 frame with a body size of 5: encoding byte 0 and "Huge", which the timed
            // child checks as a title of length 4.
            const unsigned char title[] = {'T', 'I', 'T', '2', 0,   0,   0,  5,
                                           0,   0,   0,   'H', 'u', 'g', 'e'};
            out.write(reinterpret_cast<const char*>(header), sizeof header);
            out.write(reinterpret_cast<const char*>(title), sizeof title);
            std::vector<char> block;
            uint32_t seed = 12345;
            // Builds about 64 KiB of the repeating pattern: seeded bytes with a zero after each
            // 0xFF, or all zeros. The loop can end one byte past 65,536 when a 0xFF comes last.
            while (block.size() < (1 << 16)) {
                seed = seed * 1103515245 + 12345;
                const char byte = audio ? char(seed >> 16) : 0;
                block.push_back(byte);
                if (byte == char(0xFF))
                    block.push_back(0);
            }
            // The 15-byte frame plus these bytes make exactly claimed bytes after the header, so
            // the size field matches the bytes written; the block repeats and its last copy is
            // cut.
            for (size_t left = claimed - sizeof title; left > 0;) {
                const size_t n = std::min(left, block.size());
                out.write(block.data(), std::streamsize(n));
                left -= n;
            }
            // Writes 4,096 bytes after the tag, so the file goes on past the tag's end.
            std::vector<char> tail(4096, 0x55);
            out.write(tail.data(), std::streamsize(tail.size()));
            if (!out)
                fail("cannot write " + file.string());
        }
        ::sync();
        warm({file.string()});

        std::vector<double> readTimes, bytesTimes;
        double readMiB = 0;
        double bytesMiB = 0;
        // Three runs per variant: the printed time is the median of the runs and the printed
        // memory is the largest of them.
        for (int run = 0; run < 3; ++run) {
            const ChildFigures tag = inChild([&] {
                TTag2Rec rec{};
                TTag2Rec* p = &rec;
                // _exit(2) means the child sends no figures, so inChild fails the benchmark when
                // GetTAG2 errs or the title has the wrong length.
                if (GetTAG2(file.c_str(), &p) != tsOk || rec.Title.Len != 4)
                    ::_exit(2);
            });
            const ChildFigures bytes = inChild([&] {
                const size_t length = claimed + 10;
                // for_overwrite leaves the buffer uninitialised, so only pread touches its pages.
                // The length is the 10-byte header plus the claimed bytes.
                const auto buffer = std::make_unique_for_overwrite<char[]>(length);
                const int fd = ::open(file.c_str(), O_RDONLY);
                if (fd < 0 || ::pread(fd, buffer.get(), length, 0) != ssize_t(length))
                    ::_exit(2);
                ::close(fd);
            });
            readTimes.push_back(tag.seconds);
            bytesTimes.push_back(bytes.seconds);
            readMiB = std::max(readMiB, tag.addedMiB);
            bytesMiB = std::max(bytesMiB, bytes.addedMiB);
        }
        std::printf("  %s\n", audio ? "unsynchronised audio-like bytes after the title"
                                    : "zero padding after the title");
        std::printf("    Ormlet  GetTAG2                       %8.0f ms  %7.0f MiB added\n",
                    median(readTimes) * 1e3, readMiB);
        std::printf("    read    the tag's bytes, one buffer   %8.0f ms  %7.0f MiB added\n",
                    median(bytesTimes) * 1e3, bytesMiB);
        // Both variants write the same file name, and each removes the file after it is measured.
        fs::remove(file);
    }
}

} // namespace

// Sets the scratch globals before any later failure, so fail removes the folder from then on. The
// huge-tag part runs after the other two unless hugeMiB is 0, and an exception from any part ends
// in fail.
int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    fs::path folder;
    try {
        folder = bench::scratchFolder(o.dir, "ormlet-bench");
    } catch (const std::exception& e) {
        // scratch is still empty here, so fail removes nothing.
        fail(e.what());
    }
    scratch = folder;
    keepScratch = o.keep;
    const char* version = "";
    OrmletVer(&version);
    std::printf("Ormlet: %s\nTagLib: %d.%d.%d\n", version, TAGLIB_MAJOR_VERSION,
                TAGLIB_MINOR_VERSION, TAGLIB_PATCH_VERSION);
    try {
        if (!o.hugeOnly) {
            benchReading(o, folder);
            benchRewrite(o, folder);
        }
        if (o.hugeMiB > 0)
            benchHugeTag(o, folder);
    } catch (const std::exception& e) {
        fail(e.what());
    }
    if (o.keep)
        std::printf("\nFiles kept in %s\n", folder.c_str());
    else
        fs::remove_all(folder);
    return 0;
}
