/*
 * Sends synthetic hover and mouse events to a bare QWidget and checks what the FramelessWidget
 * attached to it does: the cursor over each border band, resizing down to the minimum size, and
 * moving. A drag is press(), one or more dragTo() calls and release(), with the moves going in as
 * HoverMove events. sendEvent() returns after the event is handled, so results can be compared
 * right away.
 */
#include <QSignalSpy>
#include <QtTest>

#include "iglobals.h"
#include "widgets/framelesswidget.h"

#include <QHoverEvent>
#include <QMouseEvent>

// A window of 800 x 600 at (100, 100), minimum 400 x 300, bands of 8 px.
class TestFramelessWidget : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hoverSetsCursor_data();
    void hoverSetsCursor();
    void dragResizes_data();
    void dragResizes();
    void resizeDisabled();
    void moveWhenEnabled();
    void paddingAppliesAfterResize();
    void secondWidgetIgnored();

private:
    void hover(const QPoint &local);
    void press(const QPoint &local);
    // Moves the mouse to a point given relative to the press, in global
    // coordinates, as the window changes under it.
    void dragTo(const QPoint &globalTarget);
    void release();

    QWidget *m_window = nullptr;
    FramelessWidget *m_helper = nullptr;
};

void TestFramelessWidget::init()
{
    g_scale = 1.0;
    // Frameless like the main window, so x() and geometry() agree.
    m_window = new QWidget(nullptr, Qt::FramelessWindowHint);
    m_window->setMinimumSize(400, 300);
    m_window->setGeometry(100, 100, 800, 600);
    m_helper = new FramelessWidget(m_window);
    QSignalSpy adjusted(m_helper, &FramelessWidget::sgAdjustSize);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window));
    // Repeated after show() because a window manager may place or size the window differently, and
    // the expected rectangles rest on this exact geometry.
    m_window->setGeometry(100, 100, 800, 600);
    QCOMPARE(m_window->geometry(), QRect(100, 100, 800, 600));
    QVERIFY(adjusted.count() >= 1);
}

void TestFramelessWidget::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

void TestFramelessWidget::hover(const QPoint &local)
{
    QHoverEvent e(QEvent::HoverMove, local, local);
    QApplication::sendEvent(m_window, &e);
}

void TestFramelessWidget::press(const QPoint &local)
{
    QMouseEvent e(QEvent::MouseButtonPress, local, m_window->mapToGlobal(local), Qt::LeftButton,
                  Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(m_window, &e);
}

// The local position is worked out from where the window is now: once the left edge has moved from
// 100 to 80, the same global point lies 20 further right in it.
void TestFramelessWidget::dragTo(const QPoint &globalTarget)
{
    hover(m_window->mapFromGlobal(globalTarget));
}

// The position is (0, 0), not the end of the drag, and it lies in the left-top band. An arrow
// cursor after release() therefore comes from the release itself.
void TestFramelessWidget::release()
{
    QMouseEvent e(QEvent::MouseButtonRelease, QPoint(0, 0), m_window->mapToGlobal(QPoint(0, 0)),
                  Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_window, &e);
}

void TestFramelessWidget::hoverSetsCursor_data()
{
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<int>("cursor");
    // On an 800 px wide window the bands cover x 0 to 7 and 792 to 799, so (7, 7) is the last
    // left-top corner pixel and x = 8 is already inside.
    QTest::newRow("left") << QPoint(3, 300) << int(Qt::SizeHorCursor);
    QTest::newRow("right") << QPoint(797, 20) << int(Qt::SizeHorCursor);
    QTest::newRow("top") << QPoint(400, 0) << int(Qt::SizeVerCursor);
    QTest::newRow("bottom") << QPoint(400, 599) << int(Qt::SizeVerCursor);
    QTest::newRow("left-top") << QPoint(7, 7) << int(Qt::SizeFDiagCursor);
    QTest::newRow("right-top") << QPoint(795, 2) << int(Qt::SizeBDiagCursor);
    QTest::newRow("left-bottom") << QPoint(1, 598) << int(Qt::SizeBDiagCursor);
    QTest::newRow("right-bottom") << QPoint(799, 599) << int(Qt::SizeFDiagCursor);
    QTest::newRow("inside") << QPoint(8, 300) << int(Qt::ArrowCursor);
}

void TestFramelessWidget::hoverSetsCursor()
{
    QFETCH(QPoint, pos);
    QFETCH(int, cursor);
    hover(pos);
    QCOMPARE(int(m_window->cursor().shape()), cursor);
    // Hovering without a press never changes the geometry.
    QCOMPARE(m_window->geometry(), QRect(100, 100, 800, 600));
}

void TestFramelessWidget::dragResizes_data()
{
    QTest::addColumn<QPoint>("pressAt");
    QTest::addColumn<QPoint>("delta");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("right widens") << QPoint(797, 20) << QPoint(50, 30) << QRect(100, 100, 850, 600);
    // The opposite edge stays put: with the right edge at 900 and a minimum width of 400, the left
    // edge stops at 500 although the pointer goes on to 603.
    QTest::newRow("left stops at the minimum")
        << QPoint(3, 300) << QPoint(500, 0) << QRect(500, 100, 400, 600);
    QTest::newRow("top grows upwards") << QPoint(400, 3) << QPoint(0, -40) << QRect(100, 60, 800, 640);
    QTest::newRow("bottom stops at the minimum")
        << QPoint(400, 597) << QPoint(0, -400) << QRect(100, 100, 800, 300);
    QTest::newRow("left-top") << QPoint(3, 3) << QPoint(-20, -10) << QRect(80, 90, 820, 610);
    // Only the height is clamped: the bottom stays at 700, so the top stops at 400, while the
    // width still grows by 10.
    QTest::newRow("right-top clamps height")
        << QPoint(797, 3) << QPoint(10, 400) << QRect(100, 400, 810, 300);
    QTest::newRow("left-bottom clamps width")
        << QPoint(3, 597) << QPoint(600, 5) << QRect(500, 100, 400, 605);
    QTest::newRow("right-bottom to the minimum")
        << QPoint(797, 597) << QPoint(-1000, -1000) << QRect(100, 100, 400, 300);
}

void TestFramelessWidget::dragResizes()
{
    QFETCH(QPoint, pressAt);
    QFETCH(QPoint, delta);
    QFETCH(QRect, expected);
    const QPoint globalPress = m_window->mapToGlobal(pressAt);
    press(pressAt);
    // Two steps, so the second is computed against the changed window.
    dragTo(globalPress + delta / 2);
    // The distance counts from the press, not from the last step: for the right edge 25 and then
    // 50 must give 850, not 875.
    dragTo(globalPress + delta);
    QCOMPARE(m_window->geometry(), expected);
    release();
    QCOMPARE(int(m_window->cursor().shape()), int(Qt::ArrowCursor));
    // After the release, moves only change the cursor.
    dragTo(globalPress + delta + QPoint(5, 5));
    QCOMPARE(m_window->geometry(), expected);
}

void TestFramelessWidget::resizeDisabled()
{
    m_helper->setResizeEnable(false);
    QVERIFY(!m_helper->hasResizeEnable());
    // Neither a resize cursor nor the arrow, so a change made by the helper would show.
    m_window->setCursor(Qt::WaitCursor);
    hover(QPoint(797, 20));
    QCOMPARE(int(m_window->cursor().shape()), int(Qt::WaitCursor));
    const QPoint globalPress = m_window->mapToGlobal(QPoint(797, 20));
    press(QPoint(797, 20));
    dragTo(globalPress + QPoint(60, 60));
    QCOMPARE(m_window->geometry(), QRect(100, 100, 800, 600));
    release();
}

void TestFramelessWidget::moveWhenEnabled()
{
    // Outside all bands, so the press can't start a resize.
    const QPoint inside(400, 300);
    QPoint globalPress = m_window->mapToGlobal(inside);
    press(inside);
    dragTo(globalPress + QPoint(30, 40));
    QCOMPARE(m_window->geometry(), QRect(100, 100, 800, 600)); // moving is off by default
    release();

    m_helper->setMoveEnable(true);
    globalPress = m_window->mapToGlobal(inside);
    press(inside);
    dragTo(globalPress + QPoint(30, 40));
    QCOMPARE(m_window->geometry(), QRect(130, 140, 800, 600));
    release();
}

void TestFramelessWidget::paddingAppliesAfterResize()
{
    m_helper->setPadding(20);
    hover(QPoint(785, 300));
    // The new band would cover x 780 to 799, but it isn't in force until the window is resized.
    QCOMPARE(int(m_window->cursor().shape()), int(Qt::ArrowCursor));
    m_window->resize(810, 600);
    // At width 810 a band of 20 starts at 790 and one of 8 at 802, so x = 795 shows that the new
    // padding applies.
    hover(QPoint(795, 300));
    QCOMPARE(int(m_window->cursor().shape()), int(Qt::SizeHorCursor));
}

void TestFramelessWidget::secondWidgetIgnored()
{
    QWidget other;
    other.resize(500, 500);
    m_helper->setWidget(&other, true);
    // WA_Hover makes Qt deliver hover events to a widget. The helper stays with its first widget,
    // so the second must not gain it.
    QVERIFY(!other.testAttribute(Qt::WA_Hover));
    QVERIFY(m_window->testAttribute(Qt::WA_Hover));
    const QPoint globalPress = m_window->mapToGlobal(QPoint(797, 20));
    press(QPoint(797, 20));
    dragTo(globalPress + QPoint(20, 0));
    QCOMPARE(m_window->width(), 820);
    release();
}

QTEST_MAIN(TestFramelessWidget)
#include "tst_framelesswidget.moc"
