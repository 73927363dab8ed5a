// The program's settings without the settings dialog: what "Melvora.ini" gives, what Cancel
// reads back, and the file OK writes, byte for byte.
#include "program/Settings.h"

#include "iniout/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    void write(const QByteArray& text) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    }
    QByteArray read() const {
        QFile file(ini);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    const QString ini = dir.filePath(u"Melvora.ini"_s);
};

// Without a file every setting has its default; a file's ticks read as the settings store
// reads them ("True", "1", "y" on; "False", "0" off; an empty text keeps the default), and a
// player or DoubleTag number outside the choices chooses neither.
TEST_F(SettingsTest, TheFileOrTheDefaultsGiveEachSetting) {
    Settings settings;
    settings.load(ini);
    for (const Setting on :
         {Setting::AutoFind, Setting::SubFolders, Setting::HiddenFolders, Setting::HiddenFiles,
          Setting::DeletePrevious, Setting::AutoShow, Setting::AutoSort})
        EXPECT_TRUE(settings.option(on)) << int(on);
    EXPECT_FALSE(settings.option(Setting::SortAfterEdit));
    EXPECT_FALSE(settings.option(Setting::DropDeletesPrevious));
    EXPECT_EQ(settings.doubleTag(), 0);
    EXPECT_EQ(settings.player(), PlayerChoice::Internal);
    EXPECT_EQ(settings.outsidePlayer(), QString());
    EXPECT_EQ(settings.autoSortColumn(), u"Interpret"_s);

    write("[Searcher]\r\nFindSubDir=0\r\nFindHideDir=False\r\nFindHideFile=\r\nAutoFind=no\r\n"
          "DelPrevIfDragDrop=yes\r\nDoubleTag=1\r\n[Window]\r\nSortID3Edit=1\r\n"
          "AutoSort=Album\r\n[Players]\r\nPlayer=2\r\nWinAmpPath=/usr/bin/mpv\r\n");
    settings.load(ini);
    EXPECT_FALSE(settings.option(Setting::SubFolders));
    EXPECT_FALSE(settings.option(Setting::HiddenFolders));
    EXPECT_TRUE(settings.option(Setting::HiddenFiles));
    EXPECT_FALSE(settings.option(Setting::AutoFind));
    EXPECT_TRUE(settings.option(Setting::DropDeletesPrevious));
    EXPECT_TRUE(settings.option(Setting::SortAfterEdit));
    EXPECT_TRUE(settings.secondTagFirst());
    EXPECT_EQ(settings.player(), PlayerChoice::Outside);
    EXPECT_EQ(settings.outsidePlayer(), u"/usr/bin/mpv"_s);
    EXPECT_EQ(settings.autoSortColumn(), u"Album"_s);

    write("[Searcher]\r\nDoubleTag=7\r\n[Players]\r\nPlayer=3\r\n");
    settings.load(ini);
    EXPECT_EQ(settings.doubleTag(), -1);
    EXPECT_FALSE(settings.secondTagFirst());
    EXPECT_EQ(settings.player(), PlayerChoice::None);
    // A load starts from the defaults, not from what was loaded before.
    EXPECT_TRUE(settings.option(Setting::SubFolders));
}

// Cancel reads back the ticks, DoubleTag and the outside player's path; the player chosen and
// the sort column keep what the user chose meanwhile.
TEST_F(SettingsTest, CancelReadsBackWhatTheFileKeepsButThePlayerAndTheSortColumn) {
    write("[Searcher]\r\nFindSubDir=1\r\nDoubleTag=0\r\n[Players]\r\nWinAmpPath=/a\r\n");
    Settings settings;
    settings.load(ini);
    settings.setOption(Setting::SubFolders, false);
    settings.setDoubleTag(1);
    settings.setOutsidePlayer(u"/b"_s);
    settings.setPlayerNumber(2);
    settings.setAutoSortColumn(u"Rok"_s);
    settings.reloadKept(ini);
    EXPECT_TRUE(settings.option(Setting::SubFolders));
    EXPECT_EQ(settings.doubleTag(), 0);
    EXPECT_EQ(settings.outsidePlayer(), u"/a"_s);
    EXPECT_EQ(settings.player(), PlayerChoice::Outside);
    EXPECT_EQ(settings.autoSortColumn(), u"Rok"_s);
}

// OK writes every setting under the keys the settings store used, in its order, and leaves the
// rest of the file (other sections, comments, line ends) as it was; a player number of neither
// choice is left in the file. What it writes reads back the same.
TEST_F(SettingsTest, OkWritesTheSettingsStoresKeysAndKeepsTheRestOfTheFile) {
    Settings settings;
    settings.load(ini);
    settings.setOption(Setting::HiddenFiles, false);
    settings.setOption(Setting::SortAfterEdit, true);
    settings.setOutsidePlayer(u"/opt/prehrávač"_s);
    settings.save(ini);
    EXPECT_EQ(read().toStdString(),
              "[Players]\nPlayer=1\nWinAmpPath=/opt/prehrávač\n\n[Window]\nAutoSort=Interpret\n"
              "ChAutoSort=1\nSortID3Edit=1\n\n[Searcher]\nDoubleTag=0\nFindSubDir=1\n"
              "FindHideDir=1\nFindHideFile=0\nDelPrev=1\nAutoFind=1\nAutoShow=1\n"
              "DelPrevIfDragDrop=0\n");
    Settings again;
    again.load(ini);
    EXPECT_FALSE(again.option(Setting::HiddenFiles));
    EXPECT_TRUE(again.option(Setting::SortAfterEdit));
    EXPECT_EQ(again.outsidePlayer(), u"/opt/prehrávač"_s);

    write("; vlastné\r\n[Player]\r\nVolume=100\r\n[Players]\r\nPlayer=5\r\n");
    settings.load(ini);
    settings.save(ini);
    const QByteArray text = read();
    EXPECT_TRUE(text.startsWith("; vlastné\r\n[Player]\r\nVolume=100\r\n[Players]\r\nPlayer=5\r\n"))
        << text.toStdString();
}

// A settings file that cannot be read is not written over: the save says so.
TEST_F(SettingsTest, AFileThatCannotBeReadIsNotWrittenOver) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"Melvora.ini"_s)); // a folder in its place
    Settings settings;
    settings.load(ini);
    EXPECT_EQ(settings.autoSortColumn(), u"Interpret"_s);
    EXPECT_THROW(settings.save(ini), EIniFileException);
    EXPECT_TRUE(QFileInfo(ini).isDir());
}

} // namespace
