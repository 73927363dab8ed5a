#pragma once

#include <QIcon>
#include <QList>

// An indexed list of pictures (the main window's IMG): the actions, menus and tool bars take
// theirs by index, and module icons are appended after the pictures of the start.
class ImageList {
public:
    int count() const { return int(icons_.size()); }
    QIcon icon(int index) const { return index >= 0 && index < count() ? icons_[index] : QIcon(); }
    int add(const QIcon& icon) {
        icons_.append(icon);
        return count() - 1;
    }
    // Drops the pictures from index on (module icons before they are loaded again).
    void truncate(int count) {
        if (count >= 0 && count < this->count())
            icons_.resize(count);
    }

private:
    QList<QIcon> icons_;
};
