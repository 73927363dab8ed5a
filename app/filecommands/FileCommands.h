#pragma once

#include "state/WindowRoles.h"

#include "Records.h"

#include <QObject>
#include <QStringList>

class QDropEvent;
class TF1;
struct FileJobLists;

// The main window's file commands: copy (F5) and move (F6) the files of the selected lines into
// a folder chosen in the folder picker, or into the folder of the folder panel that the lines
// were dropped on; rename the one selected file (F7); delete the selected files after a question
// (F8). Copying, moving and deleting are jobs of the file library, each in its progress window;
// the list follows moved, renamed and deleted files through the notice of changed files. Files
// dropped from the file manager onto the list join it.
//
// Created with its folder picker after the other windows; it takes the main window's file
// actions and the list's drops. None of the commands runs while a search, a load or a notice
// has the list; a drop is ignored while a file job runs too.
class FileCommands : public QObject, public FileJobs {
    Q_OBJECT

public:
    explicit FileCommands(TF1* mainWindow);
    ~FileCommands() override;

    void CopyFLXExecute();
    void RemoveFLXExecute();
    void RenameXExecute();
    void DeleteFLXExecute();
    // The folder panel's drop menu: into the folder the lines were dropped on.
    void CopyNowXExecute();
    void RemoveNowXExecute();
    void CopyFileNow(const QString& folder);
    void RemoveFileNow(const QString& folder);
    // Appends the files dropped from the file manager to the list and loads their lines.
    void DropFlListDrop(const QStringList& files);

    // FileJobs
    bool JobRunning() const override { return jobDepth_ > 0; }
    void CancelJobs() override;

protected:
    // The list's views as the target of drops from the file manager.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The files of the selected lines, in the order of the list.
    QStringList selectedFiles() const;
    void intoPickedFolder(TFileOpKind mode);
    void intoDropFolder(TFileOpKind mode);
    void intoFolder(const QString& folder, TFileOpKind mode);
    // Copies or moves the files into the folder; says so when they all lie there already.
    void filesIntoFolder(const QStringList& files, const QString& folder, TFileOpKind mode);
    // Runs one job of the file library; returns when it has ended.
    void runJob(const FileJobLists& lists, TFileOpKind mode);
    bool takesDrop(const QDropEvent& drop) const;

    int jobDepth_ = 0;
};
