// The words a screen reader speaks, without any bus.

#include "a11y/words.h"
#include "support/boards.h"

#include <gtest/gtest.h>

namespace {

using rules::Black;
using rules::Empty;
using rules::White;

TEST(Words, CellNamesGiveTheColumnLetterTheRowAndTheStone)
{
    EXPECT_EQ(a11y::cellName(4, 3, Black), QStringLiteral("D3 黒"));
    EXPECT_EQ(a11y::cellName(5, 5, White), QStringLiteral("E5 白"));
    EXPECT_EQ(a11y::cellName(1, 1, Empty), QStringLiteral("A1 空き"));
    EXPECT_EQ(a11y::cellName(8, 8, Black), QStringLiteral("H8 黒"));
    EXPECT_EQ(a11y::cellLabel(8, 1), QStringLiteral("H1"));
}

TEST(Words, MovesSayWhoPlayedWhereAndHowManyTurned)
{
    EXPECT_EQ(a11y::moveAnnouncement(White, {5, 3, 1}), QStringLiteral("白 E3、1個返しました"));
    EXPECT_EQ(a11y::moveAnnouncement(Black, {1, 8, 12}), QStringLiteral("黒 A8、12個返しました"));
    // A move that played nothing is a pass.
    EXPECT_EQ(a11y::moveAnnouncement(Black, {}), QStringLiteral("黒 パス"));
    EXPECT_EQ(a11y::passAnnouncement(White), QStringLiteral("白 パス"));
}

// For a player who cannot see the board: the counts close the computer's reply and answer S.
TEST(Words, TheStateIsToldWithBothCounts)
{
    const rules::Grid board =
        testing_support::parse({"XO......", "........", "........", "........", "........",
                                "........", "........", "......OX"});
    EXPECT_EQ(a11y::countWords(board), QStringLiteral("黒 2個、白 2個"));
    EXPECT_EQ(a11y::countWords(rules::Grid{}), QStringLiteral("黒 0個、白 0個"));
    EXPECT_EQ(a11y::replyAnnouncement(Black, {3, 1, 1}, board),
              QStringLiteral("黒 C1、1個返しました。黒 2個、白 2個"));
    EXPECT_EQ(a11y::replyAnnouncement(White, {}, board), QStringLiteral("白 パス。黒 2個、白 2個"));
    EXPECT_EQ(a11y::statusAnnouncement(board, White, false),
              QStringLiteral("黒 2個、白 2個。あなた（白）の番です"));
    EXPECT_EQ(a11y::statusAnnouncement(board, Black, true),
              QStringLiteral("黒 2個、白 2個。ゲームは終わりました"));
    EXPECT_EQ(a11y::noMoveAnnouncement(White),
              QStringLiteral("白は置ける場所がありません。P でパスします"));
}

TEST(Words, TheLastMovesComeInTheOrderTheyWerePlayed)
{
    EXPECT_EQ(a11y::lastMovesAnnouncement({}), QStringLiteral("まだ手はありません"));
    EXPECT_EQ(a11y::lastMovesAnnouncement({{Black, {3, 4, 1}}}),
              QStringLiteral("黒 C4、1個返しました"));
    EXPECT_EQ(a11y::lastMovesAnnouncement({{White, {}}, {Black, {1, 1, 3}}}),
              QStringLiteral("白 パス。黒 A1、3個返しました"));
}

TEST(Words, LegalCellsComeInReadingOrderWithTheirCount)
{
    EXPECT_EQ(a11y::legalCellsAnnouncement({}), QStringLiteral("置ける場所はありません"));
    EXPECT_EQ(a11y::legalCellsAnnouncement({{8, 8}}), QStringLiteral("置ける場所 1か所: H8"));
    // Given in the rules' column-first order; read row by row, A to H within a row.
    EXPECT_EQ(a11y::legalCellsAnnouncement({{3, 4}, {4, 3}, {5, 6}, {6, 5}}),
              QStringLiteral("置ける場所 4か所: D3、C4、F5、E6"));
    EXPECT_EQ(a11y::legalCellsAnnouncement({{2, 1}, {1, 2}, {1, 1}}),
              QStringLiteral("置ける場所 3か所: A1、B1、A2"));
}

struct LineCase {
    const char* line;   // the row, A to H, or the column, top to bottom
    const char* row;    // what R says when it is row 3
    const char* column; // what C says when it is column D
};

// The same eight cells said as row 3 and as column D.
TEST(Words, ALineSaysItsStonesFirstAndSumsUpTheEmptyCells)
{
    const LineCase cases[] = {
        {"...XO...", "3行目: D3 黒、E3 白、ほか 6 つは空き", "D列: D4 黒、D5 白、ほか 6 つは空き"},
        {"O.......", "3行目: A3 白、ほか 7 つは空き", "D列: D1 白、ほか 7 つは空き"},
        {".XXXXXXX", "3行目: B3 黒、C3 黒、D3 黒、E3 黒、F3 黒、G3 黒、H3 黒、ほか 1 つは空き",
         "D列: D2 黒、D3 黒、D4 黒、D5 黒、D6 黒、D7 黒、D8 黒、ほか 1 つは空き"},
        // Full: nothing is summed up.
        {"XOXOXOXO", "3行目: A3 黒、B3 白、C3 黒、D3 白、E3 黒、F3 白、G3 黒、H3 白",
         "D列: D1 黒、D2 白、D3 黒、D4 白、D5 黒、D6 白、D7 黒、D8 白"},
        // One kind of cell: one word.
        {"........", "3行目: すべて空き", "D列: すべて空き"},
        {"XXXXXXXX", "3行目: すべて黒", "D列: すべて黒"},
        {"OOOOOOOO", "3行目: すべて白", "D列: すべて白"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        rules::Grid rowBoard;
        rules::Grid columnBoard;
        for (int i = 1; i <= 8; ++i) {
            const char mark = c.line[i - 1];
            const rules::Cell value = mark == 'X' ? Black : mark == 'O' ? White : Empty;
            rowBoard(i, 3) = value;
            columnBoard(4, i) = value;
        }
        // Stones on other lines are not read.
        rowBoard(1, 1) = columnBoard(1, 1) = White;
        EXPECT_EQ(a11y::rowAnnouncement(rowBoard, 3), QString::fromUtf8(c.row));
        EXPECT_EQ(a11y::columnAnnouncement(columnBoard, 4), QString::fromUtf8(c.column));
    }
}

} // namespace
