// The main window's commands on the list as a whole: searching, emptying, reloading, sorting,
// playing a line, and applying a notice of changed files. Part of TF1 (TF1.h).

#include "mainwindow/TF1.h"

#include "list/ChangeNotice.h"
#include "list/ListComparer.h"
#include "mainwindow/LiveSettings.h"
#include "state/MainState.h"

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
    if (!searchWindow_->Execute(setting(LiveOption::HiddenFiles),
                                setting(LiveOption::HiddenFolders), setting(LiveOption::SubFolders),
                                CurrentDir))
        return; // refused: another search, load or notice runs, and the list is theirs
    UpdateSearchView();
    // The automatic sort has run already: the search window's end of the load does it with
    // the same settings, and sorting a sorted list again would change nothing.
}

void TF1::DelListXExecute() {
    if (ListChangeRefused())
        return;
    SetReady(false);
    session_->clearList();
    SetReady(true);
    UpdateSearchView();
}

void TF1::ReFreshXExecute() {
    if (ListChangeRefused() || !searchWindow_)
        return;
    searchWindow_->LoadDataMP3(0, lview->model()->entryCount() - 1);
    UpdateSearchView();
}

void TF1::lviewColumnClick(int column) {
    if (column < 0 || column >= lview->model()->columnTotal())
        return;
    SortColumn = column;
    SortList();
}

void TF1::SortList() {
    // SelectedLine follows the tag panel's file through the reordering (the model reports the
    // layout change), so it is not taken from the selection here.
    session_->sortBy(SortColumn);
    scrollToFirstSelected();
}

int TF1::lviewCompare(int line1, int line2) const {
    return ListComparer(*lview->model(), SortColumn).compare(line1, line2);
}

void TF1::scrollToFirstSelected() {
    const int line = lview->firstSelected();
    auto* view = qobject_cast<QAbstractItemView*>(lview->currentView());
    if (line < 0 || !view)
        return;
    const QModelIndex index = lview->model()->index(line, 0);
    const QRect place = view->visualRect(index);
    if (!view->viewport()->rect().contains(place.topLeft()))
        view->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

void TF1::lviewDblClick() {
    if (lview->selectedCount() > 0 && PlayX->isEnabled())
        PlayX->trigger(); // plays the first selected line
}

void TF1::PlayXExecute() {
    const int line = lview->firstSelected();
    if (line >= 0 && player_)
        player_->Execute(GetFilename(line));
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
    lview->reportView()->installEventFilter(keys);
    lview->iconView()->installEventFilter(keys);
}

void TF1::UpdateFiles(const QString& files, const QString& newNames) {
    // The busy picture and the sort after an edit follow the session's notice (TF1.cpp).
    session_->applyNotice(ChangeNotice::Parse(files, newNames));
}

void TF1::EnableListCommands() {
    if (!ListChangeRefused())
        return; // lviewCustomDraw has set them by the lines and the selection
    for (QAction* action : {DelListX, ReFreshX, FindX, ConfigX, ViewConfX, RefreshMelX, CopyFLX,
                            RemoveFLX, DeleteFLX, RenameX, CopyNowX, RemoveNowX})
        action->setEnabled(false);
}

void TF1::listBusyChanged(bool busy) {
    StopSearchKey->setEnabled(busy);
    if (busy) {
        EnableListCommands();
        return;
    }
    for (QAction* action : {FindX, ConfigX, ViewConfX, RefreshMelX, CopyNowX, RemoveNowX})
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
    const bool listBusy = ListChangeRefused();
    // A file job runs below this close on the stack: the window and the list it reports to
    // must outlive it.
    const bool jobRunning = fileJobs_ && fileJobs_->JobRunning();
    if (!listBusy && !jobRunning)
        return false;
    closePending_ = true;
    if (listBusy) {
        session_->stopAll();
        if (searchWindow_)
            searchWindow_->StopAll();
    }
    if (jobRunning)
        fileJobs_->CancelJobs();
    return true;
}

bool ListChangeRefused() {
    return F1 && F1->listSession().busy();
}
