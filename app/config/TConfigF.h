#pragma once

#include "list/ColumnTable.h"
#include "mainwindow/LiveSettings.h"
#include "state/WindowRoles.h"

#include <QDialog>
#include <QFont>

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
class RadioGroup;
class TIniOut;

// The settings dialog "Nastavenia": search options, the player, drag and drop, automatic sort,
// and the editor of the main window's column table (F1->columnStore()), which it changes in place.
// Created once after the main window and kept until the end; its controls are the program's
// live settings, which the other windows read through LiveSettings.h. OK saves them to
// "Melvora.ini"; Cancel (or Esc) loads them again and puts the column table back as it was when
// the dialog opened; the close box does neither, leaving the edits in effect.
//
// Every control carries its design name as object name: the settings store finds the values it
// keeps by those names, and the tests find the controls by them.
class TConfigF : public QDialog, public SettingsDialog, public LiveSettings {
    Q_OBJECT

public:
    explicit TConfigF(QWidget* parent = nullptr);
    ~TConfigF() override;

    // Execute on the page of the search (1) or of the list (2).
    int RunOnPage(int page) override;
    // The check boxes and choices the other windows read live.
    bool option(LiveOption option) const override;
    QString autoSortColumn() const override { return autoSortColumn_; }
    LivePlayer player() const override;
    QString outsidePlayer() const override;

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

    // Loads the settings from "Melvora.ini" and fills the column editor (at creation).
    void loadSettings();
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
    TIniOut* settingsStore_ = nullptr;             // Init

    // --- State of the current opening ---
    int changeLevel_ = 0;
    // The font for the list, applied by OK.
    QFont chosenFont_;
    // The caption of the column the list is sorted by automatically.
    QString autoSortColumn_;
    // The column table as it was when the dialog opened, for Cancel.
    ColumnTableLines snapshot_;
};

// The settings dialog, created by the program entry after the main window; set while it exists
// (null in tests that build the main window alone).
extern TConfigF* ConfigF;
