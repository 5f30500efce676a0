#pragma once

// The main window and the flow of a game: a game start sets up the board, each click on the board
// becomes the human's move or pass and the computer's answer, and a full board ends the game.
// The rules and the drawing yield to the window system, so a click can arrive in the middle of a
// move. One phase says what the game is doing, and it alone decides what the board takes, whether
// the start and options commands are enabled, and what a screen reader is told; the board never
// loses the keyboard focus meanwhile. Keys on the board move a cursor cell and click on it through
// the very same handler, so they obey the same rules.

#include "a11y/words.h"
#include "platform/runtime.h"
#include "rules/game.h"

#include <QMainWindow>
#include <memory>
#include <string>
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

// What the game is doing.
enum class Phase {
    Idle,        // no game has begun
    Asking,      // the options dialog of a game start or one of the game's boxes is open
    Drawing,     // the board is drawn and its stones grow
    Pausing,     // the pause after a new game or after the human's move
    Searching,   // the rules look for legal cells, or the computer for its move
    HumanToMove, // the human may place a stone or pass
    Over,        // the result has been shown; a click shows it again
};

// The board takes a click, Space, Enter, P, S, L, R and C; M only while the human may move.
[[nodiscard]] constexpr bool takesMoves(Phase phase)
{
    return phase == Phase::HumanToMove || phase == Phase::Over;
}

// The board hears its mouse and keys at all: the cursor keys move the cursor also while a move is
// handled, but nothing reaches the board before the first game or while it is drawn.
[[nodiscard]] constexpr bool hearsInput(Phase phase)
{
    return phase != Phase::Idle && phase != Phase::Asking && phase != Phase::Drawing;
}

// The start and options commands are enabled: no game is running.
[[nodiscard]] constexpr bool commandsEnabled(Phase phase)
{
    return phase == Phase::Idle || phase == Phase::Over;
}

class FrmMain : public QMainWindow {
    Q_OBJECT

public:
    explicit FrmMain(platform::Runtime& runtime);
    ~FrmMain() override;

    // The game, whose drawing and level are this window's.
    rules::Game& game() { return m_game; }

    // Draws the empty board and shows the window centred on the screen.
    void Main();

    Phase phase() const { return m_phase; }

    // The options dialog, made when it is first needed: the first frame does not show it.
    FrmOption& options();

signals:
    // The game went into another phase.
    void phaseChanged(app::Phase phase);
    // The keyboard's cursor moved to cell (x, y), appeared there or went away.
    void cursorChanged(int x, int y, bool shown);
    // A move or a pass was made, in words for a screen reader.
    void announced(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Sets a phase for the rest of a scope, and the one it found again at its end; the end of the
    // game outlasts every handler that led to it.
    class PhaseScope {
    public:
        PhaseScope(FrmMain& frm, Phase phase) : m_frm(frm), m_saved(frm.m_phase)
        {
            frm.setPhase(phase);
        }
        ~PhaseScope()
        {
            if (m_frm.m_phase != Phase::Over)
                m_frm.setPhase(m_saved);
        }
        PhaseScope(const PhaseScope&) = delete;
        PhaseScope& operator=(const PhaseScope&) = delete;

    private:
        FrmMain& m_frm;
        Phase m_saved;
    };

    void setPhase(Phase phase);
    // DrawBoard, in the phase Drawing.
    void drawBoard();
    // The level the options dialog holds now, asked for at every move of the computer.
    rules::Level level();
    // A box of the game, in the phase Asking.
    int ask(const std::string& text, platform::MsgButtons buttons);
    void buildMenus();
    void fileStartClick();
    void picMainMouseDown(int button, int shift, float x, float y);
    // The board's keys: the arrows move the cursor and stop at the edges, Home and End go to the
    // ends of its row; Space or Enter is a left click on the cursor's cell and P a right click,
    // both through picMainMouseDown. For a player who cannot see the board, S tells both counts
    // and whose turn it is, L repeats the last move of each side, M tells where the human may
    // play, R and C read the cursor's row and column; they change nothing on the screen. Keys
    // with Ctrl or Alt are left to the menus.
    void picMainKeyDown(int key, int shift, bool autoRepeat);
    // Returns true when the move ended the game.
    bool humanMove(int x, int y);
    void humanPass();
    // The computer answers; its move, or its pass, is drawn and then told with both counts. When
    // the human then has no legal cell, that is told too.
    void computerAnswers();
    // color made move: remembered for L.
    void played(rules::Cell color, const rules::Move& move);
    // The S and L keys; nothing while a move is handled, when the board may hold a trial position.
    void tellStatus();
    void tellLastMoves();
    // The M key: the human's legal cells by the rules' own test, only while the human may move.
    void tellLegalCells();
    // The R and C keys: the cursor's row or column.
    void tellLine(bool row);
    // True when the game is over, the board full or neither side able to move, and the result
    // has been shown.
    bool CheckGameEnd();
    void placeCursor(int x, int y, bool shown);

    platform::Runtime& m_runtime;
    rules::Game m_game;

    Phase m_phase = Phase::Idle;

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
    // Created once, by options(), and only ever hidden: its controls are the live settings.
    FrmOption* m_frmOption = nullptr;
};

} // namespace app
