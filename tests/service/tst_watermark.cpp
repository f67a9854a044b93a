/*
 * Checks the watermark text the service builds from the g_watermark globals, and the custom log it
 * appends to. getWatermarkText returns the text and fills in font, colour and position.
 * updateWatermark(true) freezes that result until updateWatermark(false) releases it. Service and
 * globals outlive each test, so init and cleanup put them back to a known state around every one.
 */
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include "iglobals.h"
#include "service/iconfigureservice.h"

// The clock of the service can be replaced, which lets the time stamp tests compare exact texts;
// tests on the real clock check only the pattern.
class TestWatermark : public QObject
{
    Q_OBJECT
private:
    IConfigureService *service() { return IConfigureService::instance(); }
    // The file name carries the current day, for example log_20310506.txt on 6 May 2031.
    QString customLog() const
    {
        return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/other/log_" +
               QDate::currentDate().toString("yyyyMMdd") + ".txt";
    }
    static QString now() { return QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss"); }

private slots:
    // Qt Test calls this before each test function and each data row. A stored watermark has to be
    // released here, otherwise getWatermarkText would go on returning it and ignore the globals
    // set below.
    void init()
    {
        service()->updateWatermark(false);
        g_watermarkEnable = true;
        g_watermarkDateEnable = false;
        g_watermarkContent = "abc";
        g_watermarkContentPos = 2;
        g_watermarkContentTransparent = 100;
        g_watermarkFontName = "Arial";
        g_watermarkFontPoint = 14;
        g_watermarkFontColor = "#102030";
    }
    // Runs after a failed test as well. It must drop the clock, since storedWatermarkKeepsItsTime
    // installs a function that refers to a local variable of its own.
    void cleanup() { service()->setWatermarkClock({}); }

    void offLeavesOutArgumentsAlone()
    {
        g_watermarkEnable = false;
        // Font, colour and position all differ from the values init configures, so any write to
        // them would show.
        QFont font("Courier", 7);
        QColor color(Qt::green);
        int position = 9;
        QVERIFY(service()->getWatermarkText(font, color, position).isEmpty());
        QCOMPARE(font, QFont("Courier", 7));
        QCOMPARE(color, QColor(Qt::green));
        QCOMPARE(position, 9);
    }

    void builtFromConfiguration_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("date");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("content only") << "abc" << false << "^abc$";
        QTest::newRow("content and time")
            << "abc" << true << "^abc \\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$";
        // The blank belongs between content and time and must not lead the text when there is no
        // content.
        QTest::newRow("time alone, no blank") << "" << true << "^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$";
        QTest::newRow("nothing") << "" << false << "^$";
    }
    void builtFromConfiguration()
    {
        QFETCH(QString, content);
        QFETCH(bool, date);
        QFETCH(QString, pattern);
        g_watermarkContent = content;
        g_watermarkDateEnable = date;
        QFont font;
        QColor color;
        // Starts at a value that is not configured, so the 2 expected below can only have come
        // from the call.
        int position = -1;
        const QString text = service()->getWatermarkText(font, color, position);
        QVERIFY2(QRegularExpression(pattern).match(text).hasMatch(), qPrintable(text));
        QCOMPARE(font.family(), QString("Arial"));
        QCOMPARE(font.pointSize(), 14);
        // rgb() leaves the opacity out, which is why alpha is checked on its own: 100 percent must
        // give 255.
        QCOMPARE(color.rgb(), QColor("#102030").rgb());
        QCOMPARE(color.alpha(), 255);
        QCOMPARE(position, 2);
    }

    void opacityIsAFraction_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<double>("alpha");
        QTest::newRow("50") << 50 << 0.5;
        QTest::newRow("0") << 0 << 0.0;
        // 150 percent would be a fraction of 1.5, outside the 0 to 1 a colour accepts.
        QTest::newRow("above range clamps") << 150 << 1.0;
    }
    void opacityIsAFraction()
    {
        QFETCH(int, percent);
        QFETCH(double, alpha);
        g_watermarkContentTransparent = percent;
        QFont font;
        QColor color;
        int position = 0;
        service()->getWatermarkText(font, color, position);
        // A colour keeps its alpha as an integer, so 0.5 may come back slightly off.
        QVERIFY(qAbs(color.alphaF() - alpha) < 0.01);
    }

    // Follows one watermark through storing, changed settings and release. While stored, text and
    // font stay as they were at the first updateWatermark(true); after the release both are built
    // from the globals and the clock again.
    void storedWatermarkKeepsItsTime()
    {
        const QDateTime first(QDate(2031, 5, 6), QTime(7, 8, 9));
        QDateTime clock = first;
        // Captured by reference, so that setting the local variable later moves the time the
        // service sees.
        service()->setWatermarkClock([&clock] { return clock; });
        g_watermarkDateEnable = true;
        service()->updateWatermark(true);
        QFont font;
        QColor color;
        int position = 0;
        const QString stored = service()->getWatermarkText(font, color, position);
        // Later changes of the keys do not reach a stored watermark.
        g_watermarkContent = "changed";
        g_watermarkFontPoint = 30;
        clock = first.addSecs(1);
        QCOMPARE(stored, QString("abc 2031-05-06 07:08:09"));
        QCOMPARE(service()->getWatermarkText(font, color, position), stored);
        QCOMPARE(font.pointSize(), 14);
        // Storing again keeps the first time stamp.
        service()->updateWatermark(true);
        QCOMPARE(service()->getWatermarkText(font, color, position), stored);

        service()->updateWatermark(false);
        const QString fresh = service()->getWatermarkText(font, color, position);
        // Shows the new content and the clock one second on, 07:08:09 having become 07:08:10.
        QCOMPARE(fresh, QString("changed 2031-05-06 07:08:10"));
        QCOMPARE(font.pointSize(), 30);
    }

    // With the watermark off there is nothing to freeze. Once it is on again the text must follow
    // the globals, not an empty stored one.
    void storingWhileOffStoresNothing()
    {
        g_watermarkEnable = false;
        service()->updateWatermark(true);
        g_watermarkEnable = true;
        g_watermarkContent = "later";
        QFont font;
        QColor color;
        int position = 0;
        QCOMPARE(service()->getWatermarkText(font, color, position), QString("later"));
    }

    void customLogLinesInCallOrder()
    {
        QFile::remove(customLog());
        service()->writeLog("first entry");
        service()->writeLog(QString::fromUtf8("zweiter Eintrag – 第二"));
        QFile file(customLog());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QStringList lines = text.split("\r\n");
        // Each entry ends in "\r\n", so two entries split into three parts, the last one empty.
        // The file is opened without text mode, which would alter the line ends.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(2).isEmpty());
        const QRegularExpression stamp("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\d{3} ");
        QVERIFY(stamp.match(lines.at(0)).hasMatch());
        QVERIFY(lines.at(0).endsWith(" first entry"));
        QVERIFY(lines.at(1).endsWith(QString::fromUtf8(" zweiter Eintrag – 第二")));
    }

    // Two threads write 200 lines each at the same time. Every line repeats one letter 150 times,
    // so lost entries change the count and interleaved ones break the pattern.
    void customLogFromThreads()
    {
        QFile::remove(customLog());
        auto writer = [this](QChar mark) {
            for (int i = 0; i < 200; ++i)
                service()->writeLog(QString(150, mark));
        };
        QThread *a = QThread::create(writer, QChar('x'));
        QThread *b = QThread::create(writer, QChar('y'));
        a->start();
        b->start();
        // Both threads must have ended before the file is read and before the objects are deleted;
        // deleting a running QThread aborts the program.
        a->wait();
        b->wait();
        delete a;
        delete b;
        QFile file(customLog());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 400);
        // Accepts 150 times x or 150 times y after the stamp, but no mixture and no line with a
        // second stamp inside.
        const QRegularExpression whole("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2} \\d{3} (x{150}|y{150})$");
        for (const QString &line : lines)
            QVERIFY2(whole.match(line).hasMatch(), qPrintable(line.left(80)));
    }
};

QTEST_MAIN(TestWatermark)
#include "tst_watermark.moc"
