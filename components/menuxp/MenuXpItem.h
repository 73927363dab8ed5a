#pragma once

#include <QIcon>
#include <QString>

// What the flat menu painter reads of one menu item. A menu hands its items over as these, so
// the painter never has to guess what kind of object it was given.
struct MenuXpItem {
    // The caption as the user sees it, with "&" before the accelerator letter and "&&" for a
    // "&" that marks nothing, as Qt's menu texts are. It is drawn as plain text: the first
    // single "&" and "&&" are the only marks it understands.
    QString caption;
    // The shortcut as text ("Ctrl+N"); empty when the item has none.
    QString shortcut;
    // The item's picture; a null icon is an item without one.
    QIcon image;
    bool enabled = true;
    bool isDefault = false;
    bool checked = false;
    bool separator = false;
    int subItemCount = 0;
};
