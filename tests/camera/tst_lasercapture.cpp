#include <QtTest>

#include <QPainter>
#include <QRandomGenerator>

#include "camera/lasercapture.h"

namespace {

// A page-like frame: a grey ramp with some print.
QImage plainFrame(int width = 320, int height = 240)
{
    QImage frame(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(frame.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int v = 120 + (x * 100) / width;
            row[x] = qRgb(v, v, v - 10);
        }
    }
    QPainter p(&frame);
    p.setPen(Qt::black);
    for (int y = 20; y < height; y += 16)
        p.drawLine(20, y, width - 20, y);
    return frame;
}

// The same frame with thin red laser stripes across the page.
QImage laserFrame(int stripes = 4)
{
    QImage frame = plainFrame();
    QPainter p(&frame);
    p.setPen(QPen(QColor(255, 40, 30), 1));
    for (int i = 0; i < stripes; ++i)
        p.drawLine(30, 50 + i * 40, 290, 55 + i * 40);
    return frame;
}

// Sensor noise of a few levels on every pixel.
QImage noisy(const QImage &frame, int amplitude)
{
    QImage out = frame.copy();
    QRandomGenerator random(7);
    for (int y = 0; y < out.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            auto jitter = [&](int c) {
                return qBound(0, c + random.bounded(-amplitude, amplitude + 1), 255);
            };
            row[x] = qRgb(jitter(qRed(row[x])), jitter(qGreen(row[x])), jitter(qBlue(row[x])));
        }
    }
    return out;
}

QImage brighter(const QImage &frame)
{
    QImage out = frame.copy();
    for (int y = 0; y < out.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = qRgb(qMin(255, qRed(row[x]) * 6 / 5 + 18), qMin(255, qGreen(row[x]) * 6 / 5 + 18),
                          qMin(255, qBlue(row[x]) * 6 / 5 + 18));
    }
    return out;
}

QString actionCode(LaserCapture::Action a)
{
    switch (a) {
    case LaserCapture::Action::None:
        return ".";
    case LaserCapture::Action::SwitchOn:
        return "S";
    case LaserCapture::Action::Deliver:
        return "D";
    case LaserCapture::Action::GiveUp:
        return "G";
    }
    return "?";
}

} // namespace

class TestLaserCapture : public QObject
{
    Q_OBJECT
private slots:
    void showsLaser_data();
    void showsLaser();
    void frames_data();
    void frames();
    void staleFramesEndAnAttempt();
    void armingAgainStartsOver();
};

void TestLaserCapture::showsLaser_data()
{
    QTest::addColumn<QImage>("plain");
    QTest::addColumn<QImage>("lit");
    QTest::addColumn<bool>("shows");

    const QImage plain = plainFrame();
    QTest::newRow("four stripes") << plain << laserFrame() << true;
    QTest::newRow("one stripe") << plain << laserFrame(1) << true;
    QTest::newRow("stripes over noise") << noisy(plain, 4) << noisy(laserFrame(), 4) << true;
    QTest::newRow("the same frame") << plain << plain << false;
    QTest::newRow("only sensor noise") << plain << noisy(plain, 6) << false;
    QTest::newRow("the bridge light") << plain << brighter(plain) << true;
    QTest::newRow("no plain frame to hold it against") << QImage() << plain << true;
    QTest::newRow("another size") << plainFrame(640, 480) << plain << true;
    QTest::newRow("no laser frame") << plain << QImage() << false;
}

void TestLaserCapture::showsLaser()
{
    QFETCH(QImage, plain);
    QFETCH(QImage, lit);
    QFETCH(bool, shows);
    QCOMPARE(LaserCapture::showsLaser(plain, lit), shows);
}

void TestLaserCapture::frames_data()
{
    // Frames in the order they are processed: the time their exposure began
    // and what they show (P plain, L laser). The lights come on half a
    // second after the frame that switched them.
    QTest::addColumn<QList<double>>("times");
    QTest::addColumn<QString>("shows");
    QTest::addColumn<QString>("actions"); // S switch on, . wait, D deliver, G give up

    QTest::newRow("the next frame is lit") << QList<double>{0, 1} << "PL"
                                           << "SD";
    // Frames queued before the switch look plain and are passed over, however
    // many come: the first frame exposed after the switch is the picture.
    QTest::newRow("frames held back are passed over") << QList<double>{5, 1, 2, 3, 4, 5.2, 6} << "PPPPPPL"
                                                      << "S.....D";
    QTest::newRow("a stale frame that looks lit is still stale") << QList<double>{5, 5.1, 6} << "PLL"
                                                                 << "S.D";
    QTest::newRow("one more try finds the laser") << QList<double>{0, 1, 2} << "PPL"
                                                  << "SSD";
    QTest::newRow("no laser on the second try either") << QList<double>{0, 1, 2} << "PPP"
                                                       << "SSG";
    QTest::newRow("nothing after the capture ended") << QList<double>{0, 1, 2, 3} << "PLLL"
                                                     << "SD..";
}

void TestLaserCapture::frames()
{
    QFETCH(QList<double>, times);
    QFETCH(QString, shows);
    QFETCH(QString, actions);

    const QImage plain = plainFrame();
    const QImage laser = laserFrame();
    LaserCapture capture;
    capture.arm();
    QString seen;
    for (int i = 0; i < times.size(); ++i) {
        const LaserCapture::Action a = capture.frame(shows.at(i) == 'L' ? laser : plain, times.at(i));
        if (a == LaserCapture::Action::SwitchOn)
            capture.switched(times.at(i) + 0.5);
        seen += actionCode(a);
    }
    QCOMPARE(seen, actions);
    QVERIFY(!capture.armed());
}

void TestLaserCapture::staleFramesEndAnAttempt()
{
    // Stamps that never pass the switch (a clock of their own) do not keep
    // the capture waiting: each attempt ends after its stale frames.
    const QImage plain = plainFrame();
    LaserCapture capture;
    capture.arm();
    QCOMPARE(capture.frame(plain, 100), LaserCapture::Action::SwitchOn);
    capture.switched(200);
    QString seen;
    for (int i = 0; i < 2 * (LaserCapture::kMaxStaleFrames + 1); ++i) {
        const LaserCapture::Action a = capture.frame(plain, 1);
        if (a == LaserCapture::Action::SwitchOn)
            capture.switched(200);
        if (a != LaserCapture::Action::None)
            seen += actionCode(a);
    }
    QCOMPARE(seen, QString("SG"));
}

void TestLaserCapture::armingAgainStartsOver()
{
    const QImage plain = plainFrame();
    LaserCapture capture;
    QCOMPARE(capture.frame(plain, 0), LaserCapture::Action::None);
    capture.arm();
    QCOMPARE(capture.frame(plain, 0), LaserCapture::Action::SwitchOn);
    capture.switched(0.5);
    QCOMPARE(capture.frame(plain, 1), LaserCapture::Action::SwitchOn);
    capture.switched(1.5);
    // Armed again: the plain frame and the tries count afresh.
    capture.arm();
    QCOMPARE(capture.frame(plain, 2), LaserCapture::Action::SwitchOn);
    capture.switched(2.5);
    QCOMPARE(capture.frame(plain, 3), LaserCapture::Action::SwitchOn);
    capture.switched(3.5);
    QCOMPARE(capture.frame(laserFrame(), 4), LaserCapture::Action::Deliver);
}

QTEST_MAIN(TestLaserCapture)
#include "tst_lasercapture.moc"
