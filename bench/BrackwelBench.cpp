// Measures a copy job of the file library through SetFiles and its progress window (offscreen)
// against cp of the same files into another folder of the same file system, and against cp
// followed by sync; and a move job to another file system against mv followed by sync. See
// README.md.

#include "BenchCommandLine.h"
#include "BenchTiming.h"

#include "Brackwel.h"
#include "HostExports.h"

#include <QApplication>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// The program's notice; a copy sends none.
void MELVORA_STDCALL UpdateFiles(BSTR, BSTR) {}

namespace {

// Defaults: 100 source files of 10 MiB, copied in 5 rounds; the move uses 300 files of 4096 KiB.
// dir and other name the folders under which the scratch folders are made.
struct Options {
    size_t files = 100;
    size_t mib = 10;
    size_t rounds = 5;
    std::string dir; // empty: $TMPDIR or /tmp
    bool keep = false;
    // The move: a folder on another file system (none: no move), files and their size.
    std::string other;
    size_t moveFiles = 300;
    size_t moveKib = 4096;
};

// The same form as CommandLine::fail, with the benchmark's own name.
[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "brackwel_bench: %s\n", what.c_str());
    std::exit(1);
}

Options parse(int argc, char** argv) {
    Options o;
    bench::CommandLine arguments("brackwel_bench", argc, argv);
    // Each known option takes its value right after it; any other argument ends the program
    // through fail with status 1.
    while (arguments.next()) {
        const std::string& arg = arguments.option();
        if (arg == "--files")
            o.files = arguments.number();
        else if (arg == "--mib")
            o.mib = arguments.number();
        else if (arg == "--rounds")
            o.rounds = arguments.number();
        else if (arg == "--dir")
            o.dir = arguments.value();
        else if (arg == "--keep")
            o.keep = true;
        else if (arg == "--other")
            o.other = arguments.value();
        else if (arg == "--move-files")
            o.moveFiles = arguments.number();
        else if (arg == "--move-kib")
            o.moveKib = arguments.number();
        else
            arguments.fail("unknown option " + arg);
    }
    return o;
}

std::vector<std::string> makeSources(const std::string& folder, size_t count, size_t bytes) {
    fs::create_directories(folder);
    // The generator is seeded with a fixed 42, so every run writes the same bytes. folder must end
    // in "/" because names are appended to it directly.
    std::mt19937_64 random(42);
    // 2^17 words of 8 bytes make a 1 MiB block, refilled before each write: a 10 MiB file takes
    // ten writes, a 1000-byte file one short write.
    std::vector<uint64_t> block(1 << 17);
    std::vector<std::string> paths;
    for (size_t i = 0; i < count; ++i) {
        char name[32];
        // Names run song0000.mp3, song0001.mp3 and on, four digits wide.
        std::snprintf(name, sizeof name, "song%04zu.mp3", i);
        const std::string path = folder + name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0)
            fail("cannot create " + path);
        for (size_t done = 0; done < bytes;) {
            for (auto& word : block)
                word = random();
            const size_t n = std::min(bytes - done, block.size() * sizeof(uint64_t));
            // A short write counts as a failure, the same as an error.
            if (::write(fd, block.data(), n) != ssize_t(n))
                fail("cannot write " + path);
            done += n;
        }
        ::close(fd);
        paths.push_back(path);
    }
    return paths;
}

void run(const QString& program, const QStringList& arguments) {
    // QProcess::execute returns the exit code, or a negative value when the program could not
    // start or crashed, so anything but 0 ends the benchmark.
    if (QProcess::execute(program, arguments) != 0)
        fail(program.toStdString() + " failed");
}

// cp or mv of the files into the folder.
void intoFolder(const QString& program, const std::vector<std::string>& sources,
                const std::string& folder) {
    // "--" ends cp's and mv's options, so a path starting with "-" is still a file; all sources go
    // in one command with the folder last.
    QStringList arguments{"--"};
    for (const auto& s : sources)
        arguments << QString::fromStdString(s);
    arguments << QString::fromStdString(folder);
    run(program, arguments);
}

void cp(const std::vector<std::string>& sources, const std::string& folder) {
    intoFolder("cp", sources, folder);
}

void mv(const std::vector<std::string>& sources, const std::string& folder) {
    intoFolder("mv", sources, folder);
}

// One line of figures: the median, the rate and every round.
void printSide(const char* label, const std::vector<double>& times, double gib) {
    const double time = bench::median(times);
    // The rate is the size over the median time. 100 files of 10 MiB are 1000 MiB, about 0.977
    // GiB, so a median of 0.5 s gives 1.95 GiB/s.
    std::printf("%s %8.3f s  %7.2f GiB/s   rounds:", label, time, gib / time);
    for (double t : times)
        std::printf(" %.3f", t);
    std::printf("\n");
}

void job(const std::vector<std::string>& sources, const std::string& folder,
         TFileOpKind kind = foCopy) {
    QString from, to;
    for (const auto& s : sources) {
        // Every source and target is a line ending in "\r\n", the target being the folder plus the
        // source's file name, so the n-th lines of both lists pair up.
        from += QString::fromStdString(s) + "\r\n";
        to += QString::fromStdString(folder + fs::path(s).filename().string()) + "\r\n";
    }
    // Both lists become BSTRs for SetFiles and are freed once it returns.
    const BSTR fromText = bstr::fromU16(from.toStdU16String());
    const BSTR toText = bstr::fromU16(to.toStdU16String());
    SetFiles(fromText, toText, kind);
    SysFreeString(fromText);
    SysFreeString(toText);
}

// A fresh empty target folder, with nothing dirty on the disk, the file system settled after
// the last removal (it may discard the freed blocks) and the sources in the page cache.
std::string freshTarget(const std::string& root, const char* name,
                        const std::vector<std::string>& sources) {
    // The returned folder ends in "/" so that job and the checks can append file names.
    const std::string folder = root + name + "/";
    fs::create_directories(folder);
    ::sync();
    ::usleep(500 * 1000);
    bench::warm(sources);
    return folder;
}

void checkCopies(const std::vector<std::string>& sources, const std::string& folder) {
    for (const auto& s : sources) {
        const std::string target = folder + fs::path(s).filename().string();
        // Only existence and size are checked, not contents.
        if (!fs::exists(target) || fs::file_size(target) != fs::file_size(s))
            fail("missing or short copy " + target);
    }
}

void checkMoved(const std::vector<std::string>& sources, const std::string& folder,
                const std::vector<uintmax_t>& sizes) {
    for (size_t i = 0; i < sources.size(); ++i) {
        const std::string target = folder + fs::path(sources[i]).filename().string();
        if (fs::exists(sources[i]) || !fs::exists(target) || fs::file_size(target) != sizes[i])
            fail("not moved: " + sources[i]);
    }
}

// Moves songs to the other file system with mv + sync and with a move job, in turns, and
// brings them back (untimed) after each.
void measureMove(const Options& o, const std::string& root) {
    // The move's scratch folder is made under --other, and st_dev of the two stats must differ, so
    // the move really crosses file systems.
    const std::string there = bench::scratchFolder(o.other, "brackwel-bench-move") + "/";
    struct stat here {
    }, other{};
    if (::stat(root.c_str(), &here) != 0 || ::stat(there.c_str(), &other) != 0 ||
        here.st_dev == other.st_dev)
        fail(o.other + " is not another file system than " + root);
    // --move-kib is in KiB: the default 4096 << 10 is 4 MiB per file, and 300 of them are about
    // 1.17 GiB.
    const size_t bytes = o.moveKib << 10;
    std::printf("\nmove: %zu files of %zu KiB (%.2f GiB) from %s to %s\n", o.moveFiles, o.moveKib,
                double(o.moveFiles * bytes) / (1 << 30), root.c_str(), there.c_str());
    const auto songs = makeSources(root + "move/", o.moveFiles, bytes);
    // Sizes are taken now because the sources are gone after each timed move, when checkMoved
    // compares against them.
    std::vector<uintmax_t> sizes;
    for (const auto& s : songs)
        sizes.push_back(fs::file_size(s));
    struct Side {
        const char* name;
        std::function<void(const std::string& target)> move;
        std::vector<double> times;
    };
    std::vector<Side> sides = {
        {"mvsync",
         [&](const std::string& target) {
             mv(songs, target);
             ::sync();
         },
         {}},
        {"jobmove", [&](const std::string& target) { job(songs, target, foMove); }, {}},
    };
    // Each round, after the check, the files go back into root's move folder by mv, untimed, and
    // the target is removed, so every side starts from the same sources.
    bench::inTurns(o.rounds, sides.size(), [&](size_t k) {
        Side& side = sides[k];
        const std::string target = freshTarget(there, side.name, songs);
        side.times.push_back(bench::seconds([&] { side.move(target); }));
        checkMoved(songs, target, sizes);
        std::vector<std::string> moved;
        for (const auto& s : songs)
            moved.push_back(target + fs::path(s).filename().string());
        mv(moved, root + "move/");
        fs::remove_all(target);
    });
    const double gib = double(o.moveFiles * bytes) / (1 << 30);
    // Labels follow the order of sides, mv + sync first; the ratio below divides the move job's
    // median by it.
    const char* labels[] = {"mv + sync    ", "SetFiles move"};
    for (size_t k = 0; k < sides.size(); ++k)
        printSide(labels[k], sides[k].times, gib);
    std::printf("SetFiles move / (mv + sync) %.2f (aim: 1.2 at most)\n",
                bench::median(sides[1].times) / bench::median(sides[0].times));
    if (!o.keep)
        fs::remove_all(there);
}

} // namespace

int main(int argc, char** argv) {
    // Options are parsed before QApplication sees argv, so a bad option ends the program before
    // any window set-up.
    const Options o = parse(argc, argv);
    // The platform has to be set before QApplication is constructed; offscreen lets the progress
    // window run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        const std::string root = bench::scratchFolder(o.dir, "brackwel-bench") + "/";
        // --mib is in MiB: the default 10 << 20 is 10,485,760 bytes per file.
        const size_t bytes = o.mib << 20;
        std::printf("%zu files of %zu MiB (%.2f GiB) in %s\n", o.files, o.mib,
                    double(o.files * bytes) / (1 << 30), root.c_str());
        const auto sources = makeSources(root + "src/", o.files, bytes);
        // The program has its windows up before any job: Qt's one-time start (fonts, the
        // platform) is paid by a small job outside the timing.
        job(makeSources(root + "warm/", 1, 1000), freshTarget(root, "warmed", {}));

        // The three sides take turns at going first, round by round.
        struct Side {
            const char* name;
            std::function<void(const std::string& target)> copy;
            std::vector<double> times;
        };
        std::vector<Side> sides = {
            {"cp", [&](const std::string& target) { cp(sources, target); }, {}},
            {"cpsync",
             [&](const std::string& target) {
                 cp(sources, target);
                 ::sync();
             },
             {}},
            {"job", [&](const std::string& target) { job(sources, target); }, {}},
        };
        bench::inTurns(o.rounds, sides.size(), [&](size_t k) {
            Side& side = sides[k];
            // Each side gets its own folder under root named after it, created fresh and removed
            // after the check.
            const std::string target = freshTarget(root, side.name, sources);
            side.times.push_back(bench::seconds([&] { side.copy(target); }));
            checkCopies(sources, target);
            fs::remove_all(target);
        });
        // The medians are taken in the order of sides: cp, cp + sync, then the job.
        const double cpTime = bench::median(sides[0].times);
        const double cpSyncTime = bench::median(sides[1].times);
        const double jobTime = bench::median(sides[2].times);
        const double gib = double(o.files * bytes) / (1 << 30);
        const char* labels[] = {"cp           ", "cp + sync    ", "SetFiles copy"};
        for (size_t k = 0; k < sides.size(); ++k)
            printSide(labels[k], sides[k].times, gib);
        // The job is compared with plain cp, whose writes may still be unflushed when it ends, and
        // with cp followed by sync.
        std::printf("SetFiles / cp          %.2f (aim: 1.3 at most)\n", jobTime / cpTime);
        std::printf("SetFiles / (cp + sync) %.2f\n", jobTime / cpSyncTime);
        // The move is measured only when --other gave a folder.
        if (o.other.empty())
            std::printf("no move measured: --other names no folder on another file system\n");
        else
            measureMove(o, root);
        if (!o.keep)
            fs::remove_all(root);
    } catch (const std::exception& e) {
        // Errors thrown by the bench helpers or std::filesystem end the program through fail with
        // status 1; fail exits at once, so the scratch folders stay in that case.
        fail(e.what());
    }
    return 0;
}
