#pragma once

#include <QElapsedTimer>

// When a long job shows its progress: at the first file after a restart, then at most every
// 25 ms. A repaint and a pass of the event loop per file would cost a hundred times the
// reading of ten thousand small files; at this pace the user sees the same progress and a stop
// is answered as fast.
class ProgressPace {
public:
    void restart() { clock_.invalidate(); }
    // True when the progress is to be shown now.
    bool due();

private:
    static constexpr qint64 kInterval = 25;
    QElapsedTimer clock_;
};
