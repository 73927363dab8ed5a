#pragma once

#include <QIcon>
#include <QList>

// The player's image list (img), drawn in code: 16 x 16 on a transparent background, each
// figure with a bevelled edge.
namespace playerpictures {

enum Index : int {
    PlayDark = 0,    // play, while stopped
    PlayBright = 1,  // play, while playing or paused; the playing state
    PauseDark = 2,   // pause, unless paused
    PauseBright = 3, // pause, while paused; the paused state
    StopDark = 4,    // stop, unless stopped
    StopBright = 5,  // stop, while stopped; the stopped state
    Count = 6,
};

// Every picture in index order.
QList<QIcon> images();

} // namespace playerpictures
