#pragma once

#include <QString>

#include <array>

// The ticks of the settings dialog, which the windows read whenever they act.
enum class Setting {
    AutoFind,            // choosing a folder searches it
    SubFolders,          // a search enters subfolders
    HiddenFolders,       // a search enters hidden folders; the folder trees show them
    HiddenFiles,         // a search lists hidden files
    DeletePrevious,      // a search empties the list first
    AutoShow,            // a minimised window comes back after a search
    AutoSort,            // the list is sorted by the automatic sort column after a load
    SortAfterEdit,       // with AutoSort: the list is sorted again after a tag edit or a notice
    DropDeletesPrevious, // files dropped from the file manager replace the list
};
inline constexpr int kSettingCount = int(Setting::DropDeletesPrevious) + 1;

// The player a file is played with; None when neither is chosen (the player does nothing).
enum class PlayerChoice { Internal, Outside, None };

// The program's settings of "Melvora.ini" (sections Searcher, Players and Window) as a value:
// the settings dialog edits it, and an edit is in force at once for every window that reads
// it. The file is read when the program starts; the dialog's OK writes it and its Cancel reads
// back what Cancel restores. The keys and value texts are those the settings store writes
// ("1"/"0" for a tick, read as true when beginning with 1, T, Y, t or y).
class Settings {
public:
    bool option(Setting setting) const { return options_[size_t(setting)]; }
    void setOption(Setting setting, bool on) { options_[size_t(setting)] = on; }

    // [Searcher] DoubleTag: which tag fills the line of a file with both, 0 ID3v1, 1 ID3v2;
    // -1 when the file held another number (neither choice).
    int doubleTag() const { return doubleTag_; }
    void setDoubleTag(int choice) { doubleTag_ = choice == 0 || choice == 1 ? choice : -1; }
    // A file with both tags shows its ID3v2 tag first (in its line, in the player's caption).
    bool secondTagFirst() const { return doubleTag_ == 1; }

    // [Players] Player: 1 the internal player, 2 the outside one, any other number neither.
    PlayerChoice player() const;
    int playerNumber() const { return player_; }
    void setPlayerNumber(int number) { player_ = number; }
    // [Players] WinAmpPath: the outside player's program file; empty until the user chooses one.
    const QString& outsidePlayer() const { return outsidePlayer_; }
    void setOutsidePlayer(const QString& path) { outsidePlayer_ = path; }

    // [Window] AutoSort: the caption of the column the list is sorted by automatically.
    const QString& autoSortColumn() const { return autoSortColumn_; }
    void setAutoSortColumn(const QString& caption) { autoSortColumn_ = caption; }

    // Everything from the file, as at start-up; a missing file or key gives the default.
    void load(const QString& file);
    // What Cancel puts back from the file: the ticks, DoubleTag and the outside player's path.
    // The player choice and the sort column keep what the user chose.
    void reloadKept(const QString& file);
    // Writes every setting (the player choice only while it is one of the two). Throws
    // EIniFileException when the file cannot be read (it is left alone rather than lose what
    // it holds) or written.
    void save(const QString& file) const;

private:
    // The defaults, as without a settings file.
    std::array<bool, kSettingCount> options_{true, true, true,  true, true,
                                             true, true, false, false};
    int doubleTag_ = 0;
    int player_ = 1;
    QString outsidePlayer_;
    QString autoSortColumn_ = QStringLiteral("Interpret");
};
