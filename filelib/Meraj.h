#pragma once

#include "Pozadie.h"

#include <QThread>

#include <atomic>

// The worker thread of Pozadie: calls Bezat until its continue flag is cleared, then OnExit.
class Meraj : public QThread {
    Q_OBJECT

public:
    Meraj(Pozadie::TNotifyEvent bezat, Pozadie::TNotifyEvent onExit);

    // Written by the controlling thread, read by the worker between two Bezat calls.
    std::atomic<bool> Continue{true};

    static Priority priorityOf(Pozadie::TThreadPriority priority);

protected:
    void run() override;

private:
    const Pozadie::TNotifyEvent Bezat;
    const Pozadie::TNotifyEvent OnExit;
};
