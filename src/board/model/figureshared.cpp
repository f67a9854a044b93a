/*
 * Picks the cursor picture for a figure type and turns a dragged rectangle to positive sides. Both
 * functions depend on their argument alone and keep no state, so the two figure modes share them:
 * activate() asks for the cursor, and the release of a drag asks for the rectangle. Both modes
 * test the returned path for emptiness before they touch the view cursor.
 */
#include "board/model/figureshared.h"

#include "board/iboardenum.h"

using namespace KV_IBOARD_ENUM;

QString figureCursorImage(int figureType)
{
    switch (figureType) {
    case FigureSolidLine:
    case FigureEndDotLine:
    case FigureDoubleDotLine:
    case FigureStartDotLine:
    case FigureWaveLine:
        return QStringLiteral(":/cursors/cursors/fe_line_line.png");
    case FigureDashLine:
    case FigureDotLine:
    case FigureDashDotDotLine:
        return QStringLiteral(":/cursors/cursors/fe_line_dashline.png");
    // Related types share one picture: either single-arrow direction gets the same cursor, just as
    // the solid, wave and dot-ended lines share theirs above.
    case FigureEndArrowLine:
    case FigureStartArrowLine:
        return QStringLiteral(":/cursors/cursors/fe_line_startarrowline.png");
    case FigureDoubleArrowLine:
        return QStringLiteral(":/cursors/cursors/fe_line_doublearrowline.png");
    case FigureCircle:
    case FigureEllipse:
        return QStringLiteral(":/cursors/cursors/fe_2d_circl.png");
    case FigureRectangle:
        return QStringLiteral(":/cursors/cursors/fe_2d_rectangle.png");
    case FigureParallelogram:
        return QStringLiteral(":/cursors/cursors/fe_2d_parallelquadrilateral.png");
    case FigureIsoscelesTriangle:
        return QStringLiteral(":/cursors/cursors/fe_2d_tri.png");
    case FigurePentagon:
        return QStringLiteral(":/cursors/cursors/fe_2d_pentagon.png");
    case FigureHexagon:
        return QStringLiteral(":/cursors/cursors/fe_2d_hexagon.png");
    case FigureOctagon:
        return QStringLiteral(":/cursors/cursors/fe_2d_octagon.png");
    case FigureStar:
        return QStringLiteral(":/cursors/cursors/fe_2d_star.png");
    case FigureCube:
        return QStringLiteral(":/cursors/cursors/fe_3d_cube.png");
    case FigureCone:
        return QStringLiteral(":/cursors/cursors/fe_3d_cone.png");
    case FigureCylinder:
        return QStringLiteral(":/cursors/cursors/fe_3d_cylinder.png");
    case FigureDihedral:
        return QStringLiteral(":/cursors/cursors/fe_3d_dihedral.png");
    case FigureHemisphere:
        return QStringLiteral(":/cursors/cursors/fe_3d_hemispheres.png");
    case FigureTriangularPyramid:
        return QStringLiteral(":/cursors/cursors/fe_3d_triangularpyramid.png");
    case FigureBall:
        return QStringLiteral(":/cursors/cursors/fe_3d_ball.png");
    default:
        return QString();
    }
}

// Swaps corners instead of taking absolute sizes, so the covered area stays the same. For example
// x 10, y 10, width -4, height -6 has its bottom right at (6, 4), and the result is x 6, y 4,
// width 4, height 6.
QRectF signNormalizedRect(const QRectF &rect)
{
    const double w = rect.width();
    const double h = rect.height();
    if (w < 0 && h < 0)
        return QRectF(rect.bottomRight(), rect.topLeft());
    if (w > 0 && h < 0)
        return QRectF(rect.bottomLeft(), rect.topRight());
    if (w < 0 && h > 0)
        return QRectF(rect.topRight(), rect.bottomLeft());
    // Also reached with a zero side, even when the other side is negative: width 0 and height -5
    // come back unchanged.
    return rect;
}
