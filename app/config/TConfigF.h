#pragma once

#include "list/ColumnTable.h"
#include "mainwindow/WindowRoles.h"
#include "program/Settings.h"

#include <QDialog>
#include <QFont>
#include <QList>

#include <utility>

class ColumnEditorList;
class QCheckBox;
class QComboBox;
class QFileDialog;
class QFontDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QWidget;
class Program;
class RadioGroup;
class TF1;

// The settings dialog "Nastavenia": search options, the player, drag and drop, automatic sort,
// and the editor of the program's column table, which it changes in place. Created once after
// the main window and kept until the end. It edits the program's settings (Settings): an edit
// is in force at once for every window, OK writes them to "Melvora.ini", Cancel (or Esc) reads
// back what the file keeps and puts the column table back as it was when the dialog opened; the
// close box does neither, leaving the edits in effect.
//
// Every control carries its design name as object name: the tests find the controls by it.
class TConfigF : public QDialog, public SettingsDialog {
    Q_OBJECT

public:
    // Shows and edits the program's settings and column table; the main window's list gives
    // the font and the default column widths, and takes the font chosen.
    TConfigF(Program& program, TF1& main);
    ~TConfigF() override;

    // Execute on the page of the search (1) or of the list (2).
    int RunOnPage(int page) override;

    // Shows the dialog modally; returns the change level: 0 nothing to apply, 1 widths,
    // alignments or options changed, 2 the set or order of visible columns changed (rebuild the
    // list).
    int Execute();
    // The change level of the current (or last) opening, as Execute returns it.
    int changeLevel() const { return changeLevel_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    QWidget* buildSearchPage();
    QWidget* buildListPage();
    QWidget* buildPlayerPage();
    QWidget* buildMiscPage();

    // Every control's edit goes into the settings at once.
    void connectSettings();
    // The controls show the settings.
    void showSettings();
    // The ticks and the settings they show.
    QList<std::pair<QCheckBox*, Setting>> ticks() const;
    // Each opening: the editor from the column table, its first row selected.
    void refillEditor();
    void fillColumnEditor();
    // The sort box lists the checked rows of the editor.
    void fillSortBox();

    void saveAndClose();
    void restoreAndClose();

    // The column editor's row changed: its caption, alignment and width are shown.
    void showSelectedColumn();
    void columnVisibilityToggled(int row);
    void rowDraggedOver(int row);
    void moveColumnUp();
    void moveColumnDown();
    // Moves the selected row of the editor to row, in the editor and in the column table.
    void moveSelectedRow(int row);
    void alignmentChosen();
    void widthChanged();
    void sortColumnChosen();
    // A search or drop option clicked.
    void optionClicked();
    void chooseFont();
    void browseForOutsidePlayer();

    void raiseLevel(int level);
    void placeSortSwitch();

    QPushButton* okButton_ = nullptr;     // OKBtn
    QPushButton* cancelButton_ = nullptr; // CancelBtn
    QTabWidget* pages_ = nullptr;         // PControl
    QWidget* searchPage_ = nullptr;       // Tab1 "Prehľadávač"
    QWidget* listPage_ = nullptr;         // Tab2 "List MP3"
    QWidget* playerPage_ = nullptr;       // Tab3 "MP3 Prehrávač"
    QWidget* miscPage_ = nullptr;         // TabSheet1 "Rôzne"

    QCheckBox* searchOnFolderChoice_ = nullptr; // AutoFindCH
    QCheckBox* searchSubfolders_ = nullptr;     // SubDirCH
    QCheckBox* searchHiddenFolders_ = nullptr;  // FHideDirCH
    QCheckBox* listHiddenFiles_ = nullptr;      // FHideFileCH
    QCheckBox* searchReplacesList_ = nullptr;   // DelPrevCH
    QCheckBox* raiseAfterSearch_ = nullptr;     // AutoShow
    RadioGroup* doubleTag_ = nullptr; // DTag; item 0: ID3v1 fills the line of a file with both tags
    QLabel* fontSample_ = nullptr;    // FontP
    ColumnEditorList* columnEditor_ = nullptr;     // TagCfg
    QLabel* columnCaption_ = nullptr;              // Label3
    QComboBox* alignmentBox_ = nullptr;            // AlignBox
    QSpinBox* widthBox_ = nullptr;                 // SizeBox
    QGroupBox* sortGroup_ = nullptr;               // SortGroup
    QCheckBox* autoSort_ = nullptr;                // ChSort, on the frame of sortGroup_
    QComboBox* sortColumnBox_ = nullptr;           // Sort
    QCheckBox* sortAfterTagEdit_ = nullptr;        // ChEditID3
    QRadioButton* internalPlayerButton_ = nullptr; // Player1
    QRadioButton* outsidePlayerButton_ = nullptr;  // Player2
    QLineEdit* outsidePlayerPath_ = nullptr;       // WinAmpPath
    QCheckBox* dropReplacesList_ = nullptr;        // DelPrevCH2
    QFontDialog* fontDialog_ = nullptr;            // FontDlg
    QFileDialog* playerFileDialog_ = nullptr;      // OD1

    Program& program_;
    Settings& settings_;
    TF1& main_;

    // --- State of the current opening ---
    int changeLevel_ = 0;
    // The font for the list, applied by OK.
    QFont chosenFont_;
    // The column table as it was when the dialog opened, for Cancel.
    ColumnTableLines snapshot_;
};
