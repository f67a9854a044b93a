#include "customui/utils/elidedapart.h"

QString elidedApart(const QString &text, const QString &other, const QFontMetrics &metrics, int width)
{
    if (other.isEmpty() || other == text || metrics.horizontalAdvance(text) <= width)
        return metrics.elidedText(text, Qt::ElideRight, width);
    int shared = 0;
    while (shared < text.size() && shared < other.size() && text.at(shared) == other.at(shared))
        ++shared;
    // The separator before the difference belongs to it: "-l", not "l".
    while (shared > 0 && !text.at(shared - 1).isLetterOrNumber())
        --shared;
    if (shared == 0)
        return metrics.elidedText(text, Qt::ElideRight, width);
    const QString ellipsis(QChar(0x2026));
    const int ellipsisWidth = metrics.horizontalAdvance(ellipsis);
    const QString rest = text.mid(shared);
    const int restWidth = metrics.horizontalAdvance(rest);
    if (restWidth + ellipsisWidth > width)
        return ellipsis + metrics.elidedText(rest, Qt::ElideRight, width - ellipsisWidth);
    return metrics.elidedText(text.left(shared), Qt::ElideRight, width - restWidth) + rest;
}
