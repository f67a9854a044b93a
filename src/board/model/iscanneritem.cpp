/*
 * Draws a guide, a prompt or the user's boxes depending on m_state, and lets the user mark areas
 * in the manual state. There a press stores a point, moves stretch m_currentBox from it, and the
 * release either keeps the box as an area or treats the gesture as a click on a close button.
 * m_boxes and m_outlines share the button's rectangle as key and must be changed together. Scene
 * positions are used as item coordinates, which holds while the item sits untransformed at the
 * scene's origin.
 */
#include "board/model/iscanneritem.h"

#include <QCoreApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <QTimer>

#include "board/iboard.h"
#include "board/model/ideviceeventargs.h"
#include "iglobals.h"

namespace {
const int kStateBook = 5;
const int kStateManual = 6;
const int kStateCertificate = 7;
const int kStateDelayMs = 100;
// Drags smaller than this in either direction count as clicks.
const int kMinBox = 5;
const int kPromptHeight = 120;
const QRect kNoBox(0, 0, 0, 0);
const char *const kCardPrompts[] = {
    QT_TRANSLATE_NOOP("IScannerItem", "Please place your identification card face up and continue scanning"),
    QT_TRANSLATE_NOOP("IScannerItem",
                      "Please place your identification card face down and continue scanning"),
    QT_TRANSLATE_NOOP("IScannerItem", "Documents within the area will be split"),
};
} // namespace

IScannerItem::IScannerItem(IBoard *board, const QSize &size, QGraphicsItem *parent)
    : QGraphicsItem(parent), m_size(size), m_board(board), m_timers(new QObject)
{}

IScannerItem::~IScannerItem() = default;

QPoint IScannerItem::scenePoint(IDeviceEventArgs *args) const
{
    return m_board->mapToScene(args->pos().toPoint()).toPoint();
}

QRect IScannerItem::boxBetween(const QPoint &a, const QPoint &b)
{
    // (50, 80) and (20, 10) give a box at (20, 10), 30 wide and 70 high, in either order, so a
    // drag may go in any direction.
    return QRect(qMin(a.x(), b.x()), qMin(a.y(), b.y()), qAbs(a.x() - b.x()), qAbs(a.y() - b.y()));
}

void IScannerItem::pressAt(IDeviceEventArgs *args)
{
    if (m_state != kStateManual)
        return;
    m_pressed = true;
    m_pressPoint = scenePoint(args);
}

void IScannerItem::moveTo(IDeviceEventArgs *args)
{
    if (m_state != kStateManual || !m_pressed)
        return;
    m_moved = true;
    m_currentBox = boxBetween(m_pressPoint, scenePoint(args));
    update();
}

void IScannerItem::releaseAt(IDeviceEventArgs *args)
{
    if (m_state != kStateManual)
        return;
    const QPoint p = scenePoint(args);
    m_currentBox = boxBetween(m_pressPoint, p);
    // Both sides must reach kMinBox: 5 by 5 is kept, while 200 by 4 is taken as a click at the
    // release point.
    if (m_moved && m_currentBox.width() >= kMinBox && m_currentBox.height() >= kMinBox) {
        addArea(m_currentBox);
    } else {
        // A click: the areas whose close button it hit go.
        for (auto it = m_boxes.begin(); it != m_boxes.end();) {
            const auto &[x, y, w, h] = it.key();
            if (QRect(x, y, w, h).contains(p)) {
                // The outline goes first, because it.key() cannot be used once erase() has dropped
                // the entry.
                m_outlines.remove(it.key());
                it = m_boxes.erase(it);
            } else {
                ++it;
            }
        }
    }
    m_pressed = false;
    m_moved = false;
    m_currentBox = kNoBox;
    update();
}

void IScannerItem::addArea(const QRect &box)
{
    // With g_scale 1 and a box at (100, 50) of 200 by 100, c is 20, right() is 299 and the button
    // lies at (279, 30), 20 by 20, with the cross inset by 5. A box whose top is at 10 gets its
    // button at y = 0 instead of -10.
    const int c = int(20 * g_scale);
    // On the box's top edge at its right end; never above the picture,
    // where it could be neither drawn nor clicked.
    const QRect button(box.right() - c, qMax(box.top() - c, 0), c, c);
    const QRect cross = button.adjusted(c / 4, c / 4, -(c / 4), -(c / 4));
    QPainterPath outline;
    outline.addRect(box);
    outline.addRect(button);
    outline.moveTo(cross.topLeft());
    outline.lineTo(cross.bottomRight());
    outline.moveTo(cross.topRight());
    outline.lineTo(cross.bottomLeft());
    outline.closeSubpath();
    const ButtonKey key{button.x(), button.y(), button.width(), button.height()};
    m_outlines.insert(key, outline);
    m_boxes.insert(key, box);
}

void IScannerItem::clearAreas()
{
    m_boxes.clear();
    m_outlines.clear();
    m_currentBox = kNoBox;
    update();
}

void IScannerItem::clearCurrentBox()
{
    m_currentBox = kNoBox;
    update();
}

void IScannerItem::setMode(int state)
{
    // The state changes 100 ms later, so until then presses and painting follow the old one. With
    // m_timers as the context, the call is dropped if the item is destroyed first.
    QTimer::singleShot(kStateDelayMs, m_timers.get(), [this, state] {
        m_state = state;
        update();
    });
    if (state == kStateManual)
        clearAreas();
    else
        setCursor(Qt::ArrowCursor);
}

void IScannerItem::setTip(int tip)
{
    m_tip = tip;
    update();
}

void IScannerItem::setSize(const QSize &size)
{
    // The scene must be told before boundingRect() changes, or its index goes stale.
    prepareGeometryChange();
    m_size = size;
    update();
}

QList<QRect> IScannerItem::areas() const
{
    return m_boxes.values();
}

QRectF IScannerItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), QSizeF(m_size));
}

void IScannerItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QBrush(Qt::red), int(2 * g_scale), Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->setFont(getFont(18, 75));
    switch (m_state) {
    case kStateBook: {
        QSvgRenderer guide(QStringLiteral(":/itemframe/scannerSignal.svg"));
        guide.render(painter, boundingRect());
        break;
    }
    case kStateManual:
        painter->drawText(QRect(0, 0, m_size.width(), kPromptHeight), Qt::AlignCenter | Qt::TextWordWrap,
                          QCoreApplication::translate("IScannerItem", "Please manually box the area"));
        if (m_currentBox != kNoBox)
            painter->drawRect(m_currentBox);
        for (const QPainterPath &outline : m_outlines)
            painter->drawPath(outline);
        break;
    case kStateCertificate:
        // m_tip indexes the three prompts; another value shows none.
        if (m_tip >= 0 && m_tip < 3)
            painter->drawText(boundingRect(), Qt::AlignCenter | Qt::TextWordWrap,
                              QCoreApplication::translate("IScannerItem", kCardPrompts[m_tip]));
        break;
    default:
        break;
    }
}
