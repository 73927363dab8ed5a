#pragma once

#include <QString>

// What the list session asks of the window that shows its long work (the search window): the
// load of lines and the notice of changed files. The session calls it at the points where the
// user is to see something and processes pending messages after it, so the user can stop a
// load from the window (ListSession::cancelLoad).
class ListProgress {
public:
    // A load begins: the window shows its load page, the main window busy.
    virtual void loadShown() = 0;
    // The load is at this file, with this share of its files done: at the first file, then at
    // most every 25 ms.
    virtual void loadAt(const QString& path, int percent) = 0;
    // The load has read its files (or stopped).
    virtual void loadDone() = 0;
    // A load that is no search's has ended, or a load of nothing was asked for: the window
    // closes and the main window is ready again. A search ends when its window closes.
    virtual void loadFinished() = 0;

    // A notice begins: the window shows its update page, which cannot be closed.
    virtual void noticeShown() = 0;
    virtual void noticeAt(const QString& path, int percent) = 0;
    // The notice has ended: a search or load shown before it shows its own page again.
    virtual void noticeDone() = 0;

protected:
    ~ListProgress() = default;
};
