// The visualizer's tools on their own: spotlight geometry and input, the
// reading aid's modes and bands, the comparison view's zoom, the area
// preview's box, the option pop-ups and the two bars, the time-lapse dialog.
#include <QtTest>

#include <QApplication>
#include <QAbstractButton>
#include <QBoxLayout>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QToolButton>
#include <QTouchDevice>

#include "board/viewscalefactor.h"
#include "customui/visualizer/iboardtoolbar.h"
#include "customui/visualizer/icolorframe.h"
#include "customui/visualizer/icomparewidget.h"
#include "customui/visualizer/ieraseframe.h"
#include "customui/visualizer/ifigureframe.h"
#include "customui/visualizer/imageitem.h"
#include "customui/visualizer/imagnifierframe.h"
#include "customui/visualizer/ireadassistframe.h"
#include "customui/visualizer/iselectpreviewwidget.h"
#include "customui/visualizer/ispotlightwidget.h"
#include "customui/visualizer/ithicknessframe.h"
#include "customui/visualizer/itimebutton.h"
#include "customui/visualizer/itimelapseframe.h"
#include "customui/visualizer/itransparentframe.h"
#include "customui/visualizer/ivisualizerleftbar.h"
#include "customui/visualizer/ivisualizerpopupbar.h"
#include "iglobals.h"
#include "service/iconfigureservice.h"
#include "widgets/icustomslider.h"
#include "widgets/iicolorbutton2.h"

namespace {

// Builds the event by hand and hands it straight to the widget, so neither the widget's mask nor
// its bounds filter it. Tests use this to send positions outside the widget, such as x = 1300 on a
// page 1200 wide.
void sendMouse(QWidget *w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
{
    // Follows Qt's convention: the held buttons are empty on release, and a move reports no
    // causing button but still lists the held one. A move sent on its own therefore arrives with
    // the left button down.
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                      buttons, Qt::NoModifier);
    // sendEvent runs the handler before it returns, so the event can live on the stack and the
    // caller can check the result on its next line.
    QApplication::sendEvent(w, &event);
}

// A press, moves in steps of at most 5 pixels, and a release.
void drag(QWidget *w, QPoint from, QPoint to)
{
    sendMouse(w, QEvent::MouseButtonPress, from);
    const QPoint d = to - from;
    // The longer axis sets the number of moves: an offset of (1090, 30) gives 218. A zero offset
    // still gives one move.
    const int steps = qMax(1, qMax(qAbs(d.x()), qAbs(d.y())) / 5);
    // Each point is worked out from the start with the multiplication first, so rounding does not
    // add up and the last move lands exactly on the end point.
    for (int i = 1; i <= steps; ++i)
        sendMouse(w, QEvent::MouseMove, from + d * i / steps);
    sendMouse(w, QEvent::MouseButtonRelease, to);
}

// Reads the key back from the configuration file's settings, so a test checks what was stored and
// not what a widget remembers. A missing key gives an invalid QVariant, which toInt() turns into
// 0.
QVariant settingValue(const QString &key)
{
    return QSettings(IConfigureService::configurePath(), QSettings::IniFormat).value(key);
}

// A parent as large as a screen's page, with a spotlight over it.
struct SpotlightRig
{
    // Must stay declared before spot: members are built in this order, and the constructor passes
    // the page's address to the widget. As the parent, the page also deletes the spotlight.
    QWidget page;
    ISpotlightWidget *spot;
    SpotlightRig() : spot(new ISpotlightWidget(&page))
    {
        // The expected numbers in the spotlight tests follow from this size, for example the
        // largest side of 800 and the curtain's limits of 1200 and 800.
        page.resize(1200, 800);
        page.show();
        spot->reset();
        spot->show();
    }
    // Read afresh on each call, so a test that compares positions has to save it first.
    // QRect::center() works in whole pixels with inclusive edges: the hole (400, 200) 400 x 400
    // gives (599, 399), not (600, 400).
    QPoint centre() const { return spot->holeRect().center(); }
};

} // namespace

// QtTest runs the private slots in the order they are declared, and each *_data slot feeds rows to
// the test of the same name. Every test builds its own widgets, but the stored configuration and
// the g_ globals are shared by the whole process, so a test either sets the value it relies on or
// compares with the current one.
class TestVisualizerTools : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void spotlightReset();
    void spotlightShapesCycle();
    void spotlightHoleLetsInputThrough();
    void spotlightRingSizeLimits_data();
    void spotlightRingSizeLimits();
    void spotlightCurtainLimits_data();
    void spotlightCurtainLimits();
    void spotlightSquareHandles_data();
    void spotlightSquareHandles();
    void spotlightMoveIsClamped();
    void spotlightPinchSteps_data();
    void spotlightPinchSteps();

    void readingAidModes();
    void readingAidBands_data();
    void readingAidBands();
    void readingAidWindowStaysOnScreen();

    void comparisonZoomLimits_data();
    void comparisonZoomLimits();
    void comparisonZoomKeepsCentreBesideThePicture();
    void comparisonEmptyViewShowsInvitation();

    void areaPreviewRect_data();
    void areaPreviewRect();
    void areaPreviewDrawing();

    void transparencyPreviewAlpha_data();
    void transparencyPreviewAlpha();
    void transparencyStoredOnHide();
    void popupsWriteTheirKeys_data();
    void popupsWriteTheirKeys();
    void popupPlacedBesideItsButton();

    void leftBarButtons();
    void popupBarModes();
    void toolBarGroup();
    void timelapseDialog_data();
    void timelapseDialog();
    void magnifierArea();

private:
    // Made once in initTestCase() and used by spotlightPinchSteps(), since QTest::touchEvent()
    // needs a registered device.
    QTouchDevice *m_touch = nullptr;
};

void TestVisualizerTools::initTestCase()
{
    // Set before any widget exists, because the sizes and positions expected below are fixed pixel
    // numbers for a scale of 1.
    g_scale = 1.0;
    IConfigureService::instance()->readConfigure();
    m_touch = QTest::createTouchDevice();
}

// ---- spotlight -------------------------------------------------------------------

void TestVisualizerTools::spotlightReset()
{
    // The default hole is 400 x 400 in the middle of the page: (1200 - 400) / 2 = 400 and (800 -
    // 400) / 2 = 200. The frame adds 15 on each side, which gives 385, 185 and a side of 430.
    SpotlightRig rig;
    QCOMPARE(rig.spot->geometry(), rig.page.rect());
    QCOMPARE(rig.spot->holeRect(), QRect(400, 200, 400, 400));
    QCOMPARE(rig.spot->frameRect(), QRect(385, 185, 430, 430));
    QCOMPARE(rig.spot->curtainX(), 130);
    QCOMPARE(rig.spot->curtainY(), 80);
    QCOMPARE(rig.spot->largestSide(), 800);
    QCOMPARE(rig.spot->shape(), MASK_ELLIPSE);
    // The panel sits 20 right of the frame, centred on it.
    const QRect panel = rig.spot->buttonPanel()->geometry();
    // 815 is the first column past the frame, 385 + 430. QRect::right() would give 814, because it
    // is the last column inside.
    QCOMPARE(panel.left(), 815 + 20);
    QCOMPARE(panel.center().y(), rig.spot->frameRect().center().y());
}

void TestVisualizerTools::spotlightShapesCycle()
{
    // Four clicks go once round the shapes and end on the ellipse the spotlight started with. The
    // hole must come out of the round unchanged, so switching shapes loses no size or position.
    SpotlightRig rig;
    QSignalSpy shapes(rig.spot, &ISpotlightWidget::changeShape);
    const QRect hole = rig.spot->holeRect();
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        rig.spot->shapeButton()->click();
        seen << int(rig.spot->shape());
        // The button panel lies horizontally for MASK_TM and vertically for the other shapes, so
        // its layout direction is checked after each click.
        const bool horizontal = qobject_cast<QBoxLayout *>(rig.spot->buttonPanel()->layout())->direction() ==
                                QBoxLayout::LeftToRight;
        QCOMPARE(horizontal, rig.spot->shape() == MASK_TM);
    }
    QCOMPARE(seen, (QList<int>{MASK_RECT, MASK_LR, MASK_TM, MASK_ELLIPSE}));
    QCOMPARE(shapes.count(), 4);
    QCOMPARE(rig.spot->holeRect(), hole);

    QSignalSpy closed(rig.spot, &ISpotlightWidget::closed);
    rig.spot->closeButton()->click();
    QCOMPARE(closed.count(), 1);
    QVERIFY(!rig.spot->isVisible());
}

// The hole lets the mouse through to the picture; the shade does not.
void TestVisualizerTools::spotlightHoleLetsInputThrough()
{
    SpotlightRig rig;
    // The mask is examined directly because sendMouse() would reach the widget even at points the
    // mask leaves out.
    QVERIFY(!rig.spot->mask().contains(rig.centre()));
    QVERIFY(rig.spot->mask().contains(QPoint(10, 10)));
    rig.spot->shapeButton()->click(); // square
    // This point tells the square from the ellipse: it is about 281 pixels from the centre,
    // outside a circle of radius 200 but inside the square hole.
    QVERIFY(!rig.spot->mask().contains(rig.spot->holeRect().topLeft() + QPoint(1, 1)));
    rig.spot->shapeButton()->click(); // left curtain: only the curtain takes input
    // The curtain's edge starts at x = 130, so 50 lies on the curtain and 600 lies in the open
    // part.
    QVERIFY(rig.spot->mask().contains(QPoint(50, 400)));
    QVERIFY(!rig.spot->mask().contains(QPoint(600, 400)));
}

void TestVisualizerTools::spotlightRingSizeLimits_data()
{
    QTest::addColumn<int>("reach");
    QTest::addColumn<int>("side");
    // A drag on the ring from its inner edge to `reach` from the centre.
    QTest::newRow("grows with the ring") << 250 << 500;
    // The new side is twice the pointer's distance from the centre, not the old side plus the
    // distance moved: a reach of 150 gives 300.
    QTest::newRow("shrinks with the ring") << 150 << 300;
    QTest::newRow("smallest side") << 40 << 80;
    // A size out of range is refused, not clamped: 2 x 30 = 60 is under the minimum of 80, so the
    // hole keeps its 400.
    QTest::newRow("below the smallest side") << 30 << 400;
    QTest::newRow("largest side") << 400 << 800;
    // Likewise 2 x 420 = 840 is over the largest side of 800, and the hole stays at 400 instead of
    // growing to the limit.
    QTest::newRow("beyond the largest side") << 420 << 400;
}

void TestVisualizerTools::spotlightRingSizeLimits()
{
    QFETCH(int, reach);
    QFETCH(int, side);
    // The press lands 205 from the centre, on the ring that runs from the hole's radius of 200 to
    // the frame's outer edge at 215.
    SpotlightRig rig;
    const QPoint centre = rig.centre();
    // One step straight to the target, as a fast drag would give.
    sendMouse(rig.spot, QEvent::MouseButtonPress, centre + QPoint(205, 0));
    // drag() would not do here: its small steps would resize the hole up to the limit before the
    // refused ones came, and the out-of-range rows would no longer end at 400.
    sendMouse(rig.spot, QEvent::MouseMove, centre + QPoint(reach, 0));
    sendMouse(rig.spot, QEvent::MouseButtonRelease, centre + QPoint(reach, 0));
    QCOMPARE(rig.spot->holeRect().width(), side);
    QCOMPARE(rig.spot->holeRect().height(), side);
    // One pixel of slack, because the integer centre can shift by one when the side changes.
    QVERIFY(qAbs(rig.centre().x() - centre.x()) <= 1);
}

// Two clicks on the shape button select the left curtain and three the top one. Unlike the ring, a
// curtain is clamped: its edge stops at 80 on the near side and at the page's width or height on
// the far side.
void TestVisualizerTools::spotlightCurtainLimits_data()
{
    QTest::addColumn<int>("shapeClicks");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("edge");
    QTest::newRow("left curtain in") << 2 << QPoint(125, 400) << QPoint(500, 400) << 500;
    QTest::newRow("left curtain to the far left") << 2 << QPoint(125, 400) << QPoint(3, 400) << 80;
    QTest::newRow("left curtain past the right edge") << 2 << QPoint(125, 400) << QPoint(1300, 400) << 1200;
    QTest::newRow("top curtain down") << 3 << QPoint(600, 75) << QPoint(600, 300) << 300;
    QTest::newRow("top curtain to the top") << 3 << QPoint(600, 75) << QPoint(600, 0) << 80;
    QTest::newRow("top curtain past the bottom") << 3 << QPoint(600, 75) << QPoint(600, 900) << 800;
    // x = 50 is on the curtain but away from its handle near the edge, so the edge keeps its
    // default of 130.
    QTest::newRow("press beside the handle does nothing") << 2 << QPoint(50, 400) << QPoint(500, 400) << 130;
}

void TestVisualizerTools::spotlightCurtainLimits()
{
    QFETCH(int, shapeClicks);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, edge);
    SpotlightRig rig;
    for (int i = 0; i < shapeClicks; ++i)
        rig.spot->shapeButton()->click();
    drag(rig.spot, from, to);
    // Two clicks mean the left curtain, so its x is checked; otherwise the top curtain's y is.
    QCOMPARE(shapeClicks == 2 ? rig.spot->curtainX() : rig.spot->curtainY(), edge);
}

// The hole keeps its centre, so whatever one side moves is matched on the opposite side and the
// growth is twice the pull: 10 outwards gives 20, 30 inwards gives -60. Corners follow the same
// rule, so a pull of (20, 20) gives 40.
void TestVisualizerTools::spotlightSquareHandles_data()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<QPoint>("pull");
    QTest::addColumn<int>("growth");
    // Hole (400,200) 400 x 400, frame 15 wide: handles at its sides and corners.
    QTest::newRow("left side out") << int(ISpotlightWidget::LeftSide) << QPoint(-10, 0) << 20;
    QTest::newRow("left side in") << int(ISpotlightWidget::LeftSide) << QPoint(30, 0) << -60;
    QTest::newRow("top side out") << int(ISpotlightWidget::TopSide) << QPoint(0, -10) << 20;
    QTest::newRow("right side out") << int(ISpotlightWidget::RightSide) << QPoint(10, 0) << 20;
    QTest::newRow("bottom side in") << int(ISpotlightWidget::BottomSide) << QPoint(0, -25) << -50;
    QTest::newRow("top-left out") << int(ISpotlightWidget::TopLeft) << QPoint(-20, -20) << 40;
    QTest::newRow("bottom-right out") << int(ISpotlightWidget::BottomRight) << QPoint(20, 20) << 40;
    QTest::newRow("top-right out") << int(ISpotlightWidget::TopRight) << QPoint(20, -20) << 40;
    QTest::newRow("top-right in") << int(ISpotlightWidget::TopRight) << QPoint(-20, 20) << -40;
    QTest::newRow("bottom-left out") << int(ISpotlightWidget::BottomLeft) << QPoint(-20, 20) << 40;
    QTest::newRow("bottom-left in") << int(ISpotlightWidget::BottomLeft) << QPoint(20, -20) << -40;
    // A pull of 300 would take 600 off a side of 400. The hole stops at 80 instead, hence a growth
    // of -320.
    QTest::newRow("not below the smallest side") << int(ISpotlightWidget::LeftSide) << QPoint(300, 0) << -320;
}

void TestVisualizerTools::spotlightSquareHandles()
{
    QFETCH(int, handle);
    QFETCH(QPoint, pull);
    QFETCH(int, growth);
    SpotlightRig rig;
    // One click gives the square shape, the one these handles belong to.
    rig.spot->shapeButton()->click();
    const QRect f = rig.spot->frameRect();
    // Seven pixels in is the middle of the 15 pixel frame: 385 + 7 = 392 on the left and, because
    // QRect's right edge is inclusive, 814 - 7 = 807 on the right.
    const QMap<int, QPoint> grips{{ISpotlightWidget::LeftSide, QPoint(f.left() + 7, f.center().y())},
                                  {ISpotlightWidget::TopSide, QPoint(f.center().x(), f.top() + 7)},
                                  {ISpotlightWidget::RightSide, QPoint(f.right() - 7, f.center().y())},
                                  {ISpotlightWidget::BottomSide, QPoint(f.center().x(), f.bottom() - 7)},
                                  {ISpotlightWidget::TopLeft, f.topLeft() + QPoint(7, 7)},
                                  {ISpotlightWidget::TopRight, f.topRight() + QPoint(-7, 7)},
                                  {ISpotlightWidget::BottomLeft, f.bottomLeft() + QPoint(7, -7)},
                                  {ISpotlightWidget::BottomRight, f.bottomRight() + QPoint(-7, -7)}};
    const QPoint grip = grips.value(handle);
    const QPoint centre = rig.centre();
    sendMouse(rig.spot, QEvent::MouseButtonPress, grip);
    // The press alone picks the handle. Checking it before any move separates a wrong grip from a
    // wrong resize.
    QCOMPARE(rig.spot->activeHandle(), handle);
    // In single pixels, as a slow hand moves.
    const int steps = qMax(qAbs(pull.x()), qAbs(pull.y()));
    // The offset is counted from the grip each time, so the pointer ends exactly at grip + pull.
    for (int i = 1; i <= steps; ++i)
        sendMouse(rig.spot, QEvent::MouseMove, grip + pull * i / steps);
    sendMouse(rig.spot, QEvent::MouseButtonRelease, grip + pull);
    const int expected = qMax(400 + growth, 80);
    QCOMPARE(rig.spot->holeRect().width(), expected);
    QCOMPARE(rig.spot->holeRect().height(), expected);
    // Always about the centre.
    QVERIFY(qAbs(rig.centre().x() - centre.x()) <= 1);
    QVERIFY(qAbs(rig.centre().y() - centre.y()) <= 1);
}

// Dragging the dark area past the right edge leaves the hole's centre on it.
void TestVisualizerTools::spotlightMoveIsClamped()
{
    SpotlightRig rig;
    // The drag adds (1090, 30) to a centre of (600, 400), which would give x = 1690; x is clamped
    // to the page's 1200 while y still moves to 430.
    drag(rig.spot, QPoint(100, 400), QPoint(1190, 430));
    // Half the side is added to the corner instead of calling centre(), whose integer rounding
    // would be one pixel short.
    QCOMPARE(rig.spot->holeRect().topLeft() + QPoint(200, 200), QPoint(1200, 430));
    // Starts from the moved hole: 430 - 600 = -170 is clamped to 0, so the upper half of the hole
    // lies above the page. The press at (100, 100) is still on the shade.
    drag(rig.spot, QPoint(100, 100), QPoint(100, -500));
    QCOMPARE(rig.spot->holeRect().top() + 200, 0);
}

// The side scales with the distance between the fingers: 400 x 150 / 100 = 600. A step that would
// leave the range 80 to 800 is dropped whole, as on the ring: 15 would give 60 and 250 would give
// 1000, so both leave 400.
void TestVisualizerTools::spotlightPinchSteps_data()
{
    QTest::addColumn<QList<int>>("distances");
    QTest::addColumn<int>("side");
    // Two fingers on the shade, 100 apart at first; each distance is one step.
    QTest::newRow("spread") << QList<int>{150} << 600;
    QTest::newRow("spread and back") << QList<int>{200, 100} << 400;
    QTest::newRow("pinch") << QList<int>{75} << 300;
    QTest::newRow("too small is dropped") << QList<int>{15} << 400;
    QTest::newRow("too large is dropped") << QList<int>{250} << 400;
    QTest::newRow("up to the largest side") << QList<int>{200} << 800;
}

void TestVisualizerTools::spotlightPinchSteps()
{
    QFETCH(QList<int>, distances);
    QFETCH(int, side);
    SpotlightRig rig;
    QWidget *w = rig.spot;
    // Both fingers stay at x = 100, left of the hole that begins at 400, so they touch the shade
    // and not the part the mask leaves open.
    const QPoint a(100, 300);
    // Each statement sends one touch event, when its temporary sequence object is destroyed at the
    // semicolon. Splitting or joining these chains changes what the widget receives.
    QTest::touchEvent(w, m_touch).press(0, a, w);
    QTest::touchEvent(w, m_touch).move(0, a, w).press(1, a + QPoint(0, 100), w);
    for (int d : distances) {
        QTest::touchEvent(w, m_touch).move(0, a, w).move(1, a + QPoint(0, d), w);
        // Lets the widget handle this distance before the next one is sent, so that each counts as
        // its own step.
        QCoreApplication::processEvents();
    }
    // The second finger lifts where it last was, so the release brings no further change of
    // distance.
    QTest::touchEvent(w, m_touch).move(0, a, w).release(1, a + QPoint(0, distances.last()), w);
    QTest::touchEvent(w, m_touch).release(0, a, w);
    QCoreApplication::processEvents();
    QTRY_COMPARE(rig.spot->holeRect().width(), side);
    QCOMPARE(rig.spot->holeRect().height(), side);
}

// ---- reading aid -------------------------------------------------------------

void TestVisualizerTools::readingAidModes()
{
    QWidget page;
    page.resize(1000, 700);
    auto *aid = new IReadAssistFrame(nullptr, &page);
    aid->resize(page.size());
    page.show();
    // Each showFrame(true) moves one mode on: line, window, off, and line again. The band height
    // is recorded while the aid is visible, and -1 stands for hidden.
    QList<QPair<int, int>> steps;
    for (int i = 0; i < 4; ++i) {
        aid->showFrame(true);
        steps << qMakePair(aid->mode(), aid->isVisible() ? aid->bandHeight() : -1);
    }
    QCOMPARE(steps, (QList<QPair<int, int>>{{1, 0}, {2, 50}, {0, -1}, {1, 0}}));
    // The line starts at half the page's height of 700.
    QCOMPARE(aid->lineY(), 350);
    // showFrame(false) goes straight to mode 0 and does not step through the cycle.
    aid->showFrame(false);
    QCOMPARE(aid->mode(), 0);
    QVERIFY(!aid->isVisible());
}

void TestVisualizerTools::readingAidBands_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QList<int>>("bands");
    // Each list starts after the first right click, so the opening height, 0 for the line and 50
    // for the window, shows up only where the cycle wraps. The last entry proves that the cycle
    // starts over.
    QTest::newRow("reading line") << 1 << QList<int>{90, 120, 150, 0, 90};
    QTest::newRow("reading window") << 2 << QList<int>{65, 95, 50, 65};
}

void TestVisualizerTools::readingAidBands()
{
    QFETCH(int, mode);
    QFETCH(QList<int>, bands);
    QWidget page;
    page.resize(1000, 700);
    auto *aid = new IReadAssistFrame(nullptr, &page);
    aid->resize(page.size());
    page.show();
    // The aid starts in mode 0 and each call moves one mode on, so the number of calls equals the
    // mode wanted.
    for (int i = 0; i < mode; ++i)
        aid->showFrame(true);
    QList<int> seen;
    for (int i = 0; i < bands.size(); ++i) {
        QTest::mousePress(aid, Qt::RightButton, Qt::NoModifier, QPoint(500, 400));
        QTest::mouseRelease(aid, Qt::RightButton, Qt::NoModifier, QPoint(500, 400));
        seen << aid->bandHeight();
    }
    QCOMPARE(seen, bands);
    // A left click shows the loupe in the line mode only.
    QTest::mouseClick(aid, Qt::LeftButton, Qt::NoModifier, QPoint(500, 400));
    QCOMPARE(aid->isLoupeVisible(), mode == 1);
    if (mode == 1)
        QCOMPARE(aid->loupe()->size(), QSize(400, 200));
}

// At the top edge the window stays whole: its top at 0.
void TestVisualizerTools::readingAidWindowStaysOnScreen()
{
    QWidget page;
    page.resize(1000, 700);
    auto *aid = new IReadAssistFrame(nullptr, &page);
    aid->resize(page.size());
    page.show();
    aid->showFrame(true);
    aid->showFrame(true);
    // With the window 50 high, a line at y = 10 would push its top to -40. The line is held at 50,
    // which keeps the window at 0 to 50.
    sendMouse(aid, QEvent::MouseMove, QPoint(300, 10));
    QCOMPARE(aid->lineY(), 50);
    const QImage shot = aid->grab().toImage();
    // The window (0..50) stays open; below it everything is black.
    QVERIFY(shot.pixelColor(300, 25) != QColor(Qt::black));
    QCOMPARE(shot.pixelColor(300, 200), QColor(Qt::black));
}

// ---- comparison view -------------------------------------------------------------

void TestVisualizerTools::comparisonZoomLimits_data()
{
    QTest::addColumn<int>("turns");
    QTest::addColumn<double>("expected");
    // Each forward notch multiplies the scale by 1.1, so ten give about 2.59.
    QTest::newRow("ten forward turns") << 10 << std::pow(1.1, 10);
    // Without a limit, sixty turns would reach about 300. The result must be exactly 30: 35 turns
    // give about 28.1 and the 36th, which would give 30.9, is cut to the limit and not ignored.
    QTest::newRow("stops at 30") << 60 << 30.0;
    QTest::newRow("stops at 0.05") << -60 << 0.05;
}

void TestVisualizerTools::comparisonZoomLimits()
{
    QFETCH(int, turns);
    QFETCH(double, expected);
    ICompareWidget view(nullptr, nullptr);
    view.resize(800, 600);
    view.show();
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    view.imageItem()->setImage(picture);
    // Taken once, before zooming. The scale grows about the cursor, so this point stays over the
    // picture's centre for the whole loop.
    const QPoint over = view.mapFromScene(view.imageItem()->boundingRect().center());
    for (int i = 0; i < qAbs(turns); ++i) {
        // An angle delta of 120 is one notch of an ordinary wheel; its sign gives the direction.
        QWheelEvent wheel(over, view.mapToGlobal(over), QPoint(), QPoint(0, turns > 0 ? 120 : -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // Sent to the viewport, since that is where a QGraphicsView receives its wheel events.
        QApplication::sendEvent(view.viewport(), &wheel);
    }
    QVERIFY2(qAbs(viewScaleFactor(&view) - expected) < 1e-9,
             qPrintable(QString::number(viewScaleFactor(&view))));
}

void TestVisualizerTools::comparisonZoomKeepsCentreBesideThePicture()
{
    ICompareWidget view(nullptr, nullptr);
    view.resize(800, 600);
    view.show();
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    view.imageItem()->setImage(picture);
    const QPointF centre = view.imageItem()->boundingRect().center();
    const QPoint before = view.mapFromScene(centre);
    // Below the (flat) picture: zoomed about the picture's centre.
    view.zoomBy(1.5, QPoint(400, 590));
    // Positions are rounded to whole pixels, so a shift of up to 2 counts as staying in place.
    QVERIFY((view.mapFromScene(centre) - before).manhattanLength() <= 2);
    // Over the picture: the point under the cursor stays.
    const QPoint cursor = view.mapFromScene(QPointF(100, 50));
    view.zoomBy(2.0, cursor);
    QVERIFY((view.mapFromScene(QPointF(100, 50)) - cursor).manhattanLength() <= 2);
}

void TestVisualizerTools::comparisonEmptyViewShowsInvitation()
{
    ICompareWidget view(nullptr, nullptr);
    view.resize(800, 600);
    view.show();
    // A zoom without a picture does nothing.
    view.zoomBy(2.0, QPoint(10, 10));
    QCOMPARE(viewScaleFactor(&view), 1.0);
    const QImage shot = view.grab().toImage();
    QCOMPARE(shot.pixelColor(20, 20), QColor(44, 48, 61));
    // The invitation in the middle is not the background colour.
    int other = 0;
    // Takes 28 samples along the middle row, around the centre at x = 400. More than five must
    // differ from the background, so a few stray pixels do not count as an invitation.
    for (int x = 330; x < 470; x += 5)
        other += shot.pixelColor(x, 300) != QColor(44, 48, 61);
    QVERIFY(other > 5);
}

// ---- area preview ------------------------------------------------------------------

void TestVisualizerTools::areaPreviewRect_data()
{
    QTest::addColumn<QRect>("selection");
    QTest::addColumn<QRect>("expected");
    // 1920 x 1080 shown at 960 x 540: two frame pixels per view pixel.
    QTest::newRow("down and right") << QRect(100, 50, 200, 100) << QRect(200, 100, 400, 200);
    // A negative width or height means the drag ran left or up. The box from (300, 150) back to
    // (100, 50) must give the same result as the first row; the next two rows flip one axis each.
    QTest::newRow("up and left") << QRect(300, 150, -200, -100) << QRect(200, 100, 400, 200);
    QTest::newRow("up only") << QRect(100, 150, 200, -100) << QRect(200, 100, 400, 200);
    QTest::newRow("left only") << QRect(300, 50, -200, 100) << QRect(200, 100, 400, 200);
    // Doubling gives (1800, 1000) with a size of 200 x 200; the frame ends at 1920 x 1080, which
    // leaves 120 x 80.
    QTest::newRow("past the frame is cut") << QRect(900, 500, 100, 100) << QRect(1800, 1000, 120, 80);
    // At the top the box is shifted and not trimmed: it starts at 0 but keeps its full height, 2 x
    // 60 = 120.
    QTest::newRow("above the frame starts at 0") << QRect(10, -20, 40, 60) << QRect(20, 0, 80, 120);
}

void TestVisualizerTools::areaPreviewRect()
{
    QFETCH(QRect, selection);
    QFETCH(QRect, expected);
    // The view is taller than the shown picture on purpose. The factor 1920 / 960 = 2 applies to
    // both axes; 1080 / 700 for the vertical one would fail every row.
    QCOMPARE(ISelectPreviewWidget::imageRect(selection, QSize(1920, 1080), QSizeF(960, 700)), expected);
}

void TestVisualizerTools::areaPreviewDrawing()
{
    QWidget page;
    page.resize(800, 600);
    auto *preview = new ISelectPreviewWidget(nullptr, &page);
    preview->resize(page.size());
    page.show();
    preview->showSelection(true);
    // With the same size for frame and view, imageRect() scales by 1 and only turns the signed
    // selection into an ordinary rectangle.
    const QSize identity(800, 600);
    // A click without a drag leaves no box.
    sendMouse(preview, QEvent::MouseButtonPress, QPoint(100, 100));
    sendMouse(preview, QEvent::MouseButtonRelease, QPoint(100, 100));
    QVERIFY(!preview->isPreviewing());
    // Drawn up and left, the end outside the widget: the box stops at the
    // last point inside.
    sendMouse(preview, QEvent::MouseButtonPress, QPoint(500, 400));
    sendMouse(preview, QEvent::MouseMove, QPoint(300, 300));
    // This move lies outside the 800 x 600 widget and is ignored, so (300, 300) stays the corner
    // opposite the press and the box is 200 x 100.
    sendMouse(preview, QEvent::MouseMove, QPoint(900, 700));
    sendMouse(preview, QEvent::MouseButtonRelease, QPoint(900, 700));
    QVERIFY(preview->isPreviewing());
    QCOMPARE(ISelectPreviewWidget::imageRect(preview->selection(), identity, identity),
             QRect(300, 300, 200, 100));
    // A click while previewing clears the box; the widget stays for a new one.
    sendMouse(preview, QEvent::MouseButtonPress, QPoint(10, 10));
    sendMouse(preview, QEvent::MouseButtonRelease, QPoint(10, 10));
    QVERIFY(!preview->isPreviewing());
    QVERIFY(preview->isVisible());
    // A zero-width box starts nothing.
    drag(preview, QPoint(300, 100), QPoint(300, 400));
    QVERIFY(!preview->isPreviewing());
    drag(preview, QPoint(100, 100), QPoint(300, 250));
    QVERIFY(preview->isPreviewing());
    QCOMPARE(ISelectPreviewWidget::imageRect(preview->selection(), identity, identity),
             QRect(100, 100, 200, 150));
}

// ---- option pop-ups ------------------------------------------------------------

void TestVisualizerTools::transparencyPreviewAlpha_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("alpha");
    // A value of 1 is raised to 2, and 2 percent of 255 is 5.1, cut to 5. Zero is not raised, and
    // 100 gives 254, not the full 255.
    QTest::newRow("1 shows as 2") << 1 << 5;
    QTest::newRow("50") << 50 << 127;
    QTest::newRow("100") << 100 << 254;
    QTest::newRow("0") << 0 << 0;
}

void TestVisualizerTools::transparencyPreviewAlpha()
{
    QFETCH(int, value);
    QFETCH(int, alpha);
    QCOMPARE(ITransparentFrame::previewAlpha(value), alpha);
    QWidget page;
    auto *frame = new ITransparentFrame(nullptr, &page);
    frame->slider()->setValue(value, false, true);
    // Called directly as well, so the swatch is updated even when the slider already held this
    // value.
    frame->slChangeValue(value);
    QCOMPARE(frame->swatch()->color().alpha(), alpha);
    // rgb() leaves the alpha out, so this checks that only the transparency differs from the
    // pencil's colour.
    QCOMPARE(frame->swatch()->color().rgb(), IConfigureService::instance()->getPencilColor().rgb());
}

// Moving the slider changes nothing stored until the pop-up hides.
void TestVisualizerTools::transparencyStoredOnHide()
{
    // A known starting value, so the 100 expected while the slider moves does not depend on
    // earlier tests or an existing file.
    IConfigureService::instance()->setPencilTransparent(100);
    QWidget page;
    page.resize(800, 600);
    page.show();
    auto *frame = new ITransparentFrame(nullptr, &page);
    frame->showFrame(true);
    frame->slider()->setValue(37, false, true);
    QCOMPARE(settingValue("pencil/transparent").toInt(), 100);
    frame->showFrame(false);
    QCOMPARE(settingValue("pencil/transparent").toInt(), 37);
    // Hiding updates the global as well as the file, so code reading either one sees the same
    // value.
    QCOMPARE(g_pencilTransparent, 37);
}

// clang-format off
void TestVisualizerTools::popupsWriteTheirKeys_data()
{
    QTest::addColumn<QString>("popup");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("expected");
    QTest::newRow("colour swatch") << "colour" << "pencil/color" << QVariant("#00ff00");
    QTest::newRow("thickness dot") << "thickness" << "pencil/thickness" << QVariant(20);
    // The second entry of the style box, index 1, is stored as 2, the value of Qt::DashLine.
    QTest::newRow("dashed line") << "linestyle" << "pencil/linestyle" << QVariant(2);
    QTest::newRow("eraser slider") << "eraser" << "erase/size" << QVariant(150);
}
// clang-format on

void TestVisualizerTools::popupsWriteTheirKeys()
{
    // These pop-ups store their choice at once and are never shown or hidden here, unlike the
    // transparency pop-up, which waits until it hides.
    QFETCH(QString, popup);
    QFETCH(QString, key);
    QFETCH(QVariant, expected);
    QWidget page;
    if (popup == "colour") {
        auto *frame = new IColorFrame(nullptr, &page);
        QSignalSpy colours(frame, &IColorFrame::sgColor);
        frame->getButton(QColor(0, 255, 0))->click();
        QCOMPARE(colours.count(), 1);
        QCOMPARE(frame->color(), QColor(0, 255, 0));
        QVERIFY(frame->getButton(QColor(0, 255, 0))->isChecked());
        QVERIFY(!frame->getButton(QColor(255, 0, 0))->isChecked());
    } else if (popup == "thickness") {
        auto *frame = new IThicknessFrame(nullptr, &page);
        frame->getButton(20)->click();
        QCOMPARE(frame->thickness(), 20);
    } else if (popup == "linestyle") {
        auto *frame = new IThicknessFrame(nullptr, &page);
        frame->styleBox()->setCurrentIndex(1);
    } else {
        auto *frame = new IEraseFrame(nullptr, &page);
        frame->slider()->setValue(150, false, true);
    }
    // Compared as text, because values in an ini file may come back as strings while the expected
    // ones are partly integers.
    QCOMPARE(settingValue(key).toString(), expected.toString());
}

// Each pop-up sits beside the tool-bar button that opens it.
void TestVisualizerTools::popupPlacedBesideItsButton()
{
    QWidget page;
    page.resize(900, 900);
    auto *bar = new IBoardToolBar(nullptr, &page);
    // Moved off the origin, so a pop-up that ignored the bar's own position would end up in the
    // wrong place.
    bar->move(11, 100);
    auto *figures = new IFigureFrame(nullptr, &page);
    auto *colours = new IColorFrame(nullptr, &page);
    page.show();
    figures->showFrame(true);
    // getButtonPos() gives a global point, while pos() is relative to the page, so it has to be
    // mapped first.
    const QPoint button = page.mapFromGlobal(bar->getButtonPos(IBoardToolBar::Graphics));
    QCOMPARE(figures->pos(), QPoint(button.x() + 63, button.y() + 12 - figures->height() / 2));
    colours->showFrame(true);
    const QPoint swatch = page.mapFromGlobal(bar->getButtonPos(IBoardToolBar::Color));
    QCOMPARE(colours->pos(), QPoint(swatch.x() + 50, swatch.y() + 12 - colours->height() / 2));
    // Opening the second pop-up must not close the first.
    QVERIFY(figures->isVisible() && colours->isVisible());
}

// ---- bars ---------------------------------------------------------------------------

void TestVisualizerTools::leftBarButtons()
{
    QWidget page;
    auto *bar = new IVisualizerLeftbar(nullptr, &page);
    // The page has to be shown first, since isVisible() is false for any child of a hidden window.
    page.show();
    int shown = 0;
    for (int id = 0; id <= 13; ++id) {
        QAbstractButton *button = bar->getButton(id);
        QVERIFY(button);
        shown += button->isVisible();
        const bool checkable = id == 4 || id == 5 || id == 6 || id == 7 || id == 8 || id == 13;
        QCOMPARE(button->isCheckable(), checkable);
    }
    // Of the 14 ids, 0 to 13, two buttons exist but stay hidden. getButton() must still return
    // them, so callers need no null check for these ids.
    QCOMPARE(shown, 12);
    QVERIFY(!bar->getButton(IVisualizerLeftbar::ImageCalibration)->isVisible());
    QVERIFY(!bar->getButton(IVisualizerLeftbar::PhotoTranslation)->isVisible());
    QCOMPARE(bar->getButton(IVisualizerLeftbar::SelectPreview)->objectName(), QString("SelectPreview"));
    QCOMPARE(bar->width(), 50);
}

void TestVisualizerTools::popupBarModes()
{
    QWidget page;
    auto *bar = new IVisualizerPopupbar(nullptr, &page);
    QCOMPARE(bar->captureMode(), 0);
    bar->getButton(2)->click();
    // captureMode() follows the checked button, and setCaptureMode() below must move the check
    // mark too.
    QCOMPARE(bar->captureMode(), 2);
    // The checked button clicked again keeps its mode.
    bar->getButton(2)->click();
    QCOMPARE(bar->captureMode(), 2);
    bar->setCaptureMode(0);
    QCOMPARE(bar->captureMode(), 0);
    QVERIFY(!bar->getButton(2)->isChecked());
    QCOMPARE(bar->height(), 50);
}

void TestVisualizerTools::toolBarGroup()
{
    QWidget page;
    auto *bar = new IBoardToolBar(nullptr, &page);
    QVERIFY(bar->getButton(IBoardToolBar::Move)->isChecked());
    bar->getButton(IBoardToolBar::Pencil)->click();
    QVERIFY(!bar->getButton(IBoardToolBar::Move)->isChecked());
    QCOMPARE(bar->toolGroup()->checkedId(), int(IBoardToolBar::Pencil));
    // Clear and the pen options are not tools.
    bar->getButton(IBoardToolBar::Clear)->click();
    // Clear is outside the exclusive group, so clicking it leaves the pencil as the current tool.
    QCOMPARE(bar->toolGroup()->checkedId(), int(IBoardToolBar::Pencil));
    auto *swatch = qobject_cast<IIColorButton2 *>(bar->getButton(IBoardToolBar::Color));
    QVERIFY(swatch);
    // Compared with the global and not a fixed colour, because the stored pencil colour may have
    // been set by earlier tests.
    QCOMPARE(swatch->color(), g_pencilColor);
}

void TestVisualizerTools::timelapseDialog_data()
{
    QTest::addColumn<int>("choice");
    QTest::addColumn<QList<int>>("emitted");
    QTest::newRow("5 seconds") << 5 << QList<int>{5};
    QTest::newRow("10 seconds") << 10 << QList<int>{10};
    // Zero stands for the close button, which must emit nothing.
    QTest::newRow("closed") << 0 << QList<int>{};
}

void TestVisualizerTools::timelapseDialog()
{
    QFETCH(int, choice);
    QFETCH(QList<int>, emitted);
    QWidget page;
    page.resize(1000, 800);
    page.show();
    // Declared after the page so that it is destroyed first. Otherwise the page would try to
    // delete a child that lives on the stack.
    ITimelapseFrame dialog(nullptr, &page);
    QList<int> seen;
    bool openWhenEmitted = false;
    // Records whether the dialog is still open when the signal arrives, which shows that the
    // choice is announced before closing.
    connect(&dialog, &ITimelapseFrame::sgTimes, this, [&](int seconds) {
        seen << seconds;
        openWhenEmitted = dialog.isVisible();
    });
    // Queued before showFrame(true), which returns only once the dialog has closed. The click
    // therefore runs from the dialog's own event loop; placed after the call, it would never be
    // reached.
    QTimer::singleShot(0, this, [&] {
        QTRY_VERIFY(dialog.isVisible());
        if (choice == 5)
            dialog.fiveButton()->click();
        else if (choice == 10)
            dialog.tenButton()->click();
        else
            dialog.getButton(0)->click();
    });
    dialog.showFrame(true);
    QCOMPARE(seen, emitted);
    QCOMPARE(openWhenEmitted, !emitted.isEmpty());
    // The result is Accepted even when the dialog is closed without a choice, so only the sgTimes
    // signal tells the two apart.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.size(), QSize(480, 320));
}

void TestVisualizerTools::magnifierArea()
{
    // The area is 250 x 150 around the point: 1000 - 125 = 875 and 500 - 75 = 425. The 500 x 300
    // view shows it at twice its size.
    QCOMPARE(IMagnifierFrame::grabArea(QPoint(1000, 500)), QRect(875, 425, 250, 150));
    IMagnifierFrame magnifier(nullptr, nullptr);
    QCOMPARE(magnifier.view()->size(), QSize(500, 300));
}

// The test class is defined in a .cpp file with Q_OBJECT, so the moc output has to be included
// below, after the class.
QTEST_MAIN(TestVisualizerTools)
#include "tst_visualizertools.moc"
