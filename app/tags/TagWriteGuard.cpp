/*
 * Only the first guard alive sets the shared flag, and only that guard clears it again when
 * destroyed.
 */
#include "tags/TagWriteGuard.h"

namespace {

bool writeRunning = false;

} // namespace

TagWriteGuard::TagWriteGuard() : acquired_(!writeRunning) {
    if (acquired_)
        writeRunning = true;
}

TagWriteGuard::~TagWriteGuard() {
    if (acquired_)
        writeRunning = false;
}

bool TagWriteGuard::running() {
    return writeRunning;
}
