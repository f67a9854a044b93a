/*
 * Checks how the preview format is chosen from a list of sizes, a list of pixel formats and a
 * requested size, and how bottom-up frames are turned upright. The choice tests run without a
 * camera: they pass hand-made lists to static functions and compare the fields of the returned
 * Format. The choice with a request and the fallback share the list from offered(), so their
 * different answers for the widest size can be set side by side. The frame test compares two
 * mirroring routines with each other instead of with stored pictures.
 */
#include <QtTest>

#include "barecamera.h"
#include "camera/directshow/idshowthread.h"

using Format = IDShowThread::PreviewFormat;

namespace {

// Two driver sizes and one interpolated size captured at the widest.
QList<CameraResolution> offered()
{
    // The last entry is shown as 3264x2448 but captured at 1600x1200. Its tag 7 lets fallback()
    // tell that this very entry came back.
    return {CameraResolution(640, 480), CameraResolution(1600, 1200),
            CameraResolution(3264, 2448, 1600, 1200, 7)};
}

// MJPG stands second, so a true mjpg flag shows that it was found in the list and not just taken
// from the front.
const QList<kvcap::Guid> kMjpg{kvcap::kSubtypeYUY2, kvcap::kSubtypeMJPG};
const QList<kvcap::Guid> kYuy2{kvcap::kSubtypeYUY2};

// Top-left and bottom-right quadrant in distinct colours.
cv::Mat quadrants()
{
    // Blue changes with x and green with y, from 10 to 200 at the middle, so a flip along either
    // axis changes the picture.
    cv::Mat m(4, 6, CV_8UC3);
    for (int y = 0; y < m.rows; ++y)
        for (int x = 0; x < m.cols; ++x)
            m.at<cv::Vec3b>(y, x) = cv::Vec3b(x >= m.cols / 2 ? 200 : 10, y >= m.rows / 2 ? 200 : 10, 77);
    return m;
}

} // namespace

class TestPreviewFormat : public QObject
{
    Q_OBJECT
private slots:
    void choice_data();
    void choice();
    void fallback();
    void bottomUpFrames_data();
    void bottomUpFrames();
};

void TestPreviewFormat::choice_data()
{
    QTest::addColumn<QList<CameraResolution>>("list");
    QTest::addColumn<bool>("mjpgOffered");
    QTest::addColumn<CameraResolution>("requested");
    QTest::addColumn<bool>("apply");
    QTest::addColumn<QSize>("asked");
    QTest::addColumn<QSize>("kept");      // size of the camera's resolution afterwards
    QTest::addColumn<QSize>("published"); // empty: the program's current one stays
    QTest::addColumn<bool>("mjpg");

    const CameraResolution none;
    // MJPG is offered here, yet the flag stays false: with no sizes there is nothing to apply, and
    // the request is only handed through.
    QTest::newRow("nothing offered keeps the driver's format")
        << QList<CameraResolution>() << true << CameraResolution(800, 600) << false << QSize(800, 600)
        << QSize(800, 600) << QSize() << false;
    QTest::newRow("no request takes the widest at its capture size and shows it")
        << offered() << true << none << true << QSize(1600, 1200) << QSize(1600, 1200) << QSize(3264, 2448)
        << true;
    QTest::newRow("a driver size is asked as it is")
        << offered() << false << CameraResolution(640, 480) << true << QSize(640, 480) << QSize(640, 480)
        << QSize() << false;
    // Unlike the row without a request, nothing is published here, though the camera's resolution
    // still drops to the capture size.
    QTest::newRow("an interpolated size is captured at the widest driver size")
        << offered() << true << CameraResolution(3264, 2448) << true << QSize(1600, 1200) << QSize(1600, 1200)
        << QSize() << true;
    QTest::newRow("a size not offered is still asked for")
        << offered() << true << CameraResolution(1024, 768) << true << QSize(1024, 768) << QSize(1024, 768)
        << QSize() << true;
}

void TestPreviewFormat::choice()
{
    QFETCH(QList<CameraResolution>, list);
    QFETCH(bool, mjpgOffered);
    QFETCH(CameraResolution, requested);
    QFETCH(bool, apply);
    QFETCH(QSize, asked);
    QFETCH(QSize, kept);
    QFETCH(QSize, published);
    QFETCH(bool, mjpg);

    const Format f = IDShowThread::choosePreviewFormat(list, mjpgOffered ? kMjpg : kYuy2, requested);
    QCOMPARE(f.apply, apply);
    QCOMPARE(f.size, asked);
    QCOMPARE(f.resolution.size, kept);
    // QSize() is empty, so a row without a published size demands that the optional is unset.
    QCOMPARE(f.current.has_value(), !published.isEmpty());
    if (f.current)
        QCOMPARE(f.current->size, published);
    QCOMPARE(f.mjpg, mjpg);
}

void TestPreviewFormat::fallback()
{
    const Format none = IDShowThread::fallbackPreviewFormat({}, kMjpg);
    QVERIFY(!none.apply);

    // The widest as the user sees it, asked for at its driver size.
    const Format f = IDShowThread::fallbackPreviewFormat(offered(), kYuy2);
    QVERIFY(f.apply);
    QCOMPARE(f.size, QSize(1600, 1200));
    // The fallback keeps the shown size here, where choosePreviewFormat without a request keeps
    // 1600x1200.
    QCOMPARE(f.resolution.size, QSize(3264, 2448));
    QCOMPARE(f.resolution.tag, 7);
    QVERIFY(f.current);
    QCOMPARE(f.current->size, QSize(3264, 2448));
    QVERIFY(!f.mjpg);
}

void TestPreviewFormat::bottomUpFrames_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("none") << int(IAbstractCamera::FlipNone);
    QTest::newRow("top to bottom") << int(IAbstractCamera::FlipTopBottom);
    QTest::newRow("left to right") << int(IAbstractCamera::FlipLeftRight);
    QTest::newRow("both") << int(IAbstractCamera::FlipBoth);
    QTest::newRow("unknown value") << 9;
}

// A frame delivered bottom-up comes out as the upright picture mirrored the
// way flipImage mirrors it.
void TestPreviewFormat::bottomUpFrames()
{
    QFETCH(int, mode);
    BareCamera cam;
    const cv::Mat upright = quadrants();
    cv::Mat bottomUp;
    cv::flip(upright, bottomUp, 0);
    const cv::Mat out = IAbstractCamera::mirrored(bottomUp, mode, true);
    const cv::Mat expected = cam.flipImage(upright, mode);
    // The sizes go first because cv::norm throws on arrays of different size.
    QCOMPARE(out.size(), expected.size());
    // NORM_INF is the largest difference of any channel, so 0 means identical pictures.
    QCOMPARE(cv::norm(out, expected, cv::NORM_INF), 0.0);
    // The result needs its own pixels, even where undoing bottom-up and the asked mirroring cancel
    // out and the input would already be right.
    QVERIFY(out.data != bottomUp.data);
}

QTEST_GUILESS_MAIN(TestPreviewFormat)
#include "tst_previewformat.moc"
