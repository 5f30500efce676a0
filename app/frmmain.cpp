/*
 * Turns clicks, keys and menu commands into a board game between a human and the computer, shown
 * on the board and told in words. A click or a key ends in picMainMouseDown, which makes the
 * human's move or pass; computerAnswers follows, and CheckGameEnd shows the result once the game
 * is over. The handlers share m_phase: PhaseScope objects nest along the call chain, so input that
 * arrives during a yield finds a phase that refuses it, and the earlier phase returns afterwards.
 * The menus must exist before the phase first changes.
 */
#include "app/frmmain.h"

#include "a11y/boardaccessible.h"
#include "a11y/words.h"
#include "app/frmoption.h"
#include "app/frmver.h"
#include "app/helpcommand.h"
#include "platform/icon.h"
#include "platform/picturebox.h"
#include "platform/qtruntime.h"
#include "platform/window.h"
#include "view/boardview.h"
#include "view/pictures.h"
#include "view/sharp.h"

#include <QAction>
#include <QCloseEvent>
#include <QLayout>
#include <QMenuBar>
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>

namespace app {

// Both callbacks bind this before the window is built. Neither may run until the constructor is
// through: drawBoard needs the menu actions, which setPhase reads, and m_view.
FrmMain::FrmMain(platform::Runtime& runtime)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_runtime(runtime), m_game(runtime, std::bind_front(&FrmMain::drawBoard, this),
                                 std::bind_front(&FrmMain::level, this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromUtf8(platform::programTitle));
    platform::setPixelArtWindowIcon(*this, QImage(QStringLiteral(":/assets/mokusera.png")));

    auto* client = new QWidget(this);
    // 8 cells of 64 pixels a side, the cell size that picMainMouseDown divides by.
    client->setFixedSize(512, 512);
    // One BoardFit is shared by both renditions and m_screenFit, so the board and picTip follow
    // the same fit.
    auto fit = std::make_shared<view::BoardFit>();
    picMain = new platform::PictureBox(view::boardPicture(),
                                       std::make_shared<view::BoardRendition>(fit), client);
    m_access = &a11y::installBoardAccessible(*picMain, m_game.Board);
    picMain->move(0, 0);
    picMain->setFocusPolicy(Qt::StrongFocus);
    picTip = new platform::PictureBox(view::tileSheetPicture(),
                                      std::make_shared<view::TileRendition>(fit), client);
    picTip->setObjectName(QStringLiteral("picTip"));
    picTip->move(312, 376);
    // Hidden explicitly, or it would appear together with its parent when the window is shown. As
    // a later sibling it lies above picMain.
    picTip->hide();
    setCentralWidget(client);
    buildMenus();
    // Ties the window to its layout's size hint, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_screenFit = new view::ScreenFit(*this, *picMain, *picTip, fit);

    m_view = std::make_unique<view::BoardView>(m_runtime, m_game.Board, *picMain, *picTip);
    // Hiding the cursor keeps its cell, so the next arrow key goes on from there. The cursor also
    // goes away on a click during a pause or a search, though picMainMouseDown then ignores the
    // click itself.
    connect(picMain, &platform::PictureBox::mouseDown, this,
            [this](int button, int shift, float x, float y) {
                if (!hearsInput(m_phase))
                    return;
                // A mouse player sees the board as it always was.
                placeCursor(m_cursorX, m_cursorY, false);
                picMainMouseDown(button, shift, x, y);
            });
    connect(picMain, &platform::PictureBox::keyDown, this, &FrmMain::picMainKeyDown);
    connect(this, &FrmMain::cursorChanged, m_access, &a11y::BoardAccess::setCursor);
    connect(this, &FrmMain::announced, m_access, &a11y::BoardAccess::announce);
    connect(this, &FrmMain::phaseChanged, m_access,
            [this](Phase phase) { m_access->setInput(hearsInput(phase), takesMoves(phase)); });
    // The connection above reports changes only, so the starting phase is handed over once by
    // hand: Idle gives false for both.
    m_access->setInput(hearsInput(m_phase), takesMoves(m_phase));
}

// Defined here because the unique_ptr needs the complete BoardView to delete it, and the header
// only declares that class.
FrmMain::~FrmMain() = default;

void FrmMain::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    const bool enable = commandsEnabled(phase);
    // Stored before the actions change and the signal goes out, so that whatever they call already
    // sees the new phase.
    m_phase = phase;
    // The actions are touched only when the phase crosses between running and not running.
    // HumanToMove to Searching leaves both disabled and changes nothing here.
    if (enable != fileStart->isEnabled()) {
        // Disabled options first, enabled start first.
        if (enable) {
            fileStart->setEnabled(true);
            setOption->setEnabled(true);
        } else {
            setOption->setEnabled(false);
            fileStart->setEnabled(false);
        }
    }
    emit phaseChanged(phase);
}

void FrmMain::drawBoard()
{
    const PhaseScope drawing(*this, Phase::Drawing);
    m_view->DrawBoard();
}

int FrmMain::ask(const std::string& text, platform::MsgButtons buttons)
{
    // While the box is open the board hears neither mouse nor keys; the caller's phase returns
    // with the answer.
    const PhaseScope asking(*this, Phase::Asking);
    return m_runtime.messageBox(text, buttons);
}

void FrmMain::buildMenus()
{
    const auto item = [this](QMenu* menu, const char* name, const QString& caption) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    fileStart = item(mnuFile, "fileStart", QStringLiteral("ゲーム開始"));
    mnuFile->addSeparator();
    fileEnd = item(mnuFile, "fileEnd", QStringLiteral("終了"));
    QMenu* mnuSet = menuBar()->addMenu(QStringLiteral("設定(&S)"));
    mnuSet->setObjectName(QStringLiteral("mnuSet"));
    setOption = item(mnuSet, "setOption", QStringLiteral("オプション"));
    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    helpHelp = item(mnuHelp, "helpHelp", QStringLiteral("ヘルプ"));
    mnuHelp->addSeparator();
    helpVer = item(mnuHelp, "helpVer", QStringLiteral("バージョン情報"));

    connect(fileStart, &QAction::triggered, this, &FrmMain::fileStartClick);
    connect(fileEnd, &QAction::triggered, this, [this] { m_runtime.end(); });
    // The dialog is fetched at the click, not when connecting, so building the menus does not
    // create it. The result is ignored, since no game starts from here.
    connect(setOption, &QAction::triggered, this, [this] { options().showModal(); });
    connect(helpHelp, &QAction::triggered, this, [this] { helpHelpClick(m_runtime); });
    connect(helpVer, &QAction::triggered, this, [this] { showVersion(this); });

    // F1 opens the help page from anywhere in the window, the board included. The key is not the
    // menu item's own shortcut, so the menu looks as it always did.
    auto* helpKey = new QAction(this);
    helpKey->setObjectName(QStringLiteral("helpKey"));
    helpKey->setShortcut(QKeySequence::HelpContents);
    helpKey->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only for an action that belongs to a widget, and this one is in no menu.
    addAction(helpKey);
    connect(helpKey, &QAction::triggered, helpHelp, &QAction::trigger);
}

rules::Level FrmMain::level()
{
    return options().level();
}

FrmOption& FrmMain::options()
{
    if (!m_frmOption)
        m_frmOption = new FrmOption(m_runtime, m_game, this);
    // The window is the dialog's parent and deletes it. The dialog gets m_game because its OK
    // button writes the chosen colours there.
    return *m_frmOption;
}

void FrmMain::Main()
{
    // Drawn through the view directly, not through drawBoard, so the phase stays Idle and no
    // phaseChanged goes out.
    m_view->DrawBoard();
    ensurePolished();
    adjustSize();
    m_screenFit->fit();
    // Centring depends on the final size, so it comes after adjustSize and the fit, and before
    // show so that the window does not jump.
    platform::centreOnScreen(*this);
    show();
    // Take the keyboard at start, also where no window manager hands it over.
    activateWindow();
}

void FrmMain::fileStartClick()
{
    // Idle or Over, since the command is disabled otherwise. Cancel goes back to it, so a finished
    // game stays finished.
    const Phase before = m_phase;
    setPhase(Phase::Asking);
    if (options().showModal() == FrmOption::Result::Cancel) {
        setPhase(before);
        return;
    }

    placeCursor(4, 4, m_cursorShown);
    m_lastMoves.clear();
    m_runtime.setCurrentDirectory(m_runtime.programFolder());
    // The dialog's OK has already put the colours into m_game, so the new game starts with them.
    m_game.NewGame();
    setPhase(Phase::Pausing);
    m_view->Wait(100);
    // The human moves second: the computer opens.
    if (options().movesSecond())
        computerAnswers();
    // A plain setPhase, not a scope: the new phase must outlast this handler. Until here the
    // computer's opening move has run inside Pausing, which takes no clicks.
    setPhase(Phase::HumanToMove);
}

void FrmMain::picMainMouseDown(int button, int /*shift*/, float x, float y)
{
    // A click while a move is handled is ignored whole: the handler that is busy judges the end
    // itself, and meanwhile the board may hold one of the computer's trial positions.
    if (!takesMoves(m_phase))
        return;

    // Held until the handler returns, so a second click arriving during a yield fails the test
    // above. The inner scopes for drawing, pausing and asking come back to Searching.
    const PhaseScope handling(*this, Phase::Searching);
    if (button == 1) {
        // Nearest integer with halves to even, then the 64-pixel cell. A position on the last
        // half pixel rounds to 512 and lies on no cell.
        const int cellX = static_cast<int>(std::nearbyint(x)) / 64 + 1;
        // For example, 62.5 rounds to 62 and stays in cell 1, 63.5 rounds to 64 and falls in cell
        // 2, and 511.5 rounds to 512, which gives cell 9 and is refused by humanMove.
        const int cellY = static_cast<int>(std::nearbyint(y)) / 64 + 1;
        // The move that ends the game gets no answer and shows the result once.
        if (humanMove(cellX, cellY))
            return;
    } else if (button == 2) {
        humanPass();
    }
    // Reached also after an illegal click or a declined pass. That is how a click in the phase
    // Over shows the result again.
    CheckGameEnd();
}

bool FrmMain::humanMove(int x, int y)
{
    // The range test comes first, so CanPut is not asked about a cell such as 9. False here means
    // only that the game was not ended by this call.
    if (!rules::onBoard(x, y) || !m_game.CanPut(x, y, m_game.PlayerColor))
        return false;
    const int turned = m_game.PlayerMove(x, y);
    drawBoard();
    played(m_game.PlayerColor, {x, y, turned});
    emit announced(a11y::moveAnnouncement(m_game.PlayerColor, {x, y, turned}));
    {
        const PhaseScope pausing(*this, Phase::Pausing);
        m_view->Wait(500);
    }
    // Tested between the two moves, so the computer is not asked to answer a finished game.
    if (CheckGameEnd())
        return true;
    computerAnswers();
    return false;
}

void FrmMain::humanPass()
{
    if (ask("パスしますか？", platform::MsgButtons::YesNo) != platform::vbYes)
        return;
    // A pass is allowed only without a legal cell; otherwise the turn stays with the human and
    // nothing is recorded.
    if (m_game.legalCellCount(m_game.PlayerColor) > 0) {
        ask("置ける場所があります", platform::MsgButtons::Ok);
        drawBoard();
        return;
    }
    // An empty Move stands for a pass, so L can repeat it like any other move.
    played(m_game.PlayerColor, {});
    emit announced(a11y::passAnnouncement(m_game.PlayerColor));
    computerAnswers();
}

void FrmMain::computerAnswers()
{
    rules::Move move;
    {
        // The scope covers the search alone, because drawBoard sets its own phase. The legal-cell
        // tests further down run in the caller's phase, Searching after a click or Pausing at a
        // game start, and neither takes moves.
        const PhaseScope searching(*this, Phase::Searching);
        move = m_game.ComputerMove();
    }
    drawBoard();
    played(m_game.ComputerColor, move);
    emit announced(a11y::replyAnnouncement(m_game.ComputerColor, move, m_game.Board));
    // The human's turn with nowhere to play, in a game that goes on: tell them to pass.
    if (!rules::isFull(m_game.Board) && !m_game.hasLegalCell(m_game.PlayerColor) &&
        m_game.hasLegalCell(m_game.ComputerColor))
        emit announced(a11y::noMoveAnnouncement(m_game.PlayerColor));
}

void FrmMain::played(rules::Cell color, const rules::Move& move)
{
    // Dropping the colour's older entry before appending keeps at most one per side, in order of
    // play: black's first and white's first, then black's second, leaves white's first and black's
    // second.
    std::erase_if(m_lastMoves, [color](const a11y::PlayedMove& p) { return p.color == color; });
    m_lastMoves.push_back({color, move});
}

void FrmMain::tellStatus()
{
    if (!takesMoves(m_phase))
        return;
    bool over = false;
    {
        // isOver may yield, so clicks are kept out while it runs. The scope closes before the
        // announcement, which therefore goes out in the phase the key was pressed in.
        const PhaseScope searching(*this, Phase::Searching);
        over = m_game.isOver();
    }
    emit announced(a11y::statusAnnouncement(m_game.Board, m_game.PlayerColor, over));
}

void FrmMain::tellLastMoves()
{
    if (takesMoves(m_phase))
        emit announced(a11y::lastMovesAnnouncement(m_lastMoves));
}

void FrmMain::tellLegalCells()
{
    if (m_phase != Phase::HumanToMove)
        return;
    std::vector<a11y::CellPlace> cells;
    {
        const PhaseScope searching(*this, Phase::Searching);
        // The cells are gathered column by column, and the list stays empty when the human can
        // only pass.
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 8; ++y)
                if (m_game.CanPut(x, y, m_game.PlayerColor))
                    cells.push_back({x, y});
    }
    emit announced(a11y::legalCellsAnnouncement(std::move(cells)));
}

void FrmMain::tellLine(bool row)
{
    if (!takesMoves(m_phase))
        return;
    // The cursor's cell is read even while the cursor is hidden.
    emit announced(row ? a11y::rowAnnouncement(m_game.Board, m_cursorY)
                       : a11y::columnAnnouncement(m_game.Board, m_cursorX));
}

void FrmMain::picMainKeyDown(int key, int shift, bool autoRepeat)
{
    // The mask turns away Ctrl and Alt but lets Shift alone through: 1 & 6 is 0.
    if (!hearsInput(m_phase) || (shift & (2 | 4)))
        return;
    int x = m_cursorX;
    int y = m_cursorY;
    // Stays 0 for keys that only move the cursor.
    int button = 0;
    switch (key) {
    case Qt::Key_Left:
        x = std::max(x - 1, 1);
        break;
    case Qt::Key_Right:
        x = std::min(x + 1, 8);
        break;
    case Qt::Key_Up:
        y = std::max(y - 1, 1);
        break;
    case Qt::Key_Down:
        y = std::min(y + 1, 8);
        break;
    case Qt::Key_Home:
        x = 1;
        break;
    case Qt::Key_End:
        x = 8;
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        button = 1;
        break;
    case Qt::Key_P:
        button = 2;
        break;
    case Qt::Key_S:
        // The telling keys return before placeCursor, so a hidden cursor stays hidden, and a held
        // key does not repeat the announcement.
        if (!autoRepeat)
            tellStatus();
        return;
    case Qt::Key_L:
        if (!autoRepeat)
            tellLastMoves();
        return;
    case Qt::Key_M:
        if (!autoRepeat)
            tellLegalCells();
        return;
    case Qt::Key_R:
    case Qt::Key_C:
        if (!autoRepeat)
            tellLine(key == Qt::Key_R);
        return;
    default:
        return;
    }
    // A held key clicks once, as a held mouse button does.
    if (button != 0 && autoRepeat)
        return;
    // Placed before the click, so the cursor is already on the cell when the move is announced. It
    // moves even when picMainMouseDown then refuses the click.
    placeCursor(x, y, true);
    if (button != 0) {
        // The middle of the cell survives the way back: cell 3 gives 2 * 64 + 32 = 160, and 160 /
        // 64 + 1 is 3 again.
        picMainMouseDown(button, 0, static_cast<float>((x - 1) * 64 + 32),
                         static_cast<float>((y - 1) * 64 + 32));
    }
}

void FrmMain::placeCursor(int x, int y, bool shown)
{
    // An arrow key pressed at the edge with the cursor shown changes nothing, so it sends no
    // signal.
    if (x == m_cursorX && y == m_cursorY && shown == m_cursorShown)
        return;
    m_cursorX = x;
    m_cursorY = y;
    m_cursorShown = shown;
    if (shown)
        m_view->showCursor(x, y);
    else
        m_view->hideCursor();
    emit cursorChanged(x, y, shown);
}

bool FrmMain::CheckGameEnd()
{
    {
        // The rules yield while they look for a legal cell: keep board clicks out meanwhile.
        const PhaseScope searching(*this, Phase::Searching);
        // A game where neither side can move is over too, or it could never end.
        if (!m_game.isOver())
            return false;
    }

    const int PlayerCount = rules::countOf(m_game.Board, m_game.PlayerColor);
    const int ComputerCount = rules::countOf(m_game.Board, m_game.ComputerColor);
    const char* verdict = "引き分けです";
    // The human's count goes first, so Win and Loss are seen from the human's side.
    switch (rules::verdictOf(PlayerCount, ComputerCount)) {
    case rules::Verdict::Win:
        verdict = "あなたの勝ちです";
        break;
    case rules::Verdict::Loss:
        verdict = "あなたの負けです";
        break;
    case rules::Verdict::Draw:
        break;
    }
    const std::string text = "あなた : " + std::to_string(PlayerCount) +
                             "\r\n相手 : " + std::to_string(ComputerCount) + "\r\n\r\n" + verdict;
    ask(text, platform::MsgButtons::OkInformation);
    // Set after the box has closed, so the start and options commands come back only then. Scopes
    // still open in the callers find Over and leave it, instead of restoring HumanToMove.
    setPhase(Phase::Over);
    return true;
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    // Qt must not close the window by itself; closing takes the same way out as the menu's end
    // command.
    event->ignore();
    m_runtime.end();
}

} // namespace app
