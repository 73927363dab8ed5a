/*
 * These tests cover a background component driven from the controlling thread. SetActive(true)
 * starts one worker thread, which calls Bezat again and again with that QThread as sender.
 * SetActive(false) or destruction stops the worker, and OnExit then runs once with the same
 * sender. The tests check that a repeated start makes no second worker, that a priority change
 * reaches the running thread, that calls cease once the component is stopped, and that stopping a
 * component that never ran calls neither callback.
 */
#include "Pozadie.h"
#include "Meraj.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <type_traits>

// The controlling thread writes the flag while the worker reads it.
static_assert(std::is_same_v<decltype(Meraj::Continue), std::atomic<bool>>);

TEST(Pozadie, StoppingAComponentThatNeverRanDoesNothing) {
    Pozadie component;
    int calls = 0;
    component.Bezat = [&](QObject*) { ++calls; };
    component.OnExit = [&](QObject*) { ++calls; };
    component.SetActive(false);
    EXPECT_FALSE(component.Active());
    QTest::qWait(20);
    EXPECT_EQ(calls, 0);
}

TEST(Pozadie, OneWorkerCallsBezatUntilStoppedThenOnExitOnce) {
    Pozadie component;
    component.setPriorita(Pozadie::tpLower);
    std::mutex lock;
    std::set<QObject*> senders;
    std::set<QThread*> threads;
    std::set<QThread::Priority> priorities;
    std::atomic<int> calls{0};
    std::atomic<int> exits{0};
    QObject* exitSender = nullptr;
    component.Bezat = [&](QObject* sender) {
        std::lock_guard guard(lock);
        senders.insert(sender);
        threads.insert(QThread::currentThread());
        // The cast holds because the sender is the worker's QThread. The set first gains
        // LowPriority, and gains HighPriority only after setPriorita reaches the running thread.
        priorities.insert(static_cast<QThread*>(sender)->priority());
        ++calls;
        QThread::msleep(1);
    };
    component.OnExit = [&](QObject* sender) {
        exitSender = sender;
        ++exits;
    };

    component.SetActive(true);
    // A second start while running must not add a worker: senders and threads each end with one
    // entry.
    component.SetActive(true);
    EXPECT_TRUE(component.Active());
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls >= 3; }, 5000));
    component.setPriorita(Pozadie::tpHigher);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            std::lock_guard guard(lock);
            return priorities.count(QThread::HighPriority) > 0;
        },
        5000));
    component.SetActive(false);
    EXPECT_FALSE(component.Active());
    EXPECT_TRUE(QTest::qWaitFor([&] { return exits == 1; }, 5000));
    // Once OnExit has run, Bezat gets no more calls, so the count stays put over the next 20 ms.
    const int stoppedAt = calls;
    QTest::qWait(20);
    EXPECT_EQ(calls, stoppedAt);
    EXPECT_EQ(exits, 1);

    std::lock_guard guard(lock);
    EXPECT_EQ(senders.size(), 1u);
    EXPECT_EQ(threads.size(), 1u);
    EXPECT_NE(*threads.begin(), QThread::currentThread());
    EXPECT_EQ(exitSender, *senders.begin());
    EXPECT_TRUE(priorities.count(QThread::LowPriority));
}

TEST(Pozadie, DestroyingARunningComponentStopsItsWorker) {
    std::atomic<int> exits{0};
    {
        Pozadie component;
        component.Bezat = [](QObject*) { QThread::msleep(1); };
        component.OnExit = [&](QObject*) { ++exits; };
        component.SetActive(true);
        QTest::qWait(5);
    }
    EXPECT_EQ(exits, 1);
}
