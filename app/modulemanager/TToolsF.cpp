/*
 * Builds the module manager dialog and keeps its two lists in step with the module table. The file
 * list is rebuilt from the table's rows, then the host's pending paths, then its refused paths.
 * Selecting a file fills the operation list with that file's rows, each carrying its table row
 * number in a hidden column that storeTick reads back to write the enabled flag into the in-memory
 * table. OK saves the table, Cancel and Esc reload it from its file, and the close box leaves it
 * as edited. Every change the host reports saves the table and rebuilds the lists, keeping the
 * chosen file selected.
 */
#include "modulemanager/TToolsF.h"

#include "mainwindow/PlainText.h"
#include "mainwindow/TF1.h"
#include "modulehost/ModuleHost.h"
#include "modulehost/ModuleTable.h"
#include "modulehost/ModuleTrust.h"
#include "program/Program.h"

#include "Application.h"
#include "CaughtException.h"
#include "MessageBox.h"
#include "ModuleInfo.h"
#include "Registry.h"
#include "dnarray/DnArray.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QTreeWidget>
#include <QVBoxLayout>

// The code recognises this item by its AllFilesRole flag, not by this caption, which is only
// shown.
const QString TToolsF::AllFiles = QStringLiteral("[Všetky súbory]");

namespace {

// The file list's item data: the "[Všetky súbory]" item, and why a file is not loaded.
constexpr int AllFilesRole = Qt::UserRole;
// ProblemRole holds the text fileProblem_ shows when the item is selected; it stays unset for a
// file with nothing to report.
constexpr int ProblemRole = Qt::UserRole + 1;
// The operation list's hidden column with the row number.
constexpr int RowColumn = 3;

// The unnamed value under this key holds the folder the open dialog last picked a file in;
// lastFolder reads it and keepLastFolder writes it.
const QString kLastFolderKey = QStringLiteral("\\Software\\Default\\Last folder");

// Shared setup for both lists: flat rows without tree decoration, whole-row selection, fixed
// column order and uniform row heights; callers set the selection mode and widths.
QTreeWidget* listView(const QString& name, const QStringList& captions) {
    auto* view = new QTreeWidget;
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setHeaderLabels(captions);
    view->header()->setStretchLastSection(true);
    view->header()->setSectionsMovable(false);
    view->setUniformRowHeights(true);
    return view;
}

// Turns one of the module file's version texts, looked up by key such as "FileVersion", into a
// cell text for the file list.
QString versionText(const moduleinfo::VersionTexts& texts, const char* key) {
    return QString::fromStdString(texts.value(key));
}

// The module folder beside the program, whatever way the path names it.
bool inModuleFolder(const QString& path, const QString& programDir) {
    // Both sides are canonicalised, so a symlink or ".." still compares equal; a path that does
    // not exist canonicalises to empty, and the isEmpty test keeps two missing folders from
    // matching.
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    // programDir is joined without a separator, so it has to end with one: "/opt/app/" gives
    // "/opt/app/Moduls".
    const QString modules = QFileInfo(programDir + QStringLiteral("Moduls")).canonicalFilePath();
    return !folder.isEmpty() && folder == modules;
}

} // namespace

TToolsF::TToolsF(Program& program, TF1& main)
    : QDialog(&main), main_(main), host_(program.modules()), table_(program.moduleTable()),
      programDir_(program.programDir()) {
    setObjectName(QStringLiteral("ToolsF"));
    setWindowTitle(QStringLiteral("Pridať alebo odobrať nástroje"));
    // A fixed-size dialog with a title and a close box only, kept above the main window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    buildWindow();
    // The order matters: the main window learns of the dialog once it is built, the changed signal
    // is connected before UpdateAll so each change from that installation on reaches
    // modulesInstalled, and MenuTool runs last so the menus are built from the installed table.
    main_.SetModuleManager(this);
    connect(&host_, &ModuleHost::changed, this, &TToolsF::modulesInstalled);
    UpdateAll();
    main_.MenuTool();
}

TToolsF::~TToolsF() {
    // The cast picks the ModuleManager base, the same pointer SetModuleManager received.
    main_.Detach(static_cast<ModuleManager*>(this));
}

void TToolsF::buildWindow() {
    moduleFiles_ =
        listView(QStringLiteral("fileview"), {QStringLiteral("Názov súboru"),
                                              QStringLiteral("Verzia"), QStringLiteral("Autor")});
    // Single selection: removeSelectedFile and listOperationsOfSelectedFile act on the first
    // selected item only.
    moduleFiles_->setSelectionMode(QAbstractItemView::SingleSelection);
    moduleFiles_->setColumnWidth(0, 286);
    moduleFiles_->setColumnWidth(1, 80);
    connect(moduleFiles_, &QTreeWidget::itemSelectionChanged, this,
            &TToolsF::listOperationsOfSelectedFile);

    addButton_ = new QPushButton(QStringLiteral("Pridať"));
    addButton_->setObjectName(QStringLiteral("AddBtn"));
    // Add and Remove never become the default button, so Enter in a list reaches OK, the dialog's
    // default.
    addButton_->setAutoDefault(false);
    connect(addButton_, &QPushButton::clicked, this, &TToolsF::addModuleFile);
    removeButton_ = new QPushButton(QStringLiteral("Odobrať"));
    removeButton_->setObjectName(QStringLiteral("DelBtn"));
    removeButton_->setAutoDefault(false);
    connect(removeButton_, &QPushButton::clicked, this, &TToolsF::removeSelectedFile);
    fileProblem_ = new QLabel;
    fileProblem_->setObjectName(QStringLiteral("FileProblem"));
    // Plain text, so a problem text that contains markup is shown as written.
    fileProblem_->setTextFormat(Qt::PlainText);
    fileProblem_->setWordWrap(true);
    fileProblem_->setStyleSheet(QStringLiteral("color: #a40000;"));

    auto* files = new QGroupBox(QStringLiteral("Súbory"));
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(moduleFiles_);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(addButton_);
    fileButtons->addWidget(removeButton_);
    fileButtons->addWidget(fileProblem_, 1);
    filesLayout->addLayout(fileButtons);

    operations_ =
        listView(QStringLiteral("modulsview"), {QStringLiteral("Nástroj"), QStringLiteral("Verzia"),
                                                QStringLiteral("Popis"), QString()});
    operations_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    operations_->setIconSize(QSize(16, 16));
    operations_->setColumnWidth(0, 200);
    operations_->setColumnWidth(1, 60);
    operations_->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // The row number stays in the item, out of sight; "Popis" fills the width.
    operations_->setColumnHidden(RowColumn, true);
    operations_->header()->setStretchLastSection(false);
    operations_->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    // itemChanged fires when Space or a click changes a check state; the listing blocks these
    // signals while it builds items, so only the user's ticks reach storeTick.
    connect(operations_, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { storeTick(item); });

    auto* tools = new QGroupBox(QStringLiteral("Nástroje"));
    auto* toolsLayout = new QVBoxLayout(tools);
    toolsLayout->addWidget(operations_);

    okButton_ = new QPushButton(QStringLiteral("OK"));
    okButton_->setObjectName(QStringLiteral("BitBtn3"));
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &TToolsF::saveAndClose);
    cancelButton_ = new QPushButton(QStringLiteral("Zrušiť"));
    cancelButton_->setObjectName(QStringLiteral("CancelBtn"));
    cancelButton_->setAutoDefault(false);
    connect(cancelButton_, &QPushButton::clicked, this, &TToolsF::reloadAndClose);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton_);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(files, 1);
    layout->addWidget(tools, 1);
    layout->addLayout(buttons);
    // Matches the fixed-size hint given in the window flags.
    setFixedSize(656, 460);

    openDialog_ = new QFileDialog(this);
    openDialog_->setObjectName(QStringLiteral("OD"));
    openDialog_->setFileMode(QFileDialog::ExistingFile);
    openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog, the same on every desktop.
    openDialog_->setOption(QFileDialog::DontUseNativeDialog);
    openDialog_->setNameFilters(
        {QStringLiteral("Modul pre Melvora (*.mdm)"), QStringLiteral("Všetky súbory (*)")});
}

// ---------------------------------------------------------------------------------------------
// Installation

void TToolsF::UpdateAll() {
    // The file list is rebuilt at once, so files the host is still listing show as pending;
    // modulesInstalled rebuilds it again on each reported change.
    host_.InstallAll(programDir_);
    listModuleFiles();
}

void TToolsF::UpdateModuls(const QStringList& paths) {
    host_.Install(paths);
    listModuleFiles();
}

void TToolsF::modulesInstalled() {
    // Saving here is why an installed module survives Cancel: reloadAndClose reads this saved
    // state back.
    saveTable();
    // The lists show the table as it is now; the file the user chose stays chosen.
    const QList<QTreeWidgetItem*> selected = moduleFiles_->selectedItems();
    // Remembered by path text, because listModuleFiles destroys the items.
    const QString chosen = selected.isEmpty() ? QString() : selected.first()->text(0);
    listModuleFiles();
    if (chosen.isEmpty())
        return;
    const QList<QTreeWidgetItem*> found =
        moduleFiles_->findItems(chosen, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // In single selection setCurrentItem also selects the item, which refills the operation list
    // and the problem label.
    if (!found.isEmpty())
        moduleFiles_->setCurrentItem(found.first());
}

void TToolsF::saveTable() {
    try {
        table_.SaveTable();
    } catch (...) {
        Application::reportCurrentException();
    }
}

// ---------------------------------------------------------------------------------------------
// The window

void TToolsF::Execute() {
    listModuleFiles();
    // Centres the dialog on the available area of the main window's screen; with no screen it
    // stays where it is.
    if (const QScreen* screen = main_.screen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

void TToolsF::listModuleFiles() {
    // The operation list names rows by number: after a change of the table it would name
    // others.
    moduleFiles_->clear();
    {
        const QSignalBlocker block(operations_);
        operations_->clear();
    }
    // Reset with the list, so operationIcons() always matches the operations shown.
    operationIcons_ = ImageList();
    fileProblem_->clear();
    try {
        const ModuleTable table(table_);
        // The "[Všetky súbory]" item appears only when the table has rows; an empty table lists
        // pending and refused files alone.
        if (table.rowCount() > 0) {
            auto* all = new QTreeWidgetItem(moduleFiles_, {AllFiles});
            all->setData(0, AllFilesRole, true);
        }
        QStringList listed;
        const QStringList pending = host_.Pending();
        const auto addFile = [&](const QString& path, QString problem) {
            // Only absolute paths to existing regular files, each once: a row whose file is gone
            // gets no file item, and a path both in the table and refused keeps the problem from
            // its first call.
            if (!path.startsWith(QLatin1Char('/')) || !QFileInfo(path).isFile() ||
                listed.contains(path))
                return;
            listed.append(path);
            const bool waiting = pending.contains(path);
            // A pending file shows the waiting text and reload icon in place of any other problem.
            if (waiting)
                problem = QStringLiteral("Nástroje modulu sa ešte zisťujú.");
            const moduleinfo::VersionTexts texts =
                moduleinfo::readVersionTexts(QFile::encodeName(path).toStdString());
            auto* item = new QTreeWidgetItem(moduleFiles_, {path, versionText(texts, "FileVersion"),
                                                            versionText(texts, "LegalCopyright")});
            if (!problem.isEmpty()) {
                item->setData(0, ProblemRole, problem);
                item->setIcon(0, style()->standardIcon(waiting ? QStyle::SP_BrowserReload
                                                               : QStyle::SP_MessageBoxWarning));
                for (int column = 0; column < 3; ++column)
                    item->setToolTip(column, plainToolTip(problem));
            }
        };
        for (int row = 0; row < table.rowCount(); ++row) {
            const QString path = table.path(row);
            // A table row's file gets the host's refusal reason if there is one, else what
            // moduletrust finds against the file now, such as other users being able to write it;
            // an empty result leaves the item without a problem.
            addFile(path, host_.Refused().value(path, moduletrust::UntrustedReason(path)));
        }
        // Then the files not installed yet: those being listed, those refused.
        for (const QString& path : pending)
            addFile(path, QString());
        for (auto it = host_.Refused().cbegin(); it != host_.Refused().cend(); ++it)
            addFile(it.key(), it.value());
    } catch (...) {
        // The list keeps what it has so far.
        warnCaught(Q_FUNC_INFO);
    }
}

void TToolsF::listOperationsOfSelectedFile() {
    // setCheckState on items already in the tree emits itemChanged; blocked here, listing never
    // writes a flag back to the table.
    const QSignalBlocker block(operations_);
    operations_->clear();
    operationIcons_ = ImageList();
    fileProblem_->clear();
    const QList<QTreeWidgetItem*> selected = moduleFiles_->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem* file = selected.first();
    const bool all = file->data(0, AllFilesRole).toBool();
    fileProblem_->setText(file->data(0, ProblemRole).toString());
    const ModuleTable table(table_);
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString path = table.path(row);
        // Rows are matched by exact path text; for the all-files item every row is listed,
        // including rows whose file no longer exists.
        if (!all && path != file->text(0))
            continue;
        auto* item = new QTreeWidgetItem(operations_, {table.cell(row, ModuleTable::ProcTitle),
                                                       table.cell(row, ModuleTable::Version),
                                                       table.cell(row, ModuleTable::Description),
                                                       QString::number(row)});
        item->setTextAlignment(1, Qt::AlignCenter);
        // On success the icon just added is the last one in operationIcons_, so only operations
        // with an icon add to it: five rows with three icons give a count of 3.
        if (TF1::GetOthersIcon(path, table.iconIndex(row), Qt::white, operationIcons_))
            item->setIcon(0, operationIcons_.icon(operationIcons_.count() - 1));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, table.enabled(row) ? Qt::Checked : Qt::Unchecked);
    }
}

void TToolsF::storeTick(QTreeWidgetItem* item) {
    bool ok = false;
    const int row = item ? item->text(RowColumn).toInt(&ok) : -1;
    // A null item or a cell that is not a number leaves the table untouched.
    if (!ok)
        return;
    ModuleTable table(table_);
    table.setEnabled(row, item->checkState(0) == Qt::Checked);
}

QString TToolsF::lastFolder() const {
    Registry registry(Registry::Root::CurrentUser);
    // With no stored key the result is empty and addModuleFile keeps the dialog's current folder.
    if (!registry.openKeyReadOnly(kLastFolderKey))
        return QString();
    return registry.readString(QString());
}

void TToolsF::keepLastFolder(const QString& folder) const {
    // Best effort: a registry that cannot be written only costs the folder next time.
    try {
        Registry registry(Registry::Root::CurrentUser);
        if (registry.openKey(kLastFolderKey, true))
            registry.writeString(QString(), folder);
    } catch (const RegistryError&) {
        // Only RegistryError is caught here; any other exception leaves the method.
        warnCaught(Q_FUNC_INFO);
    }
}

void TToolsF::addModuleFile() {
    const QString folder = lastFolder();
    // The stored folder is used only while it still exists as a directory.
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        openDialog_->setDirectory(folder);
    if (openDialog_->exec() != QDialog::Accepted)
        return;
    // value(0) gives an empty string when nothing was selected, which ends here.
    const QString path = openDialog_->selectedFiles().value(0);
    if (path.isEmpty())
        return;
    // The folder is kept before installing, so it is remembered even when the file turns out to be
    // no module.
    keepLastFolder(QFileInfo(path).absolutePath());
    UpdateModuls({path});
}

void TToolsF::removeSelectedFile() {
    const QList<QTreeWidgetItem*> selected = moduleFiles_->selectedItems();
    // Nothing selected means nothing to do.
    if (selected.size() != 1)
        return;
    const unsigned question =
        platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2;
    if (selected.first()->data(0, AllFilesRole).toBool()) {
        if (platform::messageBox(QStringLiteral("Naozaj chcete vymazat všetky moduly?"),
                                 QStringLiteral("Moduly"), question, this) != platform::IDYES)
            return;
        // Removing all deletes no file, even in the module folder; like every edit here it stays
        // in memory until OK, and Cancel reloads the rows.
        table_.ClearTable();
        host_.ForgetAll();
        listModuleFiles();
        return;
    }
    const QString path = selected.first()->text(0);
    if (platform::messageBox(QStringLiteral("Naozaj chcete vymazat označený modul?"),
                             QStringLiteral("Moduly"), question, this) != platform::IDYES)
        return;
    // A file in the module folder is deleted after a second warning; its rows are removed either
    // way.
    if (inModuleFolder(path, programDir_)) {
        if (platform::messageBox(
                QStringLiteral("Pretože sa súbor nachádza v priečinku, z ktorého sa nástroje\r"
                               "inštalujú automaticky, bude vymazaný aj z tohto priečinka.\r\r"
                               "Naozaj chcete súbor vymazať? "),
                QStringLiteral("Upozornenie"), platform::MB_YESNO | platform::MB_ICONWARNING,
                this) != platform::IDYES)
            return;
        QFile::remove(path);
    }
    ModuleTable table(table_);
    // Every row with this path goes; the host forgets the file, so it is neither pending nor
    // refused in the rebuilt list.
    table.removeRowsOf(path);
    host_.Forget(path);
    listModuleFiles();
}

void TToolsF::saveAndClose() {
    // A failed save is reported by saveTable and the dialog closes anyway.
    saveTable();
    accept();
}

void TToolsF::reloadAndClose() {
    try {
        // A failure to read the file is reported, and the dialog closes with reject either way.
        table_.LoadTable();
    } catch (const DnArrayIoError&) {
        warnCaught(Q_FUNC_INFO);
    }
    reject();
}

void TToolsF::keyPressEvent(QKeyEvent* event) {
    // Esc is the Cancel button (the close box alone keeps the changes in memory).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The button's click runs reloadAndClose, the same way out as Cancel.
        cancelButton_->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
