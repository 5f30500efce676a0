// The board as a screen reader reads it, in the real main window on the offscreen platform: the
// group of cells behind the board picture, and the words that announce every move and pass and
// answer the keys of a player who cannot see the board.

#include "a11y/boardaccessible.h"
#include "a11y/words.h"
#include "app/gamewindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::vbOK;
using platform::vbYes;
using rules::Black;
using rules::Empty;
using rules::Grid;
using rules::White;

using testing_support::parse;

class Accessible : public testing_support::GameWindow {
protected:
    QAccessibleInterface* board() { return QAccessible::queryAccessibleInterface(picMain); }

    // The name of the cell the table holds at row y − 1, column x − 1.
    std::string name(int x, int y)
    {
        QAccessibleInterface* cell = board()->tableInterface()->cellAt(y - 1, x - 1);
        return cell ? cell->text(QAccessible::Name).toStdString() : "(none)";
    }

    // Every stone of the game has been drawn.
    bool drawn() { return showsTheGame(); }

    // Every announcement, and for each whether the board on the screen had caught up with the
    // game when it came.
    struct Heard {
        std::vector<std::string> texts;
        std::vector<bool> drawn;
    };
    std::unique_ptr<Heard> listen()
    {
        auto heard = std::make_unique<Heard>();
        QObject::connect(&frm, &app::FrmMain::announced, &frm,
                         [this, h = heard.get()](const QString& t) {
                             h->texts.push_back(t.toStdString());
                             h->drawn.push_back(drawn());
                         });
        return heard;
    }

    // Starts a game with the computer moving first.
    void startGameSecond()
    {
        startGame([](QWidget& dialog) { testing_support::clickNamed(dialog, "optSecond"); });
    }
};

TEST_F(Accessible, BoardIsAGroupOfSixtyFourCellsInRowsWithTheTableInterface)
{
    QAccessibleInterface* table = board();
    ASSERT_NE(table, nullptr);
    // Not a table's roles: a screen reader reads a whole row of a table at every move to a new
    // row, and finds the table through a cell's table-cell interface.
    EXPECT_EQ(table->role(), QAccessible::Grouping);
    EXPECT_EQ(table->text(QAccessible::Name), QStringLiteral("盤"));
    ASSERT_EQ(table->childCount(), 64);
    ASSERT_NE(table->tableInterface(), nullptr);
    EXPECT_EQ(table->tableInterface()->rowCount(), 8);
    EXPECT_EQ(table->tableInterface()->columnCount(), 8);
    EXPECT_EQ(table->tableInterface()->cellAt(8, 0), nullptr);
    EXPECT_EQ(table->tableInterface()->cellAt(0, -1), nullptr);
    EXPECT_EQ(table->child(64), nullptr);

    // Children run row by row; each knows its place, its table and its square on the screen.
    const QPoint origin = picMain->mapToGlobal(QPoint(0, 0));
    for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
            SCOPED_TRACE(testing::Message() << "cell " << x << ", " << y);
            QAccessibleInterface* cell = table->tableInterface()->cellAt(y - 1, x - 1);
            ASSERT_NE(cell, nullptr);
            const int index = (y - 1) * 8 + (x - 1);
            EXPECT_EQ(table->child(index), cell);
            EXPECT_EQ(table->indexOfChild(cell), index);
            EXPECT_EQ(cell->parent(), table);
            EXPECT_EQ(cell->role(), QAccessible::ListItem);
            EXPECT_TRUE(cell->isValid());
            EXPECT_EQ(cell->tableCellInterface(), nullptr);
            const QRect square(origin + QPoint((x - 1) * 64, (y - 1) * 64), QSize(64, 64));
            EXPECT_EQ(cell->rect(), square);
            EXPECT_EQ(table->childAt(square.left(), square.top()), cell);
            EXPECT_EQ(table->childAt(square.right(), square.bottom()), cell);
            EXPECT_EQ(cell->text(QAccessible::Name), a11y::cellName(x, y, Empty));
        }
    }
    EXPECT_EQ(table->childAt(origin.x() + 512, origin.y()), nullptr);
}

TEST_F(Accessible, CellNamesFollowTheGame)
{
    startGame();
    EXPECT_EQ(name(4, 4), "D4 白");
    EXPECT_EQ(name(5, 4), "E4 黒");
    EXPECT_EQ(name(4, 5), "D5 黒");
    EXPECT_EQ(name(5, 5), "E5 白");
    EXPECT_EQ(name(1, 1), "A1 空き");

    // White takes E3 turning E4; black at level 1 answers with the first of its one-stone
    // moves in column order, D3, turning D4.
    leftClick(5, 3);
    EXPECT_EQ(name(5, 3), "E3 白");
    EXPECT_EQ(name(5, 4), "E4 白");
    EXPECT_EQ(name(4, 3), "D3 黒");
    EXPECT_EQ(name(4, 4), "D4 黒");
    EXPECT_EQ(name(8, 8), "H8 空き");
}

TEST_F(Accessible, FocusedCellIsTheCursorCell)
{
    startGame();
    QAccessibleInterface* table = board();
    EXPECT_EQ(table->focusChild(), nullptr) << "no cursor, no focused cell";

    // The offscreen platform makes no window active by itself.
    frm.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frm));
    picMain->setFocus();
    ASSERT_TRUE(picMain->hasFocus());
    // From the centre cell D4 to C6.
    for (const Qt::Key k : {Qt::Key_Left, Qt::Key_Down, Qt::Key_Down})
        key(k);
    QAccessibleInterface* focused = table->focusChild();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused->text(QAccessible::Name), QStringLiteral("C6 空き"));
    EXPECT_TRUE(focused->state().focused);
    EXPECT_FALSE(table->tableInterface()->cellAt(5, 3)->state().focused) << "D6 is not the cursor";

    picMain->clearFocus();
    EXPECT_FALSE(focused->state().focused) << "the board lost the focus";
    EXPECT_EQ(table->focusChild(), focused) << "the cursor cell is still the table's current one";
}

TEST_F(Accessible, HumanMoveAndTheComputersAnswerAreAnnouncedAfterTheirDrawing)
{
    const auto heard = listen();
    startGame();
    EXPECT_TRUE(heard->texts.empty()) << "setting up is no move";
    leftClick(5, 3);
    EXPECT_EQ(heard->texts, (std::vector<std::string>{"白 E3、1個返しました",
                                                      "黒 D3、1個返しました。黒 3個、白 3個"}));
    EXPECT_EQ(heard->drawn, (std::vector<bool>{true, true}));
    EXPECT_TRUE(board()->text(QAccessible::Description).isEmpty())
        << "the board's description carries no move";

    // An illegal click, a pass answered No and a refused pass say nothing.
    leftClick(1, 1);
    rt.answer(platform::vbNo);
    rightClick();
    rt.answer(vbYes);
    rt.answer(vbOK);
    rightClick();
    EXPECT_EQ(heard->texts.size(), 2u);
}

TEST_F(Accessible, ComputersOpeningMoveIsAnnounced)
{
    const auto heard = listen();
    startGameSecond();
    // Black's first legal cell in column order is C4.
    EXPECT_EQ(game.Board(3, 4), Black);
    EXPECT_EQ(heard->texts, std::vector<std::string>{"黒 C4、1個返しました。黒 4個、白 1個"});
    EXPECT_EQ(heard->drawn, std::vector<bool>{true});
}

struct PassCase {
    const char* name;
    testing_support::Art board; // white, the human, has no move
    std::vector<int> answers;
    std::vector<std::string> heard;
};

void PrintTo(const PassCase& c, std::ostream* out)
{
    *out << c.name;
}

std::string passName(const testing::TestParamInfo<PassCase>& param)
{
    return param.param.name;
}

class Passes : public Accessible, public testing::WithParamInterface<PassCase> {};

TEST_P(Passes, AreAnnouncedWithTheComputersReply)
{
    const PassCase& c = GetParam();
    startGame();
    game.Board = parse(c.board);
    const auto heard = listen();
    for (const int reply : c.answers)
        rt.answer(reply);
    rightClick();
    EXPECT_EQ(heard->texts, c.heard);
    // The pass itself draws nothing; the computer's reply is told once it is on the screen.
    ASSERT_FALSE(heard->drawn.empty());
    EXPECT_TRUE(heard->drawn.back());
}

// In both, white has no stone left afterwards, so the game ends with the result as well.
INSTANTIATE_TEST_SUITE_P(Announcements, Passes,
                         testing::Values(
                             // Black's only move A1 turns two stones along the top row and one down
                             // the side: the count is that of every stone that changed colour.
                             PassCase{"ComputerTurnsInTwoDirections",
                                      {".OOXXXXX", "O.......", "X.......", "X.......", "X.......",
                                       "X.......", "X.......", "X......."},
                                      {vbYes, vbOK},
                                      {"白 パス", "黒 A1、3個返しました。黒 15個、白 0個"}},
                             // Black has nothing to turn either: its pass message, then the result.
                             PassCase{"BothPass",
                                      {"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                                       "XXXXXXXX", "XXXXXXXX", "XXXXXXX."},
                                      {vbYes, vbOK, vbOK},
                                      {"白 パス", "黒 パス。黒 63個、白 0個"}},
                             // Black takes C1, the first of its two cells; white still cannot
                             // move while black can: the human hears that P passes.
                             PassCase{"HumanStillCannotMove",
                                      {"XO......", "........", "........", "........", "........",
                                       "........", "........", "......OX"},
                                      {vbYes},
                                      {"白 パス", "黒 C1、1個返しました。黒 4個、白 1個",
                                       "白は置ける場所がありません。P でパスします"}}),
                         passName);

// S and L speak and change nothing: not the board, not the cursor's frame, not the turn.
TEST_F(Accessible, StatusAndLastMovesKeysTellWithoutChangingTheScreen)
{
    startGame();
    const auto heard = listen();
    key(Qt::Key_L);
    leftClick(5, 3);
    const QImage before = picMain->image();
    key(Qt::Key_S);
    key(Qt::Key_L);
    EXPECT_EQ(heard->texts,
              (std::vector<std::string>{"まだ手はありません", "白 E3、1個返しました",
                                        "黒 D3、1個返しました。黒 3個、白 3個",
                                        "黒 3個、白 3個。あなた（白）の番です",
                                        "白 E3、1個返しました。黒 D3、1個返しました"}));
    EXPECT_EQ(picMain->image(), before);
    EXPECT_FALSE(cursor().has_value()) << "a mouse player's board shows no cursor";

    // A pass of the human is the last move of that side; a new game forgets the old moves.
    game.Board = parse({"XO......", "........", "........", "........", "........", "........",
                        "........", "......OX"});
    rt.answer(vbYes);
    rightClick();
    heard->texts.clear();
    key(Qt::Key_L);
    EXPECT_EQ(heard->texts, std::vector<std::string>{"白 パス。黒 C1、1個返しました"});

    // Both pass, the game ends; the next one starts with no moves to repeat.
    game.Board = parse({"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                        "XXXXXXXX", "XXXXXXX."});
    rt.answer(vbYes);
    rt.answer(vbOK);
    rt.answer(vbOK);
    rightClick();
    startGame();
    heard->texts.clear();
    key(Qt::Key_L);
    EXPECT_EQ(heard->texts, std::vector<std::string>{"まだ手はありません"});
}

// M tells where the human may play by the rules' own test, R and C the cursor's row and column;
// they change nothing on the screen. When the game is over, nobody may move and M says nothing.
TEST_F(Accessible, WhereToPlayAndLineKeysTellWithoutChangingTheScreen)
{
    startGame();
    const auto heard = listen();
    const QImage before = picMain->image();
    // The cursor is on D4 from the start, not shown until an arrow moves it.
    for (const Qt::Key k : {Qt::Key_M, Qt::Key_R, Qt::Key_C})
        key(k);
    key(Qt::Key_Right);
    key(Qt::Key_Up);
    for (const Qt::Key k : {Qt::Key_R, Qt::Key_C})
        key(k);
    EXPECT_EQ(heard->texts, (std::vector<std::string>{
                                "置ける場所 4か所: E3、F4、C5、D6",
                                "4行目: D4 白、E4 黒、ほか 6 つは空き",
                                "D列: D4 白、D5 黒、ほか 6 つは空き",
                                "3行目: すべて空き",
                                "E列: E4 黒、E5 白、ほか 6 つは空き",
                            }));
    EXPECT_EQ(game.Board, rules::startingPosition());

    // White has no cell while black has: M says so.
    game.Board = parse({"XO......", "........", "........", "........", "........", "........",
                        "........", "......OX"});
    heard->texts.clear();
    key(Qt::Key_M);
    EXPECT_EQ(heard->texts, std::vector<std::string>{"置ける場所はありません"});

    EXPECT_EQ(picMain->image(), before) << "the keys drew nothing";

    // Both pass and the game ends: nobody may move.
    game.Board = parse({"XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX", "XXXXXXXX",
                        "XXXXXXXX", "XXXXXXX."});
    rt.answer(vbYes);
    rt.answer(vbOK);
    rt.answer(vbOK);
    rightClick();
    ASSERT_EQ(frm.phase(), app::Phase::Over);
    heard->texts.clear();
    key(Qt::Key_M);
    key(Qt::Key_R);
    EXPECT_EQ(heard->texts, std::vector<std::string>{"3行目: すべて黒"});
}

// The board is busy exactly while it takes no move, so a screen reader can tell when the game
// listens again; its cells are disabled while the board hears no key at all.
TEST_F(Accessible, BoardIsBusyWhileItTakesNoMove)
{
    const auto busy = [this] { return bool(board()->state().busy); };
    const auto disabled = [this] { return bool(board()->child(0)->state().disabled); };
    EXPECT_TRUE(busy()) << "before the first game";
    EXPECT_TRUE(disabled());
    startGame();
    EXPECT_FALSE(busy());
    EXPECT_FALSE(disabled());

    struct Seen {
        app::Phase phase;
        bool busy;
        bool disabled;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    rt.onYield = [&] {
        if (seen.empty() || seen.back().phase != frm.phase())
            seen.push_back({frm.phase(), busy(), disabled()});
    };
    leftClick(5, 3);
    rt.onYield = nullptr;
    using enum app::Phase;
    // The yields of the move: its legality, its drawing, the pause, the search for the end and the
    // computer's move, the reply drawn, and the end looked for again.
    EXPECT_EQ(seen, (std::vector<Seen>{{Searching, true, false},
                                       {Drawing, true, true},
                                       {Pausing, true, false},
                                       {Searching, true, false},
                                       {Drawing, true, true},
                                       {Searching, true, false}}));
    EXPECT_FALSE(busy());
    EXPECT_FALSE(disabled());
}

// Keys that come while a move is handled find the board holding one of the computer's trial
// positions: S, L, M, R and C then say nothing.
TEST_F(Accessible, StatusKeysWaitForTheMoveToEnd)
{
    startGame();
    const auto heard = listen();
    atFirstYieldWhile(app::Phase::Searching, [&] {
        for (const Qt::Key k : {Qt::Key_S, Qt::Key_L, Qt::Key_M, Qt::Key_R, Qt::Key_C})
            key(k);
    });
    leftClick(5, 3);
    rt.onYield = nullptr;
    EXPECT_TRUE(ranAtYield);
    EXPECT_EQ(heard->texts.size(), 2u) << "only the move and the reply";
}

} // namespace
