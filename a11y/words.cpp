#include "a11y/words.h"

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

} // namespace a11y
