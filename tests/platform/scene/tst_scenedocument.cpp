// Flat sheets and cards: the rendered pixels agree with the returned ground truth.
#include "kvscene.h"

#include <QtTest>

#include <opencv2/imgproc.hpp>

using namespace kvscene;

// Renders paper sheets and cards with kvscene and measures the pixels to check them against the
// corners, homography and text baselines that the renderer hands back. The helpers turn an image
// into float grey and read it between pixels, so an edge is located to a fraction of a pixel. The
// sheet tests build a scene, render it and let the returned truth decide where to look. Others
// compare two whole renders or expect an empty image for unusable input. No state is shared
// between the tests, so their order does not matter.
Q_DECLARE_METATYPE(cv::Size)

namespace {

// Blends the four pixels around p by their distance to it. The result is -1 when that 2x2 block
// does not fit in the image, a value no real grey can have. g must hold floats, as greyOf makes
// them.
double sampleGrey(const cv::Mat &g, cv::Point2d p)
{
    const int x = int(std::floor(p.x)), y = int(std::floor(p.y));
    if (x < 0 || y < 0 || x + 1 >= g.cols || y + 1 >= g.rows)
        return -1;
    const double fx = p.x - x, fy = p.y - y;
    return g.at<float>(y, x) * (1 - fx) * (1 - fy) + g.at<float>(y, x + 1) * fx * (1 - fy) +
           g.at<float>(y + 1, x) * (1 - fx) * fy + g.at<float>(y + 1, x + 1) * fx * fy;
}

cv::Mat greyOf(const cv::Mat &bgr)
{
    cv::Mat g, f;
    cv::cvtColor(bgr, g, cv::COLOR_BGR2GRAY);
    g.convertTo(f, CV_32F);
    return f;
}

// Signed distance along the inward normal at which the edge profile crosses half way
// between desk and paper.
double edgeOffset(const cv::Mat &g, cv::Point2d onEdge, cv::Point2d inward)
{
    const double outside = sampleGrey(g, onEdge - 6.0 * inward);
    const double inside = sampleGrey(g, onEdge + 6.0 * inward);
    const double half = (outside + inside) / 2;
    double prev = outside;
    // Takes the first rise through half and interpolates back within the step: with half 120, prev
    // 110 and v 130 the crossing is 0.025 before s. A negative result means the paper begins
    // outside the edge. A profile that never rises through half ends in 1e9, which fails the
    // one-pixel limit.
    for (double s = -6.0 + 0.05; s <= 6.0; s += 0.05) {
        const double v = sampleGrey(g, onEdge + s * inward);
        if (v >= half && prev < half)
            return s - 0.05 * (v - half) / std::max(1e-9, v - prev);
        prev = v;
    }
    return 1e9;
}

} // namespace

class TestSceneDocument : public QObject
{
    Q_OBJECT
private slots:
    void sheetEdgesWhereTruthSays_data();
    void sheetEdgesWhereTruthSays();
    void gridFollowsTheHomography();
    void homographyAndCornersAgree();
    void badInputGivesEmptyImage_data();
    void badInputGivesEmptyImage();
    void cardsInOrderWithTheirColours();
    void sameSeedSameImage();
};

void TestSceneDocument::sheetEdgesWhereTruthSays_data()
{
    QTest::addColumn<cv::Size>("size");
    QTest::addColumn<double>("angle");
    QTest::addColumn<bool>("perspective");
    QTest::newRow("2000x1500 upright") << cv::Size(2000, 1500) << 0.0 << false;
    QTest::newRow("2000x1500 turned 17") << cv::Size(2000, 1500) << 17.0 << false;
    QTest::newRow("4000x3000 turned -30") << cv::Size(4000, 3000) << -30.0 << false;
    QTest::newRow("1280x960 keystone") << cv::Size(1280, 960) << 0.0 << true;
}

// The sheet's white starts at the truth outline (within a pixel) all round, and
// the text baselines lie under printed text.
void TestSceneDocument::sheetEdgesWhereTruthSays()
{
    QFETCH(cv::Size, size);
    QFETCH(double, angle);
    QFETCH(bool, perspective);

    DocumentScene d;
    d.size = size;
    d.corners = centredCorners(size, d.sheetSize, 0.8, angle);
    if (perspective) { // top edge narrower: a sheet seen at a slant
        const double w = size.width;
        d.corners = {cv::Point2d(0.33 * w, 0.1 * size.height), cv::Point2d(0.67 * w, 0.12 * size.height),
                     cv::Point2d(0.8 * w, 0.9 * size.height), cv::Point2d(0.2 * w, 0.88 * size.height)};
    }
    DocumentTruth truth;
    const cv::Mat img = renderDocument(d, &truth);
    QCOMPARE(img.size(), size);
    QCOMPARE(img.type(), CV_8UC3);
    for (int i = 0; i < 4; ++i)
        QVERIFY(cv::norm(truth.corners[size_t(i)] - d.corners[size_t(i)]) < 1e-6);

    const cv::Mat g = greyOf(img);
    cv::Point2d centre(0, 0);
    for (const auto &c : truth.corners)
        centre += c * 0.25;
    for (int i = 0; i < 4; ++i) {
        const cv::Point2d a = truth.corners[size_t(i)], b = truth.corners[size_t((i + 1) % 4)];
        // A perpendicular of the edge can point either way; the test against the centre turns it
        // inwards, so the winding of the corners does not matter.
        cv::Point2d n(-(b - a).y, (b - a).x);
        n *= 1.0 / cv::norm(n);
        if ((centre - a).dot(n) < 0)
            n = -n;
        for (double f : {0.25, 0.5, 0.75}) {
            const cv::Point2d p = a + f * (b - a);
            QVERIFY(sampleGrey(g, p - 6.0 * n) < 40);
            QVERIFY(sampleGrey(g, p + 6.0 * n) > 150);
            const double off = edgeOffset(g, p, n);
            QVERIFY2(std::abs(off) <= 1.0,
                     qPrintable(QString("edge %1 at %2: %3 px off").arg(i).arg(f).arg(off)));
        }
    }

    // Text sits on its baselines: darker just above than half a line below.
    QVERIFY(truth.baselines.size() > 20);
    // One fortieth of the left side is the line spacing in pixels, about 19 for the keystone row.
    // The samples then lie 1.5 to 4.6 pixels above the baseline and 5.4 to 8.4 below.
    const double spacing = cv::norm(truth.corners[3] - truth.corners[0]) / 40.0;
    for (const auto &bl : truth.baselines) {
        const cv::Point2d dir = (bl[1] - bl[0]) * (1.0 / cv::norm(bl[1] - bl[0]));
        // For a baseline running right, (1, 0), this is (0, -1), which is up because y grows
        // downwards; the check against the left side flips it should the baseline run the other
        // way.
        cv::Point2d up(dir.y, -dir.x);
        if ((truth.corners[0] - truth.corners[3]).dot(up) < 0)
            up = -up;
        double above = 0, below = 0;
        int n = 0;
        for (double f = 0.0; f <= 1.0; f += 0.01, ++n) {
            const cv::Point2d p = bl[0] + f * (bl[1] - bl[0]);
            for (double k : {0.08, 0.16, 0.24}) {
                above += sampleGrey(g, p + k * spacing * up);
                below += sampleGrey(g, p - (k + 0.2) * spacing * up);
            }
        }
        // Each step of n adds three samples, so the margin of 6 on the sums is 2 grey levels per
        // sample; the message divides by 3 to show real greys.
        QVERIFY2(above / n < below / n - 6.0,
                 qPrintable(QString("above %1 below %2").arg(above / n / 3).arg(below / n / 3)));
    }
}

// Content inside the sheet goes through the same mapping: grid lines printed at
// known sheet positions are dark where the homography puts them.
void TestSceneDocument::gridFollowsTheHomography()
{
    DocumentScene d;
    d.size = cv::Size(2000, 1500);
    d.corners = {cv::Point2d(640, 120), cv::Point2d(1380, 160), cv::Point2d(1650, 1390),
                 cv::Point2d(330, 1350)};
    // Text and noise are off, so neither can darken the gaps between the grid lines.
    d.print.textLines = false;
    d.print.grid = true;
    d.light.noise = 0;
    DocumentTruth t;
    const cv::Mat g = greyOf(renderDocument(d, &t));
    const double spacing = 297.0 / 40.0, margin = 210.0 / 12.0;
    const auto at = [&](double x, double y) {
        std::vector<cv::Point2d> p;
        cv::perspectiveTransform(std::vector<cv::Point2d>{{x, y}}, p, t.homography);
        return sampleGrey(g, p[0]);
    };
    // Lines every two spacings from the margin; odd spacings fall between lines.
    const auto between = [&](int k) { return margin + (2 * k + 1) * spacing; };
    int lines = 0;
    // x runs from 17.5 in steps of 14.85 up to 192.5, which gives 12 lines. Each is read at
    // heights midway between the horizontal lines, so that no crossing line darkens the comparison
    // point.
    for (double x = margin; x <= 210.0 - margin; x += 2 * spacing, ++lines)
        for (int k : {1, 8, 15})
            QVERIFY2(at(x, between(k)) < at(x + spacing, between(k)) - 25,
                     qPrintable(QString("x %1 row %2").arg(x).arg(k)));
    for (double y = margin; y <= 297.0 - margin; y += 2 * spacing)
        for (int k : {0, 4, 8})
            QVERIFY2(at(between(k), y) < at(between(k), y + spacing) - 25,
                     qPrintable(QString("y %1 column %2").arg(y).arg(k)));
    QVERIFY(lines >= 10);
}

void TestSceneDocument::homographyAndCornersAgree()
{
    DocumentScene byCorners;
    byCorners.corners = centredCorners(byCorners.size, byCorners.sheetSize, 0.6, 8);
    DocumentTruth t1;
    const cv::Mat a = renderDocument(byCorners, &t1);

    DocumentScene byH = byCorners;
    // With the corners zeroed, the outline can come from the homography alone; the clone keeps byH
    // from sharing its matrix data with t1.
    byH.corners = {};
    byH.homography = t1.homography.clone();
    DocumentTruth t2;
    const cv::Mat b = renderDocument(byH, &t2);
    QCOMPARE(cv::norm(a, b, cv::NORM_INF), 0.0);
    for (int i = 0; i < 4; ++i)
        QVERIFY(cv::norm(t2.corners[size_t(i)] - byCorners.corners[size_t(i)]) < 1e-6);
}

void TestSceneDocument::badInputGivesEmptyImage_data()
{
    QTest::addColumn<int>("what");
    QTest::newRow("zero size") << 0;
    QTest::newRow("corners on one line") << 1;
    QTest::newRow("homography not 3x3") << 2;
    QTest::newRow("empty sheet") << 3;
}

void TestSceneDocument::badInputGivesEmptyImage()
{
    QFETCH(int, what);
    DocumentScene d;
    // The scene starts valid and each case spoils one thing afterwards, so the corners are still
    // computed from good sizes.
    d.corners = centredCorners(d.size, d.sheetSize);
    switch (what) {
    case 0:
        d.size = cv::Size(0, 100);
        break;
    case 1:
        d.corners = {cv::Point2d(0, 0), cv::Point2d(10, 10), cv::Point2d(20, 20), cv::Point2d(30, 30)};
        break;
    case 2:
        // The good corners stay set: a malformed homography must give an empty image, not a
        // fallback to them.
        d.homography = cv::Mat::eye(2, 2, CV_64F);
        break;
    case 3:
        d.sheetSize = cv::Size2d(0, 10);
        break;
    }
    DocumentTruth t;
    QVERIFY(renderDocument(d, &t).empty());
}

void TestSceneDocument::cardsInOrderWithTheirColours()
{
    CardScene cs;
    cs.light.noise = 0;
    const cv::Scalar red(60, 60, 200), blue(200, 150, 60);
    cs.cards = {{cv::RotatedRect({700, 600}, {600, 380}, 25), red, false},
                {cv::RotatedRect({1100, 800}, {500, 320}, -10), blue, false}};
    std::vector<std::array<cv::Point2f, 4>> corners;
    const cv::Mat img = renderCards(cs, &corners);
    QCOMPARE(corners.size(), size_t(2));
    for (size_t i = 0; i < 2; ++i) {
        cv::Point2f p[4];
        cs.cards[i].box.points(p);
        for (int k = 0; k < 4; ++k)
            QVERIFY(cv::norm(corners[i][size_t(k)] - p[k]) < 1e-4);
    }
    // Allows 10 percent plus 3 levels per channel, so 200 may be off by 23 and 60 by 9.
    const auto near = [&](cv::Point at, const cv::Scalar &c) {
        const cv::Vec3b v = img.at<cv::Vec3b>(at);
        for (int ch = 0; ch < 3; ++ch)
            if (std::abs(v[ch] - c[ch]) > 0.1 * c[ch] + 3)
                return false;
        return true;
    };
    QVERIFY(near({1100, 800}, blue));            // the later card lies on top
    QVERIFY(near({560, 540}, red));              // only the first card here
    QVERIFY(near({1800, 200}, Lighting().desk)); // bare desk
    // At its far corner: just inside is card, just outside is desk.
    const cv::Point2f c = corners[1][3];
    const cv::Point2f mid = cs.cards[1].box.center;
    // Moves 8 pixels along the diagonal. For this 500x320 card that is about 4.3 pixels from the
    // long edge and 6.7 from the short one, so rounding to whole pixels cannot cross either.
    const cv::Point2f in = c + (mid - c) * (8.f / float(cv::norm(mid - c)));
    const cv::Point2f out = c - (mid - c) * (8.f / float(cv::norm(mid - c)));
    QVERIFY(near(cv::Point(cvRound(in.x), cvRound(in.y)), blue));
    QVERIFY(near(cv::Point(cvRound(out.x), cvRound(out.y)), Lighting().desk));
}

void TestSceneDocument::sameSeedSameImage()
{
    DocumentScene d;
    d.corners = centredCorners(d.size, d.sheetSize, 0.7, 5);
    const cv::Mat a = renderDocument(d), b = renderDocument(d);
    QCOMPARE(cv::norm(a, b, cv::NORM_INF), 0.0);
    // The default seed must differ from 2, or both renders would be equal.
    d.seed = 2;
    QVERIFY(cv::norm(a, renderDocument(d), cv::NORM_L1) > 0);
}

QTEST_GUILESS_MAIN(TestSceneDocument)
#include "tst_scenedocument.moc"
