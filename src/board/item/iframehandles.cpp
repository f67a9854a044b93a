/*
 * Computes the squares of a selection frame's handles from one shared size. Squares are stored,
 * not derived on request, so after setSize() or a frame change layout() must run again before
 * rect() is current. The scale is read once, at construction.
 */
#include "board/item/iframehandles.h"

#include "iglobals.h"

IFrameHandles::IFrameHandles() : m_size(qRound(13 * g_scale), qRound(13 * g_scale)) {}

bool IFrameHandles::setSize(const QSize &size)
{
    if (!size.isValid() || size.isNull() || size.isEmpty())
        return false;
    m_size = size;
    return true;
}

template <typename Rect, typename Point, typename Size>
void IFrameHandles::place(const Rect &r, const Size &size)
{
    const QSizeF s(m_size);
    // With QSize this is integer division: size 13 gives 6, against 6.5 for a scene frame.
    const Point half(size.width() / 2, size.height() / 2);
    auto square = [&](const Point &anchor) { return QRectF(anchor - half, s); };
    m_rects[TopLeft] = square(r.topLeft());
    m_rects[TopRight] = square(r.topRight());
    m_rects[BottomLeft] = square(r.bottomLeft());
    m_rects[BottomRight] = square(r.bottomRight());
    m_rects[Left] = square(Point(r.left(), r.top() + r.height() / 2));
    m_rects[Top] = square(Point(r.left() + r.width() / 2, r.top()));
    m_rects[Right] = square(Point(r.right(), r.bottom() - r.height() / 2));
    m_rects[Bottom] = square(Point(r.right() - r.width() / 2, r.bottom()));
    // Starts exactly at the handle's right edge, level with its top.
    m_rects[Button] = QRectF(m_rects[TopRight].topRight(), s);
}

void IFrameHandles::layout(const QRect &frame)
{
    place<QRect, QPoint>(frame, m_size);
}

void IFrameHandles::layout(const QRectF &frame)
{
    place<QRectF, QPointF>(frame, QSizeF(m_size));
}
