/*
 * Builds a wavy line as a chain of cubic curves and draws it with the figure's pen. setLine,
 * setPenWidth and copyTo set the end points or the wave size and then call rebuild, which stores
 * the result of wavePath in m_path for paint and boundingRect. A point at the origin counts as not
 * set and leaves the path empty.
 */
#include "board/item/iwavelinefigureelement.h"

#include <cmath>

#include <QPainter>

namespace {
// Below this size the period is shorter than one unit.
const double kSmallestWave = 0.25;
const double kAmplitudeRatio = 2 * 1.14;

bool isNullPoint(const QPointF &p)
{
    return qAbs(p.x()) <= 1e-12 && qAbs(p.y()) <= 1e-12;
}
} // namespace

IWaveLineFigureElement::IWaveLineFigureElement(QGraphicsItem *parent)
    : IFigureElement(KV_IBOARD_ENUM::FigureWaveLine, parent)
{}

void IWaveLineFigureElement::setLine(const QPointF &start, const QPointF &end)
{
    prepareGeometryChange();
    m_startPoint = start;
    m_endPoint = end;
    rebuild();
}

void IWaveLineFigureElement::setPenWidth(double width)
{
    IFigureElement::setPenWidth(width);
    m_waveSize = width;
    rebuild();
    update();
}

void IWaveLineFigureElement::rebuild()
{
    m_path = wavePath(m_startPoint, m_endPoint, m_waveSize);
}

QPainterPath IWaveLineFigureElement::wavePath(const QPointF &start, const QPointF &end, double size)
{
    QPainterPath wave;
    // A size this small has no period; a negative one would never end.
    if (isNullPoint(start) || isNullPoint(end) || !std::isfinite(size) || size < kSmallestWave)
        return wave;
    const QLineF line(start, end);
    const double length = line.length();
    const double d = 2 * size;
    // At least 1, because size is at least 0.25; the remainder by period below relies on it.
    const int period = int(2 * d);
    const double amplitude = kAmplitudeRatio * d;
    const double step = d / 10;
    // Rounds the length up to whole periods. With size 5 the period is 20, so a length of 50 gives
    // 69, then 60: two full periods and a cut one. A length below 1 gives 0 and returns before the
    // divisions by length.
    int total = int(length) - 1 + period;
    total -= total % period;
    if (total <= 0)
        return wave;

    // The offset is at right angles to the line. For a line running right at size 5 it is (0,
    // -22.8), which is upwards; c1 gets it and c2 its opposite, so the curve rises, crosses the
    // line midway and dips.
    const double phi = (line.angle() - 270) * (std::atan(1.0) * 4) / 180;
    const QPointF offset(amplitude * std::cos(phi), -amplitude * std::sin(phi));
    const QPointF direction = (end - start) / length;
    int pos = 0;
    double covered = 0.0;
    for (;;) {
        const QPointF p0 = line.pointAt(pos / length);
        const QPointF c1 = line.pointAt((pos + d - step) / length) + offset;
        const QPointF c2 = line.pointAt((pos + d + step) / length) - offset;
        const QPointF p3 = line.pointAt((pos + 2 * d) / length);
        covered += 2 * d;
        QPainterPath segment(p0);
        segment.cubicTo(c1, c2, p3);
        if (covered < total) {
            wave.addPath(segment);
            pos = int(pos + 2 * d);
            continue;
        }
        // The last period ends at the end point: its points beyond it along
        // the line are dropped, whichever way the line runs.
        QPolygonF points = segment.toFillPolygon();
        if (points.size() < 2)
            break;
        // The fill polygon closes back to its first point: no chord across
        // the period.
        if (points.size() > 2 && points.last() == points.first())
            points.removeLast();
        QPainterPath cut;
        QPointF previous;
        for (const QPointF &point : points) {
            if (QPointF::dotProduct(point - start, direction) >= length)
                continue;
            if (cut.elementCount() == 0) {
                cut.moveTo(point);
                previous = point;
            } else if (!cut.contains(point)) {
                // The control points lie on the two ends, so this is a straight piece between
                // flattened points.
                cut.cubicTo(previous, point, point);
                previous = point;
            }
        }
        wave.addPath(cut);
        break;
    }
    return wave;
}

void IWaveLineFigureElement::copyTo(IElement *target) const
{
    auto *to = dynamic_cast<IWaveLineFigureElement *>(target);
    if (!to)
        return;
    IFigureElement::copyTo(target);
    // The target's bounds are about to change, so the notice goes to the target and not to this
    // item.
    to->prepareGeometryChange();
    to->m_startPoint = m_startPoint;
    to->m_endPoint = m_endPoint;
    to->m_waveSize = m_waveSize;
    to->rebuild();
}

QRectF IWaveLineFigureElement::boundingRect() const
{
    if (isNullPoint(m_startPoint) || isNullPoint(m_endPoint) || m_path.isEmpty())
        return QRectF();
    const int grow = int(penWidth());
    // The polygon follows the curve and not its control points, which lie much further out: 22.8
    // from the line at size 5, against about 6.6.
    return m_path.toFillPolygon().boundingRect().adjusted(-grow, -grow, grow, grow);
}

void IWaveLineFigureElement::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setPen(pen());
    painter->setBrush(Qt::NoBrush);
    // setStartPoint stores a point without rebuilding, so an empty path is tried once more here.
    if (m_path.isEmpty())
        rebuild();
    painter->drawPath(m_path);
}
