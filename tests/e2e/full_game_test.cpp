// Whole games against the computer, from the options dialog to the result box, checked against
// the rules move by move on the screen.

#include "gamefixture.h"

namespace {

using e2e::expectedBoard;
using e2e::pause;
using e2e::Window;
using rules::Black;
using rules::Cell;
using rules::White;

struct Opening {
    const char* name;
    int level; // 1 to 3
    bool humanSecond;
    Cell human;
};

void PrintTo(const Opening& opening, std::ostream* out)
{
    *out << opening.name;
}

std::string settingsFor(const Opening& s)
{
    const auto b = [](bool on) { return std::string(on ? "#TRUE#\r\n" : "#FALSE#\r\n"); };
    return b(!s.humanSecond) + b(s.humanSecond) + b(s.level == 1) + b(s.level == 2) +
           b(s.level == 3) + "0\r\n" + b(s.human == White) + b(s.human == Black);
}

class FullGame : public e2e::Game, public ::testing::WithParamInterface<Opening> {
protected:
    void SetUp() override {} // each test launches with its own settings

    // The computer's turn in the model; when it passes on a board with room, the program says
    // so in a box, which is answered here.
    void computerTurn(rules::Game& model)
    {
        const bool passes = !model.hasLegalCell(model.ComputerColor) && !rules::isFull(model.Board);
        model.ComputerMove(model.ComputerColor, model.PlayerColor);
        if (passes) {
            const Window box = waitForBox();
            ASSERT_NE(box, 0u) << "the computer passed without a word";
            ASSERT_TRUE(answer(box, "Return"));
        }
    }
};

TEST_P(FullGame, PlaysToTheResult)
{
    const Opening s = GetParam();
    launch(settingsFor(s));
    e2e::QuietRuntime quiet;
    rules::Game model(quiet);
    model.level = [level = static_cast<rules::Level>(s.level)] { return level; };
    model.PlayerColor = s.human;
    model.ComputerColor = rules::opponentOf(s.human);

    startGame();
    model.Board = rules::startingPosition();
    if (s.humanSecond)
        computerTurn(model);
    ASSERT_EQ(waitForBoard(expectedBoard(model.Board)), 0) << "the opening differs";
    pause(300); // the pause that ends the set-up takes no clicks

    const auto over = [&] { return model.isOver(); };
    for (int turn = 1; !over(); ++turn) {
        ASSERT_LT(turn, 70);
        bool played = false;
        for (int cx = 1; cx <= 8 && !played; ++cx)
            for (int cy = 1; cy <= 8 && !played; ++cy)
                if (model.CanPut(cx, cy, model.PlayerColor)) {
                    model.TurnTip(cx, cy, model.ComputerColor);
                    clickCell(cx, cy);
                    played = true;
                }
        if (!played) { // pass: right click, Yes
            clickCell(1, 1, 3);
            const Window box = waitForBox();
            ASSERT_NE(box, 0u) << "no pass question";
            ASSERT_TRUE(answer(box, "Return"));
        }
        if (!over())
            computerTurn(model);
        if (HasFatalFailure() || over())
            break; // the result box may cover the board: look once it is answered
        ASSERT_EQ(waitForBoard(expectedBoard(model.Board)), 0) << "after turn " << turn;
    }
    ASSERT_FALSE(HasFatalFailure());

    const Window result = waitForBox();
    ASSERT_NE(result, 0u) << "no result at the end of the game";
    ASSERT_TRUE(answer(result, "Return"));
    EXPECT_EQ(waitForBoard(expectedBoard(model.Board)), 0) << "the final position differs";
    EXPECT_TRUE(program->running());
}

std::string setupName(const ::testing::TestParamInfo<Opening>& info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Games, FullGame,
                         ::testing::Values(Opening{"Level1", 1, false, White},
                                           Opening{"Level2", 2, false, White},
                                           Opening{"Level3", 3, false, White},
                                           Opening{"Level2SecondAsBlack", 2, true, Black}),
                         setupName);

} // namespace
