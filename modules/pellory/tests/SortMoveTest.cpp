// The folder a tag field names, and the move into it.
#include "logic/SortMove.h"

#include "PathBytes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

using namespace pellory;

// sortFolderName replaces forbidden characters with the replacement, then trims trailing blanks
// and dots. It gives nullopt when nothing else is left. So "What?" with "." becomes "What." and
// then "What", and "./" with "" becomes "." and then nothing. "..?" with "_" keeps ".._" because
// it ends in "_".
TEST(SortFolderName, AFieldNamesAFolderUnlessOnlyBlanksOrDotsAreLeft) {
    const auto name = [](const char* field, const char* replacement = "_") {
        return sortFolderName(QString::fromUtf8(field), QString::fromUtf8(replacement));
    };
    EXPECT_EQ(name("Rock/Pop"), QStringLiteral("Rock_Pop"));
    EXPECT_EQ(name("Pop/Funk", ""), QStringLiteral("PopFunk"));
    EXPECT_EQ(name("..?", "_"), QStringLiteral(".._"));
    EXPECT_EQ(name("1999"), QStringLiteral("1999"));
    // Trailing blanks and dots go; leading ones and those inside stay.
    EXPECT_EQ(name("Rock. . "), QStringLiteral("Rock"));
    EXPECT_EQ(name(" A.B. C "), QStringLiteral(" A.B. C"));
    EXPECT_EQ(name("What?", "."), QStringLiteral("What"));
    EXPECT_EQ(name(" "), std::nullopt);
    EXPECT_EQ(name(" . "), std::nullopt);
    EXPECT_EQ(name(""), std::nullopt);
    EXPECT_EQ(name("."), std::nullopt);
    EXPECT_EQ(name(".."), std::nullopt);
    EXPECT_EQ(name("...."), std::nullopt);
    EXPECT_EQ(name("?", ""), std::nullopt);
    EXPECT_EQ(name("./", ""), std::nullopt);
}

// moveIntoSubfolder makes the folder beside the file and moves the file into it, returning the
// target path and 0 or an errno value. An existing file of that name in the folder gives EEXIST
// and stays untouched. A plain file where the folder would be gives ENOTDIR, and the source stays.
TEST(SortMove, AFileMovesIntoItsSubfolderAndNeverReplacesOne) {
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& content) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    };
    write("a.mp3", "A");
    write("b.mp3", "B");
    write("Band", "a file where the folder would be");
    QDir(dir.path()).mkpath("Other");
    write("Other/b.mp3", "older B");

    const SortMove first = moveIntoSubfolder(dir.filePath("a.mp3"), QStringLiteral("Rock_Pop"));
    EXPECT_EQ(first.error, 0);
    EXPECT_EQ(first.target, dir.filePath("Rock_Pop/a.mp3"));
    EXPECT_TRUE(QFile::exists(dir.filePath("Rock_Pop/a.mp3")));

    const SortMove clash = moveIntoSubfolder(dir.filePath("b.mp3"), QStringLiteral("Other"));
    EXPECT_EQ(clash.error, EEXIST);
    QFile older(dir.filePath("Other/b.mp3"));
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    EXPECT_EQ(older.readAll(), "older B");

    EXPECT_EQ(moveIntoSubfolder(dir.filePath("b.mp3"), QStringLiteral("Band")).error, ENOTDIR);
    EXPECT_TRUE(QFile::exists(dir.filePath("b.mp3")));
}

// A name in CP1250 bytes keeps its bytes in the new folder, whose name is UTF-8; so does a
// folder that is not UTF-8 above it, where the new folder is made.
TEST(SortMove, ANameThatIsNotUtf8KeepsItsBytes) {
    QTemporaryDir dir;
    // The raw bytes of the temporary folder's path, used to build paths whose bytes are not UTF-8.
    const std::string base = platform::encodePath(dir.path()).toStdString();
    // The literal is split so the escape ends at "\x9F". Otherwise the hex digits "ad" would be
    // read into the same escape.
    const std::string oldFolder = base + "/\x9F"
                                         "ad";
    ASSERT_EQ(::mkdir(oldFolder.c_str(), 0755), 0);
    std::ofstream(oldFolder + "/\xE8ierna.mp3") << "C";
    // decodePath turns the raw bytes into a QString that encodePath maps back to the same bytes,
    // so the function under test gets the file by its real name.
    const QString path = platform::decodePath(oldFolder + "/\xE8ierna.mp3");

    const SortMove moved = moveIntoSubfolder(path, QStringLiteral("Čierne"));
    EXPECT_EQ(moved.error, 0);
    // The expected bytes keep the old folder and the file name as raw bytes, while only the new
    // folder's name is UTF-8.
    EXPECT_EQ(platform::encodePath(moved.target).toStdString(),
              oldFolder + "/\xC4\x8Cierne/\xE8ierna.mp3");
    EXPECT_TRUE(std::filesystem::is_regular_file(oldFolder + "/\xC4\x8Cierne/\xE8ierna.mp3"));
    EXPECT_FALSE(std::filesystem::exists(oldFolder + "/\xE8ierna.mp3"));
    // Removes the tree through its raw byte path, including the names that are not UTF-8.
    std::filesystem::remove_all(base);
}
