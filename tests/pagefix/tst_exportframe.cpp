#include "exportframe.h"
#include "pagefix.h"

#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

class TestExportFrame : public QObject
{
    Q_OBJECT

private slots:
    void version();
    void machineType();
    void fourChannelInputKeepsOrder_data();
    void fourChannelInputKeepsOrder();
    void exportsExactlyWhatIsBuilt();
};

void TestExportFrame::version()
{
    const char* v = getVesion();
    QCOMPARE(QByteArray(v), QByteArray("20261106"));
    QCOMPARE(getVesion(), v); // one static text
}

void TestExportFrame::machineType()
{
    QCOMPARE(g_machineType, 0); // at load
    for (int type : {2, 7, -1, 0}) {
        QCOMPARE(setMachineType(type), 0);
        QCOMPARE(g_machineType, type);
    }
}

void TestExportFrame::fourChannelInputKeepsOrder_data()
{
    QTest::addColumn<int>("channels");
    QTest::newRow("four") << 4;
    QTest::newRow("three") << 3;
    QTest::newRow("one") << 1;
}

void TestExportFrame::fourChannelInputKeepsOrder()
{
    QFETCH(int, channels);
    // Bytes as the application hands over 32-bit pictures: B, G, R, A.
    cv::Mat image(2, 3, CV_MAKETYPE(CV_8U, channels), cv::Scalar(10, 20, 30, 255));
    const cv::Mat before = image.clone();
    const cv::Mat bgr = pagefix::threeChannelInput(image);
    QCOMPARE(bgr.size(), image.size());
    QCOMPARE(cv::norm(image, before, cv::NORM_INF), 0.0); // caller's pixels untouched
    if (channels == 4) {
        QCOMPARE(bgr.type(), CV_8UC3);
        QVERIFY(bgr.data != image.data);
        QCOMPARE(bgr.at<cv::Vec3b>(1, 2), cv::Vec3b(10, 20, 30));
    } else {
        QCOMPARE(bgr.data, image.data);
    }
}

void TestExportFrame::exportsExactlyWhatIsBuilt()
{
    // Every name the library may ever export.
    const QSet<QString> table{
        "getVesion", "setMachineType", "bookSpreadNoLaser", "bookSpreadNoLaserByPath",
        "bookSpreadWithLaser", "bookSpreadWithLaser_PFinger", "bookSpreadWithLaserByPath",
        "inpainBorder", "ancientBookinpain", "imagePattern_BlackWhite", "imagePattern_Seal",
        "imagePattern_IDcardBG", "findDOCBorder", "imagePagination", "findDOCMultiBorder",
        "zuna_RL_blackBorderR", "zuna_RL_billHoleFill", "CorrectQuadAuto", "CorrectQuad",
        "findQuad", "autoTRpage"};
    QCOMPARE(table.size(), 21);

    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", PAGEFIX_LIBRARY});
    QVERIFY(nm.waitForFinished(30000));
    QCOMPARE(nm.exitCode(), 0);
    QSet<QString> exported;
    for (const QString& line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n')) {
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        if (parts.size() == 3)
            exported.insert(parts[2]);
    }

    // Declared in the header exactly when built and exported.
    QFile header(PAGEFIX_HEADER);
    QVERIFY(header.open(QIODevice::ReadOnly));
    QSet<QString> declared;
    const QRegularExpression decl("^PAGEFIX_API\\s+[^;(]*?\\b(\\w+)\\s*\\(",
                                  QRegularExpression::MultilineOption);
    auto it = decl.globalMatch(QString::fromUtf8(header.readAll()));
    while (it.hasNext())
        declared.insert(it.next().captured(1));

    const QSet<QString> mine{"getVesion",   "setMachineType",  "findQuad",
                             "CorrectQuadAuto", "CorrectQuad", "findDOCBorder",
                             "findDOCMultiBorder"};
    for (const QString& name : mine)
        QVERIFY2(exported.contains(name), qPrintable(name));
    for (const QString& name : exported)
        QVERIFY2(table.contains(name), qPrintable("not an export: " + name));
    for (const QString& name : declared)
        QVERIFY2(exported.contains(name), qPrintable("declared, not exported: " + name));
    for (const QString& name : exported)
        QVERIFY2(declared.contains(name), qPrintable("exported, not declared: " + name));
}

QTEST_GUILESS_MAIN(TestExportFrame)
#include "tst_exportframe.moc"
