// The main window's commands on the list as a whole: searching, emptying, reloading, sorting,
// playing a line, and files dropped from the file manager. Part of TF1 (TF1.h).

#include "mainwindow/TF1.h"

#include "program/Program.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QListView>
#include <QShortcut>
#include <QTimer>
#include <QTreeView>

#include <utility>

void TF1::FindXExecute() {
    if (!searchWindow_)
        return;
    const Settings& settings = program_.settings();
    if (!searchWindow_->Execute(settings.option(Setting::HiddenFiles),
                                settings.option(Setting::HiddenFolders),
                                settings.option(Setting::SubFolders), program_.currentFolder()))
        return; // refused: another search, load or notice runs, and the list is theirs
    UpdateSearchView();
    // The automatic sort has run already: the search window's end of the load does it with
    // the same settings, and sorting a sorted list again would change nothing.
}

void TF1::DelListXExecute() {
    if (list_.busy())
        return;
    SetReady(false);
    list_.clearList();
    SetReady(true);
    UpdateSearchView();
}

void TF1::ReFreshXExecute() {
    if (list_.busy() || !searchWindow_)
        return;
    searchWindow_->LoadDataMP3(0, listView_->model()->entryCount() - 1);
    UpdateSearchView();
}

void TF1::lviewColumnClick(int column) {
    if (column < 0 || column >= listView_->model()->columnTotal())
        return;
    list_.sortBy(column);
    scrollToFirstSelected();
}

void TF1::SortList() {
    // The tag panel's line follows its file through the reordering (the list keeps it), so it
    // is not taken from the selection here.
    list_.sortAgain();
    scrollToFirstSelected();
}

void TF1::scrollToFirstSelected() {
    const int line = listView_->firstSelected();
    auto* view = qobject_cast<QAbstractItemView*>(listView_->currentView());
    if (line < 0 || !view)
        return;
    const QModelIndex index = listView_->model()->index(line, 0);
    const QRect place = view->visualRect(index);
    if (!view->viewport()->rect().contains(place.topLeft()))
        view->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TF1::lviewDblClick() {
    if (listView_->selectedCount() > 0 && playAction_->isEnabled())
        playAction_->trigger(); // plays the first selected line
}

void TF1::PlayXExecute() {
    const int line = listView_->firstSelected();
    if (line >= 0 && player_)
        player_->Execute(listView_->model()->fileNameOf(line));
}

void TF1::lviewKeyPress(int key) {
    // Enter reaches the list as its activation (lviewDblClick).
    if (key != Qt::Key_Space)
        return;
    if (TagView* view = tagView())
        view->FocusFirstField();
}

namespace {

// Hands the list's keys that type a character to TF1::lviewKeyPress and lets the list have them
// too.
class ListKeys : public QObject {
public:
    explicit ListKeys(TF1* window) : QObject(window), window_(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->text().size() == 1)
                window_->lviewKeyPress(key->key());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TF1* window_;
};

} // namespace

void TF1::installListKeys() {
    auto* keys = new ListKeys(this);
    listView_->reportView()->installEventFilter(keys);
    listView_->iconView()->installEventFilter(keys);
}

void TF1::DropFlListDrop(const QStringList& files) {
    if (list_.busy() || (fileJobs_ && fileJobs_->JobRunning()))
        return;
    list_.drop(files, program_.settings().option(Setting::DropDeletesPrevious));
    UpdateSearchView();
}

void TF1::EnableListCommands() {
    if (!list_.busy())
        return; // lviewCustomDraw has set them by the lines and the selection
    for (QAction* action : {clearListAction_, reloadAction_, findAction_, settingsAction_,
                            listSettingsAction_, refreshAllAction_, copyAction_, moveAction_,
                            deleteAction_, renameAction_, copyHereAction_, moveHereAction_})
        action->setEnabled(false);
}

void TF1::listBusyChanged(bool busy) {
    stopSearchKey_->setEnabled(busy);
    if (busy) {
        EnableListCommands();
        return;
    }
    for (QAction* action : {findAction_, settingsAction_, listSettingsAction_, refreshAllAction_,
                            copyHereAction_, moveHereAction_})
        action->setEnabled(true);
    lviewCustomDraw();
    ClosePendingWhenIdle();
}

void TF1::ClosePendingWhenIdle() {
    if (!closePending_)
        return;
    // Closes once the operation's own code has unwound; CloseWhenIdle looks again then.
    QTimer::singleShot(0, this, [this] {
        if (std::exchange(closePending_, false))
            close();
    });
}

bool TF1::CloseWhenIdle() {
    const bool listBusy = list_.busy();
    // A file job runs below this close on the stack: the window and the list it reports to
    // must outlive it.
    const bool jobRunning = fileJobs_ && fileJobs_->JobRunning();
    if (!listBusy && !jobRunning)
        return false;
    closePending_ = true;
    if (listBusy) {
        list_.stopAll();
        if (searchWindow_)
            searchWindow_->StopAll();
    }
    if (jobRunning)
        fileJobs_->CancelJobs();
    return true;
}
