/*
 * Puts the arrow cursor back when an ink mode stops, and colours polygon ink pieces, ignoring
 * other items.
 */
#include "board/model/iinkbasemode.h"

#include "board/item/ipolygoninkelement.h"

void IInkBaseMode::deactivate()
{
    m_cursor = QCursor(Qt::ArrowCursor);
    IMode::deactivate();
}

void IInkBaseMode::setElementColor(QGraphicsItem *piece, const QColor &color)
{
    if (auto *ink = dynamic_cast<IPolygonInkElement *>(piece))
        ink->setColor(color);
}
