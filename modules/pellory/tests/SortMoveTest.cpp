// The folder a tag field names, and the move into it.
#include "logic/SortMove.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace pellory;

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
