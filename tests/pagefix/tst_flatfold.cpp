// Flattening without laser of spreads whose pages lie flat at the fold (a
// book pressed open): the edges show no V, and the split must still fall on
// the fold without turning the pages.
#include "bookspreadfixture.h"
#include "pagefix.h"

#include <QtTest>

class TestFlatFold : public QObject
{
    Q_OBJECT

private slots:
    void splitsAtFoldUpright_data();
    void splitsAtFoldUpright();
};

void TestFlatFold::splitsAtFoldUpright_data()
{
    QTest::addColumn<bool>("drawn");
    QTest::newRow("drawn spread, no bow") << true;
    QTest::newRow("ray-cast spread pressed flat") << false;
}

void TestFlatFold::splitsAtFoldUpright()
{
    QFETCH(bool, drawn);
    cv::Mat image;
    if (drawn) {
        spreadfixture::Spread s;
        s.bulge = 0;
        image = spreadfixture::render(s);
    } else {
        kvscene::BookScene scene;
        scene.camera = kvscene::Camera::forMachineType(0);
        scene.lift = 0.5; // desk units: the pages barely rise
        image = kvscene::renderBook(scene);
    }

    cv::Mat spread, left, right;
    int blank[2] = {-1, -1};
    QCOMPARE(bookSpreadNoLaser(image, &spread, &left, &right, 1, blank, 0, 1, 0), 0);
    QVERIFY(!left.empty() && !right.empty());

    // Both spreads are symmetric about their fold: equal halves mean the
    // split lies on it (within 1 % of the spread's width).
    const int width = left.cols + right.cols;
    QVERIFY2(std::abs(left.cols - right.cols) <= width / 50,
             qPrintable(QString("left %1, right %2").arg(left.cols).arg(right.cols)));

    // Not turned: the first text line runs level across each page.
    for (const cv::Mat &page : {left, right}) {
        const int x0 = page.cols * 15 / 100, x1 = page.cols * 80 / 100;
        const int bow = drawn ? spreadfixture::textBow(page, x0, x1, spreadfixture::isInk)
                              : spreadfixture::textBow(page, x0, x1, spreadfixture::isDark, false);
        QVERIFY2(bow <= 4, qPrintable(QString("bow %1").arg(bow)));
    }

    // Each drawn page carries only its own ink (it starts 30 columns off the
    // fold).
    if (drawn) {
        int foreign = 0, own = 0;
        for (int y = 0; y < left.rows; ++y)
            for (int x = 0; x < left.cols; ++x) {
                foreign += spreadfixture::isRightInk(left.at<cv::Vec3b>(y, x));
                own += spreadfixture::isLeftInk(left.at<cv::Vec3b>(y, x));
            }
        for (int y = 0; y < right.rows; ++y)
            for (int x = 0; x < right.cols; ++x) {
                foreign += spreadfixture::isLeftInk(right.at<cv::Vec3b>(y, x));
                own += spreadfixture::isRightInk(right.at<cv::Vec3b>(y, x));
            }
        QCOMPARE(foreign, 0);
        QVERIFY(own > 20000);
    }
}

QTEST_APPLESS_MAIN(TestFlatFold)
#include "tst_flatfold.moc"
