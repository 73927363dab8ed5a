/*
 * Runs Pozadie's worker: SetActive(true) starts a fresh Meraj that frees itself when it finishes,
 * and clearing its Continue flag ends its loop.
 */
#include "Pozadie.h"

#include "Meraj.h"

Pozadie::Pozadie(QObject* owner) : QObject(owner) {}

Pozadie::~Pozadie() {
    if (m) {
        m->Continue = false;
        m->wait();
        delete m.data();
    }
}

void Pozadie::setPriorita(TThreadPriority priority) {
    Priorita_ = priority;
    if (m && m->isRunning())
        m->setPriority(Meraj::priorityOf(priority));
}

void Pozadie::SetActive(bool active) {
    if (active && !active_) {
        active_ = true;
        m = new Meraj(Bezat, OnExit);
        m->Continue = true;
        // m is a QPointer, so it turns null once the worker has deleted itself.
        connect(m.data(), &QThread::finished, m.data(), &QObject::deleteLater);
        m->start(Meraj::priorityOf(Priorita_));
    } else if (!active && active_) {
        m->Continue = false;
        active_ = false;
    }
}
