#include "filecommands/TPathDlgF.h"

#include "folder/FolderTreeModel.h"
#include "list/DisplayText.h"

#include "MessageBox.h"
#include "PathBytes.h"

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
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kShownPathLength = 50;

} // namespace

TPathDlgF::TPathDlgF(const Settings& settings, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PathDlgF"));
    setWindowTitle(QStringLiteral("Otvoriť"));
    setModal(true);

    shownFolder_ = new QLineEdit(this);
    shownFolder_->setObjectName(QStringLiteral("ShowPath"));
    shownFolder_->installEventFilter(this);
    connect(shownFolder_, &QLineEdit::textEdited, this, &TPathDlgF::folderTyped);

    treeModel_ = new FolderTreeModel(settings, this);
    treeModel_->setObjectName(QStringLiteral("PathModel"));

    tree_ = new QTreeView(this);
    tree_->setObjectName(QStringLiteral("Path"));
    tree_->setModel(treeModel_);
    for (int column = 1; column < treeModel_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tree_->setDragEnabled(false);
    // The selection stays visible while the buttons have the focus.
    QPalette palette = tree_->palette();
    for (auto role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    tree_->setPalette(palette);
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TPathDlgF::showChosenFolder);
    keepCurrentFolderInView(tree_, treeModel_);
    // The folder just made keeps the choice through its renaming, and through the model's
    // reading of its parent again a moment later (which takes its row away and back).
    connect(treeModel_, &QFileSystemModel::fileRenamed, this,
            [this](const QString& folder, const QString&, const QString& name) {
                renamed_ = QDir(folder).filePath(name);
                renamedUntil_.setRemainingTime(kRenamedHold);
                selectFolder(renamed_);
                // The node may be the current one already, under its new name.
                showChosenFolder();
            });
    const auto holdRenamed = [this] {
        if (!renamed_.isEmpty() && !renamedUntil_.hasExpired() &&
            SelectedFolder() != renamed_ + QLatin1Char('/'))
            selectFolder(renamed_);
    };
    connect(treeModel_, &QAbstractItemModel::rowsInserted, this, holdRenamed);
    connect(treeModel_, &QAbstractItemModel::rowsRemoved, this, holdRenamed);
    connect(treeModel_, &QAbstractItemModel::layoutChanged, this, holdRenamed);
    connect(tree_, &QAbstractItemView::pressed, this, [this] {
        renamed_.clear();
        // A click in the tree chooses there, also on the folder chosen already.
        typed_ = false;
        showChosenFolder();
    });

    // The tree's menu: "Nový priečinok", a new folder under the one clicked, made the choice.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PathMenu"));
    QAction* newFolder = menu->addAction(FolderTreeModel::kNewFolderName);
    newFolder->setObjectName(QStringLiteral("NewFolderItem"));
    tree_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tree_, &QWidget::customContextMenuRequested, this,
            [this, menu, newFolder](const QPoint& at) {
                QModelIndex node = tree_->indexAt(at);
                if (!node.isValid())
                    node = tree_->currentIndex();
                newFolder->setEnabled(node.isValid());
                menuNode_ = node;
                menu->popup(tree_->viewport()->mapToGlobal(at));
            });
    connect(newFolder, &QAction::triggered, this,
            [this] { makeNewFolderInTree(tree_, menuNode_, true); });

    okButton_ = new QPushButton(QStringLiteral("&OK"), this);
    okButton_->setObjectName(QStringLiteral("Okbtn"));
    okButton_->setDefault(true);
    connect(okButton_, &QPushButton::clicked, this, &TPathDlgF::acceptWithOk);
    auto* cancelButton = new QPushButton(QStringLiteral("&Zrušiť"), this);
    cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(shownFolder_);
    layout->addWidget(tree_, 1);
    layout->addLayout(buttons);
    resize(320, 380);
    showChosenFolder();
}

bool TPathDlgF::Execute(QString& folder) {
    okPressed_ = false;
    typed_ = false;
    renamed_.clear();
    treeModel_->followHiddenFolderSetting();
    selectFolder(folder);
    // The keyboard starts in the folder field, its whole text selected: a folder typed at once
    // replaces it. In the tree the same keys would search its names ("/" choosing the root),
    // and Enter would take the folder they came to.
    shownFolder_->setFocus();
    showChosenFolder();
    if (const QScreen* screen =
            parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    exec();
    folder = okPressed_ ? taken_ : SelectedFolder();
    return okPressed_;
}

QString TPathDlgF::SelectedFolder() const {
    const QModelIndex current = tree_->currentIndex();
    const QString path = current.isValid() ? treeModel_->filePath(current) : QString();
    if (path.isEmpty())
        return {};
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

void TPathDlgF::showChosenFolder() {
    if (typed_ && shownFolder_->hasFocus())
        return;
    typed_ = false;
    const QString folder = SelectedFolder();
    shownFolder_->setText(shownFolder_->hasFocus() ? folder
                                                   : ShortenPath(kShownPathLength, folder));
    // Without a folder there is nothing to pick.
    okButton_->setEnabled(!folder.isEmpty());
}

void TPathDlgF::folderTyped() {
    typed_ = true;
    okButton_->setEnabled(!shownFolder_->text().trimmed().isEmpty());
}

bool TPathDlgF::eventFilter(QObject* watched, QEvent* event) {
    if (watched == shownFolder_ && !typed_) {
        if (event->type() == QEvent::FocusIn) {
            // A shortened path cannot be edited: the whole one, selected, to change or replace.
            // Selected at once for the keys that follow, and again after a click, which puts
            // the cursor where it hit; not over what the user has typed meanwhile.
            shownFolder_->setText(SelectedFolder());
            shownFolder_->selectAll();
            QTimer::singleShot(0, shownFolder_, [this] {
                if (!typed_)
                    shownFolder_->selectAll();
            });
        } else if (event->type() == QEvent::FocusOut) {
            shownFolder_->setText(ShortenPath(kShownPathLength, SelectedFolder()));
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString TPathDlgF::typedFolder() const {
    QString typed = shownFolder_->text().trimmed();
    if (typed == QLatin1String("~") || typed.startsWith(QLatin1String("~/")))
        typed = QDir::homePath() + typed.mid(1);
    const QString base = SelectedFolder();
    if (QDir::isRelativePath(typed) && base.isEmpty())
        return {};
    const QString path = QDir::cleanPath(QDir(base).filePath(typed));
    if (!platform::isDir(path))
        return {};
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

void TPathDlgF::keyPressEvent(QKeyEvent* event) {
    // Enter and Esc in the name of a new folder end its editing, not the dialog.
    const int key = event->key();
    const QWidget* focus = focusWidget();
    if (focus && tree_->viewport()->isAncestorOf(focus) &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TPathDlgF::acceptWithOk() {
    if (!typed_) {
        taken_ = SelectedFolder();
    } else {
        taken_ = typedFolder();
        if (taken_.isEmpty()) {
            platform::messageBox(
                QStringLiteral("Priečinok %1 neexistuje.").arg(shownFolder_->text().trimmed()),
                windowTitle(), platform::MB_OK | platform::MB_ICONERROR, this);
            shownFolder_->setFocus();
            shownFolder_->selectAll();
            return;
        }
        // The tree shows where the files go (a hidden folder it does not list stays unshown).
        selectFolder(taken_);
    }
    okPressed_ = true;
    accept();
}

void TPathDlgF::selectFolder(const QString& folder) {
    // A folder that is gone (or none yet) leaves the tree on its last choice.
    const QFileInfo info(folder);
    if (!info.isDir())
        return;
    const QModelIndex index = treeModel_->index(info.absoluteFilePath());
    if (!index.isValid())
        return;
    for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
        tree_->expand(parent);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}
