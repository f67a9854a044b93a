#ifndef IFRAMEHANDLES_H
#define IFRAMEHANDLES_H

#include <QRect>
#include <QRectF>
#include <QSize>

// The eight resize handles of a selection frame, squares centred on its
// corners and edge midpoints, and the button square beside the top-right
// handle.
class IFrameHandles
{
public:
    // Clockwise from the top-left corner, then the button.
    enum Handle { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, Button, HandleCount };

    // The handles start 13 pixels wide, scaled.
    IFrameHandles();

    QSize size() const { return m_size; }
    // An invalid or empty size is refused and false returned.
    bool setSize(const QSize &size);

    // A widget frame lies on whole pixels: its right and bottom are its
    // last pixels and its midpoints round down.
    void layout(const QRect &frame);
    // A scene frame lies on real coordinates.
    void layout(const QRectF &frame);

    QRectF rect(Handle which) const { return m_rects[which]; }

private:
    template <typename Rect, typename Point, typename Size>
    void place(const Rect &frame, const Size &size);

    QSize m_size;
    QRectF m_rects[HandleCount];
};

#endif // IFRAMEHANDLES_H
