#include "list/ListSession.h"

#include "list/FileRename.h"
#include "list/ListComparer.h"
#include "list/ListProgress.h"
#include "list/SizeLookahead.h"

#include "CaughtException.h"
#include "PathBytes.h"
#include "ProcessMessages.h"
#include "RenameNoReplace.h"

#include <algorithm>
#include <utility>

// Announces many changes to the views for the time of a scope.
class ListSession::Changes {
public:
    explicit Changes(ListSession& session) : session_(session) { emit session_.changesBegin(); }
    ~Changes() { emit session_.changesEnd(); }
    Changes(const Changes&) = delete;
    Changes& operator=(const Changes&) = delete;

private:
    ListSession& session_;
};

namespace {

// The store announces the lines appended meanwhile in batches (FileListModel::holdLines).
class HeldLines {
public:
    explicit HeldLines(FileListModel& model) : model_(model) { model_.holdLines(true); }
    ~HeldLines() { model_.holdLines(false); }
    HeldLines(const HeldLines&) = delete;
    HeldLines& operator=(const HeldLines&) = delete;

private:
    FileListModel& model_;
};

} // namespace

ListSession::ListSession(TTag1Rec& tag1, TTag2Rec& tag2, QObject* parent)
    : QObject(parent), reader_(tag1, tag2) {
    // A bulk load would otherwise compare every caption with the fourteen for each line.
    connect(&model_, &FileListModel::columnsRebuilt, this, [this] { reader_.setColumns(model_); });
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (panelLineSet_ && !panelLine_.isValid()) {
            panelLineSet_ = false;
            emit panelLineGone();
        }
    });
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        panelLineSet_ = false;
        emit panelLineGone();
    });
}

ListSession::~ListSession() = default;

void ListSession::detach(ListProgress* progress) {
    if (progress_ == progress)
        progress_ = nullptr;
}

void ListSession::reportBusy() {
    const bool now = busy();
    if (now == busyReported_)
        return;
    busyReported_ = now;
    if (!now)
        stopRequested_ = false;
    emit busyChanged(now);
}

void ListSession::stopAll() {
    if (busy())
        stopRequested_ = true;
}

// ---------------------------------------------------------------------------------------------
// The search

bool ListSession::beginSearch(bool clearFirst) {
    if (busy())
        return false;
    searching_ = true;
    scanning_ = true;
    reportBusy();
    if (clearFirst)
        clearList();
    firstFound_ = model_.entryCount();
    return true;
}

void ListSession::addFound(const QString& path) {
    model_.appendEntries({path});
}

void ListSession::loadFound() {
    scanning_ = false;
    load(firstFound_, model_.entryCount() - 1, LoadMode::Append);
    searching_ = false;
    reportBusy();
}

// ---------------------------------------------------------------------------------------------
// Loads

bool ListSession::load(int first, int last, LoadMode mode) {
    // The guard comes first: an empty request must not end a load or a scan that runs.
    if (loading_ || noticeRunning_ || scanning_)
        return false;
    if (last < first) {
        finishLoad();
        return true;
    }
    loading_ = true;
    loadCancelled_ = false;
    reportBusy();
    if (progress_) {
        progress_->loadShown();
        platform::processMessages();
    }
    {
        const Changes changes(*this);
        if (mode == LoadMode::Replace)
            model_.clearLines();
        readRange(first, last, true);
    }
    loading_ = false;
    reportBusy();
    if (progress_)
        progress_->loadDone();
    // A search's load ends with the search.
    if (!searching_)
        finishLoad();
    return true;
}

void ListSession::finishLoad() {
    if (progress_)
        progress_->loadFinished();
}

void ListSession::readLines(int first, int last) {
    const Changes changes(*this);
    model_.clearLines();
    readRange(first, last, false);
}

void ListSession::readRange(int first, int last, bool paced) {
    if (last < first)
        return;
    const qint64 span = qint64(last) - first + 1;
    model_.reserveLines(int(model_.lineCount() + std::min<qint64>(span, model_.entryCount())));
    // The views learn of new lines in batches that grow with the list.
    const HeldLines held(model_);
    const SizeLookahead sizes(model_, first, last);
    pace_.restart();
    for (int i = first; i <= last; ++i) {
        // Cancelled, or the list became shorter meanwhile.
        if (loadCancelled_ || stopRequested_ || i >= model_.entryCount())
            break;
        const bool show = paced && pace_.due();
        if (show && progress_)
            progress_->loadAt(model_.entry(i), int((qint64(i) - first) * 100 / span));
        loadLine(i, sizes.known(i, model_.entry(i)));
        if (show) {
            model_.publishSome();
            platform::processMessages();
        }
    }
    model_.publishLines();
}

bool ListSession::loadLine(int index, const LineReader::Known& known) {
    if (index < 0 || index >= model_.entryCount())
        return false;
    const QString path = model_.entry(index);
    try {
        std::optional<LineReader::Line> line = reader_.read(path, known, secondTagShown());
        if (!line)
            return false;
        model_.addLine(std::move(line->cells), index, line->tagState, line->file);
        return true;
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
        return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Drops

bool ListSession::drop(const QStringList& paths, bool replace) {
    if (busy())
        return false;
    std::pair<int, int> range;
    {
        const Changes changes(*this);
        if (replace)
            model_.clearList();
        QStringList files;
        for (const QString& path : paths) {
            if (platform::isFile(path))
                files.append(path);
        }
        range = model_.appendEntries(files);
    }
    load(range.first, range.second, LoadMode::Append);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Lines

void ListSession::rereadLine(int line) {
    if (line < 0 || line >= model_.lineCount())
        return;
    // The file as the line knew it: a rewrite through the path makes a new one.
    const sys::FileId file = model_.fileIdOf(line);
    followOtherNames({file}, readAgain(line) ? QList<int>{line} : QList<int>{});
}

bool ListSession::readAgain(int line) {
    const int lines = model_.lineCount();
    try {
        const int fileIndex = model_.fileIndexOf(line);
        if (fileIndex < 0 || fileIndex >= model_.entryCount())
            return true;
        const QString path = model_.entry(fileIndex);
        if (!platform::pathExists(path) || platform::isDir(path)) {
            model_.removeLine(line);
            return false;
        }
        const std::optional<LineReader::Line> read = reader_.read(path, {}, secondTagShown());
        if (!read)
            return true;
        emit lineReread(path);
        model_.setCells(line, read->cells);
        model_.setImageIndex(line, read->tagState);
        model_.setFileId(line, read->file);
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
    return model_.lineCount() == lines;
}

void ListSession::followOtherNames(const QList<sys::FileId>& files, const QList<int>& done) {
    try {
        QList<int> others;
        for (const sys::FileId& file : files) {
            const auto doneHere = std::count_if(
                done.begin(), done.end(), [&](int line) { return model_.fileIdOf(line) == file; });
            // Most files have one name: the count spares the look through the list.
            if (model_.lineCountOfFile(file) <= doneHere)
                continue;
            for (const int line : model_.linesOfFile(file)) {
                if (!done.contains(line))
                    others.append(line);
            }
        }
        std::sort(others.begin(), others.end(), std::greater<>());
        others.erase(std::unique(others.begin(), others.end()), others.end());
        // From the last line up, so that a line removed moves none of those still to come.
        for (const int line : others) {
            if (platform::isFile(model_.fileNameOf(line)))
                readAgain(line);
            else
                model_.removeLineAndEntry(line);
        }
    } catch (...) {
        warnCaught(Q_FUNC_INFO);
    }
}

void ListSession::removeLine(int line) {
    if (line < 0 || line >= model_.lineCount())
        return;
    // The lines are renumbered before anything else runs, so that no command sees a line whose
    // index names another file.
    model_.removeLineAndEntry(line);
    platform::processMessages();
}

void ListSession::removeLinesOf(const QString& path) {
    QList<sys::FileId> files;
    // Each removal renumbers the lines after it, so the next line is looked up afresh; a line
    // count that stops falling ends the loop.
    for (int line = model_.lineOfFile(path), count = model_.lineCount(); line >= 0;
         line = model_.lineOfFile(path)) {
        files.append(model_.fileIdOf(line));
        removeLine(line);
        const int left = model_.lineCount();
        if (left >= count)
            break;
        count = left;
    }
    followOtherNames(files, {});
}

void ListSession::clearList() {
    const Changes changes(*this);
    model_.clearList();
}

// ---------------------------------------------------------------------------------------------
// Notices

void ListSession::applyNotice(const QList<ChangeNotice::Entry>& entries) {
    emit noticeBegins();
    {
        const Changes changes(*this);
        noticeRunning_ = true;
        reportBusy();
        if (progress_) {
            progress_->noticeShown();
            platform::processMessages();
        }
        try {
            const qint64 count = entries.size();
            for (qint64 i = 0; i < count; ++i) {
                // The main window is closing: the rest of the notice no longer matters.
                if (stopRequested_)
                    break;
                const ChangeNotice::Entry& entry = entries[i];
                if (!entry.Usable())
                    continue;
                if (progress_)
                    progress_->noticeAt(entry.file, int((i + 1) * 100 / count));
                platform::processMessages();
                // A path can be listed more than once (a second search, a drop): each of its
                // lines follows the notice.
                if (entry.kind == ChangeNotice::Kind::Deleted) {
                    removeLinesOf(entry.file);
                    continue;
                }
                const bool moved = entry.kind == ChangeNotice::Kind::Moved;
                const QString& path = moved ? entry.newName : entry.file;
                if (!platform::isFile(path)) {
                    removeLinesOf(entry.file);
                    continue;
                }
                // The lines of this very path follow it, even when another entry already holds
                // the new path; then those of its file under other names.
                const QList<int> found = model_.renameEntries(entry.file, path);
                QList<sys::FileId> files;
                for (const int index : found) {
                    const int line = model_.lineOfEntry(index);
                    if (line < 0)
                        continue;
                    files.append(model_.fileIdOf(line));
                    if (readAgain(line) && moved)
                        emit lineMoved(line, entry.file, entry.newName);
                }
                // A line removed above keeps its entry: the entries find the lines left.
                QList<int> done;
                for (const int index : found) {
                    if (const int line = model_.lineOfEntry(index); line >= 0)
                        done.append(line);
                }
                followOtherNames(files, done);
            }
        } catch (...) {
            // The rest of the notice is dropped; the list still ends as it is.
            warnCaught(Q_FUNC_INFO);
        }
        noticeRunning_ = false;
        if (progress_)
            progress_->noticeDone();
        reportBusy();
    }
    emit noticeEnds();
}

bool ListSession::renameFile(const QString& path, const QString& name) {
    const QString newPath = RenamedPath(path, name);
    if (newPath.isEmpty() || sys::renameUnlessTaken(platform::encodePath(path).constData(),
                                                    platform::encodePath(newPath).constData()) != 0)
        return false;
    applyNotice({{ChangeNotice::Kind::Moved, path, newPath}});
    return true;
}

// ---------------------------------------------------------------------------------------------
// Columns, pictures, order

void ListSession::setColumns(const QList<FileListModel::Column>& columns) {
    model_.setColumns(columns);
}

void ListSession::setColumnLook(int index, int width, Qt::Alignment alignment) {
    model_.setColumnLook(index, width, alignment);
}

void ListSession::setPictures(const QList<QIcon>& pictures) {
    model_.setPictures(pictures);
}

void ListSession::setPanelLine(int line) {
    panelLineSet_ = line >= 0 && line < model_.lineCount();
    panelLine_ =
        panelLineSet_ ? QPersistentModelIndex(model_.index(line, 0)) : QPersistentModelIndex();
}

void ListSession::sortBy(int column) {
    sortColumn_ = column;
    const ListComparer comparer(model_, column);
    model_.sortLines([&comparer](int a, int b) { return comparer.compare(a, b); });
}
