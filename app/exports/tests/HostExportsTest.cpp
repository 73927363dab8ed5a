// The program's call-back functions as a module meets them: exported by name, and exactly
// those; the tag ones hand every result of the tag library through unchanged.
#include "modulehost/ModuleLibrary.h"
#include "testsupport/TagFiles.h"

#include "Bstr.h"
#include "FileSizeLimit.h"
#include "HostExports.h"
#include "Ormlet.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <set>

namespace {

// The exact export set the program must match. It is compared as a set, so order is free, but an
// extra or a missing name fails.
const std::set<std::string> kNine{"GetIdTAG1",  "SetIdTAG1",   "DelIdTAG1",
                                  "GetIdTAG2",  "SetIdTAG2",   "DelIdTAG2",
                                  "GetGenreId", "FindGenreId", "UpdateFiles"};

// The functions a file exports (nm -D), leaving out what the C start-up code defines.
std::set<std::string> exportedFunctions(const QString& file) {
    QProcess nm;
    // NM_PROGRAM is run on the file with only defined dynamic symbols listed.
    nm.start(QStringLiteral(NM_PROGRAM),
             {QStringLiteral("-D"), QStringLiteral("--defined-only"), file});
    // EXPECT rather than ASSERT: on a timeout the test goes on with whatever output was read, and
    // the set comparison then fails.
    EXPECT_TRUE(nm.waitForFinished(30000));
    std::set<std::string> names;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        // simplified collapses runs of spaces, so a line with a value, a type and a name splits
        // into exactly three fields.
        const QList<QByteArray> fields = line.simplified().split(' ');
        // Only the type letters T, W and i pass, so data symbols and anything else are not counted
        // as functions.
        if (fields.size() != 3 || !QByteArray("TWi").contains(fields[1]))
            continue;
        const std::string name = fields[2].toStdString();
        if (name != "_start" && name != "_init" && name != "_fini")
            names.insert(name);
    }
    return names;
}

TEST(HostExports, TheProgramExportsExactlyTheNineCallBacks) {
    // The program file must export exactly the names in kNine.
    EXPECT_EQ(exportedFunctions(QStringLiteral(MELVORA_PROGRAM)), kNine);
    // A test that plays the program exports them too (besides what the shared test libraries
    // it links bind from it).
    const std::set<std::string> ours = exportedFunctions(QCoreApplication::applicationFilePath());
    // The test binary exports more, so each name is only checked to be present. dlsym with
    // RTLD_DEFAULT also shows that each name resolves in the global scope of this process, where a
    // loaded module looks it up.
    for (const std::string& name : kNine) {
        EXPECT_TRUE(ours.count(name)) << name;
        EXPECT_NE(::dlsym(RTLD_DEFAULT, name.c_str()), nullptr) << name;
    }
}

// Each test gets its own QTemporaryDir, removed when the fixture is destroyed.
class TagForwarders : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    std::string file(const QString& name) const {
        // The path as file-name bytes, the form the tag library's char pointer calls take.
        return QFile::encodeName(dir.filePath(name)).toStdString();
    }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile out(dir.filePath(name));
        // In a void helper, ASSERT ends only the helper, not the test.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    QTemporaryDir dir;
};

// Each forwarder against the tag library function it stands for, over files that make every
// status from 0 to 5; the buffer the caller passed is the one filled.
TEST_F(TagForwarders, EveryStatusPassesThroughUnchanged) {
    using Tag1Call = TTagStatus (*)(const char*, TTag1Rec**);
    using Tag2Call = TTagStatus (*)(const char*, TTag2Rec**);
    using DelCall = TTagStatus (*)(const char*);

    tagfiles::Tag1 tag1;
    tag1.title = QStringLiteral("Prvý");
    tagfiles::Tag2 tag2;
    tag2.title = QStringLiteral("Druhý");
    // Rebuilds a file by its name. "missing.mp3" matches no branch, so after the removal it stays
    // absent.
    const auto prepare = [&](const QString& name) {
        const QString path = dir.filePath(name);
        if (name == "tagged.mp3") {
            tagfiles::writeMp3(path);
            tagfiles::writeTag1(path, tag1);
            tagfiles::writeTag2(path, tag2);
        } else if (name == "bare.mp3") {
            tagfiles::writeMp3(path);
        } else if (name == "short.mp3") {
            write(name, QByteArray(20, 'x'));
        } else if (name == "v4.mp3") {
            // An ID3v2 tag of a version this library does not read.
            write(name, QByteArray("ID3\x04\x00\x00\x00\x00\x00\x0A", 10) + QByteArray(10, '\0') +
                            QByteArray(200, 'a'));
        } else if (name == "full.mp3") {
            // Rewritten on a disk that takes no file of its size (the limit is set at the call).
            tagfiles::writeMp3(path);
            tagfiles::writeTag2(path, tag2);
        }
    };
    // Exactly one pair of pointers is set per row, and the branches below pick the first set pair.
    struct Case {
        const char* call;
        Tag1Call forward1 = nullptr, direct1 = nullptr;
        Tag2Call forward2 = nullptr, direct2 = nullptr;
        DelCall forwardDel = nullptr, directDel = nullptr;
        const char* file;
        TTagStatus status;
    };
    const Case cases[] = {
        {"GetIdTAG1", GetIdTAG1, GetTAG1, {}, {}, {}, {}, "tagged.mp3", tsOk},
        {"GetIdTAG1", GetIdTAG1, GetTAG1, {}, {}, {}, {}, "missing.mp3", tsOpenFailed},
        {"GetIdTAG1", GetIdTAG1, GetTAG1, {}, {}, {}, {}, "bare.mp3", tsNoTag},
        {"GetIdTAG1", GetIdTAG1, GetTAG1, {}, {}, {}, {}, "short.mp3", tsTooShort},
        {"SetIdTAG1", SetIdTAG1, SetTAG1, {}, {}, {}, {}, "bare.mp3", tsOk},
        {"SetIdTAG1", SetIdTAG1, SetTAG1, {}, {}, {}, {}, "missing.mp3", tsOpenFailed},
        {"GetIdTAG2", {}, {}, GetIdTAG2, GetTAG2, {}, {}, "tagged.mp3", tsOk},
        {"GetIdTAG2", {}, {}, GetIdTAG2, GetTAG2, {}, {}, "bare.mp3", tsNoTag},
        {"GetIdTAG2", {}, {}, GetIdTAG2, GetTAG2, {}, {}, "v4.mp3", tsBadTag},
        {"GetIdTAG2", {}, {}, GetIdTAG2, GetTAG2, {}, {}, "short.mp3", tsTooShort},
        {"SetIdTAG2", {}, {}, SetIdTAG2, SetTAG2, {}, {}, "bare.mp3", tsOk},
        {"SetIdTAG2", {}, {}, SetIdTAG2, SetTAG2, {}, {}, "full.mp3", tsWriteFailed},
        {"DelIdTAG1", {}, {}, {}, {}, DelIdTAG1, DelTAG1, "tagged.mp3", tsOk},
        {"DelIdTAG1", {}, {}, {}, {}, DelIdTAG1, DelTAG1, "missing.mp3", tsOpenFailed},
        {"DelIdTAG2", {}, {}, {}, {}, DelIdTAG2, DelTAG2, "tagged.mp3", tsOk},
        {"DelIdTAG2", {}, {}, {}, {}, DelIdTAG2, DelTAG2, "full.mp3", tsWriteFailed},
    };
    // The statuses actually returned; at the end they must cover 0 to 5, so the table reaches
    // every status.
    std::set<int> seen;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.file);
        const QString name = QString::fromLatin1(c.file);
        const std::string path = file(name);
        // Each call on a fresh file: the forwarder, then the library itself.
        TTagStatus got[2];
        // Set and Del change the file, so it is rebuilt before each round. Round 0 calls the
        // forwarder, round 1 the library function, on identical input.
        for (int round = 0; round < 2; ++round) {
            QFile::remove(dir.filePath(name));
            prepare(name);
            TTag1Rec record1{};
            TTag2Rec record2{};
            // The call gets the address of a pointer to the test's record. The checks below
            // require that pointer to be unchanged, so the caller's own record is the one filled.
            TTag1Rec* buffer1 = &record1;
            TTag2Rec* buffer2 = &record2;
            // Half its size: neither the file with a new tag nor the file without one fits.
            std::optional<FileSizeLimit> full;
            // The limit is set after prepare, so building the test file is not limited, and it is
            // held only within this round's scope.
            if (name == "full.mp3")
                full.emplace(rlim_t(QFileInfo(dir.filePath(name)).size() / 2));
            if (c.forward1) {
                // A placeholder title: a Get that returns tsOk must overwrite it with the stored
                // one, and a Set writes it.
                tagfiles::put(record1.Title, QStringLiteral("Nový"));
                got[round] = (round == 0 ? c.forward1 : c.direct1)(path.c_str(), &buffer1);
                EXPECT_EQ(buffer1, &record1);
                if (got[round] == tsOk && std::string(c.call) == "GetIdTAG1") {
                    EXPECT_EQ(tagfiles::text(record1.Title), tag1.title);
                }
            } else if (c.forward2) {
                tagfiles::put(record2.Title, QStringLiteral("Nový"));
                got[round] = (round == 0 ? c.forward2 : c.direct2)(path.c_str(), &buffer2);
                EXPECT_EQ(buffer2, &record2);
                if (got[round] == tsOk && std::string(c.call) == "GetIdTAG2") {
                    EXPECT_EQ(tagfiles::text(record2.Title), tag2.title);
                }
            } else {
                got[round] = (round == 0 ? c.forwardDel : c.directDel)(path.c_str());
            }
        }
        // The forwarder must give the expected status, and the library must give the same.
        EXPECT_EQ(got[0], c.status);
        EXPECT_EQ(got[1], got[0]);
        seen.insert(got[0]);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4, 5}));
}

TEST(GenreForwarders, NamesAndNumbersAsTheTagLibraryGivesThem) {
    // Each number's name through GetGenreId must equal GetGenre's text, in and beyond any range
    // the library covers.
    for (int number : {0, 12, 17, 125, 126, 200, 255}) {
        SCOPED_TRACE(number);
        bstr::Owned forwarded;
        bstr::Owned direct;
        GetGenreId(forwarded.out(), uint8_t(number));
        GetGenre(direct.out(), uint8_t(number));
        EXPECT_EQ(forwarded.toU16(), direct.toU16());
    }
    bstr::Owned other;
    bstr::Owned twelve;
    // The test expects 126 to give the same text as 12.
    GetGenreId(other.out(), 126);
    GetGenreId(twelve.out(), 12);
    EXPECT_EQ(other.toU16(), twelve.toU16());

    // Upper and lower case, an unknown name and an empty one. FindGenreId must match FindGenre on
    // a separate copy and leave the caller's pointer and text as they were.
    for (const char16_t* name : {u"Rock", u"rock", u"No such genre", u""}) {
        SCOPED_TRACE(QString::fromUtf16(name).toStdString());
        bstr::Owned caller{std::u16string_view(name)};
        const bstr::Owned direct{std::u16string_view(name)};
        const BSTR before = caller.get();
        EXPECT_EQ(FindGenreId(caller.get()), FindGenre(direct.get()));
        EXPECT_EQ(caller.get(), before);
        EXPECT_EQ(caller.toU16(), std::u16string(name));
    }
    // A null BSTR must give the same result as the library gives for it.
    EXPECT_EQ(FindGenreId(nullptr), FindGenre(nullptr));
}

// A global, because the callback passed to SetCallback is a lambda without captures.
int callbacks = 0;

// A module that writes a tag through the program reaches the program's tag library, whose
// progress call-back (the program's) runs during the rewrite.
TEST_F(TagForwarders, AModuleSideWriteRunsTheProgramsCallBack) {
    const QString song = dir.filePath(QStringLiteral("song.mp3"));
    tagfiles::writeMp3(song, 30000);
    tagfiles::Tag2 tag;
    tag.title = QStringLiteral("Pôvodný");
    tagfiles::writeTag2(song, tag);
    callbacks = 0;
    // Installed before the module is opened, so any progress during its write is counted.
    SetCallback([] { ++callbacks; });
    {
        const std::unique_ptr<ModuleLibrary> module = ModuleLibrary::Open(TAGGER_MODULE);
        ASSERT_TRUE(module);
        const auto tagger = reinterpret_cast<TModulOperation>(module->Symbol("Tagger"));
        ASSERT_NE(tagger, nullptr);
        // One path followed by a carriage return and line feed, the form of a file list the module
        // takes.
        bstr::Owned files(song.toStdU16String() + u"\r\n");
        tagger(nullptr, files.get());
    }
    // Cleared so that later tests do not call into this counter.
    SetCallback(nullptr);
    EXPECT_GT(callbacks, 0);
    TTag2Rec read{};
    TTag2Rec* buffer = &read;
    // Read back through the program's own tag library, so the title seen is the one the module
    // wrote.
    ASSERT_EQ(GetTAG2(QFile::encodeName(song).constData(), &buffer), tsOk);
    EXPECT_EQ(tagfiles::text(read.Title), QStringLiteral("Zapisane"));
}

} // namespace
