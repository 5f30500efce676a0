#pragma once

// The main window and the flow of a game: a game start sets up the board, each click on the board
// becomes the human's move or pass and the computer's answer, and a full board ends the game.
// The rules and the drawing yield to the window system, so a click can arrive in the middle of a
// move: Busy shuts such clicks out, the board picture takes no input while it is drawn (and keeps
// the keyboard focus all the same), and the start and options commands stay disabled from a game
// start until its result. Keys on the board move a cursor cell and click on it through the very
// same handler, so they obey the same rules.

#include "a11y/words.h"
#include "platform/runtime.h"
#include "rules/game.h"

#include <QMainWindow>
#include <cstdint>
#include <memory>
#include <vector>

class QAction;

namespace a11y {
class BoardAccess;
}
namespace platform {
class PictureBox;
}
namespace view {
class BoardView;
class ScreenFit;
} // namespace view

namespace app {

class FrmOption;

class FrmMain : public QMainWindow {
    Q_OBJECT

public:
    FrmMain(platform::Runtime& runtime, rules::Game& game);
    ~FrmMain() override;

    // Draws the empty board and shows the window centred on the screen.
    void Main();

signals:
    // The keyboard's cursor moved to cell (x, y), appeared there or went away.
    void cursorChanged(int x, int y, bool shown);
    // A move or a pass was made, in words for a screen reader.
    void announced(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void fileStartClick();
    void picMainMouseDown(int button, int shift, float x, float y);
    // The board's keys: the arrows move the cursor and stop at the edges, Home and End go to the
    // ends of its row; Space or Enter is a left click on the cursor's cell and P a right click,
    // both through picMainMouseDown. For a player who cannot see the board, S tells both counts
    // and whose turn it is, and L repeats the last move of each side; they change nothing on the
    // screen. Keys with Ctrl or Alt are left to the menus.
    void picMainKeyDown(int key, int shift, bool autoRepeat);
    void humanMove(int x, int y);
    void humanPass();
    // The computer answers; its move, or its pass, is drawn and then told with both counts. When
    // the human then has no legal cell, that is told too.
    void computerAnswers();
    // color made move: remembered for L.
    void played(rules::Cell color, const rules::Move& move);
    // The S and L keys; nothing while a move is handled, when the board may hold a trial position.
    void tellStatus();
    void tellLastMoves();
    // True when the game is over, the board full or neither side able to move, and the result
    // has been shown.
    bool CheckGameEnd();
    void placeCursor(int x, int y, bool shown);

    platform::Runtime& m_runtime;
    rules::Game& m_game;

    bool GameStarted = false;
    bool Busy = false;
    std::int16_t PlayerCount = 0;
    std::int16_t ComputerCount = 0;

    QAction* fileStart = nullptr;
    QAction* fileEnd = nullptr;
    QAction* setOption = nullptr;
    QAction* helpHelp = nullptr;
    QAction* helpVer = nullptr;
    platform::PictureBox* picMain = nullptr;
    platform::PictureBox* picTip = nullptr;

    // The keyboard's cursor cell on the board, and whether it is shown.
    int m_cursorX = 4;
    int m_cursorY = 4;
    bool m_cursorShown = false;
    // The last move of each side in this game, the earlier first.
    std::vector<a11y::PlayedMove> m_lastMoves;

    std::unique_ptr<view::BoardView> m_view;
    // Draws the board smaller where the window would not fit its screen.
    view::ScreenFit* m_screenFit = nullptr;
    a11y::BoardAccess* m_access = nullptr;
    // Created once and only ever hidden: its controls are the live settings.
    FrmOption* m_frmOption = nullptr;
};

} // namespace app
