/*
 * Drives a camera board through rotation, zoom, frame changes, annotation export, an inserted
 * picture and slide insertion, and checks both the reported state and what is painted. The tests
 * of a complete board build a Rig of their own, so no view state carries over from one to the
 * next; the last two construct IBoard directly to see it without the usual parts. Painted results
 * are judged by colour: a four-quadrant frame goes in, the viewport is grabbed, and the order of
 * the colours tells how the picture was turned. Positions are compared in scene coordinates with
 * small tolerances, because the viewport works in whole pixels.
 */
#include <QSignalSpy>
#include <QtTest>

#include "board/item/icommontextelementframe.h"
#include "board/item/ielementframe.h"
#include "board/item/ipictureelemnt.h"
#include "board/item/itextelement.h"
#include "board/model/iscanneritem.h"
#include "board/viewscalefactor.h"
#include "boardrig.h"
#include "iglobals.h"
#include "widgets/itimemsgbox.h"

using boardrig::FakeElement;
using boardrig::Rig;

namespace {
const int kFigure = 0x10004;

// Colours seen at the centres of the four quarters of the shown picture:
// top-left, top-right, bottom-left, bottom-right.
QStringList shownQuadrants(Rig &rig)
{
    // Pending layout and paint events are handled first, so that the geometry read below and the
    // grabbed image belong to the same state.
    QCoreApplication::processEvents();
    const QImage shot = rig.viewport()->grab().toImage();
    const QRectF screen = rig.board->videoScreenRect();
    // videoScreenRect() is in global coordinates while the grab starts at the viewport's corner,
    // so the corner is mapped back before pixels are picked.
    const QRectF r(rig.viewport()->mapFromGlobal(screen.topLeft().toPoint()), screen.size());
    QStringList names;
    for (const QPointF f :
         {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
        // Sampling at a quarter and three quarters of each side keeps well away from the seams
        // between quadrants. For a picture of 800x600 at the origin the points are (200, 150),
        // (600, 150), (200, 450) and (600, 450).
        const QPoint p(int(r.left() + r.width() * f.x()), int(r.top() + r.height() * f.y()));
        names << boardrig::colourName(shot.pixel(p));
    }
    return names;
}

// The scene point at the centre of the viewport (whole pixels, so up to a
// pixel off at zoom 1).
QPointF centreInScene(Rig &rig)
{
    // QRect::center() rounds down: an 800x600 viewport gives (399, 299), not (400, 300). At zoom 1
    // that alone is a manhattan distance of 2 and at zoom 2 it is 1, which the callers' tolerances
    // have to allow for.
    return rig.board->mapToScene(rig.viewport()->rect().center());
}
} // namespace

// Qt Test runs the private slots in the order of declaration and feeds a slot from the one of the
// same name with "_data" appended, so a new test must be declared here and keep that naming.
class TestBoard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void turnedPicture_data();
    void turnedPicture();
    void angleSumsWrap_data();
    void angleSumsWrap();
    void zoomLimits_data();
    void zoomLimits();
    void zoomAboutCursor();
    void zoomOutsidePictureCentres();
    void newFrameSizeRecentresOnce();
    void renderElementsImage();
    void pictureInPicture();
    void pictureReleasedFromFrame();
    void missingPiecesDoNothing();
    void slideInsertSignals();
};

void TestBoard::initTestCase()
{
    // Runs once before the first test, so each board in this program is built with the same
    // g_scale.
    g_scale = 1.0;
}

void TestBoard::turnedPicture_data()
{
    QTest::addColumn<int>("viewAngle");
    QTest::addColumn<int>("imageAngle");
    QTest::addColumn<QStringList>("expected");
    const QStringList upright{"red", "green", "blue", "yellow"};
    // Lists are read top-left, top-right, bottom-left, bottom-right. A clockwise quarter turn
    // brings the lower left quadrant (blue) to the top left and the upper left one (red) to the
    // top right, hence blue, red, yellow, green.
    const QStringList quarter{"blue", "red", "yellow", "green"};
    const QStringList half{"yellow", "blue", "green", "red"};
    const QStringList threeQuarters{"green", "yellow", "red", "blue"};
    QTest::newRow("0/0") << 0 << 0 << upright;
    QTest::newRow("view 90") << 90 << 0 << quarter;
    QTest::newRow("view 180") << 180 << 0 << half;
    QTest::newRow("view 270") << 270 << 0 << threeQuarters;
    QTest::newRow("image 90") << 0 << 90 << quarter;
    QTest::newRow("image 180") << 0 << 180 << half;
    QTest::newRow("image 270") << 0 << 270 << threeQuarters;
    // The two turns add up: 90 + 180 = 270, the same picture as a view turn of 270 or of -90.
    QTest::newRow("view 90, image 180") << 90 << 180 << threeQuarters;
    QTest::newRow("view -90") << -90 << 0 << threeQuarters;
}

// A four-quadrant frame as the user sees it for each turn of view and image;
// resetting brings it back upright.
void TestBoard::turnedPicture()
{
    QFETCH(int, viewAngle);
    QFETCH(int, imageAngle);
    QFETCH(QStringList, expected);
    Rig rig(IBoard::BoardKindVisualizer);
    const QImage frame = boardrig::quadrants(400, 300);

    // Both angles are set before the first frame arrives, so the frame has to be shown with turns
    // that were stored earlier.
    rig.board->rotateView(viewAngle);
    rig.board->rotateImage(imageAngle);
    rig.board->setVideoFrame(frame);
    QCOMPARE(shownQuadrants(rig), expected);
    // The view angle is reported within 0 to 359: -90 must come back as 270. The image angles in
    // the table are already in that range and are compared as they are.
    QCOMPARE(rig.board->rotation(), (viewAngle + 360) % 360);
    QCOMPARE(rig.board->imageRotation(), imageAngle);
    // Turning the image by a quarter swaps the sides of the frame, 400x300 to 300x400; turning the
    // view leaves the frame size alone.
    const QSize turned = imageAngle % 180 ? QSize(300, 400) : QSize(400, 300);
    QCOMPARE(rig.board->videoFrameSize(), QSizeF(turned));

    rig.board->resetRotation();
    rig.board->setVideoFrame(frame);
    QCOMPARE(rig.board->rotation(), 0);
    // After resetRotation() the colours are checked only for rows without an image turn; the other
    // rows are checked for an upright picture after resetView() below.
    if (imageAngle == 0)
        QCOMPARE(shownQuadrants(rig), QStringList({"red", "green", "blue", "yellow"}));

    rig.board->resetView();
    rig.board->setVideoFrame(frame);
    QCOMPARE(shownQuadrants(rig), QStringList({"red", "green", "blue", "yellow"}));
    QCOMPARE(rig.board->transform(), QTransform());
}

void TestBoard::angleSumsWrap_data()
{
    QTest::addColumn<QList<int>>("turns");
    QTest::addColumn<int>("angle");
    QTest::newRow("270 + 180") << QList<int>{270, 180} << 90;
    QTest::newRow("four quarter turns") << QList<int>{90, 90, 90, 90} << 0;
    QTest::newRow("-90") << QList<int>{-90} << 270;
    // The sum is -450, and two full turns bring it to 270. C++'s % alone would leave -90, so
    // negative sums need the extra turn added.
    QTest::newRow("-270 - 180") << QList<int>{-270, -180} << 270;
}

// The stored angle always matches the turned view, so a reset turns it back
// upright.
void TestBoard::angleSumsWrap()
{
    QFETCH(QList<int>, turns);
    QFETCH(int, angle);
    Rig rig(IBoard::BoardKindVisualizer);
    for (int t : turns) {
        // View and image get the same turns, so one expected angle serves for both sums.
        rig.board->rotateView(t);
        rig.board->rotateImage(t);
    }
    QCOMPARE(rig.board->rotation(), angle);
    QCOMPARE(rig.board->imageRotation(), angle);
    rig.board->resetRotation();
    const QTransform t = rig.board->transform();
    // m12 is the sine part and m11 the cosine part of the view's transform, so 0 and 1 mean
    // upright at scale 1. The tolerance covers rounding left by several turns.
    QVERIFY(qAbs(t.m12()) < 1e-9 && qAbs(t.m11() - 1) < 1e-9);
}

void TestBoard::zoomLimits_data()
{
    QTest::addColumn<QList<double>>("factors");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("toast");
    QTest::newRow("below 1 lands on 1") << QList<double>{0.5} << 1.0 << "1.0X";
    QTest::newRow("2.5") << QList<double>{2.5} << 2.5 << "2.5X";
    // 4 * 4 = 16 is cut to 10, and in the next row 10 * 1.1 = 11 is cut likewise. The last row, 3
    // * 0.5 = 1.5, shows that factors multiply the current scale when no limit is met.
    QTest::newRow("above 10 lands on 10") << QList<double>{4, 4} << 10.0 << "10.0X";
    QTest::newRow("at 10 stays 10") << QList<double>{10, 1.1} << 10.0 << "10.0X";
    QTest::newRow("back down") << QList<double>{3, 0.5} << 1.5 << "1.5X";
}

void TestBoard::zoomLimits()
{
    QFETCH(QList<double>, factors);
    QFETCH(double, scale);
    QFETCH(QString, toast);
    Rig rig(IBoard::BoardKindVisualizer);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    for (double f : factors)
        rig.board->zoom(f, true);
    QVERIFY(qAbs(viewScaleFactor(rig.board) - scale) < 1e-9);
    QCOMPARE(rig.board->zoomToast()->text(), toast);
    QVERIFY(rig.board->zoomToast()->isVisible());
    // Centred on the video: the picture's centre in the middle of the view.
    QVERIFY2((centreInScene(rig) - rig.board->videoRect().center()).manhattanLength() < 3,
             qPrintable(QString("%1,%2").arg(centreInScene(rig).x()).arg(centreInScene(rig).y())));

    rig.board->resetZoom();
    QVERIFY(qAbs(viewScaleFactor(rig.board) - 1.0) < 1e-9);
    QCOMPARE(rig.board->zoomToast()->text(), QString("1.0X"));
}

// The wheel's zoom keeps the scene point under the cursor where it is.
void TestBoard::zoomAboutCursor()
{
    Rig rig(IBoard::BoardKindVisualizer);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    for (const QPoint at : {QPoint(200, 150), QPoint(620, 480), QPoint(100, 500)}) {
        // zoom() takes no position, so the real cursor is moved. The window system may report the
        // move late, which is why the next line waits for it.
        QCursor::setPos(rig.viewport()->mapToGlobal(at));
        QTRY_COMPARE(rig.viewport()->mapFromGlobal(QCursor::pos()), at);
        const QPointF before = rig.board->mapToScene(at);
        rig.board->zoom(1.5, false);
        const QPointF after = rig.board->mapToScene(at);
        // The view can only be placed to a whole pixel, so a shift of less than one scene unit is
        // accepted.
        QVERIFY2(
            (after - before).manhattanLength() < 1.0,
            qPrintable(
                QString("%1,%2 -> %3,%4").arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));
    }
    // The zooms build on each other: 1.5 * 1.5 * 1.5 = 3.375. This proves that each of the three
    // steps took effect, since a zoom that did nothing would also keep the point in place.
    QVERIFY(viewScaleFactor(rig.board) > 3.3);
}

// With the cursor beside the picture the zoom centres the video item.
void TestBoard::zoomOutsidePictureCentres()
{
    Rig rig(IBoard::BoardKindVisualizer, QSize(1000, 500));
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    // A 4:3 frame fitted to a height of 500 is 666 wide, the fraction dropped. In a view 1000
    // wide, x = 900 is then to the right of the picture even if the picture is centred with
    // margins of 167.
    QCOMPARE(rig.board->videoRect(), QRectF(0, 0, 666, 500));
    const QPoint beside(900, 250);
    QCursor::setPos(rig.viewport()->mapToGlobal(beside));
    QTRY_COMPARE(rig.viewport()->mapFromGlobal(QCursor::pos()), beside);
    rig.board->zoom(2.0, false);
    QVERIFY((centreInScene(rig) - rig.board->videoRect().center()).manhattanLength() < 2);
}

// The view is re-centred, and the overlay fitted, only when the frame size
// changes.
void TestBoard::newFrameSizeRecentresOnce()
{
    Rig rig(IBoard::BoardKindScanner, QSize(800, 600), 9);
    auto *overlay = dynamic_cast<IScannerItem *>(rig.board->scannerItem());
    QVERIFY(overlay);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    // 400x300 fitted into 800x600 is doubled, and the overlay must take that size.
    QCOMPARE(overlay->size(), QSize(800, 600));
    rig.board->zoom(3.0, true);
    const QPointF centred = centreInScene(rig);
    rig.board->translate(-40, -30);
    const QPointF moved = centreInScene(rig);
    // First make sure that the view really moved, or the next check would pass without proving
    // anything. In scene units the shift is 40 + 30 = 70, above the limit of 50.
    QVERIFY((moved - centred).manhattanLength() > 50);

    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    // A frame of the same size must keep the user's place in the zoomed picture; otherwise each
    // new video frame would undo the panning.
    QCOMPARE(centreInScene(rig), moved);

    rig.board->setVideoFrame(boardrig::quadrants(640, 360));
    QVERIFY((centreInScene(rig) - rig.board->videoRect().center()).manhattanLength() < 2);
    QCOMPARE(rig.board->videoFrameSize(), QSizeF(640, 360));
    // 640x360 is limited by the width: 800 / 640 = 1.25, and 360 * 1.25 = 450.
    QCOMPARE(overlay->size(), QSize(800, 450));
}

// The annotations alone, twice the size, without the picture and without the
// selected text's outline.
void TestBoard::renderElementsImage()
{
    Rig rig(IBoard::BoardKindVisualizer, QSize(640, 480));
    rig.board->setVideoFrame(boardrig::quadrants(640, 480));
    // Frame and host have the same size, so scene units equal frame pixels and the positions below
    // only need the export factor of 2.
    QCOMPARE(rig.board->videoRect(), QRectF(0, 0, 640, 480));
    auto *mark = new FakeElement(kFigure, QRectF(100, 100, 50, 20), Qt::magenta);
    rig.slide()->addElement(mark, false);
    auto *text = new ITextElement("label");
    text->setPos(300, 300);
    rig.slide()->addElement(text, false);
    // Attaching the text shows its frame, which gives the export something it has to leave out.
    rig.board->attachFrame(text, true);
    auto *frame = dynamic_cast<ICommonTextElementFrame *>(rig.board->textElementFrame());
    QVERIFY(frame && frame->isVisible());
    const QRectF outline = frame->sceneBoundingRect();

    const QImage image = rig.board->renderElementsImage(2.0, 2.0);
    QCOMPARE(image.size(), QSize(1280, 960));
    // The mark covers (100, 100) to (150, 120) in the scene, so (200, 200) to (300, 240) in the
    // image, and this is its centre. The two corner points after it must stay transparent, though
    // the video lies beneath them on the board.
    QCOMPARE(image.pixel(250, 220), qRgba(255, 0, 255, 255));
    QCOMPARE(qAlpha(image.pixel(10, 10)), 0);
    QCOMPARE(qAlpha(image.pixel(1200, 900)), 0);
    // Where the frame's outline runs nothing is drawn.
    const QPoint onOutline = (outline.topLeft() * 2 + QPointF(20, 0)).toPoint();
    // The point is on the top edge of the outline, 20 image pixels in from its left corner.
    QCOMPARE(qAlpha(image.pixel(onOutline)), 0);
    // The export must leave the board as it was: the frame and the video left out of the image are
    // still visible on screen.
    QVERIFY(frame->isVisible());
    QVERIFY(rig.board->videoItem()->isVisible());
}

void TestBoard::pictureInPicture()
{
    Rig rig(IBoard::BoardKindVisualizer);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    rig.board->setPictureImage(false, QImage()); // nothing shown: nothing happens
    QVERIFY(!rig.board->pictureElement());

    // Zooming in first lets the scale check below show that inserting a picture brings the view
    // back to 1.
    rig.board->zoom(2.0, true);
    QImage picture(201, 101, QImage::Format_ARGB32);
    picture.fill(Qt::cyan);
    rig.board->setPictureImage(true, picture);
    IPictureElemnt *element = rig.board->pictureElement();
    QVERIFY(element);
    QCOMPARE(element->scene(), rig.slide());
    QCOMPARE(viewScaleFactor(rig.board), 1.0);
    // The odd size 201x101 pins down the rounding: half of it is taken in whole numbers, (100, 50)
    // and not (100.5, 50.5).
    QCOMPARE(element->pos(), rig.board->videoRect().center() - QPointF(100, 50));
    QCOMPARE(element->picture().size(), QSize(201, 101));

    rig.board->setPictureImage(false, QImage());
    QVERIFY(!rig.board->pictureElement());

    rig.board->rotateView(90);
    rig.board->setPictureImage(true, picture);
    // The picture is turned against the view, so it appears upright to the user, and about its own
    // middle, so it stays in place.
    QCOMPARE(rig.board->pictureElement()->rotation(), -90.0);
    QCOMPARE(rig.board->pictureElement()->transformOriginPoint(), QPointF(100, 50));
}

// A picture the element frame holds is let go before it is deleted.
void TestBoard::pictureReleasedFromFrame()
{
    Rig rig(IBoard::BoardKindVisualizer);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    QImage picture(50, 50, QImage::Format_ARGB32);
    picture.fill(Qt::cyan);
    rig.board->setPictureImage(true, picture);
    rig.board->attachFrame(rig.board->pictureElement(), true);
    IElementFrame *frame = rig.board->elementFrame();
    QCOMPARE(frame->items().size(), 1);
    QVERIFY(frame->isVisible());
    rig.board->setPictureImage(false, QImage());
    // The frame outlives the picture, so an entry left in its list would point to a deleted item.
    // The loop below then checks that no picture remains on the slide either.
    QVERIFY(frame->items().isEmpty());
    QVERIFY(!frame->isVisible());
    for (QGraphicsItem *item : rig.slide()->items())
        QVERIFY(item->type() != IPictureElemnt::Type);
}

// A board without its slide, element frame or video item ignores what needs
// them.
void TestBoard::missingPiecesDoNothing()
{
    IBoard bare(IBoard::BoardKindVisualizer);
    bare.resize(300, 200);
    bare.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bare));
    // The second resize comes once the board is shown, so the resize is also handled without a
    // slide.
    bare.resize(320, 240);
    auto *video = new IPixmapItem(QSize(320, 240));
    bare.setVideoItem(video);
    QCOMPARE(bare.videoItem(), video);
    bare.setVideoFrame(boardrig::quadrants(40, 30));
    bare.attachFrame(video, true);
    QVERIFY(bare.renderElementsImage(1, 1).isNull());
    QCOMPARE(bare.itemAt(QPointF(5, 5)), nullptr);
    delete video;

    IBoard noVideo(IBoard::BoardKindScanner);
    // With no video item to show it, the frame is not counted: the frame size stays 0x0 and the
    // video rectangle null.
    noVideo.setVideoFrame(boardrig::quadrants(40, 30));
    noVideo.clearVideoFrame();
    QCOMPARE(noVideo.videoFrameSize(), QSizeF(0, 0));
    QCOMPARE(noVideo.videoRect(), QRectF());
    QVERIFY(noVideo.scannerAreas().isEmpty());
    QVERIFY(noVideo.doccameraArea().isEmpty());
}

void TestBoard::slideInsertSignals()
{
    IBoard board(IBoard::BoardKindVisualizer);
    QSignalSpy before(&board, &IBoard::sgBeforeSlideInsert);
    QSignalSpy after(&board, &IBoard::sgAfterSlideInsert);
    QSignalSpy changed(&board, &IBoard::sgAfterSlideChanged);
    ISlide first;
    board.insertSlide(&first, true);
    // The signals carry the current index before the insertion, -1 when there is no slide, and the
    // index of the new slide. takeFirst() also empties the spy, so the next insertion is read on
    // its own.
    QCOMPARE(before.takeFirst(), (QList<QVariant>{-1, 0}));
    QCOMPARE(after.takeFirst(), (QList<QVariant>{-1, 0}));
    QCOMPARE(changed.count(), 1);
    ISlide second;
    board.insertSlide(&second, false);
    QCOMPARE(before.takeFirst(), (QList<QVariant>{0, 1}));
    QCOMPARE(board.currentSlide(), &first);
    // Inserting without making the slide current announces the insertion as (0, 1) but no change
    // of slide, so the count stays at 1.
    QCOMPARE(changed.count(), 1);
}

// The test class is declared in a .cpp file, so its moc output has to be included after it, as the
// next line does.
QTEST_MAIN(TestBoard)
#include "tst_board.moc"
