/*
 * Installs itself as the message box handler while it lives, answers each box from the queued
 * script, first in, first out, and once the script runs out falls back to Yes, Abort, Retry or OK
 * by the button nibble.
 */
#include "ScriptedAnswerer.h"

using namespace platform;

ScriptedAnswerer::ScriptedAnswerer() {
    setMessageBoxHandler([this](const QString& text, const QString& caption, unsigned flags) {
        return reply(text, caption, flags);
    });
}

ScriptedAnswerer::~ScriptedAnswerer() {
    setMessageBoxHandler({});
}

void ScriptedAnswerer::answer(std::initializer_list<int> answers) {
    for (int a : answers)
        script_.append(a);
}

int ScriptedAnswerer::reply(const QString& text, const QString& caption, unsigned flags) {
    // Every box is recorded, scripted answer or not.
    shown_.append({text, caption, flags});
    if (!script_.isEmpty())
        return script_.takeFirst();
    switch (flags & 0xF) {
    case MB_YESNO:
    case MB_YESNOCANCEL:
        return IDYES;
    case MB_ABORTRETRYIGNORE:
        return IDABORT;
    case MB_RETRYCANCEL:
        return IDRETRY;
    default:
        return IDOK;
    }
}
