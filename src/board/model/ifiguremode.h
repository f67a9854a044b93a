#ifndef IFIGUREMODE_H
#define IFIGUREMODE_H

#include "board/iboardenum.h"
#include "board/model/imode.h"

class IFigureElement;
class QGraphicsItem;

// Draws the figure elements by dragging: the press creates the shape of the
// current figure type on the slide, every move resizes it, the release
// settles its rectangle (mirrored when it was dragged up or to the left) and
// announces it. A click leaves no figure.
class IFigureMode : public IMode
{
public:
    explicit IFigureMode(IBoard *board) : IMode(board) {}

    // 19 to 22 also choose the polygon's vertex count.
    void setFigureType(int type);
    int figureType() const { return m_figureType; }
    int vertexCount() const { return m_vertexCount; }

    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *args) override;
    void deviceUp(IDeviceEventArgs *args) override;
    void activate() override;
    // A figure being drawn that goes leaves the drag with nothing to draw.
    void forgetItems(const QSet<QGraphicsItem *> &items) override;

    // The figure of the current type with the board state's colours and
    // thickness, kept as the figure being drawn; null for types that name no
    // shape.
    IFigureElement *createFigure();
    IFigureElement *currentFigure() const { return m_figure; }

private:
    void settle();
    // Takes the figure off the slide; nothing else holds it.
    void discard(ISlide *slide);

    IFigureElement *m_figure = nullptr;
    bool m_pressed = false;
    bool m_moved = false;
    int m_figureType = KV_IBOARD_ENUM::FigureNone;
    int m_vertexCount = 3;
};

// Mirrors an item about its scene bounding box, horizontally for axis 1 and
// vertically otherwise, keeping the box's top-left corner in place.
void mirrorFigure(QGraphicsItem *item, int axis);

#endif // IFIGUREMODE_H
