/*
 * Applies the rules by walking rays from a cell over the live board: CanPut looks for one
 * direction that flanks opposing stones, and TurnTip walks all directions again and turns them.
 * CanPut takes the mover's colour, TurnTip the opponent's. ComputerMove plays each legal move for
 * real, notes its count and restores the board from a copy, then plays the one its level selects.
 * Since the walks yield, code that runs during a yield can find a trial position in Board.
 */
#include "rules/game.h"

namespace rules {

namespace {

// The last coordinate in the direction of travel: 8 going up the numbers, 1 going down, and 0,
// which no coordinate equals, for a zero step.
constexpr int edgeOf(int step)
{
    return step == 1 ? 8 : step == -1 ? 1 : 0;
}

} // namespace

Grid startingPosition()
{
    Grid board;
    board(4, 4) = White;
    board(5, 5) = White;
    board(5, 4) = Black;
    board(4, 5) = Black;
    return board;
}

bool isFull(const Grid& board)
{
    for (const Cell v : board.cells())
        if (v == Empty)
            return false;
    return true;
}

int countOf(const Grid& board, Cell color)
{
    int count = 0;
    for (const Cell v : board.cells())
        count += v == color;
    return count;
}

void Game::message(const char* text)
{
    m_runtime.messageBox(text, platform::MsgButtons::Ok);
}

void Game::NewGame()
{
    Board = startingPosition();
    // An empty std::function throws when called, and the constructor's default is empty.
    if (m_drawBoard)
        m_drawBoard();
}

bool Game::CanPut(int x, int y, Cell color)
{
    if (color != White && color != Black)
        message("チップ色検索エラー <CanPut関数>");
    if (!onBoard(x, y) || Board(x, y) == Black || Board(x, y) == White)
        return false;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0)
                continue;
            if (CanPutSarch(x, y, color, dx, dy))
                return true;
        }
    }
    return false;
}

// From the starting position, white at (5, 3) going (0, 1) meets black at (5, 4), which sets seen,
// then white at (5, 5), so the ray succeeds.
bool Game::CanPutSarch(int x, int y, Cell color, int dx, int dy)
{
    if (dx == 0 && dy == 0) {
        // A zero step would examine (x, y) itself for ever: report it and find nothing.
        message("関数エラー。方向性ゼロです。<CanPutSarch関数>");
        return false;
    }
    const Cell opponent = opponentOf(color);
    if (opponent == Empty)
        message("チップ色検索エラー");
    if (!onBoard(x, y))
        return false;

    const int xEdge = edgeOf(dx);
    const int yEdge = edgeOf(dy);
    bool seen = false;
    int cx = x;
    int cy = y;
    for (;;) {
        m_runtime.yield();
        cx += dx;
        cy += dy;
        // Needed for a start on the border, where the first step already leaves the board; the
        // edge test at the end of the loop comes too late for it.
        if (!onBoard(cx, cy))
            return false;
        const Cell v = Board(cx, cy);
        if (v == opponent)
            seen = true;
        if (v == Empty)
            return false;
        if (v == color)
            return seen;
        if (cx == xEdge || cy == yEdge)
            return false;
    }
}

std::int16_t Game::TurnTip(int x, int y, Cell color)
{
    const Cell mover = opponentOf(color);
    if (mover == Empty)
        message("チップ色エラー <TurnTip関数>");
    if (!onBoard(x, y))
        return 0;

    std::int16_t count = 0;
    // Stones passed on the current ray, held back until a stone of the mover closes it. Only then
    // is it known that they turn.
    std::array<std::array<bool, 9>, 9> marks{}; // [x][y], 1 to 8
    bool seen = false;
    // The zero pair sits between up and down, as in every direction loop, and costs one yield.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            const int xEdge = edgeOf(dx);
            const int yEdge = edgeOf(dy);
            int cx = x;
            int cy = y;
            for (;;) {
                m_runtime.yield();
                if (dx == 0 && dy == 0)
                    break;
                cx += dx;
                cy += dy;
                if (!onBoard(cx, cy))
                    break;
                const Cell v = Board(cx, cy);
                if (v == color) {
                    seen = true;
                    marks[cx][cy] = true;
                }
                if (v == Empty)
                    break;
                if (v == mover && !seen)
                    break;
                if (v == mover) {
                    // Marks are cleared after every direction, so this scan of the whole board
                    // finds just the stones of the ray that closed.
                    for (int mx = 1; mx <= 8; ++mx) {
                        for (int my = 1; my <= 8; ++my) {
                            if (marks[mx][my]) {
                                Board(mx, my) = mover;
                                ++count;
                                marks[mx][my] = false;
                            }
                        }
                    }
                    // The new stone is placed only when a ray closes, and is not counted. A cell
                    // that flanks nothing therefore leaves the board unchanged and returns 0.
                    Board(x, y) = mover;
                    break;
                }
                if (cx == xEdge || cy == yEdge)
                    break;
            }
            // A ray that ends at an empty cell or the edge leaves its marks behind; kept, they
            // would be turned by the next direction that closes.
            marks = {};
            seen = false;
        }
    }
    return count;
}

bool Game::hasLegalCell(Cell color)
{
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if (CanPut(x, y, color))
                return true;
    return false;
}

int Game::legalCellCount(Cell color)
{
    int count = 0;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            count += CanPut(x, y, color);
    return count;
}

bool Game::isOver()
{
    // The full-board test comes first because it needs no ray walks and so no yields.
    return isFull(Board) || (!hasLegalCell(PlayerColor) && !hasLegalCell(ComputerColor));
}

Move Game::ComputerMove()
{
    const Cell computerColor = ComputerColor;
    const Cell playerColor = PlayerColor;
    struct Candidate {
        std::int16_t count;
        std::int16_t x;
        std::int16_t y;
    };
    // At most 60 cells are empty, so 64 entries always suffice.
    std::array<Candidate, 64> list{};
    int listCount = 0;
    std::int16_t largest = 0;
    int largestX = 0;
    int largestY = 0;
    // Above any possible count, so the first legal move replaces it.
    std::int16_t smallest = 1000;
    int smallestX = 0;
    int smallestY = 0;

    const Grid saved = Board;
    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            if (!CanPut(x, y, computerColor))
                continue;
            // The count comes from really playing the move, so it always agrees with TurnTip.
            const std::int16_t count = TurnTip(x, y, playerColor);
            // Strictly greater, so among equal counts the first in column order stays; the test
            // for the smallest keeps the first likewise.
            if (count > largest) {
                largest = count;
                largestX = x;
                largestY = y;
            }
            list[static_cast<std::size_t>(listCount++)] = {count, static_cast<std::int16_t>(x),
                                                           static_cast<std::int16_t>(y)};
            if (count < smallest && count > 0) {
                smallest = count;
                smallestX = x;
                smallestY = y;
            }
            // The next CanPut and TurnTip must start from the real position, not from this trial.
            Board = saved;
        }
    }

    // This exchange sort is not stable, and level 2 depends on the exact order it leaves.
    for (int i = 0; i < listCount; ++i) {
        // Counts 2, 2, 1 for moves A, B, C become C, B, A: A is swapped with C in the first pass,
        // which puts it behind its equal B.
        for (int j = i + 1; j < listCount; ++j) {
            auto& a = list[static_cast<std::size_t>(i)];
            auto& b = list[static_cast<std::size_t>(j)];
            if (a.count > b.count)
                std::swap(a, b);
        }
    }

    // Every legal move turns at least one stone, so zero means that the list is empty. Past this
    // point it has an entry, and the middle index below is valid.
    if (largest == 0) {
        if (isFull(Board))
            return {};
        if (computerColor == Black)
            message("黒は置く場所がないのでパスします");
        else if (computerColor == White)
            message("白は置く場所がないのでパスします");
        return {};
    }

    int chosenX = largestX;
    int chosenY = largestY;
    const Level chosenLevel = m_level ? m_level() : Level::Three;
    if (chosenLevel == Level::One) {
        chosenX = smallestX;
        chosenY = smallestY;
    } else if (chosenLevel == Level::Two) {
        // Rounds down to the lower middle: index 1 of four moves, index 2 of five.
        const auto& middle = list[static_cast<std::size_t>((listCount - 1) / 2)];
        chosenX = middle.x;
        chosenY = middle.y;
    }
    // The last trial was undone, so this call plays the chosen move on the real position and
    // leaves it there.
    return {chosenX, chosenY, TurnTip(chosenX, chosenY, playerColor)};
}

} // namespace rules
