#include "folder/FolderTreeView.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

template <class Handle> void FolderTreeView::handleInput(Handle handle, bool report) {
    ++inputDepth_;
    handle();
    --inputDepth_;
    // A double click hands its press to mousePressEvent: only the outer handling reports.
    if (inputDepth_ == 0 && report && std::exchange(movedByInput_, false))
        emit folderChosen();
}

void FolderTreeView::mousePressEvent(QMouseEvent* event) {
    handleInput([&] { QTreeView::mousePressEvent(event); }, true);
}

// With the button held the current folder follows the pointer; the folder where the button is
// let go is the one chosen, not every folder passed on the way.
void FolderTreeView::mouseMoveEvent(QMouseEvent* event) {
    handleInput([&] { QTreeView::mouseMoveEvent(event); }, false);
}

void FolderTreeView::mouseReleaseEvent(QMouseEvent* event) {
    handleInput([&] { QTreeView::mouseReleaseEvent(event); }, true);
}

void FolderTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    handleInput([&] { QTreeView::mouseDoubleClickEvent(event); }, true);
}

void FolderTreeView::keyPressEvent(QKeyEvent* event) {
    handleInput([&] { QTreeView::keyPressEvent(event); }, true);
}

void FolderTreeView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTreeView::currentChanged(current, previous);
    if (inputDepth_ > 0)
        movedByInput_ = true;
}
