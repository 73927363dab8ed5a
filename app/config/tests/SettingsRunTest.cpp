// The main window's side of the settings dialog: what it applies after OK, Cancel and the
// close box (columns rebuilt and lines read again, widths only, nothing).
#include "config/ColumnEditorList.h"
#include "config/TConfigF.h"
#include "list/ColumnTable.h"
#include "mainwindow/FileListView.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/TagFiles.h"
#include "testsupport/WindowParts.h"

#include "dnarray/DnArray.h"

#include <QAction>
#include <QDir>
#include <QFontDialog>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test starts from a program folder with a music subfolder holding two MP3 files, a.mp3 and
// b.mp3. Each file carries a tag with a title and an artist, and both are listed and loaded before
// the test body runs.
class SettingsRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window comes from the folder, so the dialog, the program and the column table the
        // tests inspect below all belong to this same program instance.
        window = folder.start();
        QDir(folder.dir()).mkdir(QStringLiteral("music"));
        for (const char* name : {"a.mp3", "b.mp3"}) {
            const QString path = folder.path(QStringLiteral("music/") + QLatin1String(name));
            // The MP3 is written first and the tag after it, so every line has a title and an
            // artist but an empty album.
            tagfiles::writeMp3(path);
            tagfiles::Tag1 tag;
            tag.title = QStringLiteral("Title");
            tag.artist = QStringLiteral("Artist");
            tagfiles::writeTag1(path, tag);
            parts::listStore(window).appendEntries({path});
        }
        // The lines are loaded only after both entries are appended, so the tests start with two
        // lines that already have cells and can be selected.
        window->LoadLines(0, 1);
    }

    // Opens the dialog through an action and does `work` inside it once it shows.
    void runDialog(QAction* action, const std::function<void()>& work) {
        // The timer is queued before the trigger because the trigger only returns once the dialog
        // has closed, as the check after it asserts. The zero timeout runs `work` from inside the
        // dialog's own event loop. A failed ASSERT in the lambda leaves only the lambda, so `work`
        // is skipped and the dialog stays open.
        QTimer::singleShot(0, folder.settingsDialog(), [this, work] {
            ASSERT_TRUE(folder.settingsDialog()->isVisible());
            work();
        });
        action->trigger();
        ASSERT_FALSE(folder.settingsDialog()->isVisible());
    }

    QStringList captions() const {
        // The captions are taken in model column order, so comparing two of these lists checks
        // both which columns exist and their order.
        QStringList list;
        for (int c = 0; c < window->listView()->model()->columnTotal(); ++c)
            list << window->listView()->model()->column(c).caption;
        return list;
    }

    ProgramFolder folder;
    TF1* window = nullptr;
};

TEST_F(SettingsRunTest, HidingAColumnRebuildsTheListAndReadsTheLinesAgain) {
    QWidget* page = nullptr;
    // This action opens the dialog on the tab named Tab2, which the check after the dialog has
    // closed confirms.
    runDialog(parts::action(window, "ViewConfX"), [&] {
        page = parts::find<QTabWidget>(folder.settingsDialog(), "PControl")->currentWidget();
        parts::find<QListWidget>(folder.settingsDialog(), "TagCfg")
            ->item(1)
            ->setCheckState(Qt::Unchecked); // "Interpret"
        parts::find<QPushButton>(folder.settingsDialog(), "OKBtn")->click();
    });
    EXPECT_EQ(page, parts::find<QWidget>(folder.settingsDialog(), "Tab2"));
    EXPECT_EQ(window->listView()->model()->columnTotal(), 14);
    EXPECT_FALSE(captions().contains(QStringLiteral("Interpret")));
    ASSERT_EQ(window->listView()->model()->lineCount(), 2);
    // Once Interpret is gone, column 1 holds the album, which SetUp never wrote, so an empty cell
    // shows the cells were rebuilt for the new columns.
    EXPECT_EQ(window->listView()->model()->cellText(0, 1), QString()); // "Album" now second
    // The file names match the entries in order, which shows the lines were read again after the
    // columns changed.
    EXPECT_EQ(window->listView()->model()->fileNameOf(1),
              window->listView()->model()->entries()[1]);
    // The search menu is checked as well, so a rebuild that skipped it would fail here.
    EXPECT_EQ(parts::menu(window, "SearchM")->actions().size(), 13);
}

TEST_F(SettingsRunTest, ChangingOnlyAWidthChangesOnlyThatWidth) {
    // A selected line and the panel line would both be lost if the lines were read again, so they
    // serve as markers for a widths-only change.
    window->listView()->setSelected(1, true);
    const QStringList before = captions();
    const int artistWidth = window->listView()->columnWidth(1);
    QWidget* page = nullptr;
    runDialog(parts::action(window, "ConfigX"), [&] {
        page = parts::find<QTabWidget>(folder.settingsDialog(), "PControl")->currentWidget();
        parts::find<QListWidget>(folder.settingsDialog(), "TagCfg")->setCurrentRow(2); // "Album"
        // Only column 2 gets a new width, 222. The Artist width saved above must stay as it was.
        parts::find<QSpinBox>(folder.settingsDialog(), "SizeBox")->setValue(222);
        parts::find<QPushButton>(folder.settingsDialog(), "OKBtn")->click();
    });
    EXPECT_EQ(page, parts::find<QWidget>(folder.settingsDialog(), "Tab1"));
    EXPECT_EQ(captions(), before);
    EXPECT_EQ(window->listView()->columnWidth(2), 222);
    EXPECT_EQ(window->listView()->columnWidth(1), artistWidth);
    // The lines were not read again: the selection is still there.
    EXPECT_EQ(window->listView()->model()->lineCount(), 2);
    EXPECT_TRUE(window->listView()->isSelected(1));
    EXPECT_EQ(folder.program().list().panelLine(), 1);
}

TEST_F(SettingsRunTest, WidthsTheUserDraggedGoIntoTheTableBeforeTheDialogOpens) {
    // The column is dragged to 321 before the dialog opens, and the dialog is then cancelled.
    // Seeing 321 in the box therefore shows the drag reached the table on opening, not through OK.
    window->listView()->reportView()->header()->resizeSection(3, 321);
    int shownWidth = 0;
    runDialog(parts::action(window, "ViewConfX"), [&] {
        parts::find<QListWidget>(folder.settingsDialog(), "TagCfg")->setCurrentRow(3);
        shownWidth = parts::find<QSpinBox>(folder.settingsDialog(), "SizeBox")->value();
        parts::find<QPushButton>(folder.settingsDialog(), "CancelBtn")->click();
    });
    EXPECT_EQ(shownWidth, 321);
    EXPECT_EQ(window->listView()->columnWidth(3), 321);
}

// The width box shows a column's width as the list has it; giving a column its default width
// back keeps "the default" in the table. A new list font gives the columns kept at their
// defaults the defaults of that font, and a width the user set stays.
TEST_F(SettingsRunTest, ColumnsAtTheirDefaultsFollowANewListFont) {
    FileListView* list = window->listView();
    list->reportView()->header()->resizeSection(2, 234); // the album dragged by the user
    const int title = list->columnWidth(0);
    QFont larger = list->font();
    larger.setPointSize(larger.pointSize() + 6);
    runDialog(parts::action(window, "ViewConfX"), [&] {
        auto* sizeBox = parts::find<QSpinBox>(folder.settingsDialog(), "SizeBox");
        parts::find<QListWidget>(folder.settingsDialog(), "TagCfg")->setCurrentRow(0);
        EXPECT_EQ(sizeBox->value(), title);
        // The width is moved away and back, so the table has seen an edit, yet the cell still
        // holds the literal "150" rather than a pixel width.
        sizeBox->setValue(title + 1);
        sizeBox->setValue(title);
        EXPECT_EQ(folder.program().columns().table().GetCell(ccWidth, 0), QStringLiteral("150"));
        parts::find<QPushButton>(folder.settingsDialog(), "OKBtn")->click();
    });
    // The font alone: no other change asks for the widths to be applied.
    runDialog(parts::action(window, "ViewConfX"), [&] {
        auto* fontDialog = parts::find<QFontDialog>(folder.settingsDialog(), "FontDlg");
        // The font button opens the font dialog modally. This second timer runs inside that
        // dialog's loop, sets the larger font and accepts it with Return.
        QTimer::singleShot(0, fontDialog, [&] {
            fontDialog->setCurrentFont(larger);
            QTest::keyClick(fontDialog, Qt::Key_Return);
        });
        QTest::mouseClick(parts::find<QToolButton>(folder.settingsDialog(), "SpeedButton5"),
                          Qt::LeftButton);
        parts::find<QPushButton>(folder.settingsDialog(), "OKBtn")->click();
    });
    ASSERT_EQ(list->font().pointSize(), larger.pointSize());
    // Column 0 was left at its default, so it grows with the font. Column 2 was dragged to 234 and
    // keeps that width.
    EXPECT_GT(list->columnWidth(0), title);
    EXPECT_EQ(list->columnWidth(0), list->defaultColumnWidths()[0]);
    EXPECT_EQ(list->columnWidth(2), 234);
}

TEST_F(SettingsRunTest, CancelLeavesColumnsAndLinesAsTheyWere) {
    window->listView()->setSelected(0, true);
    const QStringList before = captions();
    const int yearWidth = window->listView()->columnWidth(4);
    runDialog(parts::action(window, "ViewConfX"), [&] {
        // Cancel is clicked after both a caption change and a width change, so neither kind of
        // edit may survive.
        parts::find<QListWidget>(folder.settingsDialog(), "TagCfg")
            ->item(0)
            ->setCheckState(Qt::Unchecked);
        parts::find<QListWidget>(folder.settingsDialog(), "TagCfg")->setCurrentRow(4);
        parts::find<QSpinBox>(folder.settingsDialog(), "SizeBox")->setValue(500);
        parts::find<QPushButton>(folder.settingsDialog(), "CancelBtn")->click();
    });
    EXPECT_EQ(captions(), before);
    EXPECT_EQ(window->listView()->columnWidth(4), yearWidth);
    // The column table is checked as well as the view, so a Cancel that left edits in the table
    // would fail here, even if the list itself looked unchanged.
    EXPECT_EQ(folder.program().columns().table().GetCell(3, 0), QStringLiteral("1"));
    EXPECT_EQ(folder.program().columns().table().GetCell(1, 4), QStringLiteral("40"));
    EXPECT_TRUE(window->listView()->isSelected(0));
}

} // namespace
