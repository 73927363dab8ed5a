/*
 * Runs test steps on modal windows by polling every 5 ms for the active modal widget, matching it
 * by objectName against the oldest waiting step and then running that step later from a zero-delay
 * timer.
 */
#include "support/ModalScript.h"

#include <QApplication>

ModalScript::ModalScript() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, &ModalScript::poll);
    timer_.start();
}

void ModalScript::on(const QString& windowName, std::function<void(QWidget*)> act) {
    steps_.push_back({windowName, std::move(act)});
}

QStringList ModalScript::pending() const {
    QStringList names;
    for (const auto& step : steps_)
        names << step.name;
    return names;
}

void ModalScript::poll() {
    QWidget* window = QApplication::activeModalWidget();
    // A window still inside its own step is skipped, so one open window cannot take two steps at
    // once; running_ keeps finished() false until the deferred step returns.
    if (steps_.empty() || !window || busy_.contains(window) || !window->isVisible() ||
        window->objectName() != steps_.front().name)
        return;
    busy_.append(window);
    auto act = std::move(steps_.front().act);
    steps_.pop_front();
    ++running_;
    QTimer::singleShot(0, window, [this, window, act = std::move(act)] {
        act(window);
        busy_.removeAll(window);
        --running_;
    });
}
