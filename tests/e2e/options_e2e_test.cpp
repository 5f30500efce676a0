// The options dialog of the real program in a real X server: where it appears and how large,
// its controls clicked at their pixel positions, the keys and the close request, and what each
// choice does to the game and to set.txt.

#include "gamefixture.h"
#include "settings/settings.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

using e2e::pause;
using e2e::Rect;
using e2e::Window;

const std::string options = "オプション";

class Options : public e2e::Game {
protected:
    void SetUp() override {} // each test launches, some with a settings file

    // Asks for a game start from the File menu and waits for the dialog.
    Window openAtGameStart()
    {
        x.moveTo(board().x + 256, board().y + 256);
        if (!openFileMenu())
            return 0;
        x.key("Return");
        const Window dialog = x.waitForWindow(options);
        return dialog != 0 && x.waitForFocus(dialog) ? dialog : 0;
    }

    // Clicks a point given in the dialog's client coordinates.
    void clickAt(Window dialog, int px, int py)
    {
        const Rect d = x.geometry(dialog);
        x.click(d.x + px, d.y + py);
        pause(100);
    }

    std::string setTxt()
    {
        std::ifstream in(folder / "set.txt", std::ios::binary);
        if (!in)
            return "<missing>";
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The board after the computer, playing computer at this level, opened the game.
    static rules::Grid openedBy(rules::Cell computer, bool level1)
    {
        e2e::QuietRuntime quiet;
        rules::Game model(quiet, {},
                          [level1] { return level1 ? rules::Level::One : rules::Level::Three; });
        model.Board = rules::startingPosition();
        model.ComputerColor = computer;
        model.PlayerColor = rules::opponentOf(computer);
        model.ComputerMove();
        return model.Board;
    }
};

// Positions of the controls, in the dialog's client area, a few pixels inside each.
constexpr int optSecondX = 16 + 16 + 8, optSecondY = 16 + 48 + 8;
constexpr int optLv3X = 128 + 24 + 8, optLv3Y = 16 + 72 + 6;
constexpr int chkLearnX = 16 + 8, chkLearnY = 128 + 8;
constexpr int optBlackX = 16 + 24 + 8, optBlackY = 160 + 48 + 6;
constexpr int cmdOKX = 48 + 40, cmdOKY = 240 + 12;
constexpr int cmdCancelX = 136 + 40, cmdCancelY = 240 + 12;

TEST_F(Options, AtAGameStartTheDialogIsCentredAndItsClickedChoicesPlayAndPersist)
{
    launch();
    const Window dialog = openAtGameStart();
    ASSERT_NE(dialog, 0u) << "the options dialog did not appear";
    const Rect d = x.geometry(dialog);
    const Rect m = x.geometry(window);
    EXPECT_EQ(d.width, 274);
    EXPECT_EQ(d.height, 282);
    EXPECT_LE(std::abs((d.x + d.width / 2) - (m.x + m.width / 2)), 1);
    EXPECT_LE(std::abs((d.y + d.height / 2) - (m.y + m.height / 2)), 1);
    // The board stays bare behind the dialog until OK.
    EXPECT_FALSE(std::filesystem::exists(folder / "set.txt"));

    clickAt(dialog, optSecondX, optSecondY);
    clickAt(dialog, optLv3X, optLv3Y);
    clickAt(dialog, chkLearnX, chkLearnY);
    clickAt(dialog, optBlackX, optBlackY);
    clickAt(dialog, cmdOKX, cmdOKY);
    ASSERT_TRUE(x.waitForNoWindow(options)) << "OK did not close the dialog";

    EXPECT_EQ(setTxt(), "#FALSE#\r\n#TRUE#\r\n#FALSE#\r\n#FALSE#\r\n#TRUE#\r\n1\r\n"
                        "#FALSE#\r\n#TRUE#\r\n");
    // The human moves second with black: white opens at level 3.
    EXPECT_EQ(waitForBoard(e2e::expectedBoard(openedBy(rules::White, false))), 0);
}

TEST_F(Options, EscDoesNothingWhileCancelAndTheCloseRequestAbandonTheStart)
{
    launch();
    Window dialog = openAtGameStart();
    ASSERT_NE(dialog, 0u);
    x.key("Escape");
    // Time for the dialog to close, were Esc to close it.
    pause(500);
    EXPECT_EQ(x.findWindow(options), dialog) << "Esc closed the dialog";
    clickAt(dialog, cmdCancelX, cmdCancelY);
    ASSERT_TRUE(x.waitForNoWindow(options)) << "Cancel did not close the dialog";
    // Time for a game to start, were one to.
    pause(500);
    EXPECT_EQ(differences(x.grab(board()), view::makeBoardPicture()), 0) << "a game started";
    EXPECT_FALSE(std::filesystem::exists(folder / "set.txt")) << "Cancel wrote the file";

    // The start command is back: the window system's close request is a Cancel too.
    dialog = openAtGameStart();
    ASSERT_NE(dialog, 0u) << "the start command stayed disabled after Cancel";
    x.requestClose(dialog);
    ASSERT_TRUE(x.waitForNoWindow(options)) << "the close request did not close the dialog";
    // Time for a game to start, were one to.
    pause(500);
    EXPECT_EQ(differences(x.grab(board()), view::makeBoardPicture()), 0);

    // And once more: the click left the focus on Cancel, so back one step to OK, and Enter.
    dialog = openAtGameStart();
    ASSERT_NE(dialog, 0u);
    x.key("Tab", {"Shift_L"});
    x.key("Return");
    ASSERT_TRUE(x.waitForNoWindow(options)) << "Enter did not press the focused OK";
    EXPECT_EQ(waitForBoard(e2e::expectedBoard(rules::startingPosition())), 0);
    EXPECT_EQ(setTxt().size(), 63u);
}

TEST_F(Options, EveryDisplayLoadsSetTxtFromTheProgramFolder)
{
    const std::string secondBlackLevel1 =
        settings::formatSettings({false, true, true, false, false, 2, false, true});
    launch(secondBlackLevel1);
    // The options command shows the dialog and nothing else.
    x.moveTo(board().x + 256, board().y + 256);
    ASSERT_TRUE(openMenu("s")) << "the Settings menu did not open";
    x.key("Return");
    Window dialog = x.waitForWindow(options);
    ASSERT_NE(dialog, 0u) << "the options command showed no dialog";
    ASSERT_TRUE(x.waitForFocus(dialog));
    x.key("Return"); // OK has the focus at the first display
    ASSERT_TRUE(x.waitForNoWindow(options));
    // Time for a game to start, were one to: that none does cannot be waited for.
    pause(500);
    EXPECT_EQ(differences(x.grab(board()), view::makeBoardPicture()), 0);
    EXPECT_EQ(setTxt(), secondBlackLevel1);

    dialog = openAtGameStart();
    ASSERT_NE(dialog, 0u);
    x.key("Return");
    ASSERT_TRUE(x.waitForNoWindow(options));
    EXPECT_EQ(waitForBoard(e2e::expectedBoard(openedBy(rules::White, true))), 0);
    EXPECT_EQ(setTxt(), secondBlackLevel1) << "OK wrote back other states than it loaded";
}

} // namespace
