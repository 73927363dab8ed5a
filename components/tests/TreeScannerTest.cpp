/*
 * Exercises TTreeScanner by building small trees in a temporary folder, running Search() with
 * chosen masks and options, and comparing the flattened event stream that a Recorder collects from
 * the scanner's four signals. The fixture's scan() helper sets up one scanner, its options and a
 * Recorder for each call. Other tests wire their own scanner so they can add handlers that clear
 * Proceed, post events, throw, or read sizes in the middle of the walk. The process-messages hook,
 * the default QLocale and the current directory are process-wide state: SetUp and TearDown reset
 * the first two, and tests that change the current directory restore it before asserting.
 */
#include "treescanner/TTreeScanner.h"

#include "PathBytes.h"
#include "ProcessMessages.h"

#include <QDir>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Events = std::vector<std::string>;

// Writes each event as a line: "D path", "F path size", "E" (folder done), "S" (search done),
// with paths relative to the temporary folder.
class Recorder {
public:
    // The connections are made before Search() runs, so events holds every signal in emission
    // order. The lambdas capture this and are not tied to the Recorder's lifetime, so the Recorder
    // must outlive any later Search() on the scanner it watches.
    Recorder(TTreeScanner& scan, const std::string& base) : base_(base + "/") {
        QObject::connect(&scan, &TTreeScanner::OnDirectoryFound,
                         [this](TTreeScanner* s) { events.push_back("D " + relative(s)); });
        QObject::connect(&scan, &TTreeScanner::OnFileFound, [this](TTreeScanner* s) {
            // FileSize() is read while the signal is being handled, so the number is the size of
            // the file just reported. The size tests show it is the low 32 bits of that size: a
            // file of 2^32 + 7 bytes is recorded as 7.
            events.push_back("F " + relative(s) + " " + std::to_string(s->FileSize()));
        });
        QObject::connect(&scan, &TTreeScanner::OnDirectoryDone,
                         [this](TTreeScanner*) { events.push_back("E"); });
        QObject::connect(&scan, &TTreeScanner::OnSearchDone,
                         [this](TTreeScanner*) { events.push_back("S"); });
    }
    // Public so that a test can read it or clear it between two searches, as the exception test
    // does.
    Events events;

private:
    // rfind at position 0 is a prefix test. The base and its trailing slash are removed only when
    // the native path starts with them; any other path is kept whole. That is how the
    // removed-current-directory case records "D ./".
    std::string relative(TTreeScanner* s) const {
        std::string path = s->FileFoundNative().toStdString();
        return path.rfind(base_, 0) == 0 ? path.substr(base_.size()) : path;
    }
    std::string base_;
};

// Each test gets a fresh QTemporaryDir, and base_ holds its path in file-system bytes. The helpers
// build files, folders and links relative to that path.
class TreeScannerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a valid temporary folder every path helper would point at an unrelated place, so
        // the test stops here.
        ASSERT_TRUE(temp_.isValid());
        // encodeName gives the bytes the file system uses, so std::filesystem paths and the
        // scanner's native paths share the prefix that Recorder strips.
        base_ = QFile::encodeName(temp_.path()).toStdString();
        // A fixed locale, so the order does not depend on the machine running the tests.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // The hook is process-wide, so an empty one clears any handler a previous test left
        // behind.
        platform::setProcessMessagesHook({});
    }
    void TearDown() override {
        // Cleared again so that a hook capturing this test's locals can never run after those
        // locals are gone.
        platform::setProcessMessagesHook({});
        // Puts back the machine's locale as the default so that code running after this fixture is
        // not left with the forced English one.
        QLocale::setDefault(QLocale::system());
        // QTemporaryDir cannot remove names that are no UTF-8; the byte-wise walk can.
        std::error_code ignored;
        // Failures are written into the error code instead of being thrown, so cleanup never
        // aborts the test run.
        fs::remove_all(base_, ignored);
    }

    fs::path path(const std::string& relative) const { return fs::path(base_) / relative; }
    // Missing parent folders are created first. The file holds size bytes of 'x', so the size the
    // scanner reports equals size, and the default of 0 gives an empty file.
    void file(const std::string& relative, std::size_t size = 0) const {
        fs::create_directories(path(relative).parent_path());
        std::ofstream(path(relative), std::ios::binary) << std::string(size, 'x');
    }
    void folder(const std::string& relative) const { fs::create_directories(path(relative)); }
    // The target is stored as given, so a relative target such as ".." or "b.Mp3" resolves from
    // the link's own folder. A target that does not exist gives a dangling link, which never
    // appears in any expected list.
    void link(const std::string& target, const std::string& relative) const {
        fs::create_symlink(target, path(relative));
    }

    // root/ holds case twins, a hidden file, a link to a file, a dangling link, a pipe and a
    // folder named like a match; root/Sub/ links back to root; root/.hid/ is a hidden folder.
    void buildTree() const {
        folder("root/Sub");
        folder("root/.hid");
        folder("root/folder.mp3");
        file("root/a.mp3", 1);
        file("root/b.Mp3", 2);
        file("root/A.MP3", 3);
        file("root/.h.mp3", 4);
        file("root/notes.txt", 6);
        link("b.Mp3", "root/ln.mp3");
        link("missing.mp3", "root/dangling.mp3");
        // The name matches *.mp3, yet no expected list contains pipe.mp3, so the walk reports a
        // pipe neither as a file nor as a folder.
        ASSERT_EQ(mkfifo(path("root/pipe.mp3").c_str(), 0644), 0);
        file("root/Sub/x.MP3", 5);
        // Both links point back at root, but no expected list contains either of them. So the walk
        // does not follow a link to a folder, and loop.mp3 is not reported as a file despite its
        // name.
        link("..", "root/Sub/back");
        link("..", "root/Sub/loop.mp3");
        file("root/.hid/y.mp3", 7);
    }

    // Runs one complete search, synchronously, and returns its events. The start folder is passed
    // as native bytes, so it never goes through text conversion. The default mask is *.mp3.
    Events scan(const std::string& relative, bool recursive, bool hiddenFiles, bool hiddenFolders,
                const QString& masks = QStringLiteral("*.mp3")) const {
        TTreeScanner scanner;
        Recorder recorder(scanner, base_);
        // The comma-text setter is used so that the empty mask case in
        // MasksMatchNamesIgnoringLetterCase reaches the scanner as an empty list.
        scanner.setFileMaskCommaText(masks);
        scanner.setRecursive(recursive);
        scanner.setFindHiddenFiles(hiddenFiles);
        scanner.setFindHiddenFolders(hiddenFolders);
        scanner.setInitialDirectoryNative(QByteArray::fromStdString(path(relative).native()));
        scanner.Search();
        return recorder.events;
    }

    QTemporaryDir temp_;
    std::string base_;
};

struct OptionCase {
    bool recursive, hiddenFiles, hiddenFolders;
    Events expected;
};

// The expected lists show the rules of the walk. In each folder, files come before subfolders, and
// each group is in the locale's order: .h.mp3, A.MP3, a.mp3, b.Mp3, then .hid, folder.mp3, Sub.
// Hidden means a leading dot. A recursive walk emits D, the folder's files, each subfolder in
// full, then E. A flat walk announces subfolders with D but never enters them, so only the start
// folder gets an E. ln.mp3 is reported with its target's size, 2.
TEST_F(TreeScannerTest, EventOrderForEachOptionCombination) {
    buildTree();
    const std::vector<OptionCase> cases = {
        {true,
         false,
         false,
         {"D root/", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2", "F root/ln.mp3 2",
          "D root/folder.mp3/", "E", "D root/Sub/", "F root/Sub/x.MP3 5", "E", "E", "S"}},
        {true,
         true,
         false,
         {"D root/", "F root/.h.mp3 4", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2",
          "F root/ln.mp3 2", "D root/folder.mp3/", "E", "D root/Sub/", "F root/Sub/x.MP3 5", "E",
          "E", "S"}},
        {true,
         false,
         true,
         {"D root/", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2", "F root/ln.mp3 2",
          "D root/.hid/", "F root/.hid/y.mp3 7", "E", "D root/folder.mp3/", "E", "D root/Sub/",
          "F root/Sub/x.MP3 5", "E", "E", "S"}},
        {true,
         true,
         true,
         {"D root/", "F root/.h.mp3 4", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2",
          "F root/ln.mp3 2", "D root/.hid/", "F root/.hid/y.mp3 7", "E", "D root/folder.mp3/", "E",
          "D root/Sub/", "F root/Sub/x.MP3 5", "E", "E", "S"}},
        {false,
         false,
         false,
         {"D root/", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2", "F root/ln.mp3 2",
          "D root/folder.mp3/", "D root/Sub/", "E", "S"}},
        {false,
         true,
         false,
         {"D root/", "F root/.h.mp3 4", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2",
          "F root/ln.mp3 2", "D root/folder.mp3/", "D root/Sub/", "E", "S"}},
        {false,
         false,
         true,
         {"D root/", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2", "F root/ln.mp3 2",
          "D root/.hid/", "D root/folder.mp3/", "D root/Sub/", "E", "S"}},
        {false,
         true,
         true,
         {"D root/", "F root/.h.mp3 4", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2",
          "F root/ln.mp3 2", "D root/.hid/", "D root/folder.mp3/", "D root/Sub/", "E", "S"}},
    };
    // The tree is built once and every option case walks it. SCOPED_TRACE tags each failure with
    // that case's three options.
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "recursive " << c.recursive << ", hidden files " << c.hiddenFiles
                     << ", hidden folders " << c.hiddenFolders);
        EXPECT_EQ(scan("root", c.recursive, c.hiddenFiles, c.hiddenFolders), c.expected);
    }
}

// Stops the walk at one point: the Nth processing of pending messages (N counts from 1, one per
// folder), or the Nth reported file.
struct StopCase {
    const char* name;
    bool recursive;
    // The counters reach 1 at their first increment, so 0 never matches and disables that trigger.
    int atMessages;
    int atFile;
    Events expected;
};

// At message 1 the hook runs before root is announced, so only S is recorded. Message 2 comes on
// entering folder.mp3, after root's files, so folder.mp3 is never announced and root's E follows.
// Message 3 comes on entering Sub, after folder.mp3 has finished.
TEST_F(TreeScannerTest, StopsWhenProceedIsCleared) {
    buildTree();
    const std::vector<StopCase> cases = {
        {"before the start folder is entered", true, 1, 0, {"S"}},
        {"entering the first subfolder",
         true,
         2,
         0,
         {"D root/", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2", "F root/ln.mp3 2", "E",
          "S"}},
        {"entering the last subfolder",
         true,
         3,
         0,
         {"D root/", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2", "F root/ln.mp3 2",
          "D root/folder.mp3/", "E", "E", "S"}},
        // The flag is read only when a folder is entered: the folder being reported finishes.
        {"at the first file",
         true,
         0,
         1,
         {"D root/", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2", "F root/ln.mp3 2", "E",
          "S"}},
        {"at the first file, subfolders announced",
         false,
         0,
         1,
         {"D root/", "F root/A.MP3 3", "F root/a.mp3 1", "F root/b.Mp3 2", "F root/ln.mp3 2",
          "D root/folder.mp3/", "D root/Sub/", "E", "S"}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.name);
        TTreeScanner scanner;
        Recorder recorder(scanner, base_);
        scanner.setFileMask(QStringLiteral("*.mp3"));
        scanner.setRecursive(c.recursive);
        scanner.setInitialDirectoryNative(QByteArray::fromStdString(path("root").native()));
        int messages = 0;
        int files = 0;
        // The hook holds this iteration's scanner and counters by reference. Each iteration
        // installs a new hook before it searches, and TearDown clears the last one.
        platform::setProcessMessagesHook([&] {
            if (++messages == c.atMessages)
                scanner.Proceed = false;
        });
        // Connected after the Recorder, and Qt calls slots in connection order, so the file's
        // event is already recorded when Proceed is cleared.
        QObject::connect(&scanner, &TTreeScanner::OnFileFound, [&] {
            if (++files == c.atFile)
                scanner.Proceed = false;
        });
        scanner.Search();
        EXPECT_EQ(recorder.events, c.expected);
        // Whichever point stopped the walk, Search() returns with no search in progress.
        EXPECT_FALSE(scanner.SearchInProgress());
    }
}

// What a window does: an event posted during the walk (as a key press would be) runs when the
// scanner processes messages on entering the next folder.
TEST_F(TreeScannerTest, PostedEventStopsAtTheNextFolder) {
    buildTree();
    TTreeScanner scanner;
    Recorder recorder(scanner, base_);
    scanner.setFileMask(QStringLiteral("*.mp3"));
    scanner.setInitialDirectoryNative(QByteArray::fromStdString(path("root").native()));
    // singleShot(0) posts the stop instead of running it at once. It waits until the scanner next
    // processes messages, which happens on entering folder.mp3, so all of root's files are
    // reported first.
    QObject::connect(&scanner, &TTreeScanner::OnDirectoryFound,
                     [&] { QTimer::singleShot(0, &scanner, [&] { scanner.Proceed = false; }); });
    scanner.Search();
    EXPECT_EQ(recorder.events, (Events{"D root/", "F root/A.MP3 3", "F root/a.mp3 1",
                                       "F root/b.Mp3 2", "F root/ln.mp3 2", "E", "S"}));
}

struct MaskCase {
    QString commaText;
    QString readBack;
    QString first;
};

// The cases show the parsing rules. Commas or spaces separate masks, and surrounding spaces are
// dropped. Quotes keep a mask that holds a space or a comma whole, and a doubled quote inside them
// stands for one quote. The list is kept sorted, and of two masks that differ only in letter case
// just one stays. FileMask() gives the first mask after sorting, and an empty string for an empty
// list.
TEST_F(TreeScannerTest, MaskListIsSortedAndIgnoresCaseDuplicates) {
    const std::vector<MaskCase> cases = {
        {"*.mp3,*.MP3", "*.mp3", "*.mp3"},
        {"*.ogg *.mp3", "*.mp3,*.ogg", "*.mp3"},
        {" *.wav ,  \"my song*.mp3\" ", "*.wav,\"my song*.mp3\"", "*.wav"},
        {"\"a\"\"b,c\"", "\"a\"\"b,c\"", "a\"b,c"},
        {"b*,A*,a*", "A*,b*", "A*"},
        {"", "", ""},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.commaText.toStdString());
        TTreeScanner scanner;
        scanner.setFileMaskCommaText(c.commaText);
        EXPECT_EQ(scanner.FileMaskCommaText(), c.readBack);
        EXPECT_EQ(scanner.FileMask(), c.first);
    }
    // The single-mask setter replaces the whole list rather than adding to it, so the two earlier
    // masks are gone.
    TTreeScanner scanner;
    scanner.setFileMaskCommaText(QStringLiteral("*.a,*.b"));
    scanner.setFileMask(QStringLiteral("*.MP3"));
    EXPECT_EQ(scanner.FileMaskCommaText(), QStringLiteral("*.MP3"));
}

struct MatchCase {
    QString masks;
    Events expected;
};

// ŠÍPKA.mp3 matching šíp* shows that letter case is ignored beyond ASCII too. song.mp3x shows that
// a mask must match the whole name. a?.mp3 takes exactly one character. *.* also matches noext, so
// the dot in the mask need not appear in the name. A file matched by two masks is reported once.
// An empty list reports no files at all.
TEST_F(TreeScannerTest, MasksMatchNamesIgnoringLetterCase) {
    for (const char* name :
         {"SONG.MP3", "song.mp3x", "ŠÍPKA.mp3", "a1.mp3", "ab1.mp3", "x.txt", "noext"})
        file(std::string("m/") + name);
    const std::vector<MatchCase> cases = {
        {"*.mp3", {"F m/a1.mp3 0", "F m/ab1.mp3 0", "F m/ŠÍPKA.mp3 0", "F m/SONG.MP3 0"}},
        {"a?.mp3", {"F m/a1.mp3 0"}},
        {"šíp*", {"F m/ŠÍPKA.mp3 0"}},
        {"*.mp3,a*", {"F m/a1.mp3 0", "F m/ab1.mp3 0", "F m/ŠÍPKA.mp3 0", "F m/SONG.MP3 0"}},
        {"*.*",
         {"F m/a1.mp3 0", "F m/ab1.mp3 0", "F m/noext 0", "F m/ŠÍPKA.mp3 0", "F m/SONG.MP3 0",
          "F m/song.mp3x 0", "F m/x.txt 0"}},
        {"", {}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.masks.toStdString());
        // Every case scans the same folder, so the D, E and S frame is shared and only the file
        // lines differ.
        Events expected = {"D m/"};
        expected.insert(expected.end(), c.expected.begin(), c.expected.end());
        expected.insert(expected.end(), {"E", "S"});
        EXPECT_EQ(scan("m", true, false, false, c.masks), expected);
    }
}

// The scanner uses the default QLocale in force when it searches, so setting it just before scan()
// is enough. Under the Slovak locale ch sorts after h and Č comes right after c. The English
// locale orders them letter by letter, so the same names come out in a different order.
TEST_F(TreeScannerTest, OrderFollowsTheUserLocale) {
    for (const char* name : {"hora.mp3", "chata.mp3", "izba.mp3", "Čaj.mp3", "cesta.mp3"})
        file(std::string("l/") + name);
    QLocale::setDefault(QLocale(QLocale::Slovak, QLocale::Slovakia));
    EXPECT_EQ(scan("l", true, false, false),
              (Events{"D l/", "F l/cesta.mp3 0", "F l/Čaj.mp3 0", "F l/hora.mp3 0",
                      "F l/chata.mp3 0", "F l/izba.mp3 0", "E", "S"}));
    // Set again because the line above overrode the fixture's setting; TearDown restores the
    // system locale either way.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(scan("l", true, false, false),
              (Events{"D l/", "F l/Čaj.mp3 0", "F l/cesta.mp3 0", "F l/chata.mp3 0",
                      "F l/hora.mp3 0", "F l/izba.mp3 0", "E", "S"}));
}

// Paths are handled as raw bytes, so names that are not valid UTF-8 reach the events unchanged.
TEST_F(TreeScannerTest, NamesThatAreNotUtf8KeepTheirBytes) {
    folder("n/\xfe");
    file("n/\xfe/\xff.mp3", 2);
    EXPECT_EQ(scan("n", true, false, false),
              (Events{"D n/", "D n/\xfe/", "F n/\xfe/\xff.mp3 2", "E", "E", "S"}));
}

// A CP1250 name sorts by its letter, and the path the program takes from FileFound() turns back
// into the same bytes, so the file can be opened again.
TEST_F(TreeScannerTest, ACp1250NameSortsByItsLetterAndItsTextKeepsItsBytes) {
    for (const char* name : {"d.mp3", "\xE8ierna.mp3", "b.mp3"})
        file(std::string("c/") + name);
    TTreeScanner scanner;
    std::vector<std::string> found;
    QObject::connect(&scanner, &TTreeScanner::OnFileFound, [&](TTreeScanner* s) {
        // encodePath turns the text path back into file-system bytes. isFile, called on the text
        // path, confirms that the file can be reached through FileFound(). The file name's bytes
        // are then collected for the comparison below.
        const QByteArray bytes = platform::encodePath(s->FileFound());
        EXPECT_TRUE(platform::isFile(s->FileFound())) << bytes.toStdString();
        found.push_back(fs::path(bytes.toStdString()).filename().native());
    });
    scanner.setFileMask(QStringLiteral("*.mp3"));
    // decodePath gives the text form of the folder, so this search starts from text rather than
    // from native bytes.
    scanner.setInitialDirectory(platform::decodePath(path("c").native()));
    scanner.Search();
    EXPECT_EQ(found, (std::vector<std::string>{"b.mp3", "\xE8ierna.mp3", "d.mp3"}));
}

TEST_F(TreeScannerTest, StartFolderForms) {
    folder("s/real");
    file("s/real/t.mp3", 1);
    link("real", "s/link");
    // The start folder may itself be a link; the paths keep the link's name.
    EXPECT_EQ(scan("s/link", true, false, false),
              (Events{"D s/link/", "F s/link/t.mp3 1", "E", "S"}));
    // A missing folder is entered and done, with nothing in it.
    EXPECT_EQ(scan("s/missing", true, false, false), (Events{"D s/missing/", "E", "S"}));

    TTreeScanner scanner;
    // Given with a trailing slash; the read-back below shows the scanner stores the start folder
    // exactly as given.
    scanner.setInitialDirectory(temp_.path() + "/s/real/");
    scanner.Search();
    EXPECT_EQ(scanner.InitialDirectory(), temp_.path() + "/s/real/");

    // Empty: the process's current directory, stored with its final "/".
    const fs::path before = fs::current_path();
    // The current directory is process-wide, so it is restored right after Search() and before any
    // assertion could end the test early.
    fs::current_path(path("s/real"));
    TTreeScanner here;
    here.setFileMask(QStringLiteral("*.mp3"));
    Recorder recorder(here, base_);
    here.Search();
    fs::current_path(before);
    // The expected path goes through canonical, so links in the temporary root's own path cannot
    // break the comparison with the current directory the scanner read.
    EXPECT_EQ(here.InitialDirectoryNative().toStdString(),
              fs::canonical(path("s/real")).native() + "/");
    // Four events: D, the one file, E and S. The file line is checked only by its tail, because
    // whether Recorder can strip the prefix depends on the canonical path still starting with
    // base_.
    ASSERT_EQ(recorder.events.size(), 4u);
    EXPECT_EQ(recorder.events[1].substr(recorder.events[1].size() - 8), "/t.mp3 1");

    // A current directory that was removed has no path; the walk must not become one of "/".
    folder("s/gone");
    fs::current_path(path("s/gone"));
    // Removing the folder while it is the current directory leaves the process in a directory that
    // has no path.
    fs::remove(path("s/gone"));
    TTreeScanner gone;
    Recorder goneRecorder(gone, base_);
    gone.Search();
    fs::current_path(before);
    // Recorder keeps "./" whole because it lacks the base prefix. This shows the scanner falls
    // back to a relative start.
    EXPECT_EQ(goneRecorder.events, (Events{"D ./", "E", "S"}));
}

// Masks set inside a handler are ignored, not deferred. The walk keeps matching *.mp3 and reports
// only a.mp3, and the mask list still reads *.mp3 after the search.
TEST_F(TreeScannerTest, MasksCannotChangeDuringASearch) {
    file("d/a.mp3");
    file("d/b.txt");
    TTreeScanner scanner;
    Recorder recorder(scanner, base_);
    scanner.setFileMask(QStringLiteral("*.mp3"));
    scanner.setInitialDirectory(temp_.path() + "/d");
    bool inProgress = false;
    QObject::connect(&scanner, &TTreeScanner::OnDirectoryFound, [&](TTreeScanner* s) {
        inProgress = s->SearchInProgress();
        s->setFileMask(QStringLiteral("*.txt"));
        s->setFileMaskCommaText(QStringLiteral("*.txt,*.doc"));
    });
    scanner.Search();
    EXPECT_TRUE(inProgress);
    EXPECT_FALSE(scanner.SearchInProgress());
    EXPECT_EQ(scanner.FileMaskCommaText(), QStringLiteral("*.mp3"));
    EXPECT_EQ(recorder.events, (Events{"D d/", "F d/a.mp3 0", "E", "S"}));
    EXPECT_EQ(scanner.FileSize(), 0);
}

// FileSize() is a signed 32-bit value. 2^32 + 7 keeps only its low bits, which give 7, and
// 0xFFFFFFFE, whose top bit is set, reads back as -2.
TEST_F(TreeScannerTest, FileSizeIsTheLow32Bits) {
    file("big/huge.mp3");
    fs::resize_file(path("big/huge.mp3"), (std::uintmax_t{1} << 32) + 7);
    file("big/neg.mp3");
    fs::resize_file(path("big/neg.mp3"), 0xFFFFFFFEu);
    EXPECT_EQ(scan("big", true, false, false),
              (Events{"D big/", "F big/huge.mp3 7", "F big/neg.mp3 -2", "E", "S"}));
}

// During OnFileFound, FileSize64() holds the full size of the file being reported. By
// OnDirectoryDone, and after the search, it is 0 again, as the third sample and the final check
// show.
TEST_F(TreeScannerTest, FileSize64IsTheWholeSizeOnlyDuringOnFileFound) {
    file("big/huge.mp3");
    fs::resize_file(path("big/huge.mp3"), (std::uintmax_t{1} << 32) + 7);
    file("big/small.mp3");
    fs::resize_file(path("big/small.mp3"), 3);
    TTreeScanner scanner;
    std::vector<qint64> sizes;
    QObject::connect(&scanner, &TTreeScanner::OnFileFound,
                     [&](TTreeScanner* s) { sizes.push_back(s->FileSize64()); });
    QObject::connect(&scanner, &TTreeScanner::OnDirectoryDone,
                     [&](TTreeScanner* s) { sizes.push_back(s->FileSize64()); });
    scanner.setFileMask(QStringLiteral("*.mp3"));
    scanner.setInitialDirectoryNative(QByteArray::fromStdString(path("big").native()));
    scanner.Search();
    EXPECT_EQ(sizes, (std::vector<qint64>{(qint64{1} << 32) + 7, 3, 0}));
    EXPECT_EQ(scanner.FileSize64(), 0);
}

// Counts the entries of /proc/self/fd, the process's open descriptors on Linux. The iterator holds
// one descriptor of its own while it counts, the same on every call, so two counts can be
// compared.
std::size_t openDescriptors() {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// An exception thrown by a handler inside a nested folder must leave Search() and reach the
// caller. The walk must not leave any folder handle open, and the scanner must still be usable
// afterwards.
TEST_F(TreeScannerTest, HandlerExceptionEndsTheWalkAndReachesTheCaller) {
    buildTree();
    TTreeScanner scanner;
    Recorder recorder(scanner, base_);
    scanner.setFileMask(QStringLiteral("*.mp3"));
    scanner.setInitialDirectoryNative(QByteArray::fromStdString(path("root").native()));
    bool raise = true;
    QObject::connect(&scanner, &TTreeScanner::OnFileFound, [&](TTreeScanner* s) {
        if (raise && s->FileFoundNative().endsWith("x.MP3"))
            throw std::runtime_error("handler failed");
    });
    const std::size_t descriptors = openDescriptors();
    EXPECT_THROW(scanner.Search(), std::runtime_error);
    // The count equals the one taken before the search, so no descriptor the walk opened is left
    // open.
    EXPECT_EQ(openDescriptors(), descriptors);
    EXPECT_FALSE(scanner.SearchInProgress());
    ASSERT_FALSE(recorder.events.empty());
    // Recorder's slot was connected first and runs before the throwing one, so the failing file's
    // own event is the last: no E or S follows it.
    EXPECT_EQ(recorder.events.back(), "F root/Sub/x.MP3 5");

    // The scanner can search again afterwards.
    raise = false;
    recorder.events.clear();
    scanner.Search();
    EXPECT_EQ(recorder.events.back(), "S");
}

} // namespace
