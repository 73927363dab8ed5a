/*
 * Holds one process-wide copy of the state the windows share, each value starting empty, zero or
 * null, and the override that redirects the program file's path.
 */
#include "state/MainState.h"

#include <QCoreApplication>

TF1* F1 = nullptr;

QString ProgramDir;
QString CurrentDir;
bool MainShown = false;
bool TagPanelGone = false;
int BaseImageCount = 0;
int SelectedLine = 0;
int SortColumn = 0;

namespace {
QString programFileOverride;
}

QString ProgramFilePath() {
    return programFileOverride.isEmpty() ? QCoreApplication::applicationFilePath()
                                         : programFileOverride;
}

void setProgramFilePath(const QString& path) {
    programFileOverride = path;
}
