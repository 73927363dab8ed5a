// The song list dialog (DBF), and the settings file the dialogs share.
#include "support/PelloryFixture.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

// Writes each row as "+" or "-" for its check state, followed by its text, so one list holds both
// the order and the ticks. Counting the entries that contain "+" or "-" then counts the ticked or
// unticked rows.
QStringList checkedRows(QListWidget* list) {
    QStringList rows;
    for (int i = 0; i < list->count(); ++i)
        rows << (list->item(i)->checkState() == Qt::Checked ? "+" : "-") + list->item(i)->text();
    return rows;
}

// showDbf runs the DBF operation over the path file() gives for a.mp3; each test queues its dialog
// handlers with script.on before calling it.
class Dbf : public PelloryFixture {
protected:
    void showDbf() { runOperation("DBF", {file("a.mp3")}); }
};

} // namespace

// The up and down buttons move the current line together with its tick, and the current row
// follows the line. They do nothing with no current line, with a current line that is not
// selected, or at either end of the list.
TEST_F(Dbf, TheFieldListMovesAndChecksItsLines) {
    script.on("DBF", [](QWidget* dialog) {
        auto* list = control<QListWidget>(dialog, "chlist");
        auto* up = control<QToolButton>(dialog, "SpeedButton2");
        auto* down = control<QToolButton>(dialog, "SpeedButton3");
        // The designed list has 14 lines, from "Názov skladby" at row 0 to "Názov súboru" at row
        // 13, and none of them is ticked.
        ASSERT_EQ(list->count(), 14);
        EXPECT_EQ(list->item(0)->text(), "Názov skladby");
        EXPECT_EQ(list->item(13)->text(), "Názov súboru");
        EXPECT_EQ(checkedRows(list).filter("+").size(), 0);

        up->click(); // nothing selected
        // A current line that is not selected (Ctrl and a click took the selection away)
        // moves neither way.
        const QStringList designed = checkedRows(list);
        list->setCurrentRow(4);
        // A Ctrl-click on the selected current row takes the selection away but leaves the row
        // current; the two asserts check that state before the buttons are tried.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(4)).center());
        ASSERT_EQ(list->currentRow(), 4);
        ASSERT_TRUE(list->selectedItems().isEmpty());
        up->click();
        EXPECT_EQ(checkedRows(list), designed);
        down->click();
        EXPECT_EQ(checkedRows(list), designed);
        // Row 0 going up and row 13 going down are the two ends, so the first and last texts stay
        // where they are.
        list->setCurrentRow(0);
        up->click();
        EXPECT_EQ(list->item(0)->text(), "Názov skladby");
        list->setCurrentRow(13);
        down->click();
        EXPECT_EQ(list->item(13)->text(), "Názov súboru");

        // Album starts at row 2 and is ticked; one up takes it to row 1 and two downs to row 3,
        // and its tick goes with it each time.
        list->setCurrentRow(2);
        list->item(2)->setCheckState(Qt::Checked); // "Album"
        up->click();
        EXPECT_EQ(list->item(1)->text(), "Album");
        EXPECT_EQ(list->item(1)->checkState(), Qt::Checked);
        EXPECT_EQ(list->currentRow(), 1);
        down->click();
        down->click();
        EXPECT_EQ(list->item(3)->text(), "Album");
        EXPECT_EQ(list->currentRow(), 3);

        // CheckItAll ticks all 14 lines and UnCheckItAll clears them. Row 5 is then ticked and
        // saved, so the next call can show whether ticks are kept.
        control<QToolButton>(dialog, "CheckItAll")->click();
        EXPECT_EQ(checkedRows(list).filter("-").size(), 0);
        control<QToolButton>(dialog, "UnCheckItAll")->click();
        EXPECT_EQ(checkedRows(list).filter("+").size(), 0);
        list->item(5)->setCheckState(Qt::Checked);
        QTest::mouseClick(control<QPushButton>(dialog, "SaveBtn"), Qt::LeftButton);
    });
    showDbf();
    // Order and ticks are not kept: the next call starts from the design.
    script.on("DBF", [](QWidget* dialog) {
        auto* list = control<QListWidget>(dialog, "chlist");
        // Album is back at row 2, not at row 3 where it was saved, and no tick is left.
        EXPECT_EQ(list->item(2)->text(), "Album");
        EXPECT_EQ(checkedRows(list).filter("+").size(), 0);
        // BitBtn2 ends this second call.
        control<QPushButton>(dialog, "BitBtn2")->click();
    });
    showDbf();
    // Neither call reports to the program, and saving leaves no file in the scratch folder.
    EXPECT_TRUE(reports().empty());
    EXPECT_EQ(listing(), QStringList{});
}

// The "initextstr" edit is enabled only while "inytext" is chosen. Closing with the close box
// still stores all four DATABAZA keys.
TEST_F(Dbf, TheSeparatorTextFollowsItsChoice) {
    script.on("DBF", [](QWidget* dialog) {
        auto* text = control<QLineEdit>(dialog, "initextstr");
        EXPECT_FALSE(text->isEnabled());
        EXPECT_EQ(text->text(), "---");
        control<QRadioButton>(dialog, "inytext")->click();
        EXPECT_TRUE(text->isEnabled());
        control<QRadioButton>(dialog, "Tabulator")->click();
        EXPECT_FALSE(text->isEnabled());
        control<QRadioButton>(dialog, "inytext")->click();
        text->setText(";");
        dialog->close(); // the close box keeps the choices too
    });
    showDbf();
    // "initextstre" is "1" because the edit was enabled when the dialog closed; the other three
    // keys hold the chosen radios and the typed ";".
    EXPECT_EQ(setting("DATABAZA", "Inytext"), "1");
    EXPECT_EQ(setting("DATABAZA", "tabcheck"), "0");
    EXPECT_EQ(setting("DATABAZA", "initextstr"), ";");
    EXPECT_EQ(setting("DATABAZA", "initextstre"), "1");

    // The text is enabled at start exactly as the setting says, whatever separator is chosen.
    setSetting("DATABAZA", "Inytext", "0");
    // Inytext 0 with tabcheck 1 checks Tabulator, yet the edit starts enabled because initextstre
    // is still "1" from the first call.
    setSetting("DATABAZA", "tabcheck", "1");
    script.on("DBF", [](QWidget* dialog) {
        EXPECT_TRUE(control<QRadioButton>(dialog, "Tabulator")->isChecked());
        EXPECT_TRUE(control<QLineEdit>(dialog, "initextstr")->isEnabled());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    showDbf();
}

// The DBF and sd handlers take turns within the one showDbf call: each DBF step clicks
// SpeedButton1 to open the save dialog, and the next DBF step sees what that dialog left in
// "Path".
TEST_F(Dbf, TheSaveDialogFillsThePathAndCancellingItLeavesIt) {
    const QString chosen = file("songs.xls");
    script.on("DBF", [](QWidget* dialog) {
        control<QLineEdit>(dialog, "Path")->setText("/old/list.xls");
        control<QToolButton>(dialog, "SpeedButton1")->click();
    });
    // Rejecting the save dialog leaves the typed "/old/list.xls" in place.
    script.on("sd", [](QWidget* save) { static_cast<QFileDialog*>(save)->reject(); });
    script.on("DBF", [&](QWidget* dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "Path")->text(), "/old/list.xls");
        control<QToolButton>(dialog, "SpeedButton1")->click();
    });
    script.on("sd", [&](QWidget* save) {
        // Typing the name and pressing Return accepts the dialog, so "Path" becomes the chosen
        // name.
        QTest::keyClicks(control<QLineEdit>(save, "fileNameEdit"), chosen);
        QTest::keyClick(control<QLineEdit>(save, "fileNameEdit"), Qt::Key_Return);
    });
    script.on("DBF", [&](QWidget* dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "Path")->text(), chosen);
        control<QToolButton>(dialog, "SpeedButton1")->click();
    });
    script.on("sd", [&](QWidget* save) {
        // It starts with the name chosen before.
        EXPECT_EQ(static_cast<QFileDialog*>(save)->selectedFiles().value(0), chosen);
        static_cast<QFileDialog*>(save)->reject();
    });
    script.on("DBF", [](QWidget* dialog) {
        // "nd" is stored as newdat "1", and the second radio of DTag as the shared SPOLOCNE tag
        // "1".
        control<QCheckBox>(dialog, "nd")->click();
        control<QWidget>(dialog, "DTag")->findChildren<QRadioButton*>()[1]->click();
        QTest::mouseClick(control<QPushButton>(dialog, "SaveBtn"), Qt::LeftButton);
    });
    showDbf();
    EXPECT_EQ(setting("DATABAZA", "Path"), chosen);
    EXPECT_EQ(setting("DATABAZA", "newdat"), "1");
    EXPECT_EQ(setting("SPOLOCNE", "tag"), "1");
    EXPECT_FALSE(QFile::exists(chosen)); // the list itself is not written
    EXPECT_TRUE(reports().empty());
}

// Adds nothing to the fixture; it groups tests of the keys the SortToDir, DBF and RenameFromID3Tag
// dialogs share.
class SharedSettings : public PelloryFixture {};

// The source tag and the replacement text are shared keys: what one dialog saves, the other
// starts with.
TEST_F(SharedSettings, SharedKeysAreReadAcrossDialogs) {
    // In the sort dialog, tv2 stores SPOLOCNE tag "1" and TRIEDIC q "1", and the typed "--" stores
    // zakzn; the close box saves them.
    script.on("SDirF", [](QWidget* dialog) {
        control<QRadioButton>(dialog, "tv2")->click();
        auto* nz = control<QLineEdit>(dialog, "nz");
        nz->selectAll();
        QTest::keyClicks(nz, "--");
        dialog->close();
    });
    runOperation("SortToDir", {});
    EXPECT_EQ(setting("SPOLOCNE", "tag"), "1");
    EXPECT_EQ(setting("SPOLOCNE", "zakzn"), "--");
    EXPECT_EQ(setting("TRIEDIC", "q"), "1");

    script.on("DBF", [](QWidget* dialog) {
        // DBF opens with the second DTag radio checked because of tag "1". Choosing the first
        // radio and pressing BitBtn2 stores tag "0".
        auto radios = control<QWidget>(dialog, "DTag")->findChildren<QRadioButton*>();
        EXPECT_TRUE(radios[1]->isChecked());
        radios[0]->click();
        control<QPushButton>(dialog, "BitBtn2")->click();
    });
    runOperation("DBF", {});
    EXPECT_EQ(setting("SPOLOCNE", "tag"), "0");

    // The renaming dialog starts with the "--" the sort dialog saved, and the sort dialog then
    // starts with tv1 because DBF left tag "0".
    script.on("FileNamerF", [](QWidget* dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "nz")->text(), "--");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    runOperation("RenameFromID3Tag", {});
    script.on("SDirF", [](QWidget* dialog) {
        EXPECT_TRUE(control<QRadioButton>(dialog, "tv1")->isChecked());
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    runOperation("SortToDir", {});
}

// The sort dialog opens with what the other dialogs left in the shared keys: a replacement
// longer than it lets the user type stays whole, and the ID3v1 source with a field only the
// ID3v2 tag has falls back to the artist, as a click on "ID3TAG v 1.0" does.
TEST_F(SharedSettings, TheSortDialogTakesTheSharedKeysAsTheyAre) {
    // Escape still stores the choices here, as the asserts after the DBF call show: tv2 with
    // autor, then "---" in the renaming dialog, then tag "0" from DBF.
    script.on("SDirF", [](QWidget* dialog) {
        control<QRadioButton>(dialog, "tv2")->click();
        control<QRadioButton>(dialog, "autor")->click();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    runOperation("SortToDir", {});
    script.on("FileNamerF", [](QWidget* dialog) {
        auto* nz = control<QLineEdit>(dialog, "nz");
        nz->selectAll();
        QTest::keyClicks(nz, "---");
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    runOperation("RenameFromID3Tag", {});
    script.on("DBF", [](QWidget* dialog) {
        control<QWidget>(dialog, "DTag")->findChildren<QRadioButton*>()[0]->click();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    runOperation("DBF", {});
    ASSERT_EQ(setting("SPOLOCNE", "tag"), "0");
    ASSERT_EQ(setting("TRIEDIC", "y"), "1");

    // The ID3v1 artist holds a "?", which the replacement text stands in for.
    songs::writeMp3(file("a.mp3"));
    songs::writeTag1(file("a.mp3"), {.artist = "Band?"});
    // With tag "0" the sort dialog shows tv1; interpret takes the place of autor, which is
    // unchecked and disabled, and "---" shows whole.
    script.on("SDirF", [](QWidget* dialog) {
        EXPECT_EQ(control<QLineEdit>(dialog, "nz")->text(), "---");
        EXPECT_TRUE(control<QRadioButton>(dialog, "tv1")->isChecked());
        EXPECT_TRUE(control<QRadioButton>(dialog, "interpret")->isChecked());
        EXPECT_FALSE(control<QRadioButton>(dialog, "autor")->isChecked());
        EXPECT_FALSE(control<QRadioButton>(dialog, "autor")->isEnabled());
        QTest::mouseClick(control<QPushButton>(dialog, "SaveBtn"), Qt::LeftButton);
    });
    runOperation("SortToDir", {file("a.mp3")});
    // "Band?" becomes the folder "Band---", and a.mp3 is moved into it under its own name.
    EXPECT_EQ(listing(), (QStringList{"Band---/", "Band---/a.mp3"}));
    EXPECT_EQ(setting("SPOLOCNE", "zakzn"), "---");
}

// The file is the program folder's "PELLORY.INI", named with its letter case as it is; when
// it cannot be written, the user is told once when the window closes.
TEST_F(SharedSettings, AFileThatCannotBeWrittenIsReported) {
    // Saving once creates "PELLORY.INI" in the program folder without showing any box.
    script.on("DBF", [](QWidget* dialog) { control<QPushButton>(dialog, "SaveBtn")->click(); });
    runOperation("DBF", {});
    EXPECT_TRUE(QDir(QCoreApplication::applicationDirPath()).entryList().contains("PELLORY.INI"));
    EXPECT_EQ(answerer.count(), 0);

    ASSERT_TRUE(QFile::remove(settingsPath()));
    // With a folder in its place the settings file cannot be written. Each of the four operations,
    // closed with Escape, then shows exactly one box with the path and the caption.
    ASSERT_TRUE(QDir().mkdir(settingsPath())); // a folder where the file should be
    for (const char* operation : {"DBF", "SortToDir", "BIG", "RenameFromID3Tag"}) {
        SCOPED_TRACE(operation);
        answerer.clear();
        // Maps each operation to the object name of its dialog, so the Escape handler goes to the
        // right window.
        script.on(operation == std::string("DBF")         ? "DBF"
                  : operation == std::string("SortToDir") ? "SDirF"
                  : operation == std::string("BIG")       ? "BIG_Letters"
                                                          : "FileNamerF",
                  [](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); });
        runOperation(operation, {});
        ASSERT_EQ(answerer.count(), 1);
        EXPECT_EQ(answerer.shown()[0].text,
                  "Nastavenia sa nedajú uložiť do súboru " + settingsPath() + ".");
        EXPECT_EQ(answerer.shown()[0].caption, "Chyba zápisu na disk");
    }
}
