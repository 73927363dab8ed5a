#include "program/Settings.h"

#include "iniout/IniFile.h"
#include "iniout/PropertyText.h"

namespace {

struct Key {
    const char* section;
    const char* key;
    const char* fallback; // the text read when the key is missing
};

struct Tick {
    Setting setting;
    Key key;
};

const Key kDoubleTag{"Searcher", "DoubleTag", "0"};
const Key kOutsidePlayer{"Players", "WinAmpPath", ""};
const Key kPlayer{"Players", "Player", "1"};
const Key kAutoSort{"Window", "AutoSort", "Interpret"};

// The ticks in the order the settings store writes its items (DoubleTag goes first, the
// outside player's path after the fourth tick).
const Tick kTicks[] = {
    {Setting::SubFolders, {"Searcher", "FindSubDir", "True"}},
    {Setting::HiddenFolders, {"Searcher", "FindHideDir", "True"}},
    {Setting::HiddenFiles, {"Searcher", "FindHideFile", "True"}},
    {Setting::DeletePrevious, {"Searcher", "DelPrev", "True"}},
    {Setting::AutoFind, {"Searcher", "AutoFind", "True"}},
    {Setting::AutoSort, {"Window", "ChAutoSort", "True"}},
    {Setting::AutoShow, {"Searcher", "AutoShow", "True"}},
    {Setting::SortAfterEdit, {"Window", "SortID3Edit", "False"}},
    {Setting::DropDeletesPrevious, {"Searcher", "DelPrevIfDragDrop", "False"}},
};
constexpr int kTicksBeforePath = 4;

QString read(const IniFile& ini, const Key& key) {
    return ini.readString(QString::fromUtf8(key.section), QString::fromUtf8(key.key),
                          QString::fromUtf8(key.fallback));
}

void write(IniFile& ini, const Key& key, const QString& value) {
    ini.setValue(QString::fromUtf8(key.section), QString::fromUtf8(key.key), value);
}

} // namespace

PlayerChoice Settings::player() const {
    if (player_ == 1)
        return PlayerChoice::Internal;
    return player_ == 2 ? PlayerChoice::Outside : PlayerChoice::None;
}

void Settings::load(const QString& file) {
    *this = Settings();
    reloadKept(file);
    IniFile ini;
    ini.load(file); // an unreadable file reads as an empty one: the defaults apply
    player_ = propertytext::toInt(read(ini, kPlayer)).value_or(1);
    autoSortColumn_ = read(ini, kAutoSort);
}

void Settings::reloadKept(const QString& file) {
    IniFile ini;
    ini.load(file);
    // A text that reads as no value leaves the setting as it is, as the settings store does.
    for (const Tick& tick : kTicks) {
        if (const auto on = propertytext::toBool(read(ini, tick.key)))
            setOption(tick.setting, *on);
    }
    if (const auto choice = propertytext::toInt(read(ini, kDoubleTag)))
        setDoubleTag(*choice);
    outsidePlayer_ = read(ini, kOutsidePlayer);
}

void Settings::save(const QString& file) const {
    IniFile ini;
    if (!ini.load(file))
        throw EIniFileException(
            QStringLiteral("Unable to write to %1: %2").arg(file, ini.errorString()).toStdString());
    // Neither player chosen (the file held another number): the file keeps what it holds.
    if (player_ == 1 || player_ == 2)
        write(ini, kPlayer, QString::number(player_));
    write(ini, kAutoSort, autoSortColumn_);
    write(ini, kDoubleTag, QString::number(doubleTag_));
    for (int i = 0; i < int(std::size(kTicks)); ++i) {
        if (i == kTicksBeforePath)
            write(ini, kOutsidePlayer, outsidePlayer_);
        write(ini, kTicks[i].key, propertytext::fromBool(option(kTicks[i].setting)));
    }
    if (ini.isModified() && !ini.save())
        throw EIniFileException(
            QStringLiteral("Unable to write to %1: %2").arg(file, ini.errorString()).toStdString());
}
