/*
 * Runs a callback in a loop on a Qt thread, then calls an exit callback once the loop ends.
 */
#include "Meraj.h"

Meraj::Meraj(Pozadie::TNotifyEvent bezat, Pozadie::TNotifyEvent onExit)
    : Bezat(std::move(bezat)), OnExit(std::move(onExit)) {}

QThread::Priority Meraj::priorityOf(Pozadie::TThreadPriority priority) {
    switch (priority) {
    case Pozadie::tpIdle:
        return IdlePriority;
    case Pozadie::tpLowest:
        return LowestPriority;
    case Pozadie::tpLower:
        return LowPriority;
    case Pozadie::tpNormal:
        return NormalPriority;
    case Pozadie::tpHigher:
        return HighPriority;
    case Pozadie::tpHighest:
        return HighestPriority;
    case Pozadie::tpTimeCritical:
        return TimeCriticalPriority;
    }
    // An enum value that matches no case falls back to normal priority.
    return NormalPriority;
}

void Meraj::run() {
    // Bezat runs at least once, even when Continue is already false on entry.
    do {
        if (Bezat)
            Bezat(this);
    } while (Continue.load());
    if (OnExit)
        OnExit(this);
}
