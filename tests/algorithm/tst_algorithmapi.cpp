/*
 * Calls the functions of IAlgorithmApi on rendered pages and checks what a caller can rely on: its
 * own image left as it was, empty output for empty input, logged results, and who waits when the
 * image library is held. The ImageCall tables let one test body run over many functions. The log
 * test reads lines caught by the message handler that initTestCase installs, so that slot has to
 * run first, as QtTest arranges. The last test needs an emulated scanner attached before the API
 * is initialised.
 */
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

#include <QElapsedTimer>

#include "algorithm/ialgorithmapi.h"
#include "capture/kvcapturehooks.h"
#include "kvscene.h"
#include "logcollector.h"

using ImageCall = std::function<cv::Mat(cv::Mat)>;
// QFETCH carries table values in a QVariant, which needs the type declared here, at global scope
// and ahead of its first use.
Q_DECLARE_METATYPE(ImageCall)

namespace {

// The 800 by 600 size is compared again in imagesPassByValue, and the correction row's quad has to
// fit inside it.
cv::Mat document()
{
    kvscene::DocumentScene scene;
    scene.size = cv::Size(800, 600);
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.7, 5);
    return kvscene::renderDocument(scene);
}

// The reference count a Mat's buffer holds.
int references(const cv::Mat &image)
{
    // A Mat with no buffer of its own has a null u and counts as 0.
    return image.u ? image.u->refcount : 0;
}

} // namespace

class TestAlgorithmApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void imagesPassByValue_data();
    void imagesPassByValue();
    void emptyInEmptyOut_data();
    void emptyInEmptyOut();
    void correctionLogsItsResult();
    void borderSearchGivesWayImageWorkWaits();
    void operateFinishReachesTheScanner();
};

void TestAlgorithmApi::initTestCase()
{
    qInstallMessageHandler(kvtest::collectLog);
}

void TestAlgorithmApi::imagesPassByValue_data()
{
    QTest::addColumn<ImageCall>("call");
    QTest::newRow("black and white") << ImageCall(IAlgorithmApi::cvImagePatternBlackWhite);
    QTest::newRow("seal") << ImageCall(IAlgorithmApi::cvImagePatternSeal);
    QTest::newRow("ID card background") << ImageCall(IAlgorithmApi::cvImagePatternIDcardBG);
    QTest::newRow("border inpainting") << ImageCall(IAlgorithmApi::cvInpainBorder);
    QTest::newRow("old book") << ImageCall(IAlgorithmApi::cvAncientBookinpain);
    QTest::newRow("hole filling") << ImageCall(IAlgorithmApi::cvBillHoleFill);
    // The result comes back through a reference, so a lambda gives this function the same shape as
    // the others. The quad is 600 by 400 and lies within the page.
    QTest::newRow("correction") << ImageCall([](cv::Mat image) {
        cv::Mat out;
        cv::Point quad[4] = {{100, 100}, {700, 100}, {700, 500}, {100, 500}};
        IAlgorithmApi::cvCorrectQuad(image, out, quad);
        return out;
    });
}

void TestAlgorithmApi::imagesPassByValue()
{
    QFETCH(ImageCall, call);
    cv::Mat image = document();
    const uchar *data = image.data;
    const int before = references(image);
    const cv::Mat result = call(image);
    QVERIFY(!result.empty());
    // The caller's header is the same, and only what the result shares of
    // the buffer still holds a reference on it.
    QCOMPARE(image.data, data);
    QCOMPARE(image.cols, 800);
    QCOMPARE(image.rows, 600);
    QCOMPARE(image.type(), CV_8UC3);
    // The by-value argument's own reference is gone once the call has ended. With 1 before, a
    // result in its own buffer leaves 1, and a result that shares the input's buffer makes it 2.
    QCOMPARE(references(image), before + (result.u == image.u ? 1 : 0));
}

void TestAlgorithmApi::emptyInEmptyOut_data()
{
    QTest::addColumn<ImageCall>("call");
    QTest::newRow("black and white") << ImageCall(IAlgorithmApi::cvImagePatternBlackWhite);
    QTest::newRow("seal") << ImageCall(IAlgorithmApi::cvImagePatternSeal);
    QTest::newRow("ID card background") << ImageCall(IAlgorithmApi::cvImagePatternIDcardBG);
}

void TestAlgorithmApi::emptyInEmptyOut()
{
    QFETCH(ImageCall, call);
    QVERIFY(call(cv::Mat()).empty());
}

void TestAlgorithmApi::correctionLogsItsResult()
{
    kvtest::clearLog();
    // Starts out filled, so a refused call that released or replaced the buffer would show as a
    // changed data pointer.
    cv::Mat destination(3, 3, CV_8UC1, cv::Scalar(9));
    const uchar *data = destination.data;
    cv::Point quad[4] = {{1, 1}, {5, 1}, {5, 5}, {1, 5}};
    QCOMPARE(IAlgorithmApi::cvCorrectQuad(cv::Mat(), destination, quad), -1);
    // The whole list is compared, so one extra log line between clearLog and here fails the test
    // too.
    QCOMPARE(kvtest::logLines(), (QStringList{"cvCorrectQuad--1", "cvCorrectQuad--2 -1"}));
    QCOMPARE(destination.data, data);
}

void TestAlgorithmApi::borderSearchGivesWayImageWorkWaits()
{
    // A long flattening holds the image library.
    kvscene::BookScene scene;
    scene.camera = kvscene::Camera::forMachineType(2);
    const cv::Mat spread = kvscene::renderBook(scene);
    const cv::Mat page = document();
    const cv::Mat tiny(8, 8, CV_8UC3, cv::Scalar::all(128));
    // The search is asked until it meets the held library, so the outcome
    // does not hang on which thread the machine runs first; a run where the
    // flattening came and went between two asks is tried again.
    for (int attempt = 0; attempt < 20; ++attempt) {
        std::atomic<bool> done{false};
        QElapsedTimer clock;
        clock.start();
        std::atomic<qint64> flattenEnd{0};
        // The thread holds references to locals of this attempt, so both ways out of the loop body
        // join it first. Destroying a thread that is still joinable would end the program.
        std::thread flattening([&] {
            cv::Mat whole, left, right;
            int blank[2] = {};
            IAlgorithmApi::cvBookSpreadNoLaser(spread, &whole, &left, &right, 1, blank, 0, 0, 0);
            flattenEnd = clock.nsecsElapsed();
            done = true;
        });
        bool busy = false;
        cv::Point quad[4];
        while (!done && !busy) {
            busy = IAlgorithmApi::cvFindQuad(tiny, quad) == IAlgorithmApi::Busy;
            if (!busy)
                std::this_thread::yield();
        }
        if (!busy) {
            flattening.join();
            continue;
        }
        // The border search gave up at once; the page work waits its turn.
        const cv::Mat blackWhite = IAlgorithmApi::cvImagePatternBlackWhite(page);
        // Read before the join and from the clock that stamped flattenEnd, so the two compare
        // directly: 950 ms against a flattening that ended at 900 passes, while 300 would mean the
        // page work did not wait.
        const qint64 blackWhiteEnd = clock.nsecsElapsed();
        flattening.join();
        QVERIFY(!blackWhite.empty());
        QVERIFY(blackWhiteEnd >= flattenEnd);
        return;
    }
    QFAIL("the border search never met the flattening's hold on the library");
}

void TestAlgorithmApi::operateFinishReachesTheScanner()
{
    kvcap::detachAllDevices(false);
    const std::wstring path = kvcap::attachDevice(kvcap::defaultScannerCamera());
    QCOMPARE(IAlgorithmApi::initS(), 1);
    // Cleared after initS, so register writes made while the device is opened do not count among
    // those compared below.
    kvcap::clearHistory(path);
    IAlgorithmApi::operateFinish(0);
    IAlgorithmApi::operateFinish(1);
    QList<QPair<int, int>> writes;
    for (const auto &access : kvcap::registerHistory(path)) {
        if (access.write)
            writes << qMakePair(int(access.address), int(access.value));
    }
    // Register 0x90: 1 after a processed page, 0 after an error.
    QCOMPARE(writes, (QList<QPair<int, int>>{{0x90, 1}, {0x90, 0}}));
}

QTEST_GUILESS_MAIN(TestAlgorithmApi)
#include "tst_algorithmapi.moc"
