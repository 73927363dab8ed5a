// Through libormlet.so as the program binds it.
#include "Ormlet.h"
#include "TestFiles.h"
#include "UnprivilegedChild.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <functional>

namespace {

struct Call {
    const char* name;
    std::function<TTagStatus(const char*)> run;
};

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

TEST_F(Exports, MissingFileCannotBeOpened) {
    for (const auto& call : fileFunctions())
        EXPECT_EQ(call.run(path.c_str()), tsOpenFailed) << call.name;
    EXPECT_FALSE(exists(path));
}

TEST_F(Exports, FilesUnderFiftyBytesAreTooShort) {
    // Fifty bytes that begin with a frame header, so that GetExtInf finds one.
    const Bytes fifty = concat({{0xFF, 0xFB, 0x90, 0x00}, audioBytes(46)});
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
    EXPECT_TRUE(tempFiles(dir.path()).empty());
}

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
        EXPECT_EQ(st.st_mode & 07777, 0444u);

        ASSERT_EQ(DelTAG2(path.c_str()), tsOk);
        ASSERT_EQ(DelTAG1(path.c_str()), tsOk);
        EXPECT_EQ(readBytes(path), audioBytes(3000));
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0444u);
    };
    EXPECT_TRUE(unprivileged::runAsChild(asChild));
}

namespace {
int gCalls = 0;
}

TEST_F(Exports, RegisteredCallbackRunsDuringARewriteUntilCleared) {
    writeBytes(path, audioBytes(5000));
    TTag2Rec tag{};
    TTag2Rec* p = &tag;
    SetCallback([] { ++gCalls; });
    ASSERT_EQ(SetTAG2(path.c_str(), &p), tsOk);
    EXPECT_EQ(gCalls, 4);
    SetCallback(nullptr);
    ASSERT_EQ(DelTAG2(path.c_str()), tsOk);
    EXPECT_EQ(gCalls, 4);
}

TEST(ExportsGenres, NamesCrossAsWideStrings) {
    BSTR name = nullptr;
    for (int number = 0; number < 126; ++number) {
        GetGenre(&name, uint8_t(number));
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(FindGenre(name), number);
    }
    GetGenre(&name, 12);
    EXPECT_EQ(bstr::toU16(name), u"Iný");
    GetGenre(&name, 126);
    EXPECT_EQ(bstr::toU16(name), u"Iný");
    GetGenre(&name, 255);
    EXPECT_EQ(bstr::toU16(name), u"Iný");
    GetGenre(&name, 125);
    EXPECT_EQ(bstr::toU16(name), u"Dance Hall");
    SysFreeString(name);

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
        BSTR text = bstr::fromU16(c.name);
        EXPECT_EQ(FindGenre(text), c.number);
        SysFreeString(text);
    }
    EXPECT_EQ(FindGenre(nullptr), 12);
}
