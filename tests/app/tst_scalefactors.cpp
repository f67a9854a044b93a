/*
 * Checks the static computeScaleFactors() against a table of screen sizes, then against a few
 * rounded decimals. No application object is needed, as the function gets its screen as a plain
 * rectangle.
 */
#include <QtTest>

#include "iapplication.h"

class TestScaleFactors : public QObject
{
    Q_OBJECT
private slots:
    // From a width of 1200 the rows expect width/1920, height/1080 and, in the middle, the smaller
    // of the two; below 1200 all three are width/1200. So 1366x768 gives 0.7115 and 0.7111, and
    // the middle takes 0.7111.
    void factors_data()
    {
        QTest::addColumn<QRect>("screen");
        QTest::addColumn<double>("scaleX");
        QTest::addColumn<double>("scale");
        QTest::addColumn<double>("scaleY");
        QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << 1.0 << 1.0 << 1.0;
        QTest::newRow("2560x1440") << QRect(0, 0, 2560, 1440) << 4.0 / 3 << 4.0 / 3 << 4.0 / 3;
        QTest::newRow("1920x1200 16:10 takes x") << QRect(0, 0, 1920, 1200) << 1.0 << 1.0 << 1200 / 1080.0;
        QTest::newRow("1280x1024 5:4 takes x")
            << QRect(0, 0, 1280, 1024) << 1280 / 1920.0 << 1280 / 1920.0 << 1024 / 1080.0;
        QTest::newRow("1024x768 small")
            << QRect(0, 0, 1024, 768) << 1024 / 1200.0 << 1024 / 1200.0 << 1024 / 1200.0;
        QTest::newRow("1366x768 wider than 16:9")
            << QRect(0, 0, 1366, 768) << 1366 / 1920.0 << 768 / 1080.0 << 768 / 1080.0;
        QTest::newRow("1152x864 small") << QRect(0, 0, 1152, 864) << 0.96 << 0.96 << 0.96;
        QTest::newRow("1200x800 at the limit") << QRect(0, 0, 1200, 800) << 0.625 << 0.625 << 800 / 1080.0;
        // One pixel less changes the rule, and the factor jumps from 0.625 up to 0.9992.
        QTest::newRow("1199x800 below the limit")
            << QRect(0, 0, 1199, 800) << 1199 / 1200.0 << 1199 / 1200.0 << 1199 / 1200.0;
        // The screen's origin must not count, only its size: 2560/1920 is 4/3.
        QTest::newRow("offset second screen") << QRect(1920, 0, 2560, 1440) << 4.0 / 3 << 4.0 / 3 << 4.0 / 3;
    }

    void factors()
    {
        QFETCH(QRect, screen);
        QFETCH(double, scaleX);
        QFETCH(double, scale);
        QFETCH(double, scaleY);
        double sx = 0, s = 0, sy = 0;
        IApplication::computeScaleFactors(screen, sx, s, sy);
        // QCOMPARE compares doubles with a tolerance, so the fractions need not match to the last
        // bit.
        QCOMPARE(sx, scaleX);
        QCOMPARE(s, scale);
        QCOMPARE(sy, scaleY);
    }

    void roundedExamples()
    {
        // The figures as people read them off a screen of that size.
        double sx = 0, s = 0, sy = 0;
        IApplication::computeScaleFactors(QRect(0, 0, 1366, 768), sx, s, sy);
        QCOMPARE(qRound(s * 10000), 7111);
        QCOMPARE(qRound(sx * 10000), 7115);
        IApplication::computeScaleFactors(QRect(0, 0, 1199, 800), sx, s, sy);
        QCOMPARE(qRound(s * 100000), 99917);
        IApplication::computeScaleFactors(QRect(0, 0, 1200, 800), sx, s, sy);
        QCOMPARE(qRound(sy * 10000), 7407);
    }
};

QTEST_APPLESS_MAIN(TestScaleFactors)
#include "tst_scalefactors.moc"
