/*
 * Drives the frame around a board's selected elements with made-up mouse, touch and pinch input
 * and checks where the elements end up. A test builds a rig, hands elements to the frame with
 * setItems, sends input to the frame widget and reads scene rectangles or transforms. While
 * selected, the elements are children of the frame's item group; setItemsGrouped(false) hands them
 * back, so tests that look at the final result call it first. Handles and drags are in widget
 * pixels and elements in scene units, with zoom() as the factor between them.
 */
#include <QGestureEvent>
#include <QGraphicsRectItem>
#include <QPinchGesture>
#include <QPointer>
#include <QSignalSpy>
#include <QTouchDevice>
#include <QtTest>
#include <cmath>

#include "board/item/frameinternalitemgroup.h"
#include "board/item/icameraelementframe.h"
#include "board/item/icommonelementframe.h"
#include "board/item/ielementframe.h"
#include "board/viewscalefactor.h"
#include "boardrig.h"
#include "elementrig.h"
#include "iglobals.h"

using boardrig::Rig;

// Lets the pointer be stored in a QVariant, which its registration in initTestCase requires.
Q_DECLARE_METATYPE(IElement *)

namespace {
const QSize kBoard(1000, 600);

// A picture that also accepts the four edge handles.
struct EdgePicture : IPictureElemnt
{
    // A plain picture refuses the edge handles, as permissions() shows, so resizeHandles() needs
    // this type to reach the codes 4, 6, 8 and 10.
    bool canResizeLeft() const override { return true; }
    bool canResizeRight() const override { return true; }
    bool canResizeTop() const override { return true; }
    bool canResizeBottom() const override { return true; }
};

void sendMouse(QWidget *widget, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons = Qt::LeftButton)
{
    // Follows Qt's rules for mouse events: a move names no button but reports the held ones, and a
    // release names the button but no longer reports it as held. sendEvent returns after the event
    // is handled, so callers can check the outcome at once.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos.toPoint()), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// A drag on the frame widget in steps; each step's position is taken on the
// widget as it stands then, as a pointer would be.
void dragOnFrame(QWidget *frame, QPoint from, QPoint by, int steps = 4)
{
    // The start is kept in global coordinates because the frame widget moves and grows under the
    // pointer. With fixed widget positions, the widget's own shift would be added to the drag.
    const QPoint start = frame->mapToGlobal(from);
    sendMouse(frame, QEvent::MouseButtonPress, from);
    // Multiplying before dividing makes the last step land exactly on the full distance, whatever
    // rounding the earlier steps had.
    for (int i = 1; i <= steps; ++i)
        sendMouse(frame, QEvent::MouseMove, frame->mapFromGlobal(start + by * i / steps));
    sendMouse(frame, QEvent::MouseButtonRelease, frame->mapFromGlobal(start + by));
}

QPixmap plainPixmap(QSize size, QColor colour)
{
    QPixmap pixmap(size);
    pixmap.fill(colour);
    return pixmap;
}

// A board showing a 400 x 300 picture at twice its size, with a picture
// element of 200 x 150 on it.
struct FrameRig : Rig
{
    IPictureElemnt *picture;

    explicit FrameRig(IPictureElemnt *element = new IPictureElemnt(nullptr))
        : Rig(IBoard::BoardKindVisualizer, kBoard, 1), picture(element)
    {
        // The height limits the fit: 600 / 300 is 2, while 1000 / 400 would be 2.5. Pixel
        // distances in the tests are therefore twice the scene distances.
        board->setVideoFrame(boardrig::quadrants(400, 300));
        picture->setPixmap(plainPixmap(QSize(200, 150), QColor(40, 90, 160)));
        // Tests rely on this place: the picture spans 60 to 260 across and 50 to 200 down in the
        // scene.
        picture->setPos(60, 50);
        slide()->addElement(picture, false);
    }
    IElementFrame *frame() const { return board->elementFrame(); }
    double zoom() const { return viewScaleFactor(board); }
    // Handle rectangles are in the frame widget's coordinates, and hitTest takes a whole pixel, so
    // the centre is rounded.
    QPoint centreOf(const QRectF &handle) const { return handle.center().toPoint(); }
};

bool near(const QRectF &a, const QRectF &b, double d = 1.0)
{
    return qAbs(a.left() - b.left()) <= d && qAbs(a.top() - b.top()) <= d &&
           qAbs(a.right() - b.right()) <= d && qAbs(a.bottom() - b.bottom()) <= d;
}

QString text(const QRectF &r)
{
    return QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool finite(const QTransform &t)
{
    // Checks the six values of the affine part; one NaN or infinity among them is enough to fail.
    for (double v : {t.m11(), t.m12(), t.m21(), t.m22(), t.dx(), t.dy()}) {
        if (!std::isfinite(v))
            return false;
    }
    return true;
}

// A pinch step as the gesture machinery hands it over.
struct PinchStep
{
    // The gesture has to stay declared before the event: members are built in this order, and the
    // event is given the gesture's address. It also keeps that pointer, so both must live equally
    // long.
    QPinchGesture gesture;
    QGestureEvent event;
    PinchStep(double lastScale, double lastAngle, double angle, QPinchGesture::ChangeFlags flags)
        : event({&gesture})
    {
        // Both scale factors get the same value here, while the two angles differ, since a turn is
        // the step from the last angle to the present one.
        gesture.setLastScaleFactor(lastScale);
        gesture.setScaleFactor(lastScale);
        gesture.setLastRotationAngle(lastAngle);
        gesture.setRotationAngle(angle);
        gesture.setChangeFlags(flags);
    }
};
} // namespace

class TestElementFrame : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void groupKeepsSceneTransforms_data();
    void groupKeepsSceneTransforms();
    void groupTakesElementsOnly();
    void smallFrameGrows();
    void mapToViewRect_data();
    void mapToViewRect();
    void fitsTheSelection();
    void resizeHandles_data();
    void resizeHandles();
    void shrinkingStops();
    void turnedDocumentCameraHoldsTheRightCorner();
    void moveAndRotate();
    void textsDoNotTurn();
    void permissions();
    void lockSpreads();
    void lockedFrameIgnoresInput();
    void degenerateSteps_data();
    void degenerateSteps();
    void pinchTurnSteps_data();
    void pinchTurnSteps();
    void twoFingerSpread();
    void commonFrameIcons();
    void cameraFrameKeepsToThePicture_data();
    void cameraFrameKeepsToThePicture();
    void cameraBarFollows();
    void removedPictureLeavesNoSelection();
};

void TestElementFrame::initTestCase()
{
    g_scale = 1.0;
    // Registered before the first spy is made, since a spy can store only arguments whose types
    // are known.
    qRegisterMetaType<QSet<QGraphicsItem *>>();
    qRegisterMetaType<IElement *>();
}

void TestElementFrame::groupKeepsSceneTransforms_data()
{
    QTest::addColumn<double>("rotation");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QPointF>("origin");
    QTest::addColumn<double>("groupTurn");
    QTest::newRow("plain") << 0.0 << 1.0 << QPointF() << 0.0;
    QTest::newRow("turned item") << 30.0 << 1.0 << QPointF(10, 5) << 0.0;
    // Combines a turn, a scale and an origin on the item with a turned group, so that a mistake in
    // the order of the transforms shows up.
    QTest::newRow("scaled item in a turned group") << 15.0 << 1.5 << QPointF(20, 20) << 40.0;
}

void TestElementFrame::groupKeepsSceneTransforms()
{
    QFETCH(double, rotation);
    QFETCH(double, scale);
    QFETCH(QPointF, origin);
    QFETCH(double, groupTurn);
    QGraphicsScene scene;
    auto *group = new FrameInternalItemGroup;
    scene.addItem(group);
    // The group is moved and turned before the item joins. Even in the plain row its offset of (7,
    // 9) has to be cancelled, or the item would jump by that much.
    group->setPos(7, 9);
    group->setTransformOriginPoint(30, 30);
    group->setRotation(groupTurn);
    auto *star = new IStarFigureElement(nullptr);
    star->setRect(QRectF(40, 60, 50, 50));
    star->setTransformOriginPoint(origin);
    star->setRotation(rotation);
    star->setScale(scale);
    // A shear can't be expressed by position, rotation and scale alone, so the group has to carry
    // over the item's full transform.
    star->setTransform(QTransform().shear(0.1, 0));
    scene.addItem(star);
    const QTransform before = star->sceneTransform();
    group->addToGroup(star);
    QCOMPARE(star->parentItem(), group);
    QVERIFY(qFuzzyCompare(star->sceneTransform(), before));
    // The group's bounds must have grown to cover the new child; 0.01 on each side allows for
    // rounding.
    QVERIFY(group->boundingRect()
                .adjusted(-0.01, -0.01, 0.01, 0.01)
                .contains(group->mapFromItem(star, star->boundingRect()).boundingRect()));
    // The group turns by 10 degrees while the item is inside. The transform is recorded after
    // that, so removal has to keep the turn and not bring back the old state.
    group->setRotation(groupTurn + 10);
    const QTransform inGroup = star->sceneTransform();
    group->removeFromGroup(star);
    QVERIFY(!star->parentItem());
    QCOMPARE(star->scene(), &scene);
    QVERIFY(qFuzzyCompare(star->sceneTransform(), inGroup));
}

void TestElementFrame::groupTakesElementsOnly()
{
    QGraphicsScene scene;
    auto *group = new FrameInternalItemGroup;
    scene.addItem(group);
    // A plain rectangle is no board element, so the group must ignore it, just like null and the
    // group itself, which would otherwise become its own parent.
    auto *plain = scene.addRect(0, 0, 10, 10);
    group->addToGroup(plain);
    group->addToGroup(nullptr);
    group->addToGroup(group);
    QVERIFY(group->childItems().isEmpty());
    group->removeFromGroup(nullptr);
    // The constant is too large for an int, so it is written as unsigned and converted to the
    // negative int that type() returns.
    QCOMPARE(group->type(), int(0x80010003u));
}

void TestElementFrame::smallFrameGrows()
{
    FrameRig rig;
    IElementFrame *frame = rig.frame();
    frame->setFramePos(QPointF(100, 100));
    frame->setFrameSize(4, 4);
    // A side shorter than 20 is widened to 20 around its centre: the 4 wide frame at 100 has its
    // centre at 102, so the new left edge is 102 - 10 = 92.
    QCOMPARE(frame->logicalSize(), QSizeF(20, 20));
    QCOMPARE(frame->logicalPos(), QPointF(92, 92));
    // The frame rectangle is the selection grown by 5 on each side.
    QCOMPARE(frame->frameSize(), QSizeF(30, 30));
    QCOMPARE(frame->framePos(), QPointF(87, 87));
    // The widget is the 30 wide frame rectangle plus 10 on each side, which makes 50. The height
    // has 17 more for the space above, the same 17 that fitsTheSelection() subtracts.
    QCOMPARE(frame->size(), QSize(20 + 30, 20 + 30 + 13 + 4));
}

void TestElementFrame::mapToViewRect_data()
{
    QTest::addColumn<int>("turn");
    QTest::addColumn<QString>("shape");
    // The shape names an entry of the map in mapToViewRect(): l and t are the input's corner, w
    // and h its size after scaling.
    QTest::newRow("0") << 0 << "l,t,w,h";
    QTest::newRow("90") << 90 << "l-h,t,h,w";
    QTest::newRow("180") << 180 << "l-w,t-h,w,h";
    QTest::newRow("270") << 270 << "l,t-w,h,w";
    QTest::newRow("45") << 45 << "l,t,w,h";
}

void TestElementFrame::mapToViewRect()
{
    QFETCH(int, turn);
    QFETCH(QString, shape);
    FrameRig rig;
    // The view is turned first, and the scale is read from the turned view. Only the size is
    // scaled; the corner is taken as it is.
    rig.board->rotateView(turn);
    const double z = viewScaleFactor(rig.board);
    const double l = 100, t = 50, w = 40 * z, h = 30 * z;
    const QRectF r = rig.frame()->mapToViewRect(QRectF(l, t, 40, 30));
    // A quarter turn swings the rectangle to the left of its corner. With a scale of 2, the 40 x
    // 30 rectangle at (100, 50) becomes 60 x 80 at (40, 50). A turn of 45 degrees is treated like
    // no turn.
    const QMap<QString, QRectF> expected = {{"l,t,w,h", QRectF(l, t, w, h)},
                                            {"l-h,t,h,w", QRectF(l - h, t, h, w)},
                                            {"l-w,t-h,w,h", QRectF(l - w, t - h, w, h)},
                                            {"l,t-w,h,w", QRectF(l, t - w, h, w)}};
    QCOMPARE(r, expected.value(shape));
}

void TestElementFrame::fitsTheSelection()
{
    FrameRig rig;
    IElementFrame *frame = rig.frame();
    frame->setItems({rig.picture}, true);
    QVERIFY(frame->isVisible());
    QCOMPARE(rig.picture->parentItem(), frame->frameGroup());
    QVERIFY(frame->isFrameGroup(frame->frameGroup()));
    // The same rectangle mapped by the view itself serves as the reference; it is in whole pixels,
    // hence the tolerance of 1.
    const QRect onView = rig.board->mapFromScene(rig.picture->sceneBoundingRect()).boundingRect();
    QVERIFY(qAbs(frame->logicalPos().x() - onView.left()) <= 1);
    QVERIFY(qAbs(frame->logicalSize().width() - 200 * rig.zoom()) <= 1);
    // The frame widget: the selection plus the margins and the top space.
    QCOMPARE(frame->pos(), QPoint(int(frame->framePos().x() - 10), int(frame->framePos().y() - 10 - 17)));
    boardrig::screenshot(&rig.host, "elementframe-picture");
    // Ungrouping empties the selection and gives the picture back at exactly its old place, so
    // selecting and deselecting alone causes no drift.
    frame->setFrameVisible(false);
    frame->setItemsGrouped(false);
    QVERIFY(!rig.picture->parentItem());
    QVERIFY(frame->items().isEmpty());
    QCOMPARE(rig.picture->pos(), QPointF(60, 50));
}

void TestElementFrame::resizeHandles_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QString>("held");
    // The code is the number hitTest() returns: odd from 3 to 9 for corners, even from 4 to 10 for
    // edges. The drag is in pixels. The sideways parts in the rows for top, right and bottom have
    // to be ignored.
    QTest::newRow("top-left") << 3 << QPoint(-40, -20) << "bottomRight";
    QTest::newRow("top") << 4 << QPoint(15, -30) << "bottom";
    QTest::newRow("top-right") << 5 << QPoint(40, -40) << "bottomLeft";
    QTest::newRow("right") << 6 << QPoint(60, 25) << "left";
    QTest::newRow("bottom-right") << 7 << QPoint(40, 20) << "topLeft";
    QTest::newRow("bottom") << 8 << QPoint(-10, -40) << "top";
    QTest::newRow("bottom-left") << 9 << QPoint(-30, 50) << "topRight";
    QTest::newRow("left") << 10 << QPoint(50, 0) << "right";
}

// Every handle holds the opposite corner or edge in scene coordinates;
// corners scale both axes by the mean ratio, edges their own axis.
void TestElementFrame::resizeHandles()
{
    QFETCH(int, code);
    QFETCH(QPoint, drag);
    QFETCH(QString, held);
    FrameRig rig(new EdgePicture);
    IElementFrame *frame = rig.frame();
    frame->setItems({rig.picture}, true);
    const QRectF before = rig.picture->sceneBoundingRect();
    // The handles are collected before the drag, since they move along with the frame.
    const QMap<int, QRectF> handles = {{3, frame->topLeftHandleRect()},     {4, frame->topHandleRect()},
                                       {5, frame->topRightHandleRect()},    {6, frame->rightHandleRect()},
                                       {7, frame->bottomRightHandleRect()}, {8, frame->bottomHandleRect()},
                                       {9, frame->bottomLeftHandleRect()},  {10, frame->leftHandleRect()}};
    const QPoint at = rig.centreOf(handles.value(code));
    QCOMPARE(frame->hitTest(at), code);
    // Both spies are made after the selection, so signals from fitting the frame are not counted.
    QSignalSpy before_(frame, &IElementFrame::transformBeforeChanged);
    QSignalSpy after(frame, &IElementFrame::transformAfterChanged);
    dragOnFrame(frame, at, drag);
    const QRectF now = rig.picture->sceneBoundingRect();

    const double w = frame->logicalSize().width();
    Q_UNUSED(w);
    // The drag is in pixels, so the ratios are worked out on the picture's pixel size of about 400
    // x 300.
    const QSizeF view = before.size() * rig.zoom();
    // On the left side, a drag to the left widens the picture, so the sign is turned round; the
    // top and bottom edges leave the width alone. The height below works the same way.
    const double dw = (code == 3 || code == 9 || code == 10) ? -drag.x()
                      : (code == 4 || code == 8)             ? 0
                                                             : drag.x();
    const double dh = (code == 3 || code == 4 || code == 5) ? -drag.y()
                      : (code == 6 || code == 10)           ? 0
                                                            : drag.y();
    double sx = (view.width() + dw) / view.width();
    double sy = (view.height() + dh) / view.height();
    // For the top-left row the ratios are 440 / 400 = 1.1 and 320 / 300 = 1.067. Their mean of
    // 1.083 applies to both axes, so the width grows from 200 to about 217.
    if (code % 2 == 1)
        sx = sy = (sx + sy) / 2;
    QVERIFY2(qAbs(now.width() - before.width() * sx) <= 1.5, qPrintable(text(now)));
    QVERIFY2(qAbs(now.height() - before.height() * sy) <= 1.5, qPrintable(text(now)));
    // Holds how far each corner or edge moved; the held one must stay within 1. For an edge only
    // its own axis is looked at. A name that is not in the map would give (0, 0) and pass, so the
    // table's names must match these keys.
    const QMap<QString, QPointF> anchors = {{"topLeft", now.topLeft() - before.topLeft()},
                                            {"topRight", now.topRight() - before.topRight()},
                                            {"bottomLeft", now.bottomLeft() - before.bottomLeft()},
                                            {"bottomRight", now.bottomRight() - before.bottomRight()},
                                            {"left", QPointF(now.left() - before.left(), 0)},
                                            {"right", QPointF(now.right() - before.right(), 0)},
                                            {"top", QPointF(0, now.top() - before.top())},
                                            {"bottom", QPointF(0, now.bottom() - before.bottom())}};
    const QPointF moved = anchors.value(held);
    QVERIFY2(qAbs(moved.x()) <= 1 && qAbs(moved.y()) <= 1, qPrintable(text(now)));
    // Announced once before and once after; the frame fits the new size.
    QCOMPARE(before_.count(), 1);
    QCOMPARE(after.count(), 1);
    QVERIFY(near(frame->logicalSize().width() < 1 ? QRectF() : QRectF(QPointF(), frame->logicalSize()),
                 QRectF(QPointF(), now.size() * rig.zoom()), 2));
    QVERIFY(finite(rig.picture->transform()));
}

void TestElementFrame::shrinkingStops()
{
    FrameRig rig;
    IElementFrame *frame = rig.frame();
    frame->setItems({rig.picture}, true);
    // The drag is longer than the picture's 400 x 300 pixels and would turn it inside out if
    // nothing stopped it. The ten steps let it shrink close to the limit of 20 first, which the
    // check for less than 40 confirms.
    dragOnFrame(frame, rig.centreOf(frame->topLeftHandleRect()), QPoint(900, 700), 10);
    QVERIFY(frame->logicalSize().width() >= 20 && frame->logicalSize().height() >= 20);
    QVERIFY(frame->logicalSize().width() < 40);
    // One pixel less than the limit, to allow for rounding between pixels and scene units.
    QVERIFY(rig.picture->sceneBoundingRect().width() * rig.zoom() >= 19);
}

void TestElementFrame::turnedDocumentCameraHoldsTheRightCorner()
{
    FrameRig rig;
    rig.board->setMode(KV_IBOARD_ENUM::ModeDoccamera);
    // In a view turned by 90 degrees the scene's top-right corner appears at the bottom right,
    // opposite the dragged handle, so that is the corner that must stay. The turn comes before the
    // selection so that the frame is fitted to the turned view.
    rig.board->rotateView(90);
    IElementFrame *frame = rig.frame();
    frame->setItems({rig.picture}, true);
    const QRectF before = rig.picture->sceneBoundingRect();
    dragOnFrame(frame, rig.centreOf(frame->topLeftHandleRect()), QPoint(-30, -30));
    const QRectF now = rig.picture->sceneBoundingRect();
    QVERIFY(now.width() > before.width());
    QVERIFY2(QLineF(now.topRight(), before.topRight()).length() <= 1.5, qPrintable(text(now)));
}

void TestElementFrame::moveAndRotate()
{
    FrameRig rig;
    IElementFrame *frame = rig.frame();
    frame->setItems({rig.picture}, true);
    const QPointF centre = rig.picture->sceneBoundingRect().center();
    const QPoint inside = frame->rect().center();
    // Code 0 means the point is on no active handle; a drag from there moves the selection.
    QCOMPARE(frame->hitTest(inside), 0);
    QSignalSpy after(frame, &IElementFrame::transformAfterChanged);
    dragOnFrame(frame, inside, QPoint(40, 20));
    const QPointF moved = rig.picture->sceneBoundingRect().center() - centre;
    // The drag of 40 x 20 pixels is 20 x 10 in the scene at a zoom of 2.
    QVERIFY(QLineF(moved, QPointF(40, 20) / rig.zoom()).length() < 1);
    QCOMPARE(after.count(), 1);

    // A quarter turn of the pointer around the frame's centre turns the
    // picture by a quarter.
    const QPoint rotate = rig.centreOf(frame->rotateHandleRect());
    QCOMPARE(frame->hitTest(rotate), 2);
    const QPoint c = frame->rect().center();
    const QPoint global = frame->mapToGlobal(rotate);
    // The handle lies above the centre, so this point at the same distance to the right is a
    // quarter turn away from it.
    const QPoint side = frame->mapToGlobal(c + QPoint(c.y() - rotate.y(), 0));
    sendMouse(frame, QEvent::MouseButtonPress, rotate);
    // The target is mapped from global coordinates for each event, because the turn can change the
    // widget's place and size between them.
    sendMouse(frame, QEvent::MouseMove, frame->mapFromGlobal(side));
    sendMouse(frame, QEvent::MouseButtonRelease, frame->mapFromGlobal(side));
    Q_UNUSED(global);
    const QTransform t = rig.picture->sceneTransform();
    // For a turned and evenly scaled transform, m12 over m11 is the tangent of the angle, so a
    // scale doesn't disturb the result.
    const double angle = std::atan2(t.m12(), t.m11()) * 180 / M_PI;
    QVERIFY2(qAbs(qAbs(angle) - 90) < 3, qPrintable(QString::number(angle)));
    frame->setItemsGrouped(false);
    // Until now the turn may have belonged to the group. After ungrouping it has to be in the
    // picture's own transform, at the same angle.
    QVERIFY(qAbs(std::atan2(rig.picture->transform().m12(), rig.picture->transform().m11()) * 180 / M_PI -
                 angle) < 0.01);
}

void TestElementFrame::textsDoNotTurn()
{
    FrameRig rig;
    auto *text = new ITextElement(QStringLiteral("words"), nullptr);
    // To the right of the picture, which ends at 260, so the two don't overlap.
    text->setPos(300, 60);
    rig.slide()->addElement(text, false);
    IElementFrame *frame = rig.frame();
    // A picture and a text turned together: the picture alone turns.
    frame->setItems({rig.picture, text}, true);
    const QPoint rotate = rig.centreOf(frame->rotateHandleRect());
    QCOMPARE(frame->hitTest(rotate), 2);
    const QPoint c = frame->rect().center();
    sendMouse(frame, QEvent::MouseButtonPress, rotate);
    sendMouse(frame, QEvent::MouseMove, c + QPoint(c.y() - rotate.y(), 0));
    sendMouse(frame, QEvent::MouseButtonRelease, c + QPoint(c.y() - rotate.y(), 0));
    frame->setItemsGrouped(false);
    // A quarter turn makes m12 about 1 in size, so 0.5 clearly tells a turned picture from one
    // left alone.
    QVERIFY(qAbs(rig.picture->sceneTransform().m12()) > 0.5);
    // Comparing with 0.0 accepts no rounding error, so the text must not have been turned and then
    // turned back.
    QCOMPARE(text->sceneTransform().m12(), 0.0);
    QCOMPARE(text->sceneTransform().m11(), 1.0);

    // A text alone does not turn at all.
    frame->setItems({text}, true);
    const QPoint handle = rig.centreOf(frame->rotateHandleRect());
    sendMouse(frame, QEvent::MouseButtonPress, handle);
    sendMouse(frame, QEvent::MouseMove, handle + QPoint(80, 80));
    sendMouse(frame, QEvent::MouseButtonRelease, handle + QPoint(80, 80));
    frame->setItemsGrouped(false);
    // Only the turn is checked here, not where the text ended up after the drag.
    QCOMPARE(text->sceneTransform().m12(), 0.0);
}

void TestElementFrame::permissions()
{
    FrameRig rig;
    IElementFrame *frame = rig.frame();
    auto *wave = new IWaveLineFigureElement(nullptr);
    wave->setPenWidth(4);
    wave->setLine(QPointF(40, 230), QPointF(200, 260));
    rig.slide()->addElement(wave, false);
    frame->setItems({wave}, true);
    QCOMPARE(frame->hitTest(rig.centreOf(frame->rotateHandleRect())), 2);
    // A wave line can be turned but not resized, so its corners answer 0, as if the point were
    // simply inside the frame.
    for (const QRectF &corner : {frame->topLeftHandleRect(), frame->topRightHandleRect(),
                                 frame->bottomLeftHandleRect(), frame->bottomRightHandleRect()})
        QCOMPARE(frame->hitTest(rig.centreOf(corner)), 0);
    QCOMPARE(frame->hitTest(rig.centreOf(frame->buttonRect())), 1);
    // A picture: corners yes, edges no.
    frame->setItems({rig.picture}, true);
    QCOMPARE(frame->hitTest(rig.centreOf(frame->bottomRightHandleRect())), 7);
    QCOMPARE(frame->hitTest(rig.centreOf(frame->rightHandleRect())), 0);
    // The cursor has to agree with the hit code: the bottom-right corner gets the diagonal that
    // runs through top left and bottom right.
    QCOMPARE(frame->cursorAt(rig.centreOf(frame->bottomRightHandleRect())).shape(), Qt::SizeFDiagCursor);
    // Two elements: rotation and corners whatever they allow.
    frame->setItems({rig.picture, wave}, true);
    // The wave line alone refused this corner, but as part of a selection of two it no longer
    // blocks it.
    QCOMPARE(frame->hitTest(rig.centreOf(frame->topLeftHandleRect())), 3);
}

void TestElementFrame::lockSpreads()
{
    FrameRig rig;
    auto *frame = new ICommonElementFrame(rig.board);
    // Takes the place of the frame the rig came with, so the test works with its own pointer.
    rig.board->setElementFrame(frame);
    auto *cube = new ICubeFigureElement(nullptr);
    cube->setRect(QRectF(300, 40, 60, 60));
    auto *star = new IStarFigureElement(nullptr);
    star->setRect(QRectF(300, 140, 60, 60));
    rig.slide()->addElement(cube, false);
    rig.slide()->addElement(star, false);
    // Only the star is locked beforehand. One locked element is enough to lock the whole
    // selection.
    star->setLocked(true);
    // The spy is in place before the selection is made, to show that spreading the lock that way
    // is not reported.
    QSignalSpy reports(frame, &ICommonElementFrame::sgItemPropertyChanged);
    frame->setItems({rig.picture, cube, star}, true);
    QVERIFY(frame->isLocked());
    QVERIFY(rig.picture->isLocked() && cube->isLocked() && star->isLocked());
    QCOMPARE(reports.count(), 0);
    boardrig::screenshot(&rig.host, "elementframe-locked");

    // A press on the lock icon unlocks and reports every element.
    const QPoint lockIcon = frame->buttonRect().center().toPoint();
    // The button still answers on a locked frame; without it the user could not unlock the
    // selection there.
    QCOMPARE(frame->hitTest(lockIcon), 1);
    sendMouse(frame, QEvent::MouseButtonPress, lockIcon);
    sendMouse(frame, QEvent::MouseButtonRelease, lockIcon);
    QVERIFY(!frame->isLocked());
    QVERIFY(!star->isLocked());
    // One report for each of the three elements, including the two that were locked only through
    // the selection.
    QCOMPARE(reports.count(), 3);
    boardrig::screenshot(&rig.host, "elementframe-unlocked");
}

void TestElementFrame::lockedFrameIgnoresInput()
{
    FrameRig rig;
    IElementFrame *frame = rig.frame();
    frame->setItems({rig.picture}, true);
    frame->lock(false);
    const QRectF before = rig.picture->sceneBoundingRect();
    dragOnFrame(frame, frame->rect().center(), QPoint(50, 50));
    // Tries a move and then a resize, since the lock has to stop both.
    dragOnFrame(frame, rig.centreOf(frame->bottomRightHandleRect()), QPoint(50, 50));
    QCOMPARE(rig.picture->sceneBoundingRect(), before);
    // Pinches neither through the widget's events nor through the frame
    // interface.
    PinchStep viaEvent(2.0, 0, 0, QPinchGesture::ScaleFactorChanged);
    QCoreApplication::sendEvent(frame, &viaEvent.event);
    PinchStep viaInterface(2.0, 0, 0, QPinchGesture::ScaleFactorChanged);
    // Set to accepted first, so that the check below proves the frame itself refused the event.
    viaInterface.event.setAccepted(true);
    frame->inputGesture(&viaInterface.event);
    QVERIFY(!viaInterface.event.isAccepted());
    frame->setItemsGrouped(false);
    // Compared after ungrouping, so that a change left in the group's transform would show up as
    // well.
    QCOMPARE(rig.picture->sceneBoundingRect(), before);

    // Unlocked, the same step scales about the centre.
    frame->setItems({rig.picture}, true);
    // The picture is still locked from before, and selecting it locks the frame again, so it must
    // be unlocked after setItems.
    frame->unlock(false);
    PinchStep step(1.5, 0, 0, QPinchGesture::ScaleFactorChanged);
    frame->inputGesture(&step.event);
    frame->setItemsGrouped(false);
    const QRectF now = rig.picture->sceneBoundingRect();
    // The width goes from 200 to 300 around an unchanged centre, so the left edge moves from 60 to
    // 10.
    QVERIFY(qAbs(now.width() - before.width() * 1.5) < 0.5);
    QVERIFY(QLineF(now.center(), before.center()).length() < 0.5);
}

void TestElementFrame::degenerateSteps_data()
{
    QTest::addColumn<double>("factor");
    // Zero would flatten the picture, -1 would mirror it, and NaN or infinity would spoil its
    // transform for good. The last row is a proper number, but 400 pixels x 0.01 is 4, below the
    // least size of 20.
    QTest::newRow("0") << 0.0;
    QTest::newRow("-1") << -1.0;
    QTest::newRow("NaN") << double(NAN);
    QTest::newRow("infinity") << double(INFINITY);
    QTest::newRow("below the least size") << 0.01;
}

// Degenerate steps leave the elements' transforms finite and invertible.
void TestElementFrame::degenerateSteps()
{
    QFETCH(double, factor);
    FrameRig rig;
    IElementFrame *frame = rig.frame();
    // A resize step before the frame was ever fitted.
    frame->attachItems({rig.picture});
    // attachItems takes the elements without fitting the frame, so its size is still 0 x 0 and a
    // ratio against it would divide by zero.
    QCOMPARE(frame->logicalSize(), QSizeF(0, 0));
    const QPoint corner = rig.centreOf(frame->bottomRightHandleRect());
    sendMouse(frame, QEvent::MouseButtonPress, corner);
    sendMouse(frame, QEvent::MouseMove, corner + QPoint(30, 30));
    sendMouse(frame, QEvent::MouseButtonRelease, corner + QPoint(30, 30));
    QVERIFY(finite(rig.picture->sceneTransform()));

    frame->setItems({rig.picture}, true);
    const QRectF before = rig.picture->sceneBoundingRect();
    PinchStep step(factor, 0, 0, QPinchGesture::ScaleFactorChanged);
    frame->inputGesture(&step.event);
    frame->setItemsGrouped(false);
    QVERIFY(finite(rig.picture->sceneTransform()));
    QVERIFY(rig.picture->sceneTransform().isInvertible());
    // A step that can't be used is dropped as a whole, not cut down to the nearest allowed size,
    // so the picture is exactly as before.
    QCOMPARE(rig.picture->sceneBoundingRect(), before);
}

void TestElementFrame::pinchTurnSteps_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<double>("turned");
    QTest::newRow("10 degrees") << 10.0 << 10.0;
    // Sits just below the limit of 20 degrees, which is itself dropped in the next row. The sign
    // doesn't matter, as the row for -35 shows.
    QTest::newRow("19.9 degrees") << 19.9 << 19.9;
    QTest::newRow("20 degrees dropped") << 20.0 << 0.0;
    QTest::newRow("-35 degrees dropped") << -35.0 << 0.0;
}

void TestElementFrame::pinchTurnSteps()
{
    QFETCH(double, angle);
    QFETCH(double, turned);
    FrameRig rig;
    IElementFrame *frame = rig.frame();
    frame->setItems({rig.picture}, true);
    PinchStep step(1.0, 0, angle, QPinchGesture::RotationAngleChanged | QPinchGesture::ScaleFactorChanged);
    // Only the last factor is raised, while the current one stays at 1.0. The expected scale of
    // 1.2 shows that the frame applies the last factor.
    step.gesture.setLastScaleFactor(1.2);
    frame->inputGesture(&step.event);
    frame->setItemsGrouped(false);
    const QTransform t = rig.picture->sceneTransform();
    const double now = std::atan2(t.m12(), t.m11()) * 180 / M_PI;
    QVERIFY2(qAbs(now - turned) < 0.01, qPrintable(QString::number(now)));
    // A dropped step drops its scale too.
    const double scale = std::hypot(t.m11(), t.m12());
    // The length of (m11, m12) is the scale without the turn: at 10 degrees and 1.2 they are about
    // 1.182 and 0.208, which gives 1.2.
    QVERIFY(qAbs(scale - (turned == 0.0 ? 1.0 : 1.2)) < 0.01);
}

void TestElementFrame::twoFingerSpread()
{
    FrameRig rig;
    IElementFrame *frame = rig.frame();
    frame->setItems({rig.picture}, true);
    QTouchDevice *device = QTest::createTouchDevice();
    const QRectF before = rig.picture->sceneBoundingRect();
    const QPoint c = frame->rect().center();
    QSignalSpy after(frame, &IElementFrame::transformAfterChanged);
    QWidget *w = frame;
    // Each chain sends its event when the temporary object ends with the statement, so both
    // fingers travel in one event. They start 80 pixels apart, evenly around the centre.
    QTest::touchEvent(w, device).press(0, c - QPoint(40, 0), w).press(1, c + QPoint(40, 0), w);
    // Each step spreads the fingers by 10 pixels, from 90 to 160 apart, which is where they are
    // released.
    for (int i = 1; i <= 8; ++i)
        QTest::touchEvent(w, device)
            .move(0, c - QPoint(40 + 5 * i, 0), w)
            .move(1, c + QPoint(40 + 5 * i, 0), w);
    QTest::touchEvent(w, device).release(0, c - QPoint(80, 0), w).release(1, c + QPoint(80, 0), w);
    // The end of the gesture may be reported only after more events have run, so the check waits
    // for it.
    QTRY_COMPARE(after.count(), 1);
    frame->setItemsGrouped(false);
    // The full spread gives 160 / 80 = 2.0 and the spread without the last step 150 / 80 = 1.875;
    // the bounds below take in both.
    const QRectF now = rig.picture->sceneBoundingRect();
    // Spread from 80 to 160 apart; the steps applied are all but the last.
    QVERIFY2(now.width() > before.width() * 1.6 && now.width() < before.width() * 2.05,
             qPrintable(text(now)));
    // The fingers moved evenly to both sides, so the picture must grow without shifting.
    QVERIFY(QLineF(now.center(), before.center()).length() < 1);
}

void TestElementFrame::commonFrameIcons()
{
    FrameRig rig;
    auto *frame = new ICommonElementFrame(rig.board);
    rig.board->setElementFrame(frame);
    // Outer spaces from the icons: the rotate icon has room above.
    QCOMPARE(frame->topSpace(), 26.0);
    QCOMPARE(frame->bottomSpace(), 17.0);
    QCOMPARE(frame->rightSpace(), 19.0);
    // With nothing selected, a request to show the frame has no effect; it appears only once the
    // picture is selected.
    frame->setFrameVisible(true);
    QVERIFY(!frame->isVisible());
    frame->setItems({rig.picture}, true);
    QVERIFY(frame->isVisible());
    // The grab keeps transparency, so a high alpha in the middle of a handle shows that an icon
    // was painted there.
    QImage shot = frame->grab().toImage();
    // Resize icons on the four corners and the rotate icon above.
    for (const QRectF &r :
         {frame->topLeftHandleRect(), frame->topRightHandleRect(), frame->bottomLeftHandleRect(),
          frame->bottomRightHandleRect(), frame->rotateHandleRect()})
        QVERIFY(qAlpha(shot.pixel(r.center().toPoint())) > 200);
    // The lock button sits under the middle of the bottom edge.
    QVERIFY(frame->buttonRect().top() > frame->bottomHandleRect().top());
    QVERIFY(qAbs(frame->buttonRect().center().x() - frame->bottomHandleRect().center().x()) < 1);
}

void TestElementFrame::cameraFrameKeepsToThePicture_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<QString>("edge");
    // The picture has 60 x 2 = 120 pixels of room on the left and 140 x 2 = 280 on the right, so
    // both drags go far beyond the edge.
    QTest::newRow("past the left edge") << -600 << "left";
    QTest::newRow("past the right edge") << 900 << "right";
}

void TestElementFrame::cameraFrameKeepsToThePicture()
{
    QFETCH(int, dx);
    QFETCH(QString, edge);
    FrameRig rig;
    auto *frame = new ICameraElementFrame(rig.board);
    rig.board->setElementFrame(frame);
    frame->setItems({rig.picture}, true);
    // With 12 steps the edge is reached partway, and the steps after it must not push the picture
    // out.
    dragOnFrame(frame, frame->rect().center(), QPoint(dx, 0), 12);
    const QRectF now = rig.picture->sceneBoundingRect();
    // The video starts at 0 in the scene, so its left edge is 0 and its right edge equals its
    // width of 400.
    const QRectF video = rig.board->videoRect();
    if (edge == "left")
        QVERIFY2(qAbs(now.left()) <= 1.5, qPrintable(text(now)));
    else
        QVERIFY2(qAbs(now.right() - video.width()) <= 1.5, qPrintable(text(now)));
    // The drag is purely sideways, so holding the picture back must not change its height on the
    // board.
    QVERIFY(qAbs(now.top() - 50) <= 1);
}

void TestElementFrame::cameraBarFollows()
{
    FrameRig rig;
    auto *frame = new ICameraElementFrame(rig.board);
    rig.board->setElementFrame(frame);
    frame->setItems({rig.picture}, true);
    frame->setFrameVisible(true);
    QWidget *bar = frame->bar();
    QVERIFY(bar && bar->isVisible());
    // The bar's top-right corner at the selection's top-right corner.
    const QRect selection = rig.board->mapFromScene(rig.picture->sceneBoundingRect()).boundingRect();
    QVERIFY(qAbs(bar->geometry().right() - selection.right()) <= 3);
    boardrig::screenshot(&rig.host, "cameraframe");

    const QPoint start = frame->mapToGlobal(frame->rect().center());
    sendMouse(frame, QEvent::MouseButtonPress, frame->rect().center());
    sendMouse(frame, QEvent::MouseMove, frame->mapFromGlobal(start + QPoint(20, 10)));
    // The bar is hidden for the length of the drag and returns on release, already at the
    // picture's new corner.
    QVERIFY(!bar->isVisible());
    sendMouse(frame, QEvent::MouseButtonRelease, frame->mapFromGlobal(start + QPoint(20, 10)));
    QVERIFY(bar->isVisible());
    const QRect moved = rig.board->mapFromScene(rig.picture->sceneBoundingRect()).boundingRect();
    QVERIFY(qAbs(bar->geometry().right() - moved.right()) <= 3);

    // Lock hides the bar; Delete hides frame and bar and asks the screen.
    QSignalSpy deletes(frame, &ICameraElementFrame::sgDelete);
    frame->onLock();
    QVERIFY(!bar->isVisible() && frame->isLocked());
    // The bar has to be showing again before onDelete, or finding it hidden afterwards would prove
    // nothing.
    frame->unlock(true);
    QVERIFY(bar->isVisible());
    frame->onDelete();
    QVERIFY(!bar->isVisible() && !frame->isVisible());
    QCOMPARE(deletes.count(), 1);
}

void TestElementFrame::removedPictureLeavesNoSelection()
{
    // Uses the plain rig, because the picture has to be the one the board makes in setPictureImage
    // and takes away again itself.
    Rig rig(IBoard::BoardKindVisualizer, kBoard, 1);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    auto *frame = new ICameraElementFrame(rig.board);
    rig.board->setElementFrame(frame);
    QImage second(160, 120, QImage::Format_RGB32);
    second.fill(Qt::darkGreen);
    rig.board->setPictureImage(true, second);
    IPictureElemnt *picture = rig.board->pictureElement();
    QVERIFY(picture);
    frame->setItems({picture}, true);
    QCOMPARE(frame->items().size(), 1);
    // The picture-in-picture merge ends: the picture leaves the board.
    rig.board->setPictureImage(false, QImage());
    QVERIFY(frame->items().isEmpty());
    // The pointer to the picture must not be used from here on, so the checks go through the frame
    // and its group.
    QVERIFY(frame->frameGroup()->childItems().isEmpty());
    QVERIFY(!frame->isVisible());
    // Later frame work touches nothing freed.
    frame->attachItems({});
    // Grouping and ungrouping an empty selection has to do nothing, without reaching for the
    // picture selected earlier.
    frame->setItemsGrouped(true);
    frame->setItemsGrouped(false);
    QVERIFY(frame->items().isEmpty());
}

QTEST_MAIN(TestElementFrame)
#include "tst_elementframe.moc"
