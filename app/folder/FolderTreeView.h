#pragma once

#include <QTreeView>

// The folder panel's tree. It tells when the user's own input (a click, a key, a drag of the
// pressed button over the folders) has moved it to another folder, and only once the view has
// finished handling that input: the folder chosen starts a search that lets the program process
// pending messages, and a view still inside its mouse press would go on to select the row that
// then lies under the pointer, after rows landed above it meanwhile. Moves the program makes
// (choosing the stored folder, a model read again, a folder taken away) are not reported.
class FolderTreeView : public QTreeView {
    Q_OBJECT

public:
    using QTreeView::QTreeView;

signals:
    // The current folder is one the user moved to.
    void folderChosen();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    // Runs the view's own handling of one input; reports a move at its end when report is set.
    template <class Handle> void handleInput(Handle handle, bool report);

    int inputDepth_ = 0;
    bool movedByInput_ = false;
};
