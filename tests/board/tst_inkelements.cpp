/*
 * Checks ink at three levels: single pieces, the stroke that groups them, and the proxy that
 * several pieces can share. Pieces come from segment() or straight from a line or polygon;
 * stroke() takes over the ones it is given, and the tests keep plain pointers to look inside
 * afterwards. Geometry, colours and text records are read from the elements, painting from a
 * rendered image. Lifetimes hang together: a stroke deletes its segments, and a proxy goes with
 * its last piece.
 */
#include <QGraphicsScene>
#include <QtTest>

#include "board/iboardenum.h"
#include "elementrig.h"

using namespace KV_IBOARD_ENUM;
using elementrig::segment;
using elementrig::stroke;

namespace {
// A proxy that says when it goes.
struct TrackedProxy : IInkProxy
{
    // Written by the destructor, so the flag has to outlive the proxy.
    bool *gone;
    explicit TrackedProxy(bool *flag) : gone(flag) {}
    ~TrackedProxy() override { *gone = true; }
};

// Compares the four edges and not position and size, so the tolerance holds for each edge on its
// own.
bool near(const QRectF &a, const QRectF &b, double tolerance)
{
    return qAbs(a.left() - b.left()) <= tolerance && qAbs(a.top() - b.top()) <= tolerance &&
           qAbs(a.right() - b.right()) <= tolerance && qAbs(a.bottom() - b.bottom()) <= tolerance;
}
} // namespace

class TestInkElements : public QObject
{
    Q_OBJECT
private slots:
    void capsuleBounds_data();
    void capsuleBounds();
    void colour_data();
    void colour();
    void segmentRecord_data();
    void segmentRecord();
    void pointListSkipsEraserPieces();
    void strokeKeys();
    void clone_data();
    void clone();
    void segmentCloneShows();
    void proxyLifetimes();
    void sameProxyAgainKeepsIt();
    void strokePaints();
};

// Half the width is added on every side, past the ends too: with width 4 the line from x 0 to 10
// covers -2 to 12, which is 14. A line of no length becomes a circle of diameter 4.
void TestInkElements::capsuleBounds_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QRectF>("bounds");
    QTest::newRow("along x") << QLineF(0, 0, 10, 0) << QRectF(-2, -2, 14, 4);
    QTest::newRow("turned by 90") << QLineF(0, 0, 0, 10) << QRectF(-2, -2, 4, 14);
    QTest::newRow("a dot") << QLineF(5, 5, 5, 5) << QRectF(3, 3, 4, 4);
}

void TestInkElements::capsuleBounds()
{
    QFETCH(QLineF, line);
    QFETCH(QRectF, bounds);
    IPolygonInkElement piece(line, 4);
    QVERIFY(near(piece.boundingRect(), bounds, 0.05));
    QCOMPARE(piece.shape().boundingRect(), piece.boundingRect());
    // QGraphicsItem::UserType is 0x10000, so this is UserType + 1; the stroke below answers
    // UserType + 2, and type() tells them apart.
    QCOMPARE(piece.type(), 0x10001);
    QCOMPARE(piece.segment(), line);
    QCOMPARE(piece.width(), 4.0);
}

void TestInkElements::colour_data()
{
    QTest::addColumn<int>("alpha");
    QTest::addColumn<bool>("translucent");
    QTest::addColumn<int>("penStyle");
    QTest::newRow("opaque") << 255 << false << int(Qt::NoPen);
    QTest::newRow("half") << 128 << true << int(Qt::SolidLine);
}

// The opaque piece has no pen, the translucent one a solid pen in a transparent colour. In both
// cases the brush carries the whole colour, alpha included.
void TestInkElements::colour()
{
    QFETCH(int, alpha);
    QFETCH(bool, translucent);
    QFETCH(int, penStyle);
    IPolygonInkElement piece(QLineF(0, 0, 10, 0), 4);
    const QColor colour(200, 30, 30, alpha);
    piece.setColor(colour);
    QCOMPARE(piece.isTranslucent(), translucent);
    QCOMPARE(int(piece.pen().style()), penStyle);
    if (translucent)
        QCOMPARE(piece.pen().color(), QColor(Qt::transparent));
    QCOMPARE(piece.brush().color(), colour);
    QCOMPARE(piece.color(), colour);
}

// A record holds x1, y1, x2, y2, a flag, a zero, the width and the colour. The flag is 1 in the
// translucent row and 0 in the opaque one; the colour is #AARRGGBB, so alpha 128 is written as 80.
void TestInkElements::segmentRecord_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<double>("width");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("record");
    QTest::newRow("black") << QLineF(10, 20, 30, 40) << 4.0 << QColor(Qt::black)
                           << "10,20,30,40,0,0,4,#ff000000;";
    QTest::newRow("translucent red") << QLineF(0.5, 1.25, 3, 4) << 2.5 << QColor(255, 0, 0, 128)
                                     << "0.5,1.25,3,4,1,0,2.5,#80ff0000;";
}

void TestInkElements::segmentRecord()
{
    QFETCH(QLineF, line);
    QFETCH(double, width);
    QFETCH(QColor, colour);
    QFETCH(QString, record);
    IPolygonInkElement piece(line, width);
    piece.setColor(colour);
    QCOMPARE(piece.toString(), record);
}

// The point list joins the records of the segments in stroke order. A piece left by the eraser is
// a child of the group as well, but has to stay out of the list.
void TestInkElements::pointListSkipsEraserPieces()
{
    IPolygonInkElement *first = segment(QPointF(0, 0), QPointF(10, 0));
    IPolygonInkElement *second = segment(QPointF(10, 0), QPointF(20, 0));
    std::unique_ptr<IInkElement> ink(stroke({first, second}));
    auto *piece = new IPolygonInkElement(QPolygonF(QRectF(2, 2, 3, 3)), nullptr);
    piece->setColor(Qt::black);
    // Two steps are needed: addToGroup() makes the piece a child, appendPiece() enters it as an
    // eraser's piece.
    ink->addToGroup(piece);
    ink->appendPiece(piece);
    const QString points = ink->property(InkPoints).toString();
    QCOMPARE(points, first->toString() + second->toString());
    QCOMPARE(points.count(';'), 2);
}

// A stroke without segments answers black and opaque. With segments, the colour comes without its
// alpha, which has a key of its own.
void TestInkElements::strokeKeys()
{
    IInkElement empty;
    QCOMPARE(empty.property(InkColor).toString(), QString("#000000"));
    QCOMPARE(empty.property(InkAlpha).toDouble(), 1.0);
    QCOMPARE(empty.type(), 0x10002);

    std::unique_ptr<IInkElement> ink(stroke({segment(QPointF(0, 0), QPointF(10, 0), QColor(0, 0, 255, 128)),
                                             segment(QPointF(10, 0), QPointF(20, 0))}));
    QCOMPARE(ink->property(InkColor).toString(), QString("#0000ff"));
    QCOMPARE(ink->property(InkAlpha).toDouble(), QColor(0, 0, 255, 128).alphaF());
    ink->setPos(5, 6);
    // One write recolours every child, and the opaque red also replaces the alpha of 128. The
    // position must stay.
    ink->setProperty(InkColor, "red");
    for (QGraphicsItem *child : ink->childItems())
        QCOMPARE(static_cast<IPolygonInkElement *>(child)->color(), QColor(Qt::red));
    QCOMPARE(ink->pos(), QPointF(5, 6));
    ink->setProperty(ElementX, 20);
    QCOMPARE(ink->pos(), QPointF(20, 6));
    ink->setProperty(InkKind, 2);
    ink->setProperty(InkThickness, 3.5);
    QCOMPARE(ink->property(InkKind).toInt(), 2);
    QCOMPARE(ink->property(InkThickness).toDouble(), 3.5);
    QVERIFY(ink->property(InkTexturePath).toString().isEmpty());
}

void TestInkElements::clone_data()
{
    // The segments column counts the children of the copy, pieces included: kind 2 has two
    // segments and one eraser's piece, hence 3 and 1.
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("segments");
    QTest::addColumn<int>("pieces");
    QTest::newRow("kind 0 leaves the eraser's pieces") << 0 << 2 << 0;
    QTest::newRow("kind 2 keeps them") << 2 << 3 << 1;
}

// The copy must stand on its own: a new id, but the same place, kind and thickness, and a separate
// proxy for each child although the two source segments share one.
void TestInkElements::clone()
{
    QFETCH(int, kind);
    QFETCH(int, segments);
    QFETCH(int, pieces);
    IPolygonInkElement *red = segment(QPointF(0, 0), QPointF(10, 0), Qt::red);
    IPolygonInkElement *blue = segment(QPointF(10, 0), QPointF(20, 0), QColor(0, 0, 255, 100));
    auto *proxy = new IInkProxy;
    red->setInkProxy(proxy);
    blue->setInkProxy(proxy);
    std::unique_ptr<IInkElement> ink(stroke({red, blue}));
    auto *piece = new IPolygonInkElement(QPolygonF(QRectF(2, 2, 3, 3)), nullptr);
    piece->setColor(Qt::green);
    ink->addToGroup(piece);
    ink->appendPiece(piece);
    ink->setKind(kind);
    ink->setThickness(4);
    ink->setPos(30, 40);

    std::unique_ptr<IElement> copy(ink->clone());
    auto *inkCopy = dynamic_cast<IInkElement *>(copy.get());
    QVERIFY(inkCopy);
    QVERIFY(inkCopy->id() != ink->id());
    QCOMPARE(inkCopy->pos(), QPointF(30, 40));
    QCOMPARE(inkCopy->kind(), kind);
    QCOMPARE(inkCopy->thickness(), 4.0);
    QCOMPARE(inkCopy->childItems().size(), segments);
    QCOMPARE(inkCopy->pieces().size(), pieces);
    QList<QColor> colours;
    QList<IInkProxy *> proxies;
    for (QGraphicsItem *child : inkCopy->childItems()) {
        auto *copied = static_cast<IPolygonInkElement *>(child);
        colours << copied->color();
        QCOMPARE(copied->inkElement(), inkCopy);
        QVERIFY(copied->inkProxy() && copied->inkProxy() != proxy);
        QCOMPARE(copied->inkProxy()->elements(), QList<IPolygonInkElement *>{copied});
        proxies << copied->inkProxy();
    }
    // With kind 2 the green piece comes third, so only the first two are compared.
    QCOMPARE(colours.mid(0, 2), (QList<QColor>{Qt::red, QColor(0, 0, 255, 100)}));
    // A set drops duplicates, so equal sizes mean that no two children share a proxy.
    QCOMPARE(QSet<IInkProxy *>(proxies.begin(), proxies.end()).size(), proxies.size());
    QCOMPARE(proxy->elements().size(), 2);
}

// A segment cloned outside a stroke must paint by itself. It runs along y 50 from x 20 to 180, so
// (100, 50) is its middle.
void TestInkElements::segmentCloneShows()
{
    IPolygonInkElement *source = segment(QPointF(20, 50), QPointF(180, 50), Qt::blue);
    std::unique_ptr<IElement> copy(source->clone());
    auto *piece = static_cast<IPolygonInkElement *>(copy.release());
    QCOMPARE(piece->color(), QColor(Qt::blue));
    const QImage image = elementrig::renderItem(piece);
    QCOMPARE(QColor(image.pixel(100, 50)), QColor(Qt::blue));
    delete piece;
    delete source;
}

// The pieces own their proxy jointly: deleting one takes it off the list, deleting the last
// deletes the proxy.
void TestInkElements::proxyLifetimes()
{
    bool gone = false;
    auto *proxy = new TrackedProxy(&gone);
    IPolygonInkElement *a = segment(QPointF(0, 0), QPointF(5, 0));
    IPolygonInkElement *b = segment(QPointF(5, 0), QPointF(9, 0));
    a->setInkProxy(proxy);
    b->setInkProxy(proxy);
    QCOMPARE(proxy->elements().size(), 2);
    delete a;
    QVERIFY(!gone);
    QCOMPARE(proxy->elements(), QList<IPolygonInkElement *>{b});
    delete b;
    QVERIFY(gone);

    // A stroke deletes its segments, and they their proxy.
    gone = false;
    auto *strokeProxy = new TrackedProxy(&gone);
    IPolygonInkElement *c = segment(QPointF(0, 0), QPointF(5, 0));
    c->setInkProxy(strokeProxy);
    delete stroke({c});
    QVERIFY(gone);
}

// Letting go of the old proxy before taking the new one would delete it here, as the piece is its
// only one. It must survive and list the piece once.
void TestInkElements::sameProxyAgainKeepsIt()
{
    bool gone = false;
    auto *proxy = new TrackedProxy(&gone);
    IPolygonInkElement *a = segment(QPointF(0, 0), QPointF(5, 0));
    a->setInkProxy(proxy);
    a->setInkProxy(proxy);
    QVERIFY(!gone);
    QCOMPARE(proxy->elements(), QList<IPolygonInkElement *>{a});
    // Moving to another proxy lets the lone one go.
    a->setInkProxy(new IInkProxy);
    QVERIFY(gone);
    delete a;
}

// The offset of (10, 10) puts the black segment at y 30 and the red one at x 110, where the pixels
// are picked. The scene owns the stroke from addItem() on, so the test does not delete it.
void TestInkElements::strokePaints()
{
    IInkElement *ink = stroke({segment(QPointF(20, 20), QPointF(100, 20), Qt::black),
                               segment(QPointF(100, 20), QPointF(100, 120), QColor(255, 0, 0))});
    ink->setPos(10, 10);
    QGraphicsScene scene;
    scene.addItem(ink);
    ink->setSelected(true);
    // While selected, the shape is the whole bounding rectangle, so this has to come before the
    // selection is cleared.
    QCOMPARE(ink->shape().boundingRect(), ink->boundingRect());
    const QImage image = elementrig::render(scene);
    QCOMPARE(QColor(image.pixel(70, 30)), QColor(Qt::black));
    QCOMPARE(QColor(image.pixel(110, 100)), QColor(Qt::red));
    // No selection outline around the group.
    QCOMPARE(QColor(image.pixel(30, 100)), QColor(Qt::white));
    const QRect dark = elementrig::darkBounds(image);
    QVERIFY(ink->sceneBoundingRect().adjusted(-1, -1, 1, 1).contains(QRectF(dark)));
    ink->setSelected(false);
    // The segments run along the top and the right side. (20, 90) is within the bounds but off the
    // ink, so the unselected stroke is not hit there.
    QVERIFY(!ink->shape().contains(QPointF(20, 90)));
    QVERIFY(ink->shape().contains(QPointF(50, 20)));
}

QTEST_MAIN(TestInkElements)
#include "tst_inkelements.moc"
