#include "app/frmmain.h"

#include "app/boardaccessible.h"
#include "app/frmoption.h"
#include "app/frmver.h"
#include "app/helpcommand.h"
#include "platform/qtruntime.h"
#include "view/pictures.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <string>

namespace app {

namespace {

// Orange: its brightness lies between the blue board's and the white stone's, far enough from
// both, and its hue stands apart from the board; on a black stone it is brightest.
constexpr QRgb cursorColour = qRgb(255, 140, 0);
// Thin and clear of the grid lines: 3 pixels wide, 2 pixels inside the cell.
constexpr int cursorInset = 2;
constexpr int cursorWidth = 3;

} // namespace

FrmMain::FrmMain(platform::Runtime& runtime, rules::Game& game)
    : QMainWindow(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      m_runtime(runtime), m_game(game)
{
    setWindowTitle(QString::fromUtf8(platform::programTitle));
    setWindowIcon(QIcon(QStringLiteral(":/assets/mokusera.png")));

    auto* client = new QWidget(this);
    client->setFixedSize(512, 512);
    picMain = new platform::PictureBox(view::makeBoardPicture(), client);
    installBoardAccessible(*this, m_game.Board);
    picMain->move(0, 0);
    picMain->setFocusPolicy(Qt::StrongFocus);
    picMain->setEnabled(false);
    picTip = new platform::PictureBox(view::makeTileSheet(), client);
    picTip->move(312, 376);
    picTip->hide();
    setCentralWidget(client);
    buildMenus();
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    m_view =
        std::make_unique<view::BoardView>(m_runtime, m_game.Board, GameStarted, *picMain, *picTip);
    m_game.drawBoard = [this] { m_view->DrawBoard(); };
    m_frmOption = new FrmOption(m_runtime, m_game, this);
    m_game.levels = m_frmOption;
    connect(picMain, &platform::PictureBox::mouseDown, this,
            [this](int button, int shift, float x, float y) {
                // A mouse player sees the board as it always was.
                placeCursor(cursorX, cursorY, false);
                picMainMouseDown(button, shift, x, y);
                keepBoardFocus();
            });
    connect(picMain, &platform::PictureBox::keyDown, this, &FrmMain::picMainKeyDown);
}

FrmMain::~FrmMain()
{
    m_game.drawBoard = nullptr;
    m_game.levels = nullptr;
}

void FrmMain::buildMenus()
{
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("ファイル(&F)"));
    fileStart = mnuFile->addAction(QStringLiteral("ゲーム開始"));
    mnuFile->addSeparator();
    fileEnd = mnuFile->addAction(QStringLiteral("終了"));
    QMenu* mnuSet = menuBar()->addMenu(QStringLiteral("設定(&S)"));
    setOption = mnuSet->addAction(QStringLiteral("オプション"));
    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("ヘルプ(&H)"));
    helpHelp = mnuHelp->addAction(QStringLiteral("ヘルプ"));
    mnuHelp->addSeparator();
    helpVer = mnuHelp->addAction(QStringLiteral("バージョン情報"));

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
    // Centred on the screen by our own reckoning, so it holds with no window manager as well.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();
    // Take the keyboard at start, also where no window manager hands it over.
    activateWindow();
}

void FrmMain::fileStartClick()
{
    GameStarted = true;
    setOption->setEnabled(false);
    fileStart->setEnabled(false);
    m_frmOption->showModal();
    if (m_frmOption->OptionCancelled) {
        fileStart->setEnabled(true);
        setOption->setEnabled(true);
        return;
    }

    placeCursor(4, 4, cursorShown);
    Busy = true;
    m_game.NewGame();
    m_view->Wait(100);
    // The human moves second: the computer opens.
    if (m_frmOption->optSecond->isChecked()) {
        const rules::Grid before = m_game.Board;
        m_game.ComputerMove(m_game.ComputerColor, m_game.PlayerColor);
        m_view->DrawBoard();
        emit announced(moveAnnouncement(m_game.ComputerColor, before, m_game.Board));
    }
    Busy = false;
    picMain->setEnabled(true);
    keepBoardFocus();
}

void FrmMain::picMainMouseDown(int button, int /*shift*/, float x, float y)
{
    // Nearest integer with halves to even, then the 64-pixel cell. A position on the last half
    // pixel rounds to 512 and lies on no cell.
    const int cellX = static_cast<int>(std::nearbyint(x)) / 64 + 1;
    const int cellY = static_cast<int>(std::nearbyint(y)) / 64 + 1;

    // A click while a move is handled is ignored whole: the handler that is busy judges the end
    // itself, and meanwhile the board may hold one of the computer's trial positions.
    if (Busy)
        return;

    if (button == 1) {
        Busy = true;
        if (rules::onBoard(cellX, cellY) && m_game.CanPut(cellX, cellY, m_game.PlayerColor)) {
            const int turned = m_game.TurnTip(cellX, cellY, m_game.ComputerColor);
            m_view->DrawBoard();
            emit announced(moveAnnouncement(m_game.PlayerColor, cellX, cellY, turned));
            m_view->Wait(500);
            if (CheckGameEnd()) {
                Busy = false;
                return;
            }
            const rules::Grid before = m_game.Board;
            m_game.ComputerMove(m_game.ComputerColor, m_game.PlayerColor);
            m_view->DrawBoard();
            emit announced(moveAnnouncement(m_game.ComputerColor, before, m_game.Board));
        }
        Busy = false;
    } else if (button == 2) {
        Busy = true;
        if (m_runtime.messageBox("パスしますか？", platform::MsgButtons::YesNo) ==
            platform::vbYes) {
            bool canPlay = false;
            for (int cx = 1; cx <= 8; ++cx)
                for (int cy = 1; cy <= 8; ++cy)
                    if (m_game.CanPut(cx, cy, m_game.PlayerColor))
                        canPlay = true;
            const rules::Grid before = m_game.Board;
            if (canPlay) {
                m_runtime.messageBox("置ける場所があります", platform::MsgButtons::Ok);
            } else {
                emit announced(passAnnouncement(m_game.PlayerColor));
                m_game.ComputerMove(m_game.ComputerColor, m_game.PlayerColor);
            }
            m_view->DrawBoard();
            if (!canPlay)
                emit announced(moveAnnouncement(m_game.ComputerColor, before, m_game.Board));
        }
        Busy = false;
    }
    CheckGameEnd();
}

void FrmMain::picMainKeyDown(int key, int shift, bool autoRepeat)
{
    if (shift & (2 | 4))
        return;
    int x = cursorX;
    int y = cursorY;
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
        keepBoardFocus();
    }
}

void FrmMain::placeCursor(int x, int y, bool shown)
{
    if (x == cursorX && y == cursorY && shown == cursorShown)
        return;
    cursorX = x;
    cursorY = y;
    cursorShown = shown;
    if (shown)
        picMain->setFrame(QRect((x - 1) * 64 + cursorInset, (y - 1) * 64 + cursorInset,
                                64 - 2 * cursorInset, 64 - 2 * cursorInset),
                          cursorWidth, QColor(cursorColour));
    else
        picMain->clearFrame();
    emit cursorChanged();
}

void FrmMain::keepBoardFocus()
{
    // Every drawing disables the board, and Qt then moves the focus away from it for good: give it
    // back, or a keyboard player would be put off the board by each move.
    if (picMain->isEnabled())
        picMain->setFocus(Qt::OtherFocusReason);
}

bool FrmMain::eitherSideCanMove()
{
    // CanPut yields: keep board clicks out meanwhile, as around every other rule call.
    const bool wasBusy = Busy;
    Busy = true;
    bool found = false;
    for (const rules::Cell color : {m_game.PlayerColor, m_game.ComputerColor})
        for (int x = 1; x <= 8 && !found; ++x)
            for (int y = 1; y <= 8 && !found; ++y)
                found = m_game.CanPut(x, y, color);
    Busy = wasBusy;
    return found;
}

bool FrmMain::CheckGameEnd()
{
    const rules::Grid& board = m_game.Board;
    bool full = true;
    for (int x = 1; x <= 8 && full; ++x)
        for (int y = 1; y <= 8 && full; ++y)
            full = board(x, y) != rules::Empty;
    // A game where neither side can move is over too, or it could never end.
    if (!full && eitherSideCanMove())
        return false;

    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            if (board(x, y) == m_game.PlayerColor)
                ++PlayerCount;
            if (board(x, y) == m_game.ComputerColor)
                ++ComputerCount;
        }
    }
    const char* verdict = PlayerCount > ComputerCount   ? "あなたの勝ちです"
                          : PlayerCount < ComputerCount ? "あなたの負けです"
                                                        : "引き分けです";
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
