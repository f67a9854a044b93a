/*
 * Checks saved and transformed pictures by reading results back through something other than the
 * code that made them: libtiff, the tiffinfo tool, OpenCV's own encoder and rotation, or the raw
 * bytes. Each data row gets a fresh folder from init(), so a listing of it shows just what that
 * row wrote, leftovers included. JPEG quality and resolution come from globals that stay set from
 * one test to the next, so a test that expects a certain value sets it first. SaveMat() is called
 * directly on the test thread; the worker loop is not started.
 */
#include <QtTest>

#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include "iglobals.h"
#include "iimagefile.h"
#include "filesizelimit.h"
#include "iimagetansformthread.h"
#include "pipelinerig.h"

namespace {

// Noise hardly compresses, so the encoded file stays large, which the file size limit case needs.
// The upper bound of randu is exclusive, giving values 0 to 255.
cv::Mat noisyPage(int channels = 3, cv::Size size = cv::Size(320, 240))
{
    cv::Mat page(size, CV_8UC(channels));
    cv::randu(page, 0, 256);
    return page;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A picture of format whose top row holds every kind of value its layout
// has: a ramp, colours apart, alpha from none to full.
QImage rampPicture(QImage::Format format)
{
    // Painted at 16 bits a channel so that deep formats get values 8 bits could not hold. In the
    // top row red climbs from 0 to 1771 * 36 = 63756 while green falls from 65535 to 1779, with no
    // overflow. The width of 37 is no multiple of 8, so a 1-bit row ends inside its fifth byte.
    QImage picture(37, 5, QImage::Format_RGBA64);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y,
                                  QColor::fromRgba64(quint16(1771 * x), quint16(65535 - 1771 * x),
                                                     quint16(900 * y + 7),
                                                     quint16(x < 12   ? 0
                                                             : x < 24 ? 32768
                                                                      : 65535)));
    // Set pixel by pixel, because converting the ramp to one bit would dither it into a pattern
    // the test could not predict. Index 1 is black and marks columns 0, 3, 6 and so on of the top
    // row; the rest is white.
    if (format == QImage::Format_Mono) {
        QImage mono(37, 5, QImage::Format_Mono);
        mono.fill(0);
        mono.setColor(0, qRgb(255, 255, 255));
        mono.setColor(1, qRgb(0, 0, 0));
        for (int x = 0; x < 37; x += 3)
            mono.setPixel(x, 0, 1);
        return mono;
    }
    return picture.convertToFormat(format);
}

// Encodes in memory and returns a copy, as the vector dies with the call. The extension needs its
// leading dot.
QByteArray encoded(const cv::Mat &image, const char *extension, const std::vector<int> &params)
{
    std::vector<uchar> bytes;
    cv::imencode(extension, image, bytes, params);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

} // namespace

class TestImageWriting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void jpegQualityAndDensity_data();
    void jpegQualityAndDensity();
    void tiffResolution();
    void pngInAJpgFolderIsNotPatched();
    void densityPatchOnlyOnJfifFiles();
    void failedWritesAreReported_data();
    void failedWritesAreReported();
    void rotation_data();
    void rotation();
    void quarterTurnsOfEveryLayout_data();
    void quarterTurnsOfEveryLayout();
    void watermarkPositions_data();
    void watermarkPositions();
    void picturesSaveAsTiff_data();
    void picturesSaveAsTiff();

private:
    pipelinerig::PhotoFolders m_folders;
    QString m_folder;
};

void TestImageWriting::initTestCase()
{
    QVERIFY(m_folders.isValid());
}

void TestImageWriting::init()
{
    // QtTest calls this before every data row, not just every test function. File names are
    // appended directly, so the path has to end in a slash.
    m_folder = m_folders.next();
}

void TestImageWriting::picturesSaveAsTiff_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("samples");
    QTest::addColumn<bool>("alpha");
    // RGB32 stores four bytes a pixel, but the fourth carries no alpha, so three samples are
    // expected.
    QTest::newRow("colour") << int(QImage::Format_RGB32) << 8 << 3 << false;
    QTest::newRow("colour with alpha") << int(QImage::Format_ARGB32) << 8 << 4 << true;
    // Alpha is expected to be declared unassociated here too, so the colours must be divided by
    // alpha again before they are written.
    QTest::newRow("premultiplied alpha") << int(QImage::Format_ARGB32_Premultiplied) << 8 << 4 << true;
    QTest::newRow("grey") << int(QImage::Format_Grayscale8) << 8 << 1 << false;
    QTest::newRow("grey of 16 bits") << int(QImage::Format_Grayscale16) << 16 << 1 << false;
    QTest::newRow("colour of 16 bits with alpha") << int(QImage::Format_RGBA64) << 16 << 4 << true;
    QTest::newRow("1-bit black and white") << int(QImage::Format_Mono) << 1 << 1 << false;
}

// The photo format "tiff" saves any picture (Qt has no TIFF writer here) in
// its own depth and alpha, at its own resolution, as libtiff reads it.
void TestImageWriting::picturesSaveAsTiff()
{
    QFETCH(int, format);
    QFETCH(int, bits);
    QFETCH(int, samples);
    QFETCH(bool, alpha);
    QImage picture = rampPicture(QImage::Format(format));
    // 11811 * 0.0254 is 299.9994 and 5906 * 0.0254 is 150.01, hence the rounding in the checks.
    // Two different values would show the axes swapped.
    picture.setDotsPerMeterX(11811); // 300 dpi
    picture.setDotsPerMeterY(5906);  // 150 dpi
    const QString path = m_folder + "picture.tiff";
    QString error;
    QVERIFY2(saveImageFile(picture, path, &error), qPrintable(error));
    TIFF *tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
    QVERIFY(tiff);
    uint16_t bitsPerSample = 0, samplesPerPixel = 0, extraCount = 0, compression = 0, unit = 0;
    uint16_t *extra = nullptr;
    // TIFFGetField leaves its target alone when the tag is absent, so a missing resolution shows
    // up as 0.
    float x = 0, y = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &bitsPerSample);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &samplesPerPixel);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x);
    TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y);
    // The extra samples array belongs to the open TIFF handle, so it is evaluated before
    // TIFFClose().
    const bool declaredAlpha = extraCount == 1 && extra[0] == EXTRASAMPLE_UNASSALPHA;
    std::vector<uchar> row(size_t(TIFFScanlineSize(tiff)));
    // The result is kept and checked only after the close, because a failing QVERIFY returns from
    // the function at once and would leave the handle open.
    const bool read = TIFFReadScanline(tiff, row.data(), 0, 0) >= 0;
    TIFFClose(tiff);
    QVERIFY(read);
    QCOMPARE(int(bitsPerSample), bits);
    QCOMPARE(int(samplesPerPixel), samples);
    QCOMPARE(declaredAlpha, alpha);
    QCOMPARE(int(unit), RESUNIT_INCH);
    QCOMPARE(qRound(x), 300);
    QCOMPARE(qRound(y), 150);
    if (bits == 1) {
        // Bits are packed from the highest down: pixel 9 is in byte 1 under the mask 0x40. With
        // min-is-white a set bit means black, so pixels 0, 3, 6 and so on must be set.
        QCOMPARE(int(compression), COMPRESSION_CCITTFAX4);
        // Every third pixel black: a set bit (min-is-white).
        for (int i = 0; i < 37; ++i)
            QCOMPARE(bool(row[size_t(i / 8)] & (0x80 >> (i % 8))), i % 3 == 0);
        return;
    }
    // The top row's samples as the picture holds them, alpha straight.
    const QImage straight =
        picture.convertToFormat(bits == 16 ? QImage::Format_RGBA64 : QImage::Format_ARGB32);
    for (int i = 0; i < 37; ++i) {
        const QRgba64 pixel = straight.pixelColor(i, 0).rgba64();
        QList<int> want;
        // QRgba64 holds 16 bits a channel, and an 8-bit value v is widened to v * 257. Shifting by
        // 8 gives it back: 0xAB becomes 0xABAB and then 0xAB again.
        const auto sample = [&](quint16 value) { return bits == 16 ? int(value) : int(value >> 8); };
        if (samples == 1)
            want << sample(pixel.red()); // grey: the three alike
        else
            want << sample(pixel.red()) << sample(pixel.green()) << sample(pixel.blue());
        if (alpha)
            want << sample(pixel.alpha());
        // Alpha must match within the same tolerance as colour: 2 for premultiplied pictures,
        // otherwise 0. Where alpha is 0, as in the first 12 pixels, the colour samples are not
        // compared, since nothing of them is visible.
        for (int c = 0; c < want.size(); ++c) {
            // Samples lie interleaved: sample 2 of pixel 5 in a four-sample row is at 5 * 4 + 2 =
            // 22. The index counts samples, not bytes, so it serves both depths.
            const size_t at = size_t(i * samples + c);
            // libtiff hands 16-bit samples over in the machine's byte order, so the row can be
            // read as quint16 directly.
            const int got = bits == 16 ? reinterpret_cast<const quint16 *>(row.data())[at] : row[at];
            // A premultiplied pixel loses precision in its colour where
            // alpha is low.
            QVERIFY2(
                qAbs(got - want[c]) <= (format == QImage::Format_ARGB32_Premultiplied ? 2 : 0) ||
                    (alpha && c < 3 && pixel.alpha() == 0),
                qPrintable(QString("pixel %1 sample %2: %3, not %4").arg(i).arg(c).arg(got).arg(want[c])));
        }
    }
}

// clang-format off
void TestImageWriting::jpegQualityAndDensity_data()
{
    QTest::addColumn<int>("setting");
    // The expected qualities fit 40 + 0.6 * setting, rounded up: 50 gives 70, 30 gives 58, and 99
    // gives 99.4 and therefore 100.
    QTest::addColumn<int>("quality");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("channels");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("cut"); // cut out of a larger picture, its rows apart
    // 1237 and 901 are not multiples of 8, so the JPEG blocks at the right and bottom edges are
    // only partly filled.
    const QSize small(320, 240), odd(1237, 901);
    QTest::newRow("0") << 0 << 40 << 275 << "a.jpg" << 3 << small << false;
    QTest::newRow("50") << 50 << 70 << 300 << "a.jpeg" << 3 << small << false;
    QTest::newRow("99") << 99 << 100 << 600 << "A.JPG" << 3 << small << false;
    QTest::newRow("100") << 100 << 100 << 72 << "a.jpg" << 3 << small << false;
    QTest::newRow("grey") << 100 << 100 << 300 << "a.jpg" << 1 << small << false;
    QTest::newRow("alpha") << 80 << 88 << 300 << "a.jpg" << 4 << small << false;
    QTest::newRow("odd size, several pieces") << 100 << 100 << 300 << "a.jpg" << 3 << odd << false;
    QTest::newRow("grey, odd size") << 30 << 58 << 150 << "a.jpg" << 1 << odd << false;
    QTest::newRow("cut out of a larger picture") << 100 << 100 << 300 << "a.jpg" << 3 << odd << true;
}
// clang-format on

void TestImageWriting::jpegQualityAndDensity()
{
    QFETCH(int, setting);
    QFETCH(int, quality);
    QFETCH(int, dpi);
    QFETCH(QString, name);
    QFETCH(int, channels);
    QFETCH(QSize, size);
    QFETCH(bool, cut);
    g_mjpgCompres = setting;
    g_dpiValue = dpi;
    const std::vector<int> params = imageWriteParams();
    // The vector is compared as a whole, so the order of the pairs counts too. The inner
    // parentheses keep the macro from splitting the braces at their commas.
    QCOMPARE(params, (std::vector<int>{cv::IMWRITE_TIFF_XDPI, dpi, cv::IMWRITE_TIFF_YDPI, dpi,
                                       cv::IMWRITE_JPEG_QUALITY, quality}));

    const cv::Size pageSize(size.width(), size.height());
    const cv::Mat whole = noisyPage(channels, cut ? pageSize + cv::Size(40, 8) : pageSize);
    // The cut page shares the larger picture's memory, so its rows are not contiguous: for 1237
    // columns a row has 3711 bytes, but the next one starts 3831 bytes on. A writer that ignores
    // the step would shear the picture.
    const cv::Mat page = cut ? whole(cv::Rect(cv::Point(21, 5), pageSize)) : whole;
    const QString path = m_folder + name;
    IImageTansformThread thread(nullptr, nullptr);
    QVERIFY(thread.SaveMat(page, path, WatermarkData(), QString()));
    const QByteArray file = content(path);
    // The encoder's own bytes at that quality, with only the density changed.
    QByteArray expected = encoded(page, ".jpg", {cv::IMWRITE_JPEG_QUALITY, quality});
    QCOMPARE(file.size(), expected.size());
    // In a JFIF header byte 13 is the density unit, and bytes 14 to 17 hold the horizontal and
    // vertical density, high byte first. 300 is stored as 1 and 44.
    QCOMPARE(int(uchar(file[13])), 1); // dots per inch
    QCOMPARE((uchar(file[14]) << 8) | uchar(file[15]), dpi);
    QCOMPARE((uchar(file[16]) << 8) | uchar(file[17]), dpi);
    // The five density bytes, already checked above, are copied into the expected data, so the
    // comparison below covers every other byte of the file.
    expected.replace(13, 5, file.mid(13, 5));
    QVERIFY(file == expected);
    const cv::Mat decoded = cv::imread(path.toStdString(), cv::IMREAD_UNCHANGED);
    QCOMPARE(decoded.cols, page.cols);
    QCOMPARE(decoded.rows, page.rows);
    // JPEG has no alpha here: a four-channel page comes back with three channels, a grey one with
    // one.
    QCOMPARE(decoded.channels(), channels == 1 ? 1 : 3);
    QCOMPARE(pipelinerig::filesIn(m_folder), QStringList{name}); // no temporary file left
}

void TestImageWriting::tiffResolution()
{
    g_dpiValue = 300;
    const QString path = m_folder + "page.tif";
    IImageTansformThread thread(nullptr, nullptr);
    QVERIFY(thread.SaveMat(noisyPage(1), path, WatermarkData(), QString()));
    TIFF *tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
    QVERIFY(tiff);
    float x = 0, y = 0;
    uint16_t unit = 0;
    uint32_t width = 0;
    QVERIFY(TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &x));
    QVERIFY(TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &y));
    // The defaulted getter reports inches even when the file has no unit tag, so this passes with
    // the tag or without it.
    TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFClose(tiff);
    QCOMPARE(x, 300.0f);
    QCOMPARE(y, 300.0f);
    QCOMPARE(int(unit), RESUNIT_INCH);
    QCOMPARE(int(width), 320);
    // And tiffinfo reads it as well (no unit tag: inch by default).
    QProcess info;
    // Needs tiffinfo on the search path; if it cannot be started, waitForFinished() returns false
    // and the test fails.
    info.start("tiffinfo", {path});
    QVERIFY(info.waitForFinished(30000));
    QCOMPARE(info.exitCode(), 0);
    QVERIFY(QString(info.readAllStandardOutput()).contains("Resolution: 300, 300"));
}

void TestImageWriting::pngInAJpgFolderIsNotPatched()
{
    // The folder's name ends like a JPEG file, so code that searched the whole path for the suffix
    // would take the PNG inside for a JPEG. The saved bytes must equal the plain encoder output.
    const QString folder = m_folder + "jpgs.JPG/";
    QDir().mkpath(folder);
    const cv::Mat page = noisyPage(4);
    IImageTansformThread thread(nullptr, nullptr);
    QVERIFY(thread.SaveMat(page, folder + "p.png", WatermarkData(), QString()));
    QVERIFY(content(folder + "p.png") == encoded(page, ".png", imageWriteParams()));
}

void TestImageWriting::densityPatchOnlyOnJfifFiles()
{
    const QString jpeg = m_folder + "a.jpg";
    const QString fake = m_folder + "b.jpg";
    const QString png = m_folder + "c.png";
    QVERIFY(cv::imwrite(jpeg.toStdString(), noisyPage()));
    // A real JPEG under a .png name: the patch must refuse it by its name, although the header
    // would fit.
    QFile::copy(jpeg, png);
    QFile file(fake);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The opposite case, a .jpg name without a JFIF header. 64 bytes reach past the density fields
    // at 13 to 17, so being too short cannot be the reason for the refusal.
    file.write(QByteArray(64, 'x'));
    file.close();

    QVERIFY(patchJfifDensity(jpeg, 150, 151));
    const QByteArray patched = content(jpeg);
    // Unit 1, then 150 as 0x0096 and 151 as 0x0097; the differing values prove that the horizontal
    // density comes first.
    QCOMPARE(patched.mid(13, 5), QByteArray::fromHex("0100960097"));
    QVERIFY(!patchJfifDensity(fake, 150, 150));
    QCOMPARE(content(fake), QByteArray(64, 'x'));
    const QByteArray before = content(png);
    QVERIFY(!patchJfifDensity(png, 150, 150));
    QVERIFY(content(png) == before);
    QVERIFY(!patchJfifDensity(m_folder + "missing.jpg", 150, 150));
}

void TestImageWriting::failedWritesAreReported_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only folder") << "readonly";
    QTest::newRow("folder is a file") << "file";
    QTest::newRow("file size limit") << "fsize";
    QTest::newRow("unknown format") << "format";
}

// Whatever makes the write fail, SaveMat() must return false, report exactly one NotSaved error
// with the task's id, and leave nothing behind in the folder.
void TestImageWriting::failedWritesAreReported()
{
    QFETCH(QString, how);
    QString folder = m_folder + "target/";
    QDir().mkpath(folder);
    QString name = "page.jpg";
    if (how == "readonly") {
        if (geteuid() == 0)
            QSKIP("root writes into read-only folders");
        // Without write permission no file, temporary or final, can be created inside. Root is not
        // bound by it, hence the skip.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    } else if (how == "file") {
        QFile blocker(m_folder + "blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        // The path now leads through a plain file, so nothing can be opened below it.
        folder = m_folder + "blocker/";
    } else if (how == "format") {
        name = "page.notaformat";
    }

    IImageTansformThread thread(nullptr, nullptr);
    pipelinerig::Recorder recorder(&thread);
    bool written = true;
    {
        // The limit object lives only in this block, so it is gone before the checks run. An 800 x
        // 600 page of noise is far bigger than 4096 bytes even as a JPEG, so the write breaks off
        // partway.
        std::unique_ptr<kvtest::FileSizeLimit> limit;
        if (how == "fsize")
            limit = std::make_unique<kvtest::FileSizeLimit>(4096);
        written = thread.SaveMat(noisyPage(3, cv::Size(800, 600)), folder + name, WatermarkData(), "{task}");
    }
    QVERIFY(!written);
    // Lets events queued for this thread be delivered before the recorder is read.
    QCoreApplication::processEvents();
    QCOMPARE(recorder.kinds(), QStringList{"Error"});
    QCOMPARE(recorder.events.first().code(), int(IImageTansformThread::NotSaved));
    // value(1) gives an empty QVariant when there is no second argument, so the comparison fails
    // cleanly and does not run past the list.
    QCOMPARE(recorder.events.first().args.value(1).toString(), QString("{task}"));
    if (QFileInfo(folder).isDir())
        QCOMPARE(pipelinerig::filesIn(folder), QStringList()); // no partial file, no temporary file
    // Gives the owner write permission back, without which the folder's contents could not be
    // removed.
    QFile::setPermissions(m_folder + "target/",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TestImageWriting::rotation_data()
{
    QTest::addColumn<double>("angle");
    QTest::addColumn<QSize>("size");
    QTest::newRow("90") << 90.0 << QSize(300, 400);
    QTest::newRow("-90") << -90.0 << QSize(300, 400);
    QTest::newRow("180") << 180.0 << QSize(400, 300);
    // The bounding box of the turned page, cut to whole pixels: 346.41 + 150 gives 496 wide, and
    // 259.81 + 200 gives 459 high.
    QTest::newRow("30") << 30.0
                        << QSize(int(400 * std::cos(pi / 6) + 300 * 0.5),
                                 int(300 * std::cos(pi / 6) + 400 * 0.5));
}

void TestImageWriting::rotation()
{
    QFETCH(double, angle);
    QFETCH(QSize, size);
    // Dark picture with a bright mark in its top-left corner.
    cv::Mat image(300, 400, CV_8UC3, cv::Scalar(20, 20, 20));
    // Red in OpenCV's BGR order, 40 wide and 30 high, so that its place after the turn tells the
    // direction.
    image(cv::Rect(0, 0, 40, 30)).setTo(cv::Scalar(0, 0, 255));
    const cv::Mat turned = rotateMat(image, angle);
    QCOMPARE(QSize(turned.cols, turned.rows), size);
    const cv::Vec3b corner = turned.at<cv::Vec3b>(0, 0);
    if (angle == 30.0) {
        QCOMPARE(corner, cv::Vec3b(255, 255, 255)); // uncovered corners are white
        return;
    }
    // A clockwise turn takes the top-left corner to the top right.
    const cv::Point mark = angle == 90.0    ? cv::Point(turned.cols - 10, 10)
                           : angle == -90.0 ? cv::Point(10, turned.rows - 10)
                                            : cv::Point(turned.cols - 10, turned.rows - 10);
    // The point lies 10 pixels in from the expected corner. After 90 degrees the page is 300 wide
    // and the mark fills columns 270 to 299, so (290, 10) hits it; a turn the other way would show
    // dark there.
    QCOMPARE(turned.at<cv::Vec3b>(mark), cv::Vec3b(0, 0, 255));
}

void TestImageWriting::quarterTurnsOfEveryLayout_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("depth");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("angle");
    // From a pixel to sides past the 32767 a map of short coordinates holds.
    const QSize sizes[] = {QSize(1, 1),      QSize(1, 3),     QSize(5, 1),     QSize(7, 4),
                           QSize(32766, 3),  QSize(3, 32766), QSize(32767, 2), QSize(2, 32767),
                           QSize(33000, 40), QSize(40, 33000)};
    const int depths[] = {CV_8U, CV_16U, CV_32F};
    const char *depthNames[] = {"8-bit", "16-bit", "floating-point"};
    // Ten sizes, three depths, four channel counts and five angles make 600 rows. 450 and -630 are
    // the same turn as 90, and 270 the same as -90, so angles outside one turn are covered as
    // well.
    for (const QSize &size : sizes)
        for (int d = 0; d < 3; ++d)
            for (int channels = 1; channels <= 4; ++channels)
                for (const double angle : {90.0, -90.0, 270.0, 450.0, -630.0})
                    QTest::addRow("%d x %d, %s, %d channels, %g degrees", size.width(), size.height(),
                                  depthNames[d], channels, angle)
                        << size << depths[d] << channels << angle;
}

// A turn by a quarter (or three) takes each pixel whole to where
// cv::rotate takes it, whatever the page's size, depth and channels.
void TestImageWriting::quarterTurnsOfEveryLayout()
{
    QFETCH(QSize, size);
    QFETCH(int, depth);
    QFETCH(int, channels);
    QFETCH(double, angle);
    cv::Mat page(size.height(), size.width(), CV_MAKETYPE(depth, channels));
    cv::randu(page, cv::Scalar::all(0),
              cv::Scalar::all(depth == CV_32F   ? 1.0
                              : depth == CV_16U ? 65535
                                                : 255));
    // fmod keeps the sign of its first operand, so 720 is added first: -630 becomes 90, while -90
    // becomes 630 and then 270. Multiples of 90 are exact in a double, which makes the equality
    // test sound.
    const bool clockwise = std::fmod(angle + 720, 360) == 90;
    cv::Mat expected;
    cv::rotate(page, expected, clockwise ? cv::ROTATE_90_CLOCKWISE : cv::ROTATE_90_COUNTERCLOCKWISE);
    const cv::Mat turned = rotateMat(page, angle);
    QCOMPARE(turned.type(), page.type());
    QCOMPARE(QSize(turned.cols, turned.rows), size.transposed());
    // The largest difference over all samples; 0 means identical pictures. Type and size are
    // compared first because cv::norm needs them to match.
    QCOMPARE(cv::norm(turned, expected, cv::NORM_INF), 0.0);
}

void TestImageWriting::watermarkPositions_data()
{
    QTest::addColumn<int>("position");
    // Each area is half the page wide and a third high. The text may lie anywhere inside it, so
    // the test does not depend on exact font metrics.
    QTest::addColumn<QRect>("where"); // where the text lies on a 400 x 300 page; empty: nowhere
    QTest::newRow("centre") << 0 << QRect(100, 100, 200, 100);
    QTest::newRow("bottom left") << 1 << QRect(0, 200, 200, 100);
    QTest::newRow("bottom right") << 2 << QRect(200, 200, 200, 100);
    QTest::newRow("top left") << 3 << QRect(0, 0, 200, 100);
    QTest::newRow("top right") << 4 << QRect(200, 0, 200, 100);
    QTest::newRow("other") << 5 << QRect();
}

void TestImageWriting::watermarkPositions()
{
    QFETCH(int, position);
    QFETCH(QRect, where);
    QImage page(400, 300, QImage::Format_RGB32);
    page.fill(Qt::white);
    WatermarkData watermark;
    watermark.text = "WMK";
    watermark.font = QFont("Liberation Sans", 20);
    watermark.color = Qt::blue;
    watermark.position = position;
    const QImage drawn = IImageTansformThread::DrawWatermark(page, watermark, 1.0);
    QRect inked;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            // White paper has full blue too, so low red is what tells ink apart. Pale, smoothed
            // edge pixels with red of 100 or more are left out. Uniting with the initially null
            // rectangle yields the first pixel itself.
            if (qBlue(drawn.pixel(x, y)) > 200 && qRed(drawn.pixel(x, y)) < 100)
                inked |= QRect(x, y, 1, 1);
        }
    }
    // A position outside 0 to 4 must draw nothing at all.
    if (where.isNull()) {
        QVERIFY(inked.isNull());
        return;
    }
    QVERIFY(!inked.isNull());
    QVERIFY2(where.contains(inked), qPrintable(QString("text at %1,%2 %3x%4")
                                                   .arg(inked.x())
                                                   .arg(inked.y())
                                                   .arg(inked.width())
                                                   .arg(inked.height())));
    // The Mat form draws the same on a BGR page.
    const cv::Mat bgr(300, 400, CV_8UC3, cv::Scalar(255, 255, 255));
    const cv::Mat marked = IImageTansformThread::DrawWatermarkMat(bgr, watermark, 1.0);
    QCOMPARE(marked.type(), CV_8UC3);
    // countNonZero accepts one channel only, so the page is viewed as 300 rows of 1200 single
    // values; any value other than 255 is ink.
    QCOMPARE(cv::countNonZero(marked.reshape(1) != 255) > 0, true);
    QCOMPARE(int(cv::countNonZero(bgr.reshape(1) != 255)), 0); // the source is untouched
}

// The main it creates sets up a GUI application, which drawing text with a QFont needs. The moc
// output is included below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestImageWriting)
#include "tst_imagewriting.moc"
