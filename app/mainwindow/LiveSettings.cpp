/*
 * Keeps the registered settings source in one file-scope pointer. Each accessor forwards to that
 * source and falls back to off, empty or the internal player while the pointer is null.
 */
#include "mainwindow/LiveSettings.h"

namespace {

const LiveSettings* source = nullptr;

} // namespace

void setLiveSettings(const LiveSettings* settings) {
    source = settings;
}

const LiveSettings* liveSettings() {
    return source;
}

bool setting(LiveOption option) {
    return source && source->option(option);
}

QString autoSortColumn() {
    return source ? source->autoSortColumn() : QString();
}

LivePlayer player() {
    return source ? source->player() : LivePlayer::Internal;
}

QString outsidePlayer() {
    return source ? source->outsidePlayer() : QString();
}
