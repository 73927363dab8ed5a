#pragma once

#include <QString>

namespace pellory {

// The folder of the program that loaded the module (not the module's own), with one final
// "/". Set when the module is loaded, cleared when it is unloaded.
const QString& HostDir();
void setHostDir(const QString& folder);

// The module's settings file, beside the program: HostDir + "PELLORY.INI", the path's letter
// case kept.
QString settingsFile();

} // namespace pellory
