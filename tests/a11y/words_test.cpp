// The words a screen reader speaks, without any bus.

#include "a11y/words.h"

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

} // namespace
