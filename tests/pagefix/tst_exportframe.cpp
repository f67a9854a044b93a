/*
 * Tests the outer contract of the pagefix library: version text, machine type setting, conversion
 * of input pictures to three channels, the set of exported symbols, and the codes returned for
 * pictures the detectors cannot use. Most checks call the library directly, but the symbol check
 * runs nm on the built library and reads the header as text, using the paths behind two
 * kvtest::testPath names. The unusable-picture test fills outputs with sentinel values first, so a
 * stray write shows up. The machine type is global state shared by all the tests, so those that
 * change it set it back to 0 at their end.
 */
#include "exportframe.h"
#include "pagefix.h"
#include "testpaths.h"

#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

// Qt Test runs the private slots in declaration order, and machineType() relies on this: it
// expects the value from load time, so no slot that changes the type may be placed before it.
class TestExportFrame : public QObject
{
    Q_OBJECT

private slots:
    void version();
    void machineType();
    void fourChannelInputKeepsOrder_data();
    void fourChannelInputKeepsOrder();
    void exportsExactlyWhatIsBuilt();
    void unusableImageGivesCode_data();
    void unusableImageGivesCode();
};

void TestExportFrame::version()
{
    const char *v = getVesion();
    QCOMPARE(QByteArray(v), QByteArray("20261106"));
    QCOMPARE(getVesion(), v); // one static text
}

void TestExportFrame::machineType()
{
    QCOMPARE(g_machineType, 0); // at load
    // The setter answers 0 and stores the value as given, even for 7 and -1, so there is no range
    // check to rely on. The 0 stands last to leave the load value for the tests that follow.
    for (int type : {2, 7, -1, 0}) {
        QCOMPARE(setMachineType(type), 0);
        QCOMPARE(g_machineType, type);
    }
}

void TestExportFrame::fourChannelInputKeepsOrder_data()
{
    // Four channels takes the converting branch of the test below; three and one take the branch
    // where the picture is passed through.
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
    // A plain assignment would share the pixels with image, and a change made in place would then
    // compare as equal. The clone has its own buffer.
    const cv::Mat before = image.clone();
    const cv::Mat bgr = pagefix::threeChannelInput(image);
    QCOMPARE(bgr.size(), image.size());
    QCOMPARE(cv::norm(image, before, cv::NORM_INF), 0.0); // caller's pixels untouched
    if (channels == 4) {
        QCOMPARE(bgr.type(), CV_8UC3);
        QVERIFY(bgr.data != image.data);
        // Reads the last pixel of the 2 x 3 picture. Only the fourth channel (255) is dropped; a
        // conversion that also swapped blue and red would give 30, 20, 10 here.
        QCOMPARE(bgr.at<cv::Vec3b>(1, 2), cv::Vec3b(10, 20, 30));
    } else {
        // Equal data pointers mean no copy was made: for one and three channels the result shares
        // the caller's pixels, so writing into it would change the caller's picture.
        QCOMPARE(bgr.data, image.data);
    }
}

// Compares three sources: the symbols in the built library, the declarations in the header and the
// two name lists here. A new export has to be declared in the header and added to table, with the
// count raised; adding it to mine as well makes its later loss fail the test.
void TestExportFrame::exportsExactlyWhatIsBuilt()
{
    // Every name the library may ever export.
    const QSet<QString> table{"getVesion",
                              "setMachineType",
                              "bookSpreadNoLaser",
                              "bookSpreadNoLaserByPath",
                              "bookSpreadWithLaser",
                              "bookSpreadWithLaser_PFinger",
                              "bookSpreadWithLaserByPath",
                              "inpainBorder",
                              "ancientBookinpain",
                              "imagePattern_BlackWhite",
                              "imagePattern_Seal",
                              "imagePattern_IDcardBG",
                              "findDOCBorder",
                              "imagePagination",
                              "findDOCMultiBorder",
                              "zuna_RL_blackBorderR",
                              "zuna_RL_billHoleFill",
                              "CorrectQuadAuto",
                              "CorrectQuad",
                              "findQuad",
                              "autoTRpage",
                              "releaseLaserWorkingPictures"};
    // A QSet drops duplicates, so a name entered twice by mistake would make the size fall short
    // of the entries listed.
    QCOMPARE(table.size(), 22);

    QProcess nm;
    // The -D option reads the dynamic symbol table, and --defined-only leaves out symbols the
    // library merely imports from others.
    nm.start("nm", {"-D", "--defined-only", kvtest::testPath("PAGEFIX_LIBRARY")});
    QVERIFY(nm.waitForFinished(30000));
    QCOMPARE(nm.exitCode(), 0);
    QSet<QString> exported;
    // A defined symbol is printed as address, type letter and name, which gives three parts; the
    // empty piece after the last newline gives none and is skipped. The type letter is not looked
    // at, so an exported variable or a mangled C++ name also enters the set and fails the table
    // check below.
    for (const QString &line : QString::fromLocal8Bit(nm.readAllStandardOutput()).split('\n')) {
        const QStringList parts = line.split(' ', Qt::SkipEmptyParts);
        if (parts.size() == 3)
            exported.insert(parts[2]);
    }

    // Declared in the header exactly when built and exported.
    QFile header(kvtest::testPath("PAGEFIX_HEADER"));
    QVERIFY(header.open(QIODevice::ReadOnly));
    QSet<QString> declared;
    // MultilineOption lets ^ match at each line start. The lazy part skips the return type without
    // passing a semicolon or bracket, so the word captured is the one right before the opening
    // bracket: "PAGEFIX_API int findQuad(" yields findQuad.
    const QRegularExpression decl("^PAGEFIX_API\\s+[^;(]*?\\b(\\w+)\\s*\\(",
                                  QRegularExpression::MultilineOption);
    auto it = decl.globalMatch(QString::fromUtf8(header.readAll()));
    while (it.hasNext())
        declared.insert(it.next().captured(1));

    const QSet<QString> mine{"getVesion",
                             "setMachineType",
                             "findQuad",
                             "CorrectQuadAuto",
                             "CorrectQuad",
                             "findDOCBorder",
                             "findDOCMultiBorder",
                             "bookSpreadNoLaser",
                             "bookSpreadNoLaserByPath",
                             "bookSpreadWithLaser",
                             "bookSpreadWithLaser_PFinger",
                             "bookSpreadWithLaserByPath",
                             "imagePattern_BlackWhite",
                             "imagePattern_Seal",
                             "imagePagination",
                             "zuna_RL_blackBorderR",
                             "inpainBorder",
                             "ancientBookinpain",
                             "zuna_RL_billHoleFill",
                             "imagePattern_IDcardBG",
                             "autoTRpage",
                             "releaseLaserWorkingPictures"};
    for (const QString &name : mine)
        QVERIFY2(exported.contains(name), qPrintable(name));
    for (const QString &name : exported)
        QVERIFY2(table.contains(name), qPrintable("not an export: " + name));
    for (const QString &name : declared)
        QVERIFY2(exported.contains(name), qPrintable("declared, not exported: " + name));
    // Together with the loop before it, this makes the declared and exported sets equal.
    for (const QString &name : exported)
        QVERIFY2(declared.contains(name), qPrintable("exported, not declared: " + name));
}

// Pictures the detectors cannot work on: each export answers with a code and
// leaves its outputs alone instead of throwing at the caller.
void TestExportFrame::unusableImageGivesCode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("quadCode");
    QTest::addColumn<int>("multiCode");
    QTest::addColumn<int>("borderCode"); // both detectors

    // The first four rows have an ordinary 800 x 600 size, so the pixel type alone gets them
    // refused.
    QTest::newRow("grey") << int(CV_8UC1) << 600 << 800 << -1 << -1 << -1;
    QTest::newRow("two channels") << int(CV_8UC2) << 600 << 800 << -1 << -1 << -1;
    QTest::newRow("16-bit colour") << int(CV_16UC3) << 600 << 800 << -1 << -1 << -1;
    QTest::newRow("float colour") << int(CV_32FC3) << 600 << 800 << -1 << -1 << -1;
    // Scales to no rows at the working widths.
    QTest::newRow("one row") << int(CV_8UC3) << 1 << 4000 << -1 << -1 << -1;
    // Halves to nothing for the default border detector; the quad search
    // sees one uniform grey frame, which is no document.
    QTest::newRow("one pixel") << int(CV_8UC3) << 1 << 1 << -3 << 0 << -1;
    // A strip no camera gives, whose working copies would take gigabytes.
    QTest::newRow("tall strip") << int(CV_8UC3) << 4000 << 1 << -1 << -1 << -1;
    QTest::newRow("long strip") << int(CV_8UC3) << 60000 << 3 << -1 << -1 << -1;
}

void TestExportFrame::unusableImageGivesCode()
{
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, cols);
    QFETCH(int, quadCode);
    QFETCH(int, multiCode);
    QFETCH(int, borderCode);
    const cv::Mat image(rows, cols, type, cv::Scalar::all(200));

    cv::Point quad[4] = {{7, 7}, {7, 7}, {7, 7}, {7, 7}};
    // Every row expects a nonzero code from findQuad, so the corners are compared with their
    // preset value each time.
    QCOMPARE(findQuad(image, quad), quadCode);
    if (quadCode != 0)
        for (const cv::Point &p : quad)
            QCOMPARE(p, cv::Point(7, 7));

    const cv::Mat marker(3, 3, CV_8UC1, cv::Scalar(5));
    cv::Mat result = marker;
    // The code is -2 whether findQuad answered -1 or -3. The result starts out sharing the
    // marker's buffer, so an equal data pointer proves it was neither released nor reallocated.
    QCOMPARE(CorrectQuadAuto(image, result), -2);
    QCOMPARE(result.data, marker.data);

    for (int machineType : {0, 2}) {
        setMachineType(machineType);
        float v[9];
        std::fill(v, v + 9, -7.0f);
        // The machine type picks the detector, and only the one-pixel row tells them apart: type 0
        // answers -1 and type 2 answers -3.
        const int code = findDOCBorder(image, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]);
        // The type-2 detector's copy 640 pixels wide of a single pixel is one
        // uniform frame: nothing stands out.
        QCOMPARE(code, machineType == 2 && rows == 1 && cols == 1 ? -3 : borderCode);
        for (float f : v)
            QCOMPARE(f, -7.0f);
    }
    setMachineType(0);

    float arrays[9][10];
    for (auto &a : arrays)
        std::fill(a, a + 10, -7.0f);
    int count = 99;
    QCOMPARE(findDOCMultiBorder(image, &count, arrays[0], arrays[1], arrays[2], arrays[3], arrays[4],
                                arrays[5], arrays[6], arrays[7], arrays[8]),
             multiCode);
    // For the one-pixel row the search succeeds with nothing found: code 0, and count is written
    // as 0. On a refusal count keeps its 99.
    QCOMPARE(count, multiCode == 0 ? 0 : 99);
    for (const auto &a : arrays)
        for (float f : a)
            QCOMPARE(f, -7.0f);
}

// Creates a QCoreApplication, under which QProcess runs, but no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestExportFrame)
#include "tst_exportframe.moc"
