/*
 * Turns board values, moves and cell lists into Japanese sentences, each built from smaller ones.
 * Cell labels feed the cell names and move texts, and move texts feed the reply and last-moves
 * texts. The row and column functions each gather eight coordinates and hand them to one shared
 * helper, which reads the grid and words the line. Nothing is kept between calls, so a text
 * describes the grid as it stands at that moment.
 */
#include "a11y/words.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace a11y {

QString colourWord(rules::Cell color)
{
    // Every value but Black comes out as 白, Empty included, so a caller that may hold an empty
    // cell tests for that first.
    return color == rules::Black ? QStringLiteral("黒") : QStringLiteral("白");
}

QString cellLabel(int x, int y)
{
    // Column 4 gives u'A' + 3, the letter D. The range is not checked here.
    return QChar(u'A' + (x - 1)) + QString::number(y);
}

QString cellName(int x, int y, rules::Cell value)
{
    const QString content = value == rules::Black   ? QStringLiteral("黒")
                            : value == rules::White ? QStringLiteral("白")
                                                    : QStringLiteral("空き");
    return cellLabel(x, y) + u' ' + content;
}

QString moveAnnouncement(rules::Cell color, const rules::Move& move)
{
    // Tested first, so a pass never has its coordinates or turned count read out.
    if (move.passed())
        return passAnnouncement(color);
    return colourWord(color) + u' ' + cellLabel(move.x, move.y) + QStringLiteral("、") +
           QString::number(move.turned) + QStringLiteral("個返しました");
}

QString passAnnouncement(rules::Cell color)
{
    return colourWord(color) + QStringLiteral(" パス");
}

QString countWords(const rules::Grid& board)
{
    return QStringLiteral("黒 %1個、白 %2個")
        .arg(rules::countOf(board, rules::Black))
        .arg(rules::countOf(board, rules::White));
}

QString replyAnnouncement(rules::Cell color, const rules::Move& move, const rules::Grid& board)
{
    return moveAnnouncement(color, move) + QStringLiteral("。") + countWords(board);
}

QString noMoveAnnouncement(rules::Cell color)
{
    return colourWord(color) + QStringLiteral("は置ける場所がありません。P でパスします");
}

QString statusAnnouncement(const rules::Grid& board, rules::Cell human, bool over)
{
    const QString state = over ? QStringLiteral("ゲームは終わりました")
                               : QStringLiteral("あなた（%1）の番です").arg(colourWord(human));
    return countWords(board) + QStringLiteral("。") + state;
}

QString lastMovesAnnouncement(const std::vector<PlayedMove>& moves)
{
    if (moves.empty())
        return QStringLiteral("まだ手はありません");
    QStringList said;
    for (const PlayedMove& played : moves)
        said.append(moveAnnouncement(played.color, played.move));
    return said.join(QStringLiteral("。"));
}

QString legalCellsAnnouncement(std::vector<CellPlace> cells)
{
    if (cells.empty())
        return QStringLiteral("置ける場所はありません");
    // Sorts the function's own copy, so the caller's order stays as it was. The row decides before
    // the column: D3 (y 3) comes ahead of C4 (y 4), although C precedes D.
    std::sort(cells.begin(), cells.end(), [](const CellPlace& a, const CellPlace& b) {
        return a.y != b.y ? a.y < b.y : a.x < b.x;
    });
    QStringList labels;
    for (const CellPlace& cell : cells)
        labels.append(cellLabel(cell.x, cell.y));
    return QStringLiteral("置ける場所 %1か所: ").arg(cells.size()) +
           labels.join(QStringLiteral("、"));
}

namespace {

// The eight cells of a line, in order, each as (x, y); title names the line.
QString lineAnnouncement(const rules::Grid& board, const QString& title,
                         const std::array<CellPlace, 8>& line)
{
    QStringList stones;
    int empty = 0;
    rules::Cell first = board(line[0].x, line[0].y);
    bool oneKind = true;
    for (const CellPlace& cell : line) {
        const rules::Cell value = board(cell.x, cell.y);
        // Once a cell differs from the first, this stays false for the rest of the line.
        oneKind = oneKind && value == first;
        if (value == rules::Empty)
            ++empty;
        else
            stones.append(cellName(cell.x, cell.y, value));
    }
    // Past this return the line holds at least two kinds, so there is at least one stone and the
    // list joined below is not empty. Five black and three white leave the empty count at 0, and
    // the closing phrase is dropped.
    if (oneKind) {
        const QString kind = first == rules::Empty ? QStringLiteral("空き") : colourWord(first);
        return title + QStringLiteral(": すべて") + kind;
    }
    QString said = title + QStringLiteral(": ") + stones.join(QStringLiteral("、"));
    if (empty > 0)
        said += QStringLiteral("、ほか %1 つは空き").arg(empty);
    return said;
}

} // namespace

QString rowAnnouncement(const rules::Grid& board, int y)
{
    std::array<CellPlace, 8> line;
    for (int x = 1; x <= 8; ++x)
        line[static_cast<std::size_t>(x - 1)] = {x, y};
    return lineAnnouncement(board, QStringLiteral("%1行目").arg(y), line);
}

QString columnAnnouncement(const rules::Grid& board, int x)
{
    std::array<CellPlace, 8> line;
    for (int y = 1; y <= 8; ++y)
        line[static_cast<std::size_t>(y - 1)] = {x, y};
    return lineAnnouncement(board, QChar(u'A' + (x - 1)) + QStringLiteral("列"), line);
}

} // namespace a11y
