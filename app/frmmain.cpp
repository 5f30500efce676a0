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
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>
#include <string>

namespace app {

FrmMain::FrmMain(platform::Runtime& runtime, rules::Game& game)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_runtime(runtime), m_game(game)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QString::fromUtf8(platform::programTitle));
    setWindowIcon(platform::pixelArtIcon(QImage(QStringLiteral(":/assets/mokusera.png"))));

    auto* client = new QWidget(this);
    client->setFixedSize(512, 512);
    auto fit = std::make_shared<view::BoardFit>();
    picMain = new platform::PictureBox(view::makeBoardPicture(),
                                       std::make_shared<view::BoardRendition>(fit), client);
    m_access = &a11y::installBoardAccessible(*picMain, m_game.Board);
    picMain->move(0, 0);
    picMain->setFocusPolicy(Qt::StrongFocus);
    picMain->setInputEnabled(false);
    picTip = new platform::PictureBox(view::makeTileSheet(),
                                      std::make_shared<view::TileRendition>(fit), client);
    picTip->setObjectName(QStringLiteral("picTip"));
    picTip->move(312, 376);
    picTip->hide();
    setCentralWidget(client);
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_screenFit = new view::ScreenFit(*this, *picMain, *picTip, fit);

    m_view = std::make_unique<view::BoardView>(m_runtime, m_game.Board, *picMain, *picTip);
    m_game.drawBoard = [this] { m_view->DrawBoard(); };
    m_frmOption = new FrmOption(m_runtime, m_game, this);
    m_game.level = [this] { return m_frmOption->level(); };
    connect(picMain, &platform::PictureBox::mouseDown, this,
            [this](int button, int shift, float x, float y) {
                // A mouse player sees the board as it always was.
                placeCursor(m_cursorX, m_cursorY, false);
                picMainMouseDown(button, shift, x, y);
            });
    connect(picMain, &platform::PictureBox::keyDown, this, &FrmMain::picMainKeyDown);
    connect(this, &FrmMain::cursorChanged, m_access, &a11y::BoardAccess::setCursor);
    connect(this, &FrmMain::announced, m_access, &a11y::BoardAccess::announce);
}

FrmMain::~FrmMain()
{
    m_game.drawBoard = nullptr;
    m_game.level = nullptr;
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
    connect(setOption, &QAction::triggered, this, [this] { m_frmOption->showModal(); });
    connect(helpHelp, &QAction::triggered, this, [this] { helpHelpClick(m_runtime); });
    connect(helpVer, &QAction::triggered, this, [this] { showVersion(this); });
}

void FrmMain::Main()
{
    m_view->DrawBoard();
    ensurePolished();
    adjustSize();
    m_screenFit->fit();
    platform::centreOnScreen(*this);
    show();
    // Take the keyboard at start, also where no window manager hands it over.
    activateWindow();
}

void FrmMain::fileStartClick()
{
    GameStarted = true;
    m_view->setGameStarted(true);
    setOption->setEnabled(false);
    fileStart->setEnabled(false);
    if (m_frmOption->showModal() == FrmOption::Result::Cancel) {
        fileStart->setEnabled(true);
        setOption->setEnabled(true);
        return;
    }

    placeCursor(4, 4, m_cursorShown);
    m_lastMoves.clear();
    {
        const QScopedValueRollback busy(Busy, true);
        m_game.NewGame();
        m_view->Wait(100);
        // The human moves second: the computer opens.
        if (m_frmOption->movesSecond())
            computerAnswers();
    }
    picMain->setInputEnabled(true);
}

void FrmMain::picMainMouseDown(int button, int /*shift*/, float x, float y)
{
    // A click while a move is handled is ignored whole: the handler that is busy judges the end
    // itself, and meanwhile the board may hold one of the computer's trial positions.
    if (Busy)
        return;

    if (button == 1) {
        // Nearest integer with halves to even, then the 64-pixel cell. A position on the last
        // half pixel rounds to 512 and lies on no cell.
        const int cellX = static_cast<int>(std::nearbyint(x)) / 64 + 1;
        const int cellY = static_cast<int>(std::nearbyint(y)) / 64 + 1;
        humanMove(cellX, cellY);
        return;
    }
    if (button == 2)
        humanPass();
    CheckGameEnd();
}

void FrmMain::humanMove(int x, int y)
{
    {
        const QScopedValueRollback busy(Busy, true);
        if (rules::onBoard(x, y) && m_game.CanPut(x, y, m_game.PlayerColor)) {
            const int turned = m_game.TurnTip(x, y, m_game.ComputerColor);
            m_view->DrawBoard();
            played(m_game.PlayerColor, {x, y, turned});
            emit announced(a11y::moveAnnouncement(m_game.PlayerColor, {x, y, turned}));
            m_view->Wait(500);
            // The move that ends the game gets no answer.
            if (CheckGameEnd())
                return;
            computerAnswers();
        }
    }
    CheckGameEnd();
}

void FrmMain::humanPass()
{
    const QScopedValueRollback busy(Busy, true);
    if (m_runtime.messageBox("パスしますか？", platform::MsgButtons::YesNo) != platform::vbYes)
        return;
    if (m_game.legalCellCount(m_game.PlayerColor) > 0) {
        m_runtime.messageBox("置ける場所があります", platform::MsgButtons::Ok);
        m_view->DrawBoard();
        return;
    }
    played(m_game.PlayerColor, {});
    emit announced(a11y::passAnnouncement(m_game.PlayerColor));
    computerAnswers();
}

void FrmMain::computerAnswers()
{
    const rules::Move move = m_game.ComputerMove(m_game.ComputerColor, m_game.PlayerColor);
    m_view->DrawBoard();
    played(m_game.ComputerColor, move);
    emit announced(a11y::replyAnnouncement(m_game.ComputerColor, move, m_game.Board));
    // The human's turn with nowhere to play, in a game that goes on: tell them to pass.
    if (!rules::isFull(m_game.Board) && !m_game.hasLegalCell(m_game.PlayerColor) &&
        m_game.hasLegalCell(m_game.ComputerColor))
        emit announced(a11y::noMoveAnnouncement(m_game.PlayerColor));
}

void FrmMain::played(rules::Cell color, const rules::Move& move)
{
    std::erase_if(m_lastMoves, [color](const a11y::PlayedMove& p) { return p.color == color; });
    m_lastMoves.push_back({color, move});
}

void FrmMain::tellStatus()
{
    if (Busy)
        return;
    bool over = false;
    {
        const QScopedValueRollback busy(Busy, true);
        over = m_game.isOver();
    }
    emit announced(a11y::statusAnnouncement(m_game.Board, m_game.PlayerColor, over));
}

void FrmMain::tellLastMoves()
{
    if (!Busy)
        emit announced(a11y::lastMovesAnnouncement(m_lastMoves));
}

void FrmMain::picMainKeyDown(int key, int shift, bool autoRepeat)
{
    if (shift & (2 | 4))
        return;
    int x = m_cursorX;
    int y = m_cursorY;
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
        if (!autoRepeat)
            tellStatus();
        return;
    case Qt::Key_L:
        if (!autoRepeat)
            tellLastMoves();
        return;
    default:
        return;
    }
    // A held key clicks once, as a held mouse button does.
    if (button != 0 && autoRepeat)
        return;
    placeCursor(x, y, true);
    if (button != 0) {
        picMainMouseDown(button, 0, static_cast<float>((x - 1) * 64 + 32),
                         static_cast<float>((y - 1) * 64 + 32));
    }
}

void FrmMain::placeCursor(int x, int y, bool shown)
{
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
        const QScopedValueRollback busy(Busy, true);
        // A game where neither side can move is over too, or it could never end.
        if (!m_game.isOver())
            return false;
    }

    PlayerCount = static_cast<std::int16_t>(rules::countOf(m_game.Board, m_game.PlayerColor));
    ComputerCount = static_cast<std::int16_t>(rules::countOf(m_game.Board, m_game.ComputerColor));
    const char* verdict = "引き分けです";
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
    m_runtime.messageBox(text, platform::MsgButtons::OkInformation);
    fileStart->setEnabled(true);
    setOption->setEnabled(true);
    PlayerCount = 0;
    ComputerCount = 0;
    return true;
}

void FrmMain::closeEvent(QCloseEvent* event)
{
    event->ignore();
    m_runtime.end();
}

} // namespace app
