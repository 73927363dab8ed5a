/*
 * The folder lives in a function-local static, so it exists before any setter runs during module
 * load.
 */
#include "HostDir.h"

namespace pellory {

namespace {

QString& folder() {
    static QString value;
    return value;
}

} // namespace

const QString& HostDir() {
    return folder();
}

void setHostDir(const QString& value) {
    folder() = value;
}

QString settingsFile() {
    return HostDir() + QStringLiteral("PELLORY.INI");
}

} // namespace pellory
