// The file lists that cross between the program and the module.
#include "logic/FileListText.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace pellory;

TEST(FileListText, LinesSplitAtAnyLineEndAndEmptyOnesAreDropped) {
    const QStringList two{QStringLiteral("/m/a.mp3"), QStringLiteral("/m/b c.mp3")};
    EXPECT_EQ(splitFileList(QStringLiteral("/m/a.mp3\r\n/m/b c.mp3\r\n")), two);
    EXPECT_EQ(splitFileList(QStringLiteral("/m/a.mp3\n/m/b c.mp3")), two);
    EXPECT_EQ(splitFileList(QStringLiteral("/m/a.mp3\r/m/b c.mp3\r")), two);
    EXPECT_EQ(splitFileList(QStringLiteral("\r\n/m/a.mp3\r\n\r\n/m/b c.mp3\r\n")), two);
    EXPECT_TRUE(splitFileList(QString()).isEmpty());
    EXPECT_TRUE(splitFileList(QStringLiteral("\r\n")).isEmpty());
    // The escaped byte of a name that is not UTF-8 is a lone surrogate, which stays as it is.
    const QString foreign = QStringLiteral("/m/") + QChar(0xDCE8) + QStringLiteral("ierna.mp3");
    EXPECT_EQ(splitFileList(foreign + QStringLiteral("\r\n/m/s1.mp3\r\n")),
              (QStringList{foreign, QStringLiteral("/m/s1.mp3")}));
}

TEST(FileListText, EachPathIsFollowedByCrLf) {
    EXPECT_EQ(joinFileList({QStringLiteral("/a"), QStringLiteral("/ž b")}),
              QStringLiteral("/a\r\n/ž b\r\n"));
    EXPECT_EQ(joinFileList({}), QString());
    const QStringList paths{QStringLiteral("/x/1.mp3"), QStringLiteral("/x/2.mp3")};
    EXPECT_EQ(splitFileList(joinFileList(paths)), paths);
}
