/*
 * Erases along the pointer's path in steps, each one widening the segment from m_lastPoint to the
 * new position into a polygon and handing it to the path elements it meets. The press sets
 * m_lastPoint first, so that no segment reaches back to the previous gesture.
 */
#include "board/model/ipatherasemode.h"

#include <QDebug>
#include <QPainter>

#include "board/iboard.h"
#include "board/islide.h"
#include "board/item/linetopolygon.h"
#include "board/path/ipathelement.h"
#include "board/viewscalefactor.h"
#include "iglobals.h"

namespace {
const int kTextType = 0x1000B;
} // namespace

IPathEraseMode::IPathEraseMode(IBoard *board) : QObject(nullptr), IMode(board) {}

double IPathEraseMode::eraserWidth() const
{
    return boardState()->pointEraserSize().width();
}

void IPathEraseMode::deviceDown(IDeviceEventArgs *args)
{
    if (m_pressed)
        return;
    m_pressed = true;
    m_lastPoint = roundedScenePoint(args);
    eraseTo(m_lastPoint, eraserWidth());
}

void IPathEraseMode::deviceMove(IDeviceEventArgs *args)
{
    if (m_pressed)
        eraseTo(roundedScenePoint(args), eraserWidth());
}

void IPathEraseMode::deviceUp(IDeviceEventArgs *)
{
    m_pressed = false;
}

void IPathEraseMode::eraseTo(const QPointF &point, const double &size)
{
    ISlide *slide = scene();
    if (!slide)
        return;
    const QLineF line(m_lastPoint, point);
    m_lastPoint = point;
    // From view pixels to scene units: an eraser of 40 at a view scale of 2 is 20 wide in the
    // scene.
    const double width = size / viewScaleFactor(m_board);
    const QPolygonF outline = lineToPolygon(line, width);
    // A coarse test by bounding rectangles; addEraseRegion() then gets the polygon itself, rounded
    // to whole numbers as QRegion needs.
    const QList<QGraphicsItem *> hit = slide->items(outline.boundingRect(), Qt::IntersectsItemBoundingRect,
                                                    Qt::DescendingOrder, QTransform());
    for (QGraphicsItem *item : hit) {
        if (item->type() == IPathElement::Type) {
            auto *element = static_cast<IPathElement *>(item);
            element->appendPoint(point);
            if (element->addEraseRegion(QRegion(outline.toPolygon(), Qt::OddEvenFill))) {
                // Taken off the slide before the delete, so that the slide is not left holding a
                // freed element.
                slide->removeElement(element, false);
                delete element;
            }
        } else if (item->type() == kTextType) {
            qDebug() << "erase KV_RichText...";
        }
    }
}

void IPathEraseMode::activate()
{
    const int s = int(eraserWidth());
    if (s <= 0)
        return;
    QPixmap pixmap(s, s);
    pixmap.fill(Qt::transparent);
    {
        // The block ends the painter before the pixmap is handed to the cursor.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QBrush(Qt::black), int(g_scale), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        const int k = int(g_scale);
        // With s = 40 and g_scale = 1 the circle starts at (1, 1) and is 38 across, which leaves a
        // margin for the pen.
        const int d = s - int(2.0 * g_scale);
        painter.drawEllipse(k, k, d, d);
    }
    m_board->setViewCursor(QCursor(pixmap, s / 2, s / 2));
}
