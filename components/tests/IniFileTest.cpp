#include "iniout/IniFile.h"

#include "PathBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

class IniFileTest : public ::testing::Test {
protected:
    QString path(const QString& name = QStringLiteral("test.ini")) const {
        return dir.filePath(name);
    }
    void write(const QByteArray& bytes, const QString& name = QStringLiteral("test.ini")) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& name = QStringLiteral("test.ini")) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
};

TEST_F(IniFileTest, ReadsSectionsAndKeysIgnoringCaseWithEitherLineEnd) {
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r\n")}) {
        write("; comment=not a key" + end + "[Window]" + end + "  ViewStyle = vsList  " + end +
              "viewstyle=second" + end + "[window]" + end + "Other=x" + end + "[Player]" + end +
              "Volume=30000");
        IniFile ini;
        ASSERT_TRUE(ini.load(path()));
        EXPECT_EQ(ini.value("WINDOW", "viewSTYLE"), QString("vsList")) << "first one wins";
        EXPECT_EQ(ini.value("Window", "Other"), std::nullopt) << "only the first section counts";
        EXPECT_EQ(ini.value("player", "VOLUME"), QString("30000")) << "last line, no line end";
        EXPECT_EQ(ini.value("Window", "; comment"), std::nullopt);
        EXPECT_EQ(ini.readString("Player", "Missing", "def"), QString("def"));
    }
}

TEST_F(IniFileTest, PresentEmptyValueIsNotMissing) {
    write("[S]\nEmpty=\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path()));
    EXPECT_EQ(ini.value("S", "Empty"), QString(""));
    EXPECT_EQ(ini.readString("S", "Empty", "def"), QString(""));
}

TEST_F(IniFileTest, SaveChangesOnlyTheKeysSetAndKeepsEverythingElse) {
    // A CR LF file with a comment, a blank line, a key spelt in other case and a line in
    // another encoding (CP1250 "é") that is not UTF-8.
    write("\xEF\xBB\xBF; settings\r\n[Window]\r\nviewstyle=vsIcon\r\nZ=\xE9\r\n\r\n"
          "[Folder]\r\nWidth=180\r\n");
    IniFile ini;
    ASSERT_TRUE(ini.load(path()));
    ini.setValue("WINDOW", "ViewStyle", "vsReport");
    ini.setValue("Window", "ViewTag", "1");
    ini.setValue("Searcher", "DelPrev", "0");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QByteArray("\xEF\xBB\xBF; settings\r\n[Window]\r\nviewstyle=vsReport\r\n"
                                 "Z=\xE9\r\nViewTag=1\r\n\r\n[Folder]\r\nWidth=180\r\n\r\n"
                                 "[Searcher]\r\nDelPrev=0\r\n"));
}

TEST_F(IniFileTest, NewFileGetsLfAndLastLineGetsItsEnd) {
    IniFile fresh;
    ASSERT_TRUE(fresh.load(path("new.ini")));
    fresh.setValue("Window", "ViewTag", "1");
    fresh.setValue("Folder", "Width", "180");
    ASSERT_TRUE(fresh.save());
    EXPECT_EQ(read("new.ini"), QByteArray("[Window]\nViewTag=1\n\n[Folder]\nWidth=180\n"));

    write("[A]\r\nx=1", "open.ini");
    IniFile open;
    ASSERT_TRUE(open.load(path("open.ini")));
    open.setValue("A", "y", "2");
    ASSERT_TRUE(open.save());
    EXPECT_EQ(read("open.ini"), QByteArray("[A]\r\nx=1\r\ny=2\r\n"));
}

// A folder whose name is not UTF-8 is stored as its bytes and read back as the same path.
TEST_F(IniFileTest, AFolderThatIsNotUtf8KeepsItsBytes) {
    const QString folder = platform::decodePath(QByteArray("/hudba/\xE8ierne/"));
    IniFile ini;
    ASSERT_TRUE(ini.load(path()));
    ini.setValue("Folder", "Directory", folder);
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QByteArray("[Folder]\nDirectory=/hudba/\xE8ierne/\n"));
    IniFile again;
    ASSERT_TRUE(again.load(path()));
    EXPECT_EQ(again.value("Folder", "Directory"), folder);
}

TEST_F(IniFileTest, LineBreakInValueCannotForgeKeys) {
    IniFile ini;
    ASSERT_TRUE(ini.load(path()));
    ini.setValue("S", "Path", "a\r\n[Evil]\nk=v");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QByteArray("[S]\nPath=a [Evil] k=v\n"));
    IniFile again;
    ASSERT_TRUE(again.load(path()));
    EXPECT_EQ(again.value("Evil", "k"), std::nullopt);
}

TEST_F(IniFileTest, SaveKeepsPermissionsAndUnchangedFileIsNotModified) {
    write("[S]\nk=1\n");
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    IniFile ini;
    ASSERT_TRUE(ini.load(path()));
    ini.setValue("s", "K", "1");
    EXPECT_FALSE(ini.isModified());
    ini.setValue("S", "k", "2");
    ASSERT_TRUE(ini.save());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(IniFileTest, SaveReplacesTheFileRatherThanWritingIntoIt) {
    // A second name for the old file still shows the old bytes: the new content went to a
    // file of its own that was renamed over the name, so a save cut short leaves the old one.
    write("[S]\nk=1\n");
    ASSERT_EQ(::link(QFile::encodeName(path()).constData(),
                     QFile::encodeName(path("old.ini")).constData()),
              0);
    IniFile ini;
    ASSERT_TRUE(ini.load(path()));
    ini.setValue("S", "k", "2");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(read(), QByteArray("[S]\nk=2\n"));
    EXPECT_EQ(read("old.ini"), QByteArray("[S]\nk=1\n"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << "no temporary file left";
}

TEST_F(IniFileTest, FailuresLeaveOldContentAlone) {
    // A path below a regular file cannot be created, even by root.
    write("plain", "file");
    IniFile below;
    EXPECT_TRUE(below.load(path("file/test.ini"))) << "missing reads as empty";
    below.setValue("S", "k", "v");
    EXPECT_FALSE(below.save());
    EXPECT_FALSE(below.errorString().isEmpty());

    // A folder where the file should be cannot be read; saving would replace it.
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.ini"));
    IniFile folder;
    EXPECT_FALSE(folder.load(path("folder.ini")));
    folder.setValue("S", "k", "v");
    EXPECT_FALSE(folder.save());
    EXPECT_TRUE(QFileInfo(path("folder.ini")).isDir());
}

} // namespace
