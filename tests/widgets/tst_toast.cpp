/*
 * Checks the timing, placement and wrapping of ITimeMsgBox toasts against a real clock and real
 * windows. A toast stays opaque for one second after showMessage, then fades for the given number
 * of milliseconds and hides. The timing bounds leave slack for a slow machine, so changing a delay
 * in the widget means working them out again.
 */
#include <QtTest>

#include "iglobals.h"
#include "widgets/itimemsgbox.h"

#include <QCursor>
#include <QElapsedTimer>
#include <QScreen>
#include <QLabel>

class TestToast : public QObject
{
    Q_OBJECT

private slots:
    void init() { g_scale = 1.0; }

    void secondShowRestartsFade();
    void zeroFadeHidesAfterOneSecond();
    void position_data();
    void position();
    void longTextWraps();
    void topLevelCentresOnScreen();
};

// The second call comes at about 500 ms, its own second ends at about 1500 ms, and its 300 ms fade
// hides the toast at about 1800 ms. That lies between the lower bound, 500 + 1250 = 1750, and the
// upper bound of 3800.
void TestToast::secondShowRestartsFade()
{
    ITimeMsgBox toast(nullptr);
    QElapsedTimer clock;
    clock.start();
    // The first fade starts at 1000 ms and would run until 4000 ms.
    toast.showMessage("first", 3000, 10, 10);
    QTest::qWait(500);
    // Read before the call, so the measured gap can only be longer than the real one, never
    // shorter.
    const qint64 secondAt = clock.elapsed();
    toast.showMessage("second", 300, 10, 10);
    QTRY_VERIFY_WITH_TIMEOUT(toast.windowOpacity() < 1.0, kvtest::kConditionWaitMs);
    QVERIFY(toast.isVisible());
    // The second timer, 1000 ms after the second call, restarts the fade
    // from full opacity with 300 ms.
    QTRY_VERIFY_WITH_TIMEOUT(!toast.isVisible(), 10000);
    const qint64 hiddenAt = clock.elapsed();
    QVERIFY2(hiddenAt >= secondAt + 1250, qPrintable(QString("%1 %2").arg(secondAt).arg(hiddenAt)));
    // Well before the first fade would have ended.
    QVERIFY2(hiddenAt < 3800, qPrintable(QString("%1 %2").arg(secondAt).arg(hiddenAt)));
    QCOMPARE(toast.text(), QString("second"));
    // Nothing of the first fade brings it back.
    QTest::qWait(qMax(0, 4300 - int(clock.elapsed())));
    QVERIFY(!toast.isVisible());
}

void TestToast::zeroFadeHidesAfterOneSecond()
{
    ITimeMsgBox toast(nullptr);
    QElapsedTimer clock;
    clock.start();
    toast.showMessage("gone", 0, 0, 0);
    QVERIFY(toast.isVisible());
    QCOMPARE(toast.windowOpacity(), 1.0);
    QTRY_VERIFY_WITH_TIMEOUT(!toast.isVisible(), 10000);
    // The clock starts before the message is shown, so a correct one-second delay cannot measure
    // as less than 1000.
    QVERIFY(clock.elapsed() >= 1000);
    // Shown again by the next message.
    toast.showMessage("again", 0, 0, 0);
    QVERIFY(toast.isVisible());
    QCOMPARE(toast.windowOpacity(), 1.0);
}

void TestToast::position_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("centred");
    QTest::newRow("centred") << -1000 << -1000 << true;
    QTest::newRow("given") << 30 << 40 << false;
    // Centring needs -1000 in both coordinates; in one alone it is an ordinary position.
    QTest::newRow("only x is the marker") << -1000 << 40 << false;
}

void TestToast::position()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(bool, centred);
    QWidget window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ITimeMsgBox toast(&window);
    toast.showMessage("message", 100, x, y);
    // Computed after showMessage, since the toast's size depends on its text. Integer division
    // drops a half pixel: a width of 101 gives (800 - 101) / 2 = 349.
    if (centred)
        QCOMPARE(toast.pos(), QPoint((800 - toast.width()) / 2, (600 - toast.height()) / 2));
    else
        QCOMPARE(toast.pos(), QPoint(x, y));
}

void TestToast::longTextWraps()
{
    QWidget window;
    window.resize(800, 600);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    ITimeMsgBox toast(&window);
    toast.showMessage(QString("long words ").repeated(100), 100, 0, 0);
    QLabel *label = toast.findChild<QLabel *>();
    QVERIFY(label->wordWrap());
    QVERIFY2(label->height() > 2 * label->fontMetrics().height(),
             qPrintable(QString("%1x%2 line %3")
                            .arg(label->width())
                            .arg(label->height())
                            .arg(label->fontMetrics().height())));
    QCOMPARE(toast.width(), label->width() + 20);
}

void TestToast::topLevelCentresOnScreen()
{
    ITimeMsgBox *toast = ITimeMsgBox::topLevelInstance();
    // Both calls return the same shared object, so the test hides it at the end and does not
    // delete it.
    QCOMPARE(toast, ITimeMsgBox::topLevelInstance());
    QVERIFY(toast->windowFlags() & Qt::WindowStaysOnTopHint);
    toast->showMessage("top", 100, -1000, -1000);
    // The available area may not start at 0,0, hence the added offsets: 1050 high from y 30 with a
    // toast 50 high gives 500 + 30 = 530.
    const QRect area = QGuiApplication::screenAt(QCursor::pos())->availableGeometry();
    QCOMPARE(toast->pos(), QPoint((area.width() - toast->width()) / 2 + area.left(),
                                  (area.height() - toast->height()) / 2 + area.top()));
    toast->showTopMessage("top message");
    QCOMPARE(toast->pos().y(), area.top() + 120);
    toast->hide();
}

QTEST_MAIN(TestToast)
#include "tst_toast.moc"
