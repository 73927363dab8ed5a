#pragma once

#include "list/ColumnTable.h"
#include "mainwindow/LiveSettings.h"
#include "state/WindowRoles.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QStringList>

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
class QToolButton;
class QWidget;
class RadioGroup;
class TIniOut;

// The settings dialog "Nastavenia": search options, the player, drag and drop, automatic sort,
// and the editor of the main window's column table (F1->columnStore()), which it changes in place.
// Created once after the main window and kept until the end; its controls are the program's
// live settings, read directly by the other windows. OK saves them to "Melvora.ini"; Cancel
// (or Esc) loads them again and puts the column table back as it was when the dialog opened;
// the close box does neither, leaving the edits in effect.
class TConfigF : public QDialog, public SettingsDialog, public LiveSettings {
    Q_OBJECT

public:
    explicit TConfigF(QWidget* parent = nullptr);
    ~TConfigF() override;

    // Execute on the page of the search (1) or of the list (2).
    int RunOnPage(int page) override;
    // The check boxes and choices the other windows read live.
    bool option(LiveOption option) const override;
    QString autoSortColumn() const override { return AutoSortColumn; }
    LivePlayer player() const override;
    QString outsidePlayer() const override;

    // Shows the dialog modally; returns ChangeLevel: 0 nothing to apply, 1 widths, alignments
    // or options changed, 2 the set or order of visible columns changed (rebuild the list).
    int Execute();

    // --- Components (objectNames as the settings store and the other windows know them) ---
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QTabWidget* PControl = nullptr;
    QWidget* Tab1 = nullptr;      // "Prehľadávač"
    QWidget* Tab2 = nullptr;      // "List MP3"
    QWidget* Tab3 = nullptr;      // "MP3 Prehrávač"
    QWidget* TabSheet1 = nullptr; // "Rôzne"
    QCheckBox* AutoFindCH = nullptr;
    QCheckBox* SubDirCH = nullptr;
    QCheckBox* FHideDirCH = nullptr;
    QCheckBox* FHideFileCH = nullptr;
    QCheckBox* DelPrevCH = nullptr;
    QCheckBox* AutoShow = nullptr;
    RadioGroup* DTag = nullptr; // ItemIndex 0: ID3v1 fills a line of a file with both tags
    QLabel* FontP = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    ColumnEditorList* TagCfg = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* AlignBox = nullptr;
    QLabel* Label2 = nullptr;
    QSpinBox* SizeBox = nullptr;
    QGroupBox* SortGroup = nullptr;
    QCheckBox* ChSort = nullptr;
    QLabel* Label6 = nullptr;
    QComboBox* Sort = nullptr;
    QCheckBox* ChEditID3 = nullptr;
    QRadioButton* Player1 = nullptr;
    QRadioButton* Player2 = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* WinAmpPath = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QCheckBox* DelPrevCH2 = nullptr;
    QFontDialog* FontDlg = nullptr;
    QFileDialog* OD1 = nullptr;
    TIniOut* Init = nullptr;

    // --- State of the current opening ---
    int ChangeLevel = 0;
    QFont ChosenFont;
    // The caption of the column the list is sorted by automatically.
    QString AutoSortColumn;

    // --- Handlers ---
    void FormCreate();
    void FormShow();
    void OKBtnClick();
    void CancelBtnClick();
    void TagCfgClick();
    void TagCfgClickCheck(int row);
    void TagCfgDragOver(int row);
    void SpeedButton1Click();
    void SpeedButton2Click();
    void AlignBoxChange();
    void SizeBoxChange();
    void AutoFindCHClick();
    void SpeedButton3Click();
    void SpeedButton5Click();
    void SortChange();

    // The eleven settings kept in "Melvora.ini".
    static const QStringList ItemLines;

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
    void LoadConfig();
    void ShowSort();
    // Moves the selected row of the editor to row, in the editor and in the column table.
    void moveSelectedRow(int row);
    void raiseLevel(int level);
    void placeSortSwitch();

    // The column table as it was when the dialog opened, for Cancel.
    ColumnTableLines snapshot_;
};

// The settings dialog, created by the program entry after the main window; set while it exists
// (null in tests that build the main window alone).
extern TConfigF* ConfigF;
