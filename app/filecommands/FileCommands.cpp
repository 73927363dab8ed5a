#include "filecommands/FileCommands.h"

#include "filecommands/DroppedFiles.h"
#include "filecommands/FileJobLists.h"
#include "filecommands/TPathDlgF.h"
#include "folder/TFolderF.h"
#include "list/ListText.h"
#include "mainwindow/LiveSettings.h"
#include "mainwindow/TF1.h"
#include "state/MainState.h"

#include "Brackwel.h"
#include "Bstr.h"
#include "MessageBox.h"
#include "PathBytes.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QFileInfo>
#include <QInputDialog>
#include <QListView>
#include <QMimeData>
#include <QTimer>
#include <QTreeView>

FileCommands::FileCommands(TF1* mainWindow) : QObject(mainWindow) {
    setObjectName(QStringLiteral("FileCommands"));
    const std::pair<QAction*, void (FileCommands::*)()> handlers[] = {
        {mainWindow->action(QStringLiteral("CopyFLX")), &FileCommands::CopyFLXExecute},
        {mainWindow->action(QStringLiteral("RemoveFLX")), &FileCommands::RemoveFLXExecute},
        {mainWindow->action(QStringLiteral("RenameX")), &FileCommands::RenameXExecute},
        {mainWindow->action(QStringLiteral("DeleteFLX")), &FileCommands::DeleteFLXExecute},
        {mainWindow->action(QStringLiteral("CopyNowX")), &FileCommands::CopyNowXExecute},
        {mainWindow->action(QStringLiteral("RemoveNowX")), &FileCommands::RemoveNowXExecute},
    };
    for (const auto& [action, handler] : handlers)
        connect(action, &QAction::triggered, this, handler);
    // The drop target of files from the shell: the views' viewports, where a drop lands.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(mainWindow->listView()->reportView()),
          static_cast<QAbstractItemView*>(mainWindow->listView()->iconView())}) {
        view->viewport()->setAcceptDrops(true);
        view->viewport()->installEventFilter(this);
    }
    mainWindow->SetFileJobs(this);
    new TPathDlgF(mainWindow);
}

FileCommands::~FileCommands() {
    if (F1)
        F1->Detach(this);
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

void FileCommands::intoPickedFolder(TFileOpKind mode) {
    if (ListChangeRefused() || !PathDlgF)
        return;
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    // The picker works on a copy: the current folder stays what the folder panel chose.
    QString folder = CurrentDir;
    // No folder (nothing selected in the tree) is no place to put files in.
    if (!PathDlgF->Execute(folder) || folder.isEmpty())
        return;
    filesIntoFolder(files, folder, mode);
}

void FileCommands::intoDropFolder(TFileOpKind mode) {
    if (!FolderF)
        return;
    const QString folder = FolderF->DropFolder();
    if (!platform::isDir(folder))
        return;
    if (mode == foCopy)
        CopyFileNow(folder);
    else
        RemoveFileNow(folder);
}

void FileCommands::intoFolder(const QString& folder, TFileOpKind mode) {
    if (ListChangeRefused())
        return;
    filesIntoFolder(selectedFiles(), folder, mode);
}

void FileCommands::filesIntoFolder(const QStringList& files, const QString& folder,
                                   TFileOpKind mode) {
    const FileJobLists lists = FileJobLists::IntoFolder(files, folder);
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
                             platform::MB_OK | platform::MB_ICONINFORMATION, F1);
        return;
    }
    runJob(lists, mode);
}

void FileCommands::DeleteFLXExecute() {
    if (ListChangeRefused())
        return;
    // What the user saw selected when asked is what is deleted.
    const QStringList files = selectedFiles();
    if (files.isEmpty())
        return;
    if (platform::messageBox(QStringLiteral("Naozaj chcete zmazať označené súbory?"),
                             QStringLiteral("Zmazať súbory"),
                             platform::MB_YESNO | platform::MB_ICONQUESTION |
                                 platform::MB_DEFBUTTON2,
                             F1) != platform::IDYES)
        return;
    runJob(FileJobLists::ToDelete(files), foDelete);
}

void FileCommands::runJob(const FileJobLists& lists, TFileOpKind mode) {
    if (lists.sources.isEmpty())
        return;
    const bstr::Owned sources(listtext::text(lists.sources).toStdU16String());
    const bstr::Owned targets(listtext::text(lists.targets).toStdU16String());
    ++jobDepth_;
    // Returns when the job has ended; moved and deleted files have been reported by then.
    SetFiles(sources.get(), targets.get(), mode);
    --jobDepth_;
    if (jobDepth_ == 0 && F1)
        F1->ClosePendingWhenIdle();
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
    return F1 ? F1->SelectedPaths() : QStringList();
}

// ---------------------------------------------------------------------------------------------
// Rename

void FileCommands::RenameXExecute() {
    if (ListChangeRefused() || !F1 || F1->listView()->selectedCount() != 1)
        return;
    const QString oldPath = F1->GetFilename(F1->listView()->firstSelected());
    if (oldPath.isEmpty())
        return;
    QInputDialog ask(F1);
    ask.setObjectName(QStringLiteral("RenameDialog"));
    ask.setWindowTitle(QStringLiteral("Premenovať súbor"));
    ask.setLabelText(QStringLiteral("Zadajte nové meno súboru (bez prípony)"));
    ask.setTextValue(QString());
    ask.setOkButtonText(QStringLiteral("&OK"));
    ask.setCancelButtonText(QStringLiteral("&Zrušiť"));
    if (ask.exec() != QDialog::Accepted || ask.textValue().isEmpty())
        return;
    // The list follows a renamed file.
    if (!F1->listSession().renameFile(oldPath, ask.textValue())) {
        platform::messageBox(QStringLiteral("Súbor sa nedá premenovať.\rSúbor existuje alebo je "
                                            "používaný iným procesom."),
                             QStringLiteral("Premenovať súbor"),
                             platform::MB_OK | platform::MB_ICONERROR, F1);
    }
}

// ---------------------------------------------------------------------------------------------
// Files dropped from the shell

bool FileCommands::takesDrop(const QDropEvent& drop) const {
    // A job's list must not change under it, nor may a load freeze it.
    return !ListChangeRefused() && !JobRunning() && (drop.possibleActions() & Qt::CopyAction) &&
           drop.mimeData() && OffersLocalPaths(*drop.mimeData());
}

bool FileCommands::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (takesDrop(*drag)) {
            // A copy: the program only reads the paths, and a source told "moved" would delete
            // its files.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!takesDrop(*drop)) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The paths are read now, the lines loaded once the drop is answered: the file manager
        // is not kept waiting for the load.
        const QStringList files = DroppedFiles(*drop->mimeData());
        QTimer::singleShot(0, this, [this, files] { DropFlListDrop(files); });
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

void FileCommands::DropFlListDrop(const QStringList& files) {
    if (!F1 || ListChangeRefused() || JobRunning())
        return;
    F1->listSession().drop(files, setting(LiveOption::DropDeletesPrevious));
    F1->UpdateSearchView();
}
