/*
 * Checks the elements drawn as paths, from pencil strokes and lines to arrows, circles and
 * triangles, together with the capsule outline and the colours of an ink piece. Geometry is read
 * from path(), rect() and region(), while visible results are rendered from a scene into a
 * transparent image and probed pixel by pixel. An element's region is kept apart from its path: it
 * is what the eraser works on, and it is wider than the drawn line. Elements added to a scene
 * belong to it; the others are deleted by the test.
 */
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPaintEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

#include "board/item/ipolygoninkelement.h"
#include "board/item/linetopolygon.h"
#include "board/path/icirclepathelement.h"
#include "board/path/iellipsepathelement.h"
#include "board/path/iendarrowpathelement.h"
#include "board/path/iisoscelestrianglepathelement.h"
#include "board/path/ilinepathelement.h"
#include "board/path/ipencilpathelement.h"
#include "board/path/irectanglepathelement.h"

namespace {
// Collects the regions a widget is asked to repaint.
class PaintSpy : public QObject
{
public:
    // The filter only listens: eventFilter() returns false, so the widget paints as usual. The
    // region grows until the caller resets it, and it has to outlive the spy.
    PaintSpy(QWidget *widget, QRegion *into) : m_into(into) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            *m_into += static_cast<QPaintEvent *>(event)->region();
        return false;
    }

private:
    QRegion *m_into;
};

// The scene (an element in it) rendered 1:1 onto a transparent image.
QImage render(QGraphicsScene &scene, QSize size = QSize(400, 300))
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// Faint pixels, such as the soft edge of a line, do not count: alpha has to be above 100 of 255.
bool inked(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y)) > 100;
}

// The width goes in before the points, since a stroke that stays in one place becomes a circle of
// that width. The caller owns the element until a scene takes it.
IPencilPathElement *stroke(QVector<QPointF> points, int width, const QColor &color = Qt::blue)
{
    auto *e = new IPencilPathElement(nullptr);
    e->setWidth(width);
    e->setColor(color);
    e->setStrokePoints(points);
    return e;
}
} // namespace

class TestPathElements : public QObject
{
    Q_OBJECT
private slots:
    void capsuleOutline_data();
    void capsuleOutline();
    void dotOfPenWidth();
    void partialEraseRepaintsOnlyThat();
    void neverPaintedGoesAtFirstErase();
    void copyOnlyIntoTheSameClass();
    void cloneKeepsWhatWasDrawn();
    void arrowHead();
    void circleCorners_data();
    void circleCorners();
    void triangleApex_data();
    void triangleApex();
    void dashedLine();
    void inkPieceColour_data();
    void inkPieceColour();
};

// The bounds are those of the line grown by half the width: (30, 30) to (10, 10) with width 2
// covers 9 to 31, which is 22 each way.
void TestPathElements::capsuleOutline_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<double>("width");
    QTest::addColumn<QRectF>("bounds");
    QTest::newRow("horizontal") << QLineF(0, 0, 10, 0) << 4.0 << QRectF(-2, -2, 14, 4);
    QTest::newRow("vertical") << QLineF(0, 0, 0, 10) << 4.0 << QRectF(-2, -2, 4, 14);
    QTest::newRow("a point is a circle") << QLineF(50, 50, 50, 50) << 10.0 << QRectF(45, 45, 10, 10);
    QTest::newRow("up and left") << QLineF(30, 30, 10, 10) << 2.0 << QRectF(10 - 1, 10 - 1, 22, 22);
}

void TestPathElements::capsuleOutline()
{
    QFETCH(QLineF, line);
    QFETCH(double, width);
    QFETCH(QRectF, bounds);
    const QPolygonF outline = lineToPolygon(line, width);
    const QRectF r = outline.boundingRect();
    // The arcs are flattened, so allow a little.
    QVERIFY2(qAbs(r.left() - bounds.left()) < 0.2 && qAbs(r.top() - bounds.top()) < 0.2 &&
                 qAbs(r.right() - bounds.right()) < 0.2 && qAbs(r.bottom() - bounds.bottom()) < 0.2,
             qPrintable(QString("%1 %2 %3 %4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height())));
    QVERIFY(outline.containsPoint(line.center(), Qt::OddEvenFill));
    // Every outline point lies at half the width from the segment.
    for (const QPointF &p : outline) {
        const QLineF l = line;
        const QPointF d = l.p2() - l.p1();
        const double len2 = QPointF::dotProduct(d, d);
        // Where the point lies along the segment, held to 0..1 so that a point past an end is
        // measured to that end: (-2, 0) on the line from x 0 to 10 gives -20 / 100, held to 0, and
        // a distance of 2. A segment of no length would divide by zero, so it takes 0.
        const double t = len2 > 0 ? qBound(0.0, QPointF::dotProduct(p - l.p1(), d) / len2, 1.0) : 0.0;
        const QPointF nearest = l.p1() + t * d;
        QVERIFY(qAbs(QLineF(p, nearest).length() - width / 2) < 0.05);
    }
}

// A press and a release at one place: a filled circle of the pen width, no
// outline.
void TestPathElements::dotOfPenWidth()
{
    QGraphicsScene scene(0, 0, 400, 300);
    IPencilPathElement *e = stroke({QPointF(100, 100), QPointF(100, 100)}, 8);
    scene.addItem(e);
    QVERIFY(e->isDot());
    QCOMPARE(e->path().boundingRect(), QRectF(96, 96, 8, 8));
    const QImage image = render(scene);
    QVERIFY(inked(image, 100, 100));
    // The circle has radius 4. With an outline from the 8 wide pen it would reach out to 8, and
    // these two points, 6 from the centre, would be inked.
    QVERIFY(!inked(image, 100, 106));
    QVERIFY(!inked(image, 94, 100));
    QCOMPARE(e->pen().style(), Qt::NoPen);
    QCOMPARE(e->brush().color(), QColor(Qt::blue));
}

// Erasing part of a stroke repaints only the erased rectangle; the rest
// still shows.
void TestPathElements::partialEraseRepaintsOnlyThat()
{
    QGraphicsScene scene(0, 0, 400, 300);
    IPencilPathElement *e = stroke({QPointF(50, 100), QPointF(150, 100), QPointF(250, 100)}, 10);
    // A band 20 wide around the stroke for the eraser to work on. Without a region the first erase
    // would already report the element gone, as neverPaintedGoesAtFirstErase() shows.
    e->setRegion(QRegion(lineToPolygon(QLineF(50, 100, 250, 100), 20).toPolygon(), Qt::OddEvenFill));
    scene.addItem(e);
    // What a view of the scene repaints.
    QGraphicsView view(&scene);
    view.setFrameStyle(0);
    // Without a frame, and with a scene rectangle of the view's size, viewport and scene
    // coordinates are the same.
    view.setSceneRect(0, 0, 400, 300);
    view.resize(400, 300);
    QRegion repainted;
    PaintSpy spy(view.viewport(), &repainted);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    QTRY_VERIFY(!repainted.isEmpty());
    // Lets late repaints from showing the window arrive before the record is emptied, so that what
    // follows comes from the erasing.
    QTest::qWait(50);
    repainted = QRegion();

    const QRect rubbed(140, 80, 20, 40);
    // False means that some of the stroke is left.
    QVERIFY(!e->addEraseRegion(QRegion(rubbed)));
    QTRY_VERIFY(!repainted.isEmpty());
    const QRect r = repainted.boundingRect();
    // The rubbed part of the stroke is (140, 90, 20, 20). The repaint has to cover it within 3
    // pixels and stay under 30 wide; the whole stroke would be over 200.
    QVERIFY2(r.adjusted(-3, -3, 3, 3).contains(rubbed.intersected(QRect(40, 90, 220, 20))) && r.width() < 30,
             qPrintable(QString("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));

    const QImage image = render(scene);
    QVERIFY(!inked(image, 150, 100));
    QVERIFY(inked(image, 100, 100));
    QVERIFY(inked(image, 200, 100));

    // Rubbing out the rest leaves nothing: the element reports it.
    QVERIFY(e->addEraseRegion(QRegion(0, 0, 400, 300)));
}

// The element has neither been painted nor given a region, so the first erase reports it gone,
// although the rubbed corner does not reach the stroke at (10, 10).
void TestPathElements::neverPaintedGoesAtFirstErase()
{
    IPencilPathElement *e = stroke({QPointF(10, 10), QPointF(50, 50), QPointF(90, 10)}, 4);
    QVERIFY(e->addEraseRegion(QRegion(0, 0, 5, 5)));
    delete e;
}

// Copying into another class has to leave the target alone. Source and target differ in colour,
// width and points, so anything copied would show.
void TestPathElements::copyOnlyIntoTheSameClass()
{
    IPencilPathElement *pencil = stroke({QPointF(0, 0), QPointF(9, 9), QPointF(20, 0)}, 9, Qt::green);
    ILinePathElement line(QPointF(1, 1), QPointF(30, 30));
    line.setColor(Qt::red);
    line.setWidth(3);
    pencil->copyTo(&line);
    QCOMPARE(line.color(), QColor(Qt::red));
    QCOMPARE(line.width(), 3);
    QCOMPARE(line.line(), QLineF(1, 1, 30, 30));

    // A circle does not go into an ellipse either.
    ICirclePathElement circle(QPointF(0, 0), QPointF(10, 10));
    circle.setColor(Qt::yellow);
    IEllipsePathElement ellipse(QPointF(0, 0), QPointF(5, 5));
    circle.copyTo(&ellipse);
    QVERIFY(ellipse.color() != QColor(Qt::yellow));
    delete pencil;
}

void TestPathElements::cloneKeepsWhatWasDrawn()
{
    IPencilPathElement *original =
        stroke({QPointF(10, 10), QPointF(60, 40), QPointF(90, 10)}, 6, Qt::darkRed);
    original->setAlpha(90);
    // Opacity and alpha are separate values: the 0.5 goes into the clone, the alpha of 90 does
    // not.
    original->setOpacity(0.5);
    original->setEraseRegion(QRegion(50, 30, 10, 10));
    original->setPos(3, 4);
    std::unique_ptr<QGraphicsItem> copy(dynamic_cast<QGraphicsItem *>(original->clone()));
    auto *clone = dynamic_cast<IPencilPathElement *>(copy.get());
    QVERIFY(clone);
    QCOMPARE(clone->strokePoints(), original->strokePoints());
    QCOMPARE(clone->color(), original->color());
    QCOMPARE(clone->width(), original->width());
    QCOMPARE(clone->opacity(), original->opacity());
    QCOMPARE(clone->eraseRegion(), original->eraseRegion());
    QCOMPARE(clone->pos(), QPointF(3, 4));
    QCOMPARE(clone->path(), original->path());
    QVERIFY(clone->id() != original->id());
    // The alpha is not carried: a clone starts opaque.
    QCOMPARE(clone->alpha(), 255);

    // A dot keeps its size in the clone.
    IPencilPathElement *dot = stroke({QPointF(20, 20), QPointF(20, 20)}, 12);
    std::unique_ptr<QGraphicsItem> dotCopy(dynamic_cast<QGraphicsItem *>(dot->clone()));
    QCOMPARE(dynamic_cast<IPencilPathElement *>(dotCopy.get())->path().boundingRect(),
             QRectF(14, 14, 12, 12));
    delete dot;
    delete original;
}

// Width 5: the head is 30 long; its base centre lies 35 back from the tip and
// the wings 17 to each side.
void TestPathElements::arrowHead()
{
    IEndArrowPathElement arrow;
    arrow.setWidth(5);
    arrow.setLine(QPointF(0, 100), QPointF(200, 100));
    QVector<QPointF> points;
    const QPainterPath p = arrow.path();
    for (int i = 0; i < p.elementCount(); ++i)
        points << QPointF(p.elementAt(i));
    // Captures by reference, so it searches the new points once the list is refilled. The order of
    // the points in the path does not matter.
    auto near = [&points](const QPointF &q) {
        for (const QPointF &x : points)
            if (QLineF(x, q).length() < 1e-6)
                return true;
        return false;
    };
    // 200 - 35 = 165 along the line, 100 + 17 and 100 - 17 across it.
    QVERIFY(near(QPointF(165, 117)));
    QVERIFY(near(QPointF(165, 83)));
    QVERIFY(near(QPointF(200, 100)));
    // 30 off the shaft is beyond the wings, yet still within the eraser's region.
    QVERIFY(arrow.region().contains(QPoint(150, 100 + 30)));

    // Turned down the page the head turns with the line.
    arrow.setLine(QPointF(50, 0), QPointF(50, 200));
    // Otherwise the points of the first arrow could still be found.
    points.clear();
    const QPainterPath q = arrow.path();
    for (int i = 0; i < q.elementCount(); ++i)
        points << QPointF(q.elementAt(i));
    QVERIFY(near(QPointF(50 - 17, 165)) && near(QPointF(50 + 17, 165)));
}

// The longer of the two distances gives the side, and each direction keeps its sign: (100, 100) to
// (40, 120) is -60 by 20, so the rectangle is -60 by 60. rect() keeps the negative width, while
// the path covers x 40 to 100.
void TestPathElements::circleCorners_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("drawn");
    QTest::newRow("down right, wider")
        << QPointF(160, 120) << QRectF(100, 100, 60, 60) << QRectF(100, 100, 60, 60);
    QTest::newRow("down left") << QPointF(40, 120) << QRectF(100, 100, -60, 60) << QRectF(40, 100, 60, 60);
    QTest::newRow("up left, taller") << QPointF(90, 50) << QRectF(100, 100, -50, -50)
                                     << QRectF(50, 50, 50, 50);
    QTest::newRow("a click: a circle of size zero")
        << QPointF(100, 100) << QRectF(100, 100, 0, 0) << QRectF();
}

void TestPathElements::circleCorners()
{
    QFETCH(QPointF, end);
    QFETCH(QRectF, rect);
    QFETCH(QRectF, drawn);
    ICirclePathElement circle;
    circle.setWidth(4);
    circle.setCorners(QPointF(100, 100), end);
    QCOMPARE(circle.rect(), rect);
    // The click draws nothing to measure, so its row skips the checks of path and region.
    if (!drawn.isNull())
        QCOMPARE(circle.path().boundingRect(), drawn);
    // The eraser's region is the circle grown by the width.
    if (drawn.width() > 0) {
        QVERIFY(circle.region().contains(drawn.center().toPoint()));
        // A corner of the rectangle is well off the circle: at 60 wide, (97, 97) is about 47 from
        // the centre, against a radius of 30 and a width of 4.
        QVERIFY(!circle.region().contains(drawn.topLeft().toPoint() - QPoint(3, 3)));
    }
}

void TestPathElements::triangleApex_data()
{
    QTest::addColumn<QPointF>("end");
    QTest::addColumn<QPointF>("apex");
    QTest::newRow("dragged down") << QPointF(200, 180) << QPointF(150, 100);
    // Dragged up, the rectangle stays inverted: the apex is at the bottom.
    QTest::newRow("dragged up") << QPointF(200, 20) << QPointF(150, 100);
}

// The path starts at the apex, halfway across at the height of the first corner: (100 + 200) / 2 =
// 150. The two ends of the base follow at end.y(), the dragged corner first.
void TestPathElements::triangleApex()
{
    QFETCH(QPointF, end);
    QFETCH(QPointF, apex);
    IIsoscelesTrianglePathElement triangle;
    triangle.setCorners(QPointF(100, 100), end);
    QCOMPARE(QPointF(triangle.path().elementAt(0)), apex);
    QCOMPARE(QPointF(triangle.path().elementAt(1)), QPointF(200, end.y()));
    QCOMPARE(QPointF(triangle.path().elementAt(2)), QPointF(100, end.y()));
}

void TestPathElements::dashedLine()
{
    QGraphicsScene scene(0, 0, 400, 300);
    auto *line = new ILinePathElement;
    line->setWidth(4);
    line->setColor(Qt::black);
    line->setLineStyle(Qt::DashLine);
    line->setLine(QPointF(20, 100), QPointF(380, 100));
    scene.addItem(line);
    const QImage image = render(scene);
    int runs = 0;
    bool previous = false;
    // Counts the changes from gap to ink, 10 pixels clear of both ends. A solid line gives 1; Qt's
    // dash pattern repeats every 6 pen widths, 24 pixels here, so about 14 dashes fit.
    for (int x = 30; x < 370; ++x) {
        const bool on = inked(image, x, 100);
        if (on && !previous)
            ++runs;
        previous = on;
    }
    QVERIFY2(runs > 5, qPrintable(QString::number(runs)));
    // The eraser still takes the full width + 10 band along the line.
    QVERIFY(line->region().contains(QPoint(200, 106)));
    // 4 + 10 = 14 makes 7 to each side of y 100, so 106 is in and 108 is out.
    QVERIFY(!line->region().contains(QPoint(200, 108)));
}

void TestPathElements::inkPieceColour_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<Qt::PenStyle>("pen");
    QTest::newRow("opaque") << 255 << false << Qt::NoPen;
    QTest::newRow("translucent") << 128 << true << Qt::SolidLine;
}

// Alpha 128 gives the piece a solid pen, but a transparent one, so the colour shows in the fill
// alone.
void TestPathElements::inkPieceColour()
{
    QFETCH(int, alpha);
    QFETCH(bool, translucent);
    QFETCH(Qt::PenStyle, pen);
    IPolygonInkElement piece(QLineF(0, 0, 10, 0), 4);
    QCOMPARE(piece.type(), 0x10001);
    QColor c(Qt::red);
    c.setAlpha(alpha);
    piece.setColor(c);
    QCOMPARE(piece.isTranslucent(), translucent);
    QCOMPARE(piece.pen().style(), pen);
    if (translucent)
        QCOMPARE(piece.pen().color(), QColor(Qt::transparent));
    QCOMPARE(piece.brush().color(), c);
}

QTEST_MAIN(TestPathElements)
#include "tst_pathelements.moc"
