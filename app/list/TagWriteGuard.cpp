#include "list/TagWriteGuard.h"

#include "CaughtException.h"

#include <utility>
#include <vector>

namespace {

bool writeRunning = false;
std::vector<std::function<void()>> afterWriteWorks;

} // namespace

TagWriteGuard::TagWriteGuard() : acquired_(!writeRunning) {
    if (acquired_)
        writeRunning = true;
}

TagWriteGuard::~TagWriteGuard() {
    if (!acquired_)
        return;
    writeRunning = false;
    // The flag is clear first: a work that puts off another runs that one at once.
    std::vector<std::function<void()>> works = std::exchange(afterWriteWorks, {});
    for (const auto& work : works) {
        try {
            work();
        } catch (...) {
            // The other works still run.
            warnCaught(Q_FUNC_INFO);
        }
    }
}

bool TagWriteGuard::running() {
    return writeRunning;
}

void TagWriteGuard::afterWrite(std::function<void()> work) {
    if (!work)
        return;
    if (writeRunning)
        afterWriteWorks.push_back(std::move(work));
    else
        work();
}
