#pragma once

#include <QString>

// The settings dialog's controls are the program's live settings: the windows read them
// whenever they act. The dialog registers itself as their source when it is created; without it
// (tests of a window alone) every option reads as off.

enum class LiveOption {
    AutoFind,            // choosing a folder searches it
    SubFolders,          // a search enters subfolders
    HiddenFolders,       // a search enters hidden folders
    HiddenFiles,         // a search lists hidden files
    DeletePrevious,      // a search empties the list first
    AutoShow,            // a minimised window comes back after a search
    AutoSort,            // the list is sorted by the automatic sort column after a load
    SortAfterEdit,       // with AutoSort: the list is sorted again after a tag edit or a notice
    SecondTag,           // a file with both tags shows its ID3v2 tag in its line
    DropDeletesPrevious, // files dropped from the file manager replace the list
};

// The player a file is played with; None when neither is chosen (the player does nothing).
enum class LivePlayer { Internal, Outside, None };

class LiveSettings {
public:
    virtual bool option(LiveOption option) const = 0;
    // The caption of the column the automatic sort sorts by.
    virtual QString autoSortColumn() const = 0;
    virtual LivePlayer player() const = 0;
    // The outside player program's path.
    virtual QString outsidePlayer() const = 0;

protected:
    ~LiveSettings() = default;
};

// The source in use; a null source (the dialog is gone) puts the defaults back.
void setLiveSettings(const LiveSettings* source);
const LiveSettings* liveSettings();

bool setting(LiveOption option);
// Empty without the dialog.
QString autoSortColumn();
// The internal player without the dialog, as its default.
LivePlayer player();
// Empty without the dialog.
QString outsidePlayer();
