// The settings dialog driven as a user drives it: clicks on check boxes and buttons, keys, the
// close box; the main window's list and the settings file show what came of it.
#include "config/ColumnEditorList.h"
#include "config/RadioGroup.h"
#include "config/TConfigF.h"
#include "list/ColumnTable.h"
#include "list/DisplayText.h"
#include "list/FieldTable.h"
#include "look/Contrast.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"
#include "testsupport/DesktopLook.h"
#include "testsupport/MainWindowParts.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/WindowParts.h"

#include "dnarray/DnArray.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

using Table = QList<QStringList>;

// A file of silence with an ID3v1 tag: title, artist and album carry the number.
void writeTaggedFile(const QString& path, int number) {
    // 1000 zero bytes stand for the audio. The ID3v1 tag follows them at the end of the file,
    // where that format keeps it: "TAG", three 30-byte text fields, a 4-byte year, a 30-byte
    // comment and one genre byte, 128 bytes in all.
    QByteArray bytes(1000, '\0');
    QByteArray tag = "TAG";
    // Each field is padded with zero bytes to 30, so number 7 gives "Skladba 7" followed by 21
    // zeros.
    for (const QByteArray& field :
         {"Skladba " + QByteArray::number(number), "Interpret " + QByteArray::number(number),
          "Album " + QByteArray::number(number)})
        tag += field.leftJustified(30, '\0');
    tag += "2003";
    tag += QByteArray("Komentar").leftJustified(30, '\0');
    tag += char(12);
    QFile file(path);
    // ASSERT_TRUE in a void helper returns only from this helper, and the calling test goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes + tag);
}

// Where a user clicks to toggle a row's check box.
QPoint checkBoxOf(QListWidget* list, int row) {
    // Scrolls first so the row's visual rect lies in the viewport and the click lands on the row.
    list->scrollToItem(list->item(row));
    // Builds a style option like the one the view paints the item with, check indicator and text
    // included, so the style places the indicator where the user sees it.
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.rect = list->visualItemRect(list->item(row));
    option.features = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    option.text = list->item(row)->text();
    return list->style()
        ->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list)
        .center();
}

void clickCheckBox(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, checkBoxOf(list, row));
}

void clickRow(QListWidget* list, int row) {
    list->scrollToItem(list->item(row));
    const QRect rect = list->visualItemRect(list->item(row));
    // Aims 10 pixels in from the right edge, away from the check indicator that checkBoxOf finds,
    // so the click selects the row without toggling it. The first test expects change level 0
    // after such a click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      QPoint(rect.right() - 10, rect.center().y()));
}

// Returns -1 when no row has the caption.
int rowOf(QListWidget* list, const QString& caption) {
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->text() == caption)
            return row;
    return -1;
}

// A click on the box of a check box or radio button, where the user aims (its centre may lie
// past a short text, where a click does nothing).
void tick(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
}

// The dialog's controls as a user's test reaches them, by their design names.
struct Controls {
    explicit Controls(TConfigF& d) : dialog(d) {}

    // Looks up a child of the dialog by type and object name. The names are the design names that
    // the dialog gives its controls.
    template <typename T> T* part(const char* name) const { return parts::find<T>(&dialog, name); }

    // Declared before the controls because members initialize in declaration order. The dialog is
    // therefore bound before each default initializer below calls part.
    TConfigF& dialog;
    QPushButton* OKBtn = part<QPushButton>("OKBtn");
    QPushButton* CancelBtn = part<QPushButton>("CancelBtn");
    QTabWidget* PControl = part<QTabWidget>("PControl");
    QWidget* Tab1 = part<QWidget>("Tab1");
    QWidget* Tab2 = part<QWidget>("Tab2");
    QWidget* Tab3 = part<QWidget>("Tab3");
    QWidget* TabSheet1 = part<QWidget>("TabSheet1");
    QCheckBox* AutoFindCH = part<QCheckBox>("AutoFindCH");
    QCheckBox* SubDirCH = part<QCheckBox>("SubDirCH");
    QCheckBox* FHideDirCH = part<QCheckBox>("FHideDirCH");
    QCheckBox* FHideFileCH = part<QCheckBox>("FHideFileCH");
    QCheckBox* DelPrevCH = part<QCheckBox>("DelPrevCH");
    QCheckBox* AutoShow = part<QCheckBox>("AutoShow");
    RadioGroup* DTag = part<RadioGroup>("DTag");
    QLabel* FontP = part<QLabel>("FontP");
    // The tool buttons have no field in TConfigF and are reached only by name.
    QToolButton* SpeedButton5 = part<QToolButton>("SpeedButton5");
    ColumnEditorList* TagCfg = part<ColumnEditorList>("TagCfg");
    QToolButton* SpeedButton1 = part<QToolButton>("SpeedButton1");
    QToolButton* SpeedButton2 = part<QToolButton>("SpeedButton2");
    QLabel* Label3 = part<QLabel>("Label3");
    QComboBox* AlignBox = part<QComboBox>("AlignBox");
    QSpinBox* SizeBox = part<QSpinBox>("SizeBox");
    QCheckBox* ChSort = part<QCheckBox>("ChSort");
    QComboBox* Sort = part<QComboBox>("Sort");
    QCheckBox* ChEditID3 = part<QCheckBox>("ChEditID3");
    QRadioButton* Player1 = part<QRadioButton>("Player1");
    QRadioButton* Player2 = part<QRadioButton>("Player2");
    QLineEdit* WinAmpPath = part<QLineEdit>("WinAmpPath");
    QToolButton* SpeedButton3 = part<QToolButton>("SpeedButton3");
    QCheckBox* DelPrevCH2 = part<QCheckBox>("DelPrevCH2");
    QFontDialog* FontDlg = part<QFontDialog>("FontDlg");
    QFileDialog* OD1 = part<QFileDialog>("OD1");
};

void showPage(const Controls& c, QWidget* page) {
    QTabBar* tabs = c.PControl->tabBar();
    // Clicks the tab's centre as a user would, rather than setting the index, so the tab must be
    // visible and must take the click.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(c.PControl->indexOf(page)).center());
    EXPECT_EQ(c.PControl->currentWidget(), page);
}

// The key goes where the user's focus is.
void press(const Controls& c, Qt::Key key) {
    // When the focus lies outside the dialog, the dialog itself gets the key.
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused && c.dialog.isAncestorOf(focused) ? focused : &c.dialog, key);
}

void typeNumber(QSpinBox* box, int value) {
    // Ctrl+A selects the spin box text, so the typed digits replace the old value instead of being
    // joined to it.
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, QString::number(value));
}

QStringList visibleCaptions() {
    QStringList captions;
    // columnTotal counts every model column, hidden ones included, so each column's hidden flag is
    // tested.
    const FileListModel* model = parts::mainWindow()->listView()->model();
    for (int c = 0; c < model->columnTotal(); ++c)
        if (!model->column(c).hidden)
            captions.append(model->column(c).caption);
    return captions;
}

int columnOf(const QString& caption) {
    return parts::mainWindow()->listView()->model()->columnOf(caption);
}

// GetCell takes the column first and the line second. The result holds one QStringList per line,
// so two tables compare equal only cell by cell.
Table tableOf(const DnArray* table) {
    Table rows;
    for (quint32 line = 0; line < table->Lines(); ++line) {
        QStringList cells;
        for (quint32 column = 0; column < table->Columns(); ++column)
            cells.append(table->GetCell(column, line));
        rows.append(cells);
    }
    return rows;
}

class ConfigDialogTest : public ::testing::Test {
protected:
    // Stops the program after every test, even one that ends with the program running, so the
    // dialog and main window do not outlive the test.
    void TearDown() override { stop(); }

    // One run of the program: the main window, then the settings dialog.
    void start() {
        // The main window is built first because the dialog takes it by reference and reads its
        // list's font and column widths.
        main = std::make_unique<TF1>(program.program());
        config = std::make_unique<TConfigF>(program.program(), *main);
    }
    void stop() {
        // The dialog is destroyed before the main window, whose reference it holds.
        config.reset();
        main.reset();
        // The next start is a new run of the program, which reads its files again.
        program.stop();
    }

    void loadFiles(int count) {
        for (int i = 1; i <= count; ++i) {
            // Files are named with two digits (01.mp3, 02.mp3 and so on) and tagged with their
            // number.
            const QString path = program.path(u"%1.mp3"_s.arg(i, 2, 10, QChar(u'0')));
            writeTaggedFile(path, i);
            parts::listStore(parts::mainWindow()).appendEntries({path});
        }
        // Loads every entry of the store; with three entries this is LoadLines(0, 2). The
        // assertion then checks that exactly count lines were made.
        parts::mainWindow()->LoadLines(
            0, int(parts::mainWindow()->listView()->model()->entries().size()) - 1);
        ASSERT_EQ(parts::mainWindow()->listView()->model()->lineCount(), count);
    }

    // Marks a cell the way no re-read would write it, to tell kept lines from re-read ones.
    static void markLines() {
        for (int line = 0; line < parts::mainWindow()->listView()->model()->lineCount(); ++line)
            parts::listStore(parts::mainWindow()).setCellText(line, 0, u"kept"_s);
    }
    static bool linesKept() {
        const FileListModel* model = parts::mainWindow()->listView()->model();
        for (int line = 0; line < model->lineCount(); ++line)
            if (model->cellText(line, 0) != u"kept")
                return false;
        // An empty list counts as not kept, so an absence of lines cannot pass for kept ones.
        return model->lineCount() > 0;
    }

    // Opens the settings from the main window (action ConfigX, or ViewConfX with listPage) and
    // acts inside its modal loop; the action must close the dialog.
    void runDialog(const std::function<void(Controls&)>& act, bool listPage = true) {
        bool acted = false;
        // trigger() below runs the dialog's modal loop and returns only when that loop ends. The
        // zero-time timer fires inside the loop, so act works on the shown dialog.
        QTimer::singleShot(0, [&] {
            if (!config->isVisible()) {
                ADD_FAILURE() << "the settings dialog did not show";
                return;
            }
            acted = true;
            Controls controls(*config);
            act(controls);
            // A dialog left open would keep trigger() from returning; rejecting it ends the loop
            // once the failure is recorded.
            if (config->isVisible()) {
                ADD_FAILURE() << "the settings dialog was left open";
                config->done(QDialog::Rejected);
            }
        });
        (listPage ? parts::action(parts::mainWindow(), "ViewConfX")
                  : parts::action(parts::mainWindow(), "ConfigX"))
            ->trigger();
        // False when the timer found the dialog hidden.
        EXPECT_TRUE(acted);
    }

    // The program's files, the registry and the message boxes, in a scratch folder.
    ProgramFolder program;
    std::unique_ptr<TF1> main;
    std::unique_ptr<TConfigF> config;
};

TEST_F(ConfigDialogTest, OpensOnThePageOfItsCallerWithTheTableInTheEditor) {
    start();
    // Opens once from the search action (Tab1) and once from the list action (Tab2), on the same
    // dialog, which is kept between openings.
    for (bool listPage : {false, true}) {
        runDialog(
            [&](Controls& c) {
                EXPECT_EQ(c.PControl->currentWidget(), listPage ? c.Tab2 : c.Tab1);
                // The editor has 14 rows, one per line of the column table. The first row is
                // selected, and its caption, width and alignment are shown.
                EXPECT_EQ(c.TagCfg->count(), 14);
                EXPECT_EQ(c.TagCfg->currentRow(), 0);
                EXPECT_EQ(c.Label3->text(), TagFieldCaptions[0]);
                EXPECT_EQ(c.SizeBox->value(), parts::mainWindow()->listView()->columnWidth(0));
                EXPECT_EQ(c.AlignBox->currentIndex(), 0);
                // Row 12 is "Veľkosť", aligned right; its width must match the list's column 12.
                clickRow(c.TagCfg, 12);
                EXPECT_EQ(c.Label3->text(), u"Veľkosť");
                EXPECT_EQ(c.AlignBox->currentText(), u"Doprava");
                EXPECT_EQ(c.SizeBox->value(), parts::mainWindow()->listView()->columnWidth(12));
                EXPECT_EQ(c.dialog.changeLevel(), 0) << "looking at a row changes nothing";
                QTest::mouseClick(c.OKBtn, Qt::LeftButton);
            },
            listPage);
    }
}

TEST_F(ConfigDialogTest, HidingAColumnRebuildsTheListAndLeavesTheSortBox) {
    start();
    loadFiles(3);
    markLines();
    runDialog([](Controls& c) {
        EXPECT_NE(c.Sort->findText(u"Album"_s), -1);
        // Unchecking Album removes it from the sort box at once, before OK, and the box then falls
        // to Interpret.
        clickCheckBox(c.TagCfg, rowOf(c.TagCfg, u"Album"_s));
        EXPECT_EQ(c.Sort->findText(u"Album"_s), -1);
        EXPECT_EQ(c.Sort->currentText(), u"Interpret");
        // A change in the set of visible columns gives level 2, the rebuild level.
        EXPECT_EQ(c.dialog.changeLevel(), 2);
        QTest::mouseClick(c.OKBtn, Qt::LeftButton);
    });
    QStringList expected(TagFieldCaptions.begin(), TagFieldCaptions.end());
    expected.removeOne(u"Album"_s);
    EXPECT_EQ(visibleCaptions(), expected);
    EXPECT_EQ(parts::mainWindow()->listView()->model()->columnTotal(), 14)
        << "13 shown and the file index";
    EXPECT_EQ(program.program().columns().table().GetCell(ccVisible, 2), u"0");
    // Every line read again, into the new columns.
    const FileListModel* model = parts::mainWindow()->listView()->model();
    ASSERT_EQ(model->lineCount(), 3);
    EXPECT_FALSE(linesKept());
    EXPECT_EQ(model->cellText(1, 0), u"Skladba 2");
    EXPECT_EQ(model->cellText(1, 1), u"Interpret 2");
    EXPECT_EQ(model->cellText(1, 2), u"Komentar");
}

TEST_F(ConfigDialogTest, ChangingAWidthOrAlignmentOnlyKeepsTheLines) {
    start();
    loadFiles(2);
    markLines();
    QList<int> widthsBefore;
    for (int c = 0; c < parts::mainWindow()->listView()->model()->columnTotal(); ++c)
        widthsBefore.append(parts::mainWindow()->listView()->columnWidth(c));
    runDialog([](Controls& c) {
        clickRow(c.TagCfg, rowOf(c.TagCfg, u"Rok"_s));
        typeNumber(c.SizeBox, 5); // below the range the next start repairs: applied as typed
        clickRow(c.TagCfg, rowOf(c.TagCfg, u"Interpret"_s));
        c.AlignBox->setFocus();
        QTest::keyClick(c.AlignBox, Qt::Key_Down);
        EXPECT_EQ(c.AlignBox->currentText(), u"Centrovať");
        // Width and alignment alone give level 1: the lines are kept, not read again.
        EXPECT_EQ(c.dialog.changeLevel(), 1);
        QTest::mouseClick(c.OKBtn, Qt::LeftButton);
    });
    EXPECT_TRUE(linesKept());
    EXPECT_EQ(parts::mainWindow()->listView()->columnWidth(columnOf(u"Rok"_s)), 5);
    EXPECT_TRUE(parts::mainWindow()
                    ->listView()
                    ->model()
                    ->column(columnOf(u"Interpret"_s))
                    .alignment.testFlag(Qt::AlignHCenter));
    EXPECT_EQ(program.program().columns().table().GetCell(ccWidth, 4), u"5");
    EXPECT_EQ(program.program().columns().table().GetCell(ccAlign, 1), u"1");
    // Every column but Rok keeps the width it had before the dialog opened.
    for (int c = 0; c < parts::mainWindow()->listView()->model()->columnTotal(); ++c) {
        if (c != columnOf(u"Rok"_s)) {
            EXPECT_EQ(parts::mainWindow()->listView()->columnWidth(c), widthsBefore[c]) << c;
        }
    }
    EXPECT_EQ(visibleCaptions(), QStringList(TagFieldCaptions.begin(), TagFieldCaptions.end()));
}

TEST_F(ConfigDialogTest, MovedRowsGiveColumnsInTheNewOrderWhateverFollows) {
    start();
    loadFiles(1);
    runDialog([](Controls& c) {
        // The up arrow on the first row and the down arrow on the last change nothing.
        QTest::mouseClick(c.SpeedButton1, Qt::LeftButton);
        clickRow(c.TagCfg, 13);
        QTest::mouseClick(c.SpeedButton2, Qt::LeftButton);
        EXPECT_EQ(c.dialog.changeLevel(), 0);
        EXPECT_EQ(c.TagCfg->item(13)->text(), u"Názov súboru");
        // "Názov súboru" up twice, "Názov skladby" down once, then a search option.
        QTest::mouseClick(c.SpeedButton1, Qt::LeftButton);
        QTest::mouseClick(c.SpeedButton1, Qt::LeftButton);
        // Two moves up from row 13 leave "Názov súboru" selected at row 11, with its caption
        // shown.
        EXPECT_EQ(c.TagCfg->currentRow(), 11);
        EXPECT_EQ(c.Label3->text(), u"Názov súboru");
        clickRow(c.TagCfg, 0);
        QTest::mouseClick(c.SpeedButton2, Qt::LeftButton);
        showPage(c, c.Tab1);
        tick(c.SubDirCH);
        // The search option comes after the moves and does not lower the level from 2.
        EXPECT_EQ(c.dialog.changeLevel(), 2);
        QTest::mouseClick(c.OKBtn, Qt::LeftButton);
    });
    QStringList expected(TagFieldCaptions.begin(), TagFieldCaptions.end());
    // QStringList::move replays the two moves on the captions: 13 to 11, then 0 to 1.
    expected.move(13, 11);
    expected.move(0, 1);
    EXPECT_EQ(visibleCaptions(), expected);
    EXPECT_EQ(program.program().columns().table().GetCell(ccKind, 11), u"14");
    EXPECT_EQ(program.program().columns().table().GetCell(ccKind, 1), u"1");
    EXPECT_EQ(parts::mainWindow()->listView()->model()->cellText(0, 0), u"Interpret 1");
    EXPECT_EQ(parts::mainWindow()->listView()->model()->cellText(0, 1), u"Skladba 1");
}

// A dragged row moves on every drag move over another row; a drag from elsewhere moves nothing.
TEST_F(ConfigDialogTest, ARowDraggedOverAnotherFollowsTheMouse) {
    start();
    runDialog([this](Controls& c) {
        clickRow(c.TagCfg, 1);
        QWidget* viewport = c.TagCfg->viewport();
        // Sends enter, move and drop at the centre of the target row, as a drag passing over it
        // would. The data's format decides whether the editor takes it.
        auto dragOver = [&](int row, const QString& format) {
            QMimeData data;
            data.setData(format, "1");
            const QPoint at = c.TagCfg->visualItemRect(c.TagCfg->item(row)).center();
            QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &enter);
            QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &move);
            QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(viewport, &drop);
        };
        // Plain text is not a row drag: row 1 stays "Interpret" and the level stays 0.
        dragOver(4, u"text/plain"_s);
        EXPECT_EQ(c.TagCfg->item(1)->text(), u"Interpret");
        EXPECT_EQ(c.dialog.changeLevel(), 0);
        // With the editor's own row type, the selected row 1 moves to row 4, in the editor and in
        // the program's column table at once.
        dragOver(4, ColumnEditorList::RowMimeType);
        EXPECT_EQ(c.TagCfg->item(4)->text(), u"Interpret");
        EXPECT_EQ(c.TagCfg->currentRow(), 4);
        EXPECT_EQ(c.Label3->text(), u"Interpret");
        EXPECT_EQ(c.TagCfg->count(), 14);
        EXPECT_EQ(c.dialog.changeLevel(), 2);
        EXPECT_EQ(program.program().columns().table().GetCell(ccKind, 4), u"2");
        EXPECT_EQ(program.program().columns().table().GetCell(ccKind, 1), u"3");
        QTest::mouseClick(c.OKBtn, Qt::LeftButton);
    });
    QStringList expected(TagFieldCaptions.begin(), TagFieldCaptions.end());
    expected.move(1, 4);
    EXPECT_EQ(visibleCaptions(), expected);
}

// Cancel and Esc: the settings return to the file, the column table to the opening of the
// dialog (columns applied by an earlier OK included, though the file does not hold them yet),
// and the list is not touched.
TEST_F(ConfigDialogTest, CancelAndEscRestoreTheSettingsAndTheTableOfTheOpening) {
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "Cancel");
        // Each pass is a fresh run of the program, so Cancel and Esc start from the same files.
        start();
        loadFiles(2);
        // First opening: Komentár is hidden and applied by OK. The table after it is what Cancel
        // must return to.
        runDialog([](Controls& c) {
            clickCheckBox(c.TagCfg, rowOf(c.TagCfg, u"Komentár"_s));
            QTest::mouseClick(c.OKBtn, Qt::LeftButton);
        });
        // Copied before the second opening, to compare with the table after Cancel.
        const Table applied = tableOf(&program.program().columns().table());
        const QStringList columns = visibleCaptions();
        markLines();
        runDialog([&](Controls& c) {
            // Moves row 5 up, unchecks row 0, types a width, ticks two search options and types a
            // player path. Each of these edits is in force before Cancel.
            clickRow(c.TagCfg, 5);
            QTest::mouseClick(c.SpeedButton1, Qt::LeftButton);
            clickCheckBox(c.TagCfg, 0);
            typeNumber(c.SizeBox, 333);
            showPage(c, c.Tab1);
            tick(c.SubDirCH);
            tick(c.DTag->button(1));
            showPage(c, c.Tab3);
            c.WinAmpPath->setFocus();
            QTest::keyClicks(c.WinAmpPath, u"/usr/bin/prehravac"_s);
            // The tick is already in the settings: SubDirCH, which defaults to checked, now shows
            // unchecked.
            EXPECT_FALSE(c.SubDirCH->isChecked());
            if (escape)
                press(c, Qt::Key_Escape);
            else
                QTest::mouseClick(c.CancelBtn, Qt::LeftButton);
        });
        // Cancel leaves the level at 0, although the edits had raised it.
        EXPECT_EQ(config->changeLevel(), 0);
        EXPECT_EQ(tableOf(&program.program().columns().table()), applied);
        EXPECT_EQ(visibleCaptions(), columns);
        EXPECT_TRUE(linesKept());
        const Controls after(*config);
        // The controls show the settings as the file keeps them, not the cancelled edits.
        EXPECT_TRUE(after.SubDirCH->isChecked());
        EXPECT_EQ(after.DTag->ItemIndex(), 0);
        EXPECT_EQ(after.WinAmpPath->text(), QString());
        // The editor shows the restored table at the next opening.
        runDialog([](Controls& c) {
            EXPECT_EQ(c.TagCfg->item(rowOf(c.TagCfg, u"Komentár"_s))->checkState(), Qt::Unchecked);
            EXPECT_EQ(c.TagCfg->item(0)->checkState(), Qt::Checked);
            EXPECT_EQ(c.Sort->findText(u"Komentár"_s), -1);
            QTest::mouseClick(c.CancelBtn, Qt::LeftButton);
        });
        stop();
        // Removing the files makes the next pass start from the defaults again.
        QFile::remove(program.path(u"Config.cfg"_s));
        QFile::remove(program.path(u"Melvora.ini"_s));
    }
}

TEST_F(ConfigDialogTest, TheCloseBoxRunsNeitherOkNorCancel) {
    start();
    loadFiles(2);
    markLines();
    // With the settings file removed, its absence after the dialog shows that nothing was written.
    QFile::remove(program.path(u"Melvora.ini"_s));
    runDialog([](Controls& c) {
        clickRow(c.TagCfg, rowOf(c.TagCfg, u"Album"_s));
        typeNumber(c.SizeBox, 210);
        showPage(c, c.Tab1);
        tick(c.SubDirCH);
        // close() shuts the dialog as the close box does, without OK or Cancel.
        c.dialog.close();
    });
    // Nothing written; the edits stay in effect and their level is applied.
    EXPECT_FALSE(QFile::exists(program.path(u"Melvora.ini"_s)));
    EXPECT_EQ(config->changeLevel(), 1);
    EXPECT_FALSE(Controls(*config).SubDirCH->isChecked());
    EXPECT_EQ(program.program().columns().table().GetCell(ccWidth, 2), u"210");
    EXPECT_EQ(parts::mainWindow()->listView()->columnWidth(columnOf(u"Album"_s)), 210);
    EXPECT_TRUE(linesKept());
}

// What the dialog's controls show of the settings.
struct Shown {
    bool searchAndSortOptions; // the six search options and ChSort
    bool sortAfterTagEdit;
    bool dropClears;
    int doubleTag;
    // The radio button expected to be checked; null expects neither.
    QRadioButton* player;
    QString winamp;
    QString sortColumn;
};

void expectShown(const Controls& c, const Settings& settings, const Shown& expected) {
    for (QCheckBox* box :
         {c.AutoFindCH, c.SubDirCH, c.FHideDirCH, c.FHideFileCH, c.DelPrevCH, c.AutoShow, c.ChSort})
        EXPECT_EQ(box->isChecked(), expected.searchAndSortOptions)
            << box->objectName().toStdString();
    EXPECT_EQ(c.ChEditID3->isChecked(), expected.sortAfterTagEdit);
    EXPECT_EQ(c.DelPrevCH2->isChecked(), expected.dropClears);
    EXPECT_EQ(c.DTag->ItemIndex(), expected.doubleTag);
    EXPECT_EQ(c.Player1->isChecked(), expected.player == c.Player1);
    EXPECT_EQ(c.Player2->isChecked(), expected.player == c.Player2);
    EXPECT_EQ(c.WinAmpPath->text(), expected.winamp);
    // The sort column is checked both in the settings and in the sort box, so the two cannot
    // disagree.
    EXPECT_EQ(settings.autoSortColumn(), expected.sortColumn);
    EXPECT_EQ(c.Sort->currentText(), expected.sortColumn);
}

TEST_F(ConfigDialogTest, WithoutASettingsFileTheDefaultsHold) {
    start();
    // No Windows program path as the Winamp default.
    const Controls shown(*config);
    // The defaults are: every search option and ChSort on, sorting after a tag edit and drop
    // clearing off, DTag item 0, the internal player, no path, sort by Interpret.
    expectShown(shown, program.program().settings(),
                {true, false, false, 0, shown.Player1, QString(), u"Interpret"_s});
}

// What the user sets is saved by OK and is there at the next start.
TEST_F(ConfigDialogTest, TheItemLinesAndTheOtherKeysSaveAndLoad) {
    start();
    runDialog([this](Controls& c) {
        showPage(c, c.Tab1);
        // All six search options start ticked, so each tick turns one off, and the file then holds
        // "0" for each.
        for (QCheckBox* box :
             {c.AutoFindCH, c.SubDirCH, c.FHideDirCH, c.FHideFileCH, c.DelPrevCH, c.AutoShow})
            tick(box);
        tick(c.DTag->button(1));
        showPage(c, c.Tab2);
        tick(c.ChSort);
        tick(c.ChEditID3);
        c.Sort->setFocus();
        QTest::keyClick(c.Sort, Qt::Key_Down); // "Interpret" to "Album"
        // The chosen sort column goes into the settings at once, before OK.
        EXPECT_EQ(program.program().settings().autoSortColumn(), u"Album");
        showPage(c, c.Tab3);
        tick(c.Player2);
        c.WinAmpPath->setFocus();
        QTest::keyClicks(c.WinAmpPath, u"/opt/winamp/Winamp.exe"_s);
        showPage(c, c.TabSheet1);
        tick(c.DelPrevCH2);
        press(c, Qt::Key_Return); // the default button
    });
    {
        // Read straight from the file OK wrote; the scope closes it before stop.
        QSettings ini(program.path(u"Melvora.ini"_s), QSettings::IniFormat);
        const QList<std::pair<QString, QString>> expected = {
            {u"Searcher/DoubleTag"_s, u"1"_s},
            {u"Searcher/FindSubDir"_s, u"0"_s},
            {u"Searcher/FindHideDir"_s, u"0"_s},
            {u"Searcher/FindHideFile"_s, u"0"_s},
            {u"Searcher/DelPrev"_s, u"0"_s},
            {u"Searcher/AutoFind"_s, u"0"_s},
            {u"Searcher/AutoShow"_s, u"0"_s},
            {u"Searcher/DelPrevIfDragDrop"_s, u"1"_s},
            {u"Window/ChAutoSort"_s, u"0"_s},
            {u"Window/SortID3Edit"_s, u"1"_s},
            {u"Window/AutoSort"_s, u"Album"_s},
            {u"Players/Player"_s, u"2"_s},
            {u"Players/WinAmpPath"_s, u"/opt/winamp/Winamp.exe"_s},
        };
        // Each key is read as a string, so booleans compare as "0" or "1".
        for (const auto& [key, value] : expected)
            EXPECT_EQ(ini.value(key).toString(), value) << key.toStdString();
    }
    // A new run reads the file back, and every control must show what was saved.
    stop();
    start();
    const Controls shown(*config);
    expectShown(shown, program.program().settings(),
                {false, true, true, 1, shown.Player2, u"/opt/winamp/Winamp.exe"_s, u"Album"_s});
}

// In a large desktop font the dialog grows to its contents: every tab shows whole and takes
// the user's click, and every control of its page shows whole inside the page.
TEST_F(ConfigDialogTest, InALargeFontEveryPageShowsWhole) {
    // Created before start, so both windows are built while the larger font is in place.
    const desktoplook::ApplicationFont large(14);
    start();
    runDialog([&](Controls& c) {
        QTabBar* tabs = c.PControl->tabBar();
        for (QWidget* page : {c.Tab1, c.Tab2, c.Tab3, c.TabSheet1}) {
            const int index = c.PControl->indexOf(page);
            const QRect tab = tabs->tabRect(index);
            // The tab lies whole in the tab bar and, mapped into dialog coordinates, whole in the
            // dialog.
            EXPECT_TRUE(tabs->rect().contains(tab)) << index;
            EXPECT_TRUE(
                c.dialog.rect().contains(QRect(tabs->mapTo(&c.dialog, tab.topLeft()), tab.size())))
                << index;
            showPage(c, page);
            // Hidden children are skipped. Each shown one must lie inside its page, and buttons
            // and labels must be at least as wide as their minimum size hint, so no text is cut.
            for (const QWidget* control : page->findChildren<QWidget*>()) {
                if (!control->isVisible())
                    continue;
                const std::string name = control->metaObject()->className() +
                                         (" " + control->objectName()).toStdString();
                const QRect inPage(control->mapTo(page, QPoint(0, 0)), control->size());
                EXPECT_TRUE(page->rect().contains(inPage)) << name;
                if (qobject_cast<const QAbstractButton*>(control) ||
                    qobject_cast<const QLabel*>(control)) {
                    EXPECT_GE(control->width(), control->minimumSizeHint().width()) << name;
                }
            }
        }
        QTest::mouseClick(c.CancelBtn, Qt::LeftButton);
    });
}

// On a dark palette Fusion's boxes and circles nearly vanish; the program's style keeps every
// tick box and choice of every page standing out from its page, ticked or not.
TEST_F(ConfigDialogTest, TheTicksAndChoicesStandOutOnALightAndADarkPalette) {
    const desktoplook::ProgramStyle style;
    for (const QPalette& palette : {desktoplook::lightPalette(), desktoplook::darkPalette()}) {
        const desktoplook::ApplicationPalette desktop(palette);
        const std::string look = palette.color(QPalette::Window).name().toStdString();
        // start runs once per palette and stop ends each pass, so each dialog is built under its
        // own palette.
        start();
        runDialog([&](Controls& c) {
            for (QWidget* page : {c.Tab1, c.Tab2, c.Tab3, c.TabSheet1}) {
                showPage(c, page);
                // A picture of the page as painted, so the indicators can be measured against the
                // page's background colour.
                const QImage shot = page->grab().toImage();
                const QColor background = page->palette().color(page->backgroundRole());
                for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
                    const bool radio = qobject_cast<const QRadioButton*>(button);
                    if (!button->isVisible() || !(radio || qobject_cast<const QCheckBox*>(button)))
                        continue;
                    QStyleOptionButton option;
                    option.initFrom(button);
                    // The style's own rect for the indicator, mapped into page coordinates to cut
                    // it from the picture.
                    const QRect indicator = button->style()->subElementRect(
                        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                        &option, button);
                    const QRect inPage(button->mapTo(page, indicator.topLeft()), indicator.size());
                    // Radio buttons are measured on their ring and check boxes on their outline,
                    // each against the non-text contrast threshold.
                    EXPECT_GE(radio ? desktoplook::ringContrast(shot, inPage, background)
                                    : desktoplook::outlineContrast(shot, inPage, background),
                              contrast::kNonText)
                        << button->objectName().toStdString() << " "
                        << (button->isChecked() ? "ticked" : "not ticked") << " on " << look;
                }
            }
            QTest::mouseClick(c.CancelBtn, Qt::LeftButton);
        });
        stop();
    }
}

// The font chosen in the dialog reaches the list through OK only.
TEST_F(ConfigDialogTest, TheChosenFontReachesTheListThroughOkOnly) {
    start();
    // The list's font at the start; the preview label must show it at each opening.
    const QFont original = parts::mainWindow()->listView()->font();
    QFont chosen = original;
    chosen.setPointSize(original.pointSize() + 7);
    auto chooseFont = [&](Controls& c) {
        EXPECT_EQ(c.FontP->font(), original);
        // The font dialog runs modally inside the settings dialog's loop. This timer fires in that
        // inner loop, sets the font and accepts it with Return.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(c.FontDlg->isVisible());
            c.FontDlg->setCurrentFont(chosen);
            QTest::keyClick(c.FontDlg, Qt::Key_Return);
        });
        QTest::mouseClick(c.SpeedButton5, Qt::LeftButton);
        // The preview takes the chosen size at once, before OK or Cancel.
        EXPECT_EQ(c.FontP->font().pointSize(), chosen.pointSize());
    };
    runDialog([&](Controls& c) {
        chooseFont(c);
        QTest::mouseClick(c.CancelBtn, Qt::LeftButton);
    });
    // After Cancel, the list keeps its font.
    EXPECT_EQ(parts::mainWindow()->listView()->font(), original);
    runDialog([&](Controls& c) {
        chooseFont(c);
        QTest::mouseClick(c.OKBtn, Qt::LeftButton);
    });
    // After OK, the list's font has the chosen point size.
    EXPECT_EQ(parts::mainWindow()->listView()->font().pointSize(), chosen.pointSize());
}

// A player value the program does not know checks neither button, and OK keeps it.
TEST_F(ConfigDialogTest, AnUnknownPlayerChecksNeitherButtonAndOkKeepsIt) {
    {
        // A settings file holding only a player value of 3, which neither button stands for.
        QFile ini(program.path(u"Melvora.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Players]\nPlayer=3\n");
    }
    start();
    const Controls shown(*config);
    EXPECT_FALSE(shown.Player1->isChecked());
    EXPECT_FALSE(shown.Player2->isChecked());
    runDialog([](Controls& c) { QTest::mouseClick(c.OKBtn, Qt::LeftButton); });
    QSettings ini(program.path(u"Melvora.ini"_s), QSettings::IniFormat);
    // OK writes the value back unchanged, since no button was clicked to replace it.
    EXPECT_EQ(ini.value(u"Players/Player"_s).toString(), u"3");
}

// The picker starts in the home folder without a path and takes any file the user picks.
TEST_F(ConfigDialogTest, TheWinampPickerTakesAnyFile) {
    // An empty file in the scratch folder is enough, because the picker takes any file.
    const QString player = program.path(u"prehravac"_s);
    {
        QFile file(player);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    start();
    runDialog([&](Controls& c) {
        showPage(c, c.Tab3);
        // Fires inside the file dialog's modal loop, which SpeedButton3 opens.
        QTimer::singleShot(0, [&] {
            EXPECT_TRUE(c.OD1->isVisible());
            EXPECT_EQ(c.OD1->windowTitle(), u"WINAMP");
            EXPECT_EQ(c.OD1->selectedNameFilter(), u"Všetky súbory (*)");
            // With no path set, the picker opens in the home folder.
            EXPECT_EQ(QDir(c.OD1->directory()).absolutePath(), QDir::homePath());
            c.OD1->setDirectory(program.dir());
            c.OD1->selectFile(player);
            QTest::keyClick(c.OD1, Qt::Key_Return);
        });
        QTest::mouseClick(c.SpeedButton3, Qt::LeftButton);
        // The picked file's full path goes into the path box.
        EXPECT_EQ(c.WinAmpPath->text(), player);
        QTest::mouseClick(c.OKBtn, Qt::LeftButton);
    });
}

} // namespace
