// ID-card background whitening: the tone curve and its choice from the
// card's own brightness, on rendered cards.
#include "idcardtool.h"
#include "kvscene.h"
#include "pagefix.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

namespace {

// A card of one grey (with or without print) lying on the dark desk.
cv::Mat cardOnDesk(int grey, cv::Size2f size, bool text, std::array<cv::Point2f, 4> *corners = nullptr)
{
    kvscene::CardScene scene;
    scene.size = cv::Size(1600, 1200);
    kvscene::Card card;
    card.box = cv::RotatedRect(cv::Point2f(800, 600), size, 7);
    card.colour = cv::Scalar::all(grey);
    card.textLines = text;
    scene.cards = {card};
    std::vector<std::array<cv::Point2f, 4>> truth;
    cv::Mat image = kvscene::renderCards(scene, &truth);
    if (corners)
        *corners = truth[0];
    return image;
}

} // namespace

class TestIdCardTool : public QObject
{
    Q_OBJECT

private slots:
    void curve_data();
    void curve();
    void curveEnds();
    void cardTonedByItsMean_data();
    void cardTonedByItsMean();
    void noCardFound();
};

void TestIdCardTool::curve_data()
{
    QTest::addColumn<int>("mean");
    QTest::addColumn<int>("in");
    QTest::addColumn<int>("out");
    // Cards near 108 are left almost as they are.
    QTest::newRow("mean 108, mid-grey") << 108 << 128 << 128;
    QTest::newRow("mean 109, mid-grey") << 109 << 128 << 127;
    QTest::newRow("mean 108, 0") << 108 << 0 << 0;
    // Bright cards: darker mid-tones, more contrast.
    QTest::newRow("mean 180, mid-grey") << 180 << 128 << 77;
    QTest::newRow("mean 180, 200") << 180 << 200 << 165;
    // Dark cards: lifted, everything from 200 up white.
    QTest::newRow("mean 60, mid-grey") << 60 << 128 << 232;
    QTest::newRow("mean 60, 200") << 60 << 200 << 255;
    QTest::newRow("mean 60, 230") << 60 << 230 << 255;
    // A card of no light at all is toned like the darkest card, no division by 0.
    QTest::newRow("mean 0") << 0 << 128 << 255;
}

void TestIdCardTool::curve()
{
    QFETCH(int, mean);
    QFETCH(int, in);
    QFETCH(int, out);
    cv::Mat img(2, 3, CV_8UC3, cv::Scalar::all(in));
    IdCardTool().channelToneLuts(img, mean);
    QCOMPARE(cv::norm(img, cv::Mat(2, 3, CV_8UC3, cv::Scalar::all(out)), cv::NORM_INF), 0.0);
}

void TestIdCardTool::curveEnds()
{
    IdCardTool tool;
    // Fixed at black and white; the float arithmetic can leave the white end
    // at 254.99998, so 255 may map to 254. (Below a mean of about 72 the
    // curve rises past 255 before its end and is clamped there.)
    for (int mean = 73; mean <= 250; ++mean) {
        int lut[256];
        const int b = int(128 * float(128.0 / mean * 0.85));
        tool.quadraticToneLut(lut, 128, b);
        QCOMPARE(lut[0], 0);
        QVERIFY(lut[255] == 254 || lut[255] == 255);
        // Through (128, b) within the truncation of the float arithmetic.
        QVERIFY(std::abs(lut[128] - std::min(b, 255)) <= 1);
        for (int i = 1; i < 256; ++i)
            QVERIFY(lut[i] >= lut[i - 1]);
    }
}

void TestIdCardTool::cardTonedByItsMean_data()
{
    QTest::addColumn<int>("grey");
    QTest::addColumn<bool>("text");
    QTest::newRow("dim card with print") << 95 << true;
    QTest::newRow("bright plain card") << 181 << false;
}

void TestIdCardTool::cardTonedByItsMean()
{
    QFETCH(int, grey);
    QFETCH(bool, text);
    std::array<cv::Point2f, 4> corners;
    const cv::Mat image = cardOnDesk(grey, cv::Size2f(856, 540), text, &corners);
    const cv::Mat before = image.clone();

    // The card's mean grey, measured on the card itself.
    cv::Mat grey1;
    cv::cvtColor(image, grey1, cv::COLOR_BGR2GRAY);
    cv::Mat inside = cv::Mat::zeros(image.size(), CV_8UC1);
    std::vector<cv::Point> poly;
    for (const cv::Point2f &p : corners)
        poly.emplace_back(cvRound(p.x), cvRound(p.y));
    cv::fillConvexPoly(inside, poly, cv::Scalar(255));
    const double cardMean = cv::mean(grey1, inside)[0];

    const cv::Mat out = imagePattern_IDcardBG(image);
    QCOMPARE(cv::norm(image, before, cv::NORM_INF), 0.0); // a new picture
    QVERIFY(out.data != image.data);
    QCOMPARE(out.size(), image.size());

    // Every pixel went through one curve: that of a mean within a little of
    // the card's (the blurred outline adds some desk to the region).
    int matched = -1;
    for (int mean = int(cardMean) - 4; mean <= int(cardMean) + 1 && matched < 0; ++mean) {
        cv::Mat expected = before.clone();
        IdCardTool().channelToneLuts(expected, mean);
        if (cv::norm(expected, out, cv::NORM_INF) == 0)
            matched = mean;
    }
    QVERIFY2(matched >= 0, qPrintable(QString("card mean %1").arg(cardMean)));

    // The card's own paper: a bright card is pulled down, a dim one lifted.
    const double outMean = cv::mean(out, inside)[0];
    if (cardMean > 140)
        QVERIFY(outMean < cardMean - 10);
    else
        QVERIFY(outMean > cardMean + 5);
}

void TestIdCardTool::noCardFound()
{
    // A card too small for an outline of more than 300 points.
    cv::Mat small = cardOnDesk(200, cv::Size2f(60, 60), false);
    cv::Mat out = imagePattern_IDcardBG(small);
    QCOMPARE(out.data, small.data);

    cv::Mat desk(600, 800, CV_8UC3, cv::Scalar(20, 20, 20));
    out = imagePattern_IDcardBG(desk);
    QCOMPARE(out.data, desk.data);
}

QTEST_APPLESS_MAIN(TestIdCardTool)
#include "tst_idcardtool.moc"
