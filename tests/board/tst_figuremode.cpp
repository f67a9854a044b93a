/*
 * Drives the figure mode and the object eraser with simulated mouse input on a real board, then
 * checks the elements left on the slide. PictureRig builds the board with a picture on it, and
 * FigureRig adds the polygon mode and a chosen figure type. Presses and drags are given in view
 * coordinates and figures are compared in scene coordinates, so points pass through mapToScene or
 * mapFromScene. Signal spies count how often the slide announces added or removed elements.
 */
#include <QSignalSpy>
#include <QtTest>

#include "board/iboardenum.h"
#include "board/model/ifiguremode.h"
#include "board/model/iobjecterasemode.h"
#include "board/viewscalefactor.h"
#include "boardrig.h"
#include "elementrig.h"
#include "iglobals.h"

// Lets QVariant hold the pointer, and with it a QList of such pointers, which initTestCase
// registers.
Q_DECLARE_METATYPE(IElement *)

using boardrig::Rig;
using namespace KV_IBOARD_ENUM;

namespace {
// The drags given in view coordinates stay inside this size. The farthest point is (760, 480), in
// boardOfFigures.
const QSize kBoard(1000, 600);

// A board showing a picture, in the select mode.
struct PictureRig : Rig
{
    PictureRig() : Rig(IBoard::BoardKindVisualizer, kBoard, 1)
    {
        board->setVideoFrame(boardrig::quadrants(400, 300));
    }
};

struct FigureRig : PictureRig
{
    // The figure mode through its only requested id, then the type.
    explicit FigureRig(int figureType = FigureEquilateralTriangle)
    {
        // The mode comes first because choosing a mode can select a shape of its own. Setting the
        // type afterwards makes the requested one win.
        board->setMode(ModePolygon);
        mode()->setFigureType(figureType);
    }
    IFigureMode *mode() const { return board->modeManager()->figureMode(); }
    IBoardState *state() const { return board->boardState(); }
    QPointF scene(QPoint view) const { return board->mapToScene(view); }
    // Gives null unless the slide holds exactly one element and that element is a figure, so
    // callers check the result before using it.
    IFigureElement *only() const
    {
        const QList<IElement *> all = slide()->elements();
        return all.size() == 1 ? dynamic_cast<IFigureElement *>(all.first()) : nullptr;
    }
};

// Both images are brought to one pixel format first, since a difference in format alone could make
// equal pictures compare as different.
bool sameCursorImage(const QCursor &cursor, const QString &file)
{
    return cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32) ==
           QPixmap(file).toImage().convertToFormat(QImage::Format_ARGB32);
}

// A positive d grows the rectangle by d on every side and a negative one shrinks it. The triangle
// test uses both to hold a box between two limits.
QRectF near(const QRectF &r, double d)
{
    return r.adjusted(-d, -d, d, d);
}
} // namespace

// Every test builds its own rig on the stack, so each row starts with a fresh board and slide. The
// global scale alone is shared, and it is set once before the first test.
class TestFigureMode : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void clickLeavesNothing_data();
    void clickLeavesNothing();
    void modeIdsChooseShapes_data();
    void modeIdsChooseShapes();
    void triangleDraggedUpIsMirrored();
    void parallelogramMirrorsOnlyToTheLeft_data();
    void parallelogramMirrorsOnlyToTheLeft();
    void cubeDraggedUpLeftIsNormalised();
    void polygonDraggedLeft();
    void lineBackToItsStartIsRemoved();
    void stateAtThePress();
    void cursors_data();
    void cursors();
    void boardOfFigures();
    void eraserClickTakesWholeStroke_data();
    void eraserClickTakesWholeStroke();
    void eraserLasso();
    void eraserClickOnNothing();
};

void TestFigureMode::initTestCase()
{
    // A global that outlives the rigs, so it is fixed here before any board is built.
    g_scale = 1.0;
    qRegisterMetaType<QList<IElement *>>();
}

void TestFigureMode::clickLeavesNothing_data()
{
    QTest::addColumn<int>("type");
    // newRow copies the name, so the temporary string may go away after the call.
    for (int type = 1; type <= 32; ++type)
        QTest::newRow(qPrintable(QString::number(type))) << type;
}

void TestFigureMode::clickLeavesNothing()
{
    QFETCH(int, type);
    FigureRig rig(type);
    // Counts all items and not just elements, so a helper item left behind by the mode would show
    // even with an empty element list.
    const int items = rig.slide()->items().size();
    QSignalSpy removed(rig.slide(), &ISlide::sgElementsRemovedEvent);
    rig.press(QPoint(300, 300));
    rig.release(QPoint(300, 300));
    QVERIFY(rig.slide()->elements().isEmpty());
    QCOMPARE(rig.slide()->items().size(), items);
    QVERIFY(!rig.mode()->currentFigure());
    // With these four types a click gives no removal signal. For the others the press places a
    // figure and the release takes it out again, which is announced once.
    const bool shape = type != 11 && type != 12 && type != 16 && type != 27;
    QCOMPARE(removed.count(), shape ? 1 : 0);
}

// Mode ids and figure types are numbered separately: mode 31 draws a star here, while type 31 is
// the ball in cursors_data.
void TestFigureMode::modeIdsChooseShapes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("type");
    // Every line reports the plain line's shape.
    QTest::addColumn<int>("shape");
    QTest::newRow("13 dots") << 13 << int(FigureDotLine) << int(FigureSolidLine);
    QTest::newRow("19 double arrow") << 19 << int(FigureDoubleArrowLine) << int(FigureSolidLine);
    QTest::newRow("25 parallelogram") << 25 << int(FigureParallelogram) << int(FigureParallelogram);
    QTest::newRow("27 triangle") << 27 << int(FigureEquilateralTriangle) << int(FigureEquilateralTriangle);
    QTest::newRow("30 octagon") << 30 << int(FigureOctagon) << int(FigureOctagon);
    QTest::newRow("31 star") << 31 << int(FigureStar) << int(FigureStar);
    QTest::newRow("32 wave") << 32 << int(FigureWaveLine) << int(FigureWaveLine);
    QTest::newRow("34 cube") << 34 << int(FigureCube) << int(FigureCube);
    QTest::newRow("41 ball") << 41 << int(FigureBall) << int(FigureBall);
}

void TestFigureMode::modeIdsChooseShapes()
{
    QFETCH(int, mode);
    QFETCH(int, type);
    QFETCH(int, shape);
    // The plain picture rig is used because FigureRig would set a type itself and hide what the
    // mode id chooses.
    PictureRig rig;
    rig.board->setMode(mode);
    QSignalSpy added(rig.slide(), &ISlide::sgElementsAddedEvent);
    rig.drag(QPoint(200, 200), QPoint(330, 290));
    QCOMPARE(rig.slide()->elements().size(), 1);
    auto *figure = dynamic_cast<IFigureElement *>(rig.slide()->elements().first());
    QVERIFY(figure);
    // The type is read from the mode, as the figure cannot tell line styles apart: the dotted line
    // row expects FigureDotLine here but FigureSolidLine as the shape.
    QCOMPARE(rig.board->modeManager()->figureMode()->figureType(), type);
    QCOMPARE(figure->property(FigureShape).toInt(), shape);
    // Placed silently at the press, announced once at the release.
    QCOMPARE(added.count(), 1);
    QVERIFY(figure->scene() == rig.slide());
}

// The drag goes 120 pixels right and 150 up, so only the vertical direction is reversed: m22
// becomes -1 and m11 stays 1.
void TestFigureMode::triangleDraggedUpIsMirrored()
{
    FigureRig rig(FigureIsoscelesTriangle);
    const QPoint from(400, 400), to(520, 250);
    rig.drag(from, to);
    IFigureElement *triangle = rig.only();
    QVERIFY(triangle);
    // Dragging upwards gives a rectangle of negative height. normalized() turns it into the box
    // that the figure reports.
    const QRectF drawn = QRectF(rig.scene(from), rig.scene(to)).normalized();
    QCOMPARE(triangle->rect(), drawn);
    QCOMPARE(triangle->transform().m22(), -1.0);
    QCOMPARE(triangle->transform().m11(), 1.0);
    // Its box stays where the drag drew it; the apex is now at the bottom.
    QVERIFY(near(drawn, 3).contains(triangle->sceneBoundingRect()));
    // The check above would also accept a figure that is far too small. This one demands that the
    // box comes within 3 units of every edge.
    QVERIFY(drawn.contains(near(triangle->sceneBoundingRect(), -3)));
    // In the figure's own coordinates the apex is at the middle of the top edge. After mirroring,
    // that point must land on the bottom edge of the drawn box.
    const QPointF apex = triangle->mapToScene(QPointF(int(drawn.width()) / 2, 0));
    QVERIFY(qAbs(apex.y() - drawn.bottom()) < 1.5);
}

// Both drags start at (400, 300) and go down by 120, so the rows differ in horizontal direction:
// 150 to the left or 120 to the right.
void TestFigureMode::parallelogramMirrorsOnlyToTheLeft_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<bool>("mirrored");
    QTest::newRow("left") << QPoint(250, 420) << true;
    QTest::newRow("right and down") << QPoint(520, 420) << false;
}

void TestFigureMode::parallelogramMirrorsOnlyToTheLeft()
{
    QFETCH(QPoint, to);
    QFETCH(bool, mirrored);
    FigureRig rig(FigureParallelogram);
    const QPoint from(400, 300);
    rig.drag(from, to);
    IFigureElement *figure = rig.only();
    QVERIFY(figure);
    const QRectF drawn = QRectF(rig.scene(from), rig.scene(to)).normalized();
    QCOMPARE(figure->rect(), drawn);
    QCOMPARE(figure->transform().m11(), mirrored ? -1.0 : 1.0);
    QVERIFY(near(drawn, 3).contains(figure->sceneBoundingRect()));
    // The top edge starts at the left unless mirrored.
    const QPointF topStart = figure->mapToScene(QPointF(0, 0));
    // With m11 at -1 the local origin lies on the right edge, so the expected x switches sides
    // along with the flag.
    QVERIFY(qAbs(topStart.x() - (mirrored ? drawn.right() : drawn.left())) < 1.5);
}

// A cube dragged backwards is not mirrored like the triangle. Its box is put in order and its
// matrix stays the identity.
void TestFigureMode::cubeDraggedUpLeftIsNormalised()
{
    FigureRig rig(FigureCube);
    const QPoint from(500, 400), to(380, 300);
    rig.drag(from, to);
    IFigureElement *cube = rig.only();
    QVERIFY(cube);
    // The drag ends at the top left, so building the rectangle from end to start gives a normal
    // one at once.
    const QRectF drawn = QRectF(rig.scene(to), rig.scene(from));
    QCOMPARE(cube->rect(), drawn);
    // rect() is in scene coordinates, and the item sits at its top left corner, so drawing
    // coordinates inside the item start at (0, 0).
    QCOMPARE(cube->pos(), drawn.topLeft());
    QVERIFY(cube->transform().isIdentity());
    // White with alpha 0: with no background colour set by the test, the inside is fully
    // transparent.
    QCOMPARE(cube->fillColor(), QColor(255, 255, 255, 0));
}

void TestFigureMode::polygonDraggedLeft()
{
    FigureRig rig(FigurePentagon);
    // The mode already knows the number of corners from the type, before anything is drawn. The
    // finished figure must have the same number.
    QCOMPARE(rig.mode()->vertexCount(), 5);
    rig.drag(QPoint(400, 300), QPoint(300, 380));
    auto *polygon = dynamic_cast<IVerticsPolygonFigureElement *>(rig.only());
    QVERIFY(polygon);
    QCOMPARE(polygon->vertexCount(), 5);
    QCOMPARE(polygon->transform().m11(), -1.0);
    // Mirroring must happen within the drawn box. Flipped about the press point instead, the
    // pentagon would appear to the right of it.
    QVERIFY(polygon->sceneBoundingRect().right() <= rig.scene(QPoint(400, 300)).x() + 4);
}

// The pointer travels far from the start and comes back. The end point alone decides, so the line
// is dropped as after a plain click and one removal is announced.
void TestFigureMode::lineBackToItsStartIsRemoved()
{
    FigureRig rig(FigureDoubleArrowLine);
    QSignalSpy removed(rig.slide(), &ISlide::sgElementsRemovedEvent);
    rig.press(QPoint(300, 300));
    rig.move(QPoint(380, 340));
    rig.move(QPoint(420, 300));
    rig.move(QPoint(300, 300));
    rig.release(QPoint(300, 300));
    QVERIFY(rig.slide()->elements().isEmpty());
    QCOMPARE(removed.count(), 1);

    // A real line keeps its markers and snaps its end.
    rig.drag(QPoint(300, 300), QPoint(400, 201));
    auto *line = dynamic_cast<ILineFigureElement *>(rig.only());
    QVERIFY(line);
    QCOMPARE(line->startMarker(), int(ILineFigureElement::MarkerArrow));
    QCOMPARE(line->endMarker(), int(ILineFigureElement::MarkerArrow));
    // The drag goes 100 right and 99 up, an angle of about 44.7 degrees, and must be snapped to
    // exactly 45. QLineF measures counter-clockwise, so up and to the right is positive.
    QVERIFY(qAbs(QLineF(line->startPoint(), line->endPoint()).angle() - 45) < 1e-9);
}

// Colours and thickness are taken over at the press. The board state can change during the drag
// without altering the figure in progress.
void TestFigureMode::stateAtThePress()
{
    FigureRig rig(FigureStar);
    rig.state()->setInkColor(QColor(10, 120, 200));
    rig.state()->setFigureBackgroundColor(QColor(250, 200, 0));
    rig.state()->setFigureThickness(7);
    rig.press(QPoint(300, 300));
    rig.move(QPoint(350, 340));
    // Changes during the drag do not reach the figure being drawn.
    rig.state()->setFigureThickness(12);
    rig.state()->setInkColor(Qt::black);
    rig.move(QPoint(400, 380));
    rig.release(QPoint(400, 380));
    IFigureElement *star = rig.only();
    QVERIFY(star);
    QCOMPARE(star->penColor(), QColor(10, 120, 200));
    QCOMPARE(star->fillColor(), QColor(250, 200, 0));
    QCOMPARE(star->penWidth(), 7.0);
    // A figure thickness of 0 or 1 draws 2 wide.
    rig.state()->setFigureThickness(0);
    rig.drag(QPoint(500, 300), QPoint(560, 360));
    // only() would return null here, as the slide now holds two figures. The new one is last in
    // the list.
    auto *second = dynamic_cast<IFigureElement *>(rig.slide()->elements().last());
    QCOMPARE(second->penWidth(), 2.0);
}

// An empty image name stands for no change: the cursor that was there before must remain.
void TestFigureMode::cursors_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("image");
    QTest::newRow("19 keeps the cursor") << 19 << QString();
    QTest::newRow("16 keeps the cursor") << 16 << QString();
    QTest::newRow("20 pentagon") << 20 << ":/cursors/cursors/fe_2d_pentagon.png";
    QTest::newRow("3 dashes") << 3 << ":/cursors/cursors/fe_line_dashline.png";
    QTest::newRow("32 wave") << 32 << ":/cursors/cursors/fe_line_line.png";
    QTest::newRow("31 ball") << 31 << ":/cursors/cursors/fe_3d_ball.png";
    QTest::newRow("29 hemisphere") << 29 << ":/cursors/cursors/fe_3d_hemispheres.png";
}

void TestFigureMode::cursors()
{
    QFETCH(int, type);
    QFETCH(QString, image);
    FigureRig rig;
    // The star image is expected by none of the rows, so a cursor left unchanged cannot be
    // mistaken for one that was set.
    const QString before = ":/cursors/cursors/fe_2d_star.png";
    rig.board->setViewCursorImage(before);
    // The type goes in before activate(), so the cursor is checked for a mode entered with that
    // type.
    rig.mode()->setFigureType(type);
    rig.mode()->activate();
    QVERIFY(sameCursorImage(rig.viewport()->cursor(), image.isEmpty() ? before : image));
}

void TestFigureMode::boardOfFigures()
{
    FigureRig rig;
    rig.state()->setInkColor(QColor(20, 40, 160));
    rig.state()->setFigureBackgroundColor(QColor(250, 220, 120));
    rig.state()->setFigureThickness(3);
    const int types[] = {FigureDoubleArrowLine, FigureWaveLine, FigureStar,
                         FigureHexagon,         FigureCube,     FigureCone,
                         FigureCylinder,        FigureBall};
    int i = 0;
    for (int type : types) {
        rig.mode()->setFigureType(type);
        // Places the figures in two rows of four. Number 5 gets column 1 and row 1, so its corner
        // is at (220, 320). Cells are 190 by 260 and figures 160 by 160, which keeps them apart.
        const QPoint at(30 + (i % 4) * 190, 60 + (i / 4) * 260);
        // Half of them dragged up and to the left.
        const QPoint end = i % 2 ? at + QPoint(160, 160) : at;
        const QPoint start = i % 2 ? at : at + QPoint(160, 160);
        rig.drag(start, end);
        ++i;
    }
    QCOMPARE(rig.slide()->elements().size(), 8);
    boardrig::screenshot(&rig.host, "figures-on-board");
    // A figure that collapsed while being dragged backwards would still count as an element, so
    // the width is checked too. The message gives the shape number.
    for (IElement *e : rig.slide()->elements())
        QVERIFY2(dynamic_cast<QGraphicsItem *>(e)->sceneBoundingRect().width() > 50,
                 qPrintable(e->property(FigureShape).toString()));
}

void TestFigureMode::eraserClickTakesWholeStroke_data()
{
    QTest::addColumn<int>("turn");
    QTest::newRow("upright") << 0;
    QTest::newRow("turned by 90") << 90;
}

void TestFigureMode::eraserClickTakesWholeStroke()
{
    QFETCH(int, turn);
    PictureRig rig;
    rig.board->rotateView(turn);
    // Two segments meet at (200, 100). The click hits the middle of the second one, and the first
    // must disappear with it.
    IInkElement *ink = elementrig::stroke({elementrig::segment(QPointF(100, 100), QPointF(200, 100)),
                                           elementrig::segment(QPointF(200, 100), QPointF(200, 200))});
    rig.slide()->addElement(ink, false);
    rig.board->setMode(ModeObjectErase);
    QVERIFY(sameCursorImage(rig.viewport()->cursor(), ":/cursors/cursors/eraser.png"));
    // Mapping through the board takes the turn into account, so the press hits the same spot of
    // the stroke in both rows.
    const QPoint onSecond = rig.board->mapFromScene(QPointF(200, 150));
    rig.press(onSecond);
    IObjectEraseMode *eraser = rig.board->modeManager()->objectEraseMode();
    // The track exists only while the button is down: it is visible after the press and gone after
    // the release.
    QVERIFY(eraser->trackItem() && eraser->trackItem()->isVisible());
    // The track keeps its width on the screen at any zoom and turn.
    QCOMPARE(eraser->trackItem()->pen().widthF(), 3.5 / viewScaleFactor(rig.board));
    QCOMPARE(eraser->trackItem()->pen().color(), QColor(255, 0, 0));
    rig.release(onSecond);
    QVERIFY(rig.slide()->elements().isEmpty());
    QVERIFY(!ink->scene());
    QVERIFY(!eraser->trackItem());
    // Erasing takes the stroke out of the scene but does not delete it, so the test frees it.
    delete ink;
}

void TestFigureMode::eraserLasso()
{
    PictureRig rig;
    auto *cube = new ICubeFigureElement(nullptr);
    cube->setRect(QRectF(150, 150, 60, 60));
    auto *star = new IStarFigureElement(nullptr);
    star->setRect(QRectF(250, 160, 50, 50));
    auto *locked = new ICircleFigureElement(nullptr);
    locked->setRect(QRectF(200, 230, 30, 30));
    auto *outside = new IRectangleFigureElement(nullptr);
    outside->setRect(QRectF(500, 400, 40, 40));
    for (IElement *e : QList<IElement *>{cube, star, locked, outside})
        rig.slide()->addElement(e, false);
    // The circle lies inside the loop like the cube and the star, so its lock is the only reason
    // for it to stay.
    locked->setLocked(true);

    rig.board->setMode(ModeObjectErase);
    // A loop around the first three, touching none of them.
    const QList<QPointF> loop = {{120, 120}, {340, 120}, {340, 300}, {120, 300}, {121, 125}};
    rig.press(rig.board->mapFromScene(loop.first()));
    // The first point was already used for the press, so the moves start with the second.
    for (const QPointF &p : loop.mid(1))
        rig.move(rig.board->mapFromScene(p));
    rig.release(rig.board->mapFromScene(loop.last()));
    const QList<IElement *> left = rig.slide()->elements();
    QCOMPARE(left.size(), 2);
    QVERIFY(left.contains(locked) && left.contains(outside));
    // The two erased figures no longer belong to the slide and are freed here. The other two are
    // still on it and are left alone.
    delete cube;
    delete star;
}

void TestFigureMode::eraserClickOnNothing()
{
    PictureRig rig;
    auto *cube = new ICubeFigureElement(nullptr);
    cube->setRect(QRectF(150, 150, 60, 60));
    rig.slide()->addElement(cube, false);
    rig.board->setMode(ModeObjectErase);
    QSignalSpy removed(rig.slide(), &ISlide::sgElementsRemovedEvent);
    // The cube ends at (210, 210), so this point is well clear of it.
    const QPoint empty = rig.board->mapFromScene(QPointF(400, 250));
    rig.press(empty);
    rig.release(empty);
    QCOMPARE(rig.slide()->elements().size(), 1);
    // Unlike a click in the figure mode, which places and removes a figure, a click that hits
    // nothing must not announce a removal.
    QCOMPARE(removed.count(), 0);
}

// Sets up the application object first, as the board's widgets and cursors cannot exist without
// one.
QTEST_MAIN(TestFigureMode)
#include "tst_figuremode.moc"
