// The game flow in the real main window on the offscreen platform, with message boxes answered
// from a script and a clock that moves only when the game waits.

#include "gamewindow.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>

namespace {

using platform::MsgButtons;
using platform::vbNo;
using platform::vbOK;
using platform::vbYes;
using rules::Black;
using rules::Empty;
using rules::Grid;
using rules::White;

using testing_support::parse;

using Flow = testing_support::GameWindow;

TEST_F(Flow, WindowHasTheBoardBelowTheMenusAndFixedSize)
{
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("モクセラ"));
    EXPECT_EQ(frm.centralWidget()->size(), QSize(512, 512));
    EXPECT_EQ(picMain->geometry(), QRect(0, 0, 512, 512));
    EXPECT_EQ(frm.minimumSize(), frm.maximumSize());
    EXPECT_FALSE(frm.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(frm.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(frm.windowFlags() & Qt::WindowCloseButtonHint);
    const auto* picTip = testing_support::childNamed<platform::PictureBox>(frm, "picTip");
    EXPECT_FALSE(picTip->isVisible());
    EXPECT_EQ(picTip->geometry(), QRect(312, 376, 192, 128));
    EXPECT_FALSE(frm.windowIcon().isNull());

    QStringList menus;
    for (QAction* menu : frm.menuBar()->actions()) {
        QStringList items;
        for (QAction* item : menu->menu()->actions())
            items << (item->isSeparator() ? QStringLiteral("-") : item->text());
        menus << menu->text() + QStringLiteral(": ") + items.join(QStringLiteral(" | "));
    }
    EXPECT_EQ(menus.join(QStringLiteral("\n")).toStdString(),
              "ファイル(&F): ゲーム開始 | - | 終了\n"
              "設定(&S): オプション\n"
              "ヘルプ(&H): ヘルプ | - | バージョン情報");
}

TEST_F(Flow, BoardTakesNoClicksBeforeTheFirstGame)
{
    EXPECT_EQ(frm.phase(), app::Phase::Idle);
    QTest::mouseClick(picMain, Qt::LeftButton, {}, QPoint(2 * 64 + 32, 4 * 64 + 32));
    rightClick();
    EXPECT_EQ(game.Board, Grid{});
    EXPECT_TRUE(rt.boxes.empty());
}

TEST_F(Flow, GameStartSetsUpAndEnablesTheBoard)
{
    EXPECT_EQ(rt.currentDirectory, "");
    startGame();
    EXPECT_EQ(rt.currentDirectory, rt.folder) << "a new game works in the program's folder";
    EXPECT_EQ(frm.phase(), app::Phase::HumanToMove);
    EXPECT_FALSE(action("fileStart")->isEnabled());
    EXPECT_FALSE(action("setOption")->isEnabled());
    EXPECT_EQ(game.Board, parse({"........", "........", "........", "...OX...", "...XO...",
                                 "........", "........", "........"}));
    EXPECT_TRUE(showsTheGame());
    expectBoardTakesClicks();
}

TEST_F(Flow, ALegalClickPlaysTheMoveAndTheComputerAnswers)
{
    startGame();
    QTest::mouseClick(picMain, Qt::LeftButton, {}, QPoint(4 * 64 + 10, 2 * 64 + 60));
    // White took (5, 3) and turned (5, 4); black then answered with one move of its own.
    EXPECT_EQ(game.Board(5, 3), White);
    int black = 0;
    int white = 0;
    for (auto v : game.Board.cells()) {
        black += v == Black;
        white += v == White;
    }
    EXPECT_EQ(black + white, 6);
    EXPECT_GE(black, 3);
    EXPECT_TRUE(rt.boxes.empty());
    expectMoveFinished();
}

TEST_F(Flow, IllegalClicksChangeNothing)
{
    startGame();
    const Grid start = game.Board;
    const long waitsBefore = rt.waits;
    for (const auto& [x, y] : {std::pair{4, 4}, std::pair{5, 4}, std::pair{1, 1}, std::pair{6, 6}})
        leftClick(x, y);
    press(Qt::MiddleButton, centreOf(1, 1));
    EXPECT_EQ(game.Board, start);
    EXPECT_TRUE(rt.boxes.empty());
    EXPECT_EQ(rt.waits, waitsBefore) << "an illegal click draws nothing and does not pause";
}

TEST_F(Flow, PositionsOnTheLastHalfPixelLieOnNoCell)
{
    startGame();
    // White's only move is (8, 5); black then has (6, 6), and the game goes on.
    game.Board = parse({"........", "........", "....X.O.", "........", "X....OX.", "........",
                        "....O...", "...X...."});
    const Grid before = game.Board;
    press(Qt::LeftButton, {511.5, 4 * 64 + 32.0}); // rounds to 512: column 9
    press(Qt::LeftButton, {7 * 64 + 32.0, 511.7}); // row 9
    EXPECT_EQ(game.Board, before);
    press(Qt::LeftButton, {511.4, 4 * 64 + 32.0}); // rounds to 511: column 8
    EXPECT_EQ(game.Board(8, 5), White);
}

// Whatever the move is doing, a click on another legal cell (3, 5) is not played, and the start
// and options commands stay disabled.
class ClicksWhileBusy : public Flow, public ::testing::WithParamInterface<app::Phase> {};

TEST_P(ClicksWhileBusy, AreIgnored)
{
    startGame();
    bool commandsEnabled = true;
    atFirstYieldWhile(GetParam(), [&] {
        commandsEnabled = action("fileStart")->isEnabled() || action("setOption")->isEnabled();
        leftClick(3, 5);
    });
    leftClick(5, 3);
    rt.onYield = nullptr;
    ASSERT_TRUE(ranAtYield);
    EXPECT_FALSE(commandsEnabled);
    EXPECT_EQ(game.Board(5, 3), White);
    EXPECT_NE(game.Board(3, 5), White) << "the click during the move was played";
    expectMoveFinished();
}

INSTANTIATE_TEST_SUITE_P(Phases, ClicksWhileBusy,
                         ::testing::Values(app::Phase::Searching, app::Phase::Drawing,
                                           app::Phase::Pausing),
                         [](const auto& param) {
                             switch (param.param) {
                             case app::Phase::Searching:
                                 return "Searching";
                             case app::Phase::Drawing:
                                 return "Drawing";
                             default:
                                 return "Pausing";
                             }
                         });

// A move goes through its phases in this order, and so does a game start where the computer
// opens; the phase changes nowhere else.
TEST_F(Flow, PhasesOfAGameStartAndAMove)
{
    std::vector<app::Phase> seen;
    QObject::connect(&frm, &app::FrmMain::phaseChanged, [&](app::Phase p) { seen.push_back(p); });
    using enum app::Phase;
    startGame([](QWidget& dialog) { testing_support::clickNamed(dialog, "optSecond"); });
    EXPECT_EQ(seen, (std::vector{Asking, Drawing, Asking, Pausing, Searching, Pausing, Drawing,
                                 Pausing, HumanToMove}));
    seen.clear();
    int legal = 0;
    for (int x = 1; x <= 8 && legal == 0; ++x)
        for (int y = 1; y <= 8 && legal == 0; ++y)
            if (game.CanPut(x, y, game.PlayerColor))
                legal = x * 10 + y;
    seen.clear();
    leftClick(legal / 10, legal % 10);
    // The click, the move drawn, the pause, the end looked for, the computer's search and its
    // move drawn, and the end looked for once more.
    EXPECT_EQ(seen, (std::vector{Searching, Drawing, Searching, Pausing, Searching, Drawing,
                                 Searching, HumanToMove}));
}

TEST_F(Flow, AClickDuringTheComputersSearchDoesNotJudgeItsTrialPosition)
{
    startGame();
    // White's only move is (8, 3); black's only answer (8, 1) fills the board, first as a trial.
    game.Board = parse({"XXXOOXO.", "XXOXXOOX", "OXOOXXX.", "XOXXOOXO", "XXOOXXXX", "OXOXXOOO",
                        "OOOOOXOX", "XXXOXXOO"});
    atFirstYieldWhile(
        app::Phase::Searching,
        [&] { QTest::mouseClick(picMain, Qt::LeftButton, {}, QPoint(10, 10)); },
        [&] { return rules::isFull(game.Board); });
    rt.answer(vbOK);
    leftClick(8, 3);
    rt.onYield = nullptr;
    ASSERT_TRUE(ranAtYield);
    ASSERT_EQ(rt.boxes.size(), 1u) << "a result was shown from a trial position";
    EXPECT_EQ(game.Board(8, 1), Black);
    EXPECT_EQ(rt.boxes[0].buttons, MsgButtons::OkInformation);
}

TEST_F(Flow, PassIsRefusedWhileAMoveExistsAndNoChangesNothing)
{
    startGame();
    const Grid start = game.Board;
    rt.answer(vbNo);
    rightClick(2, 2);
    rt.answer(vbYes);
    rt.answer(vbOK);
    rightClick(2, 2);
    ASSERT_EQ(rt.boxes.size(), 3u);
    EXPECT_EQ(rt.boxes[0].text, "パスしますか？");
    EXPECT_EQ(rt.boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(rt.boxes[1].text, "パスしますか？");
    EXPECT_EQ(rt.boxes[2].text, "置ける場所があります");
    EXPECT_EQ(rt.boxes[2].buttons, MsgButtons::Ok);
    EXPECT_EQ(game.Board, start);
    expectBoardTakesClicks();
}

TEST_F(Flow, AcceptedPassLetsTheComputerMove)
{
    startGame();
    // White has no move; black's only one is (4, 6), after which white can play (5, 6).
    game.Board = parse({".......O", ".....X..", "........", "........", "........", "OXO.....",
                        "........", ".....X.X"});
    rt.answer(vbYes);
    rightClick();
    EXPECT_EQ(rt.texts(), std::vector<std::string>{"パスしますか？"});
    EXPECT_EQ(game.Board(4, 6), Black);
    EXPECT_EQ(game.Board(3, 6), Black);
    EXPECT_FALSE(action("fileStart")->isEnabled()) << "the game goes on";
    expectMoveFinished();
}

TEST_F(Flow, GameEndsWhenNeitherSideCanMove)
{
    startGame();
    // Black's pass reply (8, 3) leaves (8, 8) empty with no move for either side.
    game.Board = parse({"XXXXXXXX", "XXXXXXXO", "XXXXXXX.", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                        "XXXXXXXX", "XXXXXXX."});
    rt.answer(vbYes);
    rt.answer(vbOK);
    rightClick();
    ASSERT_EQ(rt.boxes.size(), 2u);
    EXPECT_EQ(rt.boxes[1].text, "あなた : 0\r\n相手 : 63\r\n\r\nあなたの負けです");
    EXPECT_EQ(rt.boxes[1].buttons, MsgButtons::OkInformation);
    EXPECT_TRUE(action("fileStart")->isEnabled());
    EXPECT_TRUE(action("setOption")->isEnabled());
}

struct Ending {
    const char* name;
    rules::Cell player;
    testing_support::Art board; // (8, 8) is empty and the human's last move fills it
    const char* text;
};

void PrintTo(const Ending& ending, std::ostream* out)
{
    *out << ending.name;
}

std::string endingName(const ::testing::TestParamInfo<Ending>& param)
{
    return param.param.name;
}

class Endings : public Flow, public ::testing::WithParamInterface<Ending> {};

TEST_P(Endings, FullBoardShowsTheCountAndVerdict)
{
    const Ending& e = GetParam();
    startGame();
    game.PlayerColor = e.player;
    game.ComputerColor = rules::opponentOf(e.player);
    game.Board = parse(e.board);
    rt.answer(vbOK);
    leftClick(8, 8);
    ASSERT_EQ(rt.boxes.size(), 1u);
    EXPECT_EQ(rt.boxes[0].text, e.text);
    EXPECT_EQ(rt.boxes[0].buttons, MsgButtons::OkInformation);
    EXPECT_TRUE(action("fileStart")->isEnabled());
    EXPECT_TRUE(action("setOption")->isEnabled());
    EXPECT_EQ(frm.phase(), app::Phase::Over);

    // Every later click on the board shows the result again, with the counts of the board alone.
    rt.answer(vbOK);
    leftClick(1, 1);
    ASSERT_EQ(rt.boxes.size(), 2u);
    EXPECT_EQ(rt.boxes[1].text, e.text);
}

// 'X' is black and 'O' white whoever plays which; the counts are the human's and the computer's.
INSTANTIATE_TEST_SUITE_P(
    Verdicts, Endings,
    ::testing::Values(Ending{"win",
                             White,
                             {"OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "XXXXXXXX",
                              "XXXXXXXX", "XXXXXXXX", "OXXXXXX."},
                             "あなた : 46\r\n相手 : 18\r\n\r\nあなたの勝ちです"},
                      Ending{"lose",
                             Black,
                             {"OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "OOOOOOOO", "XXXXXXXX",
                              "XXXXXXXX", "OOOOOOOO", "XOOOOOO."},
                             "あなた : 26\r\n相手 : 38\r\n\r\nあなたの負けです"},
                      Ending{"draw",
                             White,
                             {"XOOOOOOO", "OOOOOOOO", "OOOOOOOO", "XXXOXXXO", "XXXXXXXX",
                              "XXXXXXXX", "XXXXXXXX", "XXXXXXX."},
                             "あなた : 32\r\n相手 : 32\r\n\r\n引き分けです"}),
    endingName);

TEST_F(Flow, ExitDuringTheAnimationEndsTheProgram)
{
    startGame();
    bool drawnAtExit = true;
    atFirstYieldWhile(app::Phase::Drawing, [&] {
        drawnAtExit = showsTheGame();
        action("fileEnd")->trigger();
    });
    const long waitsBefore = rt.waits;
    leftClick(5, 3);
    rt.onYield = nullptr;
    ASSERT_TRUE(ranAtYield);
    EXPECT_FALSE(drawnAtExit) << "the exit came after the drawing";
    EXPECT_EQ(rt.ends, 1);
    // The handler ran to its end at once: no frame more, no pause, and no box.
    EXPECT_FALSE(showsTheGame()) << "the animation went on after the exit";
    EXPECT_EQ(rt.waits, waitsBefore);
    EXPECT_TRUE(rt.boxes.empty());
    frm.close();
    EXPECT_EQ(rt.ends, 2) << "closing the window ends the program as well";
}

} // namespace
