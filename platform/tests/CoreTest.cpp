/*
 * Tests for small platform pieces. They cover the BSTR layout and its owner, CP1250 conversion,
 * byte-preserving file name text, folder and name splitting, a scope that makes a file writable,
 * and a file identity shared by every name of one file.
 */
#include "Bstr.h"
#include "Cp1250.h"
#include "FileId.h"
#include "FileMode.h"
#include "FileName.h"
#include "Paths.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(Bstr, KeepsByteLengthBeforeTheTextAndEndsWithNul) {
    BSTR s = SysAllocString(u"Iný");
    ASSERT_NE(s, nullptr);
    uint32_t bytes;
    // The length prefix sits in the four bytes just before the pointer. Three UTF-16 units times
    // two bytes gives 6, while SysStringLen counts units and gives 3.
    std::memcpy(&bytes, reinterpret_cast<char*>(s) - 4, 4);
    EXPECT_EQ(bytes, 6u);
    EXPECT_EQ(SysStringLen(s), 3u);
    EXPECT_EQ(s[3], u'\0');
    EXPECT_EQ(bstr::toU16(s), u"Iný");
    bstr::assign(&s, u"Rock");
    EXPECT_EQ(bstr::toU16(s), u"Rock");
    SysFreeString(s);
}

TEST(Bstr, NullIsTheEmptyString) {
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    EXPECT_EQ(bstr::toU16(nullptr), u"");
    SysFreeString(nullptr);
    // With an explicit length the embedded NUL is kept, and toU16 returns all three units instead
    // of stopping at it.
    BSTR embedded = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(bstr::toU16(embedded), std::u16string(u"a\0b", 3));
    SysFreeString(embedded);
}

// The leak checker of the sanitizer build sees a string Owned forgets to free.
TEST(Bstr, OwnedFreesItsStringAndTheOneAnOutParameterReplaces) {
    bstr::Owned name(u"Blues");
    EXPECT_EQ(name.toU16(), u"Blues");
    *name.out() = SysAllocString(u"Jazz");
    EXPECT_EQ(name.toU16(), u"Jazz");
    EXPECT_EQ(SysStringLen(name.get()), 4u);
    bstr::Owned empty;
    EXPECT_EQ(empty.get(), nullptr);
    EXPECT_EQ(empty.toU16(), u"");
}

TEST(Cp1250, EveryByteSurvivesARoundTrip) {
    // Each of the 256 bytes must come back as itself, so no two bytes may share one Unicode unit.
    for (int b = 0; b < 256; ++b) {
        const char16_t unit = cp1250::toUnicode(static_cast<unsigned char>(b));
        EXPECT_EQ(cp1250::fromUnicode(unit), b) << b;
    }
}

TEST(Cp1250, SlovakLettersAndUnmappableCharacters) {
    const struct {
        std::u16string text;
        std::string bytes;
    } cases[] = {
        {u"Žáner", "\x8E\xE1ner"}, {u"Veľkosť", "Ve\xBEkos\x9D"}, {u"€ Ł ˙", "\x80 \xA3 \xFF"},
        {u"日本", "??"},           {u"\U0001F600x", "?x"}, // one character outside the plane is one
                                                           // '?'
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cp1250::encode(c.text), c.bytes);
        // A '?' stands for a lost character, so those cases are checked one way only.
        if (c.bytes.find('?') == std::string::npos) {
            EXPECT_EQ(cp1250::decode(c.bytes), c.text);
        }
    }
}

// Bytes that are not valid UTF-8 become one unit each, 0xDC00 plus the byte: for example 0xE8
// becomes U+DCE8, and encode turns it back into 0xE8. shown turns those units into readable
// characters for display.
TEST(FileName, EveryByteStringSurvivesARoundTripAndValidUtf8ReadsAsText) {
    // text: what decode gives; shown: what the user reads.
    const struct {
        const char* what;
        std::string bytes;
        std::u16string text;
        std::u16string shown;
    } cases[] = {
        {"ASCII", "s1.mp3", u"s1.mp3", u"s1.mp3"},
        {"valid UTF-8", "\xC4\x8Dierna \xF0\x9F\x8E\xB5.mp3", u"čierna \U0001F3B5.mp3",
         u"čierna \U0001F3B5.mp3"},
        {"CP1250 letter", "\xE8ierna.mp3", u"\xDCE8ierna.mp3", u"čierna.mp3"},
        {"CP852 letters", "\x9F\xA0p.mp3", u"\xDC9F\xDCA0p.mp3", u"ź\u00A0p.mp3"},
        {"lone continuation bytes", "a\x80\xBF", u"a\xDC80\xDCBF", u"a€ż"},
        {"over-long slash", "\xC0\xAF", u"\xDCC0\xDCAF", u"ŔŻ"},
        {"over-long three bytes", "\xE0\x80\xAF", u"\xDCE0\xDC80\xDCAF", u"ŕ€Ż"},
        {"encoded surrogate", "\xED\xB3\xA8", u"\xDCED\xDCB3\xDCA8", u"íł¨"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80", u"ô\x0090€€"},
        {"cut-off sequence", "\xE2\x82", u"\xDCE2\xDC82", u"â‚"},
        {"byte FF", "\xFF", u"\xDCFF", u"˙"},
        {"escaped byte beside a pair", "\xF0\x9F\x8E\xB5\xB5", u"\U0001F3B5\xDCB5", u"\U0001F3B5µ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(filename::decode(c.bytes), c.text);
        EXPECT_EQ(filename::encode(filename::decode(c.bytes)), c.bytes);
        EXPECT_EQ(filename::shown(c.text), c.shown);
    }
    // Every single byte and every pair of bytes come back as they were.
    for (int a = 0; a < 256; ++a) {
        for (int b = 0; b < 256; ++b) {
            const std::string bytes{char(a), char(b)};
            ASSERT_EQ(filename::encode(filename::decode(bytes)), bytes) << a << " " << b;
        }
    }
}

TEST(FileName, SurrogatesNoNameHoldsBecomeTheReplacementCharacter) {
    // A lone high surrogate and an escape unit that no decode produces cannot become a byte, so
    // each is written as the replacement character.
    EXPECT_EQ(filename::encode(u"a\xD800z"), "a\xEF\xBF\xBDz");
    EXPECT_EQ(filename::encode(u"a\xDC10"), "a\xEF\xBF\xBD");
}

TEST(Paths, FolderAndName) {
    EXPECT_EQ(paths::folderOf("/music/a.mp3"), "/music/");
    EXPECT_EQ(paths::folderOf("/a.mp3"), "/");
    const std::string cwd = fs::current_path().string();
    // A relative name takes the working folder. A trailing slash is added unless that folder is
    // the root itself.
    EXPECT_EQ(paths::folderOf("a.mp3"), cwd == "/" ? "/" : cwd + "/");
    EXPECT_EQ(paths::nameOf("/music/a.mp3"), "a.mp3");
    EXPECT_EQ(paths::nameOf("a.mp3"), "a.mp3");
    EXPECT_EQ(paths::programFolder().back(), '/');
}

TEST(FileMode, GivesWriteForTheScopeAndRestoresTheExactMode) {
    const fs::path dir = fs::temp_directory_path() / ("melvora-mode-" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string file = (dir / "x.mp3").string();
    std::ofstream(file) << "data";
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    {
        ScopedWritableMode scope(file);
        EXPECT_TRUE(scope.hadFile());
        struct stat st {};
        ::stat(file.c_str(), &st);
        // Inside the scope only the owner's write bit is added: 0444 | 0200 = 0644.
        EXPECT_EQ(st.st_mode & 07777, 0644u);
    }
    struct stat st {};
    ::stat(file.c_str(), &st);
    // Leaving the scope restores the exact earlier mode, not a guess from it.
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    ScopedWritableMode missing((dir / "none").string());
    // A missing file reports hadFile false.
    EXPECT_FALSE(missing.hadFile());
    fs::remove_all(dir);
}

TEST(FileId, OneFileByEveryNameThatLeadsToIt) {
    const ScratchFolder scratch;
    const fs::path dir = scratch.path();
    const std::string a = (dir / "a.mp3").string();
    std::ofstream(a) << "A";
    std::ofstream(dir / "b.mp3") << "B";
    fs::create_hard_link(a, dir / "hard.mp3");
    // The relative link target resolves against the link's own folder, so idOf follows it to
    // a.mp3.
    fs::create_symlink("a.mp3", dir / "soft.mp3");
    const auto id = sys::idOf(a);
    ASSERT_TRUE(id);
    EXPECT_EQ(sys::idOf(dir / "hard.mp3"), id);
    EXPECT_EQ(sys::idOf(dir / "soft.mp3"), id);
    EXPECT_NE(sys::idOf(dir / "b.mp3"), id);
    EXPECT_EQ(sys::idOf(dir / "none.mp3"), std::nullopt);
    // A missing file and an empty path both give no id rather than an error.
    EXPECT_EQ(sys::idOf(""), std::nullopt);
}
