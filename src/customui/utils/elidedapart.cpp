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
    // The number just before the difference ("0012" of "img0012-l.jpg") is
    // what tells one spread from the next: it stays with the difference.
    // The shared letters before it give way first, then the shared end
    // (".jpg").
    int kept = shared;
    while (kept > 0 && text.at(kept - 1).isDigit())
        --kept;
    int tail = 0;
    while (tail < text.size() - shared && tail < other.size() - shared &&
           text.at(text.size() - 1 - tail) == other.at(other.size() - 1 - tail))
        ++tail;
    const QString ellipsis(QChar(0x2026));
    const QString cut = kept > 0 ? ellipsis : QString();
    const QString core = text.mid(kept, text.size() - tail - kept);
    const QString end = text.right(tail);
    const int coreWidth = metrics.horizontalAdvance(core);
    const int restWidth = coreWidth + metrics.horizontalAdvance(end);
    if (restWidth + metrics.horizontalAdvance(cut) <= width) {
        const QString head = metrics.elidedText(text.left(kept), Qt::ElideRight, width - restWidth);
        // A head with no room left still shows that something was cut.
        return (head.isEmpty() ? cut : head) + core + end;
    }
    const int endRoom = width - metrics.horizontalAdvance(cut) - coreWidth;
    if (endRoom >= metrics.horizontalAdvance(ellipsis))
        return cut + core + metrics.elidedText(end, Qt::ElideRight, endRoom);
    return metrics.elidedText(text.left(text.size() - tail), Qt::ElideLeft, width);
}
