#include <QtTest>

#include <QDate>
#include <QPainter>
#include <QSemaphore>
#include <QSignalSpy>
#include <QStandardPaths>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "algorithm/ialgorithmapi.h"
#include "badpictures.h"
#include "exifphoto.h"
#include "iglobals.h"
#include "iimagefile.h"
#include "iimagetansformthread.h"
#include "jpegsegments.h"
#include "kvscene.h"
#include "logcollector.h"
#include "opencv/iopencvapi.h"
#include "pipelinerig.h"
#include "processmemory.h"
#include "tiffchains.h"
#include "tifflayouts.h"
#include "tilebombs.h"
#include "timeratio.h"
#include "toolrun.h"
#include "transparentsheet.h"

using pipelinerig::Recorder;

Q_DECLARE_METATYPE(kvtest::TiffLayout)

namespace {

QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/cache";
}

QList<int> progress(const Recorder &recorder)
{
    QList<int> values;
    for (const pipelinerig::Event &e : recorder.of("ScheduleValue"))
        values << e.code();
    return values;
}

// A 400 x 300 page: white, a red block in its top-left corner, a blue one in
// its bottom-right corner.
QImage markedPage()
{
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.fillRect(0, 0, 40, 30, Qt::red);
    painter.fillRect(360, 270, 40, 30, Qt::blue);
    return page;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

cv::Mat readBack(const QString &path)
{
    return cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
}

QList<QStringList> singles(const QStringList &paths)
{
    QList<QStringList> entries;
    for (const QString &p : paths)
        entries << QStringList{p};
    return entries;
}

// The page turned 90 degrees clockwise by the rotate job: the result's
// folder, and the job's one report; empty when the job did not end so.
QString turnedClockwise(const QString &page, BatchReport *report)
{
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    const QString folder = thread.setRotateJob(1, singles({page}), 0);
    if (!pipelinerig::drain(thread) || reports.size() != 1)
        return QString();
    *report = reports.first().first().value<BatchReport>();
    return folder;
}

// A page in one of the layouts pages come in, with a value of its own at
// every pixel; a JPEG's in blocks of 16 pixels, its coding unit. Odd sizes,
// so a pixel lost or doubled at an edge shows.
cv::Mat layoutPicture(const QString &layout)
{
    if (layout == "rgb jpeg") {
        cv::Mat page(112, 176, CV_8UC3);
        for (int y = 0; y < page.rows; ++y)
            for (int x = 0; x < page.cols; ++x)
                page.at<cv::Vec3b>(y, x) =
                    cv::Vec3b(uchar(40 + 15 * (x / 16)), uchar(60 + 20 * (y / 16)), 180);
        return page;
    }
    const int width = 41, height = 27;
    cv::Mat page(height, width,
                 layout == "rgba png"          ? CV_8UC4
                 : layout.startsWith("grey16") ? CV_16UC1
                                               : CV_8UC1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (page.type() == CV_8UC4) // transparent, half covering, opaque by thirds
                page.at<cv::Vec4b>(y, x) = cv::Vec4b(uchar(6 * x), uchar(9 * y), 200,
                                                     uchar(x < 14   ? 0
                                                           : x < 28 ? 128
                                                                    : 255));
            else if (page.type() == CV_16UC1)
                page.at<ushort>(y, x) = ushort(1000 * x + 900 * y + 7);
            else
                page.at<uchar>(y, x) = uchar(6 * x + 3 * y);
        }
    }
    return page;
}

// The page moved as change moves it: each pixel taken whole from where it
// was; "leave blank" paints white outside what margins keep.
cv::Mat movedPage(const cv::Mat &page, const QString &change, const QRect &margins)
{
    const int w = page.cols, h = page.rows;
    const bool turned = change.startsWith("90");
    const bool cut = change == "cut off";
    const cv::Size size =
        turned ? cv::Size(h, w)
        : cut  ? cv::Size(w - margins.x() - margins.width(), h - margins.y() - margins.height())
               : page.size();
    cv::Mat moved(size, page.type(), cv::Scalar::all(page.depth() == CV_16U ? 65535 : 255));
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            QPoint from(x, y);
            if (change == "90 clockwise")
                from = QPoint(y, h - 1 - x);
            else if (change == "90 counter-clockwise")
                from = QPoint(w - 1 - y, x);
            else if (change == "180")
                from = QPoint(w - 1 - x, h - 1 - y);
            else if (change == "flip vertically")
                from = QPoint(x, h - 1 - y);
            else if (change == "flip horizontally")
                from = QPoint(w - 1 - x, y);
            else if (cut)
                from = QPoint(x + margins.x(), y + margins.y());
            else if (change == "leave blank" &&
                     !QRect(margins.x(), margins.y(), w - margins.x() - margins.width(),
                            h - margins.y() - margins.height())
                          .contains(from))
                continue;
            std::memcpy(moved.ptr(y, x), page.ptr(from.y(), from.x()), page.elemSize());
        }
    }
    return moved;
}

// Where a JPEG's loss is small: the pixel and its neighbours two away all alike.
bool flatAround(const cv::Mat &page, int x, int y)
{
    const cv::Rect around = cv::Rect(x - 2, y - 2, 5, 5) & cv::Rect(0, 0, page.cols, page.rows);
    for (int v = around.y; v < around.y + around.height; ++v)
        for (int u = around.x; u < around.x + around.width; ++u)
            if (std::memcmp(page.ptr(v, u), page.ptr(y, x), page.elemSize()) != 0)
                return false;
    return true;
}

// A page of width x height whose every pixel tells where it is (blue and
// green its column, red its row), but for a JPEG: white with a red block
// in its first corner and a blue one in its last, 16 pixels a side.
cv::Mat widePage(int width, int height, bool jpeg)
{
    if (jpeg) {
        cv::Mat page(height, width, CV_8UC3, cv::Scalar(255, 255, 255));
        page(cv::Rect(0, 0, 16, 16)).setTo(cv::Scalar(0, 0, 255));
        page(cv::Rect(width - 16, height - 16, 16, 16)).setTo(cv::Scalar(255, 0, 0));
        return page;
    }
    cv::Mat page(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            page.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x & 0xFF), uchar(x >> 8), uchar(y % 251));
    return page;
}

} // namespace

class TestBatchJobs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void filterModes_data();
    void filterModes();
    void crop_data();
    void crop();
    void cropReadsEveryPictureLayout_data();
    void cropReadsEveryPictureLayout();
    void rotation_data();
    void rotation();
    void turnsOfJpegsOfManySegments_data();
    void turnsOfJpegsOfManySegments();
    void pagesKeepTheirLayout_data();
    void pagesKeepTheirLayout();
    void colourJobsLayTransparencyOnWhite_data();
    void colourJobsLayTransparencyOnWhite();
    void quarterTurnsOfWidePages_data();
    void quarterTurnsOfWidePages();
    void failedPagesAreNamed_data();
    void failedPagesAreNamed();
    void turnsOfTiffsOpenCvCannotRead_data();
    void turnsOfTiffsOpenCvCannotRead();
    void tiffTurnsKeepEverySample_data();
    void tiffTurnsKeepEverySample();
    void tiffTurnsKeepEveryCombination_data();
    void tiffTurnsKeepEveryCombination();
    void tiffsOfManyPagesAreLeftWhole_data();
    void tiffsOfManyPagesAreLeftWhole();
    void tiffCopiesAreNoPages_data();
    void tiffCopiesAreNoPages();
    void oversizedPagesAreRefused_data();
    void oversizedPagesAreRefused();
    void colourParametersAreTheDirectCalls();
    void unifiedPageFormat();
    void unifiedPageFormatRefusesNoNumbers();
    void renaming();
    void watermarkCorners_data();
    void watermarkCorners();
    void sameNameFromTwoFolders();
    void outputFolderNumbers();

    void stopAfterTheFirstOfFourEntries();
    void stopRemovesOnlyTheCache();
    void stopWithAPendingJobWritesNothing();

private:
    pipelinerig::PhotoFolders m_folders;
    QString m_folder;
    QString m_page;     // markedPage() as a PNG
    QString m_document; // a rendered document as a JPEG
};

void TestBatchJobs::initTestCase()
{
    qInstallMessageHandler(kvtest::collectLog);
    QVERIFY(m_folders.isValid());
    const QString sources = m_folders.root() + "/sources/";
    QDir().mkpath(sources);
    m_page = sources + "marked.png";
    QVERIFY(markedPage().save(m_page));
    kvscene::DocumentScene scene;
    scene.size = cv::Size(600, 450);
    scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.8, 3);
    m_document = sources + "document.jpg";
    QVERIFY(cv::imwrite(m_document.toStdString(), kvscene::renderDocument(scene)));
}

void TestBatchJobs::init()
{
    // A day holds 99 batch folders: each test starts with none.
    QDir(cacheFolder()).removeRecursively();
    m_folder = m_folders.next();
    kvtest::clearLog();
}

void TestBatchJobs::filterModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("channels");
    QTest::newRow("colour") << 0 << 3;
    QTest::newRow("black and white") << 1 << 1;
    QTest::newRow("grey") << 2 << 1;
    QTest::newRow("stamp") << 3 << 3;
    QTest::newRow("anti-counterfeiting") << 4 << 3;
}

void TestBatchJobs::filterModes()
{
    QFETCH(int, mode);
    QFETCH(int, channels);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    const QString folder = thread.setFilterJob(mode, singles({m_document, m_document, m_page}));
    QVERIFY(folder.startsWith(cacheFolder() + QDate::currentDate().toString("/yyyy-MM-dd") + "-batch"));
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder), (QList<int>{1, 33, 66, 100}));
    const QList<QStringList> outputs = thread.batchOutputs();
    if (mode == 0) {
        // Colour mode changes nothing: no result, every page left as it is.
        QCOMPARE(outputs, (QList<QStringList>{{}, {}, {}}));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
        return;
    }
    // One result per page, named after it; the second page of one name gets (1).
    QCOMPARE(outputs, (QList<QStringList>{{folder + "/document.jpg"},
                                          {folder + "/document(1).jpg"},
                                          {folder + "/marked.png"}}));
    QCOMPARE(thread.batchFolder(), folder);
    const cv::Mat result = readBack(folder + "/marked.png");
    QCOMPARE(result.channels(), channels);
    const cv::Mat source = cv::imread(m_page.toStdString());
    if (mode == 2) {
        // Grey with the RGB weights on the channels as they lie.
        QCOMPARE(cv::norm(result, IOpencvApi::cvGray(source), cv::NORM_INF), 0.0);
    } else if (mode == 1) {
        // Two levels: white paper, dark marks.
        const cv::Mat doc = readBack(folder + "/document.jpg");
        QCOMPARE(doc.channels(), 1);
        QCOMPARE(int(result.at<uchar>(150, 200)), 255);
    } else if (mode == 0) {
        QCOMPARE(cv::norm(result, source, cv::NORM_INF), 0.0);
    }
}

void TestBatchJobs::crop_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<QList<QList<QRect>>>("margins");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("from"); // where the result's top left lies in the page; (-1, -1): white
    QTest::addColumn<bool>("whiteFrame");
    const QList<QList<QRect>> margins{{QRect(10, 20, 30, 40)}};
    QTest::newRow("cut off") << 1 << margins << QSize(360, 240) << QPoint(10, 20) << false;
    QTest::newRow("leave blank") << 0 << margins << QSize(400, 300) << QPoint(0, 0) << true;
    QTest::newRow("nothing left") << 1 << QList<QList<QRect>>{{QRect(200, 0, 200, 0)}} << QSize(100, 100)
                                  << QPoint(-1, -1) << false;
    // No result: the page is left as it is.
    QTest::newRow("no margin record") << 1 << QList<QList<QRect>>() << QSize() << QPoint(0, 0) << false;
    QTest::newRow("other method") << 7 << margins << QSize() << QPoint(0, 0) << false;
}

void TestBatchJobs::crop()
{
    QFETCH(int, method);
    QFETCH(QList<QList<QRect>>, margins);
    QFETCH(QSize, size);
    QFETCH(QPoint, from);
    QFETCH(bool, whiteFrame);
    IImageTansformThread thread(nullptr, nullptr);
    const QString folder = thread.setCropJob(method, margins, singles({m_page, m_folder + "missing.png"}));
    QVERIFY(pipelinerig::drain(thread));
    if (!size.isValid()) {
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
        QCOMPARE(thread.batchOutputs(), (QList<QStringList>{{}, {}}));
        return;
    }
    // The unreadable page leaves no file.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"marked.png"});
    QCOMPARE(thread.batchOutputs(), (QList<QStringList>{{folder + "/marked.png"}, {}}));
    const QImage result(folder + "/marked.png");
    QCOMPARE(result.size(), size);
    if (from.x() < 0) {
        QCOMPARE(result.pixelColor(50, 50), QColor(Qt::white));
        return;
    }
    const QImage page = markedPage();
    if (whiteFrame) {
        QCOMPARE(result.pixelColor(5, 5), QColor(Qt::white));     // was red, now in the frame
        QCOMPARE(result.pixelColor(15, 25), QColor(Qt::red));     // kept
        QCOMPARE(result.pixelColor(365, 265), QColor(Qt::white)); // was blue, in the frame
        return;
    }
    for (const QPoint &p : {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1), QPoint(20, 9)})
        QCOMPARE(result.pixelColor(p), page.pixelColor(p + from));
}

void TestBatchJobs::cropReadsEveryPictureLayout_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("1-bit") << int(QImage::Format_Mono);
    QTest::newRow("colour palette") << int(QImage::Format_Indexed8);
    QTest::newRow("16-bit grey") << int(QImage::Format_Grayscale16);
}

void TestBatchJobs::cropReadsEveryPictureLayout()
{
    QFETCH(int, format);
    QImage source = markedPage();
    if (format == QImage::Format_Mono)
        source = source.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
    else
        source = source.convertToFormat(QImage::Format(format));
    const QString path = m_folder + "layout.png";
    QVERIFY(source.save(path));
    QVERIFY(QImage(path).format() == source.format() || format == QImage::Format_Indexed8);
    IImageTansformThread thread(nullptr, nullptr);
    // A row off the bottom.
    const QString folder = thread.setCropJob(1, {{QRect(0, 0, 0, 1)}}, singles({path}));
    QVERIFY(pipelinerig::drain(thread));
    const QImage result(folder + "/layout.png");
    QCOMPARE(result.size(), QSize(400, 299));
    for (const QPoint &p : {QPoint(5, 5), QPoint(200, 150), QPoint(395, 295)})
        QCOMPARE(result.pixelColor(p), QImage(path).pixelColor(p));
}

void TestBatchJobs::rotation_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("fine");
    QTest::addColumn<QPoint>("red"); // where the red block ends up (a point inside it)
    QTest::addColumn<QPoint>("blue");
    QTest::newRow("no change") << 0 << 0 << QPoint(5, 5) << QPoint(395, 295);
    QTest::newRow("90 clockwise") << 1 << 0 << QPoint(295, 5) << QPoint(5, 395);
    QTest::newRow("90 counter-clockwise") << 2 << 0 << QPoint(5, 395) << QPoint(295, 5);
    QTest::newRow("180") << 3 << 0 << QPoint(395, 295) << QPoint(5, 5);
    QTest::newRow("flip vertically") << 4 << 0 << QPoint(5, 295) << QPoint(395, 5);
    QTest::newRow("flip horizontally") << 5 << 0 << QPoint(395, 5) << QPoint(5, 295);
    QTest::newRow("95 clockwise") << 1 << 5 << QPoint(-1, -1) << QPoint(-1, -1);
}

void TestBatchJobs::rotation()
{
    QFETCH(int, mode);
    QFETCH(int, fine);
    QFETCH(QPoint, red);
    QFETCH(QPoint, blue);
    IImageTansformThread thread(nullptr, nullptr);
    const QString folder = thread.setRotateJob(mode, singles({m_page}), fine);
    QVERIFY(pipelinerig::drain(thread));
    if (mode == 0 && fine == 0) {
        // No result: the page is left as it is.
        QCOMPARE(thread.batchOutputs(), (QList<QStringList>{{}}));
        return;
    }
    const QImage result(folder + "/marked.png");
    if (red.x() >= 0) {
        QCOMPARE(result.pixelColor(red), QColor(Qt::red));
        QCOMPARE(result.pixelColor(blue), QColor(Qt::blue));
        return;
    }
    // 95 degrees: the page's centre stays, its top-left corner turns past the
    // top right; the uncovered corners are white.
    const double a = 95 * pi / 180;
    QCOMPARE(result.width(), int(400 * std::abs(std::cos(a)) + 300 * std::abs(std::sin(a))));
    QCOMPARE(result.pixelColor(0, 0), QColor(Qt::white));
    const QPointF centre(result.width() / 2.0, result.height() / 2.0);
    const QPointF corner(-200 + 20, -150 + 15); // inside the red block, from the page's centre
    const QPointF turned(corner.x() * std::cos(a) - corner.y() * std::sin(a),
                         corner.x() * std::sin(a) + corner.y() * std::cos(a));
    QCOMPARE(result.pixelColor((centre + turned).toPoint()), QColor(Qt::red));
}

void TestBatchJobs::turnsOfJpegsOfManySegments_data()
{
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("orientation"); // EXIF's; 0 none
    QTest::newRow("APP2") << 0xE2 << 0;
    QTest::newRow("APP1, a photo stored on its side") << 0xE1 << 6;
    QTest::newRow("COM") << 0xFE << 0;
}

// A quarter turn of a JPEG of 60,000 small segments (7 MB) beside its
// pixels takes at most ten times what one of the same bytes in 108
// segments of 64 kB takes (a reader that keeps every segment, a hundred
// times and more), and turns the picture alone.
void TestBatchJobs::turnsOfJpegsOfManySegments()
{
    QFETCH(int, marker);
    QFETCH(int, orientation);
    QByteArray plain = kvtest::jpegOf(kvtest::patternSheet(QSize(1200, 900)), kvtest::JpegKind::Colour);
    if (orientation)
        plain = kvtest::withExifOrientation(plain, orientation);
    const QString alone = m_folder + "alone.jpg", many = m_folder + "many.jpg", few = m_folder + "few.jpg";
    QVERIFY(kvtest::writeBytes(alone, plain));
    QVERIFY(kvtest::writeBytes(many, kvtest::withSegments(plain, marker, 60000)));
    QVERIFY(kvtest::writeBytes(few, kvtest::withSegments(plain, marker, 108, 65000)));
    const auto turned = [](const QString &page) {
        BatchReport report;
        const QString folder = turnedClockwise(page, &report);
        return folder.isEmpty() || !report.complete() ? cv::Mat()
                                                      : readBack(folder + "/" + QFileInfo(page).fileName());
    };
    const cv::Mat expected = turned(alone);
    QCOMPARE(QSize(expected.cols, expected.rows), orientation ? QSize(1200, 900) : QSize(900, 1200));
    cv::Mat ofMany, ofFew;
    const QString slower =
        kvtest::withinRatio([&] { ofMany = turned(many); }, [&] { ofFew = turned(few); }, 10);
    QVERIFY2(slower.isEmpty(), qPrintable(slower));
    for (const cv::Mat &result : {ofMany, ofFew}) {
        QCOMPARE(QSize(result.cols, result.rows), QSize(expected.cols, expected.rows));
        QCOMPARE(cv::norm(result, expected, cv::NORM_INF), 0.0);
    }
}

void TestBatchJobs::pagesKeepTheirLayout_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("change");
    for (const char *layout : {"rgba png", "grey16 png", "grey16 tif", "grey8 png", "rgb jpeg"}) {
        for (const char *change : {"90 clockwise", "90 counter-clockwise", "180", "flip vertically",
                                   "flip horizontally", "cut off", "leave blank", "fine 10"})
            QTest::addRow("%s, %s", layout, change) << layout << change;
    }
}

// Turns, flips and crops move the page's pixels whole and write them back
// in the page's own channels and depth, as a decoder reads them again.
void TestBatchJobs::pagesKeepTheirLayout()
{
    QFETCH(QString, layout);
    QFETCH(QString, change);
    const QString suffix = layout.section(' ', 1);
    const QString page = m_folder + "page." + (suffix == "jpeg" ? "jpg" : suffix);
    const cv::Mat written = layoutPicture(layout);
    QVERIFY(cv::imwrite(page.toStdString(), written));
    // As decoded: a JPEG's own loss is not the job's.
    const cv::Mat source = readBack(page);
    QCOMPARE(source.type(), written.type());
    const bool jpeg = layout == "rgb jpeg";
    const int unit = jpeg ? 16 : 1;
    const QRect margins(2 * unit, unit, 3 * unit, unit); // left, top, right, bottom

    IImageTansformThread thread(nullptr, nullptr);
    const QStringList modes{"fine 10", "90 clockwise",    "90 counter-clockwise",
                            "180",     "flip vertically", "flip horizontally"};
    const QString folder =
        change == "cut off" || change == "leave blank"
            ? thread.setCropJob(change == "cut off" ? 1 : 0, {{margins}}, singles({page}))
            : thread.setRotateJob(modes.indexOf(change), singles({page}), change == "fine 10" ? 10 : 0);
    QVERIFY(pipelinerig::drain(thread));
    const cv::Mat result = readBack(folder + "/" + QFileInfo(page).fileName());
    QCOMPARE(result.channels(), source.channels());
    QCOMPARE(result.depth(), source.depth());
    const int tolerance = jpeg ? 10 : 0;
    if (change == "fine 10") {
        const double a = 10 * pi / 180;
        QCOMPARE(result.cols, int(source.cols * std::cos(a) + source.rows * std::sin(a)));
        // The uncovered corner: transparent where there is alpha, else white.
        const cv::Scalar corner = cv::mean(result(cv::Rect(0, 0, 1, 1)));
        const double white = source.depth() == CV_16U ? 65535 : 255;
        if (result.channels() == 4) {
            QCOMPARE(corner[3], 0.0);
        } else {
            for (int c = 0; c < result.channels(); ++c)
                QVERIFY2(std::abs(corner[c] - white) <= tolerance, qPrintable(QString::number(corner[c])));
        }
        return;
    }
    const cv::Mat expected = movedPage(source, change, margins);
    QCOMPARE(result.cols, expected.cols);
    QCOMPARE(result.rows, expected.rows);
    cv::Mat expectedValues, resultValues;
    expected.convertTo(expectedValues, CV_32S);
    result.convertTo(resultValues, CV_32S);
    for (int y = 0; y < expected.rows; ++y) {
        for (int x = 0; x < expected.cols; ++x) {
            if (jpeg && !flatAround(expected, x, y))
                continue;
            const cv::Mat want = expectedValues(cv::Rect(x, y, 1, 1)),
                          got = resultValues(cv::Rect(x, y, 1, 1));
            QVERIFY2(cv::norm(want, got, cv::NORM_INF) <= tolerance,
                     qPrintable(QString("pixel %1, %2").arg(x).arg(y)));
        }
    }
}

void TestBatchJobs::colourJobsLayTransparencyOnWhite_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<bool>("changes");
    QTest::newRow("colour mode") << "colour mode" << false;
    QTest::newRow("colour balance of 0") << "colour balance of 0" << false;
    QTest::newRow("sharpness") << "sharpness" << true;
}

// A job that makes a new picture of the page sees it as it shows on white;
// one that changes nothing leaves the page, its transparency too.
void TestBatchJobs::colourJobsLayTransparencyOnWhite()
{
    QFETCH(QString, job);
    QFETCH(bool, changes);
    const QString page = m_folder + "logo.png";
    QVERIFY(cv::imwrite(page.toStdString(), kvtest::transparentSheet()));
    IImageTansformThread thread(nullptr, nullptr);
    const QList<int> sharper{0, 0, 0, 0, 1};
    const QString folder = job == "colour mode" ? thread.setFilterJob(0, singles({page}))
                           : job == "sharpness" ? thread.setParameterJob(sharper, singles({page}))
                                                : thread.setParameterJob({0, 0, 0, 0, 0}, singles({page}));
    QVERIFY(pipelinerig::drain(thread));
    if (!changes) {
        // No result: the page, transparency and all, is left as it is.
        QVERIFY(!QFileInfo::exists(folder + "/logo.png"));
        QCOMPARE(thread.batchOutputs(), (QList<QStringList>{{}}));
        return;
    }
    // The sheet laid on white, then sharpened.
    const cv::Mat result = readBack(folder + "/logo.png");
    const cv::Mat expected = IBatchRunner::adjustMat(kvtest::transparentSheetOnWhite(), sharper);
    QCOMPARE(result.type(), expected.type());
    QCOMPARE(cv::norm(result, expected, cv::NORM_INF), 0.0);
}

void TestBatchJobs::quarterTurnsOfWidePages_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode"); // 1 clockwise, 2 counter-clockwise
    const QSize sizes[] = {QSize(33000, 40), QSize(40, 33000), QSize(32767, 16), QSize(32766, 16)};
    for (const char *suffix : {"png", "tif", "jpg"})
        for (const QSize &size : sizes)
            for (const int mode : {1, 2})
                QTest::addRow("%s %d x %d, %s", suffix, size.width(), size.height(),
                              mode == 1 ? "clockwise" : "counter-clockwise")
                    << suffix << size << mode;
}

// A page with a side of 32767 pixels or more, which the picture check
// passes, is turned a quarter as any other: each pixel taken whole (a
// JPEG's blocks where they belong), read back by OpenCV's decoder.
void TestBatchJobs::quarterTurnsOfWidePages()
{
    QFETCH(QString, suffix);
    QFETCH(QSize, size);
    QFETCH(int, mode);
    const QString page = m_folder + "wide." + suffix;
    const bool jpeg = suffix == "jpg";
    const cv::Mat written = widePage(size.width(), size.height(), jpeg);
    QVERIFY(cv::imwrite(page.toStdString(), written));
    QCOMPARE(int(pictureFault(page)), int(PictureFault::None));
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    const QString folder = thread.setRotateJob(mode, singles({page}), 0);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(reports.size(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QVERIFY2(report.complete(), qPrintable(report.problemsText()));
    const cv::Mat turned = readBack(folder + "/wide." + suffix);
    QCOMPARE(QSize(turned.cols, turned.rows), size.transposed());
    cv::Mat expected;
    cv::rotate(jpeg ? readBack(page) : written, expected,
               mode == 1 ? cv::ROTATE_90_CLOCKWISE : cv::ROTATE_90_COUNTERCLOCKWISE);
    if (!jpeg) {
        QCOMPARE(cv::norm(turned, expected, cv::NORM_INF), 0.0);
        return;
    }
    // The red block's middle and the blue one's, where the turn takes them.
    for (const cv::Point &at : {cv::Point(8, 8), cv::Point(size.width() - 8, size.height() - 8)}) {
        const cv::Point to =
            mode == 1 ? cv::Point(size.height() - 1 - at.y, at.x) : cv::Point(at.y, size.width() - 1 - at.x);
        QVERIFY2(cv::norm(cv::Vec3d(turned.at<cv::Vec3b>(to)), cv::Vec3d(expected.at<cv::Vec3b>(to)),
                          cv::NORM_INF) <= 12,
                 qPrintable(QString("at %1, %2").arg(to.x).arg(to.y)));
    }
}

void TestBatchJobs::failedPagesAreNamed_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("fine");
    QTest::newRow("turned 5 degrees, 33000 x 40") << QSize(33000, 40) << 0 << 5;
    QTest::newRow("turned 93 degrees, 40 x 33000") << QSize(40, 33000) << 1 << 3;
    QTest::newRow("flipped after 2 degrees, 33000 x 40") << QSize(33000, 40) << 4 << 2;
}

// A page the job's work fails on (a turn by a fine angle, which OpenCV's
// warp takes on sides below 32767 only) is named in the job's report with
// the reason and nothing is written for it; the job goes on to the next
// page and the program with it.
void TestBatchJobs::failedPagesAreNamed()
{
    QFETCH(QSize, size);
    QFETCH(int, mode);
    QFETCH(int, fine);
    const QString wide = m_folder + "wide.png";
    QVERIFY(cv::imwrite(wide.toStdString(), widePage(size.width(), size.height(), false)));
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    const QString folder = thread.setRotateJob(mode, singles({wide, m_page}), fine);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(reports.size(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QCOMPARE(report.skipped.size(), 1);
    QCOMPARE(report.skipped.first().page, wide);
    QVERIFY2(
        report.problemsText().startsWith("1 of 2 pages could not be processed:\nwide.png - it could not be "
                                         "processed: "),
        qPrintable(report.problemsText()));
    QVERIFY(!QFileInfo::exists(folder + "/wide.png"));
    QVERIFY(QFileInfo::exists(folder + "/marked.png"));
    QCOMPARE(thread.batchOutputs(), (QList<QStringList>{{}, {folder + "/marked.png"}}));
}

void TestBatchJobs::turnsOfTiffsOpenCvCannotRead_data()
{
    QTest::addColumn<kvtest::TiffLayout>("layout");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("type"); // of the page written back
    const auto layout = [](quint16 samples, quint16 bits, quint16 photometric, quint32 rowsPerStrip) {
        kvtest::TiffLayout l = kvtest::layout(samples, bits, photometric);
        l.rowsPerStrip = rowsPerStrip;
        return l;
    };
    QTest::newRow("grey, 16777217 rows per strip")
        << layout(1, 8, PHOTOMETRIC_MINISBLACK, 16777217) << QSize(64, 48) << CV_8UC1;
    QTest::newRow("16-bit RGB 3000 wide, 60000 rows per strip")
        << layout(3, 16, PHOTOMETRIC_RGB, 60000) << QSize(3000, 16) << CV_16UC3;
    QTest::newRow("12-bit grey") << layout(1, 12, PHOTOMETRIC_MINISBLACK, 0) << QSize(64, 48) << CV_16UC1;
    QTest::newRow("4-bit grey") << layout(1, 4, PHOTOMETRIC_MINISBLACK, 0) << QSize(64, 48) << CV_8UC1;
    // OpenCV's decoder drops the alpha of grey and cuts 16 bits to 8.
    QTest::newRow("16-bit grey and alpha")
        << layout(2, 16, PHOTOMETRIC_MINISBLACK, 0) << QSize(64, 48) << CV_16UC4;
    QTest::newRow("grey and alpha") << layout(2, 8, PHOTOMETRIC_MINISBLACK, 0) << QSize(64, 48) << CV_8UC4;
}

// A TIFF the check passes but OpenCV's decoder refuses or misreads (its
// strip past OpenCV's limits, samples of 4 or 12 bits, grey with alpha) is
// turned as any other page: its left half comes to the top, in the depth it
// was read in, with its alpha.
void TestBatchJobs::turnsOfTiffsOpenCvCannotRead()
{
    QFETCH(kvtest::TiffLayout, layout);
    QFETCH(QSize, size);
    QFETCH(int, type);
    const QString page = m_folder + "scan.tif";
    QVERIFY(kvtest::writeTiffLayout(page, layout, quint32(size.width()), quint32(size.height()), 0.25, 0.75));
    BatchReport report;
    const QString folder = turnedClockwise(page, &report);
    QVERIFY(!folder.isEmpty());
    QVERIFY2(report.skipped.isEmpty(), qPrintable(report.problemsText()));
    const cv::Mat turned = readBack(folder + "/scan.tif");
    QCOMPARE(turned.type(), type);
    QCOMPARE(QSize(turned.cols, turned.rows), size.transposed());
    // Red, or grey, as a fraction of white.
    const auto level = [&](int y) {
        const double white = turned.depth() == CV_16U ? 65535 : 255;
        cv::Mat values;
        turned(cv::Rect(turned.cols / 2, y, 1, 1)).convertTo(values, CV_64F);
        return values.at<double>(0, turned.channels() >= 3 ? 2 : 0) / white;
    };
    if (turned.channels() == 4) { // the alpha as written: opaque
        double least = 0;
        cv::Mat alpha;
        cv::extractChannel(turned, alpha, 3);
        cv::minMaxLoc(alpha, &least);
        QCOMPARE(least, turned.depth() == CV_16U ? 65535.0 : 255.0);
    }
    const double tolerance = layout.bits == 4 ? 0.04 : 0.01;
    QVERIFY2(std::abs(level(size.width() / 4) - 0.25) <= tolerance, qPrintable(QString::number(level(0))));
    QVERIFY2(std::abs(level(size.width() * 3 / 4) - 0.75) <= tolerance,
             qPrintable(QString::number(level(turned.rows - 1))));
}

void TestBatchJobs::tiffTurnsKeepEverySample_data()
{
    QTest::addColumn<kvtest::TiffLayout>("layout");
    QTest::addColumn<int>("orientation");
    for (const kvtest::NamedTiffLayout &row : kvtest::tiffSampleLayouts())
        QTest::newRow(row.name) << row.layout << int(row.orientation);
}

// A TIFF of known samples in each layout, turned 90 degrees clockwise by
// the rotate job, read back by libtiff on the test's side: every pixel
// shows what the page showed, turned; its depth is kept (1 bit for black
// and white, 8 bits up to 8, 16 from there on), its alpha is declared as
// alpha and nothing else is.
void TestBatchJobs::tiffTurnsKeepEverySample()
{
    QFETCH(kvtest::TiffLayout, layout);
    QFETCH(int, orientation);
    kvtest::TiffPicture source = kvtest::knownTiffPicture(layout, 41, 27);
    source.orientation = quint16(orientation);
    const QString page = m_folder + "scan.tif";
    QVERIFY(kvtest::writeTiffPicture(page, source));
    BatchReport report;
    const QString folder = turnedClockwise(page, &report);
    QVERIFY(!folder.isEmpty());
    QVERIFY2(report.skipped.isEmpty(), qPrintable(report.problemsText()));

    kvtest::TiffPicture turned;
    QVERIFY(kvtest::readTiffPicture(folder + "/scan.tif", &turned));
    const bool quarter = orientation >= ORIENTATION_LEFTTOP;
    const quint32 width = quarter ? source.height : source.width,
                  height = quarter ? source.width : source.height;
    const bool alpha =
        layout.samples > kvtest::tiffColours(layout) &&
        (layout.extraKind == EXTRASAMPLE_UNASSALPHA || layout.extraKind == EXTRASAMPLE_ASSOCALPHA);
    QCOMPARE(turned.orientation, quint16(ORIENTATION_TOPLEFT));
    QCOMPARE(turned.width, height);
    QCOMPARE(turned.height, width);
    const bool blackAndWhite = layout.bits == 1 && kvtest::tiffColours(layout) == 1 && layout.samples == 1 &&
                               layout.photometric != PHOTOMETRIC_PALETTE;
    QCOMPARE(int(turned.layout.bits), blackAndWhite                                                  ? 1
                                      : layout.bits > 8 && layout.photometric != PHOTOMETRIC_PALETTE ? 16
                                                                                                     : 8);
    QCOMPARE(int(turned.layout.format), SAMPLEFORMAT_UINT);
    if (alpha) {
        QCOMPARE(int(turned.extraKinds.size()), 1);
        QCOMPARE(int(turned.extraKinds[0]), EXTRASAMPLE_UNASSALPHA);
    } else {
        QVERIFY(turned.extraKinds.empty());
    }
    // One step of the depth written, and what 16 bits lose on the way to 8.
    const double step = 1.0 / ((1 << turned.layout.bits) - 1) + 1.0 / 65535 + 1e-9;
    kvtest::ShownPixels pixels;
    for (quint32 y = 0; y < turned.height; ++y) {
        for (quint32 x = 0; x < turned.width; ++x) {
            // Turned clockwise: its pixel x, y was the page's y, height - 1 - x as shown.
            quint32 sx = 0, sy = 0;
            kvtest::tiffStoredAt(source, y, height - 1 - x, &sx, &sy);
            pixels.compare("turned", x, y, kvtest::tiffShows(turned, x, y), kvtest::tiffShows(source, sx, sy),
                           step);
        }
    }
    QVERIFY2(pixels.differences().isEmpty(), qPrintable(pixels.differences()));
}

void TestBatchJobs::tiffTurnsKeepEveryCombination_data()
{
    QTest::addColumn<kvtest::TiffLayout>("layout");
    for (const kvtest::CrossedTiffLayout &row :
         kvtest::crossedTiffLayouts({PHOTOMETRIC_MINISBLACK, PHOTOMETRIC_MINISWHITE, PHOTOMETRIC_RGB,
                                     PHOTOMETRIC_PALETTE, PHOTOMETRIC_SEPARATED},
                                    {8, 16}))
        QTest::newRow(row.name.constData()) << row.layout;
}

// Every colour model crossed with every kind of extra sample, in one plane
// and in planes, at 8 and 16 bits, turned by the rotate job and read back
// by libtiff on the test's side: every pixel shows what it showed, turned,
// its alpha as alpha (a palette's alpha too, not an index). Inks in
// planes libtiff does not convert are named as a layout that cannot be
// read, and nothing is written for them.
void TestBatchJobs::tiffTurnsKeepEveryCombination()
{
    QFETCH(kvtest::TiffLayout, layout);
    const kvtest::TiffPicture source = kvtest::knownTiffPicture(layout, 41, 27);
    const QString page = m_folder + "scan.tif";
    QVERIFY(kvtest::writeTiffPicture(page, source));
    BatchReport report;
    const QString folder = turnedClockwise(page, &report);
    QVERIFY(!folder.isEmpty());
    const bool inkPlanes =
        layout.photometric == PHOTOMETRIC_SEPARATED && layout.planar == PLANARCONFIG_SEPARATE;
    if (inkPlanes && (layout.bits != 8 || layout.samples != 4)) {
        QCOMPARE(report.skipped.size(), 1);
        QCOMPARE(report.skipped.first().problem, BatchReport::Unsupported);
        QVERIFY(!QFileInfo::exists(folder + "/scan.tif"));
        return;
    }
    QVERIFY2(report.skipped.isEmpty(), qPrintable(report.problemsText()));
    kvtest::TiffPicture turned;
    QVERIFY(kvtest::readTiffPicture(folder + "/scan.tif", &turned));
    const bool alpha =
        layout.samples > kvtest::tiffColours(layout) &&
        (layout.extraKind == EXTRASAMPLE_UNASSALPHA || layout.extraKind == EXTRASAMPLE_ASSOCALPHA);
    QCOMPARE(turned.width, source.height);
    QCOMPARE(turned.height, source.width);
    QCOMPARE(int(turned.extraKinds.size()), alpha ? 1 : 0);
    if (alpha)
        QCOMPARE(int(turned.extraKinds[0]), EXTRASAMPLE_UNASSALPHA);
    // One step of the depth written, and what 16 bits lose on the way to 8;
    // colours a palette or inks give, stored multiplied by their alpha, are
    // taken out of it at 8 bits (the alpha too): a level over the alpha more.
    const double step = 1.0 / ((1 << turned.layout.bits) - 1) + 1.0 / 65535 + 1e-9;
    const bool computed =
        (layout.photometric == PHOTOMETRIC_PALETTE || layout.photometric == PHOTOMETRIC_SEPARATED) && alpha &&
        layout.extraKind == EXTRASAMPLE_ASSOCALPHA;
    kvtest::ShownPixels pixels;
    for (quint32 y = 0; y < turned.height; ++y)
        for (quint32 x = 0; x < turned.width; ++x) {
            const std::vector<double> want = kvtest::tiffShows(source, y, source.height - 1 - x);
            pixels.compare("turned", x, y, kvtest::tiffShows(turned, x, y), want,
                           step + (computed && want[3] > 0 ? 1.0 / (255 * want[3]) : 0));
        }
    QVERIFY2(pixels.differences().isEmpty(), qPrintable(pixels.differences()));
}

void TestBatchJobs::tiffsOfManyPagesAreLeftWhole_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("structure"); // tiffchains.h; empty: three pages of a known picture
    QTest::addColumn<QString>("reason");
    const QString leftAsItIs = "left as it is: this job changes single pages only";
    for (const char *job :
         {"rotate", "flip", "crop", "colour mode", "colour balance", "page format", "watermark"}) {
        QTest::addRow("%s, three pages", job) << job << ""
                                              << "it is a TIFF of 3 pages and is " + leftAsItIs;
        QTest::addRow("%s, broken after page 1", job)
            << job << "P | P P"
            << "the chain of its pages breaks off after page 1, so its later pages cannot be read, and it is " +
                   leftAsItIs;
        QTest::addRow("%s, broken after page 2 and a preview", job)
            << job << "P r P | P"
            << "the chain of its pages breaks off after page 2, so its later pages cannot be read, and it is " +
                   leftAsItIs;
        QTest::addRow("%s, two pages and a preview", job) << job << "r P P"
                                                          << "it is a TIFF of 2 pages and is " + leftAsItIs;
    }
}

// Every job that writes a page back is given a TIFF of several pages, or of
// a chain of pages that breaks off (its later pages are in the file, out of
// libtiff's reach), beside a plain page: the TIFF is named as left as it is
// and nothing is written for it, the plain page is done; the TIFF keeps its
// bytes.
void TestBatchJobs::tiffsOfManyPagesAreLeftWhole()
{
    QFETCH(QString, job);
    QFETCH(QString, structure);
    QFETCH(QString, reason);
    const QString document = m_folder + "fax.tif";
    if (structure.isEmpty())
        QVERIFY(
            kvtest::writeTiffPicture(document, kvtest::knownTiffPicture(kvtest::layout(1, 8), 40, 30), 3));
    else
        QVERIFY(kvtest::writeTiffChain(document, structure));
    const QByteArray before = fileBytes(document);
    const QString plain = m_folder + "plain.png";
    QVERIFY(markedPage().save(plain));
    const QList<QStringList> pages = singles({plain, document});
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    QString folder;
    if (job == "rotate" || job == "flip")
        folder = thread.setRotateJob(job == "rotate" ? 1 : 4, pages, 0);
    else if (job == "crop")
        folder = thread.setCropJob(1, {{QRect(1, 1, 1, 1)}, {QRect(1, 1, 1, 1)}}, pages);
    else if (job == "colour mode")
        folder = thread.setFilterJob(2, pages);
    else if (job == "colour balance")
        folder = thread.setParameterJob({2, 0, 0, 0, 0}, pages);
    else if (job == "page format")
        folder = thread.setFormatJob({"50", "50", "100", "white", "1", "1", "0"}, pages);
    else
        folder = thread.setWatermarkJob("KV", QFont(), Qt::red, 0, pages);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(reports.size(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QCOMPARE(report.problemsText(), "1 of 2 pages could not be processed:\nfax.tif - " + reason);
    QVERIFY(QFileInfo::exists(folder + "/plain.png"));
    QVERIFY(!QFileInfo::exists(folder + "/fax.tif"));
    QCOMPARE(thread.batchOutputs(), (QList<QStringList>{{folder + "/plain.png"}, {}}));
    QCOMPARE(fileBytes(document), before);
}

void TestBatchJobs::tiffCopiesAreNoPages_data()
{
    QTest::addColumn<QString>("job");
    QTest::addColumn<QString>("structure"); // tiffchains.h
    QTest::addColumn<QSize>("size");        // of the result of page 1 (64 x 40, grey 30)
    const QSize page = kvtest::chainPageSize(1);
    for (const char *structure : {"P r", "r P", "r r P r", "P s s", "m P"}) {
        QTest::addRow("rotate, %s", structure) << "rotate" << structure << page.transposed();
        QTest::addRow("flip, %s", structure) << "flip" << structure << page;
        QTest::addRow("crop, %s", structure) << "crop" << structure << page - QSize(2, 2);
        QTest::addRow("colour mode, %s", structure) << "colour mode" << structure << page;
    }
}

// A TIFF of one page among reduced-resolution copies and masks is a page
// like any other: every job takes its page, wherever the copies stand, and
// writes back one page of it, at the page's resolution (300 dpi; the
// copies' is 72).
void TestBatchJobs::tiffCopiesAreNoPages()
{
    QFETCH(QString, job);
    QFETCH(QString, structure);
    QFETCH(QSize, size);
    const QString document = m_folder + "scan.tif";
    QVERIFY(kvtest::writeTiffChain(document, structure));
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    QString folder;
    if (job == "rotate" || job == "flip")
        folder = thread.setRotateJob(job == "rotate" ? 1 : 4, singles({document}), 0);
    else if (job == "crop")
        folder = thread.setCropJob(1, {{QRect(1, 1, 1, 1)}}, singles({document}));
    else
        folder = thread.setFilterJob(2, singles({document}));
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().first().value<BatchReport>().problemsText(), QString());
    const QString result = folder + "/scan.tif";
    const QString info = kvtest::runTool("tiffinfo", {result});
    QCOMPARE(info.count("TIFF Directory"), 1);
    QVERIFY2(info.contains("Resolution: 300, 300 pixels/inch"), qPrintable(info));
    const cv::Mat written = cv::imread(QFile::encodeName(result).toStdString(), cv::IMREAD_GRAYSCALE);
    QCOMPARE(QSize(written.cols, written.rows), size);
    QCOMPARE(int(written.at<uchar>(written.rows / 2, written.cols / 2)), kvtest::chainPageGrey(1));
}

void TestBatchJobs::oversizedPagesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("job");
    for (const kvtest::TileBomb &bomb : kvtest::tileBombs()) {
        for (const char *job : {"rotate", "colour mode"})
            QTest::addRow("%s, %s", bomb.name, job) << bomb.bytes << bomb.name << bomb.refused << job;
    }
}

// Files of a few kilobytes that claim a tile of hundreds of megabytes: the
// page job asks the picture check before any decoder, leaves the page out
// and names it, and the process never grows by 400 MB.
void TestBatchJobs::oversizedPagesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QFETCH(QSize, size);
    QFETCH(QString, job);
    const QString page = m_folder + name;
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
    const QString folder = job == "rotate" ? thread.setRotateJob(1, singles({page}), 0)
                                           : thread.setFilterJob(0, singles({page}));
    QVERIFY(pipelinerig::drain(thread));
    const kvtest::MemoryGrowth grown = kvtest::growthSince(before);
    QVERIFY2(
        grown.resident < 400 * 1024 && grown.addressSpace < 400 * 1024,
        qPrintable(
            QString("%1 KiB resident, %2 KiB address space").arg(grown.resident).arg(grown.addressSpace)));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    QCOMPARE(reports.size(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QCOMPARE(report.skipped.size(), 1);
    QCOMPARE(report.skipped.first().page, page);
    // The picture is small; its one tile is what is too large.
    QCOMPARE(report.skipped.first().problem, BatchReport::TooLargeBlocks);
    QVERIFY2(
        report.problemsText().contains(
            QString("%1 - the picture (64 x 64 pixels) is stored in blocks too large to read: %2 x %3 pixels")
                .arg(name)
                .arg(size.width())
                .arg(size.height())),
        qPrintable(report.problemsText()));
}

void TestBatchJobs::colourParametersAreTheDirectCalls()
{
    IImageTansformThread thread(nullptr, nullptr);
    const QList<int> parameters{3, -4, 5, 2, -6}; // exposure, hue, saturation, contrast, sharpness
    const QString folder = thread.setParameterJob(parameters, singles({m_document}));
    QVERIFY(pipelinerig::drain(thread));
    cv::Mat expected = cv::imread(m_document.toStdString());
    expected = IOpencvApi::cvBrightnessContrast(expected, 2, 3);
    expected = IOpencvApi::cvSharpen(expected, -6);
    expected = IOpencvApi::cvHueSaturationLightness(expected, -4, 5, 0);
    std::vector<uchar> bytes;
    cv::imencode(".jpg", expected, bytes, imageWriteParams());
    patchJfifDensity(bytes, g_dpiValue, g_dpiValue);
    QFile file(folder + "/document.jpg");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())));
}

void TestBatchJobs::unifiedPageFormat()
{
    QImage picture(1000, 500, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    const QString path = m_folder + "wide.png";
    QVERIFY(picture.save(path));
    IImageTansformThread thread(nullptr, nullptr);
    // A4 at 300 dpi, white, centred both ways, no change of size.
    const QString folder = thread.setFormatJob({"210", "297", "300", "#ffffff", "1", "1", "0"},
                                               singles({path, m_folder + "gone.png"}));
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{"wide.png"});
    const QImage page(folder + "/wide.png");
    QCOMPARE(page.size(), QSize(2480, 3507));
    QCOMPARE(page.dotsPerMeterX(), 11811);
    QCOMPARE(page.dotsPerMeterY(), 11811);
    QCOMPARE(page.pixelColor(740, 1503), QColor(Qt::blue));
    QCOMPARE(page.pixelColor(1739, 2002), QColor(Qt::blue));
    QCOMPARE(page.pixelColor(739, 1503), QColor(Qt::white));
    QCOMPARE(page.pixelColor(740, 1502), QColor(Qt::white));
    QCOMPARE(page.pixelColor(1740, 2003), QColor(Qt::white));
}

void TestBatchJobs::unifiedPageFormatRefusesNoNumbers()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    const QString folder = thread.setFormatJob({"A4", "297", "0", "white", "1", "1", "0"}, singles({m_page}));
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList());
    QVERIFY(kvtest::logHas("page format refused"));
    QCOMPARE(progress(recorder).last(), 100);
}

void TestBatchJobs::renaming()
{
    const QString target =
        m_folders.root() + "/renamed-" + QString::number(QDateTime::currentMSecsSinceEpoch());
    QDir().mkpath(target);
    QFile taken(target + "/doc005.png");
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.write("old");
    taken.close();
    const QString left = m_folder + "b-l.jpg", right = m_folder + "b-r.jpg";
    QFile::copy(m_document, left);
    QFile::copy(m_page, right);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    const QString folder =
        thread.setRenameJob({"doc", "3", "1", "2", target}, {{m_page}, {left, right}, {m_page}});
    QCOMPARE(folder, QString());
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(QDir(target).entryList(QDir::Files),
             (QStringList{"doc001.png", "doc003-l.jpg", "doc003-r.jpg", "doc005.png"}));
    QFile kept(target + "/doc005.png");
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
    QVERIFY(kvtest::logHas("rename copy error:"));
    QCOMPARE(progress(recorder), (QList<int>{1, 33, 66, 100}));
    QCOMPARE(thread.batchFolder(), QString());
    // The copies are the pages themselves, not re-encoded.
    QFile copy(target + "/doc003-l.jpg"), original(m_document);
    QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QVERIFY(copy.readAll() == original.readAll());
}

void TestBatchJobs::watermarkCorners_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QRect>("where");
    QTest::newRow("centre") << 0 << QRect(100, 75, 200, 150);
    QTest::newRow("bottom left") << 1 << QRect(0, 150, 200, 150);
    QTest::newRow("bottom right") << 2 << QRect(200, 150, 200, 150);
    QTest::newRow("top left") << 3 << QRect(0, 0, 200, 150);
    QTest::newRow("top right") << 4 << QRect(200, 0, 200, 150);
}

void TestBatchJobs::watermarkCorners()
{
    QFETCH(int, position);
    QFETCH(QRect, where);
    QImage plain(400, 300, QImage::Format_RGB32);
    plain.fill(Qt::white);
    const QString path = m_folder + "plain.png";
    QVERIFY(plain.save(path));
    IImageTansformThread thread(nullptr, nullptr);
    const QString folder =
        thread.setWatermarkJob("KV", QFont("Liberation Sans", 24), Qt::green, position, singles({path}));
    QVERIFY(pipelinerig::drain(thread));
    const QImage result(folder + "/plain.png");
    QRect inked;
    for (int y = 0; y < result.height(); ++y)
        for (int x = 0; x < result.width(); ++x)
            if (result.pixelColor(x, y) != QColor(Qt::white))
                inked |= QRect(x, y, 1, 1);
    QVERIFY(!inked.isNull());
    QVERIFY(where.contains(inked));
}

void TestBatchJobs::sameNameFromTwoFolders()
{
    const QString other = m_folder + "other/";
    QDir().mkpath(other);
    QFile::copy(m_document, other + "marked.png"); // same name, another picture
    IImageTansformThread thread(nullptr, nullptr);
    const QString folder = thread.setFilterJob(2, {{m_page}, {other + "marked.png"}});
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(thread.batchOutputs(),
             (QList<QStringList>{{folder + "/marked.png"}, {folder + "/marked(1).png"}}));
    QCOMPARE(readBack(folder + "/marked.png").cols, 400);
    QCOMPARE(readBack(folder + "/marked(1).png").cols, 600);
}

void TestBatchJobs::outputFolderNumbers()
{
    IImageTansformThread thread(nullptr, nullptr);
    thread.stopBatchDocument(); // no folder set: nothing changes
    const QString day = cacheFolder() + QDate::currentDate().toString("/yyyy-MM-dd");
    QDir(cacheFolder()).removeRecursively();
    QCOMPARE(IImageTansformThread::batchOutputFolder(), day + "-batch1");
    QCOMPARE(IImageTansformThread::batchOutputFolder(), day + "-batch2");
    QCOMPARE(IImageTansformThread::batchOutputFolder(), day + "-batch3");
    QCOMPARE(thread.setFilterJob(0, singles({m_page})), day + "-batch4");
    QVERIFY(pipelinerig::drain(thread));
    // A stop after the job discards its results and every earlier batch.
    thread.stopBatchDocument();
    QVERIFY(!QFileInfo::exists(cacheFolder()));
    QCOMPARE(thread.batchFolder(), QString());
    QCOMPARE(thread.batchOutputs(), QList<QStringList>());
    QCOMPARE(IImageTansformThread::batchOutputFolder(), day + "-batch1");
}

void TestBatchJobs::stopAfterTheFirstOfFourEntries()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    // The stop comes as the first entry is reported done.
    connect(
        &thread, &IImageTansformThread::sgScheduleValue, &thread,
        [&thread](int value) {
            if (value == 25)
                thread.stopBatchDocument();
        },
        Qt::DirectConnection);
    const QString folder = thread.setFilterJob(2, singles({m_page, m_document, m_page, m_document}));
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder), (QList<int>{1, 25, 0}));
    QVERIFY(!QFileInfo::exists(cacheFolder()));
    QCOMPARE(thread.batchFolder(), QString());
    // Nothing starts again in a later cycle.
    thread.addVisualizerData(VisualizerData());
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder), (QList<int>{1, 25, 0}));
    QVERIFY(!QFileInfo::exists(folder));
}

void TestBatchJobs::stopRemovesOnlyTheCache()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    const QString outside = m_folder + "kept/";
    QDir().mkpath(outside);
    QFile sentinel(data + "/sentinel.txt"), target(outside + "target.txt");
    QVERIFY(sentinel.open(QIODevice::WriteOnly) && target.open(QIODevice::WriteOnly));
    sentinel.close();
    target.close();
    IImageTansformThread thread(nullptr, nullptr);
    const QString folder = thread.setFilterJob(0, singles({m_page}));
    QVERIFY(pipelinerig::drain(thread));
    QVERIFY(QFile::link(outside, folder + "/link"));
    QVERIFY(QFile::link(outside + "target.txt", folder + "/file-link"));
    thread.stopBatchDocument();
    QVERIFY(!QFileInfo::exists(cacheFolder()));
    QVERIFY(QFile::exists(data + "/sentinel.txt"));
    QVERIFY(QFile::exists(outside + "target.txt"));
}

void TestBatchJobs::stopWithAPendingJobWritesNothing()
{
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    // The thread is held inside a visualizer job; the page job waits behind it.
    QSemaphore inside, release;
    connect(
        &thread, &IImageTansformThread::sgVisualizerImage, &thread,
        [&] {
            inside.release();
            release.acquire();
        },
        Qt::DirectConnection);
    VisualizerData capture;
    capture.image = QImage(10, 10, QImage::Format_RGB32);
    capture.save = false;
    thread.addVisualizerData(capture);
    QVERIFY(inside.tryAcquire(1, 15000));
    const QString folder = thread.setFilterJob(0, singles({m_page}));
    QVERIFY(QFileInfo::exists(folder));
    thread.stopBatchDocument();
    release.release();
    QVERIFY(pipelinerig::drain(thread));
    QVERIFY(!QFileInfo::exists(folder));
    QVERIFY(!QFileInfo::exists(cacheFolder()));
    QCOMPARE(progress(recorder), QList<int>());
    QCOMPARE(pipelinerig::filesIn(m_folder), QStringList());
    QCOMPARE(QDir("/").entryList({"marked.png"}, QDir::Files), QStringList());
}

QTEST_MAIN(TestBatchJobs)
#include "tst_batchjobs.moc"
