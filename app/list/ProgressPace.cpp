/*
 * True at once after restart, then when over 25 ms have passed.
 */
#include "list/ProgressPace.h"

bool ProgressPace::due() {
    if (clock_.isValid() && !clock_.hasExpired(kInterval))
        return false;
    clock_.start();
    return true;
}
