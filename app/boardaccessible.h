#pragma once

// The board as a screen reader sees it. Through Qt's accessibility (AT-SPI on Linux) the board
// picture is a table of 8 rows (y) by 8 columns (x); each cell is named by its coordinates and
// what it holds ("D3 黒", "E5 白", "A1 空き"), read live from the board, and the keyboard's
// cursor cell is the focused one.
//
// Qt 6.4 has no announcement event, and its AT-SPI bridge drops alerts. What it does forward is a
// change of an object's description, which AT-SPI clients then read afresh: so each move or pass
// becomes the board's description, followed by a description change event. Each cell whose
// stone changed reports a name change once a drawing has put it on the screen, so that clients
// that cache names read the new ones.

#include "rules/game.h"

#include <QString>

namespace app {

class FrmMain;

// "D3": the column letter A to H from x, the row digit from y. 1 <= x, y <= 8.
QString cellLabel(int x, int y);
// "D3 黒", "E5 白", "A1 空き". 1 <= x, y <= 8.
QString cellName(int x, int y, rules::Cell value);
// "白 C4、1個返しました": color played (x, y) and turned that many stones.
QString moveAnnouncement(rules::Cell color, int x, int y, int turned);
// "黒 パス": color passed.
QString passAnnouncement(rules::Cell color);
// The move color made from before to after, in words: the one cell that went from empty to a
// stone and the stones that changed colour; with no new stone, a pass.
QString moveAnnouncement(rules::Cell color, const rules::Grid& before, const rules::Grid& after);

// The name of the board picture, by which the accessibility factory knows it.
inline constexpr const char* boardObjectName = "picMain";

// Makes frm's board picture readable as the table above, showing board. Call once, from the
// window's constructor, before the board picture is first shown.
void installBoardAccessible(FrmMain& frm, const rules::Grid& board);

} // namespace app
