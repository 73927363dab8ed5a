#pragma once

#include <QIcon>
#include <QList>

// The program's own pictures, drawn in code so that they look the same on every desktop.
namespace pictures {

// Indexes in the main image list (IMG). The settings dialog's pages use 7, 8, 20 and 22; the
// status bar's ready and busy pictures are 12 and 13; the module manager's action is 19 and a
// module operation without an icon of its own shows 21.
enum Index : int {
    Settings = 0,
    ClearList = 1,
    Find = 2,
    Reload = 3,
    Folders = 4,
    TagPanel = 5,
    Rename = 6,
    SearchPage = 7,
    ListPage = 8,
    LargeIcons = 9,
    SmallIcons = 10,
    ListStyle = 11,
    Ready = 12,
    Busy = 13,
    Report = 14,
    Play = 15,
    CopyFiles = 16,
    MoveFiles = 17,
    DeleteFiles = 18,
    Tools = 19,
    PlayerPage = 20,
    Module = 21,
    MiscPage = 22,
    Exit = 23,
    Tag1 = 24,
    Tag2 = 25,
    SaveTag = 26,
    RefreshAll = 27,
    About = 28,
    Count = 29,
};

// Every picture of IMG in index order.
QList<QIcon> mainImages();

// The four tag-state pictures of the file list (0 no tag, 1 ID3v1, 2 ID3v2, 3 both), each in
// its 16 pixel (SmallList) and 32 pixel (LargeList) form.
QList<QIcon> tagStateImages();

// The application's own icon.
QIcon programIcon();

} // namespace pictures
