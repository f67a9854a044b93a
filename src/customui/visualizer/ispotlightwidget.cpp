/*
 * Draws a dark mask with one clear area and lets the mouse or a pinch change that area. Input
 * handlers alter m_topLeft and m_holeSize, or a curtain position, and then call refresh(), which
 * derives the hole, frame and handle rectangles, places the button panel and sets the widget mask.
 * Painting, hit tests and cursor choice read those derived values, so a change without refresh()
 * leaves them stale. The press, move and resize flags describe a drag until its release. reset()
 * has to run before use, as it sets the size limit and the curtain positions.
 */
#include "customui/visualizer/ispotlightwidget.h"

#include <climits>
#include <cmath>

#include <QBoxLayout>
#include <QDebug>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QRegion>
#include <QToolButton>

#include "customui/visualizer/visualizerresources.h"
#include "iglobals.h"

namespace {

// Marks a hole that has no position yet; updateGeometryOfHole() replaces it with a centred one at
// the next refresh().
const QPoint kUnplaced(INT_MIN, INT_MIN);

QString shapeIcon(MASK_TYPE shape)
{
    switch (shape) {
    case MASK_RECT:
        return QStringLiteral(":/visualizer/visaulizer/spotlightRect.svg");
    case MASK_LR:
        return QStringLiteral(":/visualizer/visaulizer/spotlightLR.svg");
    case MASK_TM:
        return QStringLiteral(":/visualizer/visaulizer/spotlightTM.svg");
    case MASK_ELLIPSE:
    default:
        return QStringLiteral(":/visualizer/visaulizer/spotlightEllipse.svg");
    }
}

double distance(const QPoint &a, const QPoint &b)
{
    return std::hypot(double(a.x() - b.x()), double(a.y() - b.y()));
}

} // namespace

ISpotlightWidget::ISpotlightWidget(QWidget *parent) : QWidget(parent)
{
    initVisualizerResources();
    m_panel = new QWidget(this);
    m_panel->setStyleSheet("QWidget{background-color:transparent}");
    const QSize iconSize(int(30 * g_scale), int(30 * g_scale));
    m_shapeButton = new QToolButton(m_panel);
    m_closeButton = new QToolButton(m_panel);
    for (QToolButton *button : {m_shapeButton, m_closeButton}) {
        button->setStyleSheet("QToolButton{background-color:transparent}");
        button->setIconSize(iconSize);
        button->setCursor(Qt::ArrowCursor);
    }
    m_shapeButton->setToolTip(getRichText(tr("Shape"), getNormalFont(30), QColor(87, 118, 118)));
    m_closeButton->setToolTip(getRichText(tr("Close"), getNormalFont(30), QColor(87, 118, 118)));
    m_closeButton->setIcon(QIcon(":/visualizer/visaulizer/spotlightClose.svg"));
    setShapeIcon();
    replacePanelLayout(false);
    m_panel->show();
    connect(m_shapeButton, &QToolButton::clicked, this, &ISpotlightWidget::onChangeShape);
    connect(m_closeButton, &QToolButton::clicked, this, &ISpotlightWidget::onClose);

    // Without tracking, moves with no button held would not arrive and updateCursor() could not
    // follow a hover.
    setMouseTracking(true);
    // Touches reach the gesture recogniser; one finger still drags as a mouse.
    setAttribute(Qt::WA_AcceptTouchEvents);
    grabGesture(Qt::PanGesture);
    grabGesture(Qt::PinchGesture);
    m_topLeft = kUnplaced;
    m_holeSize = QSize(qRound(400 * g_scale), qRound(400 * g_scale));
}

int ISpotlightWidget::minimumSide() const
{
    // Lower limit for the hole's side and for both curtains: 80 pixels at a scale of 1.
    return int(80 * g_scale);
}

int ISpotlightWidget::handleWidth() const
{
    return int(15 * g_scale);
}

void ISpotlightWidget::reset()
{
    m_pressed = m_moving = m_resizing = false;
    m_curtainY = int(80 * g_scale);
    m_curtainX = int(80 * g_scale + 50 * g_scale);
    m_topLeft = kUnplaced;
    m_holeSize = QSize(qRound(400 * g_scale), qRound(400 * g_scale));
    m_shape = MASK_ELLIPSE;
    QWidget *parent = parentWidget();
    // The hole may grow up to the parent's shorter side: 1080 in a 1920x1080 parent.
    if (parent)
        m_largestSide = qMin(parent->width(), parent->height());
    setShapeIcon();
    replacePanelLayout(false);
    if (parent) {
        // The new size has to be in place before refresh(), which centres the unplaced hole and
        // builds the mask from width() and height().
        resize(parent->size());
        move(0, 0);
    }
    refresh();
}

// Keeps the hole's size and shape but drops its position. Centring uses this widget's own size,
// which is not changed here, so that size has to be right before the call.
void ISpotlightWidget::parentResized()
{
    if (QWidget *parent = parentWidget())
        m_largestSide = qMin(parent->width(), parent->height());
    m_topLeft = kUnplaced;
    refresh();
}

void ISpotlightWidget::onDelayUpdateHole()
{
    if (QWidget *parent = parentWidget())
        m_topLeft =
            QPoint((parent->width() - m_holeSize.width()) / 2, (parent->height() - m_holeSize.height()) / 2);
    refresh();
}

void ISpotlightWidget::onDelayRaise()
{
    raise();
    emit raised();
}

void ISpotlightWidget::onClose()
{
    close();
    emit closed();
}

void ISpotlightWidget::onChangeShape()
{
    // Steps through the enum values 0, 1, 2, 3 and back to 0, which relies on them being
    // consecutive with MASK_TM last.
    m_shape = MASK_TYPE(m_shape == MASK_TM ? MASK_ELLIPSE : m_shape + 1);
    setShapeIcon();
    // Side by side for the top curtain, stacked otherwise. This resizes the panel, so it has to
    // precede refresh(), which positions the panel by its size.
    replacePanelLayout(m_shape == MASK_TM);
    refresh();
    emit changeShape(m_shape);
    emit updated();
}

void ISpotlightWidget::setShapeIcon()
{
    m_shapeButton->setIcon(QIcon(shapeIcon(m_shape)));
}

void ISpotlightWidget::replacePanelLayout(bool horizontal)
{
    // A widget takes one layout at a time, so the old one has to go first. The buttons belong to
    // the panel and outlive it.
    delete m_panel->layout();
    QBoxLayout *layout = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(m_panel))
                                    : static_cast<QBoxLayout *>(new QVBoxLayout(m_panel));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_shapeButton);
    layout->addWidget(m_closeButton);
    m_panel->adjustSize();
}

void ISpotlightWidget::refresh()
{
    updateGeometryOfHole();
    placeButtons();
    // The hole, and everything beside a curtain, lets input through to the
    // picture below; a drag that started keeps the mouse wherever it goes.
    QRegion region(rect());
    if (!m_pressed) {
        switch (m_shape) {
        case MASK_ELLIPSE:
            region = region.subtracted(QRegion(m_holeRect, QRegion::Ellipse));
            break;
        case MASK_RECT:
            region = region.subtracted(QRegion(m_holeRect));
            break;
        case MASK_LR:
            region = QRegion(0, 0, m_curtainX, height());
            break;
        case MASK_TM:
            region = QRegion(0, 0, width(), m_curtainY);
            break;
        }
    }
    setMask(region);
    update();
}

void ISpotlightWidget::updateGeometryOfHole()
{
    if (m_topLeft == kUnplaced)
        m_topLeft = QPoint(rect().left() + (width() - m_holeSize.width()) / 2,
                           rect().top() + (height() - m_holeSize.height()) / 2);
    m_holeRect = QRect(m_topLeft, m_holeSize);
    const int d = handleWidth();
    m_frameRect = m_holeRect.adjusted(-d, -d, d, d);
    const QRect &f = m_frameRect;
    // The right and bottom strips start at the first pixel past the hole. With d 15 and a 400
    // pixel hole at (760, 340), the frame is 430 square at (745, 325), right is 1160 and bottom is
    // 740.
    const int right = f.x() + f.width() - d;
    const int bottom = f.y() + f.height() - d;
    m_handles[NoHandle] = QRect();
    m_handles[LeftSide] = QRect(f.x(), f.y() + d, d, m_holeSize.height());
    m_handles[TopSide] = QRect(f.x() + d, f.y(), m_holeSize.width(), d);
    m_handles[RightSide] = QRect(right, f.y() + d, d, m_holeSize.height());
    m_handles[BottomSide] = QRect(f.x() + d, bottom, m_holeSize.width(), d);
    m_handles[TopLeft] = QRect(f.x(), f.y(), d, d);
    m_handles[TopRight] = QRect(right, f.y(), d, d);
    m_handles[BottomLeft] = QRect(f.x(), bottom, d, d);
    m_handles[BottomRight] = QRect(right, bottom, d, d);
}

void ISpotlightWidget::placeButtons()
{
    const QSize panel = m_panel->size();
    switch (m_shape) {
    case MASK_ELLIPSE:
    case MASK_RECT:
        m_panel->move(m_frameRect.x() + m_frameRect.width() + int(20 * g_scale),
                      m_frameRect.y() + (m_frameRect.height() - panel.height()) / 2);
        break;
    case MASK_LR:
        m_panel->move(int(m_curtainX - 15 * g_scale - panel.width() - 10), (height() - panel.height()) / 2);
        break;
    case MASK_TM:
        m_panel->move((width() - panel.width()) / 2, int(m_curtainY - 15 * g_scale - panel.height() - 10));
        break;
    }
}

void ISpotlightWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const int d = handleWidth();
    switch (m_shape) {
    case MASK_ELLIPSE:
    case MASK_RECT: {
        const bool round = m_shape == MASK_ELLIPSE;
        auto add = [round](QPainterPath &path, const QRectF &r) {
            if (round)
                path.addEllipse(r);
            else
                path.addRect(r);
        };
        QPainterPath shade;
        // With odd-even filling, the area covered by both shapes is left out: the shade stops at
        // the frame, and the ring below is what lies between frame and hole.
        shade.setFillRule(Qt::OddEvenFill);
        shade.addRect(rect());
        add(shade, m_frameRect);
        painter.fillPath(shade, m_shade);
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        add(ring, m_frameRect);
        add(ring, m_holeRect);
        painter.fillPath(ring, QColor(Qt::gray));
        break;
    }
    case MASK_LR:
        painter.fillRect(QRect(0, 0, m_curtainX, height()), m_shade);
        // The grip is the last d pixels of the curtain. Press and cursor tests use the same
        // rectangle, so all three have to change together.
        painter.fillRect(QRect(m_curtainX - d, 0, d, height()), QColor(Qt::gray));
        break;
    case MASK_TM:
        painter.fillRect(QRect(0, 0, width(), m_curtainY), m_shade);
        painter.fillRect(QRect(0, m_curtainY - d, width(), d), QColor(Qt::gray));
        break;
    }
}

// Nothing is recomputed on a resize, so whoever resizes the widget has to trigger a refresh, for
// example through parentResized().
void ISpotlightWidget::resizeEvent(QResizeEvent *) {}

void ISpotlightWidget::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || m_pinching)
        return;
    const QPoint pos = event->pos();
    const int d = handleWidth();
    switch (m_shape) {
    case MASK_LR:
        m_pressed = QRect(m_curtainX - d, 0, d, height()).contains(pos);
        break;
    case MASK_TM:
        m_pressed = QRect(0, m_curtainY - d, width(), d).contains(pos);
        break;
    case MASK_ELLIPSE: {
        m_pressed = true;
        const double r = distance(pos, m_frameRect.center());
        // A press on the ring resizes, other presses move. With a 400 pixel hole and a 430 pixel
        // frame the ring spans distances from 200 to 215.
        m_resizing = r <= m_frameRect.width() / 2 && r >= m_holeRect.width() / 2;
        m_moving = !m_resizing;
        break;
    }
    case MASK_RECT:
        m_pressed = true;
        m_resizing = m_frameRect.contains(pos) && !m_holeRect.contains(pos);
        m_handle = NoHandle;
        for (int h = LeftSide; h <= BottomRight; ++h) {
            if (m_handles[h].contains(pos)) {
                m_handle = h;
                break;
            }
        }
        m_moving = !m_resizing;
        break;
    }
    if (m_shape == MASK_ELLIPSE || m_shape == MASK_RECT) {
        m_pressPoint = m_lastPoint = pos;
        m_pressSize = m_holeSize;
    }
    if (m_pressed)
        refresh();
}

bool ISpotlightWidget::resizeHole(int delta)
{
    const int side = m_holeSize.width() + delta;
    // The upper limit applies to growth only, so a hole left larger than a shrunken parent allows
    // can still be made smaller: with a limit of 300, going from 400 to 380 passes.
    if (side < minimumSide() || (delta > 0 && side > m_largestSide))
        return false;
    m_topLeft -= QPoint(delta / 2, delta / 2);
    m_holeSize += QSize(delta, delta);
    return true;
}

void ISpotlightWidget::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = event->pos();
    if (!m_pressed) {
        updateCursor(pos);
        return;
    }
    if (m_pinching)
        return;
    switch (m_shape) {
    case MASK_LR:
        // The widget's width is applied last, so it wins over the minimum when the widget is
        // narrower than that.
        m_curtainX = qMin(qMax(minimumSide(), pos.x()), width());
        break;
    case MASK_TM:
        m_curtainY = qMin(qMax(minimumSide(), pos.y()), height());
        break;
    case MASK_ELLIPSE:
        if (m_resizing) {
            // r is how far the cursor lies beyond the hole's edge. With a side of 400 and the
            // cursor 230 from the centre, r is 30: the side becomes 460 and the top-left moves by
            // 30, which puts the edge under the cursor.
            const double r = distance(pos, m_holeRect.center()) - m_pressSize.width() / 2.0;
            const int side = int(m_holeSize.width() + 2 * r);
            if (side >= minimumSide() && side <= m_largestSide) {
                m_topLeft -= QPoint(int(r), int(r));
                m_holeSize += QSize(int(2 * r), int(2 * r));
                // The next move has to measure from the new edge; with the old size the same
                // distance would be added again.
                m_pressSize = m_holeSize;
            }
        } else if (m_moving) {
            moveHole(pos);
        }
        break;
    case MASK_RECT:
        if (m_resizing)
            resizeSquare(pos);
        else if (m_moving)
            moveHole(pos);
        break;
    }
    refresh();
}

void ISpotlightWidget::moveHole(const QPoint &pos)
{
    const QPoint shift = pos - m_lastPoint;
    QPoint centre(m_topLeft.x() + m_holeSize.width() / 2, m_topLeft.y() + m_holeSize.height() / 2);
    centre += shift;
    QWidget *parent = parentWidget();
    const int maxX = parent ? parent->width() : width();
    const int maxY = parent ? parent->height() : height();
    // The centre is kept inside the parent, not the edges, so up to half of the hole can slide
    // out: in a 1920 wide parent a centre pushed to 1950 stops at 1920.
    centre.setX(qBound(0, centre.x(), maxX));
    centre.setY(qBound(0, centre.y(), maxY));
    m_topLeft = QPoint(centre.x() - m_holeSize.width() / 2, centre.y() - m_holeSize.height() / 2);
    m_lastPoint = pos;
}

void ISpotlightWidget::resizeSquare(const QPoint &pos)
{
    // Positive when the cursor went left or up, which is outward for the left and top sides; the
    // right and bottom sides negate it.
    const int dx = m_lastPoint.x() - pos.x();
    const int dy = m_lastPoint.y() - pos.y();
    // The hole grows or shrinks about its centre: top-left by k, sides by 2k.
    auto grow = [this](int k) {
        // A k of 10 takes 400 to 420. On refusal the callers leave m_lastPoint alone, so the
        // movement adds up until a step fits.
        const int side = m_holeSize.width() + 2 * k;
        if (side < minimumSide() || side > m_largestSide)
            return false;
        m_topLeft -= QPoint(k, k);
        m_holeSize += QSize(2 * k, 2 * k);
        return true;
    };
    switch (m_handle) {
    case LeftSide:
        if (grow(dx))
            m_lastPoint = pos;
        break;
    case TopSide:
        if (grow(dy))
            m_lastPoint = pos;
        break;
    case RightSide:
        if (grow(-dx))
            m_lastPoint = pos;
        break;
    case BottomSide:
        if (grow(-dy))
            m_lastPoint = pos;
        break;
    case TopLeft: {
        // The larger movement decides, and m_lastPoint shifts by that k on both axes rather than
        // to the cursor. From (100, 100) to (94, 98) k is 6, the side gains 12 and the point
        // becomes (94, 94), so a further event at the same spot changes nothing.
        const int k = qMax(dx, dy);
        if (grow(k))
            m_lastPoint -= QPoint(k, k);
        break;
    }
    case BottomRight: {
        // Outward movement is negative here, so the larger value is the smaller outward distance:
        // dx -6 and dy -2 give k -2 and a side 4 larger.
        const int k = qMax(dx, dy);
        if (grow(-k))
            m_lastPoint -= QPoint(k, k);
        break;
    }
    case TopRight: {
        // dx picks the direction and the smaller distance the amount, so a purely horizontal or
        // vertical movement changes nothing.
        const int k = qMin(qAbs(dx), qAbs(dy));
        if (dx > 0 && grow(-k))
            m_lastPoint += QPoint(-k, k);
        else if (dx < 0 && grow(k))
            m_lastPoint += QPoint(k, -k);
        break;
    }
    case BottomLeft: {
        // The corner's reference point follows the corner itself: left and
        // down while growing, right and up while shrinking.
        const int k = qMin(qAbs(dx), qAbs(dy));
        if (dx > 0 && grow(k))
            m_lastPoint += QPoint(-k, k);
        else if (dx < 0 && grow(-k))
            m_lastPoint += QPoint(k, -k);
        break;
    }
    default:
        break;
    }
}

void ISpotlightWidget::updateCursor(const QPoint &pos)
{
    QWidget *parent = parentWidget();
    const QCursor parentCursor = parent ? parent->cursor() : QCursor(Qt::ArrowCursor);
    // Reaches 20 pixels to the left at a scale of 1, which covers the gap placeButtons() leaves
    // between frame and panel.
    const QRect panelArea = m_panel->geometry().adjusted(-int(20 * g_scale), -5, 5, 5);
    const int d = handleWidth();
    switch (m_shape) {
    case MASK_RECT: {
        int hit = NoHandle;
        for (int h = LeftSide; h <= BottomRight; ++h) {
            if (m_handles[h].contains(pos)) {
                hit = h;
                break;
            }
        }
        if (hit == LeftSide || hit == RightSide)
            setCursor(Qt::SizeHorCursor);
        else if (hit == TopSide || hit == BottomSide)
            setCursor(Qt::SizeVerCursor);
        else if (hit == TopLeft || hit == BottomRight)
            setCursor(Qt::SizeFDiagCursor);
        else if (hit == TopRight || hit == BottomLeft)
            setCursor(Qt::SizeBDiagCursor);
        else if (panelArea.contains(pos))
            setCursor(Qt::ArrowCursor);
        else if (m_holeRect.contains(pos))
            setCursor(parentCursor);
        else
            setCursor(Qt::SizeAllCursor);
        break;
    }
    case MASK_ELLIPSE: {
        const double r = distance(pos, m_frameRect.center());
        if ((r <= m_frameRect.width() / 2 && r >= m_holeRect.width() / 2) || panelArea.contains(pos))
            setCursor(Qt::ArrowCursor);
        else if (r < m_holeRect.width() / 2)
            setCursor(parentCursor);
        else
            setCursor(Qt::SizeAllCursor);
        break;
    }
    case MASK_LR:
        if (QRect(m_curtainX - d, 0, d, height()).contains(pos))
            setCursor(Qt::SizeHorCursor);
        else if (pos.x() < m_curtainX)
            setCursor(Qt::ArrowCursor);
        else
            setCursor(parentCursor);
        break;
    case MASK_TM:
        if (QRect(0, m_curtainY - d, width(), d).contains(pos))
            setCursor(Qt::SizeVerCursor);
        else if (pos.y() < m_curtainY)
            setCursor(Qt::ArrowCursor);
        else
            setCursor(parentCursor);
        break;
    }
}

void ISpotlightWidget::mouseReleaseEvent(QMouseEvent *)
{
    if (m_pressed) {
        // The flags have to be cleared before refresh(), which would otherwise keep the mask
        // closed over the hole.
        m_pressed = m_moving = m_resizing = false;
        refresh();
    }
    m_panel->setFocus();
}

bool ISpotlightWidget::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture) {
        auto *gesture = static_cast<QGestureEvent *>(event);
        if (gesture->gesture(Qt::PinchGesture)) {
            pinch(gesture);
            return true;
        }
    }
    return QWidget::event(event);
}

void ISpotlightWidget::pinch(QGestureEvent *event)
{
    auto *pinch = static_cast<QPinchGesture *>(event->gesture(Qt::PinchGesture));
    switch (pinch->state()) {
    case Qt::GestureStarted:
        qDebug() << "GestureStarted - scaleFactor:  " << pinch->scaleFactor()
                 << "  lastScaleFactor:" << pinch->lastScaleFactor();
        // From here presses and moves are ignored until the pinch ends, so a touch cannot drag the
        // hole while it is being resized.
        m_pinching = true;
        m_moving = false;
        break;
    case Qt::GestureUpdated: {
        qDebug() << "GestureUpdated - scaleFactor:  " << pinch->scaleFactor()
                 << "  lastScaleFactor:" << pinch->lastScaleFactor();
        // The factor is relative to the previous step: 1.1 on a side of 400 gives 40, so the hole
        // grows to 440. Changes under one pixel truncate to 0 and are skipped.
        const int d = int((pinch->scaleFactor() - 1) * m_holeSize.width());
        if (d != 0 && resizeHole(d))
            refresh();
        break;
    }
    case Qt::GestureFinished:
        qDebug() << "GestureFinished - scaleFactor:  " << pinch->scaleFactor()
                 << "  lastScaleFactor:" << pinch->lastScaleFactor();
        m_pinching = false;
        break;
    case Qt::GestureCanceled:
        // A cancelled pinch has to release the mouse as a finished one does, or drags would stay
        // blocked.
        m_pinching = false;
        break;
    default:
        break;
    }
    event->accept(pinch);
}
