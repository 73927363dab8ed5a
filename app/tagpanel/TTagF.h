#pragma once

#include "dock/TDockPanel.h"
#include "list/FieldTable.h"
#include "mainwindow/WindowRoles.h"
#include "tagsave/TSaveTagF.h"

#include "Records.h"

#include <QList>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMainWindow;
class QMenu;
class QScrollArea;
class QStackedWidget;
class ReadableFrames;
class TagContentPanel;
class Program;
class TF1;

// The tag panel: shows both tags of one file (page 0 ID3v1, page 1 ID3v2) and edits them. Every
// editable field has a change box: the user's edit ticks it, clearing it puts the stored value
// back, and only ticked fields are saved. The page shown chooses the tag version of the save,
// of the tag copy, move and delete and of the list's Space key. Created once at start-up; it
// floats or sits in one of the main window's dock sites.
//
// A field is named by its page and its TagField. Every widget and action carries its design
// name as object name (the settings store keeps the page under "nbook"; the field of position
// n on page 0 is "T1E<n>" with its change box "T1Ch<n>", on page 1 "T2E<n>" and "T2Ch<n>"):
// the tests find them by it.
class TTagF : public TDockPanel, public TagView {
    Q_OBJECT

public:
    // Shows the files of the program's list that the main window's selection chooses, and saves
    // to them; its commands join the main window's menu.
    TTagF(Program& program, TF1& main);
    ~TTagF() override;

    // At start-up, once the main window exists: the panel takes its stored place and page,
    // fills its genre lists and puts its commands into the main window's "&ID3 Tag" menu.
    void FormCreate();

    // --- The list drives the panel (TagView) ---
    void UpdateData(const QString& fileName) override;
    void Clear() override;
    QString shownFile() const override;
    void FocusFirstField() override;

    // The page shown: 0 ID3v1, 1 ID3v2.
    int page() const;
    // The fields of a page in the design's order of its edits (position n from 1 is the
    // field of "T1E<n>" or "T2E<n>").
    static const QList<TagField>& pageFields(int page);
    // A field's edit, its change box and its present value as text (genres by name, tracks in
    // decimal); null and empty for a field the page lacks.
    QWidget* fieldEdit(int page, TagField field) const;
    QCheckBox* changeBox(int page, TagField field) const;
    QString fieldValue(int page, TagField field) const;
    // What a save of the page shown writes: its ticked fields and their values, now.
    TagChanges TickedChanges() const;

    // The tag copy, move and delete dialog, run with 1 copy, 2 move, 3 delete; set by that dialog
    // when it is created. Unset, the three commands do nothing.
    void setTagCopyDialog(std::function<void(int operation)> run);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Both pages' rows, its title and the caption of its title bar whole in the present font,
    // beside the vertical scroll bar of a page longer than the panel.
    int LeastWidth() const override;

private:
    struct Row {
        QWidget* edit = nullptr;
        QCheckBox* box = nullptr;
    };

    void buildActions();
    QWidget* buildHeader();
    QWidget* buildPage(int page);
    void addRow(QWidget* pageWidget, int page, TagField field, const QString& caption,
                const QString& hint);
    const Row& rowOf(int page, TagField field) const;

    void fillGenreLists();
    // Empties the fields of a page, ticking nothing.
    void clearPage(int page);
    // The file name, the commands' captions by page and the page labels' colours.
    void showState();
    // The content panel asks for the room of the page shown, so that the scroll box scrolls.
    void fitContentToPage();
    void showPage(int page);

    void fieldEdited(int page, TagField field);
    void changeBoxToggled(int page, TagField field);
    void setFieldValue(int page, TagField field, const QString& value);
    void selectTag1Genre(const QString& name);
    // Ticks or clears every change box of a page; a cleared box puts its stored value back.
    void tickPage(int page, bool ticked);

    void save();
    void focusList();
    void reloadFromFile();
    void runTagCopy(int operation);

    Program& program_;
    TF1& main_;

    QScrollArea* scrollBox_ = nullptr;   // sbox
    TagContentPanel* content_ = nullptr; // BackP
    QLabel* pageLabels_[2] = {};         // ID3V1L, ID3V2L: a click shows their page
    QLineEdit* shownName_ = nullptr;     // FileN
    QStackedWidget* pages_ = nullptr;    // nbook
    QList<Row> rows_[2];                 // by the position of pageFields(page)
    ReadableFrames* frames_ = nullptr;

    QAction* saveAction_ = nullptr;     // Save1X
    QAction* reloadAction_ = nullptr;   // ReFresh1X
    QAction* copyAction_ = nullptr;     // Copy1X
    QAction* moveAction_ = nullptr;     // Remove1X
    QAction* deleteAction_ = nullptr;   // Del1X
    QAction* tickAllAction_ = nullptr;  // CheckX
    QAction* clearAllAction_ = nullptr; // UnCheckX
    QMenu* changeBoxMenu_ = nullptr;    // CheckMenu

    // The full path of the file shown, empty when none.
    QString fileName_;
    // The tags as the last read gave them, and the tag library's status of that read: -1 when
    // no file is shown, 0 when the tag is there.
    std::unique_ptr<TTag1Rec> storedTag1_;
    std::unique_ptr<TTag2Rec> storedTag2_;
    int tag1Status_ = -1;
    int tag2Status_ = -1;
    // False while the program itself fills fields: only the user's edits tick boxes.
    bool tracksEdits_ = true;
    std::function<void(int operation)> runTagCopy_;
};
