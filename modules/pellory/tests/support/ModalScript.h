#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

// Acts on the module's windows as a user would: each step waits until a modal window of the
// given objectName shows, then runs on it. Steps run in order; each runs from an event of its
// own, so a step may open the next modal window (a click that starts a run asking questions).
// A window that stays open after its step can take the next step too.
class ModalScript : public QObject {
public:
    ModalScript();

    void on(const QString& windowName, std::function<void(QWidget*)> act);
    bool finished() const { return steps_.empty() && running_ == 0; }
    // The names of the steps that never ran.
    QStringList pending() const;

private:
    void poll();

    struct Step {
        QString name;
        std::function<void(QWidget*)> act;
    };
    std::deque<Step> steps_;
    QList<QPointer<QWidget>> busy_; // windows whose step has not returned yet
    QTimer timer_;
    int running_ = 0;
};

// Finds a control of a module window by its component name; fails the test when it is not
// there.
template <typename Widget> Widget* control(QWidget* window, const char* name) {
    auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
    if (!widget)
        throw std::runtime_error(std::string("no control ") + name);
    return widget;
}
