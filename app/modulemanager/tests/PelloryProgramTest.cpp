// The batch module Pellory as the program installs and runs it: the real module file in the
// scratch program folder's "Moduls/", installed by the real installation, its operations run
// from the program's menu over selected lines, its dialogs driven headless.
#include "ModuleWindowFixture.h"

#include "list/FieldTable.h"
#include "look/Contrast.h"
#include "look/Pictures.h"
#include "mainwindow/TF1.h"

#include "support/ModalScript.h"
#include "testsupport/DesktopLook.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/TagFiles.h"

#include "Ormlet.h"
#include "PathBytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <filesystem>

using moduletest::isLoaded;
using moduletest::place;
using moduletest::row;
using moduletest::rows;

namespace {

// Runs the real Pellory module file in a scratch program folder. Its dialogs are answered through
// ModalScript, and its message boxes are answered by a polling timer.
class PelloryInTheProgram : public ModuleWindowFixture {
protected:
    void SetUp() override {
        ModuleWindowFixture::SetUp();
        pellory = programFolder->path(QStringLiteral("Moduls/pellory.mdm"));
        // The module file named by PELLORY_MODULE is copied in before createManager, so the first
        // installation already lists its operations.
        place(QStringLiteral(PELLORY_MODULE), pellory);
        createManager();
        // The module shows its own boxes (the program offers it none of its own): they are
        // answered as a user would, and recorded.
        QObject::connect(&boxTimer, &QTimer::timeout, [this] {
            // Only a visible QMessageBox that is the active modal widget is answered. Any other
            // modal window, such as a scripted dialog, is left to ModalScript.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            boxes << box->text();
            // The default button is clicked when the box has one, otherwise its first button.
            // Either way the box closes and the module's run goes on.
            box->defaultButton() ? box->defaultButton()->click() : box->buttons().first()->click();
        });
        // The timer polls every 5 ms for as long as the fixture lives, so a box that comes up
        // later in a test is caught too.
        boxTimer.start(5);
    }

    // Songs with an ID3v1 and an ID3v2 tag, listed by a search of the music folder, in this
    // order.
    void listSongs(const QList<std::pair<QString, QString>>& songs) {
        // Both tags carry the same title and the artist "Skupina". The rename results in the tests
        // depend on that artist.
        for (const auto& [name, title] : songs) {
            tagfiles::Tag1 tag1;
            tag1.title = title;
            tag1.artist = QStringLiteral("Skupina");
            tagfiles::Tag2 tag2;
            tag2.title = title;
            tag2.artist = QStringLiteral("Skupina");
            addMp3(name, tag1, tag2);
        }
        // An unsorted search of the music folder alone lists exactly these songs; the ASSERT stops
        // the test if any of them are missing.
        searchFolderAloneUnsorted();
        search(music());
        ASSERT_EQ(main->listView()->model()->lineCount(), int(songs.size()));
    }

    void select(const QList<int>& lines) {
        main->listView()->clearSelection();
        for (int line : lines)
            main->listView()->setSelected(line, true);
    }

    // Gives the list's cells in the column whose caption belongs to the field, one entry per line.
    QStringList cells(TagField field) const { return columnCells(columnOf(captionOf(field))); }

    static void type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        // The existing text is selected first, so the typed text replaces it instead of being
        // appended to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    static void tick(QAbstractButton* box, bool checked) {
        // The box is clicked only when its state differs, so the dialog sees a real user click and
        // calling this twice changes nothing.
        if (box->isChecked() != checked)
            box->click();
    }

    // The letter-case window's answers: the titles in capitals (of the ID3v2 tag too, unless
    // told otherwise), then "Uložiť".
    void upperCaseTitles(bool ofTag2 = true) {
        script.on(QStringLiteral("BIG_Letters"), [ofTag2](QWidget* dialog) {
            // Of these eight boxes only "ns" ends up ticked.
            for (const char* name : {"ns", "p", "a", "k", "pi", "ap", "u", "e"})
                tick(control<QCheckBox>(dialog, name), std::string(name) == "ns");
            control<QWidget>(dialog, "sn")->findChildren<QRadioButton*>().at(0)->click();
            tick(control<QCheckBox>(dialog, "tv1"), true);
            // With ofTag2 false only the ID3v1 title changes, and the ID3v2 tag keeps its original
            // letter case.
            tick(control<QCheckBox>(dialog, "tv2"), ofTag2);
            QTest::mouseClick(control<QPushButton>(dialog, "Savebtn"), Qt::LeftButton);
        });
    }

    QString pellory;
    ModalScript script;
    QTimer boxTimer;
    QStringList boxes;
};

// The images of the two operations are appended after the program's own pictures, so they sit at
// pictures::Count and at pictures::Count + 1.
TEST_F(PelloryInTheProgram, IsInstalledWithExactlyItsTwoOperations) {
    EXPECT_EQ(rows(program().moduleTable()),
              (QList<QStringList>{
                  row("1", "RenameFromID3Tag", "Pomenovať súbory podľa ID3 Tag",
                      "Pomenuje súbory podľa informácie z ID3Tag", "1.1", pellory, "0"),
                  row("1", "BIG", "Zmeniť na veľké/malé písmená",
                      "Zmení vybrané položky na veľké alebo malé písmená", "1.1", pellory, "1")}));
    // Text, status tip and image index are joined with '|', so one list comparison checks all
    // three.
    QStringList captions;
    for (const QAction* item : menuItems())
        captions << item->text() + QLatin1Char('|') + item->statusTip() + QLatin1Char('|') +
                        QString::number(item->property("ImageIndex").toInt());
    EXPECT_EQ(captions,
              (QStringList{"Pomenovať súbory podľa ID3 Tag|Pomenuje súbory podľa informácie z "
                           "ID3Tag|" +
                               QString::number(int(pictures::Count)),
                           "Zmeniť na veľké/malé písmená|Zmení vybrané položky na veľké alebo "
                           "malé písmená|" +
                               QString::number(int(pictures::Count) + 1)}));
    EXPECT_EQ(buttons().size(), 2);
    EXPECT_EQ(popupItems().size(), 2);
    // Installing the module only lists its operations; the file is not left loaded afterwards.
    EXPECT_FALSE(isLoaded(pellory));
}

TEST_F(PelloryInTheProgram, RenamingFromTheMenuAndTheListFollowsTheFiles) {
    listSongs({{QStringLiteral("01.mp3"), QStringLiteral("Jar")},
               {QStringLiteral("02.mp3"), QStringLiteral("Leto")},
               {QStringLiteral("03.mp3"), QStringLiteral("Zima")}});
    select({0, 2});
    script.on(QStringLiteral("FileNamerF"), [](QWidget* dialog) {
        type(control<QLineEdit>(dialog, "Fname"), QStringLiteral("%2 - %1"));
        type(control<QLineEdit>(dialog, "nz"), QStringLiteral("_"));
        control<QWidget>(dialog, "DTag")->findChildren<QRadioButton*>().at(0)->click();
        QTest::mouseClick(control<QPushButton>(dialog, "SaveBtn"), Qt::LeftButton);
    });
    menuItems().at(0)->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    // The pattern "%2 - %1", applied to artist "Skupina" and title "Jar", gives "Skupina -
    // Jar.mp3". The listing is sorted by name, which puts "02.mp3" first.
    EXPECT_EQ(QDir(music()).entryList(QDir::Files, QDir::Name),
              (QStringList{"02.mp3", "Skupina - Jar.mp3", "Skupina - Zima.mp3"}));
    QStringList names;
    for (int line = 0; line < main->listView()->model()->lineCount(); ++line)
        names << QFileInfo(main->listView()->model()->fileNameOf(line)).fileName();
    EXPECT_EQ(names, (QStringList{"Skupina - Jar.mp3", "02.mp3", "Skupina - Zima.mp3"}));
    EXPECT_EQ(cells(TagField::FileName), (QStringList{music("Skupina - Jar.mp3"), music("02.mp3"),
                                                      music("Skupina - Zima.mp3")}));
    expectConsistentList();
    EXPECT_FALSE(isLoaded(pellory));
}

TEST_F(PelloryInTheProgram, LetterCaseFromTheMenuAndTheListShowsTheNewTags) {
    listSongs({{QStringLiteral("a.mp3"), QStringLiteral("čerešne v šťave")},
               {QStringLiteral("b.mp3"), QStringLiteral("ostáva")}});
    select({0});
    upperCaseTitles();
    menuItems().at(1)->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(cells(TagField::Title), (QStringList{"ČEREŠNE V ŠŤAVE", "ostáva"}));
    // The ID3v1 tag is read back from the disk, which shows that the file itself changed and not
    // only the list cell.
    TTag1Rec tag1{};
    TTag1Rec* buffer = &tag1;
    ASSERT_EQ(GetTAG1(QFile::encodeName(music(QStringLiteral("a.mp3"))).constData(), &buffer),
              tsOk);
    EXPECT_EQ(tagfiles::text(tag1.Title), QStringLiteral("ČEREŠNE V ŠŤAVE"));
    EXPECT_FALSE(isLoaded(pellory));
}

// A listed file whose name holds a line break: the list the program hands the module leaves it
// out, so its tail ("victim.mp3") never names an unrelated file of the working folder.
TEST_F(PelloryInTheProgram, ANameWithALineBreakNeverReachesAFileOfTheWorkingFolder) {
    // The victim file lies in a separate temporary folder, which becomes the working folder during
    // the run. A name split at its line break would resolve "victim.mp3" to this file.
    QTemporaryDir work;
    const QString victim = work.filePath(QStringLiteral("victim.mp3"));
    tagfiles::Tag1 low;
    low.title = QStringLiteral("nízko");
    tagfiles::writeMp3(victim);
    tagfiles::writeTag1(victim, low);
    listSongs({{QStringLiteral("x\nvictim.mp3"), QStringLiteral("divné")},
               {QStringLiteral("b.mp3"), QStringLiteral("ostáva")}});
    parts::action(main, "SelAllX")->trigger();
    // Select-all covers both lines, but the paths handed on leave out the name that holds the line
    // break.
    EXPECT_EQ(main->SelectedPaths(), QStringList{music(QStringLiteral("b.mp3"))});
    upperCaseTitles();
    const QString before = QDir::currentPath();
    QDir::setCurrent(work.path());
    menuItems().at(1)->trigger();
    // The working folder is restored straight after the run, before any assertion can end the
    // test.
    QDir::setCurrent(before);
    EXPECT_TRUE(script.finished());
    TTag1Rec tag1{};
    TTag1Rec* buffer = &tag1;
    ASSERT_EQ(GetTAG1(QFile::encodeName(victim).constData(), &buffer), tsOk);
    EXPECT_EQ(tagfiles::text(tag1.Title), QStringLiteral("nízko"));
    ASSERT_EQ(GetTAG1(QFile::encodeName(music(QStringLiteral("b.mp3"))).constData(), &buffer),
              tsOk);
    EXPECT_EQ(tagfiles::text(tag1.Title), QStringLiteral("OSTÁVA"));
    EXPECT_FALSE(isLoaded(pellory));
}

// A name in CP1250 bytes: the letter case changes the tags of that very file, and the rename
// from its tags writes the new name as UTF-8; the other file stays as it was.
TEST_F(PelloryInTheProgram, LetterCaseAndRenameActOnAFileWhoseNameIsNotUtf8) {
    // The name is built from raw bytes through decodePath, so the song is created under a name
    // that is not valid UTF-8.
    const QString foreign = platform::decodePath(QByteArray("\xE8ierna.mp3"));
    listSongs(
        {{QStringLiteral("s1.mp3"), QStringLiteral("biela")}, {foreign, QStringLiteral("čierna")}});
    // The check goes through the name's bytes via encodePath, so it sees what is really on disk,
    // independent of how the name decodes.
    const auto onDisk = [this](const QByteArray& name) {
        return std::filesystem::is_regular_file(
            (platform::encodePath(music()) + '/' + name).toStdString());
    };
    const auto title1 = [](const QString& path) {
        TTag1Rec tag{};
        TTag1Rec* buffer = &tag;
        EXPECT_EQ(GetTAG1(platform::encodePath(path).constData(), &buffer), tsOk);
        return tagfiles::text(tag.Title);
    };
    // The search is unsorted, so the file's line is looked up; the ASSERT stops the test if the
    // file was not listed.
    const int line = main->listView()->model()->lineOfFile(music(foreign));
    ASSERT_GE(line, 0);

    select({line});
    // Only the ID3v1 title becomes upper case. The rename below then yields an upper-case name,
    // which shows that the first "DTag" choice takes the title from the ID3v1 tag, since the ID3v2
    // title is still lower case.
    upperCaseTitles(false);
    menuItems().at(1)->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(title1(music(foreign)), QStringLiteral("ČIERNA"));
    EXPECT_EQ(title1(music(QStringLiteral("s1.mp3"))), QStringLiteral("biela"));

    select({main->listView()->model()->lineOfFile(music(foreign))});
    script.on(QStringLiteral("FileNamerF"), [](QWidget* dialog) {
        type(control<QLineEdit>(dialog, "Fname"), QStringLiteral("%2 - %1"));
        control<QWidget>(dialog, "DTag")->findChildren<QRadioButton*>().at(0)->click();
        QTest::mouseClick(control<QPushButton>(dialog, "SaveBtn"), Qt::LeftButton);
    });
    menuItems().at(0)->trigger();
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(onDisk("\xE8ierna.mp3"));
    EXPECT_TRUE(onDisk("Skupina - \xC4\x8CIERNA.mp3"));
    EXPECT_TRUE(onDisk("s1.mp3"));
    // The renamed file is looked up by its decoded name and is expected on the same line as
    // before, so the rename replaces the line's path in place.
    EXPECT_EQ(main->listView()->model()->lineOfFile(music(QStringLiteral("Skupina - ČIERNA.mp3"))),
              line);
    expectConsistentList();
}

// The program started on a light and on a dark desktop: the operations' buttons stand out
// from the tool bar they are drawn on.
class PelloryOnADesktop : public PelloryInTheProgram, public ::testing::WithParamInterface<bool> {
protected:
    // The palette is installed before the base SetUp, so the main window and the module icons are
    // created under it.
    void SetUp() override {
        desktop = std::make_unique<desktoplook::ApplicationPalette>(
            GetParam() ? desktoplook::darkPalette() : desktoplook::lightPalette());
        PelloryInTheProgram::SetUp();
    }
    void TearDown() override {
        PelloryInTheProgram::TearDown();
        // The palette is dropped only after the base teardown has closed the windows that use it.
        desktop.reset();
    }

    std::unique_ptr<desktoplook::ApplicationPalette> desktop;
};

TEST_P(PelloryOnADesktop, ItsButtonsStandOutFromTheToolBar) {
    QToolBar* bar = parts::toolBar(main, "ToolBar");
    // The face is the tool bar's own background colour under the current palette, which is what
    // the icons are drawn against.
    const QColor face = bar->palette().color(bar->backgroundRole());
    ASSERT_EQ(buttons().size(), 2);
    for (const QAction* button : buttons())
        EXPECT_GE(desktoplook::pictureContrast(button->icon().pixmap(16).toImage(), face),
                  contrast::kReadable)
            << button->text().toStdString() << " on " << face.name().toStdString();
}

// The parameter true names the dark case "Dark" and false names the light case "Light".
INSTANTIATE_TEST_SUITE_P(LightAndDark, PelloryOnADesktop, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Dark" : "Light"; });

} // namespace
