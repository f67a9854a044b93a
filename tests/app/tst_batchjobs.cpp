#include <QtTest>

#include <QDate>
#include <QPainter>
#include <QSemaphore>
#include <QStandardPaths>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "iimagefile.h"
#include "iimagetansformthread.h"
#include "kvscene.h"
#include "logcollector.h"
#include "opencv/iopencvapi.h"
#include "pipelinerig.h"

using pipelinerig::Recorder;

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
    // One result per page, named after it; the second page of one name gets (1).
    const QList<QStringList> outputs = thread.batchOutputs();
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
    QTest::newRow("no margin record")
        << 1 << QList<QList<QRect>>() << QSize(400, 300) << QPoint(0, 0) << false;
    QTest::newRow("other method") << 7 << margins << QSize(400, 300) << QPoint(0, 0) << false;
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
    const QString folder = thread.setCropJob(1, {{QRect(0, 0, 0, 0)}}, singles({path}));
    QVERIFY(pipelinerig::drain(thread));
    const QImage result(folder + "/layout.png");
    QCOMPARE(result.size(), QSize(400, 300));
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
    const QString folder = thread.setFilterJob(0, {{m_page}, {other + "marked.png"}});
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
