#include "view/boardview.h"

#include "platform/blit.h"
#include "view/pictures.h"

namespace view {

using platform::Rop;

namespace {

// Orange: its brightness lies between the blue board's and the white stone's, far enough from
// both, and its hue stands apart from the board; on a black stone it is brightest.
constexpr QRgb cursorColour = qRgb(255, 140, 0);
// Thin and clear of the grid lines: 3 pixels wide, 2 pixels inside the cell.
constexpr int cursorInset = 2;
constexpr int cursorWidth = 3;

} // namespace

BoardView::BoardView(platform::Runtime& runtime, const rules::Grid& board,
                     platform::PictureBox& picMain, const platform::PictureBox& picTip)
    : m_runtime(runtime), m_board(board), m_picMain(picMain), m_picTip(picTip)
{
}

void BoardView::showCursor(int x, int y)
{
    m_picMain.setFrame(QRect((x - 1) * 64 + cursorInset, (y - 1) * 64 + cursorInset,
                             64 - 2 * cursorInset, 64 - 2 * cursorInset),
                       cursorWidth, QColor(cursorColour));
}

void BoardView::hideCursor()
{
    m_picMain.clearFrame();
}

void BoardView::DrawBoard()
{
    m_picMain.clear();

    // No yield before the first refresh, so the bare board never reaches the screen alone.
    rules::Grid shown;
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 8; ++y)
            if (m_shownBoard(x, y) == m_board(x, y))
                shown(x, y) = m_board(x, y);
    compositeStones(shown, 64, [&](int x, int y, int size, int sx, int sy, Rop rop) {
        m_picMain.bitBlt(x, y, size, size, m_picTip, sx, sy, rop);
    });
    m_picMain.refresh();

    for (int x = 1; x <= 8; ++x) {
        for (int y = 1; y <= 8; ++y) {
            const rules::Cell v = m_board(x, y);
            if ((v != rules::Black && v != rules::White) || m_shownBoard(x, y) == v)
                continue;
            const int tx = (v - 1) * 64;
            for (int width = 8; width <= 64; width += 8) {
                // The program is ending: no frame more.
                if (m_runtime.ending())
                    return;
                const std::uint32_t t0 = m_runtime.timeGetTime();
                m_runtime.yield();
                // Each frame goes over the narrower one before it, so the stone widens about the
                // cell's centre line.
                const int left = (x - 1) * 64 + 32 - width / 2;
                m_picMain.stretchBlt(left, (y - 1) * 64, width, 64, m_picTip, tx, 64, 64, 64,
                                     Rop::SrcErase);
                m_picMain.stretchBlt(left, (y - 1) * 64, width, 64, m_picTip, tx, 0, 64, 64,
                                     Rop::SrcInvert);
                m_shownBoard(x, y) = m_board(x, y);
                m_picMain.refresh();
                const std::uint32_t elapsed = m_runtime.timeGetTime() - t0;
                if (elapsed < 10)
                    Wait(static_cast<std::int32_t>(10 - elapsed));
            }
        }
    }
}

void BoardView::Wait(std::int32_t ms)
{
    const std::uint32_t start = m_runtime.timeGetTime();
    m_runtime.yield();
    for (;;) {
        // Unsigned subtraction measures the true length across a wrap of the clock.
        const std::int64_t elapsed = m_runtime.timeGetTime() - start;
        if (elapsed >= ms || m_runtime.ending())
            return;
        m_runtime.waitForEvents(static_cast<std::uint32_t>(ms - elapsed));
    }
}

} // namespace view
