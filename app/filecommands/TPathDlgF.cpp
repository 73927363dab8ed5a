#include "filecommands/TPathDlgF.h"

#include "folder/FolderTreeModel.h"
#include "list/DisplayText.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

TPathDlgF* PathDlgF = nullptr;

namespace {

constexpr int kShownPathLength = 50;

} // namespace

TPathDlgF::TPathDlgF(QWidget* parent) : QDialog(parent) {
    PathDlgF = this;
    setObjectName(QStringLiteral("PathDlgF"));
    setWindowTitle(QStringLiteral("Otvoriť"));
    setModal(true);

    ShowPath = new QLineEdit(this);
    ShowPath->setObjectName(QStringLiteral("ShowPath"));
    ShowPath->setReadOnly(true);

    PathModel = newFolderTreeModel(this);
    PathModel->setObjectName(QStringLiteral("PathModel"));

    Path = new QTreeView(this);
    Path->setObjectName(QStringLiteral("Path"));
    Path->setModel(PathModel);
    for (int column = 1; column < PathModel->columnCount(); ++column)
        Path->hideColumn(column);
    Path->setHeaderHidden(true);
    Path->setRootIsDecorated(true);
    Path->setSelectionMode(QAbstractItemView::SingleSelection);
    Path->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Path->setDragEnabled(false);
    // The selection stays visible while the buttons have the focus.
    QPalette palette = Path->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    Path->setPalette(palette);
    connect(Path->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TPathDlgF::PathChange);
    keepCurrentFolderInView(Path, PathModel);
    // The folder just made keeps the choice through its renaming, and through the model's
    // reading of its parent again a moment later (which takes its row away and back).
    connect(PathModel, &QFileSystemModel::fileRenamed, this,
            [this](const QString& folder, const QString&, const QString& name) {
                renamed_ = QDir(folder).filePath(name);
                renamedUntil_.setRemainingTime(kRenamedHold);
                selectFolder(renamed_);
                // The node may be the current one already, under its new name.
                PathChange();
            });
    const auto holdRenamed = [this] {
        if (!renamed_.isEmpty() && !renamedUntil_.hasExpired() &&
            SelectedFolder() != renamed_ + QLatin1Char('/'))
            selectFolder(renamed_);
    };
    connect(PathModel, &QAbstractItemModel::rowsInserted, this, holdRenamed);
    connect(PathModel, &QAbstractItemModel::rowsRemoved, this, holdRenamed);
    connect(PathModel, &QAbstractItemModel::layoutChanged, this, holdRenamed);
    connect(Path, &QAbstractItemView::pressed, this, [this] { renamed_.clear(); });

    PathMenu = new QMenu(this);
    PathMenu->setObjectName(QStringLiteral("PathMenu"));
    QAction* newFolder = PathMenu->addAction(FolderTreeModel::kNewFolderName);
    newFolder->setObjectName(QStringLiteral("NewFolderItem"));
    Path->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Path, &QWidget::customContextMenuRequested, this, [this, newFolder](const QPoint& at) {
        QModelIndex node = Path->indexAt(at);
        if (!node.isValid())
            node = Path->currentIndex();
        newFolder->setEnabled(node.isValid());
        menuNode_ = node;
        PathMenu->popup(Path->viewport()->mapToGlobal(at));
    });
    connect(newFolder, &QAction::triggered, this,
            [this] { makeNewFolderInTree(Path, menuNode_, true); });

    Okbtn = new QPushButton(QStringLiteral("&OK"), this);
    Okbtn->setObjectName(QStringLiteral("Okbtn"));
    Okbtn->setDefault(true);
    connect(Okbtn, &QPushButton::clicked, this, &TPathDlgF::OkbtnClick);
    CancelBtn = new QPushButton(QStringLiteral("&Zrušiť"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Okbtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ShowPath);
    layout->addWidget(Path, 1);
    layout->addLayout(buttons);
    resize(320, 380);
    PathChange();
}

TPathDlgF::~TPathDlgF() {
    if (PathDlgF == this)
        PathDlgF = nullptr;
}

bool TPathDlgF::Execute(QString& folder) {
    okPressed_ = false;
    renamed_.clear();
    PathModel->followHiddenFolderSetting();
    selectFolder(folder);
    Path->setFocus();
    if (const QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
    folder = SelectedFolder();
    return okPressed_;
}

QString TPathDlgF::SelectedFolder() const {
    const QModelIndex current = Path->currentIndex();
    const QString path = current.isValid() ? PathModel->filePath(current) : QString();
    if (path.isEmpty())
        return {};
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

void TPathDlgF::PathChange() {
    const QString folder = SelectedFolder();
    ShowPath->setText(ShortenPath(kShownPathLength, folder));
    // Without a folder there is nothing to pick.
    Okbtn->setEnabled(!folder.isEmpty());
}

void TPathDlgF::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc in the name of a new folder end its editing, not the dialog.
    const int key = event->key();
    const QWidget* focus = focusWidget();
    if (focus && Path->viewport()->isAncestorOf(focus) &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPathDlgF::OkbtnClick() {
    okPressed_ = true;
    accept();
}

void TPathDlgF::selectFolder(const QString& folder) {
    // A folder that is gone (or none yet) leaves the tree on its last choice.
    const QFileInfo info(folder);
    if (!info.isDir())
        return;
    const QModelIndex index = PathModel->index(info.absoluteFilePath());
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        Path->expand(parent);
    Path->setCurrentIndex(index);
    Path->scrollTo(index);
}
