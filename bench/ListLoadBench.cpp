// Measures the program's road of one folder: the search window scans a tree of generated MP3
// files and loads every file into the list, through the real windows (offscreen), against the
// bare reading of both tags of the same files through the tag library. See README.md.

#include "BenchCommandLine.h"
#include "BenchTiming.h"
#include "Mp3Fixture.h"

#include "config/TConfigF.h"
#include "finder/TFinderF.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"

#include "Application.h"
#include "treescanner/TTreeScanner.h"

#include <QAction>
#include <QCheckBox>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The aims: the search and load within this many times the bare reading, and 100,000 listed
// files within this much resident memory.
constexpr double kTimeAim = 1.5;
constexpr double kMemoryAimMB = 120;

struct Options {
    size_t files = 10000;
    size_t folders = 100;
    size_t rounds = 3;
    size_t audioBytes = 20 * 1024;
};

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "list_bench: %s\n", what.c_str());
    std::exit(1);
}

Options parse(int argc, char** argv) {
    Options o;
    bench::CommandLine arguments("list_bench", argc, argv);
    while (arguments.next()) {
        const std::string& arg = arguments.option();
        if (arg == "--files")
            o.files = arguments.number();
        else if (arg == "--folders")
            o.folders = arguments.number();
        else if (arg == "--rounds")
            o.rounds = arguments.number();
        else if (arg == "--audio-bytes")
            o.audioBytes = arguments.number();
        else
            arguments.usage("[--files N] [--folders N] [--rounds N] [--audio-bytes N]");
    }
    return o;
}

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM").
long statusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    const Options o = parse(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    if (!scratch.isValid())
        fail("cannot create a scratch folder");
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(scratch.filePath(QStringLiteral("config"))));
    Application app(argc, argv);

    const fs::path root = fs::path(scratch.filePath(QStringLiteral("music")).toStdString());
    std::vector<std::string> paths;
    paths.reserve(o.files);
    for (size_t i = 0; i < o.files; ++i) {
        const fs::path folder = root / ("Album " + std::to_string(i % o.folders));
        fs::create_directories(folder);
        char name[48];
        std::snprintf(name, sizeof name, "%05zu - Skladba.mp3", i);
        paths.push_back((folder / name).string());
        Mp3Fixture::write(paths.back(), Mp3Fixture::build(uint32_t(i), 1024, o.audioBytes));
    }
    size_t sink = 0;
    try {
        bench::warm(paths);
    } catch (const std::exception& e) {
        fail(e.what());
    }

    fs::create_directories(scratch.filePath(QStringLiteral("program")).toStdString());
    const long rssBefore = statusKiB("VmRSS");
    Program program(scratch.filePath(QStringLiteral("program/melvora")));
    auto* main = new TF1(program);
    new TFinderF(program, *main);
    auto* settings = new TConfigF(program, *main);
    main->show();
    QCoreApplication::processEvents();
    auto option = [settings](const char* name) { return settings->findChild<QCheckBox*>(name); };
    option("SubDirCH")->setChecked(true);
    option("DelPrevCH")->setChecked(true);
    option("ChSort")->setChecked(true); // the usual setting: sorted by artist after the load
    program.setCurrentFolder(QString::fromStdString(root.string()) + QLatin1Char('/'));

    // In turns within each round, so that a change in the machine's load between the parts
    // does not tilt the ratios: the bare reading, the search and load, and the lines alone
    // (every listed file read again into the list, without the scan, the search window and
    // the sort).
    std::vector<double> bare;
    std::vector<double> listed;
    std::vector<double> loaded;
    for (size_t r = 0; r < o.rounds; ++r) {
        try {
            bare.push_back(bench::seconds([&] { sink += bench::readBothTags(paths); }));
        } catch (const std::exception& e) {
            fail(e.what());
        }
        listed.push_back(bench::seconds([&] { main->action(QStringLiteral("FindX"))->trigger(); }));
        if (size_t(main->listView()->model()->lineCount()) != o.files)
            fail("the list shows " + std::to_string(main->listView()->model()->lineCount()) +
                 " lines, not " + std::to_string(o.files));
        loaded.push_back(bench::seconds(
            [&] { main->LoadLines(0, int(main->listView()->model()->entries().size()) - 1); }));
    }
    if (qEnvironmentVariableIsSet("LIST_BENCH_SPLIT")) {
        TTreeScanner scanner;
        scanner.setFileMask(QStringLiteral("*.mp3"));
        int found = 0;
        QObject::connect(&scanner, &TTreeScanner::OnFileFound, [&] { ++found; });
        scanner.setInitialDirectory(program.currentFolder());
        scanner.Proceed = true;
        const double scanTime = bench::seconds([&] { scanner.Search(); });
        const double sortTime = bench::seconds([&] { main->lviewColumnClick(1); });
        std::printf("split: scan %.3f  sort %.3f\n", scanTime, sortTime);
    }
    const long rssAfter = statusKiB("VmRSS");
    const long peak = statusKiB("VmHWM");

    const double b = bench::median(bare);
    const double l = bench::median(listed);
    const double d = bench::median(loaded);
    std::printf("files %zu in %zu folders, median of %zu rounds\n", o.files, o.folders, o.rounds);
    std::printf("bare tag reading (GetTAG1 + GetTAG2):  %8.3f s  %9.0f files/s\n", b,
                double(o.files) / b);
    std::printf("search and load through the window:    %8.3f s  %9.0f files/s  %.2f x bare"
                "  (aim: at most %.1f)\n",
                l, double(o.files) / l, l / b, kTimeAim);
    std::printf("load of the listed files, no scan:     %8.3f s  %9.0f files/s  %.2f x bare\n", d,
                double(o.files) / d, d / b);
    std::printf("memory: resident %.1f MB before the windows, %.1f MB with the list, peak %.1f MB"
                " (aim for 100,000 files: at most %.0f MB)\n",
                rssBefore / 1024.0, rssAfter / 1024.0, peak / 1024.0, kMemoryAimMB);
    delete main;
    return sink == 42 ? 1 : 0;
}
