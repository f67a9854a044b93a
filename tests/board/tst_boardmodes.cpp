/*
 * Checks the drawing, erasing and selecting modes by what they leave on the slide, in the frames
 * and in the cursor. Each test builds a DrawingRig, a board that already shows a picture, sends it
 * presses, moves and releases in view pixels and then inspects the elements created or removed.
 * Ink colour, thickness, opacity and eraser size go through the board state, which the modes read.
 * The global fade-out switch is shared by all tests and reset before each of them.
 */
#include <QSignalSpy>
#include <QtTest>

#include "board/iboardenum.h"
#include "board/item/icommontextelementframe.h"
#include "board/item/ielementframe.h"
#include "board/item/ipictureelemnt.h"
#include "board/item/isceneelementframe.h"
#include "board/item/itextelement.h"
#include "board/model/ifigurepathmode.h"
#include "board/model/ipencilpathmode.h"
#include "board/model/iselectorpathmode.h"
#include "board/path/icirclepathelement.h"
#include "board/path/iellipsepathelement.h"
#include "board/path/iisoscelestrianglepathelement.h"
#include "board/path/ilinepathelement.h"
#include "board/path/ipathrenderwidget.h"
#include "board/path/ipencilpathelement.h"
#include "board/path/irectanglepathelement.h"
#include "board/viewscalefactor.h"
#include "boardrig.h"
#include "iglobals.h"

using boardrig::Rig;
using namespace KV_IBOARD_ENUM;

namespace {
// A 4:3 picture on a 1000 x 600 board: the picture covers x 0 .. 800.
const QSize kBoard(1000, 600);

// Picks elements by dynamic_cast, so classes derived from T are found too, and the slide's order
// is kept. The list holds the slide's own pointers: they are good only while the elements exist.
template <class T>
QList<T *> elementsOf(ISlide *slide)
{
    QList<T *> found;
    for (IElement *e : slide->elements())
        if (auto *t = dynamic_cast<T *>(e))
            found << t;
    return found;
}

// Sets the picture in the constructor because the modes get input only on the picture for the
// default kind. Until a test zooms, one view pixel is one scene unit, which lets the tests compare
// pixel positions with scene rectangles directly.
struct DrawingRig : Rig
{
    explicit DrawingRig(int mode, int kind = IBoard::BoardKindVisualizer) : Rig(kind, kBoard, mode)
    {
        board->setVideoFrame(boardrig::quadrants(400, 300));
    }
    IBoardState *state() const { return board->boardState(); }
    IPencilPathMode *pen() const { return board->modeManager()->pencilPathMode(); }
};

} // namespace

class TestBoardModes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void penStrokeBecomesOneElement();
    void penClickIsADot();
    void penSecondPressIgnored();
    void penCursorFollowsInk();
    void fadingPenRemovesStrokes();
    void eraserDeletesStrokeInItsSpot();
    void eraserKeepsSizeOnScreen();
    void eraserLeavesTexts();
    void eraserCursorFollowsSize();
    void figureDrags_data();
    void figureDrags();
    void circleCutAtPictureEdge_data();
    void circleCutAtPictureEdge();
    void figureClick_data();
    void figureClick();
    void selectorFramesText();
    void selectorHidesFrames();
    void selectorFramesPicture();
    void selectorReleaseWithoutPress();
    void leavingSelectHidesFrames();
};

void TestBoardModes::initTestCase()
{
    g_scale = 1.0;
}

// Runs before each test. Without the reset, the fading switched on by fadingPenRemovesStrokes()
// would stay on and take strokes away from later tests.
void TestBoardModes::init()
{
    g_inkFadeOut = false;
}

void TestBoardModes::penStrokeBecomesOneElement()
{
    DrawingRig rig(ModePen);
    rig.state()->setInkColor(Qt::blue);
    rig.state()->setInkThickness(6);
    rig.state()->setInkOpacity(128);
    // The first point is pressed, the middle two are moves and the last one is the release. All
    // four must turn up in the finished stroke, so the release point counts as well.
    const QList<QPoint> track{{100, 100}, {140, 120}, {180, 150}, {220, 150}};
    rig.press(track.first());
    for (int i = 1; i < track.size() - 1; ++i)
        rig.move(track.at(i));
    // Mid-drag the live layer shows the ink at the layer's opacity.
    IPathRenderWidget *layer = rig.pen()->layer();
    QVERIFY(layer->isVisible());
    // The opacity sits on the layer as a whole, 128 of 255, while the ink is painted in the plain
    // colour. The comparison of the pixel ignores its alpha, as QColor built from a pixel value is
    // opaque.
    QCOMPARE(layer->opacity(), 128 / 255.0);
    QCOMPARE(QColor(layer->image().pixel(140, 120)), QColor(Qt::blue));
    // The element is made only on release; during the drag the ink exists on the layer alone.
    QVERIFY(rig.slide()->elements().isEmpty());
    boardrig::screenshot(&rig.host, "pen-mid-stroke");
    rig.release(track.last());

    QVERIFY(!layer->isVisible());
    // Hiding the layer is not enough: its image must be cleared too, or the old ink would show up
    // again with the next stroke.
    QCOMPARE(qAlpha(layer->image().pixel(140, 120)), 0);
    const auto strokes = elementsOf<IPencilPathElement>(rig.slide());
    QCOMPARE(strokes.size(), 1);
    IPencilPathElement *e = strokes.first();
    QVector<QPointF> expected;
    for (const QPoint &p : track)
        expected << rig.board->mapToScene(p);
    // The stroke is stored in scene coordinates, so the expected points are mapped from the view.
    QCOMPARE(e->strokePoints(), expected);
    QCOMPARE(e->color(), QColor(Qt::blue));
    QCOMPARE(e->alpha(), 128);
    QCOMPARE(e->width(), 6);
    QVERIFY(!e->isDot());
    QVERIFY(e->region().contains(QPoint(140, 120)));
    boardrig::screenshot(&rig.host, "pen-stroke");
}

void TestBoardModes::penClickIsADot()
{
    DrawingRig rig(ModePen);
    rig.press(QPoint(300, 300));
    rig.release(QPoint(300, 300));
    const auto strokes = elementsOf<IPencilPathElement>(rig.slide());
    QCOMPARE(strokes.size(), 1);
    QVERIFY(strokes.first()->isDot());
    // A click still stores two points, press and release at the same place; isDot() is what tells
    // it from a line.
    QCOMPARE(strokes.first()->strokePoints().size(), 2);
}

void TestBoardModes::penSecondPressIgnored()
{
    DrawingRig rig(ModePen);
    rig.press(QPoint(100, 100));
    rig.press(QPoint(400, 400));
    rig.move(QPoint(120, 100));
    rig.release(QPoint(140, 100));
    const auto strokes = elementsOf<IPencilPathElement>(rig.slide());
    QCOMPARE(strokes.size(), 1);
    QCOMPARE(strokes.first()->strokePoints().first(), rig.board->mapToScene(QPoint(100, 100)));
    // The three points are (100,100), (120,100) and (140,100). The second press at (400,400)
    // neither restarts the stroke nor adds a point to it.
    QCOMPARE(strokes.first()->strokePoints().size(), 3);
}

void TestBoardModes::penCursorFollowsInk()
{
    DrawingRig rig(ModePen);
    // Reads the cursor afresh on each call, so the same check can be repeated after a change of
    // ink or mode. It returns the hot spot and the hue of the strongest colour in the image.
    auto hotSpotAndTint = [&rig]() {
        const QCursor c = rig.viewport()->cursor();
        const QImage image = c.pixmap().toImage();
        // The pencil body: the most saturated pixel.
        QColor body;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                // The alpha limit keeps the half-transparent pixels at the edges out of the
                // search.
                if (p.alpha() > 200 && p.hslSaturation() > body.hslSaturation())
                    body = p;
            }
        return qMakePair(c.hotSpot(), body.hslHue());
    };
    QCOMPARE(hotSpotAndTint().first, QPoint(4, 16));
    QCOMPARE(hotSpotAndTint().second, 0); // red ink
    rig.state()->setInkColor(Qt::green);
    // Pure red, green and blue have the hues 0, 120 and 240. The cursor must change at once while
    // the pen is active.
    QCOMPARE(hotSpotAndTint().second, 120);
    rig.board->setMode(ModeSelect);
    QCOMPARE(rig.pen()->cursor().shape(), Qt::ArrowCursor);
    // The colour changes while the pen is not in use; the pen must pick it up when it is selected
    // again.
    rig.state()->setInkColor(Qt::blue);
    rig.board->setMode(ModePen);
    QCOMPARE(hotSpotAndTint().second, 240);
}

// With the fading pen each stroke leaves 3 s after it was drawn, also when
// the eraser took it already.
void TestBoardModes::fadingPenRemovesStrokes()
{
    DrawingRig rig(ModePen);
    g_inkFadeOut = true;
    rig.drag(QPoint(130, 100), QPoint(170, 100));
    rig.drag(QPoint(130, 300), QPoint(170, 300));
    QCOMPARE(rig.slide()->elements().size(), 2);
    // Created after both strokes, so it counts only removals.
    QSignalSpy removed(rig.slide(), &ISlide::sgElementsRemovedEvent);
    QElapsedTimer clock;
    clock.start();
    // The first stroke is erased by hand before its time.
    rig.board->setMode(ModePathErase);
    // The stroke runs from x 130 to 170 at y 100. The eraser starts out 100 x 100, so at (150,100)
    // it covers x 100 to 200 and takes the whole stroke, while the one at y 300 is out of reach.
    rig.press(QPoint(150, 100));
    rig.release(QPoint(150, 100));
    rig.board->setMode(ModePen);
    QCOMPARE(rig.slide()->elements().size(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(rig.slide()->elements().isEmpty(), kvtest::kConditionWaitMs);
    // The clock starts after the strokes were drawn, so it reads a little less than their full 3
    // s; the limit of 2500 ms leaves room for that.
    QVERIFY(clock.elapsed() >= 2500);
    // One removal by the eraser and one by the fading. The first stroke's time runs out before the
    // second's, and it must not announce a stroke that is already gone once more.
    QCOMPARE(removed.count(), 2);
}

void TestBoardModes::eraserDeletesStrokeInItsSpot()
{
    DrawingRig rig(ModePen);
    rig.state()->setInkThickness(5);
    rig.drag(QPoint(300, 300), QPoint(310, 305));
    rig.drag(QPoint(500, 100), QPoint(700, 100));
    QCOMPARE(rig.slide()->elements().size(), 2);
    rig.board->setMode(ModePathErase);
    // Around (305,302) this size covers x 255 to 355 and y 252 to 352, all of the short stroke.
    // The long one at y 100 lies outside and must keep an empty erase region.
    rig.state()->setPointEraserSize(QSizeF(100, 100));
    rig.press(QPoint(305, 302));
    rig.release(QPoint(305, 302));
    const auto left = elementsOf<IPencilPathElement>(rig.slide());
    QCOMPARE(left.size(), 1);
    QCOMPARE(left.first()->strokePoints().first(), rig.board->mapToScene(QPoint(500, 100)));
    QVERIFY(left.first()->eraseRegion().isEmpty());
}

// At view scale 2.0 an eraser 40 pixels wide takes 20 scene units.
void TestBoardModes::eraserKeepsSizeOnScreen()
{
    DrawingRig rig(ModePen);
    rig.state()->setInkThickness(4);
    rig.drag(QPoint(50, 300), QPoint(750, 300), 10);
    rig.board->zoom(2.0, true);
    QCOMPARE(viewScaleFactor(rig.board), 2.0);
    rig.board->setMode(ModePathErase);
    rig.state()->setPointEraserSize(QSizeF(40, 40));
    // Mapped after the zoom, because the view position of a scene point depends on it.
    const QPoint at = rig.board->mapFromScene(QPointF(400, 300));
    rig.press(at);
    rig.release(at);
    auto *stroke = elementsOf<IPencilPathElement>(rig.slide()).first();
    const QRect erased = stroke->eraseRegion().boundingRect();
    // A stroke that is only partly covered stays on the slide and records the gap as an erase
    // region, here about x 390 to 410. One unit of slack allows for rounding to whole pixels.
    QVERIFY2(qAbs(erased.width() - 20) <= 1 && qAbs(erased.center().x() - 400) <= 1,
             qPrintable(QString("%1 %2").arg(erased.x()).arg(erased.width())));
}

void TestBoardModes::eraserLeavesTexts()
{
    DrawingRig rig(ModePathErase);
    auto *text = new ITextElement("stay");
    text->setPos(280, 280);
    rig.slide()->addElement(text, false);
    rig.drag(QPoint(250, 290), QPoint(350, 300));
    // Comparing pointers shows that it is the same text object, not a copy put in its place.
    QCOMPARE(rig.slide()->elements(), QList<IElement *>{text});
    QCOMPARE(text->toPlainText(), QString("stay"));
}

void TestBoardModes::eraserCursorFollowsSize()
{
    DrawingRig rig(ModePathErase);
    QCOMPARE(rig.viewport()->cursor().pixmap().size(), QSize(100, 100));
    QCOMPARE(rig.viewport()->cursor().hotSpot(), QPoint(50, 50));
    rig.state()->setPointEraserSize(QSizeF(60, 60));
    QCOMPARE(rig.viewport()->cursor().pixmap().size(), QSize(60, 60));
    // The hot spot must stay in the middle of the cursor, half of its size, so that the square
    // drawn matches the area around the mouse.
    QCOMPARE(rig.viewport()->cursor().hotSpot(), QPoint(30, 30));
}

void TestBoardModes::figureDrags_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRectF>("rect");
    // The drag is 60 wide and 20 high; a circle takes the larger distance for both sides, hence 60
    // x 60. To the left it spans x 40 to 100, still starting at y 100 and growing downwards.
    QTest::newRow("circle down right")
        << int(ModeCircle) << QPoint(100, 100) << QPoint(160, 120) << QRectF(100, 100, 60, 60);
    QTest::newRow("circle down left, normalised")
        << int(ModeCircle) << QPoint(100, 100) << QPoint(40, 120) << QRectF(40, 100, 60, 60);
    QTest::newRow("ellipse up left, normalised")
        << int(ModeEllipse) << QPoint(300, 300) << QPoint(200, 250) << QRectF(200, 250, 100, 50);
    QTest::newRow("rectangle up right")
        << int(ModeRectangle) << QPoint(300, 300) << QPoint(400, 250) << QRectF(300, 250, 100, 50);
    // The height stays negative when the drag goes up. A normalised rectangle would start at
    // (300,200) and no longer tell an upward drag from a downward one.
    QTest::newRow("triangle up keeps its inverted rectangle")
        << int(ModeTriangle) << QPoint(300, 300) << QPoint(400, 200) << QRectF(300, 300, 100, -100);
}

void TestBoardModes::figureDrags()
{
    QFETCH(int, mode);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRectF, rect);
    DrawingRig rig(mode);
    rig.drag(from, to);
    QCOMPARE(rig.slide()->elements().size(), 1);
    // The cast holds for circle, ellipse, rectangle and triangle alike, which gives one way to
    // read the rectangle of each of them.
    auto *shape = dynamic_cast<ICirclePathElement *>(rig.slide()->elements().first());
    QVERIFY(shape);
    QCOMPARE(shape->rect(), rect);
    QVERIFY(shape->eraseRegion().isEmpty());
    // No ink is set in this test, so these are the starting colour and thickness.
    QCOMPARE(shape->color(), QColor(Qt::red));
    QCOMPARE(shape->width(), 5);
}

void TestBoardModes::circleCutAtPictureEdge_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("cut");
    QTest::newRow("circle") << int(ModeCircle) << true;
    QTest::newRow("ellipse") << int(ModeEllipse) << false;
    QTest::newRow("rectangle") << int(ModeRectangle) << false;
}

// The picture ends at x 800: a circle across it loses the outside part. (A
// board of a kind without the picture test lets the drag leave the picture.)
void TestBoardModes::circleCutAtPictureEdge()
{
    QFETCH(int, mode);
    QFETCH(bool, cut);
    DrawingRig rig(mode, 7);
    // The drag is 200 wide and 80 high, so the circle covers x 700 to 900 and y 300 to 500. The
    // ellipse and the rectangle keep the height of 80, yet all three reach past x 800.
    rig.drag(QPoint(700, 300), QPoint(900, 380));
    auto *shape = dynamic_cast<ICirclePathElement *>(rig.slide()->elements().first());
    const QRectF r = shape->rect();
    QVERIFY(r.right() > 800);
    QCOMPARE(!shape->eraseRegion().isEmpty(), cut);
    if (cut) {
        QVERIFY(shape->eraseRegion().boundingRect().left() >= 800);
        // The circle's rightmost point, (900,400), lies within the cut, so the cut reaches right
        // to the outer edge of the shape.
        QVERIFY(shape->eraseRegion().contains(QPoint(int(r.right()), int(r.center().y()))));
    }
    boardrig::screenshot(&rig.host, QString("cut-%1").arg(QTest::currentDataTag()));
}

void TestBoardModes::figureClick_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("left");
    QTest::newRow("line: no line") << int(ModeLine) << 0;
    QTest::newRow("arrow: no arrow") << int(ModeArrowLine) << 0;
    QTest::newRow("circle: a circle of size zero") << int(ModeCircle) << 1;
}

void TestBoardModes::figureClick()
{
    QFETCH(int, mode);
    QFETCH(int, left);
    DrawingRig rig(mode);
    QSignalSpy removed(rig.slide(), &ISlide::sgElementsRemovedEvent);
    rig.press(QPoint(200, 200));
    rig.release(QPoint(200, 200));
    QCOMPARE(rig.slide()->elements().size(), left);
    // The line and the arrow are removed again with one signal when the click gives them no
    // length, whereas the circle stays and nothing is removed: 1 - 0 and 1 - 1.
    QCOMPARE(removed.count(), 1 - left);
}

// A first click frames a text without editing; a second click on the framed
// text starts editing.
void TestBoardModes::selectorFramesText()
{
    DrawingRig rig(ModeSelect);
    auto *text = new ITextElement("framed text");
    text->setPos(200, 200);
    rig.slide()->addElement(text, false);
    ISceneElementFrame *frame = rig.board->textElementFrame();
    const QPoint on = rig.board->mapFromScene(text->sceneBoundingRect().center());
    rig.press(on);
    rig.release(on);
    QCOMPARE(frame->item(), text);
    QVERIFY(frame->isFrameVisible());
    QVERIFY(!frame->isTextEditing());
    QVERIFY(dynamic_cast<ICommonTextElementFrame *>(frame)->isSelected());
    boardrig::screenshot(&rig.host, "selector-text-framed");

    rig.press(on);
    rig.release(on);
    QVERIFY(frame->isTextEditing());

    // The frame's own outline drags it with the text (not while editing).
    text->finishEdit();
    // The frame is hidden so that the next click counts as a first click again and brings up the
    // frame without editing.
    rig.board->hideElementFrames();
    rig.press(on);
    rig.release(on);
    auto *frameItem = dynamic_cast<QGraphicsItem *>(frame);
    // One unit inside the frame's corner is on the outline. The itemAt() check makes sure that the
    // drag will grab the frame and not the text below it.
    const QPoint border = rig.board->mapFromScene(frameItem->sceneBoundingRect().topLeft() + QPointF(1, 1));
    QCOMPARE(rig.board->itemAt(border), frameItem);
    const QPointF before = text->pos();
    rig.drag(border, border + QPoint(30, 20));
    QCOMPARE(text->pos(), before + QPointF(30, 20));
}

void TestBoardModes::selectorHidesFrames()
{
    DrawingRig rig(ModeSelect);
    auto *text = new ITextElement("framed");
    text->setPos(100, 100);
    rig.slide()->addElement(text, false);
    rig.board->attachFrame(text, true);
    // A pen stroke is no selection: a click on it hides the frames.
    rig.board->setMode(ModePen);
    rig.drag(QPoint(400, 300), QPoint(500, 300));
    rig.board->setMode(ModeSelect);
    // Attached again because the switch to the pen hid the frame; the click below needs a visible
    // one to hide.
    rig.board->attachFrame(text, true);
    ISceneElementFrame *frame = rig.board->textElementFrame();
    QVERIFY(frame->isFrameVisible());
    // The point is in the middle of the stroke, which runs from x 400 to 500.
    rig.press(QPoint(450, 300));
    rig.release(QPoint(450, 300));
    QVERIFY(!frame->isFrameVisible());
    QVERIFY(!rig.board->elementFrame()->isVisible());
}

void TestBoardModes::selectorFramesPicture()
{
    DrawingRig rig(ModeSelect);
    QImage picture(120, 90, QImage::Format_ARGB32);
    picture.fill(Qt::cyan);
    rig.board->setPictureImage(true, picture);
    IPictureElemnt *element = rig.board->pictureElement();
    const QPoint on = rig.board->mapFromScene(element->sceneBoundingRect().center());
    rig.press(on);
    rig.release(on);
    // Pictures use a different frame from texts: this one holds a list of items, the text frame a
    // single item.
    IElementFrame *frame = rig.board->elementFrame();
    QVERIFY(frame->isVisible());
    QVERIFY(frame->isSelected());
    QCOMPARE(frame->items(), QList<QGraphicsItem *>{element});
    boardrig::screenshot(&rig.host, "selector-picture-framed");
}

// A release that comes without a press of the mode (the press was outside the
// picture) must not act on an item of an earlier press, which may be gone.
void TestBoardModes::selectorReleaseWithoutPress()
{
    DrawingRig rig(ModeSelect);
    QImage picture(120, 90, QImage::Format_ARGB32);
    picture.fill(Qt::cyan);
    rig.board->setPictureImage(true, picture);
    // Worked out while the picture is on the slide, because the same point is used again after the
    // picture is gone.
    const QPoint on = rig.board->mapFromScene(rig.board->pictureElement()->sceneBoundingRect().center());
    rig.press(on);
    rig.release(on);
    // Takes the picture away after the earlier click had selected it, so anything still remembered
    // from that click is out of date.
    rig.board->setPictureImage(false, QImage());
    QVERIFY(!rig.board->elementFrame()->isVisible());
    rig.press(QPoint(900, 300)); // outside the picture: not the mode's
    // This release is back inside the picture area, but its press was at x 900, beyond the edge at
    // 800. It must neither show the frame nor put an item into it.
    rig.release(on);
    QVERIFY(!rig.board->elementFrame()->isVisible());
    QVERIFY(rig.board->elementFrame()->items().isEmpty());
}

void TestBoardModes::leavingSelectHidesFrames()
{
    DrawingRig rig(ModeSelect);
    auto *text = new ITextElement("framed");
    text->setPos(100, 100);
    rig.slide()->addElement(text, false);
    rig.board->attachFrame(text, true);
    auto *frame = dynamic_cast<ICommonTextElementFrame *>(rig.board->textElementFrame());
    QVERIFY(frame->isVisible() && frame->isSelected());
    rig.board->setMode(ModePen);
    QVERIFY(!frame->isVisible());
    // Hiding alone does not suffice: the selection of the frame must be dropped as well.
    QVERIFY(!frame->isSelected());
    QVERIFY(!rig.board->elementFrame()->isVisible());
}

QTEST_MAIN(TestBoardModes)
#include "tst_boardmodes.moc"
