#include "a11y/words.h"

#include <QStringList>

namespace a11y {

QString colourWord(rules::Cell color)
{
    return color == rules::Black ? QStringLiteral("黒") : QStringLiteral("白");
}

QString cellLabel(int x, int y)
{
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

} // namespace a11y
