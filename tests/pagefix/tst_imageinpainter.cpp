#include "imageinpainter.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

namespace {

const cv::Vec3b kPaper(180, 200, 215);

// A page-edge strip: paper with a few dark text lines, a dark finger
// reaching in from the left edge and a band of dark desk along the top.
struct Strip
{
    cv::Mat image;
    cv::Mat finger; // 255 on the finger
    cv::Mat text;   // 255 on the text lines
};

// A bright finger reaching across the desk onto the paper is thinner than the
// working erosion (12 working pixels) and counts as damage on the desk
// although it is as light as paper; `finger` marks its part on the desk.
Strip makeStrip(int cols, int rows, bool brightFinger)
{
    Strip s;
    s.image = cv::Mat(rows, cols, CV_8UC3, cv::Scalar(kPaper));
    s.text = cv::Mat::zeros(rows, cols, CV_8UC1);
    for (int y = rows / 2; y < rows - 20; y += 14)
        cv::line(s.text, cv::Point(cols / 2, y), cv::Point(cols - 40, y), cv::Scalar(255), 3);
    s.image.setTo(cv::Scalar(30, 30, 30), s.text);
    cv::rectangle(s.image, cv::Rect(0, 0, cols, rows / 10), cv::Scalar(25, 22, 20), cv::FILLED);
    s.finger = cv::Mat::zeros(rows, cols, CV_8UC1);
    if (brightFinger) {
        const int thick = int(12 * std::max(cols, rows) / 800.0);
        const cv::Rect finger(cols * 2 / 3, 0, thick, rows / 4);
        s.image(finger).setTo(cv::Scalar(120, 160, 210));
        cv::rectangle(s.finger, finger & cv::Rect(0, 0, cols, rows / 10), cv::Scalar(255), cv::FILLED);
    } else {
        cv::ellipse(s.finger, cv::Point(0, rows / 2), cv::Size(cols / 4, rows / 8), 0, 0, 360,
                    cv::Scalar(255), cv::FILLED);
        s.image.setTo(cv::Scalar(35, 45, 60), s.finger);
    }
    return s;
}

} // namespace

class TestImageInpainter : public QObject
{
    Q_OBJECT
private slots:
    void unchangedWithoutDamage_data();
    void unchangedWithoutDamage();
    void repairsFingerInPlace_data();
    void repairsFingerInPlace();
    void bilinearSample_data();
    void bilinearSample();
};

void TestImageInpainter::unchangedWithoutDamage_data()
{
    QTest::addColumn<int>("grey");
    QTest::newRow("dark everywhere") << 55;
    QTest::newRow("bright everywhere") << 200;
}

void TestImageInpainter::unchangedWithoutDamage()
{
    QFETCH(int, grey);
    cv::Mat region(90, 300, CV_8UC3, cv::Scalar(grey, grey, grey));
    // A little texture so that a wrong write would show.
    cv::randu(region, cv::Scalar(grey - 5, grey - 5, grey - 5), cv::Scalar(grey + 5, grey + 5, grey + 5));
    const cv::Mat before = region.clone();
    ImageInpainter inpainter;
    cv::Mat out = inpainter.inpaintFingers(region);
    QCOMPARE(out.data, region.data);
    QCOMPARE(cv::norm(region, before, cv::NORM_INF), 0.0);

    cv::Mat empty;
    QVERIFY(inpainter.inpaintFingers(empty).empty());
}

void TestImageInpainter::repairsFingerInPlace_data()
{
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("brightFinger");
    QTest::newRow("wide strip, enlarged") << 400 << 200 << false;
    QTest::newRow("tall strip, reduced") << 300 << 1200 << false;
    QTest::newRow("thin bright finger") << 400 << 200 << true;
    QTest::newRow("thin bright finger, tall strip") << 300 << 1200 << true;
}

void TestImageInpainter::repairsFingerInPlace()
{
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(bool, brightFinger);
    const Strip strip = makeStrip(cols, rows, brightFinger);

    // The strip is a region of interest of a larger page; only the region may change.
    cv::Mat page(rows + 40, cols + 60, CV_8UC3);
    cv::randu(page, cv::Scalar::all(0), cv::Scalar::all(256));
    const cv::Rect roi(30, 20, cols, rows);
    strip.image.copyTo(page(roi));
    const cv::Mat before = page.clone();

    ImageInpainter inpainter;
    inpainter.inpaintFingers(page(roi));

    cv::Mat outside = cv::Mat::ones(page.size(), CV_8UC1) * 255;
    outside(roi).setTo(0);
    cv::Mat diff;
    cv::absdiff(page, before, diff);
    QCOMPARE(cv::norm(diff, cv::NORM_INF, outside), 0.0);

    const cv::Mat repaired = page(roi);
    // The finger and the desk band now look like paper.
    cv::Mat fingerCore;
    cv::erode(strip.finger, fingerCore, cv::Mat(), cv::Point(-1, -1), brightFinger ? 1 : 2);
    fingerCore.col(cols - 1).setTo(0);
    fingerCore.row(rows - 1).setTo(0);
    QVERIFY(cv::countNonZero(fingerCore) > 50);
    for (int y = 0; y < rows - 1; ++y) {
        for (int x = 0; x < cols - 1; ++x) {
            if (!fingerCore.at<uchar>(y, x))
                continue;
            const cv::Vec3b p = repaired.at<cv::Vec3b>(y, x);
            if (brightFinger) {
                // Rewritten from its surroundings, which include the finger's
                // own part on the paper.
                QVERIFY2(p != strip.image.at<cv::Vec3b>(y, x),
                         qPrintable(QString("finger pixel (%1,%2) kept").arg(x).arg(y)));
                continue;
            }
            for (int c = 0; c < 3; ++c)
                QVERIFY2(std::abs(p[c] - kPaper[c]) <= 30,
                         qPrintable(QString("finger pixel (%1,%2) not repaired: %3 %4 %5")
                                        .arg(x)
                                        .arg(y)
                                        .arg(p[0])
                                        .arg(p[1])
                                        .arg(p[2])));
        }
    }
    const cv::Scalar deskMean = cv::mean(repaired(cv::Rect(cols / 3, 0, cols / 3, rows / 20)));
    for (int c = 0; c < 3; ++c)
        QVERIFY(std::abs(deskMean[c] - kPaper[c]) <= 30);

    // The text deep inside the paper is kept bit for bit, as is the paper around it.
    const cv::Rect inner(cols / 2 - 10, rows / 2 - 10, cols / 2 - 30, rows / 2 - 20);
    QCOMPARE(cv::norm(repaired(inner), strip.image(inner), cv::NORM_INF), 0.0);
    // The last row and column of the region are never written.
    QCOMPARE(cv::norm(repaired.col(cols - 1), strip.image.col(cols - 1), cv::NORM_INF), 0.0);
    QCOMPARE(cv::norm(repaired.row(rows - 1), strip.image.row(rows - 1), cv::NORM_INF), 0.0);
}

void TestImageInpainter::bilinearSample_data()
{
    QTest::addColumn<float>("sx");
    QTest::addColumn<float>("sy");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("blue");
    // The source's blue channel is 10 * column + 60 * row, so a bilinear
    // sample at quarter positions is exact.
    QTest::newRow("grid point") << 2.0f << 1.0f << true << 80;
    QTest::newRow("between points") << 1.5f << 2.5f << true << 165;
    QTest::newRow("last column") << 4.0f << 1.0f << false << 0;
    QTest::newRow("last row") << 1.0f << 3.0f << false << 0;
    QTest::newRow("negative") << -0.5f << 1.0f << false << 0;
}

void TestImageInpainter::bilinearSample()
{
    QFETCH(float, sx);
    QFETCH(float, sy);
    QFETCH(bool, written);
    QFETCH(int, blue);
    cv::Mat source(4, 5, CV_8UC3);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            source.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(10 * x + 60 * y), 7, 250);
    cv::Mat dest(3, 3, CV_8UC3, cv::Scalar(1, 2, 3));
    ImageInpainter inpainter;
    inpainter.sampleBilinearBgr(source, dest, cv::Point(1, 2), sx, sy);
    const cv::Vec3b p = dest.at<cv::Vec3b>(2, 1);
    if (written) {
        QCOMPARE(int(p[0]), blue);
        QCOMPARE(int(p[1]), 7);
        QCOMPARE(int(p[2]), 250);
    } else {
        QCOMPARE(p, cv::Vec3b(1, 2, 3));
    }
    // A target outside the destination writes nothing.
    const cv::Mat before = dest.clone();
    inpainter.sampleBilinearBgr(source, dest, cv::Point(3, 0), 1.0f, 1.0f);
    QCOMPARE(cv::norm(dest, before, cv::NORM_INF), 0.0);
}

QTEST_APPLESS_MAIN(TestImageInpainter)
#include "tst_imageinpainter.moc"
