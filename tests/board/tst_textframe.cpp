/*
 * Tests the frame that surrounds a selected text on the board, with its handles, buttons, panel
 * and tool bar. TextFrameRig puts one text of known size on a slide and sets the frame to it. The
 * tests then send input, either as view positions through the frame's input functions or as scene
 * positions through the signals of its buttons, and compare the text's scene box and the state of
 * the frame. Sizes depend on the global g_scale, which is set before a rig is built and put back
 * to 1 around each test.
 */
#include <QGestureEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPinchGesture>
#include <QPointer>
#include <QSignalSpy>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QtTest>
#include <cmath>

#include "board/ibasewidget.h"
#include "board/icolorpalette.h"
#include "board/item/icommontextelementframe.h"
#include "board/item/itextelement.h"
#include "board/item/itextframebutton.h"
#include "board/itextelementtoolbar.h"
#include "boardrig.h"
#include "iglobals.h"

// Lets a QVariant carry an IElement pointer, which signalsOfItsOwn() needs to read the signal
// argument with value(). The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(IElement *)

using boardrig::Rig;

namespace {
const QSize kBoard(1000, 600);

// A text whose scene box is exactly width x height.
ITextElement *boxedText(double width, double height, const QString &content = QStringLiteral("abcdefghij"))
{
    auto *text = new ITextElement(content, nullptr);
    QFont f = text->font();
    // A small font keeps the minimum sizes low. adjustTextWidth() raises a width below one line
    // height and setFixedHeight() a height below one line plus margins, so a large font could make
    // the box bigger than asked for.
    f.setPointSize(9);
    text->setFont(f);
    text->adjustTextWidth(width);
    text->setFixedHeight(height);
    return text;
}

// A board with one text at (200, 150) and the frame already around it. The default argument is
// evaluated anew for each rig, so no two tests share a text.
struct TextFrameRig : Rig
{
    ITextElement *text;
    ICommonTextElementFrame *frame;

    explicit TextFrameRig(ITextElement *element = boxedText(100, 30))
        : Rig(IBoard::BoardKindVisualizer, kBoard, 1), text(element)
    {
        board->setVideoFrame(boardrig::quadrants(400, 300));
        text->setPos(200, 150);
        slide()->addElement(text, false);
        frame = dynamic_cast<ICommonTextElementFrame *>(slide()->textElementFrame());
        // Comes last because the frame takes its place and size from the text's scene box, which
        // needs the final position.
        frame->setItems({text}, true);
    }
    // The frame's mouse input takes view positions. mapFromScene() rounds to whole pixels, so
    // tests that go through here allow for that where a position matters closely.
    QPoint view(QPointF scene) const { return board->mapFromScene(scene); }
    // A drag of a frame button as the scene hands it over.
    void dragButton(ITextElementFrame::Button which, QPointF by, int steps = 2)
    {
        ITextFrameButton *button = frame->button(which);
        // Taken once before the press. The button may move with the frame during the drag, but
        // each position below is counted from this fixed start.
        const QPointF start = button->sceneBoundingRect().center();
        QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
        press.setScenePos(start);
        press.setButton(Qt::LeftButton);
        // Emitting the signal goes past the scene's search for the item under the mouse, so a
        // hidden button can be dragged too; lockedFrame() relies on that.
        emit button->mousePress(&press);
        // The way is split evenly: 60 to the right in two steps gives moves at 30 and 60. With 0
        // steps there is no move at all, just a press and a release, which makes a plain click.
        for (int i = 1; i <= steps; ++i) {
            QGraphicsSceneMouseEvent move(QEvent::GraphicsSceneMouseMove);
            move.setScenePos(start + by * i / steps);
            emit button->mouseMove(&move);
        }
        QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
        release.setScenePos(start + by);
        emit button->mouseRelease(&release);
    }
};
} // namespace

class TestTextFrame : public QObject
{
    Q_OBJECT
private slots:
    // QtTest calls init() and cleanup() around each data row, and cleanup() also after a failed
    // check. A scale left at 2.0 would otherwise change the sizes in the tests that follow.
    void init() { g_scale = 1.0; }
    void cleanup() { g_scale = 1.0; }
    void geometry_data();
    void geometry();
    void narrowTextIsCentred();
    void clickOrMove_data();
    void clickOrMove();
    void turnedBodyDrag();
    void cornerScales();
    void widthButtons();
    void lockedFrame();
    void lockedPinch();
    void pinchScales();
    void secondTextFreesTheEmptyFirst();
    void panelAndBarPlaces_data();
    void panelAndBarPlaces();
    void copy();
    void deleteFreesTheText();
    void editingHidesThePanel();
    void signalsOfItsOwn();
};

// The frame adds int(5 * scale) on each side of the 100 x 30 text, and the handles reach 10 *
// scale further. At 1.0 that gives a frame of 110 x 40, an item offset of -5 - 10 = -15 and bounds
// of 130 x 60.
void TestTextFrame::geometry_data()
{
    QTest::addColumn<double>("scale");
    QTest::addColumn<QSizeF>("frameSize");
    QTest::addColumn<QPointF>("itemOffset");
    QTest::addColumn<QRectF>("bounds");
    QTest::addColumn<int>("handle");
    QTest::addColumn<int>("button");
    QTest::addColumn<double>("space");
    QTest::newRow("1.0") << 1.0 << QSizeF(110, 40) << QPointF(-15, -15) << QRectF(0, 0, 130, 60) << 13 << 36
                         << 0.0;
    // int(7.5) = 7 gives 100 + 14 = 114 and 30 + 14 = 44, and a handle of 19.5 is cut to 19. The
    // bounds add 30 for the handles and 6.5 for the space on both sides: the width takes this as a
    // whole 36, the height keeps the half.
    QTest::newRow("1.5") << 1.5 << QSizeF(114, 44) << QPointF(-7 - 15 - 3.25, -7 - 15 - 3.25)
                         << QRectF(0, 0, 36 + 114, 30 + 44 + 6.5) << 19 << 54 << 3.25;
    // At 2.0 the 30 high text is below the least side of 40: the frame
    // grows around it, 5 up.
    QTest::newRow("2.0") << 2.0 << QSizeF(120, 60) << QPointF(-10 - 20 - 6.5, -5 - 10 - 20 - 6.5)
                         << QRectF(0, 0, 53 + 120, 40 + 60 + 13) << 26 << 72 << 6.5;
}

void TestTextFrame::geometry()
{
    QFETCH(double, scale);
    QFETCH(QSizeF, frameSize);
    QFETCH(QPointF, itemOffset);
    QFETCH(QRectF, bounds);
    QFETCH(int, handle);
    QFETCH(int, button);
    QFETCH(double, space);
    // Set before the rig, so that the board and the frame are built at this scale.
    g_scale = scale;
    TextFrameRig rig;
    // The numbers in the table hold for a box of exactly this size.
    QCOMPARE(rig.text->sceneBoundingRect().size(), QSizeF(100, 30));
    ICommonTextElementFrame *frame = rig.frame;
    QCOMPARE(frame->frameSize(), frameSize);
    const int mY = int(5 * scale);
    // At 2.0 the height grows from 30 to 40, and half of the added 10 goes above the text.
    const int grown = scale == 2.0 ? 5 : 0;
    QCOMPARE(frame->framePos(), QPointF(200 - mY, 150 - mY - grown));
    QCOMPARE(frame->pos(), QPointF(200, 150) + itemOffset);
    QCOMPARE(frame->boundingRect(), bounds);
    QCOMPARE(frame->handleSize(), QSize(handle, handle));
    QCOMPARE(frame->buttonRect().size(), QSizeF(button, button));
    QCOMPARE(frame->topSpace(), space);
    QCOMPARE(frame->leftSpace(), space);
    // The buttons are centred on their handles.
    const QPointF centre = frame->mapToScene(frame->bottomRightHandleRect().center());
    QVERIFY(QLineF(frame->button(ITextElementFrame::BottomRightScale)->sceneBoundingRect().center(), centre)
                .length() < 0.6);
    // The plain text frame rounds its handle size: 20 at 1.5.
    ITextElementFrame plain(nullptr);
    QCOMPARE(plain.handleSize(), QSize(qRound(13 * scale), qRound(13 * scale)));
    if (scale == 1.0)
        boardrig::screenshot(&rig.host, "textframe");
}

void TestTextFrame::narrowTextIsCentred()
{
    TextFrameRig rig(boxedText(10, 30, QStringLiteral("i")));
    // The text is at least a line high wide; make it narrower than 20.
    rig.text->setTextWidth(8);
    // The frame does not follow a width set directly on the text; it has to be told to measure
    // again.
    rig.frame->updateFrame();
    const double w = rig.text->sceneBoundingRect().width();
    QCOMPARE(rig.frame->logicalSize().width(), 20);
    // The missing width is shared between both sides: for a text 8 wide, (8 - 20) * 0.5 = -6 puts
    // the frame at 194.
    QCOMPARE(rig.frame->logicalPos().x(), 200 + int((w - 20) * 0.5));
}

// The distance is the sum of both axes, not the straight line: (1, 1) is 2 and still a click, (2,
// 1) is 3 and a move.
void TestTextFrame::clickOrMove_data()
{
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<bool>("edits");
    QTest::newRow("0 apart") << QPoint(0, 0) << true;
    QTest::newRow("2 apart") << QPoint(1, 1) << true;
    QTest::newRow("3 apart") << QPoint(2, 1) << false;
    QTest::newRow("12 apart") << QPoint(8, 4) << false;
}

// A click without movement enters editing at the clicked character; a
// press that moved 3 or more only moves the text.
void TestTextFrame::clickOrMove()
{
    QFETCH(QPoint, step);
    QFETCH(bool, edits);
    TextFrameRig rig;
    rig.frame->setFrameVisible(true);
    QSignalSpy enter(rig.frame, &ITextElementFrame::sgEnterTextEditor);
    // Between the fourth and the fifth character.
    const double margin = rig.text->document()->documentMargin();
    // The text starts after the document margin, so four characters further on lies the gap before
    // the "e".
    const double x = margin + QFontMetricsF(rig.text->font()).horizontalAdvance("abcd");
    const QPoint at = rig.view(rig.text->mapToScene(QPointF(x, 10)));
    rig.frame->inputMousePress(at, Qt::NoModifier);
    rig.frame->inputMouseMove(at + step, Qt::NoModifier);
    rig.frame->inputMouseRelease(at + step, Qt::NoModifier);
    QCOMPARE(enter.count(), edits ? 1 : 0);
    QCOMPARE(rig.text->isEditing(), edits);
    // One character either way is allowed, since the clicked point was rounded to whole pixels.
    if (edits)
        QVERIFY(qAbs(rig.text->textCursor().position() - 4) <= 1);
    else
        QCOMPARE(rig.text->pos(), QPointF(200, 150) + QPointF(step));
}

void TestTextFrame::turnedBodyDrag()
{
    TextFrameRig rig;
    rig.board->rotateView(90);
    // Set again after the turn, so that the frame lays itself out for the turned view.
    rig.frame->setItems({rig.text}, true);
    const QPointF framePos = rig.frame->pos();
    const QPoint at = rig.view(rig.text->sceneBoundingRect().center());
    // On a view turned by 90 degrees, 10 to the right is 10 up the scene.
    rig.frame->inputMousePress(at, Qt::NoModifier);
    rig.frame->inputMouseMove(at + QPoint(10, 0), Qt::NoModifier);
    // Checked before the release: text and frame follow during the drag itself, not just at its
    // end.
    QCOMPARE(rig.text->pos(), QPointF(200, 140));
    QCOMPARE(rig.frame->pos(), framePos + QPointF(0, -10));
    rig.frame->inputMouseRelease(at + QPoint(10, 0), Qt::NoModifier);
}

void TestTextFrame::cornerScales()
{
    TextFrameRig rig(boxedText(100, 50));
    QSignalSpy before(rig.frame, &ITextElementFrame::sgTransformBeforeChanged);
    QSignalSpy after(rig.frame, &ITextElementFrame::sgTransformAfterChanged);
    QSignalSpy enter(rig.frame, &ITextElementFrame::sgEnterTextEditor);
    // A single step, so that the factor follows from one move and can be worked out by hand.
    rig.dragButton(ITextElementFrame::BottomRightScale, QPointF(20, 10), 1);
    // (120 / 100 + 60 / 50) / 2 = 1.2, the top-left corner in place.
    const QRectF now = rig.text->sceneBoundingRect();
    QVERIFY(qAbs(now.width() - 120) < 0.01 && qAbs(now.height() - 60) < 0.01);
    QVERIFY(QLineF(now.topLeft(), QPointF(200, 150)).length() < 0.01);
    // However many moves a drag has, it is to be announced once before and once after, so that
    // listeners see it as one change.
    QCOMPARE(before.count(), 1);
    QCOMPARE(after.count(), 1);
    // The frame fits again and the text is in editing.
    QCOMPARE(rig.frame->logicalSize(), QSize(120, 60));
    // Letting go of a corner also puts the text into editing.
    QCOMPARE(enter.count(), 1);
    QVERIFY(rig.text->isEditing());
    for (ITextFrameButton *button : rig.frame->buttons())
        QCOMPARE(button->opacity(), 1.0);

    // The top-right corner holds the bottom-left.
    const QPointF bottomLeft = rig.text->sceneBoundingRect().bottomLeft();
    // Left and down pulls the top-right corner inwards, so the text gets smaller while the
    // opposite corner stays.
    rig.dragButton(ITextElementFrame::TopRightScale, QPointF(-30, 20));
    QVERIFY(QLineF(rig.text->sceneBoundingRect().bottomLeft(), bottomLeft).length() < 0.01);
    QVERIFY(rig.text->sceneBoundingRect().width() < 120);
}

// Each width button moves its own edge and leaves the other in place: 40 to the left makes 100
// into 140, then 60 to the right makes it 200.
void TestTextFrame::widthButtons()
{
    TextFrameRig rig(boxedText(100, 30));
    const double right = rig.text->sceneBoundingRect().right();
    rig.dragButton(ITextElementFrame::LeftWidth, QPointF(-40, 0));
    QVERIFY2(qAbs(rig.text->textWidth() - 140) < 1, qPrintable(QString::number(rig.text->textWidth())));
    QVERIFY(qAbs(rig.text->sceneBoundingRect().right() - right) < 1);
    const double left = rig.text->sceneBoundingRect().left();
    rig.dragButton(ITextElementFrame::RightWidth, QPointF(60, 0));
    QVERIFY(qAbs(rig.text->textWidth() - 200) < 1);
    QCOMPARE(rig.text->sceneBoundingRect().left(), left);
    // The width buttons change the text width and leave the transform alone, whereas the corners
    // scale the text as a whole.
    QCOMPARE(rig.text->transform(), QTransform());
}

void TestTextFrame::lockedFrame()
{
    TextFrameRig rig;
    rig.frame->setFrameVisible(true);
    // The panel needs both a visible frame and a selection, so both are set before the lock is
    // tried.
    rig.frame->onSelectionChanged(true);
    QVERIFY(rig.frame->panel()->isVisible());
    rig.frame->onLock();
    QVERIFY(rig.text->isLocked());
    QVERIFY(!rig.frame->panel()->isVisible());
    // This button has to stay, as it is the way to unlock.
    QVERIFY(rig.frame->button(ITextElementFrame::LockButton)->isVisible());
    for (ITextElementFrame::Button hidden :
         {ITextElementFrame::MoveButton, ITextElementFrame::BottomRightScale, ITextElementFrame::LeftWidth,
          ITextElementFrame::RightWidth, ITextElementFrame::TopRightScale,
          ITextElementFrame::BottomLeftScale})
        QVERIFY(!rig.frame->button(hidden)->isVisible());
    boardrig::screenshot(&rig.host, "textframe-locked");
    // Neither the body nor the two corner buttons move or scale it.
    const QRectF before = rig.text->sceneBoundingRect();
    const QPoint at = rig.view(before.center());
    rig.frame->inputMousePress(at, Qt::NoModifier);
    rig.frame->inputMouseMove(at + QPoint(30, 30), Qt::NoModifier);
    rig.frame->inputMouseRelease(at + QPoint(30, 30), Qt::NoModifier);
    // These buttons are hidden by now, but their signals still arrive. The frame must refuse them
    // because it is locked, not just because they can't be seen.
    rig.dragButton(ITextElementFrame::TopRightScale, QPointF(40, -40));
    rig.dragButton(ITextElementFrame::BottomLeftScale, QPointF(-40, 40));
    QCOMPARE(rig.text->sceneBoundingRect(), before);
    // A release on the lock button unlocks and shows the panel again.
    rig.dragButton(ITextElementFrame::LockButton, QPointF(0, 0), 0);
    QVERIFY(!rig.frame->isLocked());
    QVERIFY(!rig.text->isLocked());
    QVERIFY(rig.frame->panel()->isVisible());
    QVERIFY(rig.frame->button(ITextElementFrame::BottomLeftScale)->isVisible());
}

void TestTextFrame::lockedPinch()
{
    TextFrameRig rig;
    rig.frame->onLock();
    const QRectF before = rig.text->sceneBoundingRect();
    QPinchGesture pinch;
    pinch.setLastScaleFactor(1.5);
    pinch.setChangeFlags(QPinchGesture::ScaleFactorChanged);
    QGestureEvent event({&pinch});
    // Accepted beforehand, so that the false read below must come from the frame turning the
    // gesture down.
    event.setAccepted(true);
    rig.frame->inputGesture(&event);
    QVERIFY(!event.isAccepted());
    QCOMPARE(rig.text->sceneBoundingRect(), before);
}

void TestTextFrame::pinchScales()
{
    TextFrameRig rig(boxedText(100, 50));
    const QRectF before = rig.text->sceneBoundingRect();
    // Of these steps 1.5 alone may count. 0 would flatten the text for good, NaN would spoil its
    // transform, and 0.1 is a valid number but would shrink 150 x 75 to 15 x 7.5.
    for (double f : {1.5, 0.0, double(NAN), 0.1}) {
        QPinchGesture pinch;
        pinch.setLastScaleFactor(f);
        pinch.setChangeFlags(QPinchGesture::ScaleFactorChanged);
        QGestureEvent event({&pinch});
        rig.frame->inputGesture(&event);
    }
    // The 1.5 step about the centre; the others are skipped.
    const QRectF now = rig.text->sceneBoundingRect();
    QVERIFY(qAbs(now.width() - 150) < 0.01);
    QVERIFY(QLineF(now.center(), before.center()).length() < 0.01);
    // Mapping from the scene back into the text needs the inverse of its transform.
    QVERIFY(rig.text->transform().isInvertible());
}

void TestTextFrame::secondTextFreesTheEmptyFirst()
{
    TextFrameRig rig(boxedText(100, 30, QString()));
    // A QPointer turns null when its object is deleted, so it can be asked about the text
    // afterwards without touching freed memory.
    QPointer<ITextElement> first = rig.text;
    auto *second = boxedText(80, 30);
    second->setPos(400, 300);
    rig.slide()->addElement(second, false);
    // Moving the frame to another text drops the first one because it is empty; a text with
    // content would be worth keeping.
    rig.frame->attachItem(second);
    QVERIFY(!rig.slide()->elements().contains(first.data()));
    // The slide lets go of the text at once, but the deletion may wait for the event loop, so this
    // check keeps trying for a while.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(rig.frame->item(), second);
    QCOMPARE(rig.frame->items(), QList<QGraphicsItem *>{second});
    // Frame work after the first is gone touches nothing freed.
    rig.frame->setFrameVisible(false);
    rig.frame->setFrameVisible(true);
    rig.frame->attachItem(second);
    QCOMPARE(rig.frame->item(), second);
}

// The places are defined for quarter turns. At 45 degrees panel and bar stay where they last were.
void TestTextFrame::panelAndBarPlaces_data()
{
    QTest::addColumn<int>("turn");
    QTest::newRow("0") << 0;
    QTest::newRow("90") << 90;
    QTest::newRow("180") << 180;
    QTest::newRow("270") << 270;
    QTest::newRow("45 keeps them") << 45;
}

void TestTextFrame::panelAndBarPlaces()
{
    QFETCH(int, turn);
    TextFrameRig rig;
    ICommonTextElementFrame *frame = rig.frame;
    frame->setFrameVisible(true);
    frame->onSelectionChanged(true);
    // A 110-wide frame on an unturned board: the panel centred under it,
    // level with the bottom of the bottom-left handle.
    QCOMPARE(frame->frameSize().width(), 110.0);
    // The hint is used because the panel is centred by its preferred width. The 20 below is the
    // handle margin of 10 on both sides.
    const int hint = frame->panel()->sizeHint().width();
    QCOMPARE(frame->panel()->pos(),
             rig.view(frame->pos()) +
                 QPoint(int((110 + 20 - hint) * 0.5), int(frame->bottomLeftHandleRect().bottom())));
    // Editing starts and ends once on the unturned board to learn where the bar goes there; the 45
    // degree row compares with it.
    frame->beginTextEditing();
    const QPoint panelBefore = frame->panel()->pos();
    const QPoint barBefore = frame->toolBar()->pos();
    frame->onLeaveTextEditor();
    rig.board->rotateView(turn);
    // The turn alone is not enough here: the frame is set to its text again so that it works out
    // its places for the new angle.
    frame->setItems({rig.text}, true);
    frame->setFrameVisible(true);
    frame->onSelectionChanged(true);
    const QPoint panel = frame->panel()->pos();
    frame->beginTextEditing();
    const QPoint bar = frame->toolBar()->pos();
    if (turn == 45) {
        QCOMPARE(panel, panelBefore);
        QCOMPARE(bar, barBefore);
        return;
    }
    const double mX = frame->handleMarginX();
    const double hintW = frame->panel()->sizeHint().width();
    const QSizeF size = frame->frameSize();
    // The panel goes below the frame as seen on screen. At 90 degrees screen-down is scene-right,
    // hence the right edge, and screen-left is a larger scene y, so half the panel width is added
    // instead of subtracted. At 180 the panel hangs from the top edge with the half width added,
    // at 270 from the left edge with it subtracted.
    const QMap<int, QPointF> offsets = {
        {0, QPointF(int((size.width() + 2 * mX - hintW) * 0.5), int(frame->bottomLeftHandleRect().bottom()))},
        {90, QPointF(int(frame->topRightHandleRect().right()), int((size.height() + 2 * mX + hintW) * 0.5))},
        {180, QPointF(int((size.width() + 2 * mX + hintW) * 0.5), int(frame->topLeftHandleRect().top()))},
        {270, QPointF(int(frame->topLeftHandleRect().left()), int((size.height() + 2 * mX - hintW) * 0.5))}};
    QCOMPARE(panel, rig.view(frame->pos() + offsets.value(turn)));
    // For each turn, the corner of the frame that appears at the bottom left on screen.
    const QMap<int, QPointF> corners = {{0, frame->bottomLeftHandleRect().bottomLeft()},
                                        {90, frame->bottomRightHandleRect().bottomRight()},
                                        {180, frame->topRightHandleRect().topRight()},
                                        {270, frame->topLeftHandleRect().topLeft()}};
    // The 10 is added after the mapping, so it is a distance down the screen whatever the turn.
    QCOMPARE(bar, rig.view(frame->pos() + corners.value(turn)) + QPoint(0, 10));
}

void TestTextFrame::copy()
{
    TextFrameRig rig;
    const int before = rig.slide()->elements().size();
    rig.frame->onClone();
    QCOMPARE(rig.slide()->elements().size(), before + 1);
    auto *clone = dynamic_cast<ITextElement *>(rig.slide()->elements().last());
    QVERIFY(clone && clone != rig.text);
    // The copy is shifted by 15 both ways from (200, 150), so that it does not hide the original.
    QCOMPARE(clone->pos(), QPointF(215, 165));
    QCOMPARE(clone->toPlainText(), rig.text->toPlainText());
    QVERIFY(clone->zValue() > rig.text->zValue());
    // The frame moves on to the copy and stays selected and visible, so the next action works on
    // the copy.
    QCOMPARE(rig.frame->item(), clone);
    QVERIFY(rig.frame->isSelected());
    QVERIFY(rig.frame->isFrameVisible());
}

void TestTextFrame::deleteFreesTheText()
{
    TextFrameRig rig;
    rig.frame->setFrameVisible(true);
    rig.frame->onSelectionChanged(true);
    QVERIFY(rig.frame->panel()->isVisible());
    QPointer<ITextElement> text = rig.text;
    rig.frame->onDelete();
    QVERIFY(!rig.slide()->elements().contains(text.data()));
    QVERIFY(!rig.frame->panel()->isVisible());
    QVERIFY(!rig.frame->isFrameVisible());
    // The frame has to forget the text as soon as it is deleted, because the object itself may go
    // later, as the check with QTRY_VERIFY allows for.
    QVERIFY(rig.frame->items().isEmpty());
    QVERIFY(!rig.frame->item());
    QTRY_VERIFY(text.isNull());
    // The frame and the tool bar go on without it.
    rig.frame->setFrameVisible(true);
    // None of these calls has a text to work on now; they must get through without one.
    rig.frame->updateFrame();
    rig.frame->endTextEditing();
    // Sent as if a colour had been picked, to reach whatever the tool bar still has connected.
    emit rig.frame->toolBar()->palette()->sgChangeColor(Qt::red);
}

void TestTextFrame::editingHidesThePanel()
{
    TextFrameRig rig;
    rig.frame->setFrameVisible(true);
    rig.frame->onSelectionChanged(true);
    // Editing swaps the panel for the tool bar, and the end of editing hides the bar again.
    rig.frame->beginTextEditing();
    QVERIFY(rig.frame->isEditing());
    QVERIFY(!rig.frame->panel()->isVisible());
    QVERIFY(rig.frame->toolBar()->isVisible());
    boardrig::screenshot(&rig.host, "textframe-editing");
    // Selecting it again while editing shows no panel.
    rig.frame->setSelected(true);
    QVERIFY(!rig.frame->panel()->isVisible());
    rig.frame->endTextEditing();
    QVERIFY(!rig.frame->toolBar()->isVisible());
    QVERIFY(!rig.frame->isEditing());
}

void TestTextFrame::signalsOfItsOwn()
{
    TextFrameRig rig;
    QSignalSpy selection(rig.frame, &ITextElementFrame::sgSelectionChanged);
    rig.frame->setSelected(true);
    rig.frame->setSelected(true);
    // The signal is sent for each call, even when the frame is already selected, so listeners must
    // cope with repeats.
    QCOMPARE(selection.count(), 2);
    // Needed before the spy is made: QSignalSpy looks up argument types by name and can't record
    // one that is not registered.
    qRegisterMetaType<IElement *>("IElement*");
    QSignalSpy properties(rig.frame, &ICommonTextElementFrame::sgItemPropertyChanged);
    auto *other = boxedText(50, 30);
    rig.frame->onItemPropertyChanged(rig.text, other);
    // One call with two texts gives two signals, and the first of them carries the first text.
    QCOMPARE(properties.count(), 2);
    // The signal carries an IElement pointer, so the text is cast to the same type before the two
    // are compared.
    QCOMPARE(properties.at(0).first().value<IElement *>(), static_cast<IElement *>(rig.text));
    // This text was never added to the slide, so the test still owns it.
    delete other;
    // An item of type 0x1000C: Delete alone, no width buttons.
    QVERIFY(rig.frame->isFrameGroup(rig.frame));
    // The buttons count as part of the frame, while the framed text does not.
    QVERIFY(rig.frame->isFrameGroup(rig.frame->button(ITextElementFrame::MoveButton)));
    QVERIFY(!rig.frame->isFrameGroup(rig.text));
}

QTEST_MAIN(TestTextFrame)
#include "tst_textframe.moc"
