// Through libormlet.so as the program binds it.
#include "Ormlet.h"
#include "Tag2Bytes.h"
#include "TestFiles.h"
#include "UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>

namespace {

// One exported file function under a name for failure messages, wrapped so that it takes only the
// path.
struct Call {
    const char* name;
    std::function<TTagStatus(const char*)> run;
};

// The records are static so that the captureless lambdas can reach them. Each export takes the
// address of a record pointer, so the pointers are static too; all tests share these records.
std::vector<Call> fileFunctions() {
    static TTag1Rec tag1{};
    static TTag2Rec tag2{};
    static TExtInfRec info{};
    static TTag1Rec* p1 = &tag1;
    static TTag2Rec* p2 = &tag2;
    static TExtInfRec* pi = &info;
    return {{"GetTAG1", [](const char* f) { return GetTAG1(f, &p1); }},
            {"SetTAG1", [](const char* f) { return SetTAG1(f, &p1); }},
            {"DelTAG1", [](const char* f) { return DelTAG1(f); }},
            {"GetTAG2", [](const char* f) { return GetTAG2(f, &p2); }},
            {"SetTAG2", [](const char* f) { return SetTAG2(f, &p2); }},
            {"DelTAG2", [](const char* f) { return DelTAG2(f); }},
            {"GetExtInf", [](const char* f) { return GetExtInf(f, &pi); }}};
}

// Each test gets its own scratch folder, with song.mp3 as the path its calls use. The file exists
// only once the test writes it.
class Exports : public ::testing::Test {
protected:
    ScratchDir dir;
    std::string path = dir.file("song.mp3");
};

} // namespace

TEST(ExportsInfo, VersionTextNamesTheLibraryAndItsMaker) {
    const char* version = nullptr;
    OrmletVer(&version);
    ASSERT_NE(version, nullptr);
    EXPECT_NE(std::strstr(version, "Ormlet"), nullptr);
    EXPECT_NE(std::strstr(version, "Copyright"), nullptr);
}

// No function creates the missing file, the writers included.
TEST_F(Exports, MissingFileCannotBeOpened) {
    for (const auto& call : fileFunctions())
        EXPECT_EQ(call.run(path.c_str()), tsOpenFailed) << call.name;
    EXPECT_FALSE(exists(path));
}

TEST_F(Exports, FilesUnderFiftyBytesAreTooShort) {
    // Fifty bytes that begin with a frame header, so that GetExtInf finds one.
    const Bytes fifty = concat({{0xFF, 0xFB, 0x90, 0x00}, audioBytes(46)});
    // Each function first sees a 49-byte file, which is refused before any read and left
    // unchanged. It then sees one of exactly fifty bytes, where the getters find no tag and the
    // rest succeed. The file is written afresh each round because the setters change it.
    for (const auto& call : fileFunctions()) {
        writeBytes(path, audioBytes(49));
        EXPECT_EQ(call.run(path.c_str()), tsTooShort) << call.name;
        EXPECT_EQ(readBytes(path), audioBytes(49)) << call.name;
        writeBytes(path, fifty);
        EXPECT_EQ(call.run(path.c_str()),
                  call.name == std::string("GetTAG1") || call.name == std::string("GetTAG2")
                      ? tsNoTag
                      : tsOk)
            << call.name;
    }
}

// A FIFO or a folder named like a song would block or fail every open: only regular files
// are opened.
TEST_F(Exports, OnlyRegularFilesAreOpened) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
    const std::string folder = dir.file("folder.mp3");
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    for (const auto& call : fileFunctions()) {
        EXPECT_EQ(call.run(path.c_str()), tsOpenFailed) << call.name;
        EXPECT_EQ(call.run(folder.c_str()), tsOpenFailed) << call.name;
    }
    // Nothing leaves a temporary file beside them.
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

// Null record pointers, a null pointer to one and a null path all give tsOpenFailed. GetGenre and
// OrmletVer given null only have to return, and the file stays unchanged.
TEST_F(Exports, NullArgumentsAreRefused) {
    writeBytes(path, audioBytes(100));
    TTag1Rec* none1 = nullptr;
    TTag2Rec* none2 = nullptr;
    TExtInfRec* noneInfo = nullptr;
    EXPECT_EQ(GetTAG1(path.c_str(), &none1), tsOpenFailed);
    EXPECT_EQ(SetTAG2(path.c_str(), &none2), tsOpenFailed);
    EXPECT_EQ(GetExtInf(path.c_str(), &noneInfo), tsOpenFailed);
    EXPECT_EQ(GetTAG2(path.c_str(), nullptr), tsOpenFailed);
    EXPECT_EQ(DelTAG2(nullptr), tsOpenFailed);
    GetGenre(nullptr, 3);
    OrmletVer(nullptr);
    EXPECT_EQ(readBytes(path), audioBytes(100));
}

// Run by an unprivileged user: as root a 0444 file opens for writing anyway.
TEST_F(Exports, BothTagsOfAReadOnlyFile) {
    if (std::string why; !unprivileged::available(&why))
        GTEST_SKIP() << why;
    // The scratch folder is handed to the unprivileged user so that the child can write and chmod
    // the song there.
    unprivileged::giveToChild(dir.path());
    const auto asChild = [&] {
        writeBytes(path, audioBytes(3000));
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        TTag1Rec tag1{};
        tag1.Title.Len = 5;
        std::memcpy(tag1.Title.Chars, "Title", 5);
        tag1.Genre = 17;
        TTag1Rec* p1 = &tag1;
        TTag2Rec tag2{};
        tag2.Artist.Len = 6;
        std::memcpy(tag2.Artist.Chars, "Artist", 6);
        TTag2Rec* p2 = &tag2;
        ASSERT_EQ(SetTAG1(path.c_str(), &p1), tsOk);
        ASSERT_EQ(SetTAG2(path.c_str(), &p2), tsOk);
        // 157 is the whole built tag, header and four closing zeros included, which setTag2 stores
        // in TagSize.
        EXPECT_EQ(int32_t(tag2.TagSize), 157);

        TTag1Rec read1{};
        TTag2Rec read2{};
        TTag1Rec* r1 = &read1;
        TTag2Rec* r2 = &read2;
        ASSERT_EQ(GetTAG1(path.c_str(), &r1), tsOk);
        ASSERT_EQ(GetTAG2(path.c_str(), &r2), tsOk);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(read1.Title.Chars), read1.Title.Len),
                  "Title");
        EXPECT_EQ(read1.Genre, 17);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(read2.Artist.Chars), read2.Artist.Len),
                  "Artist");
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // Writing both tags keeps the read-only mode.
        EXPECT_EQ(st.st_mode & 07777, 0444u);

        ASSERT_EQ(DelTAG2(path.c_str()), tsOk);
        ASSERT_EQ(DelTAG1(path.c_str()), tsOk);
        // Removing both tags gives back exactly the 3000 audio bytes, and the mode still holds.
        EXPECT_EQ(readBytes(path), audioBytes(3000));
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
    };
    EXPECT_TRUE(unprivileged::runAsChild(asChild));
}

namespace {

// Runs one call in a forked child under a file size limit, the signal of a write past it left
// at its default (which ends the process), as a caller under `ulimit -f` or a batch system
// runs: the call's status, or a text saying how the child ended otherwise.
std::string statusUnderLimit(rlim_t limit, const std::function<TTagStatus()>& call) {
    // The lowered limit and the default SIGXFSZ handling live only in the forked child, so a
    // signal ends the child and not the test.
    const pid_t child = ::fork();
    if (child < 0)
        return "fork failed";
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        struct rlimit lowered {};
        ::getrlimit(RLIMIT_FSIZE, &lowered);
        lowered.rlim_cur = limit;
        if (::setrlimit(RLIMIT_FSIZE, &lowered) != 0)
            ::_exit(100);
        ::_exit(call());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return "lost the child";
    // A killed child reads as text unlike any status, so the comparison fails showing the signal's
    // name.
    if (WIFSIGNALED(status))
        return std::string("killed by ") + ::strsignal(WTERMSIG(status));
    return "status " + std::to_string(WEXITSTATUS(status));
}

// Formats an expected status the way statusUnderLimit does, so both sides compare as text.
std::string status(TTagStatus value) {
    return "status " + std::to_string(value);
}

} // namespace

// A write that would cross the caller's file size limit gives "write failed" and leaves the file
// byte for byte, with no temporary file, instead of the signal ending the caller. Within the
// limit, up to its last byte, the writers work; shrinking a file is never limited.
TEST_F(Exports, WriteUnderAFileSizeLimitFailsInsteadOfEndingTheCaller) {
    const Bytes audio = audioBytes(20000);
    const Bytes tagged1 = concat({audio, tag1Block("Old", "", "", "", "", 0, 1)});
    const Bytes tagged2 = concat({tag23(textFrame("TIT2", "Old")), audio});
    static TTag1Rec tag1{};
    static TTag2Rec tag2{};
    tag1.Title.Len = 3;
    std::memcpy(tag1.Title.Chars, "New", 3);
    tag2.Title.Len = 3;
    std::memcpy(tag2.Title.Chars, "New", 3);
    static TTag1Rec* p1 = &tag1;
    static TTag2Rec* p2 = &tag2;
    const auto set1 = [this] { return SetTAG1(path.c_str(), &p1); };
    const auto del1 = [this] { return DelTAG1(path.c_str()); };
    const auto set2 = [this] { return SetTAG2(path.c_str(), &p2); };
    const auto del2 = [this] { return DelTAG2(path.c_str()); };
    // The tag SetTAG2 builds here is kEmptyTag2 plus the three bytes of "New" in the title frame.
    const size_t newTag2 = kEmptyTag2.size() + 3;
    // SetTAG1 appends a 128-byte block, so a limit 50 past the audio fails and one 128 past it is
    // met exactly. DelTAG2 of tagged2 must write all the audio, one byte more than its limit.
    // DelTAG1 passes under a limit of 1000 because the file only shrinks.
    const struct {
        const char* name;
        Bytes before;
        rlim_t limit;
        std::function<TTagStatus()> call;
        TTagStatus expected;
        size_t sizeAfter; // of a file written
    } cases[] = {
        {"SetTAG1 appending, room for 50 of 128 bytes", audio, audio.size() + 50, set1,
         tsWriteFailed, 0},
        {"SetTAG1 over a block beyond the limit", tagged1, audio.size() - 1000, set1, tsWriteFailed,
         0},
        {"SetTAG1 appending up to the limit", audio, audio.size() + 128, set1, tsOk,
         audio.size() + 128},
        {"DelTAG1 of a file beyond the limit", tagged1, 1000, del1, tsOk, audio.size()},
        {"SetTAG2 growing the file past the limit", audio, audio.size() + 100, set2, tsWriteFailed,
         0},
        {"SetTAG2 of a file beyond the limit", tagged2, audio.size() / 2, set2, tsWriteFailed, 0},
        {"SetTAG2 under a limit below its tag", audio, 100, set2, tsWriteFailed, 0},
        {"SetTAG2 up to the limit", audio, audio.size() + newTag2, set2, tsOk,
         audio.size() + newTag2},
        {"DelTAG2 of a file beyond the limit", tagged2, audio.size() - 1, del2, tsWriteFailed, 0},
    };
    // Each case starts from its own file. A failed call must leave that file byte for byte, and a
    // successful one must leave it at sizeAfter. Leftover temporary files are deleted after they
    // are reported, so one failure does not spill into the next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(path, c.before);
        EXPECT_EQ(statusUnderLimit(c.limit, c.call), status(c.expected));
        if (c.expected == tsOk)
            EXPECT_EQ(readBytes(path).size(), c.sizeAfter);
        else
            EXPECT_EQ(readBytes(path), c.before);
        EXPECT_EQ(tempFiles(dir.path()), std::vector<std::string>{});
        for (const std::string& name : tempFiles(dir.path()))
            ::unlink(dir.file(name).c_str());
    }
}

namespace {
// The callback handed to SetCallback captures nothing, so it counts through this global.
int gCalls = 0;
}

TEST_F(Exports, RegisteredCallbackRunsDuringARewriteUntilCleared) {
    writeBytes(path, audioBytes(5000));
    TTag2Rec tag{};
    TTag2Rec* p = &tag;
    SetCallback([] { ++gCalls; });
    ASSERT_EQ(SetTAG2(path.c_str(), &p), tsOk);
    // One SetTAG2 rewrite of a 5000-byte file calls it four times.
    EXPECT_EQ(gCalls, 4);
    SetCallback(nullptr);
    // Once the callback is cleared, a rewrite calls nothing.
    ASSERT_EQ(DelTAG2(path.c_str()), tsOk);
    EXPECT_EQ(gCalls, 4);
}

TEST(ExportsGenres, NamesCrossAsWideStrings) {
    BSTR name = nullptr;
    // Every number from 0 to 125 names a genre that FindGenre maps back to that number.
    for (int number = 0; number < 126; ++number) {
        GetGenre(&name, uint8_t(number));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(FindGenre(name), number);
    }
    // Numbers past the list, 126 and 255, give the same name as 12.
    GetGenre(&name, 12);
    EXPECT_EQ(bstr::toU16(name), u"Iný");
    GetGenre(&name, 126);
    EXPECT_EQ(bstr::toU16(name), u"Iný");
    GetGenre(&name, 255);
    EXPECT_EQ(bstr::toU16(name), u"Iný");
    GetGenre(&name, 125);
    EXPECT_EQ(bstr::toU16(name), u"Dance Hall");
    SysFreeString(name);

    // FindGenre ignores the case of ASCII letters but matches only a listed spelling. The misspelt
    // name gives 92. The correct spelling, an empty text, an accented letter and another script
    // all give 12, as null does.
    struct Case {
        std::u16string name;
        int number;
    } cases[] = {{u"rock", 17},
                 {u"ROCK", 17},
                 {u"hIP-hOP", 7},
                 {u"Progessive Rock", 92},
                 {u"Progressive Rock", 12},
                 {u"", 12},
                 {u"Róck", 12},
                 {u"Rock 日本", 12}};
    for (const auto& c : cases) {
        // Each test text crosses as a BSTR built from UTF-16 and is freed after the call.
        BSTR text = bstr::fromU16(c.name);
        EXPECT_EQ(FindGenre(text), c.number);
        SysFreeString(text);
    }
    EXPECT_EQ(FindGenre(nullptr), 12);
}
