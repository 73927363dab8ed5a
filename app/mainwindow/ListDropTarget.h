#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class FileListView;
class QDropEvent;

// The file list as the target of files dragged from the file manager (text/uri-list of local
// files): the views' viewports, where a drop lands, offer a copy while the list takes drops
// (the rule given) and the drag brings local paths. A drop reports the files it brings once it
// has been answered, so the file manager is not kept waiting for their load.
class ListDropTarget : public QObject {
    Q_OBJECT

public:
    ListDropTarget(FileListView& list, std::function<bool()> takesDrops);

signals:
    // The files (not folders) the drop named, in its order.
    void dropped(const QStringList& files);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takes(const QDropEvent& drop) const;

    std::function<bool()> takesDrops_;
};
