/*
 * Holds the process-wide call-back and a flag that lets one writer run at a time, both atomic.
 */
#include "LibraryState.h"

#include <atomic>

namespace ormlet {

namespace {

std::atomic<TTagCallback> gCallback{nullptr};
std::atomic<bool> gWriterRunning{false};

} // namespace

void setCallback(TTagCallback callback) {
    gCallback.store(callback);
}

TTagCallback callback() {
    return gCallback.load();
}

// Only a guard that found the flag clear acquires it, and only that guard clears it again.
WriterGuard::WriterGuard() : acquired_(!gWriterRunning.exchange(true)) {}

WriterGuard::~WriterGuard() {
    if (acquired_)
        gWriterRunning.store(false);
}

} // namespace ormlet
