#pragma once

#include <QtGlobal>

namespace pellory {

// Percent of a run's files done, out of the number the run started with; 0 for a run of none.
inline int percent(qsizetype done, qsizetype total) {
    return total > 0 ? int(qBound<qsizetype>(0, done, total) * 100 / total) : 0;
}

} // namespace pellory
