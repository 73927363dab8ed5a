/*
 * Stats a range of entries on a worker thread that publishes an atomic count of slots written;
 * known() reads only counted slots, and the destructor joins the thread first.
 */
#include "list/SizeLookahead.h"

#include "list/FileListModel.h"

#include "PathBytes.h"

#include <sys/stat.h>

#include <algorithm>

namespace {

// Below this many files a thread costs more than it saves.
constexpr qsizetype kLeastFiles = 32;

} // namespace

SizeLookahead::SizeLookahead(const FileListModel& list, int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, list.entryCount() - 1);
    // Entries 0..19 give 20 paths, fewer than 32, so there is no thread and every known() call
    // misses.
    if (qsizetype(last) - first + 1 < kLeastFiles)
        return;
    first_ = first;
    paths_ = list.entries().mid(first, qsizetype(last) - first + 1);
    files_ = std::make_unique<LineReader::Known[]>(size_t(paths_.size()));
    thread_ = std::thread([this] { run(); });
}

SizeLookahead::~SizeLookahead() {
    stop_.store(true, std::memory_order_relaxed);
    if (thread_.joinable())
        thread_.join();
}

void SizeLookahead::run() {
    for (qsizetype i = 0; i < paths_.size(); ++i) {
        if (stop_.load(std::memory_order_relaxed))
            return;
        struct stat st;
        if (::stat(platform::encodePath(paths_.at(i)).constData(), &st) == 0 && S_ISREG(st.st_mode))
            files_[size_t(i)] = {qint64(st.st_size), sys::idOf(st)};
        // Release pairs with known()'s acquire so files_[i] is visible once counted; a failed stat
        // still advances the count, leaving its slot at the default.
        done_.store(i + 1, std::memory_order_release);
    }
}

LineReader::Known SizeLookahead::known(int index, const QString& path) const {
    const qsizetype k = qsizetype(index) - first_;
    // A different path means the entry changed after the copy was taken.
    if (k < 0 || k >= done_.load(std::memory_order_acquire) || paths_.at(k) != path)
        return {};
    return files_[size_t(k)];
}
