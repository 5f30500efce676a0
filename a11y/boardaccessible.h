#pragma once

// The board as a screen reader sees it. Through Qt's accessibility (AT-SPI on Linux) the board
// picture is a group "盤" of 64 items, row by row; each is named by its cell's coordinates and
// what it holds ("D3 黒", "E5 白", "A1 空き"), read live from the board, and the keyboard's cursor
// cell is the focused one. The group also offers the table interface, 8 rows (y) by 8 columns
// (x) with the column letters and row numbers, for clients that walk it as a grid.
//
// Neither the group's role nor the cells' are a table's on purpose: a screen reader reads a whole
// row of a table whenever the focus enters a new row (Orca's default), and shows no braille for a
// table cell outside a table, while a player moving the cursor wants to hear and feel the one
// cell it lands on, in every direction.
//
// Announcements (moves, passes, the keys' answers) are spoken at once without moving the focus.
// From Qt 6.8 on they are Qt's announcement events. Qt 6.4 has none, its AT-SPI bridge drops
// alerts, and screen readers speak a description change only for the focused object; what they
// do speak is an object of the notification role that is shown, with its words in a label inside
// it (also shown on a braille display). The objects are used in turn, and the label's name change
// goes out before the show, so that a screen reader that reads or caches a name late still reads
// the announcement's own words. Each cell whose stone changed reports a name change once a
// drawing has put it on the screen, so that clients that cache names read the new ones.

#include "rules/game.h"

#include <QAccessible>
#include <QObject>
#include <QString>
#include <array>

namespace platform {
class PictureBox;
}

namespace a11y {

// The name of the board picture, by which the accessibility factory knows it.
inline constexpr const char* boardObjectName = "picMain";

// What the board's interfaces read, and the events that tell a screen reader what changed. Lives
// as a child of the board picture.
class BoardAccess : public QObject {
    Q_OBJECT

public:
    BoardAccess(const rules::Grid& board, platform::PictureBox& picture);
    ~BoardAccess() override;

    const rules::Grid& board() const { return m_board; }
    // What the board takes, as the game's phase decides: its mouse and keys at all, and moves.
    // While it takes no move the board is busy; while it hears nothing its cells are disabled.
    void setInput(bool hears, bool moves);
    bool hearsInput() const { return m_hears; }
    bool takesMoves() const { return m_moves; }

    bool isCursor(int x, int y) const { return m_cursorShown && m_cursorX == x && m_cursorY == y; }
    QAccessibleInterface* cursorCell() const;
    // The cursor cell holds the keyboard focus.
    bool cursorFocused() const;

    // The keyboard's cursor moved, appeared or went away.
    void setCursor(int x, int y, bool shown);
    // Something happened that the player should hear now, in words: a move, a pass, the state.
    void announce(const QString& text);

    // How many announcement objects are used in turn. A move brings three at most (a pass, the
    // computer's reply, and that the player cannot move); eight let a screen reader fall that far
    // behind and more, as when S and L are pressed on top.
    static constexpr std::size_t notificationCount = 8;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportChangedNames();
    void focusCursorLater();

    const rules::Grid& m_board;
    platform::PictureBox& m_picture;
    // The announcement objects, registered on first use, and the one to use next.
    std::array<QAccessible::Id, notificationCount> m_notifications{};
    std::size_t m_nextNotification = 0;
    // The board as its cell names last reported it.
    rules::Grid m_named;
    int m_cursorX = 0;
    int m_cursorY = 0;
    bool m_cursorShown = false;
    bool m_focusPending = false;
    bool m_hears = false;
    bool m_moves = false;
};

// Makes the board picture readable as the group above, showing board. Call once, before the
// picture is first shown; the picture takes the name boardObjectName.
BoardAccess& installBoardAccessible(platform::PictureBox& picture, const rules::Grid& board);

} // namespace a11y
