#pragma once

class QFileSystemModel;
class QObject;
class QTreeView;

// The folder trees of the folder panel and the folder picker: every folder from "/", nothing
// else, never renamed through the tree.
QFileSystemModel* newFolderTreeModel(QObject* parent);

// The model reads folders from its own thread and inserts and sorts their rows later, so rows
// landing above the folder the tree opened on push it out of view. The tree follows its current
// folder through those changes until the user scrolls, clicks or types in it.
void keepCurrentFolderInView(QTreeView* tree, QFileSystemModel* model);
