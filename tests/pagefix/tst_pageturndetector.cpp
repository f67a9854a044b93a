// Page-turn detection on a rendered reader turning pages, on simulated time.
#include "kvscene.h"
#include "pagefix.h"
#include "pageturndetector.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <map>

namespace {

kvscene::BookScene bookScene()
{
    kvscene::BookScene scene;
    scene.size = cv::Size(640, 480);
    scene.camera = kvscene::Camera::forMachineType(0);
    return scene;
}

const kvscene::BookScene &scene()
{
    static const kvscene::BookScene s = bookScene();
    return s;
}

kvscene::PageTurnScript script()
{
    kvscene::PageTurnScript s;
    s.rest = 4.0;
    s.turn = 1.0;
    return s;
}

// The frame the camera sees at `ms`. A resting spread looks the same at
// every moment of its rest (the renderer's noise follows the spread), so it
// is rendered once; the detector gets its own copy of every frame.
cv::Mat frameAt(int ms, kvscene::PageTurnState *state = nullptr)
{
    static std::map<int, cv::Mat> resting;
    const kvscene::PageTurnState s = kvscene::pageTurnState(script(), ms / 1000.0);
    if (state)
        *state = s;
    if (s.moving)
        return kvscene::renderPageTurn(scene(), script(), ms / 1000.0);
    cv::Mat &frame = resting[s.spread];
    if (frame.empty())
        frame = kvscene::renderPageTurn(scene(), script(), ms / 1000.0);
    return frame.clone();
}

// The spread at rest, shown `spread` turns in.
cv::Mat restingSpread(int spread)
{
    return frameAt(spread * 5000 + 1000);
}

} // namespace

class TestPageTurnDetector : public QObject
{
    Q_OBJECT

private slots:
    void turnsReported_data();
    void turnsReported();
    void quietChangesNeverFire_data();
    void quietChangesNeverFire();
    void intervalClamps_data();
    void intervalClamps();
    void resetStoresReference();
    void exportGuardsDetector();
};

void TestPageTurnDetector::turnsReported_data()
{
    QTest::addColumn<int>("stepMs");
    QTest::addColumn<int>("interval");
    QTest::newRow("4 frames a second, 150 ms") << 250 << 150;
    QTest::newRow("10 frames a second, 1000 ms") << 100 << 1000;
    QTest::newRow("3 frames a second, 1500 ms") << 333 << 1500;
}

void TestPageTurnDetector::turnsReported()
{
    QFETCH(int, stepMs);
    QFETCH(int, interval);
    PageTurnDetector detector;
    int lastSpread = 0;
    int turnsSeen = 0;
    // Three turns, each followed by four seconds of rest.
    for (int ms = 0; ms < 3 * 5000 + 4000; ms += stepMs) {
        kvscene::PageTurnState state;
        const cv::Mat frame = frameAt(ms, &state);
        const int result = detector.detectAt(frame, interval, false, ms);
        QVERIFY(result == 0 || result == 1);
        if (result == 0) {
            // Reported once the page lies still, once per turn.
            QVERIFY2(!state.moving, qPrintable(QString("at %1 ms").arg(ms)));
            QVERIFY2(state.spread == lastSpread + 1, qPrintable(QString("at %1 ms").arg(ms)));
            lastSpread = state.spread;
            ++turnsSeen;
        }
    }
    QCOMPARE(turnsSeen, 3);
}

void TestPageTurnDetector::quietChangesNeverFire_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("nothing moves") << "none";
    QTest::newRow("a hand at the margin") << "margin";
    QTest::newRow("a small thing in the middle") << "small";
}

void TestPageTurnDetector::quietChangesNeverFire()
{
    QFETCH(QString, change);
    const cv::Mat spread = restingSpread(0);
    PageTurnDetector detector;
    for (int ms = 0; ms <= 20000; ms += 250) {
        cv::Mat frame = spread.clone();
        const int step = ms / 250;
        if (change == "margin") {
            // A dark hand moving round the outer quarter of the picture.
            const int x = (step * 37) % (frame.cols - 150);
            const cv::Rect hand =
                step % 2 ? cv::Rect(x, 0, 150, 130) : cv::Rect(0, (step * 23) % 300, 180, 140);
            frame(hand).setTo(cv::Scalar(60, 80, 120));
        } else if (change == "small") {
            const cv::Point at(frame.cols / 2 - 60 + (step * 13) % 120,
                               frame.rows / 2 - 40 + (step * 7) % 80);
            cv::rectangle(frame, cv::Rect(at, cv::Size(14, 14)), cv::Scalar(20, 20, 20), cv::FILLED);
        }
        QCOMPARE(detector.detectAt(frame, 150, false, ms), 1);
    }
}

void TestPageTurnDetector::intervalClamps_data()
{
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("compareAt"); // first time the changed frame is compared
    // Whole seconds: up to 1000 ms waits one second, up to 2000 two.
    QTest::newRow("0 taken as 150") << 0 << 1000;
    QTest::newRow("150") << 150 << 1000;
    QTest::newRow("1000") << 1000 << 1000;
    QTest::newRow("1001") << 1001 << 2000;
    QTest::newRow("5000 taken as 2000") << 5000 << 2000;
}

void TestPageTurnDetector::intervalClamps()
{
    QFETCH(int, interval);
    QFETCH(int, compareAt);
    const cv::Mat before = restingSpread(0);
    const cv::Mat after = restingSpread(1);
    PageTurnDetector detector;
    QCOMPARE(detector.detectAt(before, interval, false, 0), 1);
    // Too early: not even compared.
    QCOMPARE(detector.detectAt(after, interval, false, compareAt - 1), 1);
    QCOMPARE(detector.state, 0);
    // Compared: the change starts a turn.
    QCOMPARE(detector.detectAt(after, interval, false, compareAt), 1);
    QCOMPARE(detector.state, 1);
    // The same picture once more after the interval: the turn is over.
    QCOMPARE(detector.detectAt(after, interval, false, 2 * compareAt - 1), 1);
    QCOMPARE(detector.detectAt(after, interval, false, 2 * compareAt), 0);
    QCOMPARE(detector.state, 0);
    QVERIFY(detector.reference.empty());
    // The next frame only becomes the reference.
    QCOMPARE(detector.detectAt(before, interval, false, 2 * compareAt + 5000), 1);
    QCOMPARE(detector.reference.size(), cv::Size(640, 480));
}

void TestPageTurnDetector::resetStoresReference()
{
    const cv::Mat before = restingSpread(0);
    const cv::Mat after = restingSpread(1);
    PageTurnDetector detector;
    detector.detectAt(before, 150, false, 0);
    QCOMPARE(detector.detectAt(after, 150, false, 1000), 1);
    QCOMPARE(detector.state, 1);
    // Reset in the middle of a turn: back to idle with this frame as reference.
    QCOMPARE(detector.detectAt(after, 150, true, 1200), 1);
    QCOMPARE(detector.state, 0);
    QCOMPARE(detector.lastClock, 1200);
    QCOMPARE(detector.detectAt(after, 150, false, 5000), 1);
    QCOMPARE(detector.state, 0);
}

void TestPageTurnDetector::exportGuardsDetector()
{
    PageTurnDetector &detector = pageTurnDetector();
    cv::Mat frame;
    cv::cvtColor(restingSpread(0), frame, cv::COLOR_BGR2BGRA);
    QCOMPARE(autoTRpage(frame, 150, true), 1);
    QCOMPARE(detector.reference.type(), CV_8UC3);
    const uchar *stored = detector.reference.data;
    const int64_t clock = detector.lastClock;

    QCOMPARE(autoTRpage(cv::Mat(), 150, true), -1);
    for (int type : {CV_8UC1, CV_16UC3, CV_8UC2}) {
        const cv::Mat unusable(480, 640, type, cv::Scalar::all(100));
        QCOMPARE(autoTRpage(unusable, 150, true), -1);
        QCOMPARE(detector.reference.data, stored);
        QCOMPARE(detector.lastClock, clock);
        QCOMPARE(detector.state, 0);
    }
    // The clock counts milliseconds of real time, also while the caller is
    // idle (a processor-time clock would stand still).
    const int64_t a = PageTurnDetector::clockMs();
    QElapsedTimer timer;
    timer.start();
    QTRY_VERIFY_WITH_TIMEOUT(timer.elapsed() >= 50, 5000);
    const int64_t b = PageTurnDetector::clockMs();
    QVERIFY2(b - a >= 45 && b - a < 5000, qPrintable(QString::number(b - a)));
}

QTEST_APPLESS_MAIN(TestPageTurnDetector)
#include "tst_pageturndetector.moc"
