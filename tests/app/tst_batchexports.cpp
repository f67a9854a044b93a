#include <QtTest>

#include <memory>

#include <QPainter>
#include <QDirIterator>
#include <QImageWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

#include "badpictures.h"
#include "exifphoto.h"
#include "filesizelimit.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "jpegsegments.h"
#include "logcollector.h"
#include "ofdoperation/iofdoperation.h"
#include "ofdpackage.h"
#include "pdfrenderers.h"
#include "pipelinerig.h"
#include "smalldisk.h"
#include "tiffchains.h"
#include "tiffpatched.h"
#include "timeratio.h"
#include "tifflayouts.h"
#include "transparentsheet.h"

using pipelinerig::Recorder;
using pipelinerig::startDocument;

namespace {

QList<int> progress(const Recorder &recorder)
{
    QList<int> values;
    for (const pipelinerig::Event &e : recorder.of("ScheduleValue"))
        values << e.code();
    return values;
}

QString writePicture(const QString &path, QSize size, QColor colour,
                     QImage::Format format = QImage::Format_RGB32)
{
    QImage image(size, format);
    image.fill(colour);
    if (image.hasAlphaChannel()) { // transparent on the left half
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, size.width() / 2, size.height(), Qt::transparent);
    }
    QDir().mkpath(QFileInfo(path).path());
    image.save(path);
    return path;
}

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

int pdfPages(const QString &pdf)
{
    const QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Page sizes in millimetres, as poppler reads them.
QList<QSizeF> pdfPageSizes(const QString &pdf, int pages)
{
    QList<QSizeF> sizes;
    const QString info = run("pdfinfo", {"-f", "1", "-l", QString::number(pages), pdf});
    QRegularExpression size("Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts");
    for (auto it = size.globalMatch(info); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sizes << QSizeF(m.captured(1).toDouble() / 72 * 25.4, m.captured(2).toDouble() / 72 * 25.4);
    }
    return sizes;
}

// The first page rendered by poppler at 30 dpi.
QImage pdfPage(const QString &pdf, const QString &scratch)
{
    run("pdftoppm", {"-r", "30", "-png", "-f", "1", "-l", "1", "-singlefile", pdf, scratch});
    return QImage(scratch + ".png");
}

// A picture with detail everywhere (gradients and a pattern), so a change
// of any pixel, a swapped channel or a lossy step shows.
QImage detailedPicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            row[x] = qRgb(x * 255 / size.width(), y * 255 / size.height(), ((x / 7) ^ (y / 5)) * 37 & 0xFF);
    }
    return image;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file below folder (hidden ones too), by its path below it.
QMap<QString, QByteArray> folderBytes(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(folder).relativeFilePath(path), fileBytes(path));
    }
    return files;
}

// One row of `pdfimages -list`.
struct PdfPicture
{
    int page = 0;
    QSize size;
    QString colour;
    QString encoding;
    int xPpi = 0;
};

QList<PdfPicture> pdfPictures(const QString &pdf)
{
    QList<PdfPicture> pictures;
    const QStringList lines = run("pdfimages", {"-list", pdf}).split('\n', Qt::SkipEmptyParts);
    for (const QString &line : lines.mid(2)) {
        const QStringList f = line.split(' ', Qt::SkipEmptyParts);
        if (f.size() < 14)
            continue;
        PdfPicture picture;
        picture.page = f.at(0).toInt();
        picture.size = QSize(f.at(3).toInt(), f.at(4).toInt());
        picture.colour = f.at(5);
        picture.encoding = f.at(8);
        picture.xPpi = f.at(12).toInt();
        pictures << picture;
    }
    return pictures;
}

// The pictures as pdfimages -j writes them out: JPEG streams as they are
// stored, others decoded to PNM, in document order.
QStringList extractedPictures(const QString &pdf, const QString &prefix)
{
    run("pdfimages", {"-j", pdf, prefix});
    QStringList files;
    const QFileInfo info(prefix);
    for (const QString &name : QDir(info.path()).entryList({info.fileName() + "-*"}, QDir::Files, QDir::Name))
        files << info.path() + '/' + name;
    return files;
}

struct TiffInfo
{
    int pages = 0;
    int compression = 0;
    float xDpi = 0;
    int predictor = 1;
    int rowsPerStrip = 0;
};

// The batch jobs that write a document or pictures of the user's.
const char *const kExportKinds[] = {"pdf", "tif", "ofd", "pictures"};

// One row per kind of batch job that startJob starts.
void addJobKinds()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("page job") << "page job";
    for (const char *kind : kExportKinds)
        QTest::newRow(kind) << kind;
}

// One row per export kind.
void addExportKinds()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : kExportKinds)
        QTest::newRow(kind) << kind;
}

TiffInfo readTiff(const QString &path)
{
    TiffInfo info;
    TIFF *tiff = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!tiff)
        return info;
    info.pages = TIFFNumberOfDirectories(tiff);
    uint16_t compression = 0;
    TIFFGetField(tiff, TIFFTAG_COMPRESSION, &compression);
    info.compression = compression;
    TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &info.xDpi);
    uint16_t predictor = 1;
    if (compression == COMPRESSION_LZW) // the tag belongs to the codec
        TIFFGetFieldDefaulted(tiff, TIFFTAG_PREDICTOR, &predictor);
    info.predictor = predictor;
    uint32_t rows = 0;
    TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &rows);
    info.rowsPerStrip = int(qMin<uint32_t>(rows, 1 << 30));
    TIFFClose(tiff);
    return info;
}

// The pages of the output startJob's kind wrote.
int outputPages(const QString &kind, const QString &folder)
{
    if (kind == "pdf")
        return QFileInfo::exists(folder + "out.pdf") ? pdfPages(folder + "out.pdf") : 0;
    if (kind == "tif")
        return readTiff(folder + "out.tif").pages;
    if (kind == "ofd") {
        if (!QFileInfo::exists(folder + "out.ofd"))
            return 0;
        QDir(folder + "unzipped").removeRecursively();
        const kvtest::OfdPackage package(folder + "out.ofd", folder + "unzipped");
        return package.isValid() ? package.files("Doc_0/Res/").size() : -1;
    }
    return QDir(folder + "pictures").entryList(QDir::Files).size();
}

// The grey at the middle of each page of the output startJob's kind wrote,
// as poppler, libtiff, an OFD reader or Qt's JPEG reader shows it.
QList<int> outputGreys(const QString &kind, const QString &folder, const QStringList &pictures)
{
    QList<int> greys;
    if (kind == "pdf") {
        const QString pdf = folder + "out.pdf";
        const int pages = pdfPages(pdf);
        run("pdftoppm", {"-r", "10", "-gray", "-png", pdf, folder + "page"});
        for (int i = 1; i <= pages; ++i) {
            const QImage page(
                QString("%1page-%2.png").arg(folder).arg(i, QString::number(pages).size(), 10, QChar('0')));
            greys << (page.isNull() ? -1 : qGray(page.pixel(page.width() / 2, page.height() / 2)));
        }
    } else if (kind == "tif") {
        TIFF *tiff = TIFFOpen(QFile::encodeName(folder + "out.tif").constData(), "r");
        for (bool more = tiff != nullptr; more; more = TIFFReadDirectory(tiff)) {
            uint32_t width = 0, height = 0;
            TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
            std::vector<uint32_t> raster(size_t(width) * height);
            greys << (TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0)
                          ? int(TIFFGetG(raster[size_t(height / 2) * width + width / 2]))
                          : -1);
        }
        if (tiff)
            TIFFClose(tiff);
    } else if (kind == "ofd") {
        const kvtest::OfdPackage package(folder + "out.ofd", folder + "unzipped");
        for (const kvtest::OfdElement &media : package.elements("Doc_0/PublicRes.xml", "ofd:MediaFile")) {
            const QImage page(package.path("Doc_0/Res/" + media.text));
            greys << (page.isNull() ? -1 : qGray(page.pixel(page.width() / 2, page.height() / 2)));
        }
    } else {
        for (const QString &picture : pictures) {
            const QImage page(folder + "pictures/" + QFileInfo(picture).completeBaseName() + ".jpg");
            if (!page.isNull())
                greys << qGray(page.pixel(page.width() / 2, page.height() / 2));
        }
    }
    return greys;
}

// A photo of 160 x 96 as a camera stores it, its quarters red, green, blue
// and yellow from the top left, with an EXIF orientation (1 to 8), as
// phones write it.
QByteArray orientedPhoto(int orientation)
{
    cv::Mat photo(96, 160, CV_8UC3);
    photo(cv::Rect(0, 0, 80, 48)).setTo(cv::Scalar(0, 0, 255));
    photo(cv::Rect(80, 0, 80, 48)).setTo(cv::Scalar(0, 255, 0));
    photo(cv::Rect(0, 48, 80, 48)).setTo(cv::Scalar(255, 0, 0));
    photo(cv::Rect(80, 48, 80, 48)).setTo(cv::Scalar(0, 255, 255));
    std::vector<uchar> encoded;
    cv::imencode(".jpg", photo, encoded, {cv::IMWRITE_JPEG_QUALITY, 95});
    return kvtest::withExifOrientation(
        QByteArray(reinterpret_cast<const char *>(encoded.data()), int(encoded.size())), orientation);
}

// Where picture differs from expected at the middle of each quarter
// (expected scaled to picture's size), beyond a JPEG's loss; empty when it
// does not.
QString quartersDiffer(const cv::Mat &picture, const cv::Mat &expected)
{
    if (picture.empty())
        return "nothing read";
    if (std::abs(double(picture.cols) / picture.rows - double(expected.cols) / expected.rows) > 0.05)
        return QString("%1 x %2 for %3 x %4")
            .arg(picture.cols)
            .arg(picture.rows)
            .arg(expected.cols)
            .arg(expected.rows);
    cv::Mat colour;
    if (picture.channels() == 4)
        cv::cvtColor(picture, colour, cv::COLOR_BGRA2BGR);
    else
        colour = picture;
    QString differs;
    for (const double fy : {0.25, 0.75}) {
        for (const double fx : {0.25, 0.75}) {
            const cv::Vec3b got = colour.at<cv::Vec3b>(int(fy * colour.rows), int(fx * colour.cols));
            const cv::Vec3b want = expected.at<cv::Vec3b>(int(fy * expected.rows), int(fx * expected.cols));
            if (cv::norm(got, want, cv::NORM_INF) > 40)
                differs +=
                    QString("at %1, %2: %3 %4 %5 ").arg(fx).arg(fy).arg(got[0]).arg(got[1]).arg(got[2]);
        }
    }
    return differs;
}

cv::Mat matOf(const QImage &picture)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    cv::Mat mat(rgb.height(), rgb.width(), CV_8UC3, const_cast<uchar *>(rgb.constBits()),
                size_t(rgb.bytesPerLine()));
    cv::Mat bgr;
    cv::cvtColor(mat, bgr, cv::COLOR_RGB2BGR);
    return bgr;
}

} // namespace

class TestBatchExports : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void countsAreOfThePagesFound();

    void pdfModes_data();
    void pdfModes();
    void pdfPageSizedToEachPicture();
    void pdfPicturesAsStored_data();
    void pdfPicturesAsStored();
    void pdfStoppedKeepsItsPages();
    void tifCompression_data();
    void tifCompression();
    void tifProgressOfTwentyFiles();
    void tifPagesKeepEveryPixel_data();
    void tifPagesKeepEveryPixel();
    void ofdPackage();
    void stoppedDocumentLeavesTheOldFile_data();
    void stoppedDocumentLeavesTheOldFile();
    void unwritableOutputsEndWithZero_data();
    void unwritableOutputsEndWithZero();
    void pictures();
    void picturesAsFormatsShowThem_data();
    void picturesAsFormatsShowThem();
    void photosShowUprightEverywhere_data();
    void photosShowUprightEverywhere();
    void exportsOfJpegsOfManySegments_data();
    void exportsOfJpegsOfManySegments();
    void pictureNames_data();
    void pictureNames();
    void longJobsNeverFallBackToZero_data();
    void longJobsNeverFallBackToZero();
    void reportNamesWhatWasLeftOut_data();
    void reportNamesWhatWasLeftOut();
    void damagedPagesLeftOutOfEveryKind_data();
    void damagedPagesLeftOutOfEveryKind();
    void patchedTiffsLeftOutOfEveryKind_data();
    void patchedTiffsLeftOutOfEveryKind();
    void noReadablePageLeavesTheOldFile_data();
    void noReadablePageLeavesTheOldFile();
    void everyPageLeftOutIsNamed();
    void oneRuleForEveryExport_data();
    void oneRuleForEveryExport();
    void namesNotTextNamedAlikeEverywhere_data();
    void namesNotTextNamedAlikeEverywhere();
    void closingStopsTheExport_data();
    void closingStopsTheExport();
    void fullDiskLeavesTheOldFile_data();
    void fullDiskLeavesTheOldFile();
    void fullFoldersLeaveTheOldOfd_data();
    void fullFoldersLeaveTheOldOfd();
    void tiffPagesInEveryExport_data();
    void tiffPagesInEveryExport();
    void manyPagesOfOneTiff_data();
    void manyPagesOfOneTiff();
    void tiffPagesSizeTheTif_data();
    void tiffPagesSizeTheTif();

private:
    // Starts a job of kind ("page job", "pdf", "tif", "ofd", "pictures") on
    // files, writing into m_folder.
    void startJob(IImageTansformThread &thread, const QString &kind, const QStringList &files);
    pipelinerig::PhotoFolders m_folders;
    QString m_folder;
    // A TIFF of 2,000 pages, once written.
    QString m_manyPages;
};

void TestBatchExports::initTestCase()
{
    qInstallMessageHandler(kvtest::collectLog);
    QVERIFY(m_folders.isValid());
}

void TestBatchExports::init()
{
    m_folder = m_folders.next();
    kvtest::clearLog();
}

void TestBatchExports::pdfModes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QPointF>("inked"); // a point of the rendered page, as a fraction of it, that is red
    QTest::addColumn<QPointF>("blank");
    QTest::addColumn<QString>("format"); // png: decoded and compressed, jpg: embedded as it is
    // A landscape 1200 x 600 picture on a portrait A4 page at 300 dpi.
    for (const char *format : {"png", "jpg"}) {
        QTest::addRow("unscaled at the top left, %s", format)
            << 0 << QPointF(0.2, 0.05) << QPointF(0.5, 0.5) << format;
        QTest::addRow("fitted and centred, %s", format)
            << 1 << QPointF(0.5, 0.5) << QPointF(0.5, 0.1) << format;
        // Only the picture is red: its edges are where the page mode puts them.
        QTest::addRow("unscaled, right edge, %s", format)
            << 0 << QPointF(0.46, 0.05) << QPointF(0.51, 0.05) << format;
        QTest::addRow("unscaled, bottom edge, %s", format)
            << 0 << QPointF(0.2, 0.15) << QPointF(0.2, 0.19) << format;
        QTest::addRow("centred, top edge, %s", format)
            << 1 << QPointF(0.5, 0.34) << QPointF(0.5, 0.30) << format;
        QTest::addRow("centred, bottom edge, %s", format)
            << 1 << QPointF(0.5, 0.66) << QPointF(0.5, 0.70) << format;
    }
}

void TestBatchExports::pdfModes()
{
    QFETCH(int, mode);
    QFETCH(QPointF, inked);
    QFETCH(QPointF, blank);
    QFETCH(QString, format);
    const QString picture = writePicture(m_folder + "wide." + format, QSize(1200, 600), Qt::red);
    const QString pdf = m_folder + "out.pdf";
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setPdfJob(pdf, {picture, picture, m_folder + "unreadable.png"}, mode);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder), (QList<int>{1, 33, 66, 100}));
    QCOMPARE(pdfPages(pdf), 2); // an unreadable picture gets no page
    const QList<QSizeF> sizes = pdfPageSizes(pdf, 1);
    QVERIFY(qAbs(sizes.value(0).width() - 210) < 0.5 && qAbs(sizes.value(0).height() - 297) < 0.5);
    const QImage page = pdfPage(pdf, m_folder + "render");
    QVERIFY(!page.isNull());
    const auto at = [&page](QPointF f) {
        return page.pixelColor(int(f.x() * page.width()), int(f.y() * page.height()));
    };
    QVERIFY(at(inked).red() > 200 && at(inked).green() < 60);
    QCOMPARE(at(blank), QColor(Qt::white));
    QCOMPARE(pipelinerig::filesIn(m_folder).filter("out.pdf."), QStringList()); // no temporary file left
}

void TestBatchExports::pdfPageSizedToEachPicture()
{
    const QString first = writePicture(m_folder + "a4.png", QSize(2480, 3508), Qt::red);
    const QString second = writePicture(m_folder + "small.png", QSize(1200, 1600), Qt::blue);
    const QString pdf = m_folder + "adaptive.pdf";
    IImageTansformThread thread(nullptr, nullptr);
    thread.setPdfJob(pdf, {first, second}, 2);
    QVERIFY(pipelinerig::drain(thread));
    const QList<QSizeF> sizes = pdfPageSizes(pdf, 2);
    QCOMPARE(sizes.size(), 2);
    QVERIFY(qAbs(sizes.at(0).width() - 210.0) < 0.1 && qAbs(sizes.at(0).height() - 297.0) < 0.1);
    QVERIFY2(qAbs(sizes.at(1).width() - 101.6) < 0.1 && qAbs(sizes.at(1).height() - 135.47) < 0.1,
             qPrintable(QString("%1 x %2").arg(sizes.at(1).width()).arg(sizes.at(1).height())));
}

void TestBatchExports::pdfPicturesAsStored_data()
{
    QTest::addColumn<QString>("kind"); // how the picture file is written
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("encoding"); // as pdfimages lists it
    QTest::addColumn<int>("ppi");          // the picture's resolution on its page
    // 1200 x 900 at 300 dpi is 4 x 3 inches; centred on A4 it is 2479 pixels
    // of 300 dpi wide, which puts 1200 pixels in 8.26 inches.
    QTest::newRow("colour JPEG, unscaled") << "jpeg" << 0 << "jpeg" << 300;
    QTest::newRow("colour JPEG, centred") << "jpeg" << 1 << "jpeg" << 145;
    QTest::newRow("colour JPEG, page of its size") << "jpeg" << 2 << "jpeg" << 300;
    QTest::newRow("grey JPEG") << "grey jpeg" << 2 << "jpeg" << 300;
    QTest::newRow("progressive JPEG") << "progressive jpeg" << 1 << "jpeg" << 145;
    QTest::newRow("JPEG named .png") << "jpeg named png" << 2 << "jpeg" << 300;
    // Said so by its samples' names alone: readers take three samples for
    // YCbCr unless the PDF says otherwise.
    QTest::newRow("JPEG stored as R, G, B") << "rgb jpeg" << 2 << "jpeg" << 300;
    QTest::newRow("PNG, compressed without loss") << "png" << 1 << "image" << 145;
    QTest::newRow("BMP, compressed without loss") << "bmp" << 2 << "image" << 300;
}

void TestBatchExports::pdfPicturesAsStored()
{
    QFETCH(QString, kind);
    QFETCH(int, mode);
    QFETCH(QString, encoding);
    QFETCH(int, ppi);
    QImage source = detailedPicture(QSize(1200, 900));
    if (kind.startsWith("grey"))
        source = source.convertToFormat(QImage::Format_Grayscale8);
    const QString suffix = kind == "png" || kind == "jpeg named png" ? "png" : kind == "bmp" ? "bmp" : "jpg";
    QStringList files;
    for (int i = 0; i < 2; ++i) {
        files << m_folder + QString("page%1.%2").arg(i).arg(suffix);
        if (kind == "rgb jpeg") {
            QVERIFY(kvtest::writeBytes(
                files.last(), kvtest::jpegOf(source.mirrored(i == 1, false), kvtest::JpegKind::StoredRgb)));
            continue;
        }
        QImageWriter writer(files.last(), kind.contains("jpeg") ? "jpeg" : suffix.toLatin1());
        writer.setQuality(80 + i * 10); // two different files
        writer.setProgressiveScanWrite(kind.startsWith("progressive"));
        QVERIFY2(writer.write(source), qPrintable(writer.errorString()));
    }
    const QString pdf = m_folder + "pictures.pdf";
    IImageTansformThread thread(nullptr, nullptr);
    thread.setPdfJob(pdf, files, mode);
    QVERIFY(pipelinerig::drain(thread));

    const QList<PdfPicture> pictures = pdfPictures(pdf);
    QCOMPARE(pictures.size(), 2);
    const QStringList extracted = extractedPictures(pdf, m_folder + "extracted");
    QCOMPARE(extracted.size(), 2);
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(pictures.at(i).page, i + 1);
        QCOMPARE(pictures.at(i).size, source.size());
        QCOMPARE(pictures.at(i).encoding, encoding);
        QCOMPARE(pictures.at(i).colour, QString(kind.startsWith("grey") ? "gray" : "rgb"));
        QCOMPARE(pictures.at(i).xPpi, ppi);
        // The page as the program shows the picture, in both readers.
        if (mode == 2) {
            const QString apart = kvtest::drawnApart(pdf, i + 1, 300, QImage(files.at(i)), 8);
            QVERIFY2(apart.isEmpty(), qPrintable(apart));
        }
        if (encoding == "jpeg") {
            // The file itself, not a copy decoded and encoded again.
            QVERIFY2(fileBytes(extracted.at(i)) == fileBytes(files.at(i)), qPrintable(extracted.at(i)));
        } else {
            QCOMPARE(QImage(extracted.at(i)).convertToFormat(QImage::Format_RGB32),
                     QImage(files.at(i)).convertToFormat(QImage::Format_RGB32));
        }
    }
}

// A stopped PDF is finished with the pages written so far and takes the
// chosen name, an earlier file of that name included (unlike a stopped TIF
// or OFD, below); no temporary file stays beside it.
void TestBatchExports::pdfStoppedKeepsItsPages()
{
    const QString picture = writePicture(m_folder + "p.png", QSize(300, 400), Qt::green);
    const QString pdf = m_folder + "partial.pdf";
    QFile earlier(pdf);
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("an earlier document");
    earlier.close();
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    connect(
        &thread, &IImageTansformThread::sgScheduleValue, &thread,
        [&thread](int value) {
            if (value == 40)
                thread.stopBatchDocument();
        },
        Qt::DirectConnection);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    thread.setPdfJob(pdf, {picture, picture, picture, picture, picture}, 0);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder), (QList<int>{1, 20, 40, 0}));
    QCOMPARE(pdfPages(pdf), 2);
    // The user is told the document in the earlier one's place is partial.
    QCOMPARE(reports.size(), 1);
    QCOMPARE(
        reports.first().first().value<BatchReport>().stoppedText(),
        QString("The export was stopped: %1 was saved with only the pages written before the stop (2 of 5).")
            .arg(QDir::toNativeSeparators(pdf)));
    QCOMPARE(pipelinerig::filesIn(m_folder), (QStringList{"p.png", "partial.pdf"}));
}

void TestBatchExports::tifCompression_data()
{
    QTest::addColumn<int>("compression");
    QTest::newRow("none") << 1;
    QTest::newRow("LZW") << 5;
    QTest::newRow("JPEG") << 7;
}

void TestBatchExports::tifCompression()
{
    QFETCH(int, compression);
    g_dpiValue = 200;
    QStringList files;
    for (int i = 0; i < 3; ++i)
        files << writePicture(m_folder + QString("p%1.png").arg(i), QSize(320, 240), QColor(40 * i, 90, 200));
    // The first page without a resolution of its own: the configured one.
    QVERIFY(cv::imwrite(files.first().toStdString(), cv::Mat(240, 320, CV_8UC3, cv::Scalar(200, 90, 0))));
    const QString tif = m_folder + "out.tif";
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setTifJob(tif, files, compression);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder), (QList<int>{1, 25, 50, 75, 95, 100}));
    const TiffInfo info = readTiff(tif);
    QCOMPARE(info.pages, 3);
    QCOMPARE(info.compression, compression);
    QCOMPARE(info.xDpi, 200.0f);
    std::vector<cv::Mat> pages;
    QVERIFY(cv::imreadmulti(tif.toStdString(), pages));
    QCOMPARE(int(pages.size()), 3);
    QCOMPARE(pages.at(2).cols, 320);
}

void TestBatchExports::tifProgressOfTwentyFiles()
{
    QStringList files;
    for (int i = 0; i < 20; ++i)
        files << writePicture(m_folder + QString("p%1.png").arg(i), QSize(32, 24), Qt::gray);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setTifJob(m_folder + "twenty.tif", files, 5);
    QVERIFY(pipelinerig::drain(thread));
    QList<int> expected{1};
    for (int i = 0; i < 20; ++i)
        expected << (i + 1) * 100 / 22;
    expected << 95 << 100;
    QCOMPARE(progress(recorder), expected);
    QCOMPARE(readTiff(m_folder + "twenty.tif").pages, 20);
}

void TestBatchExports::tifPagesKeepEveryPixel_data()
{
    QTest::addColumn<int>("compression");
    QTest::addColumn<int>("predictor");
    QTest::newRow("none") << 1 << 1;
    QTest::newRow("LZW, with the horizontal predictor") << 5 << 2;
}

void TestBatchExports::tifPagesKeepEveryPixel()
{
    QFETCH(int, compression);
    QFETCH(int, predictor);
    // Pages of different sizes and kinds; wide enough that a page takes
    // several strips.
    const QStringList files{writePicture(m_folder + "a.png", QSize(1000, 700), Qt::white), m_folder + "b.jpg",
                            m_folder + "c.png"};
    QVERIFY(detailedPicture(QSize(2100, 1500)).save(files.at(1), "jpeg", 90));
    QVERIFY(detailedPicture(QSize(333, 2000)).convertToFormat(QImage::Format_Grayscale8).save(files.at(2)));
    const QString tif = m_folder + "pixels.tif";
    IImageTansformThread thread(nullptr, nullptr);
    thread.setTifJob(tif, files, compression);
    QVERIFY(pipelinerig::drain(thread));

    const TiffInfo info = readTiff(tif);
    QCOMPARE(info.pages, 3);
    QCOMPARE(info.compression, compression);
    QCOMPARE(info.predictor, predictor);
    // Strips of many rows (not one row each), a strip well under the page.
    QVERIFY2(info.rowsPerStrip >= 16 && info.rowsPerStrip < 700,
             qPrintable(QString::number(info.rowsPerStrip)));
    std::vector<cv::Mat> pages;
    QVERIFY(cv::imreadmulti(tif.toStdString(), pages, cv::IMREAD_UNCHANGED));
    QCOMPARE(int(pages.size()), 3);
    for (int i = 0; i < 3; ++i) {
        // Every page as OpenCV reads its file in colour.
        const cv::Mat expected = cv::imread(files.at(i).toStdString(), cv::IMREAD_COLOR);
        QCOMPARE(pages[i].type(), CV_8UC3);
        QCOMPARE(pages[i].size(), expected.size());
        QCOMPARE(cv::norm(pages[i], expected, cv::NORM_INF), 0.0);
    }
}

void TestBatchExports::ofdPackage()
{
    const QString first = writePicture(m_folder + "a.png", QSize(2480, 3508), Qt::red);
    const QString second = writePicture(m_folder + "b.png", QSize(640, 480), Qt::blue);
    const QString ofd = m_folder + "out.ofd";
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setOfdJob(ofd, {first, m_folder + "unreadable.png", second});
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder), (QList<int>{1, 33, 66, 100}));
    QVERIFY(kvtest::logHas("OFD page not added:"));
    const kvtest::OfdPackage package(ofd, m_folder + "unzipped");
    QVERIFY(package.isValid());
    const QList<kvtest::OfdElement> pages = package.elements("Doc_0/Document.xml", "ofd:Page");
    QCOMPARE(pages.size(), 2);
    QCOMPARE(package.text("Doc_0/Pages/Page_0/Content.xml", "ofd:PhysicalBox"), QString("0 0 656 928"));
    QCOMPARE(package.text("Doc_0/Pages/Page_1/Content.xml", "ofd:PhysicalBox"), QString("0 0 169 127"));
    const QList<kvtest::OfdElement> media = package.elements("Doc_0/PublicRes.xml", "ofd:MediaFile");
    QCOMPARE(media.size(), 2);
    const QImage decoded(package.path("Doc_0/Res/" + media.at(1).text));
    QCOMPARE(decoded.size(), QSize(640, 480));
    QVERIFY(decoded.pixelColor(320, 240).blue() > 200);
    QCOMPARE(pipelinerig::filesIn(m_folder).filter("out.ofd."), QStringList()); // no temporary file left
    QCOMPARE(QDir(IOfdOperation::baseFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestBatchExports::stoppedDocumentLeavesTheOldFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("TIF") << "tif";
    QTest::newRow("OFD") << "ofd";
}

void TestBatchExports::stoppedDocumentLeavesTheOldFile()
{
    QFETCH(QString, kind);
    const QString document = m_folder + "existing." + kind;
    QFile old(document);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the older document");
    old.close();
    const QString picture = writePicture(m_folder + "p.png", QSize(64, 48), Qt::gray);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    connect(
        &thread, &IImageTansformThread::sgScheduleValue, &thread,
        [&thread](int value) {
            if (value == 50)
                thread.stopBatchDocument();
        },
        Qt::DirectConnection);
    if (kind == "tif")
        thread.setTifJob(document, {picture, picture, picture}, 1);
    else
        thread.setOfdJob(document, {picture, picture, picture, picture});
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder).last(), 0);
    QVERIFY(!progress(recorder).contains(100));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the older document"));
    QCOMPARE(pipelinerig::filesIn(m_folder), (QStringList{"existing." + kind, "p.png"}));
    // The OFD writer's working folder goes too.
    QCOMPARE(QDir(IOfdOperation::baseFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestBatchExports::unwritableOutputsEndWithZero_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("PDF") << "pdf";
    QTest::newRow("TIF") << "tif";
    QTest::newRow("OFD") << "ofd";
}

void TestBatchExports::unwritableOutputsEndWithZero()
{
    QFETCH(QString, kind);
    const QString picture = writePicture(m_folder + "p.png", QSize(64, 48), Qt::gray);
    QFile blocker(m_folder + "blocker");
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString output = m_folder + "blocker/out." + kind;
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    if (kind == "pdf")
        thread.setPdfJob(output, {picture}, 0);
    else if (kind == "tif")
        thread.setTifJob(output, {picture}, 5);
    else
        thread.setOfdJob(output, {picture});
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder).last(), 0);
    QVERIFY(!progress(recorder).contains(100));
    QVERIFY(kvtest::logHas("not written:"));
}

void TestBatchExports::picturesAsFormatsShowThem_data()
{
    QTest::addColumn<QString>("kind"); // the export, and for pictures the format
    QTest::addColumn<QString>("source");
    for (const char *kind : {"tif", "ofd", "pdf", "jpg", "bmp"})
        QTest::addRow("%s, transparent sheet", kind) << kind << "transparent";
    for (const char *kind : {"tif", "jpg", "bmp", "png"})
        QTest::addRow("%s, 16-bit grey", kind) << kind << "grey16";
    for (const char *kind : {"tif", "ofd", "pdf", "jpg", "bmp"})
        QTest::addRow("%s, grey and alpha TIFF", kind) << kind << "grey alpha";
}

// A format without transparency shows a transparent area white, as the PDF
// always did; a 16-bit grey page keeps its greys where the format takes
// fewer bits, and its depth where it takes them all.
void TestBatchExports::picturesAsFormatsShowThem()
{
    QFETCH(QString, kind);
    QFETCH(QString, source);
    const bool grey = source == "grey16";
    const bool greyAlpha = source == "grey alpha";
    const QString page = m_folder + (greyAlpha ? "in/logo.tif" : "in/logo.png");
    QDir().mkpath(m_folder + "in");
    if (greyAlpha) {
        QVERIFY(kvtest::writeTiffPicture(page, kvtest::greySheetWithAlpha(48)));
    } else {
        QVERIFY(cv::imwrite(page.toStdString(), grey ? cv::Mat(48, 96, CV_16UC1, cv::Scalar(30000))
                                                     : kvtest::transparentSheet()));
    }
    const QString out = m_folder + "out/";
    QDir().mkpath(out);
    const QString document = out + "document." + kind;
    IImageTansformThread thread(nullptr, nullptr);
    if (kind == "tif")
        thread.setTifJob(document, {page}, 1);
    else if (kind == "ofd")
        thread.setOfdJob(document, {page});
    else if (kind == "pdf")
        thread.setPdfJob(document, {page}, 2);
    else
        thread.setPictureJob(m_folder + "out", {page}, kind);
    QVERIFY(pipelinerig::drain(thread));

    cv::Mat result;
    if (kind == "ofd") {
        const kvtest::OfdPackage package(document, m_folder + "unzipped");
        QVERIFY(package.isValid());
        const QList<kvtest::OfdElement> media = package.elements("Doc_0/PublicRes.xml", "ofd:MediaFile");
        QCOMPARE(media.size(), 1);
        result = cv::imread(package.path("Doc_0/Res/" + media.first().text).toStdString(), cv::IMREAD_COLOR);
    } else if (kind == "pdf") {
        // The page is the picture's size at 300 dpi.
        run("pdftoppm", {"-r", "300", "-png", "-singlefile", document, m_folder + "page"});
        result = cv::imread((m_folder + "page.png").toStdString(), cv::IMREAD_COLOR);
    } else {
        const QString file = kind == "tif" ? document : out + "logo." + kind;
        result = cv::imread(file.toStdString(), cv::IMREAD_UNCHANGED);
    }
    QVERIFY(!result.empty());
    if (greyAlpha) {
        // Laid on white: white, 100 x 128 + 255 x 127 = 177, 30.
        const int tolerance = kind == "jpg" || kind == "ofd" ? 8 : 1;
        for (const auto &[x, level] : {std::pair<int, int>{16, 255}, {48, 177}, {80, 30}}) {
            const cv::Scalar got = cv::mean(result(cv::Rect(x - 6, 10, 12, 28)));
            for (int c = 0; c < result.channels(); ++c)
                QVERIFY2(std::abs(got[c] - level) <= tolerance,
                         qPrintable(QString("at %1: %2").arg(x).arg(got[c])));
        }
        return;
    }
    if (!grey) {
        // The TIF, BMP and PDF without loss, the JPEGs within their own.
        const QString differs = kvtest::laidOnWhiteDiffers(result, kind == "jpg" || kind == "ofd" ? 8 : 1);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        return;
    }
    if (kind == "png") {
        QCOMPARE(result.type(), CV_16UC1);
        QCOMPARE(result.at<ushort>(24, 48), ushort(30000));
        return;
    }
    // 30000 of 65535 is 117 of 255.
    QCOMPARE(result.depth(), CV_8U);
    const cv::Scalar middle = cv::mean(result(cv::Rect(40, 20, 16, 8)));
    for (int c = 0; c < result.channels(); ++c)
        QVERIFY2(std::abs(middle[c] - 117) <= 2, qPrintable(QString::number(middle[c])));
}

void TestBatchExports::photosShowUprightEverywhere_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("road");
    for (int orientation = 1; orientation <= 8; ++orientation) {
        for (const char *road :
             {"view", "thumbnail", "colour mode", "rotate", "crop", "tif", "pdf", "ofd", "png", "jpg"})
            QTest::addRow("orientation %d, %s", orientation, road) << orientation << road;
    }
}

// A photo whose EXIF orientation turns it (a phone held sideways) shows as
// every viewer shows it, upright, on every road: the view and thumbnails,
// the page jobs' results (colour mode, a quarter turn, a crop on the shown
// picture) and every export. OpenCV's reader, which turns a photo by its
// orientation, reads what each road wrote.
void TestBatchExports::photosShowUprightEverywhere()
{
    QFETCH(int, orientation);
    QFETCH(QString, road);
    QDir().mkpath(m_folder + "in");
    QDir().mkpath(m_folder + "out");
    const QString photo = m_folder + "in/photo.jpg";
    QFile file(photo);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(orientedPhoto(orientation));
    file.close();
    cv::Mat shown = cv::imread(photo.toStdString(), cv::IMREAD_COLOR);
    QCOMPARE(shown.cols, orientation >= 5 ? 96 : 160);

    cv::Mat result;
    IImageTansformThread thread(nullptr, nullptr);
    QString jobFolder;
    if (road == "view" || road == "thumbnail") {
        QString failure;
        const QImage picture =
            loadLocalImage(photo, road == "view" ? QSize() : QSize(40, 40), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, QString());
        if (road == "view")
            QCOMPARE(picture.size(), QSize(shown.cols, shown.rows));
        result = matOf(picture);
    } else if (road == "colour mode") {
        jobFolder = thread.setFilterJob(0, {{photo}});
    } else if (road == "rotate") {
        jobFolder = thread.setRotateJob(1, {{photo}}, 0);
        cv::rotate(shown, shown, cv::ROTATE_90_CLOCKWISE);
    } else if (road == "crop") {
        // Margins on the picture as shown: its left 16 columns cut off.
        jobFolder = thread.setCropJob(1, {{QRect(16, 0, 0, 0)}}, {{photo}});
        shown = shown.colRange(16, shown.cols).clone();
    } else if (road == "tif") {
        thread.setTifJob(m_folder + "out/photo.tif", {photo}, 5);
    } else if (road == "pdf") {
        thread.setPdfJob(m_folder + "out/photo.pdf", {photo}, 2);
    } else if (road == "ofd") {
        thread.setOfdJob(m_folder + "out/photo.ofd", {photo});
    } else {
        thread.setPictureJob(m_folder + "out", {photo}, road);
    }
    QVERIFY(pipelinerig::drain(thread));
    if (road == "colour mode") {
        // It changes nothing: no result, the photo keeps its file (which
        // shows upright: the view's road).
        QVERIFY(!QFileInfo::exists(jobFolder + "/photo.jpg"));
        return;
    }
    if (!jobFolder.isEmpty()) {
        result = cv::imread((jobFolder + "/photo.jpg").toStdString(), cv::IMREAD_COLOR);
    } else if (road == "tif" || road == "png" || road == "jpg") {
        result = cv::imread((m_folder + "out/photo." + road).toStdString(), cv::IMREAD_COLOR);
    } else if (road == "pdf") {
        // The page is the picture's size at 300 dpi.
        QCOMPARE(pdfPageSizes(m_folder + "out/photo.pdf", 1).value(0).toSize(),
                 QSizeF(shown.cols * 25.4 / 300, shown.rows * 25.4 / 300).toSize());
        run("pdftoppm", {"-r", "300", "-png", "-singlefile", m_folder + "out/photo.pdf", m_folder + "page"});
        result = cv::imread((m_folder + "page.png").toStdString(), cv::IMREAD_COLOR);
    } else if (road == "ofd") {
        const kvtest::OfdPackage package(m_folder + "out/photo.ofd", m_folder + "unzipped");
        QVERIFY(package.isValid());
        const QList<kvtest::OfdElement> media = package.elements("Doc_0/PublicRes.xml", "ofd:MediaFile");
        QCOMPARE(media.size(), 1);
        result = cv::imread(package.path("Doc_0/Res/" + media.first().text).toStdString(), cv::IMREAD_COLOR);
    }
    const QString differs = quartersDiffer(result, shown);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

void TestBatchExports::exportsOfJpegsOfManySegments_data()
{
    addExportKinds();
}

// Every export of a photo of 60,000 small APP2 segments (7 MB) beside its
// pixels takes at most ten times what one of the same bytes in 108
// segments of 64 kB takes (a reader that keeps every segment, a hundred
// times and more), and shows the photo alone, upright (the TIF export uncompressed,
// which sizes its pages first, from their headers; the PDF's picture its
// JPEG as it is).
void TestBatchExports::exportsOfJpegsOfManySegments()
{
    QFETCH(QString, kind);
    const QByteArray plain = kvtest::withExifOrientation(
        kvtest::jpegOf(detailedPicture(QSize(600, 450)), kvtest::JpegKind::Colour), 6);
    const QString alone = m_folder + "alone.jpg", many = m_folder + "many.jpg", few = m_folder + "few.jpg";
    QVERIFY(kvtest::writeBytes(alone, plain));
    QVERIFY(kvtest::writeBytes(many, kvtest::withSegments(plain, 0xE2, 60000)));
    QVERIFY(kvtest::writeBytes(few, kvtest::withSegments(plain, 0xE2, 108, 65000)));
    // The page exported into a folder of its own; the job alone is timed.
    const auto outputOf = [&](const QString &page) {
        return m_folder + QFileInfo(page).completeBaseName() + "/";
    };
    const auto exported = [&](const QString &page) {
        const QString out = outputOf(page);
        QDir().mkpath(out);
        IImageTansformThread thread(nullptr, nullptr);
        if (kind == "pdf")
            thread.setPdfJob(out + "out.pdf", {page}, 2);
        else if (kind == "tif")
            thread.setTifJob(out + "out.tif", {page}, 1);
        else if (kind == "ofd")
            thread.setOfdJob(out + "out.ofd", {page});
        else
            thread.setPictureJob(out, {page}, "png");
        return pipelinerig::drain(thread);
    };
    // What it shows, as poppler, libtiff (through OpenCV), an OFD reader or
    // OpenCV's PNG reader shows it.
    const auto shown = [&](const QString &page) {
        const QString out = outputOf(page);
        QString picture = out + "out.tif";
        if (kind == "pdf") {
            run("pdftoppm", {"-r", "72", "-png", "-singlefile", out + "out.pdf", out + "page"});
            picture = out + "page.png";
        } else if (kind == "ofd") {
            QDir(out + "unzipped").removeRecursively();
            const kvtest::OfdPackage package(out + "out.ofd", out + "unzipped");
            const QList<kvtest::OfdElement> media = package.elements("Doc_0/PublicRes.xml", "ofd:MediaFile");
            picture = media.size() == 1 ? package.path("Doc_0/Res/" + media.first().text) : QString();
        } else if (kind == "pictures") {
            picture = out + QFileInfo(page).completeBaseName() + ".png";
        }
        return cv::imread(picture.toStdString(), cv::IMREAD_COLOR);
    };
    QVERIFY(exported(alone));
    const cv::Mat expected = shown(alone);
    QVERIFY(!expected.empty());
    // Upright: taller than wide.
    QVERIFY(expected.rows > expected.cols);
    bool done = true;
    const QString slower = kvtest::withinRatio([&] { done = exported(many) && done; },
                                               [&] { done = exported(few) && done; }, 10);
    QVERIFY(done);
    QVERIFY2(slower.isEmpty(), qPrintable(slower));
    for (const QString &page : {many, few}) {
        const cv::Mat result = shown(page);
        QCOMPARE(QSize(result.cols, result.rows), QSize(expected.cols, expected.rows));
        QCOMPARE(cv::norm(result, expected, cv::NORM_INF), 0.0);
    }
}

void TestBatchExports::pictures()
{
    const QString source = m_folder + "in/";
    writePicture(source + "a.b.png", QSize(80, 60), Qt::red, QImage::Format_ARGB32);
    writePicture(source + "a.c.png", QSize(80, 60), Qt::blue, QImage::Format_ARGB32);
    writePicture(source + "d.png", QSize(80, 60), Qt::green, QImage::Format_ARGB32);
    const QString out = m_folder + "out/";
    QDir().mkpath(out);
    QFile existing(out + "d.jpg");
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.write("user's own");
    existing.close();

    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    thread.setPictureJob(m_folder + "out",
                         {source + "a.b.png", source + "a.c.png", source + "gone.png", source + "d.png"},
                         "jpg");
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder), (QList<int>{1, 25, 50, 75, 100}));
    QVERIFY(kvtest::logHas("imread failed:"));
    QCOMPARE(pipelinerig::filesIn(out), (QStringList{"a.b.jpg", "a.c.jpg", "d(1).jpg", "d.jpg"}));
    QVERIFY(existing.open(QIODevice::ReadOnly));
    QCOMPARE(existing.readAll(), QByteArray("user's own"));
    const cv::Mat first = cv::imread((out + "a.b.jpg").toStdString(), cv::IMREAD_UNCHANGED);
    const cv::Mat second = cv::imread((out + "a.c.jpg").toStdString(), cv::IMREAD_UNCHANGED);
    QCOMPARE(first.channels(), 3);                  // alpha dropped
    QVERIFY(first.at<cv::Vec3b>(30, 70)[2] > 200);  // red
    QVERIFY(second.at<cv::Vec3b>(30, 70)[0] > 200); // blue

    // To png the alpha channel stays.
    IImageTansformThread again(nullptr, nullptr);
    again.setPictureJob(m_folder + "out", {source + "d.png"}, "png");
    QVERIFY(pipelinerig::drain(again));
    const cv::Mat withAlpha = cv::imread((out + "d.png").toStdString(), cv::IMREAD_UNCHANGED);
    QCOMPARE(withAlpha.channels(), 4);
    QCOMPARE(int(withAlpha.at<cv::Vec4b>(30, 10)[3]), 0);
    QCOMPARE(int(withAlpha.at<cv::Vec4b>(30, 70)[3]), 255);
}

void TestBatchExports::pictureNames_data()
{
    QTest::addColumn<QStringList>("sources"); // below in/, each of its own colour
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("existing"); // in the output folder before
    QTest::addColumn<QStringList>("written");  // what each source became, in order

    // clang-format off
    QTest::newRow("dates") << QStringList{"scan 15.11.2026.jpg", "scan 15.12.2026.jpg"} << "png" << QStringList()
                           << QStringList{"scan 15.11.2026.png", "scan 15.12.2026.png"};
    QTest::newRow("a version") << QStringList{"v1.2 draft.png"} << "jpg" << QStringList()
                               << QStringList{"v1.2 draft.jpg"};
    QTest::newRow("a file of the whole name there") << QStringList{"scan 15.11.2026.jpg"} << "bmp"
                                                    << QStringList{"scan 15.11.2026.bmp"}
                                                    << QStringList{"scan 15.11.2026(1).bmp"};
    QTest::newRow("one name from two folders") << QStringList{"a/scan 15.11.2026.png", "b/scan 15.11.2026.png"}
                                               << "jpg" << QStringList()
                                               << QStringList{"scan 15.11.2026.jpg", "scan 15.11.2026(1).jpg"};
    QTest::newRow("upper-case suffix") << QStringList{"REPORT.PNG"} << "jpg" << QStringList()
                                       << QStringList{"REPORT.jpg"};
    // clang-format on
}

// Each converted picture is named by its file's whole name up to the suffix,
// the free-name counter after it, and holds its own picture.
void TestBatchExports::pictureNames()
{
    QFETCH(QStringList, sources);
    QFETCH(QString, format);
    QFETCH(QStringList, existing);
    QFETCH(QStringList, written);
    const QList<QColor> colours{Qt::red, Qt::blue};
    QStringList files;
    for (int i = 0; i < sources.size(); ++i)
        files << writePicture(m_folder + "in/" + sources.at(i), QSize(40, 30), colours.at(i));
    const QString out = m_folder + "out/";
    QDir().mkpath(out);
    for (const QString &name : existing) {
        QFile file(out + name);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("user's own") > 0);
    }
    IImageTansformThread thread(nullptr, nullptr);
    thread.setPictureJob(m_folder + "out", files, format);
    QVERIFY(pipelinerig::drain(thread));
    QStringList all = existing + written;
    all.sort();
    QCOMPARE(pipelinerig::filesIn(out), all);
    for (int i = 0; i < written.size(); ++i) {
        const cv::Mat picture = cv::imread((out + written.at(i)).toStdString(), cv::IMREAD_COLOR);
        QVERIFY2(!picture.empty(), qPrintable(written.at(i)));
        const cv::Vec3b centre = picture.at<cv::Vec3b>(15, 20);
        const QColor colour(centre[2], centre[1], centre[0]);
        QVERIFY2(qAbs(colour.red() - colours.at(i).red()) < 8 &&
                     qAbs(colour.blue() - colours.at(i).blue()) < 8,
                 qPrintable(written.at(i) + " " + colour.name()));
    }
    for (const QString &name : existing) {
        QFile file(out + name);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("user's own"));
    }
}

void TestBatchExports::tiffPagesInEveryExport_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("structure"); // of doc.tif, tiffchains.h; beside it a.png and b.png
    QTest::addColumn<QList<int>>("greys");  // of the pages written, in order
    QTest::addColumn<QString>("told");      // the report's problems
    const int a = 200, b = 220, p1 = kvtest::chainPageGrey(1), p2 = kvtest::chainPageGrey(2),
              p3 = kvtest::chainPageGrey(3);
    const QString afterOne =
        "doc.tif - its pages after page 1 cannot be read: the chain of its pages breaks off "
        "there";
    const QString afterTwo =
        "doc.tif - its pages after page 2 cannot be read: the chain of its pages breaks off "
        "there";
    const QString twoLeft =
        "doc.tif - it is a TIFF of 2 pages: page 2 is left out, as only a file's first page "
        "is converted";
    const QString threeLeft =
        "doc.tif - it is a TIFF of 3 pages: pages 2 to 3 are left out, as only a file's "
        "first page is converted";
    const QString damaged = " - the picture is damaged or incomplete";
    // How many pages lie past a break is not known: none are counted.
    const QString past = "The pages past a break in a chain of pages could not be read:\n";
    for (const char *kind : {"pdf", "tif", "ofd"}) {
        // clang-format off
        QTest::addRow("%s, three pages", kind) << kind << "P P P" << QList<int>{a, p1, p2, p3, b} << "";
        QTest::addRow("%s, previews before and between", kind) << kind << "r P r r P"
            << QList<int>{a, p1, p2, b} << "";
        QTest::addRow("%s, masks and SubIFDs", kind) << kind << "m P s P m" << QList<int>{a, p1, p2, b} << "";
        QTest::addRow("%s, broken after page 1", kind) << kind << "P | P P" << QList<int>{a, p1, b}
            << past + afterOne;
        QTest::addRow("%s, broken after page 2", kind) << kind << "P r P | P" << QList<int>{a, p1, p2, b}
            << past + afterTwo;
        QTest::addRow("%s, page 2 damaged", kind) << kind << "P D P" << QList<int>{a, p1, p3, b}
            << "1 of 5 pages could not be processed:\ndoc.tif, page 2" + damaged;
        QTest::addRow("%s, page 1 damaged, then broken", kind) << kind << "D P | P" << QList<int>{a, p2, b}
            << "1 of 4 pages could not be processed, nor could those past a break in a chain of pages:\n"
               "doc.tif, page 1" + damaged + "\n" + afterTwo;
        // A page whose strip or tile table lies past the file's end.
        QTest::addRow("%s, page 2's strip offsets past the end", kind) << kind << "P So P"
            << QList<int>{a, p1, p3, b} << "1 of 5 pages could not be processed:\ndoc.tif, page 2" + damaged;
        QTest::addRow("%s, page 1's tile offsets past the end", kind) << kind << "To P P"
            << QList<int>{a, p2, p3, b} << "1 of 5 pages could not be processed:\ndoc.tif, page 1" + damaged;
        QTest::addRow("%s, page 3's strip byte counts past the end", kind) << kind << "P P Sb"
            << QList<int>{a, p1, p2, b} << "1 of 5 pages could not be processed:\ndoc.tif, page 3" + damaged;
        // clang-format on
    }
    // A picture of a file's first page, the pages it leaves out named.
    // clang-format off
    QTest::newRow("pictures, three pages") << "pictures" << "P P P" << QList<int>{a, p1, b}
        << "2 of 5 pages could not be processed:\n" + threeLeft;
    QTest::newRow("pictures, a preview first") << "pictures" << "r P r P" << QList<int>{a, p1, b}
        << "1 of 4 pages could not be processed:\n" + twoLeft;
    QTest::newRow("pictures, one page and a SubIFD") << "pictures" << "P s" << QList<int>{a, p1, b} << "";
    QTest::newRow("pictures, broken after page 1") << "pictures" << "P | P P" << QList<int>{a, p1, b}
        << past + afterOne;
    QTest::newRow("pictures, broken after page 2") << "pictures" << "P P | P" << QList<int>{a, p1, b}
        << "1 of 4 pages could not be processed, nor could those past a break in a chain of pages:\n" + twoLeft
           + "\n" + afterTwo;
    QTest::newRow("pictures, page 1 damaged") << "pictures" << "D P" << QList<int>{a, b}
        << "2 of 4 pages could not be processed:\ndoc.tif, page 1" + damaged + "\n" + twoLeft;
    QTest::newRow("pictures, page 1's strip offsets past the end") << "pictures" << "So P" << QList<int>{a, b}
        << "2 of 4 pages could not be processed:\ndoc.tif, page 1" + damaged + "\n" + twoLeft;
    // clang-format on
}

// A TIFF of several pages beside two pictures: a document carries each of
// its pages at full resolution, read as readers other than ours show them;
// a preview, a mask or a SubIFD is none. A page that cannot be read, and
// the pages past a break in the chain, are named, and so are the pages a
// picture export leaves out; the job still ends as done where it wrote.
void TestBatchExports::tiffPagesInEveryExport()
{
    QFETCH(QString, kind);
    QFETCH(QString, structure);
    QFETCH(QList<int>, greys);
    QFETCH(QString, told);
    const QStringList files{writePicture(m_folder + "a.png", QSize(64, 40), QColor(200, 200, 200)),
                            m_folder + "doc.tif",
                            writePicture(m_folder + "b.png", QSize(64, 40), QColor(220, 220, 220))};
    QVERIFY(kvtest::writeTiffChain(files.at(1), structure));
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    startJob(thread, kind, files);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder).last(), 100);
    QCOMPARE(reports.size(), 1);
    QCOMPARE(reports.first().first().value<BatchReport>().problemsText(), told);
    const QList<int> written = outputGreys(kind, m_folder, files);
    QCOMPARE(written.size(), greys.size());
    for (int i = 0; i < greys.size(); ++i)
        QVERIFY2(qAbs(written.at(i) - greys.at(i)) <= 4,
                 qPrintable(QString("page %1: %2 for %3").arg(i + 1).arg(written.at(i)).arg(greys.at(i))));
}

void TestBatchExports::manyPagesOfOneTiff_data()
{
    addExportKinds();
}

// A TIFF of 2,000 pages beside three pictures: every page of it goes into
// a document, progress counts them all, and a stop is honoured between
// them (a stopped TIF or OFD leaves no file, an earlier one stays); a
// picture export converts its first and names the rest.
void TestBatchExports::manyPagesOfOneTiff()
{
    QFETCH(QString, kind);
    constexpr int pages = 2000;
    QStringList files{writePicture(m_folder + "a.png", QSize(64, 40), Qt::gray), m_folder + "fax.tif",
                      writePicture(m_folder + "b.png", QSize(64, 40), Qt::gray),
                      writePicture(m_folder + "c.png", QSize(64, 40), Qt::gray)};
    // Written once (libtiff links each page to the end of the chain anew).
    if (m_manyPages.isEmpty()) {
        QVERIFY(kvtest::writeTiffPicture(files.at(1), kvtest::knownTiffPicture(kvtest::layout(1, 8), 48, 32),
                                         pages));
        m_manyPages = files.at(1);
    } else {
        QVERIFY(QFile::copy(m_manyPages, files.at(1)));
    }
    {
        IImageTansformThread thread(nullptr, nullptr);
        Recorder recorder(&thread);
        QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
        startJob(thread, kind, files);
        QVERIFY(pipelinerig::drain(thread));
        const QList<int> values = progress(recorder);
        QCOMPARE(values.last(), 100);
        QCOMPARE(reports.size(), 1);
        const BatchReport report = reports.first().first().value<BatchReport>();
        QCOMPARE(report.pages, pages + 3);
        if (kind == "pictures") {
            QCOMPARE(outputPages(kind, m_folder), 4);
            QCOMPARE(
                report.problemsText(),
                QString("1999 of 2003 pages could not be processed:\nfax.tif - it is a TIFF of 2000 pages: "
                        "pages 2 to 2000 are left out, as only a file's first page is converted"));
            return;
        }
        QCOMPARE(report.problemsText(), QString());
        QCOMPARE(outputPages(kind, m_folder), pages + 3);
        // Progress rises with the pages, not the files.
        QVERIFY2(values.size() > 50, qPrintable(QString::number(values.size())));
        QVERIFY(std::is_sorted(values.begin(), values.end()));
    }
    // Stopped once a tenth of the pages is done.
    const QString document = m_folder + "existing." + (kind == "pdf" ? QString("pdf") : kind);
    QFile old(document);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("the older document");
    old.close();
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    connect(
        &thread, &IImageTansformThread::sgScheduleValue, &thread,
        [&thread](int value) {
            if (value >= 10)
                thread.stopBatchDocument();
        },
        Qt::DirectConnection);
    startDocument(thread, kind, document, files);
    QVERIFY(pipelinerig::drain(thread));
    const QList<int> values = progress(recorder);
    QCOMPARE(values.last(), 0);
    QVERIFY2(*std::max_element(values.begin(), values.end()) < 50,
             qPrintable(QString::number(values.size())));
    QVERIFY(old.open(QIODevice::ReadOnly));
    if (kind == "pdf") {
        // A stopped PDF keeps the pages written so far.
        const int kept = pdfPages(document);
        QVERIFY2(kept > 1 && kept < pages / 2, qPrintable(QString::number(kept)));
    } else {
        QCOMPARE(old.readAll(), QByteArray("the older document"));
    }
    QCOMPARE(pipelinerig::filesIn(m_folder).filter(".kestavon-part"), QStringList());
}

void TestBatchExports::tiffPagesSizeTheTif_data()
{
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("pages"); // of each file
    QTest::addColumn<bool>("big");
    // Uncompressed pages of 2400 x 2000 take 14.4 MB: 294 of them pass the
    // 4 GB of a classic TIFF (less room for its directories), 290 do not.
    QTest::newRow("294 TIFF files of a page") << 294 << 1 << true;
    QTest::newRow("290 TIFF files of a page") << 290 << 1 << false;
    QTest::newRow("a TIFF of 294 pages") << 1 << 294 << true;
    QTest::newRow("two TIFFs of 147 pages") << 2 << 147 << true;
    QTest::newRow("a TIFF of 290 pages") << 1 << 290 << false;
}

// An uncompressed TIF export of TIFF pages past 4 GB begins as a BigTIFF,
// the pages sized as libtiff reads them, whether each is a file or a page
// of one: the file's first bytes say so as soon as it is begun, and the job
// is stopped there.
void TestBatchExports::tiffPagesSizeTheTif()
{
    QFETCH(int, files);
    QFETCH(int, pages);
    QFETCH(bool, big);
    const QString first = m_folder + "page0.tif";
    // White grey pages of one deflate strip each, packed once: a few
    // kilobytes a page.
    std::vector<uchar> strip;
    {
        kvtest::TiffPicture white = kvtest::blankTiffPicture(kvtest::layout(1, 8), 2400, 2000);
        std::fill(white.samples.begin(), white.samples.end(), 255.0);
        QVERIFY(kvtest::writeTiffPicture(first, white));
        TIFF *one = TIFFOpen(QFile::encodeName(first).constData(), "r");
        QVERIFY(one);
        strip.resize(size_t(TIFFRawStripSize(one, 0)));
        QVERIFY(TIFFReadRawStrip(one, 0, strip.data(), tmsize_t(strip.size())) > 0);
        TIFFClose(one);
    }
    TIFF *tiff = TIFFOpen(QFile::encodeName(first).constData(), "w");
    QVERIFY(tiff);
    for (int page = 0; page < pages; ++page) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 2400);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2000);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2000);
        QVERIFY(TIFFWriteRawStrip(tiff, 0, strip.data(), tmsize_t(strip.size())) >= 0);
        QVERIFY(TIFFWriteDirectory(tiff));
    }
    TIFFClose(tiff);
    QStringList list{first};
    for (int i = 1; i < files; ++i) {
        list << m_folder + QString("page%1.tif").arg(i);
        QVERIFY(QFile::copy(first, list.last()));
    }
    IImageTansformThread thread(nullptr, nullptr);
    QByteArray header;
    // Once the first page is written: the document's first bytes, then stop.
    connect(
        &thread, &IImageTansformThread::sgScheduleValue, &thread,
        [&](int value) {
            if (value <= 1 || !header.isEmpty())
                return;
            for (const QString &name : pipelinerig::filesIn(m_folder).filter(".kestavon-part")) {
                QFile part(m_folder + name);
                if (part.open(QIODevice::ReadOnly))
                    header = part.read(4);
            }
            thread.stopBatchDocument();
        },
        Qt::DirectConnection);
    thread.setTifJob(m_folder + "big.tif", list, 1);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(header, big ? QByteArray("II+\0", 4) : QByteArray("II*\0", 4));
    QVERIFY(!QFileInfo::exists(m_folder + "big.tif"));
}

void TestBatchExports::startJob(IImageTansformThread &thread, const QString &kind, const QStringList &files)
{
    if (kind == "page job") {
        QList<QStringList> entries;
        for (const QString &file : files)
            entries << QStringList{file};
        thread.setFilterJob(0, entries);
    } else if (kind == "pdf") {
        thread.setPdfJob(m_folder + "out.pdf", files, 1);
    } else if (kind == "tif") {
        thread.setTifJob(m_folder + "out.tif", files, 5);
    } else if (kind == "ofd") {
        thread.setOfdJob(m_folder + "out.ofd", files);
    } else {
        QDir().mkpath(m_folder + "pictures");
        thread.setPictureJob(m_folder + "pictures", files, "jpg");
    }
}

void TestBatchExports::longJobsNeverFallBackToZero_data()
{
    addJobKinds();
}

void TestBatchExports::longJobsNeverFallBackToZero()
{
    QFETCH(QString, kind);
    // More pages than percent: (i + 1) * 100 / n is 0 after the first.
    const int count = 150;
    const QString picture = writePicture(m_folder + "p.png", QSize(16, 12), Qt::gray);
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << picture;
    startJob(thread, kind, files);
    QVERIFY(pipelinerig::drain(thread));
    const QList<int> values = progress(recorder);
    QVERIFY(values.size() > 2);
    QCOMPARE(values.first(), 1);
    QCOMPARE(values.last(), 100);
    for (int i = 1; i + 1 < values.size(); ++i) {
        QVERIFY2(values.at(i) >= values.at(i - 1) && values.at(i) >= 1 && values.at(i) <= 99,
                 qPrintable(QString("value %1 after %2").arg(values.at(i)).arg(values.at(i - 1))));
    }
    QCOMPARE(reports.count(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QVERIFY(report.complete());
    QCOMPARE(report.pages, count);
}

void TestBatchExports::reportNamesWhatWasLeftOut_data()
{
    addJobKinds();
}

void TestBatchExports::reportNamesWhatWasLeftOut()
{
    QFETCH(QString, kind);
    const QString good = writePicture(m_folder + "good.png", QSize(64, 48), Qt::gray);
    QFile text(m_folder + "text.png");
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("a text, not a picture");
    text.close();
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    startJob(thread, kind, {m_folder + "gone.png", good, m_folder + "text.png"});
    QVERIFY(pipelinerig::drain(thread));
    // The page that could be read was written: the job ends as done.
    QCOMPARE(progress(recorder).last(), 100);
    QCOMPARE(reports.count(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QVERIFY(!report.complete());
    QVERIFY(!report.stopped);
    QCOMPARE(report.pages, 3);
    QCOMPARE(report.skipped.size(), 2);
    QCOMPARE(report.skipped.at(0).page, m_folder + "gone.png");
    QCOMPARE(report.skipped.at(0).problem, BatchReport::Missing);
    QCOMPARE(report.skipped.at(1).page, m_folder + "text.png");
    QCOMPARE(report.skipped.at(1).problem, BatchReport::Unreadable);
    QVERIFY(report.outputError.isEmpty());
    QCOMPARE(report.problemsText(),
             QString("2 of 3 pages could not be processed:\ngone.png - the file does not exist\n"
                     "text.png - the file cannot be read as a picture"));
}

void TestBatchExports::damagedPagesLeftOutOfEveryKind_data()
{
    addExportKinds();
}

// A JPEG cut short decodes to a picture grey where its data stopped, and an
// empty file is no picture: neither goes into any kind of output, and both
// are named; the whole JPEG goes in (as it is, into a PDF).
void TestBatchExports::damagedPagesLeftOutOfEveryKind()
{
    QFETCH(QString, kind);
    const QByteArray whole = kvtest::jpegSheet(QSize(640, 480), QColor(40, 90, 200));
    QVERIFY(kvtest::writeBytes(m_folder + "whole.jpg", whole));
    QVERIFY(kvtest::writeBytes(m_folder + "cut.jpg", kvtest::cutJpeg()));
    QVERIFY(kvtest::writeBytes(m_folder + "empty.jpg", QByteArray()));
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    startJob(thread, kind, {m_folder + "cut.jpg", m_folder + "whole.jpg", m_folder + "empty.jpg"});
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder).last(), 100);
    QCOMPARE(reports.count(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QCOMPARE(report.skipped.size(), 2);
    QCOMPARE(report.skipped.at(0).problem, BatchReport::Damaged);
    QCOMPARE(report.skipped.at(1).problem, BatchReport::Empty);
    QCOMPARE(report.problemsText(),
             QString("2 of 3 pages could not be processed:\ncut.jpg - the picture is damaged or incomplete\n"
                     "empty.jpg - the file is empty"));
    if (kind == "pdf") {
        const QString pdf = m_folder + "out.pdf";
        QCOMPARE(pdfPages(pdf), 1);
        // The one picture in it is the whole file, byte for byte.
        QCOMPARE(QProcess::execute("pdfimages", {"-j", pdf, m_folder + "x"}), 0);
        QFile extracted(m_folder + "x-000.jpg");
        QVERIFY(extracted.open(QIODevice::ReadOnly));
        QCOMPARE(extracted.readAll(), whole);
        QVERIFY(!QFileInfo::exists(m_folder + "x-001.jpg"));
    } else if (kind == "tif") {
        const TiffInfo info = readTiff(m_folder + "out.tif");
        QCOMPARE(info.pages, 1);
    } else if (kind == "ofd") {
        const kvtest::OfdPackage package(m_folder + "out.ofd", m_folder + "unzipped");
        QVERIFY(package.isValid());
        QCOMPARE(package.files("Doc_0/Res/").size(), 1);
    } else {
        QCOMPARE(QDir(m_folder + "pictures").entryList(QDir::Files), QStringList{"whole.jpg"});
    }
}

void TestBatchExports::patchedTiffsLeftOutOfEveryKind_data()
{
    addExportKinds();
}

// TIFFs whose coded data libtiff patches up as it decodes (a JPEG strip cut
// short, fax lines of the wrong length, PackBits past its strip) go into
// no output, each named as damaged, as a JPEG so patched is; the picture
// beside them goes in.
void TestBatchExports::patchedTiffsLeftOutOfEveryKind()
{
    QFETCH(QString, kind);
    QStringList files;
    for (const auto &coding : {std::make_pair("jpeg.tif", kvtest::TiffCoding::Jpeg),
                               std::make_pair("fax.tif", kvtest::TiffCoding::FaxG4Code),
                               std::make_pair("packbits.tif", kvtest::TiffCoding::PackBits)}) {
        files << m_folder + coding.first;
        QVERIFY(kvtest::writeBytes(files.last(), kvtest::tiffInCoding(files.last(), coding.second, true)));
    }
    files << writePicture(m_folder + "sound.png", QSize(64, 40), QColor(200, 200, 200));
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    startJob(thread, kind, files);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder).last(), 100);
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.first().first().value<BatchReport>().problemsText(),
             QString("3 of 4 pages could not be processed:\n"
                     "jpeg.tif - the picture is damaged or incomplete\n"
                     "fax.tif - the picture is damaged or incomplete\n"
                     "packbits.tif - the picture is damaged or incomplete"));
    QCOMPARE(outputGreys(kind, m_folder, {files.last()}), QList<int>{200});
}

void TestBatchExports::noReadablePageLeavesTheOldFile_data()
{
    unwritableOutputsEndWithZero_data();
}

// A document none of whose pages could be written is not written: the file
// of that name stays as it was, and no temporary file is left.
void TestBatchExports::noReadablePageLeavesTheOldFile()
{
    QFETCH(QString, kind);
    QVERIFY(kvtest::writeBytes(m_folder + "cut.jpg", kvtest::cutJpeg()));
    QVERIFY(kvtest::writeBytes(m_folder + "empty.jpg", QByteArray()));
    const QString document = m_folder + "keep." + kind;
    QVERIFY(kvtest::writeBytes(document, "the user's document"));
    const QStringList pages{m_folder + "empty.jpg", m_folder + "cut.jpg"};
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    startDocument(thread, kind, document, pages);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(progress(recorder).last(), 0);
    QCOMPARE(reports.count(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QCOMPARE(report.outputError, QString("none of its pages could be read"));
    QCOMPARE(report.skipped.size(), 2);
    QFile kept(document);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("the user's document"));
    QCOMPARE(pipelinerig::filesIn(m_folder), (QStringList{"cut.jpg", "empty.jpg", "keep." + kind}));
}

// Past the pages named a line each, the others share a line per reason:
// the notice names every page left out, and stays short.
void TestBatchExports::everyPageLeftOutIsNamed()
{
    QStringList pages;
    for (int i = 1; i <= 14; ++i) {
        const QString name = QString("p%1.jpg").arg(i, 2, 10, QChar('0'));
        QVERIFY(kvtest::writeBytes(m_folder + name, i % 2 ? kvtest::cutJpeg() : QByteArray()));
        pages << m_folder + name;
    }
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    thread.setTifJob(m_folder + "all.tif", pages, 5);
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(reports.count(), 1);
    const QStringList lines = reports.first().first().value<BatchReport>().problemsText().split('\n');
    QCOMPARE(lines.size(), 1 + 1 + 10 + 1 + 2);
    QCOMPARE(lines.mid(12),
             (QStringList{"and 4 more", "p11.jpg, p13.jpg - the picture is damaged or incomplete",
                          "p12.jpg, p14.jpg - the file is empty"}));
    for (int i = 1; i <= 14; ++i)
        QVERIFY(lines.join('\n').contains(QString("p%1.jpg").arg(i, 2, 10, QChar('0'))));
}

void TestBatchExports::oneRuleForEveryExport_data()
{
    kvtest::addPictureRows();
}

// Pictures from other programs and cameras: every export and the list's
// tile judge each alike. A picture whose pixel data decodes to its end goes
// in, whatever its header says before and whatever stray bytes follow its
// scan data; one cut short, too large, of a JPEG coding that is not read
// (12 bits, lossless) or of channels no reader here shows (2, 5) is left
// out of each, for the reason the tile gives.
void TestBatchExports::oneRuleForEveryExport()
{
    QFETCH(int, row);
    const kvtest::PictureRow picture = kvtest::pictureRows().at(row);
    const QString path = m_folder + picture.name;
    QVERIFY(kvtest::writePictureRow(path, picture));
    const QString good = writePicture(m_folder + "good.png", QSize(64, 48), Qt::gray);
    const bool goesIn = picture.problem < 0;
    for (const QString kind : kExportKinds) {
        IImageTansformThread thread(nullptr, nullptr);
        QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
        startJob(thread, kind, {path, good});
        QVERIFY(pipelinerig::drain(thread));
        QCOMPARE(reports.count(), 1);
        const BatchReport report = reports.first().first().value<BatchReport>();
        if (goesIn) {
            QVERIFY2(report.skipped.isEmpty(), qPrintable(kind + ": " + report.problemsText()));
        } else {
            QVERIFY2(report.skipped.size() == 1, qPrintable(kind + ": " + report.problemsText()));
            QVERIFY2(report.skipped.first().problem == picture.problem,
                     qPrintable(kind + ": " + report.problemsText()));
        }
        QVERIFY2(outputPages(kind, m_folder) == (goesIn ? 2 : 1), qPrintable(kind));
    }
    QString failure;
    const QImage tile = loadLocalImage(path, QSize(150, 120), Qt::KeepAspectRatio, &failure);
    QCOMPARE(tile.isNull(), !goesIn);
    if (picture.problem == BatchReport::Damaged)
        QCOMPARE(failure, QString("The picture is damaged or incomplete."));
    else if (picture.problem == BatchReport::TooLarge)
        QCOMPARE(failure, QString("The picture is too large to show: %1 x %2 pixels.")
                              .arg(kvtest::kLargeWidth)
                              .arg(kvtest::kLargeHeight));
    else if (picture.problem == BatchReport::UnsupportedJpeg)
        QCOMPARE(failure, QString("The picture is %1, which is not supported.").arg(picture.detail));
}

void TestBatchExports::namesNotTextNamedAlikeEverywhere_data()
{
    addJobKinds();
}

// Two Latin-1 names a byte apart on a UTF-8 system: the listing shows them
// apart, and every job names each apart with the reason the tile and the
// view give, not as files that do not exist.
void TestBatchExports::namesNotTextNamedAlikeEverywhere()
{
    QFETCH(QString, kind);
    const QList<QByteArray> names{"caf\xe8.jpg", "caf\xe9.jpg"};
    const auto removeRaw = qScopeGuard([&] {
        for (const QByteArray &name : names)
            ::unlink((QFile::encodeName(m_folder) + name).constData());
    });
    const QByteArray jpeg = kvtest::jpegSheet(QSize(64, 48), Qt::darkGreen);
    for (const QByteArray &name : names) {
        const int fd = ::open((QFile::encodeName(m_folder) + name).constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, jpeg.constData(), size_t(jpeg.size())), ssize_t(jpeg.size()));
        ::close(fd);
    }
    const QString good = writePicture(m_folder + "good.png", QSize(64, 48), Qt::gray);
    QStringList listed;
    {
        IImageTansformThread lister(nullptr, nullptr);
        Recorder recorder(&lister);
        lister.setDocumentFolder(m_folder);
        QVERIFY(pipelinerig::drain(lister));
        for (const pipelinerig::Event &page : recorder.of("DocumentImage")) {
            if (page.path() != good) {
                listed << page.path();
                QCOMPARE(
                    unreadableReason(page.image(0)),
                    QString("The file's name is not valid text on this system: rename the file to open it."));
            }
        }
    }
    QCOMPARE(listed, (QStringList{m_folder + "caf\\xE8.jpg", m_folder + "caf\\xE9.jpg"}));
    for (const QString &page : listed) {
        QString failure;
        QVERIFY(loadLocalImage(page, QSize(), Qt::KeepAspectRatio, &failure).isNull());
        QCOMPARE(failure,
                 QString("The file's name is not valid text on this system: rename the file to open it."));
    }
    IImageTansformThread thread(nullptr, nullptr);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    startJob(thread, kind, {listed.at(0), good, listed.at(1)});
    QVERIFY(pipelinerig::drain(thread));
    QCOMPARE(reports.count(), 1);
    QCOMPARE(reports.first().first().value<BatchReport>().problemsText(),
             QString("2 of 3 pages could not be processed:\n"
                     "caf\\xE8.jpg - the file's name is not valid text on this system\n"
                     "caf\\xE9.jpg - the file's name is not valid text on this system"));
}

void TestBatchExports::closingStopsTheExport_data()
{
    addExportKinds();
}

// The window's close destroys the processing thread: an export under way
// stops after the page it is on instead of holding the close until its last
// page is written. It was cut short, and nobody is left to tell: the
// earlier file of the same export stays byte for byte and the temporary
// file goes (a stop by the user keeps a PDF's pages, above; a close does not).
void TestBatchExports::closingStopsTheExport()
{
    QFETCH(QString, kind);
    const QString picture = writePicture(m_folder + "p.png", QSize(64, 48), Qt::gray);
    QStringList files;
    for (int i = 0; i < 40; ++i)
        files << picture;
    {
        // The earlier file: the same export, run to its end.
        IImageTansformThread earlier(nullptr, nullptr);
        startJob(earlier, kind, files);
        QVERIFY(pipelinerig::drain(earlier));
    }
    QCOMPARE(outputPages(kind, m_folder), 40);
    QDir(m_folder + "unzipped").removeRecursively();
    const QMap<QString, QByteArray> before = folderBytes(m_folder);
    std::atomic<bool> held{false};
    std::atomic<int> valuesAfter{0};
    // Declared after what its thread writes to: destroyed first, also when
    // a check below gives up early.
    auto thread = std::make_unique<IImageTansformThread>(nullptr, nullptr);
    IImageTansformThread *running = thread.get();
    // On the processing thread: held at the job's first value until the
    // thread is being destroyed.
    connect(
        running, &IImageTansformThread::sgScheduleValue, running,
        [running, &held, &valuesAfter](int) {
            if (held.exchange(true))
                ++valuesAfter;
            else
                pipelinerig::holdUntilDestroying(running);
        },
        Qt::DirectConnection);
    startJob(*thread, kind, files);
    QTRY_VERIFY_WITH_TIMEOUT(held, 60000);
    thread.reset();
    // The page under way, then the end.
    QVERIFY2(valuesAfter <= 2, qPrintable(QString::number(valuesAfter)));
    // Every earlier file as it was; only a picture of its own may be added
    // (pictures never overwrite), and no temporary file.
    const QMap<QString, QByteArray> after = folderBytes(m_folder);
    QStringList added;
    for (auto it = after.begin(); it != after.end(); ++it) {
        if (!before.contains(it.key()))
            added << it.key();
        else
            QVERIFY2(it.value() == before.value(it.key()), qPrintable(it.key() + " changed"));
    }
    QCOMPARE(after.size() - added.size(), before.size());
    if (kind == "pictures")
        QVERIFY2(added.size() <= 1 &&
                     added.filter(QRegularExpression("^pictures/p\\(\\d+\\)\\.jpg$")) == added,
                 qPrintable(added.join(", ")));
    else
        QCOMPARE(added, QStringList());
    QCOMPARE(QDir(IOfdOperation::baseFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void TestBatchExports::fullDiskLeavesTheOldFile_data()
{
    unwritableOutputsEndWithZero_data();
}

// The disk fills while a document is written over the user's earlier one:
// the earlier file stays, no temporary is left, and the reason is told, a
// PDF's and a TIF's the system's (a PDF's last bytes fail only as the file
// closes, where nothing raised it: a cut PDF took the document's name).
void TestBatchExports::fullDiskLeavesTheOldFile()
{
    QFETCH(QString, kind);
    const QString document = m_folder + "keep." + kind;
    QVERIFY(kvtest::writeBytes(document, "the user's document"));
    QStringList pages;
    for (int i = 0; i < 3; ++i) {
        const QString page = m_folder + QString("p%1.png").arg(i);
        QVERIFY(detailedPicture(QSize(400, 300)).save(page));
        pages << page;
    }
    IImageTansformThread thread(nullptr, nullptr);
    Recorder recorder(&thread);
    QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
    {
        const kvtest::FileSizeLimit full(16 * 1024);
        startDocument(thread, kind, document, pages);
        QVERIFY(pipelinerig::drain(thread));
    }
    QCOMPARE(progress(recorder).last(), 0);
    QCOMPARE(reports.count(), 1);
    const BatchReport report = reports.first().first().value<BatchReport>();
    QVERIFY(!report.outputError.isEmpty());
    if (kind != "ofd")
        QCOMPARE(report.outputError, QString::fromLocal8Bit(std::strerror(EFBIG)));
    QCOMPARE(fileBytes(document), QByteArray("the user's document"));
    QCOMPARE(pipelinerig::filesIn(m_folder), (QStringList{"keep." + kind, "p0.png", "p1.png", "p2.png"}));
}

void TestBatchExports::fullFoldersLeaveTheOldOfd_data()
{
    QTest::addColumn<bool>("working"); // the OFD writer's working folder fills, else the output folder
    // The share of what is written there the folder has room for (1: all
    // but its last block); -1: the package's last 256 bytes are refused as
    // it closes (a file-size limit; packages differ by a few bytes); -2: a
    // file stands where the working folders go, so none can be made.
    QTest::addColumn<double>("fits");
    QTest::newRow("working folder full as it starts") << true << 0.0;
    QTest::newRow("working folder with room for half") << true << 0.5;
    QTest::newRow("working folder with room for all but its last block") << true << 1.0;
    QTest::newRow("output folder with room for half the package") << false << 0.5;
    QTest::newRow("the package's last bytes refused as it closes") << false << -1.0;
    QTest::newRow("a file where the working folders go") << true << -2.0;
}

// The OFD is built in a working folder of the program's data folder and
// zipped beside the user's earlier file: either folder runs out of room at
// a point (a small tmpfs), or the package's last byte is refused. The
// earlier file stays, nothing is called done, no working folder or
// temporary file is left, and the report gives the system's reason, after
// the working folder's name where that was full. (A full working folder
// cut pages and XML files unseen: the earlier file was replaced by a
// package no reader opens; a full one from the start said none of the
// pages could be read; a package whose last bytes QFile let go as it
// closed took the file's place; a full output folder, or a working folder
// that could not be made, gave no reason.)
void TestBatchExports::fullFoldersLeaveTheOldOfd()
{
    QFETCH(bool, working);
    QFETCH(double, fits);
    QStringList pages;
    for (int i = 0; i < 3; ++i) {
        pages << m_folder + QString("p%1.png").arg(i);
        QVERIFY(detailedPicture(QSize(400 + i, 300)).save(pages.last()));
    }
    const auto exported = [&](const QString &document) {
        IImageTansformThread thread(nullptr, nullptr);
        Recorder recorder(&thread);
        QSignalSpy reports(&thread, &IImageTansformThread::sgBatchReport);
        thread.setOfdJob(document, pages);
        const bool drained = pipelinerig::drain(thread);
        return std::make_tuple(drained, progress(recorder),
                               reports.isEmpty() ? BatchReport()
                                                 : reports.first().first().value<BatchReport>());
    };
    // What the whole document takes: the package, and the files of the
    // working folder, each in whole blocks.
    const QString whole = m_folder + "whole.ofd";
    QVERIFY(std::get<0>(exported(whole)));
    const kvtest::OfdPackage package(whole, m_folder + "unzipped");
    QVERIFY(package.isValid());
    qint64 workingFiles = 0;
    for (const QString &entry : package.files())
        workingFiles += (QFileInfo(package.path(entry)).size() + 4095) / 4096 * 4096;
    const qint64 packageSize = QFileInfo(whole).size();

    const QString out = m_folder + "out/";
    const QString base = IOfdOperation::baseFolder();
    std::unique_ptr<kvtest::SmallDisk> disk;
    if (fits >= 0) {
        disk = std::make_unique<kvtest::SmallDisk>(working ? base : out, 8 << 20);
        if (!disk->isMounted())
            QSKIP(qPrintable(disk->whyNot()));
    }
    QVERIFY(QDir().mkpath(out));
    const QString document = out + "keep.ofd";
    QVERIFY(kvtest::writeBytes(document, "the user's document"));
    if (disk) {
        const double need = double(working ? workingFiles : packageSize);
        QVERIFY(disk->leaveRoom(std::max<qint64>(0, qint64(fits * need - 1) / 4096 * 4096)));
    }
    std::unique_ptr<kvtest::FileSizeLimit> limit;
    if (fits == -1)
        limit = std::make_unique<kvtest::FileSizeLimit>(packageSize - 256);
    // The base folder, emptied by the export before, is the test's own.
    const bool blocked = fits < -1;
    if (blocked) {
        QVERIFY(QDir().rmdir(base));
        QVERIFY(kvtest::writeBytes(base, "not a folder"));
    }
    const auto unblock = qScopeGuard([&] {
        if (blocked && QFile::remove(base))
            QDir().mkpath(base);
    });
    const auto [drained, values, report] = exported(document);
    limit.reset();
    QVERIFY(drained);

    QCOMPARE(values.last(), 0);
    QVERIFY(!values.contains(100));
    const QString reason = QString::fromLocal8Bit(std::strerror(blocked    ? ENOTDIR
                                                                : fits < 0 ? EFBIG
                                                                           : ENOSPC));
    if (working) {
        const QRegularExpression said(QRegularExpression::anchoredPattern(
            QRegularExpression::escape(base) + "/ofd_[0-9-]+: " + QRegularExpression::escape(reason)));
        QVERIFY2(said.match(report.outputError).hasMatch(), qPrintable(report.outputError));
    } else {
        QCOMPARE(report.outputError, reason);
    }
    QCOMPARE(report.skipped.size(), 0);
    QCOMPARE(fileBytes(document), QByteArray("the user's document"));
    const QStringList left = disk && !working ? QStringList{".filler", "keep.ofd"} : QStringList{"keep.ofd"};
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), left);
    QCOMPARE(QDir(base).entryList({"ofd_*"}, QDir::AllEntries | QDir::Hidden), QStringList());
}

// A break in a TIFF's chain of pages counts as one page given, for the
// pages past it; every total the user reads is of the pages found: a PDF of
// 10 found pages stopped after 4 said "4 of 11".
void TestBatchExports::countsAreOfThePagesFound()
{
    BatchReport report;
    report.pages = 10 + 1;
    report.skip("doc.tif", BatchReport::PagesCutOff, "10");
    report.leftOut("doc.tif, page 3", "its profile is left out");
    report.stopped = true;
    report.keptPages = 4;
    report.output = "/tmp/doc.pdf";
    QCOMPARE(
        report.stoppedText(),
        QString("The export was stopped: /tmp/doc.pdf was saved with only the pages written before the stop "
                "(4 of 10)."));
    QVERIFY2(
        report.problemsText().contains("1 of 10 pages were written without part of what their files held:"),
        qPrintable(report.problemsText()));
}

QTEST_MAIN(TestBatchExports)
#include "tst_batchexports.moc"
