/*
 * Checks the state and image code of the base camera through BareCamera, with no device and no
 * capture thread. Each test builds its own camera, so rotation, flip mode and flags start afresh.
 * Flips are judged on a small coloured matrix and the zoom on drawn marks whose new place can be
 * worked out. The resolution test also depends on the global g_currentMode, which it sets before
 * the call and puts back to 0 at its end.
 */
#include <QtTest>

#include <cmath>

#include <QPainter>

#include "barecamera.h"
#include "camera/iabstractcamera.h"
#include "iglobals.h"

namespace {

// Four quadrants in distinct colours, so every flip has one right answer.
cv::Mat quadrants()
{
    // Four rows by six columns: the right half starts at x = 3 and the bottom half at y = 2.
    cv::Mat m(4, 6, CV_8UC3);
    for (int y = 0; y < m.rows; ++y) {
        for (int x = 0; x < m.cols; ++x) {
            const bool right = x >= m.cols / 2;
            const bool bottom = y >= m.rows / 2;
            // Channel 0 tells left from right and channel 1 top from bottom, so (0, 0) holds 10,
            // 10 and (5, 3) holds 200, 200.
            m.at<cv::Vec3b>(y, x) = cv::Vec3b(right ? 200 : 10, bottom ? 200 : 10, 77);
        }
    }
    return m;
}

// Reverses the colouring of quadrants(): a pixel of 10, 200, 77 gives (0, 1), the bottom left. The
// limit of 100 lies between the two values used.
QPoint quadrantOf(const cv::Vec3b &px)
{
    return QPoint(px[0] > 100 ? 1 : 0, px[1] > 100 ? 1 : 0);
}

} // namespace

class TestAbstractCamera : public QObject
{
    Q_OBJECT
private slots:
    void startState();
    void rotation_data();
    void rotation();
    void flipModeSteps();
    void flipImage_data();
    void flipImage();
    void zoomThreshold_data();
    void zoomThreshold();
    void zoomEnlargesAboutCentre();
    void docBorderFlags();
    void extraResolutions_data();
    void extraResolutions();
};

void TestAbstractCamera::startState()
{
    BareCamera cam;
    QCOMPARE(cam.flipMode(), 1);
    QCOMPARE(cam.rotation(), 0.0);
    QVERIFY(cam.resolutions().isEmpty());
    QVERIFY(cam.docBorders().isEmpty());
    QVERIFY(!cam.docBorderFlag());
    QVERIFY(!cam.multiBorderFlag());
}

void TestAbstractCamera::rotation_data()
{
    QTest::addColumn<QList<double>>("steps");
    QTest::addColumn<QList<double>>("expected");
    QTest::newRow("quarter turns") << QList<double>{90, 90, 90, 90} << QList<double>{90, 180, 270, 0};
    // A negative angle keeps its sign: -90 is not turned into 270.
    QTest::newRow("negative") << QList<double>{-90} << QList<double>{-90};
    QTest::newRow("270 plus 180 wraps to 90") << QList<double>{270, 180} << QList<double>{270, 90};
    // 450 loses a full turn and becomes 90; adding 360 makes 450 again, hence 90 a second time.
    QTest::newRow("beyond two turns") << QList<double>{450, 360} << QList<double>{90, 90};
    QTest::newRow("negative full turn") << QList<double>{-180, -180, -90} << QList<double>{-180, 0, -90};
}

void TestAbstractCamera::rotation()
{
    QFETCH(QList<double>, steps);
    QFETCH(QList<double>, expected);
    BareCamera cam;
    for (int i = 0; i < steps.size(); ++i) {
        cam.rotate(steps.at(i));
        QCOMPARE(cam.rotation(), expected.at(i));
    }
}

void TestAbstractCamera::flipModeSteps()
{
    BareCamera cam;
    QList<int> seen;
    for (int i = 0; i < 4; ++i) {
        // Zero asks for the next mode, and the fourth step wraps from 4 to 1. Other values are
        // stored as given, even 7, which lies outside that cycle.
        cam.setFlipMode(0);
        seen << cam.flipMode();
    }
    QCOMPARE(seen, (QList<int>{2, 3, 4, 1}));
    cam.setFlipMode(3);
    QCOMPARE(cam.flipMode(), 3);
    cam.setFlipMode(7);
    QCOMPARE(cam.flipMode(), 7);
}

void TestAbstractCamera::flipImage_data()
{
    // Where the top-left quadrant of the source ends up.
    QTest::addColumn<int>("mode");
    // The quadrant of the source seen at the output's top left. It is also where the source's top
    // left goes, since each of these flips undoes itself.
    QTest::addColumn<QPoint>("topLeftFrom");
    QTest::newRow("1 upright copy") << 1 << QPoint(0, 0);
    QTest::newRow("2 top to bottom") << 2 << QPoint(0, 1);
    QTest::newRow("3 left to right") << 3 << QPoint(1, 0);
    QTest::newRow("4 both") << 4 << QPoint(1, 1);
    QTest::newRow("other value copies") << 9 << QPoint(0, 0);
}

void TestAbstractCamera::flipImage()
{
    QFETCH(int, mode);
    QFETCH(QPoint, topLeftFrom);
    BareCamera cam;
    const cv::Mat src = quadrants();
    const cv::Mat out = cam.flipImage(src, mode);
    QCOMPARE(out.size(), src.size());
    QCOMPARE(quadrantOf(out.at<cv::Vec3b>(0, 0)), topLeftFrom);
    // Assigning a cv::Mat shares its pixels, so even the upright copy has to come back in a buffer
    // of its own.
    QVERIFY(out.data != src.data);
}

void TestAbstractCamera::zoomThreshold_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("flag");
    QTest::addColumn<bool>("changed");
    QTest::newRow("3264x2448 stays") << QSize(3264, 2448) << true << false;
    // One row more than the row above is enough to start the zoom, so 3264x2448 is the last size
    // of this width left alone.
    QTest::newRow("3264x2449 zooms") << QSize(3264, 2449) << true << true;
    QTest::newRow("flag off") << QSize(4000, 3000) << false << false;
}

void TestAbstractCamera::zoomThreshold()
{
    QFETCH(QSize, size);
    QFETCH(bool, flag);
    QFETCH(bool, changed);
    BareCamera cam;
    cam.setZoomFlag(flag);
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::white);
    // A mark in the corner that a zoom about the centre pushes out.
    QPainter(&img).fillRect(0, 0, 50, 50, Qt::red);
    // With a zoom of sqrt(2) about the centre, the visible part of a 3264 wide picture starts
    // about 478 pixels in, well past the 50 pixel mark.
    const QImage out = cam.zoomImage(img);
    QCOMPARE(out.size(), size);
    QCOMPARE(out.pixelColor(10, 10) == QColor(Qt::red), !changed);
}

void TestAbstractCamera::zoomEnlargesAboutCentre()
{
    BareCamera cam;
    cam.setZoomFlag(true);
    const int w = 4000, h = 3000;
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    // A black square centred in the frame grows by sqrt(2) per side.
    const int half = 400;
    // The temporary painter ends with this statement, so the drawing is finished before img is
    // read.
    QPainter(&img).fillRect(w / 2 - half, h / 2 - half, 2 * half, 2 * half, Qt::black);
    const QImage out = cam.zoomImage(img);
    // If no dark pixel is found, left stays -1 and the comparison below fails instead of passing
    // by chance.
    int left = -1;
    for (int x = 0; x < w; ++x) {
        if (qGray(out.pixel(x, h / 2)) < 128) {
            left = x;
            break;
        }
    }
    // 2000 - 400 * 1.4142 is about 1434.3. The 3 pixels of tolerance leave room for rounding and
    // for a softened edge.
    const double expected = w / 2 - half * std::sqrt(2.0);
    QVERIFY2(std::abs(left - expected) <= 3, qPrintable(QString::number(left)));
}

void TestAbstractCamera::docBorderFlags()
{
    BareCamera cam;
    // A count other than 0, so that the reset made by setDocBorderFlags() can be seen.
    cam.setBorderCount(5);
    QVERIFY(cam.setDocBorderFlags(true, true));
    QVERIFY(cam.docBorderFlag());
    QVERIFY(cam.multiBorderFlag());
    QCOMPARE(cam.borderCount(), 0);

    // While the auto scanner runs only the multi flag and the counter change.
    cam.armAutoScanner(true);
    cam.setBorderCount(3);
    QVERIFY(cam.setDocBorderFlags(false, false));
    QVERIFY(cam.docBorderFlag());
    QVERIFY(!cam.multiBorderFlag());
    QCOMPARE(cam.borderCount(), 0);
}

// clang-format off
void TestAbstractCamera::extraResolutions_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("vid");
    QTest::addColumn<QString>("pid");
    QTest::addColumn<QSize>("widest");
    QTest::addColumn<QList<QSize>>("added");
    QTest::addColumn<QSize>("wide");   // a 16:9 size wider still, or none

    // 4208x3120 is 1312 units; a nominal 1600 allows up to 1760.
    QTest::newRow("scanner screen") << 1 << "4b56" << "0105" << QSize(4208, 3120)
                                    << QList<QSize>{QSize(4320, 3420), QSize(4608, 3456)} << QSize();
    // In these units 4320x3420 is 1477 and 4608x3456 is 1592, both within 1760; the next size in
    // the longer list below, 4896x3672, is 1797 and stays out.
    QTest::newRow("document camera") << 3 << "4b56" << "0105" << QSize(4208, 3120)
                                     << QList<QSize>{QSize(4320, 3420), QSize(4608, 3456)} << QSize();
    QTest::newRow("visualizer adds none") << 2 << "4b56" << "0105" << QSize(4208, 3120) << QList<QSize>{} << QSize();
    QTest::newRow("document scan adds none") << 4 << "4b56" << "0105" << QSize(4208, 3120) << QList<QSize>{} << QSize();
    QTest::newRow("model not in table") << 1 << "3d7c" << "1001" << QSize(4208, 3120) << QList<QSize>{} << QSize();
    QTest::newRow("key keeps letter case") << 1 << "4B56" << "0105" << QSize(4208, 3120) << QList<QSize>{} << QSize();
    QTest::newRow("already at nominal") << 1 << "4b56" << "0101" << QSize(3264, 3400) << QList<QSize>{} << QSize();
    QTest::newRow("no ids") << 1 << "" << "" << QSize(4208, 3120) << QList<QSize>{} << QSize();
    // The sensor itself is 799 units, so the list begins with the first larger size, 3678x2736 at
    // 1006 units.
    QTest::newRow("small sensor, large nominal") << 3 << "4b56" << "010c" << QSize(3264, 2448)
        << QList<QSize>{QSize(3678, 2736), QSize(4320, 3420), QSize(4608, 3456), QSize(4896, 3672),
                        QSize(5248, 3936), QSize(5440, 4080), QSize(5824, 4368), QSize(6120, 4590),
                        QSize(6336, 4752)} << QSize();
    // A document camera of both shapes: the page sizes are scaled from its
    // widest 4:3 size, not from its wider 16:9 one.
    QTest::newRow("16:9 beside 4:3") << 1 << "4b56" << "0102" << QSize(2592, 1944) << QList<QSize>{QSize(3678, 2736)}
                                     << QSize(3840, 2160);
}
// clang-format on

void TestAbstractCamera::extraResolutions()
{
    QFETCH(int, mode);
    QFETCH(QString, vid);
    QFETCH(QString, pid);
    QFETCH(QSize, widest);
    QFETCH(QList<QSize>, added);
    QFETCH(QSize, wide);

    g_currentMode = mode;
    BareCamera cam;
    // The widest 4:3 entry carries its own capture size and the tag 7, which the 640x480 entry is
    // not given, so an added size shows which entry it was derived from.
    QList<CameraResolution> device{
        CameraResolution(640, 480),
        CameraResolution(widest.width(), widest.height(), widest.width(), widest.height(), 7)};
    if (!wide.isEmpty())
        device << CameraResolution(wide.width(), wide.height());
    // The product id comes before the vendor id here, the reverse of the data columns. Both are
    // strings, so a swap would still compile.
    const QList<CameraResolution> out = cam.extraResolutions(device, pid, vid);
    QCOMPARE(out.size(), device.size() + added.size());
    for (int i = 0; i < added.size(); ++i) {
        // Added sizes follow the device's own entries. They differ in size but keep the sensor's
        // real capture size and its tag.
        const CameraResolution &r = out.at(device.size() + i);
        QCOMPARE(r.size, added.at(i));
        QCOMPARE(r.captureSize, widest);
        QCOMPARE(r.tag, 7);
    }
    // With no device entry there is nothing to scale from, so even a model that gains sizes above
    // gets none.
    QVERIFY(cam.extraResolutions({}, pid, vid).isEmpty());
    g_currentMode = 0;
}

QTEST_MAIN(TestAbstractCamera)
#include "tst_abstractcamera.moc"
