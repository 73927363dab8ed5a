#pragma once

#include <QFileSystemModel>
#include <QPersistentModelIndex>

class QTreeView;
class Settings;

// The model of the folder trees of the folder panel and the folder picker: every folder from
// "/", nothing else; hidden folders while the search settings enter them. No folder is renamed
// through the tree but the one just made with "Nový priečinok", whose name the user types in
// place.
class FolderTreeModel : public QFileSystemModel {
    Q_OBJECT

public:
    static inline const QString kNewFolderName = QStringLiteral("Nový priečinok");

    // Hidden folders shown as the settings say, from the start.
    explicit FolderTreeModel(const Settings& settings, QObject* parent = nullptr);

    // Shows or hides hidden folders as the search settings say now.
    void followHiddenFolderSetting();

    // Makes a folder of a free name ("Nový priečinok", then "Nový priečinok (2)"...) under
    // parent and gives its node; an invalid node and the system's reason when it cannot.
    QModelIndex makeNewFolder(const QModelIndex& parent, QString* reason);
    // The first name of that row not taken in folder (by anything, a dangling link included).
    static QString freeNewFolderName(const QString& folder);

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Renames the folder just made; an unusable or taken name is refused with a box.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    const Settings& settings_;
    QPersistentModelIndex newFolder_;
};

// The model reads folders from its own thread and inserts and sorts their rows later, so rows
// landing above the folder the tree opened on push it out of view. The tree follows its current
// folder through those changes until the user scrolls, clicks or types in it.
void keepCurrentFolderInView(QTreeView* tree, QFileSystemModel* model);

// "Nový priečinok" of a tree's context menu: makes a new folder under parent (a node of the
// tree, whose model is a FolderTreeModel), opens it, optionally makes it the current folder,
// and opens its name for editing. A failure is shown in a box.
void makeNewFolderInTree(QTreeView* tree, const QModelIndex& parent, bool makeCurrent);
