/*
 * Creates a figure element at the press, stretches it during the drag and settles or discards it
 * at the release. setFigureType() decides which class createFigure() builds, and the pointer
 * methods then pick the fitting geometry call from the element's class. m_figure is set only while
 * a figure is being drawn, whereas m_pressed also covers presses that create nothing, so the base
 * class still sees the moves and the release. The figure sits on the slide from the press onwards,
 * so dropping the pointer does not remove it.
 */
#include "board/model/ifiguremode.h"

#include <cmath>

#include "board/iboard.h"
#include "board/iboardstate.h"
#include "board/islide.h"
#include "board/item/iballfigureelement.h"
#include "board/item/icirclefigureelement.h"
#include "board/item/iconefigureelement.h"
#include "board/item/icubefigureelement.h"
#include "board/item/icylinderfigureelement.h"
#include "board/item/idihedralfigureelement.h"
#include "board/item/iellipsefigureelement.h"
#include "board/item/ihemispherefigureelement.h"
#include "board/item/iisoscelestrianglefigureelement.h"
#include "board/item/ilinefigureelement.h"
#include "board/item/iparallelquadrilateralfigureelement.h"
#include "board/item/irectanglefigureelement.h"
#include "board/item/istarfigureelement.h"
#include "board/item/itriangularpyramidfigureelement.h"
#include "board/item/iverticspolygonfigureelement.h"
#include "board/item/iwavelinefigureelement.h"
#include "board/model/figureshared.h"

using namespace KV_IBOARD_ENUM;

namespace {
// Line ends closer than this are one point.
const double kSamePoint = 1e-12;

// One row per straight line type: the Qt pen style and the markers at both ends. In the table 0
// marks a bare end, 1 goes with the dot types and 2 with the arrow types.
struct LineStyle
{
    int type;
    int penStyle;
    int startMarker;
    int endMarker;
};

// Being listed here is also what makes a type a straight line for createFigure(). The wave line is
// absent because it has its own element class.
const LineStyle kLineStyles[] = {
    {FigureSolidLine, Qt::SolidLine, 0, 0},       {FigureDashLine, Qt::DashLine, 0, 0},
    {FigureDotLine, Qt::DotLine, 0, 0},           {FigureDashDotDotLine, Qt::DashDotDotLine, 0, 0},
    {FigureEndArrowLine, Qt::SolidLine, 0, 2},    {FigureEndDotLine, Qt::SolidLine, 0, 1},
    {FigureDoubleArrowLine, Qt::SolidLine, 2, 2}, {FigureDoubleDotLine, Qt::SolidLine, 1, 1},
    {FigureStartArrowLine, Qt::SolidLine, 2, 0},  {FigureStartDotLine, Qt::SolidLine, 1, 0},
};

const LineStyle *lineStyleOf(int type)
{
    for (const LineStyle &style : kLineStyles) {
        if (style.type == type)
            return &style;
    }
    return nullptr;
}

// Relies on the polygon types being consecutive in the enumeration. A value inserted between the
// two limits would count as a polygon and also need a vertex count in setFigureType().
bool isPolygonType(int type)
{
    return type >= FigureEquilateralTriangle && type <= FigureOctagon;
}

bool samePoint(const QPointF &a, const QPointF &b)
{
    return qAbs(a.x() - b.x()) <= kSamePoint && qAbs(a.y() - b.y()) <= kSamePoint;
}
} // namespace

void IFigureMode::setFigureType(int type)
{
    m_figureType = type;
    switch (type) {
    case FigureEquilateralTriangle:
        m_vertexCount = 3;
        break;
    case FigurePentagon:
        m_vertexCount = 5;
        break;
    case FigureHexagon:
        m_vertexCount = 6;
        break;
    case FigureOctagon:
        m_vertexCount = 8;
        break;
    // Other types keep the previous count. After a hexagon and then a circle it is still 6, which
    // has no effect because only polygons read it.
    default:
        break;
    }
}

IFigureElement *IFigureMode::createFigure()
{
    IFigureElement *figure = nullptr;
    if (lineStyleOf(m_figureType)) {
        figure = new ILineFigureElement(nullptr);
    } else if (isPolygonType(m_figureType)) {
        figure = new IVerticsPolygonFigureElement(m_vertexCount, nullptr);
    } else {
        switch (m_figureType) {
        case FigureCircle:
            figure = new ICircleFigureElement(nullptr);
            break;
        case FigureEllipse:
            figure = new IEllipseFigureElement(nullptr);
            break;
        case FigureRectangle:
            figure = new IRectangleFigureElement(nullptr);
            break;
        case FigureParallelogram:
            figure = new IParallelQuadrilateralFigureElement(nullptr);
            break;
        case FigureIsoscelesTriangle:
            figure = new IIsoscelesTriangleFigureElement(nullptr);
            break;
        case FigureStar:
            figure = new IStarFigureElement(nullptr);
            break;
        case FigureCube:
            figure = new ICubeFigureElement(nullptr);
            break;
        case FigureCone:
            figure = new IConeFigureElement(nullptr);
            break;
        case FigureCylinder:
            figure = new ICylinderFigureElement(nullptr);
            break;
        case FigureDihedral:
            figure = new IDihedralFigureElement(nullptr);
            break;
        case FigureHemisphere:
            figure = new IHemisphereFigureElement(nullptr);
            break;
        case FigureTriangularPyramid:
            figure = new ITriangularPyramidFigureElement(nullptr);
            break;
        case FigureBall:
            figure = new IBallFigureElement(nullptr);
            break;
        case FigureWaveLine:
            figure = new IWaveLineFigureElement(nullptr);
            break;
        default:
            break;
        }
    }
    // Stored even when null, so a type without a shape leaves no current figure behind.
    m_figure = figure;
    if (!figure)
        return nullptr;
    // Without a board state the element keeps the colours and width it was constructed with.
    if (const IBoardState *state = boardState()) {
        figure->setPenColor(state->inkColor());
        figure->setPenWidth(double(state->figureThickness()));
        figure->setFillColor(state->figureBackground());
    }
    if (const LineStyle *style = lineStyleOf(m_figureType)) {
        // The static cast holds because the same table lookup chose this class above; both tests
        // have to stay the same.
        auto *line = static_cast<ILineFigureElement *>(figure);
        line->setPenStyle(style->penStyle);
        line->setStartMarker(style->startMarker);
        line->setEndMarker(style->endMarker);
    }
    return figure;
}

void IFigureMode::deviceDown(IDeviceEventArgs *args)
{
    IMode::deviceDown(args);
    m_pressed = true;
    m_moved = false;
    ISlide *slide = scene();
    // Types that name no shape draw nothing.
    if (!slide || !createFigure())
        return;
    const QPointF p = roundedScenePoint(args);
    if (auto *line = dynamic_cast<ILineFigureElement *>(m_figure)) {
        // Both ends start at the press point, so a line that is never dragged has zero length and
        // is recognised at the release.
        line->setLine(p, p);
    } else if (auto *wave = dynamic_cast<IWaveLineFigureElement *>(m_figure)) {
        wave->setStartPoint(p);
    } else if (auto *polygon = dynamic_cast<IVerticsPolygonFigureElement *>(m_figure)) {
        polygon->setStartPoint(p);
    } else if (m_figureType == FigureCircle || m_figureType == FigureEllipse) {
        // Only the position is set here; the size follows from it in deviceMove().
        m_figure->setPos(p);
    } else if (m_figureType == FigureRectangle) {
        m_figure->setRect(QRectF(int(p.x()), int(p.y()), 0, 0));
    } else {
        m_figure->setRect(QRectF(p, QSizeF(0, 0)));
    }
    slide->addElement(m_figure, true);
    if (dynamic_cast<ILineFigureElement *>(m_figure))
        m_figure->setVisible(true);
}

void IFigureMode::deviceMove(IDeviceEventArgs *args)
{
    if (!m_pressed)
        return;
    IMode::deviceMove(args);
    // Set by any move event during the press, even one that ends at the starting point.
    m_moved = true;
    if (!m_figure)
        return;
    const QPointF p = roundedScenePoint(args);
    // Measured from the figure's position, which therefore has to remain the press point during
    // the drag. Dragging from (100, 100) to (60, 180) gives width -40 and height 80; the negative
    // side stays until settle().
    const QRectF r(m_figure->pos(), p);
    if (auto *line = dynamic_cast<ILineFigureElement *>(m_figure)) {
        line->setEndPoint(p);
    } else if (auto *wave = dynamic_cast<IWaveLineFigureElement *>(m_figure)) {
        wave->setLine(wave->startPoint(), p);
    } else if (auto *polygon = dynamic_cast<IVerticsPolygonFigureElement *>(m_figure)) {
        polygon->setEndPoint(p);
    } else if (auto *ellipse = dynamic_cast<IEllipseFigureElement *>(m_figure)) {
        // Radii are half the sides and keep their sign, so a width of -40 gives a radius of -20.
        ellipse->setRadiusX(r.width() * 0.5);
        ellipse->setRadiusY(r.height() * 0.5);
    } else {
        m_figure->setRect(r);
    }
}

void IFigureMode::deviceUp(IDeviceEventArgs *args)
{
    if (!m_pressed)
        return;
    IMode::deviceUp(args);
    m_pressed = false;
    ISlide *slide = scene();
    if (m_figure && slide) {
        auto *line = dynamic_cast<ILineFigureElement *>(m_figure);
        // Lines are judged by their length, so one dragged out and back to its start is discarded
        // too. Other figures are judged by whether a move arrived at all.
        if (line && samePoint(line->startPoint(), line->endPoint())) {
            discard(slide);
        } else {
            settle();
            // The press added this figure with true; the second call passes false once the shape
            // is final, which is why settle() has to run first.
            slide->addElement(m_figure, false);
            if (!m_moved && slide->elements().contains(m_figure))
                discard(slide);
        }
    }
    m_figure = nullptr;
}

// Gives the dragged figure positive sides. Most listed shapes just get the corrected rectangle,
// while the parallelogram and the isosceles triangle are also mirrored so that they still face the
// way they were dragged.
void IFigureMode::settle()
{
    switch (m_figureType) {
    case FigureCircle:
    case FigureEllipse:
    case FigureRectangle:
    case FigureStar:
    case FigureCube:
    case FigureCone:
    case FigureCylinder:
    case FigureDihedral:
    case FigureHemisphere:
    case FigureTriangularPyramid:
    case FigureBall:
        m_figure->setRect(signNormalizedRect(m_figure->rect()));
        break;
    case FigureParallelogram:
    case FigureIsoscelesTriangle: {
        const QRectF held = m_figure->rect();
        if (held == held.normalized()) {
            m_figure->setRect(held);
            break;
        }
        // The rectangle is corrected first because mirrorFigure() measures the resulting bounding
        // box. A width of -40 with height 80 becomes 40 by 80 and is mirrored once, horizontally;
        // two negative sides lead to both mirrorings.
        m_figure->setRect(held.normalized());
        if (held.width() < 0)
            mirrorFigure(m_figure, 1);
        if (held.height() < 0)
            mirrorFigure(m_figure, 2);
        break;
    }
    default:
        // Polygons are mirrored only for a drag to the left, never for one upwards. Straight and
        // wave lines fail the cast and stay as drawn.
        if (auto *polygon = dynamic_cast<IVerticsPolygonFigureElement *>(m_figure)) {
            const QRectF r(polygon->startPoint(), polygon->sceneEndPoint());
            if (r != r.normalized() && r.width() < 0)
                mirrorFigure(polygon, 1);
        }
        break;
    }
}

void IFigureMode::discard(ISlide *slide)
{
    slide->removeElement(m_figure, false);
    // An element still in a scene after the removal is not deleted here, since the scene would
    // keep using it.
    if (!m_figure->scene())
        delete m_figure;
    m_figure = nullptr;
}

void IFigureMode::forgetItems(const QSet<QGraphicsItem *> &items)
{
    // m_pressed stays set, so the rest of the drag still reaches the base class but draws nothing.
    if (m_figure && items.contains(m_figure))
        m_figure = nullptr;
}

void IFigureMode::activate()
{
    // setFigureType() does not touch the cursor, so the type has to be chosen before activation
    // for the picture to match.
    const QString cursor = figureCursorImage(m_figureType);
    if (!cursor.isEmpty() && m_board)
        m_board->setViewCursorImage(cursor);
}

// Flips the item's matrix around the top-left of its local bounds, then shifts the item back to
// where its box was. An unrotated box spanning x 60 to 100 is flipped to 20 to 60, and the shift
// of 40 returns it to 60.
void mirrorFigure(QGraphicsItem *item, int axis)
{
    // Has to be read before the transform changes, as the final shift compares against it.
    const QPointF corner = item->sceneBoundingRect().topLeft();
    const QPointF origin = item->boundingRect().topLeft();
    const QTransform scene = item->sceneTransform();
    // The rotation the item shows in the scene. For an unrotated item already mirrored
    // horizontally it reads as half a turn, which leaves a following vertical flip the same.
    const double angle = std::atan2(-scene.m21(), scene.m11());
    item->setTransformOriginPoint(item->sceneBoundingRect().center());
    QTransform t = item->transform();
    // QTransform applies the last call to a point first: move the corner to the origin, turn by
    // the angle, flip, turn back and move back. The two turns make the flip follow the scene's
    // axes rather than those of a rotated item.
    t.translate(origin.x(), origin.y());
    t.rotateRadians(-angle);
    t.scale(axis == 1 ? -1 : 1, axis == 1 ? 1 : -1);
    t.rotateRadians(angle);
    t.translate(-origin.x(), -origin.y());
    item->setTransform(t);
    item->moveBy(corner.x() - item->sceneBoundingRect().left(), corner.y() - item->sceneBoundingRect().top());
}
