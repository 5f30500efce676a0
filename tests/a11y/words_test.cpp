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

} // namespace
