/*
 * Draws board figures into images and compares the pixels, along with the geometry, pen values and
 * keys the figures report, with numbers worked out by hand. A typical test makes a figure through
 * elementrig, gives it a plain black pen, sets its extent as a drag would, renders it and probes
 * the image at scene coordinates. Image pixels and scene points are treated as the same
 * coordinates throughout, so an expected point is the figure's position plus an offset. Rendering
 * leaves a figure with the test, which deletes it afterwards, whereas figures added to a scene
 * belong to that scene. The last test leaves two pictures on disk instead of probing pixels.
 */
#include <QElapsedTimer>
#include <QGraphicsPathItem>
#include <QtTest>
#include <cmath>

#include "board/iboardenum.h"
#include "elementrig.h"

using namespace KV_IBOARD_ENUM;
using elementrig::darkAndLight;
using elementrig::darkBounds;
using elementrig::darkNear;
using elementrig::renderItem;

namespace {
// The 20 pixels of margin keep the outer half of the pen, and any stray paint left of or above the
// figure, inside the image where a probe can find it.
const QPointF kAt(20, 20);

// Black outline of width 2 and no fill, at kAt.
template <class F>
F *styled(F *figure)
{
    figure->setPenColor(Qt::black);
    figure->setPenWidth(2);
    // Alpha 0 keeps the inside light. With an opaque black fill, "off" points such as (50, 30)
    // within the parallelogram would count as paint.
    figure->setFillColor(QColor(0, 0, 0, 0));
    return figure;
}

// A rectangle figure over the box (0, 0, w, h) placed at kAt.
IFigureElement *rectFigure(const QString &kind, double w, double h)
{
    // The kind has to name an IFigureElement: for another element the cast gives null, which
    // styled would dereference. The caller deletes the result.
    auto *figure = dynamic_cast<IFigureElement *>(elementrig::make(kind));
    styled(figure);
    figure->setRect(QRectF(kAt, QSizeF(w, h)));
    return figure;
}

// Every dark pixel lies within the item's bounding rectangle in the scene.
bool paintsInsideBounds(const QImage &image, const QGraphicsItem *item)
{
    // toAlignedRect rounds outwards to whole pixels, and one more pixel is allowed on each side
    // for smoothed edges. A blank image passes as well, so a test that expects paint must check
    // for it first.
    const QRect bounds = item->sceneBoundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    const QRect dark = darkBounds(image);
    return dark.isNull() || bounds.contains(dark);
}

// Each separate piece of a path begins with a MoveTo element, so adding up the isMoveTo results, 1
// or 0, counts the pieces.
int subpaths(const QPainterPath &path)
{
    int count = 0;
    for (int i = 0; i < path.elementCount(); ++i)
        count += path.elementAt(i).isMoveTo();
    return count;
}
} // namespace

class TestFigures : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs a slot once per row of the slot with the same name plus _data, so the two names
    // must stay in step. Slots without such a partner run once.
    void outlinePoints_data();
    void outlinePoints();
    void nothingOutsideBounds_data();
    void nothingOutsideBounds();
    void cubeDashesItsHiddenEdges();
    void hiddenHalvesDashed_data();
    void hiddenHalvesDashed();
    void solidsStayUnfilledButTheBall();
    void starTouchesItsBox();
    void starWithOneSideZeroDrawsNothing();
    void integerExtents_data();
    void integerExtents();
    void circleRectAfterDrag();
    void polygonGeometry_data();
    void polygonGeometry();
    void penRules_data();
    void penRules();
    void figureKeys();
    void snapping_data();
    void snapping();
    void markers_data();
    void markers();
    void wavePeriods_data();
    void wavePeriods();
    void waveSizesWithoutWave_data();
    void waveSizesWithoutWave();
    void waveWithNullPointIsEmpty();
    void sheet();
};

// Points are offsets from the press point: "on" points must have outline near them, "off" points
// must be light at that very pixel. Mirrored rows use negative x values.
void TestFigures::outlinePoints_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QList<QPointF>>("on");
    QTest::addColumn<QList<QPointF>>("off");

    using P = QList<QPointF>;
    // The slanted sides shift the edges by about a third of the width: the top runs from 0 to 66
    // and the bottom from 33 to 100. So (85, 0) and (15, 60) lie in the box but off the outline.
    QTest::newRow("parallelogram") << "parallelogram" << QSizeF(100, 60)
                                   << P{{0, 0}, {66, 0}, {100, 60}, {33, 60}, {33, 0}, {66, 60}}
                                   << P{{85, 0}, {15, 60}, {50, 30}};
    QTest::newRow("parallelogram mirrored")
        << "parallelogram" << QSizeF(-100, 60) << P{{0, 0}, {-66, 0}, {-100, 60}, {-33, 60}}
        << P{{-85, 0}, {-15, 60}};
    QTest::newRow("isosceles triangle")
        << "isosceles" << QSizeF(101, 50) << P{{50, 0}, {101, 50}, {0, 50}, {50, 50}} << P{{10, 5}, {90, 5}};
    // Each face has a side of 60, two thirds of the box, and the back face is moved 30 right and
    // 30 up. (45, 45) lies inside both faces, away from the edges.
    QTest::newRow("cube front and back faces")
        << "cube" << QSizeF(90, 90) << P{{0, 30}, {60, 30}, {60, 90}, {0, 90}, {30, 0}, {90, 0}, {90, 60}}
        << P{{45, 45}, {10, 10}};
    // The base ellipse is 20 high and centred on y = 60, so it touches the box at (35, 70). (17.5,
    // 30) is the midpoint of the slanted side from (35, 0) to (0, 60).
    QTest::newRow("cone") << "cone" << QSizeF(70, 70) << P{{35, 0}, {0, 60}, {70, 60}, {35, 70}, {17.5, 30}}
                          << P{{35, 35}, {5, 5}};
    QTest::newRow("cylinder") << "cylinder" << QSizeF(70, 70)
                              << P{{35, 0}, {35, 20}, {0, 35}, {70, 35}, {35, 70}} << P{{35, 40}, {10, 68}};
    // The dome spans y from 0 to 40 and the front of its base reaches 50. The rest of the 80 high
    // box stays blank, which (50, 60) checks.
    QTest::newRow("hemisphere") << "hemisphere" << QSizeF(100, 80) << P{{0, 40}, {50, 0}, {100, 40}, {50, 50}}
                                << P{{50, 25}, {50, 60}, {5, 70}};
    QTest::newRow("dihedral") << "dihedral" << QSizeF(90, 90)
                              << P{{45, 30}, {45, 60}, {45, 90}, {0, 30}, {90, 30}, {0, 0}, {90, 0}}
                              << P{{20, 75}, {70, 75}, {0, 80}};
    QTest::newRow("triangular pyramid")
        << "pyramid" << QSizeF(90, 90) << P{{45, 0}, {0, 90}, {90, 90}, {22, 45}} << P{{10, 10}, {80, 10}};
    // The ball takes its diameter from the width alone: in a box of 100 by 60 it still reaches
    // (50, 100). (50, 62.5) tests a line inside the circle, 12.5 below its centre.
    QTest::newRow("ball") << "ball" << QSizeF(100, 60)
                          << P{{50, 0}, {0, 50}, {100, 50}, {50, 100}, {50, 62.5}} << P{{5, 5}, {95, 95}};
}

void TestFigures::outlinePoints()
{
    QFETCH(QString, kind);
    QFETCH(QSizeF, size);
    QFETCH(QList<QPointF>, on);
    QFETCH(QList<QPointF>, off);
    // Left or upward extents are drawn from a press point further right.
    const QPointF origin = kAt + QPointF(size.width() < 0 ? -size.width() : 0, 0);
    IFigureElement *figure = rectFigure(kind, size.width(), size.height());
    // Moving the item leaves its local shape alone. For a width of -100 the origin is (120, 20),
    // so the figure covers x from 20 to 120 and the point (-66, 0) is looked up at (54, 20).
    figure->setPos(origin);
    const QImage image = renderItem(figure);
    for (const QPointF &p : on)
        QVERIFY2(darkNear(image, origin + p),
                 qPrintable(QString("no outline at %1,%2").arg(p.x()).arg(p.y())));
    // A tolerance of 0 is needed here: a search around the point could pick up a nearby edge and
    // report paint where there is none.
    for (const QPointF &p : off)
        QVERIFY2(!darkNear(image, origin + p, 0),
                 qPrintable(QString("paint at %1,%2").arg(p.x()).arg(p.y())));
    delete figure;
}

void TestFigures::nothingOutsideBounds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSizeF>("size");
    // Rows come from the list of makers, so a figure kind added there is tested without a change
    // here. The probe exists just to find out whether the element is a figure and is destroyed at
    // the end of each pass.
    for (const auto &m : elementrig::makers()) {
        const QString kind = m.name;
        std::unique_ptr<IElement> probe(m.make());
        if (!dynamic_cast<IFigureElement *>(probe.get()))
            continue;
        QTest::newRow(m.name) << kind << QSizeF(90, 70);
        QTest::newRow(qPrintable(kind + " dragged up-left")) << kind << QSizeF(-90, -70);
    }
}

void TestFigures::nothingOutsideBounds()
{
    QFETCH(QString, kind);
    QFETCH(QSizeF, size);
    // This is the middle of the 220 by 220 image. The drags end at (200, 180) or (20, 40), which
    // leaves at least 20 pixels for the wide pen and the markers.
    const QPointF press(110, 110);
    const QPointF end = press + QPointF(size.width(), size.height());
    auto *figure = dynamic_cast<IFigureElement *>(elementrig::make(kind));
    styled(figure);
    // Replaces the width of 2 from styled, because a bounding rectangle that forgets the pen shows
    // up more clearly with a thick one.
    figure->setPenWidth(6);
    // Figure types take their extent through different calls, so the cast picks the matching
    // setters and setRect serves the remaining kinds. A new type with setters of its own needs its
    // branch before the final else.
    if (auto *line = dynamic_cast<ILineFigureElement *>(figure)) {
        line->setStartMarker(ILineFigureElement::MarkerArrow);
        line->setEndMarker(ILineFigureElement::MarkerDot);
        line->setLine(press, end);
    } else if (auto *wave = dynamic_cast<IWaveLineFigureElement *>(figure)) {
        wave->setLine(press, end);
    } else if (auto *polygon = dynamic_cast<IVerticsPolygonFigureElement *>(figure)) {
        polygon->setStartPoint(press);
        polygon->setEndPoint(end);
    } else if (auto *ellipse = dynamic_cast<IEllipseFigureElement *>(figure)) {
        ellipse->setPos(press);
        // The radii keep the sign of the drag: a width of -90 gives -45, which places the ellipse
        // left of the press point.
        ellipse->setRadiusX(size.width() / 2);
        ellipse->setRadiusY(size.height() / 2);
    } else {
        figure->setRect(QRectF(press, size));
    }
    const QImage image = renderItem(figure, QSize(220, 220));
    // Must come before the next check, which a figure that paints nothing would pass.
    QVERIFY(!darkBounds(image).isNull());
    QVERIFY2(paintsInsideBounds(image, figure), qPrintable(QString("painted %1,%2 %3x%4")
                                                               .arg(darkBounds(image).x())
                                                               .arg(darkBounds(image).y())
                                                               .arg(darkBounds(image).width())
                                                               .arg(darkBounds(image).height())));
    delete figure;
}

void TestFigures::cubeDashesItsHiddenEdges()
{
    IFigureElement *cube = rectFigure("cube", 90, 90);
    const QImage image = renderItem(cube);
    // Samples the middle 80 percent of an edge. From (30, 60) to (90, 60) that is x from 36 to 84,
    // before kAt is added.
    auto along = [&](QPointF a, QPointF b) {
        // Ends left out: they meet other edges.
        const QPointF from = kAt + a + (b - a) * 0.1;
        const QPointF to = kAt + a + (b - a) * 0.9;
        return darkAndLight(image, from, to);
    };
    // The hidden corner is the lower left one of the back face. The three dashed edges start here
    // and run up, to the right and towards the front face.
    const QPointF hidden(30, 60);
    for (const QPointF &end : {QPointF(30, 0), QPointF(90, 60), QPointF(0, 90)}) {
        const auto counts = along(hidden, end);
        // The pair holds dark samples first and light ones second. A dashed edge must yield both,
        // while the solid edges below may not yield a single light sample.
        QVERIFY2(counts.first > 0 && counts.second > 0, "a hidden edge without gaps");
    }
    for (const auto &edge :
         {qMakePair(QPointF(0, 30), QPointF(0, 90)), qMakePair(QPointF(60, 30), QPointF(60, 90)),
          qMakePair(QPointF(30, 0), QPointF(90, 0)), qMakePair(QPointF(90, 0), QPointF(90, 60))}) {
        QCOMPARE(along(edge.first, edge.second).second, 0);
    }
    delete cube;
}

// The ellipse is the box around the solid's base, relative to the figure. For the cone it is
// centred on (35, 60) with half axes of 35 and 10.
void TestFigures::hiddenHalvesDashed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QRectF>("ellipse");
    QTest::newRow("cone base") << "cone" << QSizeF(70, 70) << QRectF(0, 50, 70, 20);
    QTest::newRow("cylinder bottom") << "cylinder" << QSizeF(70, 70) << QRectF(0, 50, 70, 20);
    QTest::newRow("hemisphere base") << "hemisphere" << QSizeF(100, 80) << QRectF(0, 30, 100, 20);
}

// The back (upper) half of a base is dashed, the front (lower) half solid.
void TestFigures::hiddenHalvesDashed()
{
    QFETCH(QString, kind);
    QFETCH(QSizeF, size);
    QFETCH(QRectF, ellipse);
    IFigureElement *figure = rectFigure(kind, size.width(), size.height());
    // Dashes of 16 and gaps of 8 pixels.
    figure->setPenWidth(4);
    // Qt measures dash patterns in pen widths, so the pen of 4 doubles the gaps that the pen of 2
    // would give. That matters because the 1 pixel tolerance used below narrows a gap from both
    // ends.
    const QImage image = renderItem(figure);
    auto count = [&](double from, double to) {
        int dark = 0;
        int light = 0;
        // Walks the ellipse by angle in steps of 0.01. As y grows downwards, angles from 0 to pi
        // lie on the lower, front half and those from pi to 2 pi on the back half.
        for (double t = from; t <= to; t += 0.01) {
            const QPointF p = kAt + ellipse.center() +
                              QPointF(ellipse.width() / 2 * std::cos(t), ellipse.height() / 2 * std::sin(t));
            (darkNear(image, p, 1) ? dark : light)++;
        }
        return qMakePair(dark, light);
    };
    const double pi = std::atan(1.0) * 4;
    // Leaving out 0.4 radians at each end avoids the places where the two halves meet each other
    // and the sides of the solid. About 235 samples remain per half.
    const auto front = count(0.4, pi - 0.4);
    const auto back = count(pi + 0.4, 2 * pi - 0.4);
    // Up to two light samples are forgiven on the solid half. The dashed half must show more than
    // ten of each kind, so a stray pixel can't pass for a dash or a gap.
    QVERIFY2(front.second <= 2, qPrintable(QString("front gaps %1").arg(front.second)));
    QVERIFY2(back.first > 10 && back.second > 10,
             qPrintable(QString("back %1/%2").arg(back.first).arg(back.second)));
    delete figure;
}

void TestFigures::solidsStayUnfilledButTheBall()
{
    for (const QString kind : {"cube", "cone", "cylinder", "dihedral", "hemisphere", "pyramid", "ball"}) {
        IFigureElement *figure = rectFigure(kind, 100, 100);
        figure->setFillColor(Qt::blue);
        // The solids don't keep the colour just set: they go on reporting a fully transparent
        // white.
        QCOMPARE(figure->fillColor(), QColor(255, 255, 255, 0));
        const QImage image = renderItem(figure);
        // Sampling at x = 52 rather than 50 steps aside from lines down the middle, such as the
        // dihedral's edge, which the 2 wide pen paints from 49 to 51.
        const QRgb middle = image.pixel((kAt + QPointF(52, 80)).toPoint());
        // The ball is red inside whatever fill was asked for. The point is about 30 from its
        // centre, well within the radius of 50.
        if (kind == "ball")
            QCOMPARE(QColor(middle), QColor(Qt::red));
        else
            QVERIFY2(QColor(middle) != QColor(Qt::blue), qPrintable(kind));
        delete figure;
    }
    // A plane figure takes its fill.
    IFigureElement *triangle = rectFigure("isosceles", 100, 100);
    triangle->setFillColor(Qt::blue);
    // At y = 80 the triangle spans x from 10 to 90, so this pixel is fill and not outline.
    QCOMPARE(QColor(renderItem(triangle).pixel((kAt + QPointF(50, 80)).toPoint())), QColor(Qt::blue));
    delete triangle;
}

void TestFigures::starTouchesItsBox()
{
    IFigureElement *star = rectFigure("star", 100, 100);
    const QImage image = renderItem(star);
    // right() and bottom() name the last dark pixel itself. A pen of 2 centred on x = 120 covers
    // pixels 119 and 120, while on the left, at x = 20, it starts at pixel 19.
    const QRect dark = darkBounds(image);
    // The pen of width 2 reaches one pixel beyond the box on each side.
    QVERIFY(qAbs(dark.left() - 20) <= 1 && qAbs(dark.top() - 20) <= 1);
    QVERIFY(qAbs(dark.right() - 120) <= 1 && qAbs(dark.bottom() - 120) <= 1);
    QVERIFY(darkNear(image, kAt + QPointF(50, 0)));
    delete star;
}

// A star squeezed to zero width or height would still leave a stroke if its outline were drawn, so
// a null dark area shows that drawing is skipped altogether.
void TestFigures::starWithOneSideZeroDrawsNothing()
{
    for (const QSizeF size : {QSizeF(0, 80), QSizeF(80, 0), QSizeF(0, 0)}) {
        IFigureElement *star = rectFigure("star", size.width(), size.height());
        QCOMPARE(darkBounds(renderItem(star)), QRect());
        delete star;
    }
}

void TestFigures::integerExtents_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRectF>("geometry");
    QTest::addColumn<QRect>("drawn");
    QTest::newRow("circle dragged left and down")
        << "circle" << QRectF(0, 0, -40, 30) << QRect(-40, 0, 40, 40);
    // The circle uses the width for both sides and ignores the height of 21.9. Its radius of 10.5
    // isn't cut to 10, as the diameter of 21 is already whole.
    QTest::newRow("circle of radius 10.5") << "circle" << QRectF(0, 0, 21, 21.9) << QRect(0, 0, 21, 21);
    // For an ellipse the radii are cut towards zero, not the full sides: -31.4 gives a radius of
    // -15.7, then -15, and so a width of 30 instead of 31.
    QTest::newRow("ellipse -15.7 x 10.2") << "ellipse" << QRectF(0, 0, -31.4, 20.4) << QRect(-30, 0, 30, 20);
    // A rectangle has its sides cut towards zero: 10.9 becomes 10 and -5.5 becomes -5, so the box
    // reaches from y = -5 to 0.
    QTest::newRow("rectangle 10.9 x -5.5") << "rectangle" << QRectF(0, 0, 10.9, -5.5) << QRect(0, -5, 10, 5);
}

void TestFigures::integerExtents()
{
    QFETCH(QString, kind);
    QFETCH(QRectF, geometry);
    QFETCH(QRect, drawn);
    const QPointF at(100, 100);
    auto *figure = dynamic_cast<IFigureElement *>(elementrig::make(kind));
    styled(figure);
    figure->setRect(geometry.translated(at));
    // The position stays at the press point even for negative extents. The drawn box then lies
    // left of it or above it in local coordinates.
    QCOMPARE(figure->pos(), at);
    // The outline of width 2 lies on the integer rectangle, half inside.
    QCOMPARE(figure->boundingRect(), QRectF(drawn).adjusted(-1, -1, 1, 1));
    // The 1 added to right() and bottom() below turns the last dark pixel into an edge. The first
    // circle spans x from 60 to 100, its pen ends at 101, and the last dark pixel 100 plus 1 is
    // within one of 100.
    const QRect dark = darkBounds(renderItem(figure));
    const QRect expected = drawn.translated(at.toPoint());
    QVERIFY2(
        qAbs(dark.left() - expected.left()) <= 1 && qAbs(dark.top() - expected.top()) <= 1 &&
            qAbs(dark.right() + 1 - (expected.left() + expected.width())) <= 1 &&
            qAbs(dark.bottom() + 1 - (expected.top() + expected.height())) <= 1,
        qPrintable(QString("%1,%2 %3x%4").arg(dark.x()).arg(dark.y()).arg(dark.width()).arg(dark.height())));
    delete figure;
}

void TestFigures::circleRectAfterDrag()
{
    ICircleFigureElement circle;
    styled(&circle);
    // Built from two corners, this rectangle has a width of -40 and a height of 30. The circle
    // takes 20 as its radius and keeps the negative width in rect(), so the direction of the drag
    // isn't lost.
    circle.setRect(QRectF(QPointF(100, 100), QPointF(60, 130)));
    QCOMPARE(circle.radius(), 20.0);
    QCOMPARE(circle.rect(), QRectF(100, 100, -40, 40));
    // Normalised on release: left of the press point, both sides positive.
    circle.setRect(QRectF(60, 100, 40, 40));
    // The square covers the same area as before, but the position is now its top left corner and
    // the local bounds start at 0 apart from half the pen.
    QCOMPARE(circle.pos(), QPointF(60, 100));
    QCOMPARE(circle.rect(), QRectF(60, 100, 40, 40));
    QCOMPARE(circle.boundingRect(), QRectF(0, 0, 40, 40).adjusted(-1, -1, 1, 1));

    std::unique_ptr<IElement> copy(circle.clone());
    QCOMPARE(dynamic_cast<ICircleFigureElement *>(copy.get())->rect(), circle.rect());
}

// The shorter side of the drag sets the size: an end of (50, 30) gives a radius of 15 and a centre
// 15 away from the start on both axes, on the side the drag went to.
void TestFigures::polygonGeometry_data()
{
    QTest::addColumn<int>("vertices");
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("centre");
    QTest::addColumn<QPointF>("firstVertex");
    const double r = 15;
    const double s = std::sqrt(3.0) / 2;
    QTest::newRow("triangle right-down") << 3 << QPointF(50, 30) << QPointF(15, 15) << QPointF(15, 0);
    QTest::newRow("triangle left-down") << 3 << QPointF(-50, 30) << QPointF(-15, 15) << QPointF(-15, 0);
    // With an odd number of vertices the first one is straight above the centre. The hexagon and
    // octagon start at the upper left, which gives them a flat top.
    QTest::newRow("pentagon") << 5 << QPointF(30, 50) << QPointF(15, 15) << QPointF(15, 0);
    QTest::newRow("hexagon flat top")
        << 6 << QPointF(30, -30) << QPointF(15, -15) << QPointF(15 - r / 2, -15 - r * s);
    // The first vertex lies diagonally from the centre: 15 times the root of 0.5 is about 10.61,
    // so both coordinates come to about 4.39.
    QTest::newRow("octagon") << 8 << QPointF(30, 30) << QPointF(15, 15)
                             << QPointF(15 - r * std::sqrt(0.5), 15 - r * std::sqrt(0.5));
}

void TestFigures::polygonGeometry()
{
    QFETCH(int, vertices);
    QFETCH(QPointF, end);
    QFETCH(QPointF, centre);
    QFETCH(QPointF, firstVertex);
    IVerticsPolygonFigureElement polygon(vertices);
    // The figure type follows from the vertex count, and the last branch stands for 8. A row with
    // another count would need a branch of its own.
    QCOMPARE(polygon.figureType(), vertices == 3 ? 19 : vertices == 5 ? 20 : vertices == 6 ? 21 : 22);
    polygon.setStartPoint(QPointF(0, 0));
    polygon.setEndPoint(end);
    QCOMPARE(polygon.radius(), 15.0);
    QCOMPARE(polygon.centre(), centre);
    const QPointF first = polygon.outline().elementAt(0);
    QVERIFY(QLineF(first, firstVertex).length() < 1e-9);
    // The extra element is the closing line back to the first vertex.
    QCOMPARE(polygon.outline().elementCount(), vertices + 1);
    QCOMPARE(polygon.pos(), QPointF());

    std::unique_ptr<IElement> copy(polygon.clone());
    auto *clone = dynamic_cast<IVerticsPolygonFigureElement *>(copy.get());
    QCOMPARE(clone->vertexCount(), vertices);
    QCOMPARE(clone->figureType(), polygon.figureType());
    QCOMPARE(clone->outline(), polygon.outline());
}

void TestFigures::penRules_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("penStyle");
    // Widths of 1 or less turn into 2, and 1.5 is kept. Styles 0 and 6 lie outside the dash styles
    // 2 to 5 and give a solid line.
    QTest::newRow("0.5, style 0") << 0.5 << 2.0 << 0 << int(Qt::SolidLine);
    QTest::newRow("1, style 6") << 1.0 << 2.0 << 6 << int(Qt::SolidLine);
    QTest::newRow("1.5, dashes") << 1.5 << 1.5 << 2 << int(Qt::DashLine);
    // NaN needs its own row because it compares false with every number, so a plain test for a
    // small width would let it through.
    QTest::newRow("NaN, dots") << double(NAN) << 2.0 << 3 << int(Qt::DotLine);
    QTest::newRow("8, dash-dot") << 8.0 << 8.0 << 4 << int(Qt::DashDotLine);
    QTest::newRow("3, dash-dot-dot") << 3.0 << 3.0 << 5 << int(Qt::DashDotDotLine);
}

void TestFigures::penRules()
{
    QFETCH(double, width);
    QFETCH(double, penWidth);
    QFETCH(int, style);
    QFETCH(int, penStyle);
    ILineFigureElement line;
    line.setPenWidth(width);
    line.setPenStyle(style);
    QCOMPARE(line.penWidth(), penWidth);
    QCOMPARE(line.penStyle(), penStyle);
    // The key must return the corrected width, not the raw value that was passed in.
    QCOMPARE(line.property(FigurePenWidth).toDouble(), penWidth);
}

void TestFigures::figureKeys()
{
    IStarFigureElement star;
    star.setRect(QRectF(10, 20, 50, 50));
    star.setProperty(FigurePenColor, QColor(255, 0, 0, 128));
    // The colour key drops the alpha, which has a key of its own: 128 of 255 reads back as about
    // 0.502. The expected value comes from QColor so that both sides are rounded alike.
    QCOMPARE(star.property(FigurePenColor).toString(), QString("#ff0000"));
    QCOMPARE(star.property(FigurePenAlpha).toDouble(), QColor(255, 0, 0, 128).alphaF());
    QCOMPARE(star.pos(), QPointF(10, 20));
    // Colours may also be given as text. Without an alpha part the fill becomes fully opaque.
    star.setProperty(FigureFillColor, "#00ff00");
    QCOMPARE(star.property(FigureFillColor).toString(), QString("#00ff00"));
    QCOMPARE(star.property(FigureFillAlpha).toDouble(), 1.0);
    star.setProperty(FigurePenStyle, 2);
    QCOMPARE(star.property(FigurePenStyle).toInt(), 2);
    QCOMPARE(star.property(FigureShape).toInt(), int(FigureStar));
    star.setProperty(ElementX, 40);
    // Setting x alone must leave y at 20.
    QCOMPARE(star.pos(), QPointF(40, 20));
}

void TestFigures::snapping_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("expected");
    QTest::newRow("43.9 stays") << 43.9 << 43.9;
    QTest::newRow("44.2") << 44.2 << 45.0;
    QTest::newRow("45.5") << 45.5 << 45.0;
    QTest::newRow("46.9") << 46.9 << 45.0;
    QTest::newRow("47.3 stays") << 47.3 << 47.3;
    QTest::newRow("89.5") << 89.5 << 90.0;
    QTest::newRow("134.1") << 134.1 << 135.0;
    QTest::newRow("359.5") << 359.5 << 0.0;
    QTest::newRow("0.7") << 0.7 << 0.0;
    QTest::newRow("2.5 stays") << 2.5 << 2.5;
}

void TestFigures::snapping()
{
    QFETCH(double, angle);
    QFETCH(double, expected);
    const QPointF start(100, 100);
    QLineF drag = QLineF::fromPolar(80, angle).translated(start);
    ILineFigureElement line;
    // Starts with both ends on the press point, as a drag does, and then moves the end through
    // setEndPoint, the call whose snapping is tested here.
    line.setLine(start, start);
    line.setEndPoint(drag.p2());
    const QLineF drawn(line.startPoint(), line.endPoint());
    QCOMPARE(line.startPoint(), start);
    // Snapping may turn the line about its start but not change its length.
    QVERIFY(qAbs(drawn.length() - 80) < 1e-9);
    double got = drawn.angle();
    // angle() lies between 0 and 360, so a line snapped to 0 can come back a hair under 360
    // through rounding. Taking off 360 lets it match the expected 0.
    if (got > 359.999)
        got -= 360;
    QVERIFY2(qAbs(got - expected) < 1e-9, qPrintable(QString::number(got, 'g', 17)));
}

void TestFigures::markers_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QRectF>("shape");
    // Shapes are in the marker's own coordinates, with the line's end at the origin and the head
    // along positive x. The arrow is 2 x width + 6 long, so 16 for a pen of 5 and 10 for 2. The
    // dot stays 4 by 4 for both pens.
    QTest::newRow("arrow, pen 5") << 5 << int(ILineFigureElement::MarkerArrow) << QRectF(0, -8, 16, 16);
    QTest::newRow("arrow, pen 2") << 2 << int(ILineFigureElement::MarkerArrow) << QRectF(0, -5, 10, 10);
    QTest::newRow("dot, pen 2") << 2 << int(ILineFigureElement::MarkerDot) << QRectF(-2, -2, 4, 4);
    QTest::newRow("dot, pen 12") << 12 << int(ILineFigureElement::MarkerDot) << QRectF(-2, -2, 4, 4);
}

void TestFigures::markers()
{
    QFETCH(int, width);
    QFETCH(int, kind);
    QFETCH(QRectF, shape);
    auto *line = styled(new ILineFigureElement(nullptr));
    line->setPenWidth(width);
    line->setEndMarker(kind);
    line->setStartMarker(kind);
    // No markers before the line has two points.
    renderItem(line);
    QVERIFY(!line->endMarkerItem());

    line->setLine(QPointF(40, 100), QPointF(160, 100));
    const QImage image = renderItem(line);
    QGraphicsPathItem *end = line->endMarkerItem();
    QGraphicsPathItem *start = line->startMarkerItem();
    QVERIFY(end && start);
    QCOMPARE(end->path().boundingRect(), shape);
    QCOMPARE(end->pos(), QPointF(160, 100));
    QCOMPARE(start->pos(), QPointF(40, 100));
    QCOMPARE(end->brush().color(), QColor(Qt::black));
    // Arrow heads point away from the line at both ends.
    if (kind == ILineFigureElement::MarkerArrow) {
        // With a pen of 5 the head reaches from 160 to 176: 174 must be dark and 179 light. At the
        // start the head is mirrored and is probed at 26.
        QVERIFY(darkNear(image, QPointF(160 + 2 * width + 4, 100), 0));
        QVERIFY(darkNear(image, QPointF(40 - 2 * width - 4, 100), 0));
        QVERIFY(!darkNear(image, QPointF(160 + 2 * width + 9, 100), 0));
    }
    // The marker's rectangle is in its own coordinates, so it has to be mapped into the line's
    // before the two can be compared.
    QVERIFY(line->boundingRect().contains(line->mapRectFromItem(end, end->boundingRect())));

    // A line turned by 90 degrees turns its heads along.
    line->setLine(QPointF(100, 40), QPointF(100, 160));
    renderItem(line);
    // The pointer from the first drawing is used again, so the line must keep its marker item when
    // it changes. The turn sits in the transform, not in rotation(): (1, 0) maps to (0, 1), which
    // points down along the line.
    QCOMPARE(end->rotation() + 0, 0.0);
    QCOMPARE(end->transform().map(QPointF(1, 0)).toPoint(), QPoint(0, 1));
    delete line;
}

void TestFigures::wavePeriods_data()
{
    QTest::addColumn<QPointF>("start");
    QTest::addColumn<QPointF>("end");
    // A length of 100 is exactly five periods, yet the fifth still goes through the cut. At 95
    // that last one is cut after 15 of its 20.
    QTest::newRow("left to right, 100 long") << QPointF(10, 50) << QPointF(110, 50);
    QTest::newRow("left to right, 95 long") << QPointF(10, 50) << QPointF(105, 50);
    QTest::newRow("right to left") << QPointF(110, 50) << QPointF(10, 50);
}

void TestFigures::wavePeriods()
{
    QFETCH(QPointF, start);
    QFETCH(QPointF, end);
    const QPainterPath wave = IWaveLineFigureElement::wavePath(start, end, 5);
    // Four whole periods of 20, each one cubic from its start to 20 further.
    QCOMPARE(subpaths(wave), 5);
    // The sign of the direction lets one set of checks serve both ways of drawing.
    const double dir = end.x() > start.x() ? 1 : -1;
    int index = 0;
    for (int period = 0; period < 4; ++period) {
        // A whole period takes four elements: the move, two control points and the end of the
        // curve. Hence the end is at index + 3 and the next period four further on.
        const QPainterPath::Element move = wave.elementAt(index);
        QVERIFY(move.isMoveTo());
        QCOMPARE(QPointF(move), start + QPointF(dir * 20 * period, 0));
        QCOMPARE(wave.elementAt(index + 1).type, QPainterPath::CurveToElement);
        QCOMPARE(QPointF(wave.elementAt(index + 3)), start + QPointF(dir * 20 * (period + 1), 0));
        // The wave swings 2.28 x 10 to both sides of the line.
        QCOMPARE(qAbs(wave.elementAt(index + 1).y - 50), 22.8);
        // The height compared above belongs to the first control point, which a curve is drawn
        // towards without reaching it, so the painted wave stays closer to the line.
        index += 4;
    }
    // The fifth period is cut at the end point, whichever way it runs.
    double reach = dir > 0 ? -1e9 : 1e9;
    for (int i = index; i < wave.elementCount(); ++i) {
        const double x = wave.elementAt(i).x;
        // Drawn right to left with the end at 10, a point at 12 gives -1 x 2, which is negative
        // and so still short of the end.
        QVERIFY2(dir * (x - end.x()) < 0, qPrintable(QString::number(x)));
        reach = dir > 0 ? qMax(reach, x) : qMin(reach, x);
    }
    QVERIFY(qAbs(reach - end.x()) < 2);
    // It ends there, with no chord back across the period.
    QVERIFY(qAbs(wave.elementAt(wave.elementCount() - 1).x - end.x()) < 2);

    auto *item = new IWaveLineFigureElement(nullptr);
    item->setPenColor(Qt::black);
    item->setPenWidth(5);
    item->setStartPoint(start);
    item->setLine(start, end);
    // The item passes its pen width on as the size of the wave, which is why a pen of 5 must give
    // the very path computed above with 5.
    QCOMPARE(item->path(), wave);
    const QImage image = renderItem(item);
    QVERIFY(darkNear(image, start, 2));
    QVERIFY(!darkNear(image, end + QPointF(dir * 8, 0), 2));
    delete item;
}

void TestFigures::waveSizesWithoutWave_data()
{
    QTest::addColumn<double>("size");
    QTest::newRow("0") << 0.0;
    QTest::newRow("0.1") << 0.1;
    QTest::newRow("-5") << -5.0;
    QTest::newRow("NaN") << double(NAN);
    QTest::newRow("infinity") << double(INFINITY);
}

void TestFigures::waveSizesWithoutWave()
{
    QFETCH(double, size);
    // A wave laid out period by period might never arrive at its end with a zero, negative or NaN
    // size. The time limit catches very slow layouts as well as wrong results.
    QElapsedTimer timer;
    timer.start();
    QVERIFY(IWaveLineFigureElement::wavePath(QPointF(10, 50), QPointF(500, 50), size).isEmpty());
    IWaveLineFigureElement wave;
    wave.setLine(QPointF(10, 50), QPointF(500, 50));
    // The width is set after the line, so the path must be worked out anew on a change of pen.
    // Unlike the straight line in penRules, the wave isn't given a width of 2 in place of a bad
    // one.
    wave.setPenWidth(size);
    QVERIFY(wave.path().isEmpty());
    QCOMPARE(wave.boundingRect(), QRectF());
    QVERIFY(timer.elapsed() < 1000);
    // 0.25 is the smallest wave.
    QVERIFY(!IWaveLineFigureElement::wavePath(QPointF(10, 50), QPointF(500, 50), 0.25).isEmpty());
}

void TestFigures::waveWithNullPointIsEmpty()
{
    IWaveLineFigureElement wave;
    // A QPointF of (0, 0) is null and counts here as a point not yet set, so no wave appears
    // although the other end is far away.
    wave.setLine(QPointF(0, 0), QPointF(900, 700));
    QVERIFY(wave.path().isEmpty());
    QCOMPARE(wave.boundingRect(), QRectF());
    QVERIFY(!wave.canResizeTopLeft() && wave.canRotate());
    wave.setLine(QPointF(10, 10), QPointF(100, 10));
    const QRectF bounds = wave.boundingRect();
    // The pen reaches a little left of the start at 10. On the right the bound is loose, since the
    // cut may stop slightly short of 100.
    QVERIFY(bounds.left() < 10 && bounds.right() > 95);

    std::unique_ptr<IElement> copy(wave.clone());
    auto *clone = dynamic_cast<IWaveLineFigureElement *>(copy.get());
    QCOMPARE(clone->path(), wave.path());
    QCOMPARE(clone->endPoint(), QPointF(100, 10));
}

// All sixteen shapes on one sheet, kept for a look by eye.
void TestFigures::sheet()
{
    QGraphicsScene scene;
    const QStringList kinds = {"line",          "wave",       "circle",   "ellipse",  "rectangle",
                               "parallelogram", "isosceles",  "triangle", "pentagon", "hexagon",
                               "octagon",       "star",       "cube",     "cone",     "cylinder",
                               "dihedral",      "hemisphere", "pyramid",  "ball"};
    int i = 0;
    for (const QString &kind : kinds) {
        // Five columns with a pitch of 130 leave 30 between boxes of 100. Index 7 goes to column
        // 2, row 1, at (280, 150). Nineteen kinds fill four rows down to y = 510, which fits the
        // 540 high image.
        const QPointF at(20 + (i % 5) * 130, 20 + (i / 5) * 130);
        ++i;
        auto *figure = dynamic_cast<IFigureElement *>(elementrig::make(kind));
        figure->setPenColor(QColor(20, 40, 160));
        figure->setPenWidth(3);
        figure->setFillColor(QColor(250, 220, 120));
        const QPointF end = at + QPointF(100, 100);
        if (auto *line = dynamic_cast<ILineFigureElement *>(figure)) {
            line->setStartMarker(ILineFigureElement::MarkerDot);
            line->setEndMarker(ILineFigureElement::MarkerArrow);
            line->setLine(at, at);
            // The extra pixel makes the drag slightly steeper than a diagonal, about 314.7
            // degrees, which setEndPoint should snap to 315.
            line->setEndPoint(end + QPointF(0, 1));
        } else if (auto *wave = dynamic_cast<IWaveLineFigureElement *>(figure)) {
            wave->setLine(at + QPointF(0, 50), end - QPointF(0, 50));
        } else if (auto *polygon = dynamic_cast<IVerticsPolygonFigureElement *>(figure)) {
            polygon->setStartPoint(at);
            polygon->setEndPoint(end);
        } else {
            figure->setRect(QRectF(at, QSizeF(100, 100)));
        }
        // The scene takes ownership, so these figures aren't deleted here.
        scene.addItem(figure);
    }
    const QSize size(670, 540);
    elementrig::render(scene, size);
    const QImage image = elementrig::render(scene, size);
    const QString dir = qEnvironmentVariable("KV_SHOTS_DIR", QDir::tempPath());
    // What is checked is just that the file could be written. Whether the shapes look right is
    // left to the viewer.
    QVERIFY(image.save(dir + "/figures-sheet.png"));
    qInfo() << "sheet saved to" << dir + "/figures-sheet.png";

    // The wave's cut end, magnified: left to right and right to left.
    QGraphicsScene waves;
    for (int row = 0; row < 2; ++row) {
        auto *wave = new IWaveLineFigureElement(nullptr);
        wave->setPenColor(Qt::black);
        wave->setPenWidth(2);
        const QPointF a(10, 20 + row * 40), b(97, 20 + row * 40);
        // Row 0 runs left to right and row 1 back again, so the cut ends appear on opposite sides.
        wave->setLine(row ? b : a, row ? a : b);
        waves.addItem(wave);
    }
    // A fixed scene rectangle gives an exact magnification of 6, as 110 by 80 fills 660 by 480.
    // Otherwise the scale would depend on the bounds of the waves.
    waves.setSceneRect(0, 0, 110, 80);
    QImage magnified(660, 480, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it has to be filled before painting.
    magnified.fill(Qt::white);
    QPainter painter(&magnified);
    painter.setRenderHint(QPainter::Antialiasing);
    waves.render(&painter);
    painter.end();
    QVERIFY(magnified.save(dir + "/wave-ends.png"));
}

// Supplies main with the application object that graphics items need. The moc output is included
// below because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestFigures)
#include "tst_figures.moc"
