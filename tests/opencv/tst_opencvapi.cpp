/*
 * Checks the picture functions of IOpencvApi and the scaling of rectangles against exact expected
 * values. Most cases build a small Mat, call one function and compare either single pixels or the
 * largest channel difference. One-colour pictures serve where the result can be worked out by
 * hand, and random ones where misplaced pixels or mixed-up channels have to show. The threaded
 * case first computes its expected pictures one after the other, then repeats the same calls in
 * parallel.
 */
#include <QtTest>

#include <thread>

#include <opencv2/imgproc.hpp>

#include "opencv/hsl.h"
#include "opencv/iopencvapi.h"

namespace {

// A BGR picture of one colour.
cv::Mat solid(int b, int g, int r, int channels = 3, cv::Size size = cv::Size(4, 3))
{
    // Scalar holds four values and a Mat takes as many as it has channels, so 77 shows up in
    // four-channel pictures alone. fourthChannelKept() looks for it.
    return cv::Mat(size, CV_8UC(channels), cv::Scalar(b, g, r, 77));
}

cv::Vec3b pixel(const cv::Mat &image)
{
    // at() converts nothing: the Mat must be CV_8UC3 and not empty, or the three bytes read mean
    // something else.
    return image.at<cv::Vec3b>(0, 0);
}

// A picture with a different value in every pixel and channel.
cv::Mat gradient(int channels)
{
    // 37 rows by 53 columns, enough for the 40 x 30 view that matToImageOwnsItsPixels() cuts at
    // (5, 2), which ends at column 45 and row 32.
    cv::Mat image(37, 53, CV_8UC(channels));
    // The upper bound is exclusive, so the bytes run from 0 to 255. Successive calls go on with
    // the same generator and give different pictures.
    cv::randu(image, 0, 256);
    return image;
}

} // namespace

// Qt Test calls a slot once for each row that the slot of the same name plus _data has added, or
// once if there is none.
class TestOpencvApi : public QObject
{
    Q_OBJECT

private slots:
    void imageToMat_data();
    void imageToMat();
    void matToImageOwnsItsPixels_data();
    void matToImageOwnsItsPixels();
    void unsupportedLayouts();
    void greyTakesTheChannelsAsTheyLie();
    void brightnessContrast();
    void sharpen();
    void hueSteps_data();
    void hueSteps();
    void saturationOfGrey();
    void fourthChannelKept();
    void twoThreadsEqualSequential();
    void scaleRect_data();
    void scaleRect();
};

void TestOpencvApi::imageToMat_data()
{
    // Zero channels marks a format that must give an empty Mat. The view column tells whether the
    // Mat has to point into the QImage's own buffer.
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("view");
    QTest::newRow("Indexed8") << int(QImage::Format_Indexed8) << 1 << true;
    QTest::newRow("Grayscale8") << int(QImage::Format_Grayscale8) << 1 << true;
    QTest::newRow("RGB32") << int(QImage::Format_RGB32) << 4 << true;
    QTest::newRow("ARGB32") << int(QImage::Format_ARGB32) << 4 << true;
    QTest::newRow("ARGB32_Premultiplied") << int(QImage::Format_ARGB32_Premultiplied) << 4 << true;
    // RGB888 stores red first while the Mat must come out as B, G, R, so the bytes have to be
    // reordered in a buffer of their own.
    QTest::newRow("RGB888") << int(QImage::Format_RGB888) << 3 << false;
    QTest::newRow("Mono") << int(QImage::Format_Mono) << 0 << false;
    QTest::newRow("RGB16") << int(QImage::Format_RGB16) << 0 << false;
}

void TestOpencvApi::imageToMat()
{
    QFETCH(int, format);
    QFETCH(int, channels);
    QFETCH(bool, view);
    QImage picture(13, 7, QImage::Format(format));
    if (picture.format() == QImage::Format_Indexed8) {
        picture.setColorCount(256);
        for (int i = 0; i < 256; ++i)
            picture.setColor(i, qRgb(255 - i, i, 0)); // a colour palette: its indexes come out
        picture.fill(40);
    } else {
        // Three different values, so swapped channels cannot pass the B, G, R comparison below.
        picture.fill(QColor(200, 100, 50));
    }
    // For the view formats the Mat borrows the pixels, so picture must outlive it and stay
    // unchanged while it is read.
    const cv::Mat image = IOpencvApi::cvImage2Mat(picture);
    if (channels == 0) {
        QVERIFY(image.empty());
        return;
    }
    QCOMPARE(image.channels(), channels);
    QCOMPARE(image.cols, 13);
    QCOMPARE(image.rows, 7);
    // constBits() does not detach, so this is the address of the buffer that was handed over.
    QCOMPARE(image.data == picture.constBits(), view);
    if (channels == 1 && picture.format() == QImage::Format_Indexed8)
        QCOMPARE(int(image.at<uchar>(3, 3)), 40);
    if (channels >= 3) {
        // Row 3, column 3: with four channels the pixel starts 12 bytes into the row. RGB32 is a
        // 32-bit 0xAARRGGBB value, which a little-endian machine stores as B, G, R, A.
        const uchar *p = image.ptr(3) + 3 * channels;
        QCOMPARE((QList<int>{p[0], p[1], p[2]}), (QList<int>{50, 100, 200})); // B, G, R
    }
}

void TestOpencvApi::matToImageOwnsItsPixels_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("format");
    QTest::newRow("grey") << 1 << int(QImage::Format_Indexed8);
    QTest::newRow("BGR") << 3 << int(QImage::Format_RGB888);
    QTest::newRow("BGRA") << 4 << int(QImage::Format_RGB32);
}

void TestOpencvApi::matToImageOwnsItsPixels()
{
    QFETCH(int, channels);
    QFETCH(int, format);
    cv::Mat source = gradient(channels);
    // A view with a row stride wider than its rows.
    cv::Mat image = source(cv::Rect(5, 2, 40, 30));
    const QImage picture = IOpencvApi::cvMat2Image(image);
    QCOMPARE(int(picture.format()), format);
    QCOMPARE(picture.size(), QSize(40, 30));
    // image shares the buffer of source, so the pixels have to be cloned before the next line
    // wipes them.
    const cv::Mat expected = image.clone();
    source.setTo(cv::Scalar::all(0)); // the picture keeps its own copy
    // Back the other way the pixels are those of the Mat (the fourth byte aside).
    const cv::Mat back = IOpencvApi::cvImage2Mat(picture);
    QCOMPARE(back.channels(), channels);
    cv::Mat compareBack = back, compareExpected = expected;
    if (channels == 4) {
        cv::cvtColor(back, compareBack, cv::COLOR_BGRA2BGR);
        cv::cvtColor(expected, compareExpected, cv::COLOR_BGRA2BGR);
        // An RGB32 picture reports alpha 255 whatever its fourth byte holds, which is random here.
        QCOMPARE(qAlpha(picture.pixel(0, 0)), 255);
    }
    // NORM_INF is the largest difference of a single channel, so 0 means equal in every byte
    // compared.
    QCOMPARE(cv::norm(compareBack, compareExpected, cv::NORM_INF), 0.0);
    // Indexed8 shows a grey only through its colour table, so entry 200 has to be the grey 200.
    if (channels == 1)
        QCOMPARE(picture.color(200), qRgb(200, 200, 200));
}

void TestOpencvApi::unsupportedLayouts()
{
    // Sixteen-bit and float depths and an empty Mat are answered with a null picture.
    QVERIFY(IOpencvApi::cvMat2Image(cv::Mat(4, 4, CV_16UC1, cv::Scalar(3))).isNull());
    QVERIFY(IOpencvApi::cvMat2Image(cv::Mat(4, 4, CV_32FC3, cv::Scalar(3))).isNull());
    QVERIFY(IOpencvApi::cvMat2Image(cv::Mat()).isNull());
}

void TestOpencvApi::greyTakesTheChannelsAsTheyLie()
{
    // Blue in the first channel gets the red weight.
    const cv::Mat grey = IOpencvApi::cvGray(solid(255, 0, 0));
    QCOMPARE(grey.channels(), 1);
    // 255 x 0.299 = 76.2; the usual blue weight of 0.114 would give 29.
    QCOMPARE(int(grey.at<uchar>(0, 0)), 76);
    QCOMPARE(int(IOpencvApi::cvGray(solid(255, 0, 0, 4)).at<uchar>(0, 0)), 76);
    QCOMPARE(int(IOpencvApi::cvGray(cv::Mat(2, 2, CV_8UC1, cv::Scalar(9))).at<uchar>(0, 0)), 9);
}

void TestOpencvApi::brightnessContrast()
{
    // 100 x (1 + 0.1 x 5) + 10 x 3 = 180; x 0 - 100 clamps to 0; x 2 + 100 clamps to 255.
    QCOMPARE(pixel(IOpencvApi::cvBrightnessContrast(solid(100, 100, 100), 5, 3)), cv::Vec3b(180, 180, 180));
    QCOMPARE(pixel(IOpencvApi::cvBrightnessContrast(solid(100, 100, 100), -10, -10)), cv::Vec3b(0, 0, 0));
    QCOMPARE(pixel(IOpencvApi::cvBrightnessContrast(solid(100, 100, 100), 10, 10)), cv::Vec3b(255, 255, 255));
}

void TestOpencvApi::sharpen()
{
    const cv::Mat flat = solid(100, 100, 100, 3, cv::Size(20, 20));
    // The kernel sums to 0.8 + 0.1 x sharpness.
    QCOMPARE(pixel(IOpencvApi::cvSharpen(flat, 2)), cv::Vec3b(100, 100, 100));
    // 0.9 x 100 = 90, and for sharpness 10 it is 1.8 x 100 = 180.
    QCOMPARE(pixel(IOpencvApi::cvSharpen(flat, 1)), cv::Vec3b(90, 90, 90));
    QCOMPARE(pixel(IOpencvApi::cvSharpen(flat, 10)), cv::Vec3b(180, 180, 180));
    const cv::Mat noisy = gradient(3);
    // Sharpness 0 hands back the same buffer, not a copy: writing to the result would change the
    // input.
    QCOMPARE(IOpencvApi::cvSharpen(noisy, 0).data, noisy.data);
    QCOMPARE(cv::norm(IOpencvApi::cvSharpen(noisy, -1), noisy, cv::NORM_INF), 0.0); // a 1-pixel box
    // -10 averages 15 columns of a row, never rows.
    cv::Mat stripes(10, 30, CV_8UC3, cv::Scalar::all(0));
    stripes.row(4).setTo(cv::Scalar::all(255));
    const cv::Mat blurred = IOpencvApi::cvSharpen(stripes, -10);
    QCOMPARE(pixel(blurred), cv::Vec3b(0, 0, 0));
    // Around column 15 the window covers columns 8 to 22, all white. Averaging over rows would
    // have mixed in the black ones.
    QCOMPARE(blurred.at<cv::Vec3b>(4, 15), cv::Vec3b(255, 255, 255));
}

void TestOpencvApi::hueSteps_data()
{
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("hue");
    QTest::newRow("red +10 is cyan") << 0 << 0 << 255 << 10 << 180;
    QTest::newRow("red -10 is cyan") << 0 << 0 << 255 << -10 << 180;
    // One step is 18 degrees, so 10 steps make half a turn. This colour has hue 360 - 60 x 40 /
    // 240 = 350, and 350 + 18 = 368 wraps to 8.
    QTest::newRow("350 + 18 is 8") << 40 << 0 << 240 << 1 << 8;
    QTest::newRow("green +5 is 210") << 0 << 255 << 0 << 5 << 210;
    QTest::newRow("no step") << 0 << 255 << 0 << 0 << 120;
}

void TestOpencvApi::hueSteps()
{
    QFETCH(int, b);
    QFETCH(int, g);
    QFETCH(int, r);
    QFETCH(int, step);
    QFETCH(int, hue);
    const cv::Mat out = IOpencvApi::cvHueSaturationLightness(solid(b, g, r), step, 0, 0);
    float h = 0, s = 0, v = 0;
    RGB2HSV(out.ptr(0), h, s, v);
    // A plain difference without wrapping at 360 will do, because the expected hues lie well away
    // from 0. The tolerance covers the rounding to bytes.
    QVERIFY2(qAbs(h - hue) < 1.5f, qPrintable(QString::number(h)));
    // Each input colour has a channel at 0, which means full saturation, and turning the hue must
    // keep it.
    QVERIFY(s > 0.99f);
}

void TestOpencvApi::saturationOfGrey()
{
    const cv::Mat grey = solid(120, 120, 120);
    // Hue 0 gains saturation: reddish.
    const cv::Vec3b raised = pixel(IOpencvApi::cvHueSaturationLightness(grey, 0, 5, 0));
    QVERIFY(raised[2] > raised[1] && raised[1] == raised[0]);
    // Grey has no saturation to lose, so the channels stay equal.
    const cv::Vec3b lowered = pixel(IOpencvApi::cvHueSaturationLightness(grey, 0, -5, 0));
    QVERIFY(lowered[0] == lowered[1] && lowered[1] == lowered[2]);
    // No step: a new picture close to the input (the hue is cut to whole
    // degrees, each byte truncated).
    const cv::Mat noisy = gradient(3);
    const cv::Mat same = IOpencvApi::cvHueSaturationLightness(noisy, 0, 0, 0);
    QVERIFY(same.data != noisy.data);
    QVERIFY(cv::norm(same, noisy, cv::NORM_INF) <= 5.0);
    // Truncation can only lower a byte, so the mean must not rise.
    QVERIFY(cv::mean(same)[0] <= cv::mean(noisy)[0]);
    // Lightness +10 is white, -10 black.
    QCOMPARE(pixel(IOpencvApi::cvHueSaturationLightness(grey, 0, 0, 10)), cv::Vec3b(255, 255, 255));
    QCOMPARE(pixel(IOpencvApi::cvHueSaturationLightness(grey, 0, 0, -10)), cv::Vec3b(0, 0, 0));
    QVERIFY(IOpencvApi::cvHueSaturationLightness(cv::Mat(), 3, 3, 3).empty());
}

void TestOpencvApi::fourthChannelKept()
{
    const cv::Mat out = IOpencvApi::cvHueSaturationLightness(solid(0, 0, 255, 4), 10, 0, 0);
    QCOMPARE(out.channels(), 4);
    // Red turned by 180 degrees is cyan, 255, 255, 0 in B, G, R, and the 77 from solid() passes
    // through.
    QCOMPARE(out.at<cv::Vec4b>(1, 1), cv::Vec4b(255, 255, 0, 77));
}

void TestOpencvApi::twoThreadsEqualSequential()
{
    // The two threads differ in channel count, pixels and steps, so any working data shared
    // between the calls would spoil a result.
    const cv::Mat first = gradient(3);
    const cv::Mat second = gradient(4);
    const cv::Mat expectedFirst = IOpencvApi::cvHueSaturationLightness(first, 3, -4, 2);
    const cv::Mat expectedSecond = IOpencvApi::cvHueSaturationLightness(second, -7, 6, -1);
    // The threads only count: a failing QVERIFY would merely return from the lambda. The count is
    // judged after both joins.
    std::atomic<int> mismatches{0};
    const auto run = [&](const cv::Mat &in, const cv::Mat &expected, int h, int s, int l) {
        for (int i = 0; i < 300; ++i) {
            if (cv::norm(IOpencvApi::cvHueSaturationLightness(in, h, s, l), expected, cv::NORM_INF) != 0.0)
                ++mismatches;
        }
    };
    // std::thread copies its arguments unless they are wrapped in cref. The referenced Mats live
    // until after the joins.
    std::thread a(run, std::cref(first), std::cref(expectedFirst), 3, -4, 2);
    std::thread b(run, std::cref(second), std::cref(expectedSecond), -7, 6, -1);
    a.join();
    b.join();
    QVERIFY2(mismatches == 0, qPrintable(QString("%1 adjustments differ").arg(mismatches.load())));
}

void TestOpencvApi::scaleRect_data()
{
    QTest::addColumn<QRectF>("rect");
    QTest::addColumn<QRectF>("expected");
    // x and width are doubled, y and height tripled. A negative corner moves to 0 without
    // cropping: -5 x 2 = -10 becomes 0 while the width stays 30 x 2 = 60.
    QTest::newRow("inside") << QRectF(10, 20, 30, 40) << QRectF(20, 60, 60, 120);
    QTest::newRow("left of the origin keeps its size") << QRectF(-5, 20, 30, 40) << QRectF(0, 60, 60, 120);
    QTest::newRow("above the origin keeps its size") << QRectF(10, -1, 30, 40) << QRectF(20, 0, 60, 120);
    QTest::newRow("empty") << QRectF() << QRectF(0, 0, 0, 0);
}

void TestOpencvApi::scaleRect()
{
    QFETCH(QRectF, rect);
    QFETCH(QRectF, expected);
    QCOMPARE(scaleRectF(rect, 2.0, 3.0), expected);
}

QTEST_GUILESS_MAIN(TestOpencvApi)
#include "tst_opencvapi.moc"
