#pragma once

#include "menuxp/MenuXpItem.h"
#include "menuxp/TextMeasurer.h"

#include <QFont>
#include <QRect>
#include <QSize>

#include <span>

class QColor;
class QPainter;

// The flat menu look: white items with a coloured icon bar on the left, a rounded highlight
// with a navy outline, a drawn check box and tick, the accelerator letter underlined by hand,
// and flat menu-bar items. Four functions without state measure and draw one item of a
// drop-down or pop-up menu, or of a menu bar; MenuXpStyle calls them for Qt's menus.
//
// Coordinates follow the item rectangle R that the menu gives: positions are counted from
// R's left edge (where a drop-down menu's items start), T is R's top, and right and bottom
// edges are excluded, so R.x() + R.width() is the first column outside the item.
namespace VRKMenuXp {

// Colour numbers 0x00BBGGRR.
inline constexpr qint32 kItemBack = 0xFFFFFF;
inline constexpr qint32 kIconBar = 0xDDD8CF;
// Outline of the highlight and of the check box; text of a selected enabled item.
inline constexpr qint32 kNavy = 0x800000;
// Fill of the highlight and of the check box.
inline constexpr qint32 kHighlight = 0xD6ADAC;
// Text of a selected disabled item.
inline constexpr qint32 kGrey = 0x808080;
// Separator line, a default item's shadow, an unselected disabled item's text, the
// accelerator underline of a disabled menu-bar item.
inline constexpr qint32 kSilver = 0xC0C0C0;
inline constexpr qint32 kBlack = 0x000000;

// The icon bar is the strip left of this column.
inline constexpr int kIconBarWidth = 23;
inline constexpr int kSeparatorHeight = 7;
inline constexpr int kItemHeight = 22;

// "Tahoma" 8 points, no style; where Tahoma is not installed, the font matching picks the
// nearest sans-serif face the system has.
QFont menuFont();

// The size of a drop-down or pop-up item. menuItems are all items of the item's menu (the item
// among them): every item of one menu gets the same width, the widest caption with its
// shortcut text plus 63, and at least 129. A separator is 7 high, any other item 22.
QSize XpMeasureItem(const MenuXpItem& item, std::span<const MenuXpItem> menuItems,
                    const TextMeasurer& text);

// Draws a drop-down or pop-up item into rect, in the canvas's font.
void XpDrawItem(QPainter& canvas, const QRect& rect, const MenuXpItem& item, bool selected);

// The size of a menu-bar item: its caption's width ("&" included) plus twice the average
// character width, which the menu bar itself adds on the original platform; the height is the
// one the menu bar gives.
QSize XpMeasureBarItem(const MenuXpItem& item, int height, const TextMeasurer& text);

// Draws a menu-bar item into rect on the bar's button-face colour, in the canvas's font. An
// item that is not selected takes its caption and an enabled item's underline in buttonText,
// the text colour that goes with buttonFace (black on the original platform's grey), so that
// the bar reads on a dark desktop too; a selected item keeps its fixed colours, since its
// highlight is fixed.
void XpDrawBarItem(QPainter& canvas, const QRect& rect, const MenuXpItem& item, bool selected,
                   const QColor& buttonFace, const QColor& buttonText);

} // namespace VRKMenuXp
