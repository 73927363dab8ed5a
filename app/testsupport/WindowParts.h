#pragma once

#include <QObject>
#include <QString>

#include <gtest/gtest.h>

// A window's widgets and actions as a user's test reaches them: by the design name each carries
// as its object name, whatever member of the window holds it.
namespace parts {

// The descendant of window with that object name and of that kind; fails the test when there is
// none.
template <typename T> T* named(const QObject* window, const char* name) {
    T* found = window ? window->findChild<T*>(QString::fromUtf8(name)) : nullptr;
    EXPECT_NE(found, nullptr) << "no " << name << " in "
                              << (window ? window->objectName().toStdString() : "a missing window");
    return found;
}

} // namespace parts
