#ifndef ELEMENTRIG_H
#define ELEMENTRIG_H

// Shared fixture of the element tests: every element class by name, and a
// scene painted into an image with the dark pixels counted.

#include <functional>

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include "board/item/iballfigureelement.h"
#include "board/item/icirclefigureelement.h"
#include "board/item/iconefigureelement.h"
#include "board/item/icubefigureelement.h"
#include "board/item/iinkelement.h"
#include "board/item/iinkproxy.h"
#include "board/item/icylinderfigureelement.h"
#include "board/item/idihedralfigureelement.h"
#include "board/item/iellipsefigureelement.h"
#include "board/item/ihemispherefigureelement.h"
#include "board/item/iisoscelestrianglefigureelement.h"
#include "board/item/ilinefigureelement.h"
#include "board/item/iparallelquadrilateralfigureelement.h"
#include "board/item/ipictureelemnt.h"
#include "board/item/irectanglefigureelement.h"
#include "board/item/istarfigureelement.h"
#include "board/item/itextelement.h"
#include "board/item/itriangularpyramidfigureelement.h"
#include "board/item/ipolygoninkelement.h"
#include "board/item/iverticspolygonfigureelement.h"
#include "board/item/iwavelinefigureelement.h"
#include "board/path/ilinepathelement.h"

namespace elementrig {

struct Maker
{
    const char *name;
    std::function<IElement *()> make;
};

// An opaque segment of the given colour from a to b, 4 wide.
inline IPolygonInkElement *segment(QPointF a, QPointF b, const QColor &color = Qt::black)
{
    auto *piece = new IPolygonInkElement(QLineF(a, b), 4);
    piece->setColor(color);
    return piece;
}

// A stroke of the segments, gathered as the pen gathers them on release.
inline IInkElement *stroke(const QList<IPolygonInkElement *> &segments)
{
    auto *ink = new IInkElement(nullptr);
    for (IPolygonInkElement *piece : segments) {
        piece->setInkElement(ink);
        ink->addToGroup(piece);
    }
    return ink;
}

// One of each element class that stands alone on a board.
inline const QList<Maker> &makers()
{
    static const QList<Maker> all = {
        {"picture", [] { return new IPictureElemnt(nullptr); }},
        {"text", [] { return new ITextElement(QString("abc"), nullptr); }},
        {"ink", [] { return stroke({segment(QPointF(0, 0), QPointF(20, 5))}); }},
        {"segment", [] { return segment(QPointF(0, 0), QPointF(20, 5)); }},
        {"path", [] { return new ILinePathElement(QPointF(0, 0), QPointF(20, 5), nullptr); }},
        {"line", [] { return new ILineFigureElement(nullptr); }},
        {"wave", [] { return new IWaveLineFigureElement(nullptr); }},
        {"circle", [] { return new ICircleFigureElement(nullptr); }},
        {"ellipse", [] { return new IEllipseFigureElement(nullptr); }},
        {"rectangle", [] { return new IRectangleFigureElement(nullptr); }},
        {"parallelogram", [] { return new IParallelQuadrilateralFigureElement(nullptr); }},
        {"isosceles", [] { return new IIsoscelesTriangleFigureElement(nullptr); }},
        {"triangle", [] { return new IVerticsPolygonFigureElement(3, nullptr); }},
        {"pentagon", [] { return new IVerticsPolygonFigureElement(5, nullptr); }},
        {"hexagon", [] { return new IVerticsPolygonFigureElement(6, nullptr); }},
        {"octagon", [] { return new IVerticsPolygonFigureElement(8, nullptr); }},
        {"star", [] { return new IStarFigureElement(nullptr); }},
        {"cube", [] { return new ICubeFigureElement(nullptr); }},
        {"cone", [] { return new IConeFigureElement(nullptr); }},
        {"cylinder", [] { return new ICylinderFigureElement(nullptr); }},
        {"dihedral", [] { return new IDihedralFigureElement(nullptr); }},
        {"hemisphere", [] { return new IHemisphereFigureElement(nullptr); }},
        {"pyramid", [] { return new ITriangularPyramidFigureElement(nullptr); }},
        {"ball", [] { return new IBallFigureElement(nullptr); }},
    };
    return all;
}

inline IElement *make(const QString &name)
{
    for (const Maker &m : makers()) {
        if (name == QLatin1String(m.name))
            return m.make();
    }
    return nullptr;
}

inline QGraphicsItem *itemOf(IElement *element)
{
    return dynamic_cast<QGraphicsItem *>(element);
}

// The scene area (0, 0, size) painted on white, antialiasing off.
inline QImage render(QGraphicsScene &scene, QSize size = QSize(200, 200))
{
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), size), scene.sceneRect());
    return image;
}

// One item alone in a scene, painted twice: items that build parts of
// themselves while painting show them the second time.
inline QImage renderItem(QGraphicsItem *item, QSize size = QSize(200, 200))
{
    QGraphicsScene scene;
    scene.addItem(item);
    render(scene, size);
    QImage image = render(scene, size);
    scene.removeItem(item);
    return image;
}

inline bool isDark(QRgb pixel)
{
    return qGray(pixel) < 128;
}

// A dark pixel within the radius of (x, y).
inline bool darkNear(const QImage &image, QPointF at, int radius = 1)
{
    const QPoint p = at.toPoint();
    for (int y = p.y() - radius; y <= p.y() + radius; ++y) {
        for (int x = p.x() - radius; x <= p.x() + radius; ++x) {
            if (image.rect().contains(x, y) && isDark(image.pixel(x, y)))
                return true;
        }
    }
    return false;
}

// The smallest rectangle holding every dark pixel; null when there is none.
inline QRect darkBounds(const QImage &image)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (isDark(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// Of the pixels along a line: how many are dark and how many light.
inline QPair<int, int> darkAndLight(const QImage &image, QPointF from, QPointF to)
{
    const int steps = int(QLineF(from, to).length());
    int dark = 0;
    int light = 0;
    for (int i = 0; i <= steps; ++i) {
        const QPoint p = (from + (to - from) * i / qMax(steps, 1)).toPoint();
        (isDark(image.pixel(p)) ? dark : light)++;
    }
    return {dark, light};
}

} // namespace elementrig

#endif // ELEMENTRIG_H
