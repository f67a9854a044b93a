/*
 * Feeds simulated mouse, wheel, key, drop and touch input to a board and checks what comes out:
 * the events seen by the current mode, the board's signals, and the resulting zoom, scroll
 * position or text. Each test builds its own Rig, so no board carries over from one test to the
 * next. Where a test follows mode input, it attaches an EventLog to the mode that is current at
 * that moment, plays the steps and then examines the log. The touch device and g_scale are shared
 * and set once, before the first test.
 */
#include <QMimeData>
#include <QTextCursor>
#include <QSignalSpy>
#include <QTouchDevice>
#include <QtTest>

#include "board/iboardenum.h"
#include "board/item/isceneelementframe.h"
#include "board/item/itextelement.h"
#include "board/model/ifigurepathmode.h"
#include "board/model/inonemode.h"
#include "board/model/ipencilpathmode.h"
#include "board/model/iscannermodes.h"
#include "board/model/iselectorpathmode.h"
#include "board/model/itextmode.h"
#include "board/viewscalefactor.h"
#include "boardrig.h"
#include "iglobals.h"
#include "widgets/itimemsgbox.h"

using boardrig::EventLog;
using boardrig::Rig;
using namespace KV_IBOARD_ENUM;

namespace {
// Taken before and after an action, this point tells whether the view scrolled: if the content
// under the middle of the viewport is the same, nothing moved.
QPointF centreInScene(Rig &rig)
{
    return rig.board->mapToScene(rig.viewport()->rect().center());
}

// "P x y", "M x y", "R x y" separated by ";".
void play(Rig &rig, const QString &steps)
{
    // Skipping empty parts lets an empty string play as no steps at all.
    for (const QString &step : steps.split(';', Qt::SkipEmptyParts)) {
        // The rows separate steps with "; ", so every step after the first starts with a blank.
        // Without trimmed() the split would yield an empty first part and shift the letter and
        // both coordinates by one. Each step needs all three parts, because at() does not accept
        // an index out of range.
        const QStringList p = step.trimmed().split(' ');
        const QPoint at(p.at(1).toInt(), p.at(2).toInt());
        // Any letter other than P and M is played as a release.
        if (p.at(0) == "P")
            rig.press(at);
        else if (p.at(0) == "M")
            rig.move(at);
        else
            rig.release(at);
    }
}
} // namespace

// Qt Test runs the private slots as tests in the order of their declaration. A slot named like a
// test plus "_data" is not a test itself: it fills the table, and the test then runs once per row
// and reads its columns with QFETCH.
class TestBoardInput : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void forwarding_data();
    void forwarding();
    void rightClickChangesNothing();
    void panFollowsTheMouse_data();
    void panFollowsTheMouse();
    void wheelZoomsOnlyInSelectMode_data();
    void wheelZoomsOnlyInSelectMode();
    void doubleClickTogglesFullScreen_data();
    void doubleClickTogglesFullScreen();
    void arrowKeysReachTheScreen_data();
    void arrowKeysReachTheScreen();
    void dropIsAnnounced();
    void pinchZooms();
    void oneFingerDragIsMouseInput();
    void modeSwitching_data();
    void modeSwitching();
    void lostReleaseIgnored();
    void textOnTurnedView();

private:
    // Created once in initTestCase() and used by both touch tests; it has to exist before the
    // first touch event is sent.
    QTouchDevice *m_touch = nullptr;
};

// Runs once before all the other slots, so every Rig here is built with g_scale already at 1.0.
void TestBoardInput::initTestCase()
{
    g_scale = 1.0;
    m_touch = QTest::createTouchDevice();
}

// Board 1000 x 600 with a 4:3 frame: the picture covers x 0 .. 800.
void TestBoardInput::forwarding_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("expected");

    // The drag crosses the picture's right edge between x 700 and x 900. The mode must get its
    // release at the last point inside, (700,300), not at (900,300), and the real release at
    // (950,300) must then add nothing to the log.
    const QString leave = "P 100 100; M 700 300; M 900 300; R 950 300";
    const QString leftAt = "D(100,100)#175 M(700,300)#175 U(700,300)#175";
    QTest::newRow("visualizer, inside") << 3 << "P 100 100; M 200 200; R 300 300"
                                        << "D(100,100)#175 M(200,200)#175 U(300,300)#175";
    QTest::newRow("visualizer, drag leaves the picture") << 3 << leave << leftAt;
    QTest::newRow("scanner, drag leaves the picture") << 2 << leave << leftAt;
    QTest::newRow("doccamera, drag leaves the picture") << 4 << leave << leftAt;
    // A press outside the picture starts nothing, so the later release inside it must not reach
    // the mode as a lone release.
    QTest::newRow("visualizer, press outside, release inside") << 3 << "P 900 100; R 100 100"
                                                               << "";
    QTest::newRow("scanner, press outside") << 2 << "P 900 100; M 100 100; R 100 100"
                                            << "";
    QTest::newRow("visualizer, move without press") << 3 << "M 100 100"
                                                    << "";
    // Leaving the picture ends the first stroke at (100,100), the last point inside, as no move
    // inside came before it. The release at x 900 is swallowed, and the press at (200,200) must
    // then open a fresh stroke, which shows that the early end left no state behind.
    QTest::newRow("scanner, a new press after leaving")
        << 2 << "P 100 100; M 900 100; R 900 100; P 200 200; R 210 210"
        << "D(100,100)#175 U(100,100)#175 D(200,200)#175 U(210,210)#175";
    // For this kind the area right of x 800 counts like the rest of the board: all three events
    // pass with their own coordinates.
    QTest::newRow("other kind, no picture test") << 7 << "P 900 100; M 950 120; R 990 150"
                                                 << "D(900,100)#175 M(950,120)#175 U(990,150)#175";
}

void TestBoardInput::forwarding()
{
    QFETCH(int, kind);
    QFETCH(QString, steps);
    QFETCH(QString, expected);
    Rig rig(kind, QSize(1000, 600), ModeNone);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    // The 400 x 300 frame is scaled by 2 to fill the height of 600, which gives a width of 800 and
    // leaves x 800 to 1000 uncovered. The rows rely on exactly this edge, so it is checked before
    // any input is played.
    QCOMPARE(rig.board->videoRect(), QRectF(0, 0, 800, 600));
    // The log watches the mode object that is current now, so it must be made after the Rig has
    // set its mode and before the first step.
    EventLog log(rig.board->modeManager()->currentMode());
    QSignalSpy clicks(rig.board, &IBoard::sgClickOnBoard);
    play(rig, steps);
    QCOMPARE(log.joined(), expected);
    // The click signal comes once per press, also for a press outside the picture that the mode
    // never sees. The steps use a capital P for presses only, so counting that letter gives the
    // expected number.
    QCOMPARE(clicks.count(), steps.count('P'));
}

void TestBoardInput::rightClickChangesNothing()
{
    Rig rig(IBoard::BoardKindVisualizer, QSize(800, 600), ModeNone);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    EventLog log(rig.board->modeManager()->currentMode());
    QSignalSpy clicks(rig.board, &IBoard::sgClickOnBoard);
    rig.press(QPoint(100, 100), Qt::RightButton);
    rig.move(QPoint(150, 150), Qt::RightButton);
    rig.release(QPoint(150, 150), Qt::RightButton);
    // The whole right-button sequence must stay without effect on all three outlets: no event for
    // the mode, no click signal and an unchanged view transform.
    QVERIFY(log.events.isEmpty());
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(rig.board->transform(), QTransform());
}

void TestBoardInput::panFollowsTheMouse_data()
{
    QTest::addColumn<bool>("onText");
    QTest::newRow("empty picture pans") << false;
    QTest::newRow("a text element does not pan") << true;
}

void TestBoardInput::panFollowsTheMouse()
{
    QFETCH(bool, onText);
    Rig rig(IBoard::BoardKindVisualizer);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    // Zooming in makes the picture larger than the viewport. Without that there would be no room
    // to scroll, and the pan could not be seen.
    rig.board->zoom(2.0, true);
    const QPoint from(300, 250);
    const QPoint to(350, 280);
    // The text is placed 5 scene units up and left of the press point, so the press lands inside
    // the text and not on its edge.
    if (onText) {
        auto *text = new ITextElement("drag me");
        text->setPos(rig.board->mapToScene(from) - QPointF(5, 5));
        rig.slide()->addElement(text, false);
    }
    // Both points must be taken before the drag, since mapToScene() depends on the scroll position
    // that the drag changes.
    const QPointF grabbed = rig.board->mapToScene(from);
    const QPointF centre = centreInScene(rig);
    // A correct pan keeps the grabbed scene point under the mouse: after moving by (50,30) pixels
    // it must be found at the new position. The comparison allows less than 1 scene unit because
    // scroll bars move in whole pixels, and at zoom 2.0 one pixel is half a unit.
    rig.drag(from, to);
    if (onText)
        QCOMPARE(centreInScene(rig), centre);
    else
        QVERIFY((rig.board->mapToScene(to) - grabbed).manhattanLength() < 1.0);
}

void TestBoardInput::wheelZoomsOnlyInSelectMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("delta");
    // This is a factor on the starting zoom, not the final zoom: 0.9 from a start of 2.0 means
    // 1.8.
    QTest::addColumn<double>("scale");
    QTest::newRow("select, up") << int(ModeSelect) << 120 << 1.1;
    QTest::newRow("select, down from 2") << int(ModeSelect) << -120 << 0.9;
    QTest::newRow("pen") << int(ModePen) << 120 << 1.0;
    QTest::newRow("scanner") << int(ModeScanner) << 120 << 1.0;
}

void TestBoardInput::wheelZoomsOnlyInSelectMode()
{
    QFETCH(int, mode);
    QFETCH(int, delta);
    QFETCH(double, scale);
    Rig rig(IBoard::BoardKindVisualizer, QSize(800, 600), mode);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    // Zooming out starts from 2.0 because the zoom does not go below 1.0; starting there, a step
    // down would show no change.
    const double start = delta < 0 ? 2.0 : 1.0;
    rig.board->zoom(start, true);
    const QPoint at(400, 300);
    // Puts the real cursor at the same spot as the event, so both give the same position.
    QCursor::setPos(rig.viewport()->mapToGlobal(at));
    QWheelEvent wheel(at, rig.viewport()->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(rig.viewport(), &wheel);
    // In the other modes the wheel must leave the zoom where it started.
    const double expected = mode == ModeSelect ? start * scale : start;
    QVERIFY(qAbs(viewScaleFactor(rig.board) - expected) < 1e-9);
}

void TestBoardInput::doubleClickTogglesFullScreen_data()
{
    QTest::addColumn<int>("mode");
    // The values carried by sgIsFullScreen, in order: two double clicks switch on and then off
    // again, and an empty list means that the signal must not come at all.
    QTest::addColumn<QList<QVariant>>("announced");
    QTest::newRow("select") << int(ModeSelect) << QList<QVariant>{true, false};
    QTest::newRow("scanner") << int(ModeScanner) << QList<QVariant>{true, false};
    QTest::newRow("pen") << int(ModePen) << QList<QVariant>{};
}

void TestBoardInput::doubleClickTogglesFullScreen()
{
    QFETCH(int, mode);
    QFETCH(QList<QVariant>, announced);
    Rig rig(IBoard::BoardKindVisualizer, QSize(800, 600), mode);
    QSignalSpy spy(rig.board, &IBoard::sgIsFullScreen);
    for (int i = 0; i < 2; ++i)
        rig.mouse(QEvent::MouseButtonDblClick, QPoint(200, 200));
    QList<QVariant> seen;
    for (const auto &call : spy)
        seen << call.at(0);
    QCOMPARE(seen, announced);
}

void TestBoardInput::arrowKeysReachTheScreen_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("reachesScreen");
    // The expected place in "abc" afterwards. The text cursor starts at the end, position 3, so a
    // Left key that wrongly reached the text would give 2, while Home is meant to reach it and
    // gives 0.
    QTest::addColumn<int>("cursor");
    for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown})
        QTest::newRow(qPrintable(QKeySequence(key).toString())) << key << true << 3;
    QTest::newRow("Home goes to the view") << int(Qt::Key_Home) << false << 0;
}

// Arrow and page keys go to the screen, not to the text being edited; other
// keys reach the view and its scene.
void TestBoardInput::arrowKeysReachTheScreen()
{
    QFETCH(int, key);
    QFETCH(bool, reachesScreen);
    QFETCH(int, cursor);
    Rig rig(IBoard::BoardKindVisualizer);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    // At zoom 3.0 the view has room to scroll, so the later check of the centre can really fail if
    // a key scrolls it.
    rig.board->zoom(3.0, true);
    auto *text = new ITextElement("abc");
    rig.slide()->addElement(text, false);
    text->setTextInteractionFlags(Qt::TextEditorInteraction);
    QTextCursor end = text->textCursor();
    end.movePosition(QTextCursor::End);
    text->setTextCursor(end);
    // The text gets the focus inside the scene and the board the focus among the widgets. Both are
    // needed for a key sent to the board to be able to end up in the text.
    text->setFocus();
    rig.board->setFocus();
    const QPointF centre = centreInScene(rig);
    QTest::keyClick(rig.board, Qt::Key(key));
    QCOMPARE(rig.host.keys.contains(key), reachesScreen);
    QCOMPARE(text->textCursor().position(), cursor);
    if (reachesScreen)
        QCOMPARE(centreInScene(rig), centre); // the view did not scroll
}

void TestBoardInput::dropIsAnnounced()
{
    Rig rig(IBoard::BoardKindVisualizer);
    QSignalSpy spy(rig.board, &IBoard::sgDropEvent);
    // The drag events keep only a pointer to this object, so it has to outlive all three of them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile("/tmp/page.png")});
    // A drop reaches the widget that accepted the drag.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent over(QPoint(110, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.viewport(), &over);
    QVERIFY(over.isAccepted());
    QDropEvent drop(QPointF(110, 100), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(rig.viewport(), &drop);
    QCOMPARE(spy.count(), 1);
    QVERIFY(drop.isAccepted());
}

// A two-finger pinch zooms by the ratio of the finger distances, within the
// board's limits, and blocks panning until the next press.
void TestBoardInput::pinchZooms()
{
    Rig rig(IBoard::BoardKindVisualizer);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    QWidget *vp = rig.viewport();
    const QPoint a(300, 300);
    QTest::touchEvent(vp, m_touch).press(0, a, vp);
    // Each touchEvent() statement sends one event when its temporary object is destroyed, so the
    // second finger joins in an event of its own, 100 pixels from the first.
    QTest::touchEvent(vp, m_touch).move(0, a, vp).press(1, a + QPoint(100, 0), vp);
    // The distance grows from 100 to 200 pixels in small steps, a ratio of 2.0, which is the zoom
    // expected below.
    for (int d : {125, 150, 175, 200}) {
        QTest::touchEvent(vp, m_touch).move(0, a, vp).move(1, a + QPoint(d, 0), vp);
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY(qAbs(viewScaleFactor(rig.board) - 2.0) < 0.02);
    QVERIFY(rig.board->zoomToast()->isVisible());
    QCOMPARE(rig.board->zoomToast()->text(), QString("2.0X"));
    QTest::touchEvent(vp, m_touch).move(0, a, vp).release(1, a + QPoint(200, 0), vp);
    QCoreApplication::processEvents();

    // The finger left on the glass moves: no panning after a pinch.
    const QPointF centre = centreInScene(rig);
    QTest::touchEvent(vp, m_touch).move(0, a + QPoint(60, 40), vp);
    QCoreApplication::processEvents();
    QCOMPARE(centreInScene(rig), centre);
    QTest::touchEvent(vp, m_touch).release(0, a + QPoint(60, 40), vp);
    QCoreApplication::processEvents();

    // A pinch that would go below 1.0 stops there.
    QTest::touchEvent(vp, m_touch).press(0, a, vp);
    QTest::touchEvent(vp, m_touch).move(0, a, vp).press(1, a + QPoint(200, 0), vp);
    // The distance shrinks from 200 to 25 pixels, a ratio of 0.125. From zoom 2.0 that would lead
    // to 0.25, so the view must stop at 1.0.
    for (int d : {150, 100, 50, 25}) {
        QTest::touchEvent(vp, m_touch).move(0, a, vp).move(1, a + QPoint(d, 0), vp);
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY(qAbs(viewScaleFactor(rig.board) - 1.0) < 1e-9);
    QTest::touchEvent(vp, m_touch).move(0, a, vp).release(1, a + QPoint(25, 0), vp);
    QTest::touchEvent(vp, m_touch).release(0, a, vp);
}

void TestBoardInput::oneFingerDragIsMouseInput()
{
    Rig rig(IBoard::BoardKindVisualizer, QSize(800, 600), ModeNone);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    EventLog log(rig.board->modeManager()->currentMode());
    QWidget *vp = rig.viewport();
    QTest::touchEvent(vp, m_touch).press(0, QPoint(100, 100), vp);
    QTest::touchEvent(vp, m_touch).move(0, QPoint(150, 120), vp);
    QTest::touchEvent(vp, m_touch).release(0, QPoint(150, 120), vp);
    // The touch must arrive as the same press, move and release that a mouse would give. The check
    // is repeated for a while because these events may come only after the event loop has run.
    QTRY_COMPARE(log.joined(), QString("D(100,100)#175 M(150,120)#175 U(150,120)#175"));
}

void TestBoardInput::modeSwitching_data()
{
    QTest::addColumn<QList<int>>("ids");
    // What mode() returns is the last id set, even when that id has no mode object and the
    // previous object stays current, as with 7 after the pen or -4 after the text.
    QTest::addColumn<int>("reported");
    QTest::addColumn<QString>("object");
    QTest::newRow("start") << QList<int>{} << 1 << "selector";
    QTest::newRow("pen, then an id without object keeps the pen") << QList<int>{5, 7} << 7 << "pen";
    QTest::newRow("none") << QList<int>{0} << 0 << "none";
    QTest::newRow("negative id") << QList<int>{2, -4} << -4 << "text";
    // Both ids use the same figure mode object, so only its figure type can show that the second
    // switch took effect. The type has its own numbering: id 22 gives 14 and id 15 gives 5.
    QTest::newRow("circle then ellipse") << QList<int>{21, 22} << 22 << "figure path 14";
    QTest::newRow("arrow line") << QList<int>{15} << 15 << "figure path 5";
    QTest::newRow("scanner") << QList<int>{9} << 9 << "scanner";
}

void TestBoardInput::modeSwitching()
{
    QFETCH(QList<int>, ids);
    QFETCH(int, reported);
    QFETCH(QString, object);
    Rig rig(IBoard::BoardKindScanner);
    IModeManager *manager = rig.board->modeManager();
    QSignalSpy before(rig.board, &IBoard::sgBeforeModeChanged);
    for (int id : ids)
        rig.board->setMode(id);
    // The signal comes once per setMode() call here, also for an id without an object.
    QCOMPARE(before.count(), ids.size());
    QCOMPARE(rig.board->mode(), reported);
    IModeBase *current = manager->currentMode();
    QString name = current == manager->selectorPathMode() ? "selector"
                   : current == manager->pencilPathMode() ? "pen"
                   : current == manager->noneMode()       ? "none"
                   : current == manager->textMode()       ? "text"
                   : current == manager->scannerModes()   ? "scanner"
                                                          : "?";
    // Handled apart from the chain above because the name must also carry the figure type.
    if (current == manager->figurePathMode())
        name = QString("figure path %1").arg(manager->figurePathMode()->figureType());
    QCOMPARE(name, object);
}

// A press whose release was lost: the second press is not a new stroke.
void TestBoardInput::lostReleaseIgnored()
{
    Rig rig(IBoard::BoardKindVisualizer, QSize(800, 600), ModeNone);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    EventLog log(rig.board->modeManager()->currentMode());
    rig.press(QPoint(100, 100));
    rig.press(QPoint(120, 100));
    // One event, not two: the stroke opened by the first press is still running when the second
    // press arrives.
    QCOMPARE(log.events.size(), 1);
    // Selecting the select mode again changes nothing, not even the cursor.
    rig.board->setMode(ModeSelect);
    // The cross cursor is a marker that the select mode would replace with its own cursor if it
    // were entered again.
    rig.board->setViewCursor(Qt::CrossCursor);
    rig.board->setMode(ModeSelect);
    QCOMPARE(rig.viewport()->cursor().shape(), Qt::CrossCursor);
}

// On a view turned by 90 degrees a click places an upright, empty text in
// editing with the focus on it.
void TestBoardInput::textOnTurnedView()
{
    Rig rig(IBoard::BoardKindVisualizer);
    rig.board->setVideoFrame(boardrig::quadrants(400, 300));
    rig.board->rotateView(90);
    rig.board->setMode(ModeText);
    QCOMPARE(rig.viewport()->cursor().shape(), Qt::IBeamCursor);
    const QPoint at(300, 200);
    rig.press(at);
    rig.release(at);
    QCOMPARE(rig.slide()->elements().size(), 1);
    auto *text = dynamic_cast<ITextElement *>(rig.slide()->elements().first());
    QVERIFY(text);
    QVERIFY(text->toPlainText().isEmpty());
    // The text is turned by -90 degrees to cancel the view's 90, so it reads upright on the
    // screen.
    QCOMPARE(text->rotation(), -90.0);
    QCOMPARE(text->pos(), rig.board->viewToScene(at));
    QCOMPARE(text->font().family(), QString("Arial"));
    QCOMPARE(text->font().pointSize(), 24);
    QCOMPARE(text->defaultTextColor(), QColor(Qt::red));
    ISceneElementFrame *frame = rig.board->textElementFrame();
    QCOMPARE(frame->item(), text);
    QVERIFY(frame->isTextEditing());
    QVERIFY(frame->isFrameVisible());
    QCOMPARE(rig.slide()->focusItem(), text);

    // Leaving the text mode must end the editing and hide the frame as well as restore the cursor.
    rig.board->setMode(ModeSelect);
    QVERIFY(!frame->isFrameVisible());
    QVERIFY(!frame->isTextEditing());
    QCOMPARE(rig.viewport()->cursor().shape(), Qt::ArrowCursor);
}

// Provides main() with an application object. The .moc file has to be included after the class
// because a Q_OBJECT class defined in a .cpp file has no header through which its generated code
// could be built.
QTEST_MAIN(TestBoardInput)
#include "tst_boardinput.moc"
