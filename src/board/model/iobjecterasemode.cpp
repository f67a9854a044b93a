/*
 * Collects the pointer's track from press to release, showing it as a dotted line on the slide,
 * and removes the elements it hits only at the release. m_track holds the geometry and m_trackItem
 * shows a copy of it, so a new point becomes visible only through setPath(). The two are created
 * together at the press and dropped together in endTrack().
 */
#include "board/model/iobjecterasemode.h"

#include <QGraphicsPathItem>
#include <QPen>
#include <QSet>

#include "board/iboard.h"
#include "board/islide.h"
#include "board/item/ielement.h"
#include "board/model/ideviceeventargs.h"
#include "board/viewscalefactor.h"

namespace {
// Divided by the view scale to get scene units: at a scale of 2 the pen is 1.75 wide, which shows
// as 3.5.
const double kTrackWidth = 3.5;
// Above every element while the gesture lasts.
const double kTrackZ = 11111111.0;
const int kInkPieceType = 0x10001;
// Frame items of the text element frame are not erased.
const int kTextFrameItemType = 0x1000C;
} // namespace

IObjectEraseMode::IObjectEraseMode(IBoard *board) : IMode(board) {}

IObjectEraseMode::~IObjectEraseMode()
{
    endTrack();
}

void IObjectEraseMode::deviceDown(IDeviceEventArgs *args)
{
    ISlide *slide = scene();
    if (!slide)
        return;
    m_pressed = true;
    const QPointF p = roundedScenePoint(args);
    if (!m_trackItem) {
        m_track = std::make_unique<QPainterPath>();
        m_trackItem = new QGraphicsPathItem;
        // A track of the same width on the screen at any zoom or turn.
        const double width = kTrackWidth / (m_board ? viewScaleFactor(m_board) : 1.0);
        m_trackItem->setPen(
            QPen(QBrush(QColor(255, 0, 0, 255)), width, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
        m_trackItem->setVisible(false);
        m_trackItem->setZValue(kTrackZ);
        // The slide owns the item from here until endTrack() takes it out again.
        slide->addItem(m_trackItem);
    }
    m_trackItem->setVisible(true);
    m_pressPos = args->pos();
    m_lastPos = args->pos();
    m_track->moveTo(p);
    m_track->lineTo(p);
    m_trackItem->setPath(*m_track);
}

void IObjectEraseMode::deviceMove(IDeviceEventArgs *args)
{
    if (!m_pressed || !m_track)
        return;
    m_track->lineTo(roundedScenePoint(args));
    m_trackItem->setPath(*m_track);
    m_lastPos = args->pos();
}

void IObjectEraseMode::deviceUp(IDeviceEventArgs *args)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    m_lastPos = args->pos();
    ISlide *slide = scene();
    // The board may have changed slides during the gesture; then no element is removed and only
    // the track goes.
    if (!slide || !m_track || m_trackItem->scene() != slide) {
        endTrack();
        return;
    }
    const QPointF p = roundedScenePoint(args);
    QList<QGraphicsItem *> candidates;
    const QPointF d = m_pressPos - m_lastPos;
    // Press and release at the same spot count as a click, whatever the path between, and test the
    // single point p. Otherwise closing the track turns it into an area, so that elements it
    // encloses are found as well.
    if (qAbs(d.x()) <= 1e-12 && qAbs(d.y()) <= 1e-12) {
        candidates = slide->items(p, Qt::IntersectsItemShape, Qt::DescendingOrder, QTransform());
    } else {
        m_track->lineTo(p);
        m_track->closeSubpath();
        candidates = slide->items(*m_track, Qt::IntersectsItemShape, Qt::DescendingOrder);
    }
    // A set, because several pieces of one stroke lead to the same parent, which must be removed
    // once.
    QSet<QGraphicsItem *> hit;
    for (QGraphicsItem *item : candidates) {
        if (item->type() == kInkPieceType) {
            if (item->parentItem())
                hit.insert(item->parentItem());
        } else if (IBoard::isBoardElement(item) && item->type() != kTextFrameItemType) {
            hit.insert(item);
        }
    }
    for (QGraphicsItem *item : hit) {
        auto *element = dynamic_cast<IElement *>(item);
        if (element && !element->isLocked())
            slide->removeElement(element, false);
    }
    endTrack();
}

void IObjectEraseMode::endTrack()
{
    if (m_trackItem) {
        m_trackItem->setVisible(false);
        if (m_trackItem->scene())
            m_trackItem->scene()->removeItem(m_trackItem);
        // removeItem() hands ownership back, so the item has to be deleted here.
        delete m_trackItem;
        m_trackItem = nullptr;
    }
    m_track.reset();
}

void IObjectEraseMode::activate()
{
    if (m_board)
        m_board->setViewCursorImage(QStringLiteral(":/cursors/cursors/eraser.png"));
}
