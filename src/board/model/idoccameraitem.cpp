/*
 * Draws the document-camera overlay and lets the pointer select a scanning area on it. A hover in
 * moveTo() picks the handle under the pointer through updateHandle(), pressAt() starts a drag with
 * that handle, further moves change the area, and finishDrag() settles it. The pointer calls
 * change the area only in state 2, and paint() chooses what to show from the same state. Area and
 * pointer are kept in scene coordinates but painted as item coordinates, so the item has to sit at
 * the scene origin.
 */
#include "board/model/idoccameraitem.h"

#include <QCoreApplication>
#include <QCursor>
#include <QPainter>
#include <QSvgRenderer>

#include "board/iboard.h"
#include "board/model/ideviceeventargs.h"
#include "iglobals.h"

namespace {
const int kStateNormal = 1;
const int kStateArea = 2;
const int kStatePortrait = 3;
const int kStateCard = 4;
// Stands for "nothing selected"; updateHandle() and paint() compare the area with exactly this
// value.
const QRect kNoArea(0, 0, 0, 0);
const int kPromptHeight = 120;
// Portrait guide size before scaling.
const int kGuideWidth = 815;
const int kGuideHeight = 870;
const QColor kDimming(0, 0, 0, 150);
// Marked here for extraction and translated when painted. paint() must use the same context
// string, and its upper limit for the tip must match the number of entries.
const char *const kCardPrompts[] = {
    QT_TRANSLATE_NOOP("IDoccameraItem",
                      "Please place your identification card face up and continue scanning"),
    QT_TRANSLATE_NOOP("IDoccameraItem",
                      "Please place your identification card face down and continue scanning"),
    QT_TRANSLATE_NOOP("IDoccameraItem", "Please put the ID card into the card reader slot"),
};
} // namespace

IDoccameraItem::IDoccameraItem(IBoard *board, const QSize &size, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_size(size), m_board(board)
{}

IDoccameraItem::~IDoccameraItem() = default;

QPoint IDoccameraItem::scenePoint(IDeviceEventArgs *args) const
{
    return m_board->mapToScene(args->pos().toPoint()).toPoint();
}

void IDoccameraItem::pressAt(IDeviceEventArgs *args)
{
    if (m_state != kStateArea)
        return;
    m_pressed = true;
    // The press point stays fixed as one corner of a new area, while the last point advances with
    // each move and supplies the step for moving and resizing.
    m_pressPoint = m_lastPoint = scenePoint(args);
    // A press away from the area starts a new one.
    if (m_dragKind == DragNone)
        m_dragKind = DragNew;
}

void IDoccameraItem::moveTo(IDeviceEventArgs *args)
{
    if (m_state != kStateArea) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    const QPoint p = scenePoint(args);
    // The handle is looked up only while no drag is running. Otherwise a fast pointer that leaves
    // its handle would change the kind of drag halfway.
    if (!m_pressed || m_dragKind == DragNone)
        updateHandle(p);
    if (!m_pressed)
        return;
    const int dx = p.x() - m_lastPoint.x();
    const int dy = p.y() - m_lastPoint.y();
    // Steps are applied to the current area, including any correction made by an earlier clamp,
    // not to the area as it was at the press.
    QRect r = m_area;
    switch (m_dragKind) {
    case DragNew:
        // Unclamped, and the sides may be negative until the release.
        setArea(QRect(m_pressPoint, p));
        m_lastPoint = p;
        return;
    case DragMove:
        r.translate(dx, dy);
        break;
    case DragTop:
        r.setTop(r.top() + dy);
        break;
    case DragBottom:
        r.setBottom(r.bottom() + dy);
        break;
    case DragLeft:
        r.setLeft(r.left() + dx);
        break;
    case DragRight:
        r.setRight(r.right() + dx);
        break;
    case DragTopLeft:
        r.setTopLeft(r.topLeft() + QPoint(dx, dy));
        break;
    case DragTopRight:
        r.setTopRight(r.topRight() + QPoint(dx, dy));
        break;
    case DragBottomLeft:
        r.setBottomLeft(r.bottomLeft() + QPoint(dx, dy));
        break;
    case DragBottomRight:
        r.setBottomRight(r.bottomRight() + QPoint(dx, dy));
        break;
    default:
        m_lastPoint = p;
        return;
    }
    // Unlike a new area, a moved or resized one is brought back to the video at each step.
    setArea(clampToVideo(r));
    m_lastPoint = p;
}

void IDoccameraItem::finishDrag()
{
    if (m_state != kStateArea)
        return;
    m_pressed = false;
    if (m_dragKind == DragNone)
        return;
    // Clearing the kind makes the next press start a new area unless a move in between finds a
    // handle.
    m_dragKind = DragNone;
    setArea(normalised(m_area));
}

// Keeps the centre and makes both sizes positive. QRect counts both corner pixels, so dragging
// from (100, 100) to (40, 60) gives width -59 and height -39. The centre is then (71, 81), and the
// result starts at (42, 62) with size 59 by 39, ending at (100, 100) again.
QRect IDoccameraItem::normalised(const QRect &r)
{
    if (r.width() >= 0 && r.height() >= 0)
        return r;
    const int w = qAbs(r.width());
    const int h = qAbs(r.height());
    const QPoint centre(r.x() + r.width() / 2, r.y() + r.height() / 2);
    return QRect(centre.x() - w / 2, centre.y() - h / 2, w, h);
}

// Corrects at most one side per axis, left before right and top before bottom. With a video 1920
// wide, an area spanning 1800 to 2000 is moved to end at 1920 and so starts at 1720.
QRect IDoccameraItem::clampToVideo(QRect r) const
{
    const QSizeF video = m_board->videoRect().size();
    if (r.left() < 0)
        r.moveLeft(0);
    else if (r.right() > video.width())
        r.moveRight(int(video.width()));
    if (r.top() < 0)
        r.moveTop(0);
    else if (r.bottom() > video.height())
        r.moveBottom(int(video.height()));
    return r;
}

void IDoccameraItem::updateHandle(const QPoint &p)
{
    // Without this exit the corner squares of the empty rectangle would still catch the pointer
    // near the origin.
    if (m_area == kNoArea) {
        m_dragKind = DragNone;
        setCursor(Qt::CrossCursor);
        return;
    }
    // Half the thickness of an edge band; a corner square is four times this wide. At scale 1 that
    // is 2, so a corner zone measures 8 by 8 pixels.
    const int b = int(2 * g_scale);
    const QRect a = m_area;
    auto corner = [b](const QPoint &c) { return QRect(c.x() - 2 * b, c.y() - 2 * b, 4 * b, 4 * b); };
    const struct
    {
        QRect zone;
        DragKind kind;
        Qt::CursorShape cursor;
    } handles[] = {
        {corner(a.topLeft()), DragTopLeft, Qt::SizeFDiagCursor},
        {corner(a.topRight()), DragTopRight, Qt::SizeBDiagCursor},
        {corner(a.bottomLeft()), DragBottomLeft, Qt::SizeBDiagCursor},
        {corner(a.bottomRight()), DragBottomRight, Qt::SizeFDiagCursor},
        {QRect(QPoint(a.left(), a.top() - b), QPoint(a.right(), a.top() + b)), DragTop, Qt::SizeVerCursor},
        {QRect(QPoint(a.left(), a.bottom() - b), QPoint(a.right(), a.bottom() + b)), DragBottom,
         Qt::SizeVerCursor},
        {QRect(QPoint(a.left() - b, a.top()), QPoint(a.left() + b, a.bottom())), DragLeft, Qt::SizeHorCursor},
        {QRect(QPoint(a.right() - b, a.top()), QPoint(a.right() + b, a.bottom())), DragRight,
         Qt::SizeHorCursor},
        {a, DragMove, Qt::ClosedHandCursor},
    };
    // The first match wins, so the order of the table matters: corners overlap the edge bands, and
    // both overlap the interior. With the interior first, the inner half of each handle would move
    // the area instead of resizing it.
    for (const auto &h : handles) {
        if (h.zone.contains(p)) {
            m_dragKind = h.kind;
            setCursor(h.cursor);
            return;
        }
    }
    m_dragKind = DragNone;
    setCursor(Qt::CrossCursor);
}

void IDoccameraItem::setMode(int state)
{
    m_state = state;
    switch (state) {
    case kStateNormal:
    case kStatePortrait:
    case kStateCard:
        setCursor(Qt::ArrowCursor);
        break;
    case kStateArea:
        // Entering the selection state drops an earlier selection; the other states leave the area
        // as it is.
        setArea(kNoArea);
        setCursor(Qt::CrossCursor);
        break;
    default:
        break;
    }
}

void IDoccameraItem::setArea(const QRect &area)
{
    m_area = area;
    update();
}

void IDoccameraItem::setTip(int tip)
{
    m_tip = tip;
    update();
}

void IDoccameraItem::setSize(const QSize &size)
{
    // Has to come before the size changes, because boundingRect() depends on it and the scene must
    // learn of the change while the old bounds are still valid.
    prepareGeometryChange();
    m_size = size;
    update();
}

// At scale 1 on an item of 1920 by 1080, the guide starts at (552, 210) and measures 815 by 870.
QRect IDoccameraItem::portraitGuideRect() const
{
    const int w = int(kGuideWidth * g_scale);
    const int h = int(kGuideHeight * g_scale);
    return QRect((m_size.width() - w) / 2, m_size.height() - h, w, h);
}

QRectF IDoccameraItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(m_size));
}

void IDoccameraItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QPen pen(QBrush(Qt::red), int(2 * g_scale), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    painter->setPen(pen);
    painter->setFont(getFont(18, 75));
    switch (m_state) {
    case kStateArea:
        if (m_area != kNoArea) {
            // During a new drag the sides may be negative, hence the normalised copy. The region
            // splits into rectangles that do not overlap, so the translucent colour is laid once
            // over each spot.
            const QRegion outside = QRegion(boundingRect().toRect()).subtracted(QRegion(m_area.normalized()));
            for (const QRect &r : outside)
                painter->fillRect(r, kDimming);
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(m_area);
        }
        painter->drawText(
            QRect(0, 0, m_size.width(), kPromptHeight), Qt::AlignCenter | Qt::TextWordWrap,
            QCoreApplication::translate("IDoccameraItem", "Please manually select the scanning area"));
        break;
    case kStatePortrait: {
        QSvgRenderer guide(QStringLiteral(":/itemframe/portraitSignal.svg"));
        guide.render(painter, portraitGuideRect());
        break;
    }
    case kStateCard:
        // The range check guards the array access; any other tip shows no prompt.
        if (m_tip >= 0 && m_tip < 3)
            painter->drawText(boundingRect(), Qt::AlignCenter | Qt::TextWordWrap,
                              QCoreApplication::translate("IDoccameraItem", kCardPrompts[m_tip]));
        break;
    default:
        break;
    }
}
