#pragma once

#include "list/LineReader.h"

#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

class FileListModel;

// Takes the sizes (and ids) of the files a bulk load is about to read on a thread of its own, so
// that each stat overlaps the tag reads of the files before it rather than adding to them. The
// thread works on its own copy of the paths and touches nothing else: the list may change
// while it runs.
class SizeLookahead {
public:
    // The entries first..last of the list; a short range gets no thread (it would cost more
    // than the stats it saves) and nothing is known of any file.
    SizeLookahead(const FileListModel& list, int first, int last);
    ~SizeLookahead();
    SizeLookahead(const SizeLookahead&) = delete;
    SizeLookahead& operator=(const SizeLookahead&) = delete;

    // The size and id of the regular file at entry index when the thread has taken them and
    // the entry still holds the path it had; a size of -1 otherwise (the caller then takes
    // them itself).
    LineReader::Known known(int index, const QString& path) const;

private:
    void run();

    int first_ = 0;
    QStringList paths_;
    std::unique_ptr<LineReader::Known[]> files_;
    std::atomic<qsizetype> done_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
