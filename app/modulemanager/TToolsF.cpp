#include "modulemanager/TToolsF.h"

#include "mainwindow/PlainText.h"
#include "mainwindow/TF1.h"
#include "modules/ModuleTable.h"
#include "modules/ModuleTrust.h"
#include "state/MainState.h"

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

TToolsF* ToolsF = nullptr;

const QString TToolsF::AllFiles = QStringLiteral("[Všetky súbory]");

namespace {

// The file list's item data: the "[Všetky súbory]" item, and why a file is not loaded.
constexpr int AllFilesRole = Qt::UserRole;
constexpr int ProblemRole = Qt::UserRole + 1;

const QString kLastFolderKey = QStringLiteral("\\Software\\Default\\Last folder");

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

QString versionText(const moduleinfo::VersionTexts& texts, const char* key) {
    return QString::fromStdString(texts.value(key));
}

// The module folder beside the program, whatever way the path names it.
bool inModuleFolder(const QString& path) {
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    const QString modules = QFileInfo(ProgramDir + QStringLiteral("Moduls")).canonicalFilePath();
    return !folder.isEmpty() && folder == modules;
}

} // namespace

TToolsF::TToolsF(TF1* mainWindow)
    : QDialog(mainWindow), main_(mainWindow), host_(*mainWindow->moduleTable()) {
    ToolsF = this;
    setObjectName(QStringLiteral("ToolsF"));
    setWindowTitle(QStringLiteral("Pridať alebo odobrať nástroje"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    buildWindow();
    main_->SetModuleManager(this);
    FormCreate();
}

TToolsF::~TToolsF() {
    if (F1 == main_ && main_)
        main_->Detach(static_cast<ModuleManager*>(this));
    if (ToolsF == this)
        ToolsF = nullptr;
}

void TToolsF::buildWindow() {
    fileview =
        listView(QStringLiteral("fileview"), {QStringLiteral("Názov súboru"),
                                              QStringLiteral("Verzia"), QStringLiteral("Autor")});
    fileview->setSelectionMode(QAbstractItemView::SingleSelection);
    fileview->setColumnWidth(0, 286);
    fileview->setColumnWidth(1, 80);
    connect(fileview, &QTreeWidget::itemSelectionChanged, this, &TToolsF::fileviewSelectItem);

    AddBtn = new QPushButton(QStringLiteral("Pridať"));
    AddBtn->setObjectName(QStringLiteral("AddBtn"));
    AddBtn->setAutoDefault(false);
    connect(AddBtn, &QPushButton::clicked, this, &TToolsF::AddBtnClick);
    DelBtn = new QPushButton(QStringLiteral("Odobrať"));
    DelBtn->setObjectName(QStringLiteral("DelBtn"));
    DelBtn->setAutoDefault(false);
    connect(DelBtn, &QPushButton::clicked, this, &TToolsF::DelBtnClick);
    FileProblem = new QLabel;
    FileProblem->setObjectName(QStringLiteral("FileProblem"));
    FileProblem->setTextFormat(Qt::PlainText);
    FileProblem->setWordWrap(true);
    FileProblem->setStyleSheet(QStringLiteral("color: #a40000;"));

    auto* files = new QGroupBox(QStringLiteral("Súbory"));
    auto* filesLayout = new QVBoxLayout(files);
    filesLayout->addWidget(fileview);
    auto* fileButtons = new QHBoxLayout;
    fileButtons->addWidget(AddBtn);
    fileButtons->addWidget(DelBtn);
    fileButtons->addWidget(FileProblem, 1);
    filesLayout->addLayout(fileButtons);

    modulsview =
        listView(QStringLiteral("modulsview"), {QStringLiteral("Nástroj"), QStringLiteral("Verzia"),
                                                QStringLiteral("Popis"), QString()});
    modulsview->setSelectionMode(QAbstractItemView::ExtendedSelection);
    modulsview->setIconSize(QSize(16, 16));
    modulsview->setColumnWidth(0, 200);
    modulsview->setColumnWidth(1, 60);
    modulsview->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    // The row number stays in the item, out of sight; "Popis" fills the width.
    modulsview->setColumnHidden(RowColumn, true);
    modulsview->header()->setStretchLastSection(false);
    modulsview->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    connect(modulsview, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { modulsviewChange(item); });

    auto* tools = new QGroupBox(QStringLiteral("Nástroje"));
    auto* toolsLayout = new QVBoxLayout(tools);
    toolsLayout->addWidget(modulsview);

    BitBtn3 = new QPushButton(QStringLiteral("OK"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setDefault(true);
    connect(BitBtn3, &QPushButton::clicked, this, &TToolsF::BitBtn3Click);
    CancelBtn = new QPushButton(QStringLiteral("Zrušiť"));
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    CancelBtn->setAutoDefault(false);
    connect(CancelBtn, &QPushButton::clicked, this, &TToolsF::CancelBtnClick);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn3);
    buttons->addWidget(CancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(files, 1);
    layout->addWidget(tools, 1);
    layout->addLayout(buttons);
    setFixedSize(656, 460);

    OD = new QFileDialog(this);
    OD->setObjectName(QStringLiteral("OD"));
    OD->setFileMode(QFileDialog::ExistingFile);
    OD->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt's own dialog, the same on every desktop.
    OD->setOption(QFileDialog::DontUseNativeDialog);
    OD->setNameFilters(
        {QStringLiteral("Modul pre Melvora (*.mdm)"), QStringLiteral("Všetky súbory (*)")});
}

void TToolsF::FormCreate() {
    UpdateAll();
    main_->MenuTool();
}

// ---------------------------------------------------------------------------------------------
// Installation and running

void TToolsF::UpdateAll() {
    host_.InstallAll(ProgramDir);
    LoadToolFile();
    saveTable();
}

void TToolsF::UpdateModuls(const QStringList& paths) {
    host_.Install(paths);
    LoadToolFile();
    saveTable();
}

void TToolsF::saveTable() {
    try {
        main_->moduleTable()->SaveTable();
    } catch (...) {
        Application::reportCurrentException();
    }
}

void TToolsF::RunModul(int row, const QString& files) {
    const ModuleHost::Outcome outcome = host_.Run(row, files, this);
    if (outcome.kind != ModuleHost::Outcome::Failed)
        return;
    QString text = QStringLiteral("Modul sa nedá spustiť. Kontaktujte autora modulu.");
    if (!outcome.reason.isEmpty())
        text += QStringLiteral("\r\r") + outcome.reason;
    platform::messageBox(text, QStringLiteral("Spustenie modulu"),
                         platform::MB_OK | platform::MB_ICONERROR, this);
}

// ---------------------------------------------------------------------------------------------
// The window

void TToolsF::Execute() {
    LoadToolFile();
    if (const QScreen* screen = main_->screen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
}

void TToolsF::LoadToolFile() {
    // The operation list names rows by number: after a change of the table it would name
    // others.
    fileview->clear();
    {
        const QSignalBlocker block(modulsview);
        modulsview->clear();
    }
    ModulsImg = ImageList();
    FileProblem->clear();
    try {
        const ModuleTable table(*main_->moduleTable());
        if (table.rowCount() > 0) {
            auto* all = new QTreeWidgetItem(fileview, {AllFiles});
            all->setData(0, AllFilesRole, true);
        }
        QStringList listed;
        const auto addFile = [&](const QString& path, const QString& problem) {
            if (!path.startsWith(QLatin1Char('/')) || !QFileInfo(path).isFile() ||
                listed.contains(path))
                return;
            listed.append(path);
            const moduleinfo::VersionTexts texts =
                moduleinfo::readVersionTexts(QFile::encodeName(path).toStdString());
            auto* item = new QTreeWidgetItem(fileview, {path, versionText(texts, "FileVersion"),
                                                        versionText(texts, "LegalCopyright")});
            if (!problem.isEmpty()) {
                item->setData(0, ProblemRole, problem);
                item->setIcon(0, style()->standardIcon(QStyle::SP_MessageBoxWarning));
                for (int column = 0; column < 3; ++column)
                    item->setToolTip(column, plainToolTip(problem));
            }
        };
        for (int row = 0; row < table.rowCount(); ++row) {
            const QString path = table.path(row);
            addFile(path, host_.Refused().value(path, moduletrust::UntrustedReason(path)));
        }
        for (auto it = host_.Refused().cbegin(); it != host_.Refused().cend(); ++it)
            addFile(it.key(), it.value());
    } catch (...) {
        // The list keeps what it has so far.
        warnCaught(Q_FUNC_INFO);
    }
}

void TToolsF::fileviewSelectItem() {
    const QSignalBlocker block(modulsview);
    modulsview->clear();
    ModulsImg = ImageList();
    FileProblem->clear();
    const QList<QTreeWidgetItem*> selected = fileview->selectedItems();
    if (selected.isEmpty())
        return;
    const QTreeWidgetItem* file = selected.first();
    const bool all = file->data(0, AllFilesRole).toBool();
    FileProblem->setText(file->data(0, ProblemRole).toString());
    const ModuleTable table(*main_->moduleTable());
    for (int row = 0; row < table.rowCount(); ++row) {
        const QString path = table.path(row);
        if (!all && path != file->text(0))
            continue;
        auto* item = new QTreeWidgetItem(modulsview, {table.cell(row, ModuleTable::ProcTitle),
                                                      table.cell(row, ModuleTable::Version),
                                                      table.cell(row, ModuleTable::Description),
                                                      QString::number(row)});
        item->setTextAlignment(1, Qt::AlignCenter);
        if (TF1::GetOthersIcon(path, table.iconIndex(row), Qt::white, ModulsImg))
            item->setIcon(0, ModulsImg.icon(ModulsImg.count() - 1));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, table.enabled(row) ? Qt::Checked : Qt::Unchecked);
    }
}

void TToolsF::modulsviewChange(QTreeWidgetItem* item) {
    bool ok = false;
    const int row = item ? item->text(RowColumn).toInt(&ok) : -1;
    if (!ok)
        return;
    ModuleTable table(*main_->moduleTable());
    table.setEnabled(row, item->checkState(0) == Qt::Checked);
}

QString TToolsF::lastFolder() const {
    Registry registry(Registry::Root::CurrentUser);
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
        warnCaught(Q_FUNC_INFO);
    }
}

void TToolsF::AddBtnClick() {
    const QString folder = lastFolder();
    if (!folder.isEmpty() && QFileInfo(folder).isDir())
        OD->setDirectory(folder);
    if (OD->exec() != QDialog::Accepted)
        return;
    const QString path = OD->selectedFiles().value(0);
    if (path.isEmpty())
        return;
    keepLastFolder(QFileInfo(path).absolutePath());
    UpdateModuls({path});
}

void TToolsF::DelBtnClick() {
    const QList<QTreeWidgetItem*> selected = fileview->selectedItems();
    if (selected.size() != 1)
        return;
    const unsigned question =
        platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2;
    if (selected.first()->data(0, AllFilesRole).toBool()) {
        if (platform::messageBox(QStringLiteral("Naozaj chcete vymazat všetky moduly?"),
                                 QStringLiteral("Moduly"), question, this) != platform::IDYES)
            return;
        main_->moduleTable()->ClearTable();
        host_.ForgetAll();
        LoadToolFile();
        return;
    }
    const QString path = selected.first()->text(0);
    if (platform::messageBox(QStringLiteral("Naozaj chcete vymazat označený modul?"),
                             QStringLiteral("Moduly"), question, this) != platform::IDYES)
        return;
    if (inModuleFolder(path)) {
        if (platform::messageBox(
                QStringLiteral("Pretože sa súbor nachádza v priečinku, z ktorého sa nástroje\r"
                               "inštalujú automaticky, bude vymazaný aj z tohto priečinka.\r\r"
                               "Naozaj chcete súbor vymazať? "),
                QStringLiteral("Upozornenie"), platform::MB_YESNO | platform::MB_ICONWARNING,
                this) != platform::IDYES)
            return;
        QFile::remove(path);
    }
    ModuleTable table(*main_->moduleTable());
    table.removeRowsOf(path);
    host_.Forget(path);
    LoadToolFile();
}

void TToolsF::BitBtn3Click() {
    saveTable();
    accept();
}

void TToolsF::CancelBtnClick() {
    try {
        main_->moduleTable()->LoadTable();
    } catch (const DnArrayIoError&) {
        warnCaught(Q_FUNC_INFO);
    }
    reject();
}

void TToolsF::keyPressEvent(QKeyEvent* event) {
    // Esc is the Cancel button (the close box alone keeps the changes in memory).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        CancelBtn->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
