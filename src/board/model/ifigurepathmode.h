#ifndef IFIGUREPATHMODE_H
#define IFIGUREPATHMODE_H

#include <QRectF>

#include "board/iboardenum.h"
#include "board/model/imode.h"

class IPathElement;

// Draws lines, arrow lines, circles, ellipses, rectangles and isosceles
// triangles as path elements: the press creates the shape, the drag moves
// its end, the release tidies it up.
class IFigurePathMode : public IMode
{
public:
    explicit IFigurePathMode(IBoard *board) : IMode(board) {}

    void setFigureType(int type) { m_figureType = type; }
    int figureType() const { return m_figureType; }

    void deviceDown(IDeviceEventArgs *args) override;
    void deviceMove(IDeviceEventArgs *args) override;
    void deviceUp(IDeviceEventArgs *args) override;
    void activate() override;
    void forgetItems(const QSet<QGraphicsItem *> &items) override;
    virtual IPathElement *createElement();
    // A rectangle with positive sides over the same corners.
    virtual QRectF normalizedRect(const QRectF &rect);

    IPathElement *currentElement() const { return m_current; }

private:
    bool isPathFigure() const;
    void setEnd(const QPointF &point);

    bool m_pressed = false;
    IPathElement *m_current = nullptr;
    int m_figureType = KV_IBOARD_ENUM::FigureLine;
};

#endif // IFIGUREPATHMODE_H
