#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class Meraj;

// A non-visual component that, while active, calls Bezat over and over on a worker thread
// (Meraj) and OnExit once when it was stopped. The progress window carries one that nothing
// ever starts; it belongs to the window's form data.
class Pozadie : public QObject {
    Q_OBJECT
    Q_PROPERTY(TThreadPriority Priorita READ Priorita WRITE setPriorita)

public:
    enum TThreadPriority {
        tpIdle,
        tpLowest,
        tpLower,
        tpNormal,
        tpHigher,
        tpHighest,
        tpTimeCritical
    };
    Q_ENUM(TThreadPriority)

    // An event handler; the sender is the worker thread.
    using TNotifyEvent = std::function<void(QObject* Sender)>;

    explicit Pozadie(QObject* owner = nullptr);
    // Stops a running worker and waits for it.
    ~Pozadie() override;

    TThreadPriority Priorita() const { return Priorita_; }
    // Also changes the priority of a running worker.
    void setPriorita(TThreadPriority priority);

    // Called repeatedly on the worker thread while active; not synchronised with anything.
    TNotifyEvent Bezat;
    // Called once on the worker thread after it left its loop.
    TNotifyEvent OnExit;

    bool Active() const { return active_; }
    // True while inactive starts a worker with copies of both events; false while active lets
    // it end after its current Bezat. Anything else does nothing.
    void SetActive(bool active);

private:
    TThreadPriority Priorita_ = tpNormal;
    bool active_ = false;
    // The current worker; it frees itself when it ends.
    QPointer<Meraj> m;
};
