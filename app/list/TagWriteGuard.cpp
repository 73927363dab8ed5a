#include "list/TagWriteGuard.h"

#include "CaughtException.h"

#include <utility>

void TagWrites::afterWrite(std::function<void()> work) {
    if (!work)
        return;
    if (running_)
        afterWriteWorks_.push_back(std::move(work));
    else
        work();
}

TagWriteGuard::TagWriteGuard(TagWrites& writes) : writes_(writes), acquired_(!writes.running_) {
    if (acquired_)
        writes_.running_ = true;
}

TagWriteGuard::~TagWriteGuard() {
    if (!acquired_)
        return;
    writes_.running_ = false;
    // The flag is clear first: a work that puts off another runs that one at once.
    std::vector<std::function<void()>> works = std::exchange(writes_.afterWriteWorks_, {});
    for (const auto& work : works) {
        try {
            work();
        } catch (...) {
            // The other works still run.
            warnCaught(Q_FUNC_INFO);
        }
    }
}
