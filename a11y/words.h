#pragma once

// The words a screen reader hears: the name of every cell and the announcement of every move and
// pass, short and in the game's own Japanese.

#include "rules/game.h"

#include <QString>

namespace a11y {

// "黒" or "白".
QString colourWord(rules::Cell color);
// "D3": the column letter A to H from x, the row digit from y. 1 <= x, y <= 8.
QString cellLabel(int x, int y);
// "D3 黒", "E5 白", "A1 空き". 1 <= x, y <= 8.
QString cellName(int x, int y, rules::Cell value);
// "白 C4、1個返しました": color played move. A pass: "黒 パス".
QString moveAnnouncement(rules::Cell color, const rules::Move& move);
// "黒 パス": color passed.
QString passAnnouncement(rules::Cell color);

} // namespace a11y
