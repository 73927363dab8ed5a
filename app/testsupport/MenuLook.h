#pragma once

#include <QSize>

class QAction;
class QMenu;
class QMenuBar;

// Checks that the program's menus have the flat look: measured and drawn by the flat menu
// painter, as the user sees them open.
namespace menulook {

// Where an open menu was opened from: a drop-down of the menu bar (and its submenus) shows every
// action's shortcut; a context menu only the shortcuts its actions show there.
enum class Opened { FromMenuBar, AsContextMenu };

// The size the painter gives the action's item, reckoned from all items of its menu as Qt
// shows their texts.
QSize painterItemSize(const QMenu& menu, const QAction* action, Opened opened);

// Every visible item of the open menu has the painter's size, one under the other inside a
// one-pixel frame, and the menu is drawn by the painter (its frame, its items' icon bar).
void expectPainterLook(QMenu& menu, Opened opened);

// Every visible item of the menu bar has the painter's size and the bar the painter's height.
void expectPainterLook(const QMenuBar& bar);

} // namespace menulook
