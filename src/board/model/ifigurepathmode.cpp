/*
 * Draws figures as path elements in the current ink: the press adds an element of zero size, moves
 * shift its end point and the release finishes it. isPathFigure() gates each of these steps, so
 * other types draw nothing. Elements fall into two families, lines with two end points and shapes
 * spanned by two corners, and the methods tell them apart by casting. m_current points to the
 * element only during the drag; afterwards the slide keeps it.
 */
#include "board/model/ifigurepathmode.h"

#include "board/iboard.h"
#include "board/islide.h"
#include "board/model/figureshared.h"
#include "board/path/icirclepathelement.h"
#include "board/path/iellipsepathelement.h"
#include "board/path/iendarrowpathelement.h"
#include "board/path/iisoscelestrianglepathelement.h"
#include "board/path/ilinepathelement.h"
#include "board/path/irectanglepathelement.h"

using namespace KV_IBOARD_ENUM;

namespace {
// Start and end closer than this are one point.
const double kSamePoint = 1e-12;
} // namespace

// A type added here also needs its case in createElement(), or it is drawn as a plain line.
bool IFigurePathMode::isPathFigure() const
{
    switch (m_figureType) {
    case FigureLine:
    case FigureEndArrowLine:
    case FigureCircle:
    case FigureEllipse:
    case FigureRectangle:
    case FigureIsoscelesTriangle:
        return true;
    default:
        return false;
    }
}

// The classes chosen here must fit the static casts in deviceUp(): line types have to derive from
// ILinePathElement, and the circle, ellipse and rectangle from ICirclePathElement.
IPathElement *IFigurePathMode::createElement()
{
    IPathElement *element = nullptr;
    switch (m_figureType) {
    case FigureEndArrowLine:
        element = new IEndArrowPathElement(nullptr);
        break;
    case FigureCircle:
        element = new ICirclePathElement(nullptr);
        break;
    case FigureEllipse:
        element = new IEllipsePathElement(nullptr);
        break;
    case FigureRectangle:
        element = new IRectanglePathElement(nullptr);
        break;
    case FigureIsoscelesTriangle:
        element = new IIsoscelesTrianglePathElement(nullptr);
        break;
    default:
        element = new ILinePathElement(nullptr);
        break;
    }
    m_current = element;
    const IBoardState *state = boardState();
    element->setColor(state->inkColor());
    element->setAlpha(state->inkOpacity());
    // The conversion drops any fraction of the thickness.
    element->setWidth(int(state->inkThickness()));
    // The fill takes the ink colour as well, not a separate background colour.
    element->setFillColor(state->inkColor());
    element->setLineStyle(state->lineStyle());
    return element;
}

// The circle class stands for every shape spanned by two corners. The start stays at the press
// point, so the corners may be in reversed order until the release.
void IFigurePathMode::setEnd(const QPointF &point)
{
    if (auto *line = dynamic_cast<ILinePathElement *>(m_current))
        line->setEndPoint(point);
    else if (auto *shape = dynamic_cast<ICirclePathElement *>(m_current))
        shape->setEndPoint(point);
}

void IFigurePathMode::deviceDown(IDeviceEventArgs *args)
{
    // Set even when nothing is drawn; the later steps therefore check the type and the element as
    // well.
    m_pressed = true;
    ISlide *slide = scene();
    if (!isPathFigure() || !slide)
        return;
    const QPointF p = roundedScenePoint(args);
    IPathElement *element = createElement();
    if (auto *line = dynamic_cast<ILinePathElement *>(element))
        line->setLine(p, p);
    else if (auto *shape = dynamic_cast<ICirclePathElement *>(element))
        shape->setCorners(p, p);
    slide->addElement(element, true);
    element->setVisible(true);
}

void IFigurePathMode::deviceMove(IDeviceEventArgs *args)
{
    if (m_pressed && isPathFigure() && m_current)
        setEnd(roundedScenePoint(args));
}

void IFigurePathMode::deviceUp(IDeviceEventArgs *)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    IPathElement *element = m_current;
    ISlide *slide = scene();
    if (!element || !slide || !isPathFigure())
        return;
    // Cleared before the branches below, since some of them delete the element and must not leave
    // a dangling pointer.
    m_current = nullptr;
    switch (m_figureType) {
    case FigureLine:
    case FigureEndArrowLine: {
        auto *line = static_cast<ILinePathElement *>(element);
        const QPointF d = line->endPoint() - line->startPoint();
        if (qAbs(d.x()) <= kSamePoint && qAbs(d.y()) <= kSamePoint) {
            // A click leaves no line behind.
            slide->removeElement(element, false);
            delete element;
        }
        break;
    }
    case FigureCircle: {
        auto *circle = static_cast<ICirclePathElement *>(element);
        const QRectF r = normalizedRect(circle->rect());
        // The sides have to be positive before the margin and the intersection below are computed.
        circle->setRect(r);
        // The circle is cut where it leaves the live picture.
        const double w = circle->width();
        // The margin of one width on each side keeps the stroke from counting as outside. With a
        // circle at x -20, y 50, size 100 by 100, width 4 and a picture of 1920 by 1080 at the
        // origin, the kept part starts at (0, 46) and measures 84 by 108; whatever lies left of 0
        // is cut.
        const QRectF kept = r.adjusted(-w, -w, w, w).intersected(m_board->videoRect());
        const QRegion outside = circle->region().subtracted(QRegion(kept.toRect()));
        if (!outside.isEmpty()) {
            // A true result means the circle is not kept: it leaves the slide and is deleted, and
            // the break avoids the update() on a deleted object.
            if (circle->addEraseRegion(outside)) {
                slide->removeElement(circle, false);
                delete circle;
                break;
            }
            circle->update();
        }
        break;
    }
    case FigureEllipse:
    case FigureRectangle: {
        auto *shape = static_cast<ICirclePathElement *>(element);
        shape->setRect(normalizedRect(shape->rect()));
        break;
    }
    // The isosceles triangle ends here, so its corners stay exactly as dragged.
    default:
        break;
    }
}

QRectF IFigurePathMode::normalizedRect(const QRectF &rect)
{
    return signNormalizedRect(rect);
}

void IFigurePathMode::forgetItems(const QSet<QGraphicsItem *> &items)
{
    // The element must not be used once it is gone; with the pointer cleared, further moves and
    // the release do nothing to it.
    if (m_current && items.contains(m_current))
        m_current = nullptr;
}

void IFigurePathMode::activate()
{
    const QString cursor = figureCursorImage(m_figureType);
    if (!cursor.isEmpty())
        m_board->setViewCursorImage(cursor);
}
