#pragma once

#include "dock/TDockPanel.h"
#include "list/FieldTable.h"
#include "state/WindowRoles.h"
#include "tagsave/TSaveTagF.h"

#include "Records.h"

#include <QList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QSpinBox;
class QStackedWidget;
class QToolBar;

// The tag panel: shows both tags of one file (page 0 ID3v1, page 1 ID3v2) and edits them. Every
// editable field has a change box: the user's edit ticks it, clearing it puts the stored value
// back, and only ticked fields are saved. The page shown chooses the tag version of the save,
// of the tag copy, move and delete and of the list's Space key. One instance, TagF, created at
// start-up; it floats or sits in one of the main window's dock sites.
class TTagF : public TDockPanel, public TagView {
    Q_OBJECT

public:
    explicit TTagF(QMainWindow* mainWindow);
    ~TTagF() override;

    // --- Components (named as the other windows and the settings store know them) ---
    QScrollArea* sbox = nullptr;
    QWidget* BackP = nullptr;
    QLabel* Label1 = nullptr;
    QWidget* IDV = nullptr;
    QLabel* ID3V1L = nullptr;
    QLabel* ID3V2L = nullptr;
    QLineEdit* FileN = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QStackedWidget* nbook = nullptr;

    // Page ID3V1: T1E1 .. T1E7 with their change boxes T1Ch1 .. T1Ch7.
    QLineEdit* T1E1 = nullptr;
    QLineEdit* T1E2 = nullptr;
    QLineEdit* T1E3 = nullptr;
    QLineEdit* T1E4 = nullptr;
    QComboBox* T1E5 = nullptr; // pick from the list; item 0 is the empty entry
    QPlainTextEdit* T1E6 = nullptr;
    QSpinBox* T1E7 = nullptr; // the track byte, 0 to 255
    // Page ID3V2: T2E1 .. T2E12 with T2Ch1 .. T2Ch12.
    QLineEdit* T2E1 = nullptr;
    QLineEdit* T2E2 = nullptr;
    QLineEdit* T2E3 = nullptr;
    QLineEdit* T2E4 = nullptr;
    QComboBox* T2E5 = nullptr; // free text with the genre names as its list
    QLineEdit* T2E6 = nullptr;
    QLineEdit* T2E7 = nullptr;
    QLineEdit* T2E8 = nullptr;
    QLineEdit* T2E9 = nullptr;
    QLineEdit* T2E10 = nullptr;
    QLineEdit* T2E11 = nullptr; // the track as stored ("3/12" stays "3/12")
    QPlainTextEdit* T2E12 = nullptr;

    QAction* Save1X = nullptr;
    QAction* ReFresh1X = nullptr;
    QAction* Copy1X = nullptr;
    QAction* Remove1X = nullptr;
    QAction* Del1X = nullptr;
    QAction* CheckX = nullptr;
    QAction* UnCheckX = nullptr;
    QMenu* CheckMenu = nullptr;

    // The full path of the file shown, empty when none.
    QString TagFileName;
    // The tag copy, move and delete dialog, run with 1 copy, 2 move, 3 delete; set by whoever
    // creates that dialog. Empty: the three commands do nothing.
    std::function<void(int operation)> RunTager;

    // --- What the other windows use ---
    void FormCreate();
    void UpdateData(const QString& fileName) override;
    void Clear() override;
    QString shownFile() const override;
    void FocusFirstField() override;
    // The page shown: 0 ID3v1, 1 ID3v2.
    int page() const;

    // The fields of a page in the order of its edits: the field at position n (from 1) of
    // page 0 is T1E<n> with its change box T1Ch<n>, of page 1 T2E<n> with T2Ch<n>.
    static const QList<TagField>& pageFields(int page);
    // A field's edit, its change box and its present value as text (genres by name, tracks in
    // decimal).
    QWidget* fieldEdit(int page, TagField field) const;
    QCheckBox* changeBox(int page, TagField field) const;
    QString fieldValue(int page, TagField field) const;
    // What a save of the page shown writes: its ticked fields and their values, now.
    TagChanges TickedChanges() const;

    int tag1Status() const { return Tag1Status; }
    int tag2Status() const { return Tag2Status; }

    // --- Handlers ---
    void ID3V1LClick();
    void ID3V2LClick();
    void Save1XExecute();
    void ReFresh1XExecute();
    void Copy1XExecute();
    void Remove1XExecute();
    void Del1XExecute();
    void CheckXExecute();
    void UnCheckXExecute();
    void CheckId3V1(bool state);
    void CheckId3V2(bool state);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QWidget* edit = nullptr;
        QCheckBox* box = nullptr;
    };

    void buildActions();
    QWidget* buildPage1();
    QWidget* buildPage2();
    void addRow(QWidget* page, int pageIndex, int position, const QString& caption, QWidget* edit,
                const QString& hint);
    const Row& rowOf(int page, TagField field) const;
    void LoadZaner();
    void ClearTag1();
    void ClearTag2();
    void SetBtnID();
    void sboxResize();
    void showPage(int index);
    void T1E1Change(int page, TagField field);
    void T1Ch1Click(int page, TagField field);
    void setFieldValue(int page, TagField field, const QString& value);
    void selectGenre1(const QString& name);
    void runTager(int operation);

    std::unique_ptr<TTag1Rec> Tag1Buf;
    std::unique_ptr<TTag2Rec> Tag2Buf;
    int Tag1Status = -1;
    int Tag2Status = -1;
    // False while the program itself fills fields: only the user's edits tick boxes.
    bool TagEditTracking = true;
    QList<Row> rows_[2];
};

// The tag panel while it exists.
extern TTagF* TagF;
