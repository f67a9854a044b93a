// Spread pagination and black-border removal on drawn pictures with known
// geometry.
#include "documenttools.h"
#include "pagefix.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(std::vector<float>)

namespace {

const cv::Size kSpread(1400, 1000); // the spread, long side first

// A spread lying flat: two pages with dark horizontal text lines and a fold,
// turned by `turnDeg` (counter-clockwise on screen) on a black desk.
cv::Mat turnedSpread(cv::Size frame, double turnDeg)
{
    cv::Mat canvas(frame, CV_8UC3, cv::Scalar::all(0));
    const cv::Rect spread((frame.width - kSpread.width) / 2, (frame.height - kSpread.height) / 2,
                          kSpread.width, kSpread.height);
    canvas(spread).setTo(cv::Scalar(205, 210, 215));
    const int mid = spread.x + spread.width / 2;
    cv::line(canvas, cv::Point(mid, spread.y), cv::Point(mid, spread.br().y - 1), cv::Scalar(150, 150, 150),
             3);
    for (int y = spread.y + 120; y < spread.br().y - 100; y += 60) {
        cv::line(canvas, cv::Point(spread.x + 80, y), cv::Point(mid - 80, y), cv::Scalar::all(30), 5);
        cv::line(canvas, cv::Point(mid + 80, y), cv::Point(spread.br().x - 80, y), cv::Scalar::all(30), 5);
    }
    cv::Mat turned;
    const cv::Point2f centre(frame.width / 2.0f, frame.height / 2.0f);
    cv::warpAffine(canvas, turned, cv::getRotationMatrix2D(centre, turnDeg, 1.0), frame, cv::INTER_LINEAR,
                   cv::BORDER_CONSTANT, cv::Scalar::all(0));
    return turned;
}

// Slope in degrees of the first text line of a page, from the top of the
// dark stroke at 25 % and 75 % of the page width.
double firstLineSlope(const cv::Mat &page)
{
    cv::Mat grey;
    cv::cvtColor(page, grey, cv::COLOR_BGR2GRAY);
    auto strokeTop = [&grey](int x) {
        // Below the top edge, the first dark row after paper.
        bool paper = false;
        for (int y = 0; y < grey.rows; ++y) {
            const int v = grey.at<uchar>(y, x);
            if (v > 150)
                paper = true;
            else if (paper && v < 100)
                return double(y);
        }
        return -1.0;
    };
    const int xa = page.cols / 4, xb = page.cols * 3 / 4;
    const double ya = strokeTop(xa), yb = strokeTop(xb);
    if (ya < 0 || yb < 0)
        return 90;
    return std::atan2(yb - ya, xb - xa) * 180 / CV_PI;
}

} // namespace

class TestDocumentPages : public QObject
{
    Q_OBJECT

private slots:
    void paginate_data();
    void paginate();
    void paginateNothingFound();
    void borderEdgeIndex_data();
    void borderEdgeIndex();
    void blackFrame_data();
    void blackFrame();
    void borderLeftAlone_data();
    void borderLeftAlone();
};

void TestDocumentPages::paginate_data()
{
    QTest::addColumn<double>("turn");
    QTest::addColumn<int>("channels");
    // The long side rising 30 degrees: the box reads -30 and is turned back
    // by -30. Falling 10 degrees: it reads -80, width and height exchange
    // and the picture turns by 10.
    QTest::newRow("box at -30") << 30.0 << 3;
    QTest::newRow("box at -80") << -10.0 << 3;
    QTest::newRow("four channels") << 30.0 << 4;
}

void TestDocumentPages::paginate()
{
    QFETCH(double, turn);
    QFETCH(int, channels);
    cv::Mat image = turnedSpread(cv::Size(2400, 1800), turn);
    if (channels == 4)
        cv::cvtColor(image, image, cv::COLOR_BGR2BGRA);
    const cv::Mat before = image.clone();
    cv::Mat left(5, 5, CV_8UC3), right(5, 5, CV_8UC3);
    QCOMPARE(imagePagination(image, left, right), 0);
    QCOMPARE(cv::norm(image, before, cv::NORM_INF), 0.0);
    QCOMPARE(left.type(), CV_8UC3);

    // Halves of one crop, reduced by 10 working pixels (800 wide) each way.
    const int n = left.cols + right.cols;
    QCOMPARE(left.cols, n / 2);
    QCOMPARE(right.rows, left.rows);
    QCOMPARE(right.data, left.data + left.elemSize() * left.cols);
    // The region comes out a few working pixels larger than the spread
    // (smoothing and growing the mask), so the crop ends up 10 to 30 source
    // pixels smaller.
    for (int measured : {n, left.rows}) {
        const int side = measured == n ? kSpread.width : kSpread.height;
        QVERIFY2(measured >= side - 30 && measured <= side - 10,
                 qPrintable(QString("%1 of %2").arg(measured).arg(side)));
    }

    // Upright text; the fold at the cut.
    QVERIFY2(std::abs(firstLineSlope(left)) < 1.0, qPrintable(QString::number(firstLineSlope(left))));
    QVERIFY2(std::abs(firstLineSlope(right)) < 1.0, qPrintable(QString::number(firstLineSlope(right))));
    // The fold line lies within a few columns of the cut.
    double darkest = 255;
    for (const cv::Mat &strip : {left.colRange(left.cols - 4, left.cols), right.colRange(0, 4)})
        for (int x = 0; x < strip.cols; ++x) {
            cv::Mat grey;
            cv::cvtColor(strip.col(x).rowRange(20, strip.rows - 20), grey, cv::COLOR_BGR2GRAY);
            darkest = std::min(darkest, cv::mean(grey)[0]);
        }
    QVERIFY2(darkest < 190, qPrintable(QString::number(darkest)));
}

void TestDocumentPages::paginateNothingFound()
{
    cv::Mat black(600, 800, CV_8UC3, cv::Scalar::all(10));
    cv::Mat left(5, 5, CV_8UC3, cv::Scalar::all(1)), right = left.clone();
    QCOMPARE(imagePagination(black, left, right), -2);
    QVERIFY(left.empty());
    QVERIFY(right.empty());

    cv::Mat empty;
    QCOMPARE(imagePagination(empty, left, right), -1);
    for (int type : {CV_8UC1, CV_16UC3}) {
        cv::Mat unusable(600, 800, type, cv::Scalar::all(200));
        QCOMPARE(imagePagination(unusable, left, right), -1);
    }
    cv::Mat line(1, 4000, CV_8UC3, cv::Scalar::all(200));
    QCOMPARE(imagePagination(line, left, right), -1);
    cv::Mat strip(4000, 12, CV_8UC3, cv::Scalar::all(200)); // 800 x 266666 when scaled
    QCOMPARE(imagePagination(strip, left, right), -1);
}

void TestDocumentPages::borderEdgeIndex_data()
{
    QTest::addColumn<std::vector<float>>("profile");
    QTest::addColumn<int>("index");
    QTest::newRow("sharp rise") << std::vector<float>{0, 0, 0, 0.5f, 1, 1} << 4;
    QTest::newRow("gradual, near 90 %") << std::vector<float>{0, 0.1f, 0.3f, 0.6f, 0.85f, 0.95f, 0.99f} << 6;
    QTest::newRow("gradual, 90 % far behind 80 %")
        << std::vector<float>{0.1f,  0.2f,  0.3f,  0.4f,  0.81f, 0.82f, 0.83f, 0.84f, 0.85f, 0.86f,
                              0.87f, 0.88f, 0.88f, 0.88f, 0.88f, 0.88f, 0.88f, 0.91f, 0.98f}
        << 5;
    QTest::newRow("never 97 %: first trace of page")
        << std::vector<float>{0, 0, 0.0005f, 0.002f, 0.5f, 0.9f} << 4;
    QTest::newRow("page from the edge") << std::vector<float>{1, 1, 1, 1} << 1;
    QTest::newRow("no page at all") << std::vector<float>{0, 0, 0} << 1;
    QTest::newRow("empty band") << std::vector<float>{} << 1;
}

void TestDocumentPages::borderEdgeIndex()
{
    QFETCH(std::vector<float>, profile);
    QFETCH(int, index);
    QCOMPARE(DocumentTools().borderEdgeIndex(profile), index);
}

void TestDocumentPages::blackFrame_data()
{
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("first");
    // A dim page starts at index 30 of each profile: rows [31, 768) and
    // columns [31, 968). The smoothing before the threshold lets a bright
    // page reach one pixel into the frame: [30, 769) and [30, 969).
    QTest::newRow("dim page") << 3 << 120 << 31;
    QTest::newRow("bright page") << 3 << 210 << 30;
    QTest::newRow("four channels") << 4 << 120 << 31;
}

void TestDocumentPages::blackFrame()
{
    QFETCH(int, channels);
    QFETCH(int, paper);
    QFETCH(int, first);
    // 1000 x 800 with a 30-pixel black frame round a page with some print.
    cv::Mat image(800, 1000, CV_MAKETYPE(CV_8U, channels), cv::Scalar::all(0));
    image(cv::Rect(30, 30, 940, 740)).setTo(cv::Scalar(paper, paper, paper, 255));
    for (int y = 100; y < 700; y += 40)
        cv::line(image, cv::Point(100, y), cv::Point(900, y), cv::Scalar::all(20), 3);
    const cv::Mat original = image;
    cv::Mat view = image;
    QCOMPARE(zuna_RL_blackBorderR(view), 0);
    // A view of the same pixels, as far in from the far sides as from the near.
    QCOMPARE(view.rows, 799 - first - first);
    QCOMPARE(view.cols, 999 - first - first);
    QCOMPARE(view.data, original.ptr(first) + first * original.elemSize());
}

void TestDocumentPages::borderLeftAlone_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("grey");
    QTest::addColumn<int>("code");
    QTest::newRow("all dark") << 600 << 800 << 20 << 0;
    QTest::newRow("3 x 3") << 3 << 3 << 200 << 0;
    QTest::newRow("1 x 1") << 1 << 1 << 200 << 0;
    QTest::newRow("empty") << 0 << 0 << 0 << -1;
}

void TestDocumentPages::borderLeftAlone()
{
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, grey);
    QFETCH(int, code);
    cv::Mat image(rows, cols, CV_8UC3, cv::Scalar::all(grey));
    const uchar *data = image.data;
    QCOMPARE(zuna_RL_blackBorderR(image), code);
    QCOMPARE(image.rows, rows);
    QCOMPARE(image.cols, cols);
    QCOMPARE(image.data, data);

    // Not a colour picture: a code, the Mat untouched.
    cv::Mat one(40, 40, CV_8UC1, cv::Scalar(200));
    data = one.data;
    QCOMPARE(zuna_RL_blackBorderR(one), -1);
    QCOMPARE(one.data, data);
    QCOMPARE(one.size(), cv::Size(40, 40));
}

QTEST_APPLESS_MAIN(TestDocumentPages)
#include "tst_documentpages.moc"
