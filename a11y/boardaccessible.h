#pragma once

// The board as a screen reader sees it. Through Qt's accessibility (AT-SPI on Linux) the board
// picture is a table of 8 rows (y) by 8 columns (x); each cell is named by its coordinates and
// what it holds ("D3 黒", "E5 白", "A1 空き"), read live from the board, and the keyboard's
// cursor cell is the focused one.
//
// Qt 6.4 has no announcement event, and its AT-SPI bridge drops alerts. What it does forward is a
// change of an object's description, which AT-SPI clients then read afresh: so each move or pass
// becomes the board's description, followed by a description change event. Each cell whose
// stone changed reports a name change once a drawing has put it on the screen, so that clients
// that cache names read the new ones.

#include "rules/game.h"

#include <QObject>
#include <QString>

class QAccessibleInterface;
class QWidget;

namespace a11y {

// The name of the board picture, by which the accessibility factory knows it.
inline constexpr const char* boardObjectName = "picMain";

// What the board's interfaces read, and the events that tell a screen reader what changed. Lives
// as a child of the board picture.
class BoardAccess : public QObject {
    Q_OBJECT

public:
    BoardAccess(const rules::Grid& board, QWidget& picture);

    const rules::Grid& board() const { return m_board; }
    const QString& announcement() const { return m_announcement; }

    bool isCursor(int x, int y) const { return m_cursorShown && m_cursorX == x && m_cursorY == y; }
    QAccessibleInterface* cursorCell() const;
    // The cursor cell holds the keyboard focus.
    bool cursorFocused() const;

    // The keyboard's cursor moved, appeared or went away.
    void setCursor(int x, int y, bool shown);
    // A move or a pass was made: text says it in words.
    void announce(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void reportChangedNames();
    void focusCursorLater();

    const rules::Grid& m_board;
    QWidget& m_picture;
    QString m_announcement;
    // The board as its cell names last reported it.
    rules::Grid m_named;
    int m_cursorX = 0;
    int m_cursorY = 0;
    bool m_cursorShown = false;
    bool m_focusPending = false;
};

// Makes the board picture readable as the table above, showing board. Call once, before the
// picture is first shown; the picture takes the name boardObjectName.
BoardAccess& installBoardAccessible(QWidget& picture, const rules::Grid& board);

} // namespace a11y
