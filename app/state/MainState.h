#pragma once

#include <QString>

// The state the main window shares with the other windows: one copy for the process, read and
// written directly by the windows that the comments name.

class TF1;

// The main window, set when it is created.
extern TF1* F1;

// Folder of the program file, always ending in "/"; the settings files and "Moduls" lie there.
extern QString ProgramDir;
// The folder chosen in the folder panel: the root of searches and of copy and move commands.
extern QString CurrentDir;
// The main window has been shown; until then choosing a folder neither shows it nor searches.
extern bool MainShown;
// The tag panel has been destroyed: selecting or re-reading lines leaves it alone.
extern bool TagPanelGone;
// Pictures in the main image list before any module icon was added.
extern int BaseImageCount;
// The line whose file the tag panel shows, -1 when none. It follows that file's line when lines
// are removed or re-sorted, so a save never writes into another file.
extern int SelectedLine;
// The list column the list is sorted by, 0 being the first.
extern int SortColumn;

// The program file's path as it was started; tests point it elsewhere so that the program
// folder (and with it every settings file) is a scratch folder. The empty text puts back the
// real path.
QString ProgramFilePath();
void setProgramFilePath(const QString& path);
