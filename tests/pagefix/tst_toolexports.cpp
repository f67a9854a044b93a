// The document-tool exports at their boundary: empty, four-channel and
// unusable pictures, and that nothing ever escapes as an exception.
#include "pagefix.h"

#include "kvscene.h"

#include <opencv2/imgproc.hpp>

#include <QtTest>

#include <functional>

namespace {

using MatExport = std::function<cv::Mat(cv::Mat)>;

// Exports that take a four-channel picture and answer an unusable one with
// an empty Mat.
const QMap<QString, MatExport> &matExports()
{
    static const QMap<QString, MatExport> exports{
        {"imagePattern_BlackWhite", imagePattern_BlackWhite},
        {"imagePattern_Seal", imagePattern_Seal},
        {"imagePattern_IDcardBG", imagePattern_IDcardBG},
    };
    return exports;
}

// Exports that repair in place and hand an unusable picture back as it came.
const QMap<QString, MatExport> &repairExports()
{
    static const QMap<QString, MatExport> exports{
        {"inpainBorder", inpainBorder},
        {"ancientBookinpain", ancientBookinpain},
        {"zuna_RL_billHoleFill", zuna_RL_billHoleFill},
    };
    return exports;
}

MatExport anyExport(const QString &name)
{
    return matExports().contains(name) ? matExports()[name] : repairExports()[name];
}

cv::Mat documentPicture(cv::Size size)
{
    kvscene::DocumentScene scene;
    scene.size = size;
    scene.corners = kvscene::centredCorners(size, scene.sheetSize, 0.8, 8);
    return kvscene::renderDocument(scene);
}

} // namespace

class TestToolExports : public QObject
{
    Q_OBJECT

private slots:
    void emptyPicture_data();
    void emptyPicture();
    void fourChannelPicture_data();
    void fourChannelPicture();
    void unusablePicture_data();
    void unusablePicture();
};

void TestToolExports::emptyPicture_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : matExports().keys() + repairExports().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestToolExports::emptyPicture()
{
    QFETCH(QString, name);
    QVERIFY(anyExport(name)(cv::Mat()).empty());
}

void TestToolExports::fourChannelPicture_data()
{
    QTest::addColumn<QString>("name");
    for (const QString &name : matExports().keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestToolExports::fourChannelPicture()
{
    QFETCH(QString, name);
    // B, G, R and a fourth byte, as the application hands over its pictures:
    // the result equals that of the same picture in BGR, and the caller's
    // four-channel pixels stay as they were.
    const cv::Mat bgr = documentPicture(cv::Size(800, 600));
    cv::Mat bgra;
    cv::cvtColor(bgr, bgra, cv::COLOR_BGR2BGRA);
    const cv::Mat bgraBefore = bgra.clone();
    const cv::Mat fromBgra = matExports()[name](bgra);
    const cv::Mat fromBgr = matExports()[name](bgr.clone());
    QVERIFY(!fromBgra.empty());
    QCOMPARE(fromBgra.size(), fromBgr.size());
    QCOMPARE(fromBgra.type(), fromBgr.type());
    QCOMPARE(cv::norm(fromBgra, fromBgr, cv::NORM_INF), 0.0);
    QCOMPARE(cv::norm(bgra, bgraBefore, cv::NORM_INF), 0.0);
}

void TestToolExports::unusablePicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cols");
    const struct
    {
        const char *what;
        int type, rows, cols;
    } pictures[] = {{"grey", CV_8UC1, 300, 400},    {"two channels", CV_8UC2, 300, 400},
                    {"16-bit", CV_16UC3, 300, 400}, {"float", CV_32FC3, 300, 400},
                    {"one row", CV_8UC3, 1, 4000},  {"one column", CV_8UC3, 3000, 1}};
    for (const QString &name : matExports().keys() + repairExports().keys())
        for (const auto &p : pictures) {
            // The ID card is worked on at full size: a thin picture is fine.
            if (name == "imagePattern_IDcardBG" && (p.rows == 1 || p.cols == 1))
                continue;
            QTest::addRow("%s %s", qPrintable(name), p.what) << name << p.type << p.rows << p.cols;
        }
    // The repairs crop a frame of 5 or 6 pixels and need room for it; they
    // take no four-channel picture either.
    const struct
    {
        const char *what;
        int type, rows, cols;
    } small[] = {{"9 x 9", CV_8UC3, 9, 9},
                 {"11 x 40", CV_8UC3, 11, 40},
                 {"four channels", CV_8UC4, 300, 400},
                 // Scaled to 800 wide this would be 800 x 266666.
                 {"tall strip", CV_8UC3, 4000, 12}};
    for (const QString &name : repairExports().keys())
        for (const auto &p : small) {
            if (name == "inpainBorder" && p.rows == 11)
                continue; // 10 rows are enough for its 5-pixel frame
            QTest::addRow("%s %s", qPrintable(name), p.what) << name << p.type << p.rows << p.cols;
        }
}

void TestToolExports::unusablePicture()
{
    QFETCH(QString, name);
    QFETCH(int, type);
    QFETCH(int, rows);
    QFETCH(int, cols);
    cv::Mat picture(rows, cols, type, cv::Scalar::all(90));
    const cv::Mat before = picture.clone();
    cv::Mat out;
    try {
        out = anyExport(name)(picture);
    } catch (...) {
        QFAIL("an exception escaped");
    }
    if (matExports().contains(name)) {
        QVERIFY(out.empty());
    } else {
        QCOMPARE(out.data, picture.data);
        QCOMPARE(out.size(), picture.size());
    }
    QCOMPARE(cv::norm(picture, before, cv::NORM_INF), 0.0);
}

QTEST_APPLESS_MAIN(TestToolExports)
#include "tst_toolexports.moc"
