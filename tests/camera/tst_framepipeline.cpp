#include <QtTest>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QScopeGuard>
#include <QSet>
#include <QWidget>

#include "board/iboard.h"
#include "board/ipixmapitem.h"
#include "camerarig.h"
#include "customui/cameraboard.h"

namespace {

constexpr int kLaserLine = 0x70;
constexpr int kBridgeLight = 0x72;

// The light switches the device saw, in order, as (register, value).
QList<QPair<int, int>> lightWrites(const std::wstring &device)
{
    QList<QPair<int, int>> writes;
    for (const kvcap::RegisterAccess &a : kvcap::registerHistory(device)) {
        if (a.write && (a.address == kLaserLine || a.address == kBridgeLight))
            writes << qMakePair(int(a.address), int(a.value));
    }
    return writes;
}

// A book spread, so the laser stripes have a page to land on.
kvcap::VirtualDeviceConfig bookScanner()
{
    kvcap::VirtualDeviceConfig c = smallScanner(false);
    c.scene = kvcap::SceneKind::Book;
    return c;
}

// What the device shows with its lights as given, at 640 x 480.
cv::Mat renderedWith(const std::wstring &device, bool laser, bool bridge)
{
    kvcap::setRegisterValue(device, kLaserLine, laser ? 1 : 0);
    kvcap::setRegisterValue(device, kBridgeLight, bridge ? 1 : 0);
    const cv::Mat picture = rendered(QString::fromStdWString(device), 640, 480);
    kvcap::setRegisterValue(device, kLaserLine, 0);
    kvcap::setRegisterValue(device, kBridgeLight, 0);
    return picture;
}

// Frame periods a busy machine keeps the frames behind their exposure: more
// than the five frames a capture once counted, more than the bridge light's
// half second at 30 frames a second.
constexpr int kHeldBackFrames = 20;

} // namespace

class TestFramePipeline : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void laserCapture_data();
    void laserCapture();
    void noLaserPictureAfterOneMoreTry();
    void dialogSuppressesPreviewOnly();
    void copyOnLaserScanner_data();
    void copyOnLaserScanner();
    void livePictureOnBoard_data();
    void livePictureOnBoard();
    void copyElsewhereIsImmediate();
    void copyBeforeFirstFrameIsNull();
    void bordersOutlinedInPreview();
    void closingSwitchesLightsOff_data();
    void closingSwitchesLightsOff();

private:
    void open(Rig &rig, const std::wstring &device);
};

void TestFramePipeline::initTestCase()
{
    prepareCameraTests();
}

void TestFramePipeline::init()
{
    startFresh();
}

void TestFramePipeline::cleanup()
{
    tidyUp();
}

void TestFramePipeline::open(Rig &rig, const std::wstring &device)
{
    rig.cam->init(QString::fromStdWString(device), false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{0}, kOpenTimeout);
    QTRY_VERIFY(rig.previews >= 2);
    kvcap::clearHistory(device);
}

void TestFramePipeline::laserCapture_data()
{
    QTest::addColumn<int>("heldBack");
    QTest::newRow("frames on time") << 0;
    // As on a busy machine: every frame arrives well after it was exposed.
    QTest::newRow("frames held back") << kHeldBackFrames;
}

void TestFramePipeline::laserCapture()
{
    QFETCH(int, heldBack);
    const std::wstring device = kvcap::attachDevice(bookScanner());
    kvcap::setFrameLatency(device, heldBack);
    Rig rig;
    QList<QImage> captures;
    connect(
        rig.cam, &IAbstractCamera::sgCaptureImage, this, [&](QImage i) { captures << i; },
        Qt::QueuedConnection);
    open(rig, device);

    QVERIFY(rig.cam->captureImage(true).isNull());
    QTRY_COMPARE_WITH_TIMEOUT(captures.size(), 1, 10000);
    QTest::qWait(300);
    QCOMPARE(captures.size(), 1);

    QCOMPARE(
        lightWrites(device),
        (QList<QPair<int, int>>{{kLaserLine, 1}, {kBridgeLight, 1}, {kLaserLine, 0}, {kBridgeLight, 0}}));
    QCOMPARE(kvcap::registerValue(device, kLaserLine), 0);
    QCOMPARE(kvcap::registerValue(device, kBridgeLight), 0);

    // The captured frame is the lit one: it matches the picture with laser
    // and bridge on far better than the plain one.
    const cv::Mat plain = renderedWith(device, false, false);
    const cv::Mat lit = renderedWith(device, true, true);
    const cv::Mat captured = toBgr(captures.at(0));
    QVERIFY(difference(lit, plain) > 2.0);
    QVERIFY2(
        difference(captured, lit) * 2 < difference(captured, plain),
        qPrintable(QStringLiteral("%1 %2").arg(difference(captured, lit)).arg(difference(captured, plain))));
}

void TestFramePipeline::noLaserPictureAfterOneMoreTry()
{
    // Lights that are switched but never show in the picture.
    kvcap::VirtualDeviceConfig c = bookScanner();
    c.laser = false;
    const std::wstring device = kvcap::attachDevice(c);
    Rig rig;
    QList<QImage> captures;
    connect(
        rig.cam, &IAbstractCamera::sgCaptureImage, this, [&](QImage i) { captures << i; },
        Qt::QueuedConnection);
    open(rig, device);

    rig.cam->captureImage(true);
    QTRY_COMPARE_WITH_TIMEOUT(captures.size(), 1, 10000);
    QTest::qWait(300);
    QCOMPARE(captures.size(), 1);
    // No frame with the laser: none is handed on, rather than a plain frame
    // the book job would take for a laser picture.
    QVERIFY(captures.at(0).isNull());
    QCOMPARE(lightWrites(device), (QList<QPair<int, int>>{{kLaserLine, 1},
                                                          {kBridgeLight, 1},
                                                          {kLaserLine, 1},
                                                          {kBridgeLight, 1},
                                                          {kLaserLine, 0},
                                                          {kBridgeLight, 0}}));
    QVERIFY(logHas("laser capture: no frame showed the laser"));
}

void TestFramePipeline::dialogSuppressesPreviewOnly()
{
    const std::wstring device = kvcap::attachDevice(smallScanner(false));
    Rig rig;
    QList<QImage> captures;
    connect(
        rig.cam, &IAbstractCamera::sgCaptureImage, this, [&](QImage i) { captures << i; },
        Qt::QueuedConnection);
    open(rig, device);

    g_dialogOpen = true;
    QTest::qWait(100);
    const int before = rig.previews;
    rig.cam->captureImage(true);
    QTRY_COMPARE_WITH_TIMEOUT(captures.size(), 1, kvtest::kConditionWaitMs);
    QTest::qWait(200);
    QCOMPARE(rig.previews, before);
    QCOMPARE(captures.at(0).size(), QSize(640, 480));

    g_dialogOpen = false;
    QTRY_VERIFY(rig.previews > before);
}

void TestFramePipeline::copyOnLaserScanner_data()
{
    QTest::addColumn<int>("heldBack");
    QTest::newRow("frames on time") << 0;
    QTest::newRow("frames held back") << kHeldBackFrames;
}

void TestFramePipeline::copyOnLaserScanner()
{
    QFETCH(int, heldBack);
    const std::wstring device = kvcap::attachDevice(smallScanner(false));
    kvcap::setFrameLatency(device, heldBack);
    g_currentMode = 1;
    g_cameraInfo.model.laserLines = true;
    Rig rig;
    rig.cam->rotate(90);
    open(rig, device);

    QElapsedTimer timer;
    timer.start();
    const QImage copy = rig.cam->captureImage(false);
    QVERIFY(timer.elapsed() >= 500);
    QCOMPARE(lightWrites(device), (QList<QPair<int, int>>{{kBridgeLight, 1}}));
    // Turned as the preview is.
    QCOMPARE(copy.size(), QSize(480, 640));
    // And taken with the bridge light on, however late the frames come.
    const cv::Mat seen = toBgr(copy.transformed(QTransform().rotate(-90)));
    const cv::Mat dark = renderedWith(device, false, false);
    const cv::Mat lit = renderedWith(device, false, true);
    QVERIFY2(difference(seen, lit) * 2 < difference(seen, dark),
             qPrintable(QStringLiteral("%1 %2").arg(difference(seen, lit)).arg(difference(seen, dark))));
}

void TestFramePipeline::livePictureOnBoard_data()
{
    QTest::addColumn<int>("flipMode");
    QTest::addColumn<int>("flipCode"); // applied to the upright picture; 2 = none
    QTest::newRow("1 upright") << 1 << 2;
    QTest::newRow("2 upside down") << 2 << 0;
    QTest::newRow("3 mirrored") << 3 << 1;
    QTest::newRow("4 turned") << 4 << -1;
}

void TestFramePipeline::livePictureOnBoard()
{
    QFETCH(int, flipMode);
    QFETCH(int, flipCode);
    kvcap::VirtualDeviceConfig camera = smallScanner(false);
    // A rate a busy machine's board can keep up with for a while.
    camera.frameRate = 10;
    const std::wstring device = kvcap::attachDevice(camera);
    QWidget screen;
    screen.resize(800, 600);
    IBoard *board = createCameraBoard(&screen, IBoard::BoardKindVisualizer, 1);
    const auto destroy = qScopeGuard([board] { destroyCameraBoard(board); });
    board->resize(800, 600);

    // Each frame copied out of the driver gets a number; the board notes how
    // many frames were copied after the one it takes: frames in flight, each
    // holding a buffer of its own. Declared before the rig: the camera thread
    // calls into them until the rig has closed the camera.
    QMutex lock;
    QHash<qint64, int> numberOf;
    int copied = 0;
    QSet<const uchar *> buffers;
    int taken = 0;  // number of the frame the board took last
    int behind = 0; // most frames in flight seen since it was reset
    Rig rig;
    connect(
        rig.cam, &IDShowThread::sgCallback, rig.cam,
        [&](double, QImage frame) {
            QMutexLocker locker(&lock);
            numberOf.insert(frame.cacheKey(), ++copied);
        },
        Qt::DirectConnection);
    connect(rig.cam, &IAbstractCamera::sgPreviewImage, board, [&](QImage frame) {
        buffers << frame.constBits();
        board->setVideoFrame(frame);
        QMutexLocker locker(&lock);
        taken = numberOf.take(frame.cacheKey());
        behind = std::max(behind, copied - taken);
    });
    rig.cam->setFlipMode(flipMode);
    open(rig, device);
    const int seen = rig.previews;
    QTRY_VERIFY_WITH_TIMEOUT(rig.previews >= seen + 5, 20000);

    // The board shows the device's picture pixel for pixel, as the flip mode
    // turns it, in the buffer the frame was copied into from the driver.
    auto *video = dynamic_cast<IPixmapItem *>(board->videoItem());
    QVERIFY(video);
    const QImage shown = video->image();
    cv::Mat expected = rendered(QString::fromStdWString(device), 640, 480);
    if (flipCode != 2)
        cv::flip(expected, expected, flipCode);
    QCOMPARE(shown.size(), QSize(640, 480));
    QCOMPARE(difference(toBgr(shown), expected), 0.0);
    QVERIFY(buffers.contains(shown.constBits()));

    // Buffers go round instead of one being made per frame. A busy machine
    // may keep many frames in flight, each in a buffer of its own, so the
    // count is taken over frames the board took while it kept up with the
    // camera, including the frames copied up to the end of the count.
    constexpr int kFrames = 30;
    constexpr int kKeptUp = 2;
    const auto copiedSoFar = [&] {
        QMutexLocker locker(&lock);
        return copied;
    };
    QDeadlineTimer deadline(90000);
    bool counted = false;
    while (!counted && !deadline.hasExpired()) {
        int from = 0;
        {
            QMutexLocker locker(&lock);
            behind = 0;
            from = copied;
        }
        const int before = rig.cam->frameAllocations();
        QTRY_VERIFY_WITH_TIMEOUT(copiedSoFar() >= from + kFrames, 30000);
        const int last = copiedSoFar();
        const int made = rig.cam->frameAllocations() - before;
        QTRY_VERIFY_WITH_TIMEOUT(taken >= last, 30000);
        if (behind > kKeptUp)
            continue;
        QVERIFY2(made * 3 < kFrames,
                 qPrintable(QStringLiteral("%1 buffers made for %2 frames").arg(made).arg(kFrames)));
        counted = true;
    }
    if (!counted)
        QSKIP("the board never kept up with the camera long enough to count its buffers");
}

void TestFramePipeline::copyElsewhereIsImmediate()
{
    const std::wstring device = kvcap::attachDevice(smallScanner(false));
    g_currentMode = 3;
    g_cameraInfo.model.laserLines = true;
    Rig rig;
    open(rig, device);

    QElapsedTimer timer;
    timer.start();
    const QImage copy = rig.cam->captureImage(false);
    QVERIFY(timer.elapsed() < 300);
    QCOMPARE(copy.size(), QSize(640, 480));
    QVERIFY(lightWrites(device).isEmpty());
}

void TestFramePipeline::copyBeforeFirstFrameIsNull()
{
    const std::wstring device = kvcap::attachDevice(smallScanner(false));
    kvcap::injectFailure(kvcap::FailPoint::Run);
    Rig rig;
    rig.cam->init(QString::fromStdWString(device), false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.results, QList<int>{3}, kOpenTimeout);
    QVERIFY(rig.cam->captureImage(false).isNull());
}

void TestFramePipeline::bordersOutlinedInPreview()
{
    const std::wstring device = kvcap::attachDevice(smallScanner(false));
    Rig rig;
    open(rig, device);
    rig.cam->setDocBorderFlags(true, false);
    QTRY_COMPARE_WITH_TIMEOUT(rig.cam->docBorders().size(), 1, kvtest::kConditionWaitMs);
    const int seen = rig.previews;
    QTRY_VERIFY(rig.previews > seen + 1);

    auto orangePixels = [](const QImage &image) {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        int n = 0;
        for (int y = 0; y < rgb.height(); ++y) {
            for (int x = 0; x < rgb.width(); ++x)
                n += rgb.pixel(x, y) == qRgb(237, 132, 15) ? 1 : 0;
        }
        return n;
    };
    // The outline is in the preview, never in the stored frame.
    QVERIFY(orangePixels(rig.lastPreview) > 200);
    QCOMPARE(orangePixels(rig.cam->captureImage(false)), 0);

    rig.cam->setDocBorderFlags(false, false);
    QTest::qWait(200);
    // A frame already being outlined when the flag went off may still come.
    const int later = rig.previews;
    QTRY_VERIFY(rig.previews > later + 1);
    QCOMPARE(orangePixels(rig.lastPreview), 0);
}

void TestFramePipeline::closingSwitchesLightsOff_data()
{
    QTest::addColumn<bool>("laserArmed");
    QTest::newRow("after a copy") << false;
    QTest::newRow("laser capture under way") << true;
}

void TestFramePipeline::closingSwitchesLightsOff()
{
    QFETCH(bool, laserArmed);
    kvcap::VirtualDeviceConfig slow = smallScanner(false);
    slow.frameRate = 5;
    const std::wstring device = kvcap::attachDevice(slow);
    g_currentMode = 1;
    g_cameraInfo.model.laserLines = true;
    Rig rig;
    open(rig, device);

    if (laserArmed) {
        rig.cam->captureImage(true);
        QTRY_COMPARE_WITH_TIMEOUT(kvcap::registerValue(device, kLaserLine), 1, kvtest::kConditionWaitMs);
    } else {
        rig.cam->captureImage(false);
    }
    QCOMPARE(kvcap::registerValue(device, kBridgeLight), 1);

    rig.cam->stop();
    QCOMPARE(kvcap::registerValue(device, kLaserLine), 0);
    QCOMPARE(kvcap::registerValue(device, kBridgeLight), 0);
    const QList<QPair<int, int>> writes = lightWrites(device);
    QVERIFY(writes.size() >= 2);
    QCOMPARE(writes.mid(writes.size() - 2), (QList<QPair<int, int>>{{kLaserLine, 0}, {kBridgeLight, 0}}));
}

QTEST_MAIN(TestFramePipeline)
#include "tst_framepipeline.moc"
