#pragma once

#include "mainwindow/WindowRoles.h"

#include "Records.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

class Program;
class TF1;
class TFolderF;
class TPathDlgF;
struct FileJobLists;

// The main window's file commands: copy (F5) and move (F6) the files of the selected lines into
// a folder chosen in the folder picker, or into the folder of the folder panel that the lines
// were dropped on; rename the one selected file (F7); delete the selected files after a question
// (F8). Copying, moving and deleting are jobs of the file library, each in its progress window;
// the list follows moved, renamed and deleted files through the notice of changed files.
//
// Created with its folder picker after the other windows; it takes the main window's file
// actions. None of the commands runs while a search, a load or a notice has the list.
class FileCommands : public QObject, public FileJobs {
    Q_OBJECT

public:
    // The commands act on the main window's selected lines; copies and moves go into the folder
    // chosen in the picker (which starts on the program's current folder) or into the folder
    // panel's drop folder.
    FileCommands(Program& program, TF1& main, TFolderF* folderPanel);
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

    // FileJobs
    bool JobRunning() const override { return jobDepth_ > 0; }
    void CancelJobs() override;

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

    Program& program_;
    TF1& main_;
    QPointer<TFolderF> folderPanel_;
    TPathDlgF* picker_; // PathDlgF
    int jobDepth_ = 0;
};
