/*
 * Connects the main window's six file actions to copy, move, delete and rename handlers, and
 * registers itself as the window's FileJobs. A copy or move gathers the selected files and takes a
 * folder, either from the picker or from the folder panel's drop folder. FileJobLists splits the
 * files into job lists, which go to the file library's SetFiles. A delete asks first and then goes
 * the same way. jobDepth_ counts the jobs in progress, so the main window can ask whether one
 * runs, and it is told to finish a pending close only once the outermost job returns. Every copy,
 * move, delete and rename returns at once while the list is busy.
 */
#include "filecommands/FileCommands.h"

#include "filecommands/FileJobLists.h"
#include "filecommands/TPathDlgF.h"
#include "folder/TFolderF.h"
#include "list/ListText.h"
#include "mainwindow/TF1.h"
#include "program/Program.h"

#include "Brackwel.h"
#include "Bstr.h"
#include "MessageBox.h"
#include "PathBytes.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QInputDialog>

// Parented to the main window, so Qt destroys it together with the window.
FileCommands::FileCommands(Program& program, TF1& main, TFolderF* folderPanel)
    : QObject(&main), program_(program), main_(main), folderPanel_(folderPanel),
      picker_(new TPathDlgF(program.settings(), &main)) {
    setObjectName(QStringLiteral("FileCommands"));
    // Each action is looked up by name on the main window and paired with its handler: four
    // main-window commands and the two drop-menu commands.
    const std::pair<QAction*, void (FileCommands::*)()> handlers[] = {
        {main.action(QStringLiteral("CopyFLX")), &FileCommands::CopyFLXExecute},
        {main.action(QStringLiteral("RemoveFLX")), &FileCommands::RemoveFLXExecute},
        {main.action(QStringLiteral("RenameX")), &FileCommands::RenameXExecute},
        {main.action(QStringLiteral("DeleteFLX")), &FileCommands::DeleteFLXExecute},
        {main.action(QStringLiteral("CopyNowX")), &FileCommands::CopyNowXExecute},
        {main.action(QStringLiteral("RemoveNowX")), &FileCommands::RemoveNowXExecute},
    };
    for (const auto& [action, handler] : handlers)
        connect(action, &QAction::triggered, this, handler);
    // From here on the main window can ask JobRunning and call CancelJobs; the destructor's Detach
    // undoes this.
    main.SetFileJobs(this);
}

FileCommands::~FileCommands() {
    main_.Detach(this);
}

// ---------------------------------------------------------------------------------------------
// Copy, move, delete

void FileCommands::CopyFLXExecute() {
    intoPickedFolder(foCopy);
}

void FileCommands::RemoveFLXExecute() {
    intoPickedFolder(foMove);
}

void FileCommands::CopyNowXExecute() {
    intoDropFolder(foCopy);
}

void FileCommands::RemoveNowXExecute() {
    intoDropFolder(foMove);
}

void FileCommands::CopyFileNow(const QString& folder) {
    intoFolder(folder, foCopy);
}

void FileCommands::RemoveFileNow(const QString& folder) {
    intoFolder(folder, foMove);
}

// Busy is checked before the selection is read or the picker opens, so no dialog appears while the
// list is held.
void FileCommands::intoPickedFolder(TFileOpKind mode) {
    if (program_.list().busy())
        return;
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    // The picker works on a copy: the current folder stays what the folder panel chose.
    QString folder = program_.currentFolder();
    // No folder (nothing selected in the tree) is no place to put files in.
    if (!picker_->Execute(folder) || folder.isEmpty())
        return;
    filesIntoFolder(files, folder, mode);
}

// folderPanel_ is a QPointer, so it reads null once the panel is destroyed, and a late drop-menu
// command then does nothing.
void FileCommands::intoDropFolder(TFileOpKind mode) {
    if (!folderPanel_)
        return;
    const QString folder = folderPanel_->DropFolder();
    if (!platform::isDir(folder))
        return;
    if (mode == foCopy)
        CopyFileNow(folder);
    else
        RemoveFileNow(folder);
}

// The busy check is repeated here because CopyFileNow and RemoveFileNow are public entry points of
// their own.
void FileCommands::intoFolder(const QString& folder, TFileOpKind mode) {
    if (program_.list().busy())
        return;
    filesIntoFolder(selectedFiles(), folder, mode);
}

void FileCommands::filesIntoFolder(const QStringList& files, const QString& folder,
                                   TFileOpKind mode) {
    const FileJobLists lists = FileJobLists::IntoFolder(files, folder);
    // Only when every carried file is already there. If 1 of 3 selected files is there, the job
    // runs for the other 2. With no carried paths at all, this falls through to runJob, which
    // returns silently.
    if (lists.sources.isEmpty() && !lists.alreadyThere.isEmpty()) {
        // The job would leave them out without a word, and the user would see nothing happen.
        const QString text =
            lists.alreadyThere.size() == 1
                ? QStringLiteral("Súbor %1 už je v priečinku %2.")
                      .arg(platform::shownPath(QFileInfo(lists.alreadyThere[0]).fileName()),
                           platform::shownPath(folder))
                : QStringLiteral("Označené súbory už sú v priečinku %1.")
                      .arg(platform::shownPath(folder));
        platform::messageBox(text,
                             mode == foCopy ? QStringLiteral("Kopírovať súbory")
                                            : QStringLiteral("Presunúť súbory"),
                             platform::MB_OK | platform::MB_ICONINFORMATION, &main_);
        return;
    }
    runJob(lists, mode);
}

void FileCommands::DeleteFLXExecute() {
    if (program_.list().busy())
        return;
    // What the user saw selected when asked is what is deleted.
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    // MB_DEFBUTTON2 makes No the default, so pressing Enter does not delete.
    if (platform::messageBox(QStringLiteral("Naozaj chcete zmazať označené súbory?"),
                             QStringLiteral("Zmazať súbory"),
                             platform::MB_YESNO | platform::MB_ICONQUESTION |
                                 platform::MB_DEFBUTTON2,
                             &main_) != platform::IDYES)
        return;
    runJob(FileJobLists::ToDelete(files), foDelete);
}

void FileCommands::runJob(const FileJobLists& lists, TFileOpKind mode) {
    if (lists.sources.isEmpty())
        return;
    // Each list is joined into one text and held in a bstr::Owned for as long as SetFiles runs;
    // for a delete the targets text comes from an empty list.
    const bstr::Owned sources(listtext::text(lists.sources).toStdU16String());
    const bstr::Owned targets(listtext::text(lists.targets).toStdU16String());
    // A counter rather than a flag: if another job starts while SetFiles of the first is still
    // running, JobRunning stays true until both have returned, and ClosePendingWhenIdle waits for
    // the outermost.
    ++jobDepth_;
    // Returns when the job has ended; moved and deleted files have been reported by then.
    SetFiles(sources.get(), targets.get(), mode);
    --jobDepth_;
    if (jobDepth_ == 0)
        main_.ClosePendingWhenIdle();
}

void FileCommands::CancelJobs() {
    // The file library's job windows stop their job when they are closed, as when the user
    // closes them. They carry the object name "F1" as the main window does, so they are told
    // apart by their class.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->inherits("brackwel::TF1") && window->isVisible())
            window->close();
    }
}

QStringList FileCommands::selectedFiles() const {
    return main_.SelectedPaths();
}

// ---------------------------------------------------------------------------------------------
// Rename

void FileCommands::RenameXExecute() {
    const FileListView* list = main_.listView();
    // Exactly one selected line is needed; with none or several the command does nothing.
    if (program_.list().busy() || list->selectedCount() != 1)
        return;
    const QString oldPath = list->model()->fileNameOf(list->firstSelected());
    // A selected line that yields no file name is skipped.
    if (oldPath.isEmpty())
        return;
    QInputDialog ask(&main_);
    ask.setObjectName(QStringLiteral("RenameDialog"));
    ask.setWindowTitle(QStringLiteral("Premenovať súbor"));
    ask.setLabelText(QStringLiteral("Zadajte nové meno súboru (bez prípony)"));
    // The field starts blank, not with the old name.
    ask.setTextValue(QString());
    ask.setOkButtonText(QStringLiteral("&OK"));
    ask.setCancelButtonText(QStringLiteral("&Zrušiť"));
    // Cancel and an empty answer both leave the file alone. The text goes to renameFile as typed,
    // without an extension.
    if (ask.exec() != QDialog::Accepted || ask.textValue().isEmpty())
        return;
    // The list follows a renamed file.
    if (!program_.list().renameFile(oldPath, ask.textValue())) {
        platform::messageBox(QStringLiteral("Súbor sa nedá premenovať.\rSúbor existuje alebo je "
                                            "používaný iným procesom."),
                             QStringLiteral("Premenovať súbor"),
                             platform::MB_OK | platform::MB_ICONERROR, &main_);
    }
}
