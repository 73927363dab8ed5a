#pragma once

#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

class FileListModel;

// Takes the sizes of the files a bulk load is about to read on a thread of its own, so that
// each stat overlaps the tag reads of the files before it rather than adding to them. The
// thread works on its own copy of the paths and touches nothing else: the list may change
// while it runs.
class SizeLookahead {
public:
    // The entries first..last of the list; a short range gets no thread (it would cost more
    // than the stats it saves) and every size() is -1.
    SizeLookahead(const FileListModel& list, int first, int last);
    ~SizeLookahead();
    SizeLookahead(const SizeLookahead&) = delete;
    SizeLookahead& operator=(const SizeLookahead&) = delete;

    // The size of the regular file at entry index when the thread has taken it and the entry
    // still holds the path it had; -1 otherwise (the caller then takes the size itself).
    qint64 size(int index, const QString& path) const;

private:
    void run();

    int first_ = 0;
    QStringList paths_;
    std::unique_ptr<qint64[]> sizes_;
    std::atomic<qsizetype> done_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
