#pragma once

// The words a screen reader hears: the name of every cell and the announcement of every move and
// pass, short and in the game's own Japanese.

#include "rules/game.h"

#include <QString>
#include <vector>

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

// For a player who cannot see the board.
// "黒 12個、白 9個": the stones of both colours on board, black first.
QString countWords(const rules::Grid& board);
// The computer's reply: its move or pass, then both counts. "黒 D3、1個返しました。黒 4個、白 1個"
QString replyAnnouncement(rules::Cell color, const rules::Move& move, const rules::Grid& board);
// At the human's turn with no legal cell: "白は置ける場所がありません。P でパスします"
QString noMoveAnnouncement(rules::Cell color);
// The state on request: both counts, then whose turn it is, or that the game is over.
// "黒 4個、白 1個。あなた（白）の番です", "黒 40個、白 24個。ゲームは終わりました"
QString statusAnnouncement(const rules::Grid& board, rules::Cell human, bool over);
// The last move of each side, the earlier first; none yet: "まだ手はありません".
struct PlayedMove {
    rules::Cell color = rules::Empty;
    rules::Move move;
};
QString lastMovesAnnouncement(const std::vector<PlayedMove>& moves);

// A cell by its column x and row y, 1 to 8.
struct CellPlace {
    int x = 0;
    int y = 0;
    bool operator==(const CellPlace&) const = default;
};
// Where the human may play, in reading order (row 1 to 8, A to H within a row) whatever the
// order given, with the count: "置ける場所 2か所: D3、C4"; none: "置ける場所はありません".
QString legalCellsAnnouncement(std::vector<CellPlace> cells);
// Row y as short as it allows: the stones with their cells first, then the empty cells summed
// up, "3行目: D3 黒、E3 白、ほか 6 つは空き"; a line of one kind in one word, "3行目: すべて空き",
// "3行目: すべて黒". 1 <= y <= 8.
QString rowAnnouncement(const rules::Grid& board, int y);
// Column x the same way, top to bottom: "D列: D4 白、D5 黒、ほか 6 つは空き". 1 <= x <= 8.
QString columnAnnouncement(const rules::Grid& board, int x);

} // namespace a11y
