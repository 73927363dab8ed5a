#pragma once

class QCheckBox;
class TConfigF;

// The settings dialog's controls are the program's live settings. Without the dialog (tests of
// a window alone) every option reads as off.
bool setting(QCheckBox* TConfigF::*box);

// The visible list column whose caption is the automatic sort column's (exactly, with case),
// searched from the left; -1 when none shows it or there is no settings dialog.
int autoSortColumnIndex();
