#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

// A window's widgets, actions and timers as a user's test reaches them: by the design name each
// carries as its object name.
namespace parts {

// The part of window with that name and kind; fails the test when there is none.
template <typename T> T* find(const QObject* window, const char* name) {
    T* found = window->findChild<T*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << "no " << name << " in " << window->objectName().toStdString();
    return found;
}

} // namespace parts
