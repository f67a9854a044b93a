/*
 * Paints the ink of a running stroke into one transparent image and gathers, alongside, the region
 * that ink covers. Press, move and release map the event to scene coordinates and end in
 * renderLine, which takes ink width and colour from the board state for each segment.
 * setRendering(true) with a slide current has to come first, as that creates the image; startPath
 * must precede movePath, as it sets the point the next segment begins at.
 */
#include "board/path/ipathrenderwidget.h"

#include <QPainter>

#include "board/iboard.h"
#include "board/islide.h"
#include "board/item/linetopolygon.h"
#include "board/model/ideviceeventargs.h"

namespace {
// The painted region reaches this far beyond the stroke, so the finished
// element is never clipped at its antialiased edge.
const double kRegionMargin = 10.0;
} // namespace

IPathRenderWidget::IPathRenderWidget(IBoard *board) : QGraphicsRectItem(nullptr), m_board(board) {}

QPointF IPathRenderWidget::scenePoint(IDeviceEventArgs *args) const
{
    return m_board->viewToScene(args->pos());
}

void IPathRenderWidget::setRendering(const bool &on)
{
    if (!on)
        m_image.fill(Qt::transparent);
    // While no slide is current m_firstUse stays true, so the next switch-on tries again.
    if (on && m_firstUse && m_board->currentSlide()) {
        m_firstUse = false;
        m_image = QImage(m_board->size(), QImage::Format_ARGB32);
        m_image.fill(Qt::transparent);
        m_board->currentSlide()->addItem(this);
        // At the scene origin, scene coordinates serve unchanged as item and image coordinates,
        // which renderLine relies on.
        setPos(0, 0);
        setRect(0, 0, m_image.width(), m_image.height());
    }
    if (on) {
        m_region = QRegion();
        // The opacity applies to the image as a whole, not to each segment, so it does not build
        // up where segments overlap; 51 gives 0.2.
        setOpacity(m_board->boardState()->inkOpacity() / 255.0);
    }
    update();
    setVisible(on);
}

void IPathRenderWidget::startPath(IDeviceEventArgs *args)
{
    const QPointF p = scenePoint(args);
    m_lastPoint = p;
    renderLine(QLineF(p, p));
}

void IPathRenderWidget::movePath(IDeviceEventArgs *args)
{
    const QPointF p = scenePoint(args);
    renderLine(QLineF(m_lastPoint, p));
    m_lastPoint = p;
}

void IPathRenderWidget::endPath(IDeviceEventArgs *args)
{
    movePath(args);
}

void IPathRenderWidget::renderLine(QLineF line)
{
    const IBoardState *state = m_board->boardState();
    const double w = state->inkThickness();
    const QPolygonF outline = lineToPolygon(line, w);
    // Without an image nothing is painted, yet the region below still grows.
    if (!m_image.isNull()) {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(state->inkColor());
        painter.drawPolygon(outline, Qt::OddEvenFill);
    }
    update(outline.boundingRect());
    const QPolygonF wide = lineToPolygon(line, w + kRegionMargin);
    m_region = m_region.united(QRegion(wide.toPolygon(), Qt::OddEvenFill));
}

void IPathRenderWidget::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->drawImage(QPointF(0, 0), m_image);
}
