#pragma once

#include "MessageBox.h"

#include <QList>
#include <QString>

// For tests: answers every message box from a script and records what was shown. Installed
// for its lifetime; an empty script answers the first button (OK or Yes).
class ScriptedAnswerer {
public:
    struct Shown {
        QString text;
        QString caption;
        unsigned flags;
    };

    ScriptedAnswerer();
    ~ScriptedAnswerer();
    ScriptedAnswerer(const ScriptedAnswerer&) = delete;
    ScriptedAnswerer& operator=(const ScriptedAnswerer&) = delete;

    // Answers to give, in order, to the next boxes.
    void answer(std::initializer_list<int> answers);

    const QList<Shown>& shown() const { return shown_; }
    int count() const { return int(shown_.size()); }
    void clear() { shown_.clear(); }

private:
    int reply(const QString& text, const QString& caption, unsigned flags);

    QList<Shown> shown_;
    QList<int> script_;
};
