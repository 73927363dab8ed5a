#pragma once

#include "list/FieldTable.h"

#include "Records.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <utility>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

// What a save writes: the tag panel's page (0 ID3v1, 1 ID3v2) and its ticked fields with their
// values, in the panel's order, as they were when the save began: the panel may show its file
// as stored again before the job is over (a re-read line, a click in the list).
struct TagChanges {
    int page = 0;
    QList<std::pair<TagField, QString>> fields;
};

// The save-tag dialog: writes the ticked fields of the tag panel's page (ID3v1 or ID3v2) to the
// file of the panel's line, or to every selected file. With exactly one selected line it writes
// at once without showing its summary. Created by the panel for one save and freed after it;
// the panel holds the program's one tag write (TagWriteGuard) around it.
class TSaveTagF : public QDialog {
    Q_OBJECT

public:
    explicit TSaveTagF(const TagChanges& changes, QWidget* parent = nullptr);
    ~TSaveTagF() override;

    QStackedWidget* nbook = nullptr; // page 0 "Info", page 1 "SaveProgress"
    QCheckBox* AllFiles = nullptr;
    QCheckBox* AutoTag = nullptr;
    QLabel* Label1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* FileN = nullptr;
    QProgressBar* pbar = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPushButton* BitBtn2 = nullptr;
    QAction* SaveX = nullptr;

    // Shows the summary and saves; true when at least one write was tried.
    bool Execute();
    void SaveXExecute();
    void BitBtn2Click();

    bool cancelled() const { return SaveTagCancel; }

public slots:
    void reject() override;

private:
    void SaveID3(int page);
    template <class Record> using TagReader = TTagStatus (*)(const char*, Record**);
    // One file: reads its tag, puts the changes in (a new tag when it has none and AutoTag is
    // ticked), writes it; true when the write went well. A damaged tag, or one of another
    // version, cannot be written over: it is a failed write.
    template <class Record>
    bool updateTag(const QString& fileName, Record& record, TagReader<Record> read,
                   TagReader<Record> write, void (*clear)(Record&),
                   void (*put)(Record&, TagField, const QString&));
    bool UpdateTag1(const QString& fileName);
    bool UpdateTag2(const QString& fileName);
    // Asks whether to go on after a file could not be written; No stops the job.
    void askToGoOn(const QString& fileName);
    void showFile(const QString& fileName);

    std::unique_ptr<TTag1Rec> Tag1Buf;
    std::unique_ptr<TTag2Rec> Tag2Buf;
    bool SaveTagCancel = false;
    bool SaveTagWritten = false;
    const TagChanges changes_;
};

// The save dialog while it exists.
extern TSaveTagF* SaveTagF;
