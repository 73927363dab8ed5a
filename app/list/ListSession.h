#pragma once

#include "list/ChangeNotice.h"
#include "list/FileListModel.h"
#include "list/LineReader.h"
#include "list/ProgressPace.h"

#include "Records.h"

#include <QObject>
#include <QPersistentModelIndex>

#include <functional>

class ListProgress;

// The file list without its windows: the one owner of the list's store (FileListModel) and of
// every operation that changes it. A folder search's results and their load, a reload, files
// dropped from the file manager, a notice of changed files, the rename command, re-reading and
// removing a line, emptying the list, new columns and sorting all happen here; the windows
// show the store (model() is read-only) and ask for the operations.
//
// A load and a notice process pending messages on the way (a load at its first file and then
// every 25 ms, a notice once per file), so the user's commands and repaints run in their
// middle. Only one search or load runs at a time: a load is refused while another runs, while
// a scan is in progress or while a notice is applied, and busy() tells the commands that
// change the list to wait. Their progress is shown by the window registered with
// setProgress(); the views hold their repaints between changesBegin() and changesEnd().
class ListSession : public QObject {
    Q_OBJECT

public:
    // Whether a load first removes every line (a reload) or appends to them (the results of a
    // search, dropped files).
    enum class LoadMode { Replace, Append };

    // A file's tags are read into the two records given, which outlive the session.
    ListSession(TTag1Rec& tag1, TTag2Rec& tag2, QObject* parent = nullptr);
    ~ListSession() override;

    const FileListModel& model() const { return model_; }
    // The store for Qt's item views. Its item interface changes nothing of the list: the store
    // takes no edits, insertions or removals through it.
    QAbstractItemModel* itemModel() { return &model_; }

    // Whether a file with both tags shows its ID3v2 tag in its line, asked at every read.
    void setSecondTagShown(std::function<bool()> rule) { secondTagShown_ = std::move(rule); }
    // The window that shows the progress of loads and notices; without one they show nothing.
    void setProgress(ListProgress* progress) { progress_ = progress; }
    void detach(ListProgress* progress);

    // --- What runs ---
    // A search, a load or a notice runs: the list must not be changed by anything else.
    bool busy() const { return searching_ || loading_ || noticeRunning_; }
    // From the start of a search until its results are loaded.
    bool searchRunning() const { return searching_; }
    // The search's scan of the folders.
    bool scanning() const { return scanning_; }
    bool loadRunning() const { return loading_; }
    bool noticeRunning() const { return noticeRunning_; }
    // The load (and the rest of a notice) stops as soon as it can; in force until nothing runs.
    void stopAll();
    bool stopRequested() const { return stopRequested_; }
    // The load stops before its next file; the lines read so far stay.
    void cancelLoad() { loadCancelled_ = true; }

    // --- A folder search: its scan reports the files found, then they are loaded ---
    // False, doing nothing, while something runs. clearFirst empties the list first.
    bool beginSearch(bool clearFirst);
    void addFound(const QString& path);
    // The scan has ended: the files found are loaded, appended to the lines, and the search
    // ends (after a stop asked for by stopAll, nothing is loaded).
    void loadFound();

    // --- Loads ---
    // Reads the entries first..last into lines, showing its progress; false, doing nothing,
    // while a load, a scan or a notice runs. A load of nothing ends at once.
    bool load(int first, int last, LoadMode mode);
    // Reads the entries first..last into lines again, every line removed first, without
    // progress and without processing messages.
    void readLines(int first, int last);
    // Reads the file of an entry and appends its line (known: its size and id, measured
    // already); true when a line was appended. A file that is missing, no regular file or not
    // readable gets none, and its entry stays.
    bool loadLine(int index, const LineReader::Known& known = {});

    // --- Files dropped from the file manager ---
    // The paths at which a file exists join the list's entries (any extension, also when
    // listed already) and are loaded, appended to the lines; replace empties the list first.
    // False, doing nothing, while something runs.
    bool drop(const QStringList& paths, bool replace);

    // --- Lines ---
    // Reads the file of a line again; removes the line (its entry stays) when the file is gone.
    // The lines of the same file under other names (links, the path listed again) follow.
    void rereadLine(int line);
    // Removes a line and its entry, then processes pending messages.
    void removeLine(int line);
    void clearList();

    // --- Notices of changed files ---
    // Re-reads, renames or removes the lines the notice names, showing its progress; the lines
    // of the same files under other names follow. A failure ends it quietly: the rest of the
    // notice is not applied.
    void applyNotice(const QList<ChangeNotice::Entry>& entries);
    // Renames the file at path to name with ".mp3" in its folder, never over another file, and
    // has its line follow it; false, changing nothing, when the name is no file name or the
    // rename fails.
    bool renameFile(const QString& path, const QString& name);

    // --- The tag panel's line ---
    // The line whose file the tag panel shows (the save and the tag copy write to it), -1 when
    // none. It follows that file's line through removals and re-sorting, so a save never writes
    // into another file; when the line leaves the list, or the list is emptied, there is none.
    int panelLine() const { return panelLine_.isValid() ? panelLine_.row() : -1; }
    void setPanelLine(int line);

    // --- Columns, pictures, order ---
    void setColumns(const QList<FileListModel::Column>& columns);
    void setColumnLook(int index, int width, Qt::Alignment alignment);
    void setPictures(const QList<QIcon>& pictures);
    // Sorts the lines by a column with the list's comparison, ascending; the column becomes the
    // sort column.
    void sortBy(int column);
    // Sorts again by the sort column (after an edit, a notice).
    void sortAgain() { sortBy(sortColumn_); }
    // The column the list was last sorted by, 0 being the first.
    int sortColumn() const { return sortColumn_; }

signals:
    void busyChanged(bool busy);
    // Many lines change until changesEnd (a load, a notice, emptying the list): the views may
    // hold their repaints.
    void changesBegin();
    void changesEnd();
    // A notice begins and has been applied.
    void noticeBegins();
    void noticeEnds();
    // The file of a line has been read again; its cells follow.
    void lineReread(const QString& path);
    // A notice gave the file of a line a new path.
    void lineMoved(int line, const QString& from, const QString& to);
    // The tag panel's line left the list, or the list was emptied: the panel shows no file.
    void panelLineGone();

private:
    class Changes;

    void reportBusy();
    // Reads entries first..last into appended lines; paced: shows the progress and processes
    // pending messages as a load does.
    void readRange(int first, int last, bool paced);
    void finishLoad();
    // Removes every line of the path (a second search or a drop may have listed it again); the
    // lines of its file under other names follow.
    void removeLinesOf(const QString& path);
    // Reads the file of a line again, or removes the line (its entry stays) when the file is
    // gone; false when the line has gone.
    bool readAgain(int line);
    // One file listed under several names (a symbolic link, a second hard link): after a change
    // through some of its lines (done, still listed), the other lines of these files follow,
    // read again where their name still leads to a file, gone with their entry where it no
    // longer does.
    void followOtherNames(const QList<sys::FileId>& files, const QList<int>& done);
    bool secondTagShown() const { return secondTagShown_ && secondTagShown_(); }

    FileListModel model_;
    LineReader reader_;
    std::function<bool()> secondTagShown_;
    ListProgress* progress_ = nullptr;
    ProgressPace pace_;
    QPersistentModelIndex panelLine_;
    bool panelLineSet_ = false;
    int sortColumn_ = 0;
    int firstFound_ = 0;
    bool searching_ = false;
    bool scanning_ = false;
    bool loading_ = false;
    bool noticeRunning_ = false;
    bool loadCancelled_ = false;
    bool stopRequested_ = false;
    bool busyReported_ = false;
};
