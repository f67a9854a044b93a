#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QProgressBar>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QStyleOptionComboBox>
#include <QTimer>
#include <QtTest>

#include "badpictures.h"
#include "bmpfiles.h"
#include "exifphoto.h"
#include "iglobals.h"
#include "jpegcodings.h"
#include "jpegsegments.h"
#include "picturefault.h"
#include "processmemory.h"
#include "processreads.h"
#include "tiffblocks.h"
#include "tiffchains.h"
#include "tiffpatched.h"
#include "tifflayouts.h"
#include "tiffread.h"
#include "tiffshown.h"
#include "timeratio.h"

#include <opencv2/core.hpp>
#include <opencv2/imgcodecs.hpp>

#include <zlib.h>

#include <functional>

#include <malloc.h>

namespace {

// The most memory the process has held so far, in kB.
qint64 peakMemoryKb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// A row whose peaks count runs alone in a process of its own (this test
// again, for that row): a process's peaks are its whole life's, and no peak
// an earlier row reached may hide what the row allocates. False in the
// test's own process, the row failed there where its process failed.
bool rowRunsHere()
{
    if (qEnvironmentVariableIsSet("KV_ROW_ALONE"))
        return true;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("KV_ROW_ALONE", "1");
    QProcess row;
    row.setProcessEnvironment(environment);
    row.setProcessChannelMode(QProcess::MergedChannels);
    row.start(QCoreApplication::applicationFilePath(),
              {QString(QTest::currentTestFunction()) + ':' + QTest::currentDataTag()});
    const bool finished = row.waitForFinished(300000);
    const QByteArray said = row.readAll();
    QTest::qVerify(finished && row.exitStatus() == QProcess::NormalExit && row.exitCode() == 0,
                   "the row's process", said.constData(), __FILE__, __LINE__);
    return false;
}

// The level of red (0..1) of pixel x, y of a decoded picture.
double redAt(const cv::Mat &m, int x, int y)
{
    const int red = m.channels() == 1 ? 0 : 2;
    if (m.depth() == CV_16U)
        return m.ptr<quint16>(y)[x * m.channels() + red] / 65535.0;
    return m.ptr<quint8>(y)[x * m.channels() + red] / 255.0;
}

using kvtest::layout;

// A YCbCr TIFF of 8-bit samples together opened for writing, its fields
// set; null when it does not open.
TIFF *ycbcrTiff(const QString &path, quint32 width, quint32 height, quint16 compression, quint32 rowsPerStrip)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return nullptr;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, compression);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, rowsPerStrip);
    return tiff;
}

// A YCbCr TIFF of JPEG-coded samples in one strip of all its rows, one
// colour throughout, as libtiff writes it.
QByteArray jpegTiff(const QString &path, quint32 width, quint32 height, QColor colour)
{
    TIFF *tiff = ycbcrTiff(path, width, height, COMPRESSION_JPEG, height);
    if (!tiff)
        return QByteArray();
    TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
    std::vector<unsigned char> row(size_t(width) * 3);
    for (quint32 x = 0; x < width; ++x) {
        row[3 * x] = uchar(colour.red());
        row[3 * x + 1] = uchar(colour.green());
        row[3 * x + 2] = uchar(colour.blue());
    }
    bool written = true;
    for (quint32 y = 0; y < height && written; ++y)
        written = TIFFWriteScanline(tiff, row.data(), y, 0) >= 0;
    TIFFClose(tiff);
    QFile file(path);
    return written && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 64 x 48 grey TIFF of one deflate strip of stored (uncompressed) blocks
// holding dataRows rows of grey 200, cut at kept bytes (-1: whole).
QByteArray storedDeflateTiff(const QString &path, quint32 dataRows, long kept)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return QByteArray();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 64);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 48);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, dataRows);
    const std::vector<unsigned char> grey(64 * dataRows, 200);
    uLongf size = compressBound(uLong(grey.size()));
    std::vector<unsigned char> stream(size);
    compress2(stream.data(), &size, grey.data(), uLong(grey.size()), 0);
    TIFFWriteRawStrip(tiff, 0, stream.data(), tmsize_t(kept < 0 ? long(size) : std::min(kept, long(size))));
    TIFFClose(tiff);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A BMP of a 40-byte header, what lies between it and the pixels (a colour
// table, masks) and its pixel data.
QByteArray bmpFile(qint32 width, qint32 height, quint16 bits, quint32 compression, const QByteArray &tables,
                   const QByteArray &pixels)
{
    kvtest::BmpLayout layout;
    layout.width = width;
    layout.height = height;
    layout.bits = bits;
    layout.compression = compression;
    layout.tables = tables;
    layout.pixels = pixels;
    return kvtest::bmpLaidOut(layout);
}

// How a picture differs from the one it should be, both of one size, as
// they show over black (colours times alpha) and in alpha: empty when no
// channel of any pixel is more than tolerance levels (of 255) off, else
// how many pixels are and the first of them.
QString shownDifferences(const QImage &got, const QImage &want, double tolerance)
{
    if (got.size() != want.size())
        return QString("%1 x %2 for %3 x %4")
            .arg(got.width())
            .arg(got.height())
            .arg(want.width())
            .arg(want.height());
    int differ = 0;
    QString first;
    for (int y = 0; y < got.height(); ++y) {
        for (int x = 0; x < got.width(); ++x) {
            const QColor g = got.pixelColor(x, y), w = want.pixelColor(x, y);
            const double ga = g.alphaF(), wa = w.alphaF();
            const double off = 255 * std::max({std::abs(g.redF() * ga - w.redF() * wa),
                                               std::abs(g.greenF() * ga - w.greenF() * wa),
                                               std::abs(g.blueF() * ga - w.blueF() * wa), std::abs(ga - wa)});
            if (off <= tolerance || differ++ > 0)
                continue;
            first = QString("at %1, %2: %3 for %4")
                        .arg(x)
                        .arg(y)
                        .arg(g.name(QColor::HexArgb), w.name(QColor::HexArgb));
        }
    }
    return differ == 0 ? QString() : QString("%1 pixels differ; %2").arg(differ).arg(first);
}

// The largest difference between a pixel of a picture and the next one
// across or down, as they show over black, in levels (of 255).
double largestStep(const QImage &picture)
{
    double largest = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            for (const QPoint &next : {QPoint(x + 1, y), QPoint(x, y + 1)}) {
                if (!picture.rect().contains(next))
                    continue;
                const QColor n = picture.pixelColor(next);
                largest = std::max({largest, 255 * std::abs(c.redF() * c.alphaF() - n.redF() * n.alphaF()),
                                    255 * std::abs(c.greenF() * c.alphaF() - n.greenF() * n.alphaF()),
                                    255 * std::abs(c.blueF() * c.alphaF() - n.blueF() * n.alphaF()),
                                    255 * std::abs(c.alphaF() - n.alphaF())});
            }
        }
    }
    return largest;
}

// Red, green, blue and alpha (0 to 1) of pixel x, y of a decoded page (of
// cv::imread's channels and depth).
std::vector<double> matShows(const cv::Mat &m, int x, int y)
{
    const double wide = m.depth() == CV_16U ? 65535.0 : 255.0;
    std::vector<double> c(4, 1.0);
    for (int i = 0; i < m.channels(); ++i) {
        const int at = x * m.channels() + i;
        const double value = (m.depth() == CV_16U ? m.ptr<quint16>(y)[at] : m.ptr<quint8>(y)[at]) / wide;
        if (m.channels() == 1)
            c[0] = c[1] = c[2] = value;
        else
            c[size_t(i == 3 ? 3 : 2 - i)] = value;
    }
    return c;
}

// A decoded page as a picture.
QImage shownMat(const cv::Mat &m)
{
    QImage shown(m.cols, m.rows, QImage::Format_ARGB32);
    for (int y = 0; y < m.rows; ++y) {
        for (int x = 0; x < m.cols; ++x) {
            const std::vector<double> c = matShows(m, x, y);
            shown.setPixelColor(x, y, QColor::fromRgbF(c[0], c[1], c[2], c[3]));
        }
    }
    return shown;
}

// How the view and the page jobs' decoding of the picture at path show
// other than want (shownDifferences), or refuse it, the road named; empty
// where both show it.
QString roadsDiffer(const QString &path, const QImage &want, double tolerance)
{
    QString failure;
    const QImage view = loadLocalImage(path, QSize(0, 0), Qt::KeepAspectRatio, &failure);
    QString differs = failure.isEmpty() ? shownDifferences(view, want, tolerance) : failure;
    if (!differs.isEmpty())
        return "the view: " + differs;
    PictureCheck check;
    const cv::Mat page = readPictureMat(path, cv::IMREAD_UNCHANGED, &check);
    differs = check.fault == PictureFault::None ? shownDifferences(shownMat(page), want, tolerance)
                                                : pictureFaultText(check);
    return differs.isEmpty() ? QString() : "the page jobs' decoding: " + differs;
}

// What the roads of the program gave of a page (readOnEveryRoad).
struct Roads
{
    QImage view;
    cv::Mat page;    // the page jobs' decoding, as stored
    cv::Mat pagefix; // Pagefix's reading, in colour
};

// The page at path on every road: the check, the view, a thumbnail, the
// page jobs' decoding (as stored and in grey) and Pagefix's reading each
// say it damaged where damaged, none where not.
void readOnEveryRoad(const QString &path, bool damaged, Roads *roads)
{
    const PictureFault expected = damaged ? PictureFault::Damaged : PictureFault::None;
    const QString reason = damaged ? "The picture is damaged or incomplete." : QString();
    QCOMPARE(int(checkPictureFile(path).fault), int(expected));
    QString failure;
    roads->view = loadLocalImage(path, QSize(0, 0), Qt::KeepAspectRatio, &failure);
    QCOMPARE(failure, reason);
    QCOMPARE(roads->view.isNull(), damaged);
    QCOMPARE(unreadableReason(loadThumbnail(path, QSize(150, 120))), reason);
    for (const int flags : {int(cv::IMREAD_UNCHANGED), int(cv::IMREAD_GRAYSCALE)}) {
        PictureCheck check;
        const cv::Mat mat = readPictureMat(path, flags, &check);
        QCOMPARE(int(check.fault), int(expected));
        QCOMPARE(mat.empty(), damaged);
        if (flags == cv::IMREAD_UNCHANGED)
            roads->page = mat;
    }
    roads->pagefix = tiffread::read(QFile::encodeName(path).constData(), cv::IMREAD_COLOR);
    QCOMPARE(roads->pagefix.empty(), damaged);
}

// The TIFF at path opened through libtiff's client interface, unmapped,
// setting *stop once the reading reaches its first block's data: a close
// asked for while a large block is being decoded.
struct StoppingTiff
{
    QFile file;
    std::atomic<bool> *stop = nullptr;
    quint64 dataAt = ~quint64(0);
    TIFF *tiff = nullptr;

    StoppingTiff(const QString &path, std::atomic<bool> *flag) : file(path), stop(flag)
    {
        if (!file.open(QIODevice::ReadOnly))
            return;
        tiff = TIFFClientOpen(
            QFile::encodeName(path).constData(), "rm", this,
            [](thandle_t h, void *data, tmsize_t n) -> tmsize_t {
                auto *self = static_cast<StoppingTiff *>(h);
                if (quint64(self->file.pos()) + quint64(n) > self->dataAt && self->stop)
                    self->stop->store(true);
                return self->file.read(static_cast<char *>(data), n);
            },
            [](thandle_t, void *, tmsize_t) -> tmsize_t { return -1; },
            [](thandle_t h, toff_t offset, int whence) -> toff_t {
                auto *self = static_cast<StoppingTiff *>(h);
                const qint64 to = whence == SEEK_SET   ? qint64(offset)
                                  : whence == SEEK_CUR ? self->file.pos() + qint64(offset)
                                                       : self->file.size() + qint64(offset);
                return self->file.seek(to) ? toff_t(to) : toff_t(-1);
            },
            [](thandle_t) { return 0; },
            [](thandle_t h) -> toff_t { return toff_t(static_cast<StoppingTiff *>(h)->file.size()); },
            [](thandle_t, void **, toff_t *) { return 0; }, [](thandle_t, void *, toff_t) {});
        if (tiff)
            dataAt = TIFFGetStrileOffset(tiff, 0);
    }
    ~StoppingTiff()
    {
        if (tiff)
            TIFFClose(tiff);
    }
};

// A YCbCr TIFF subsampled across by across and down by down, of samples
// that differ block to block and pixel to pixel (as stored: each block's
// luma then its Cb and Cr), in strips of rowsPerStrip rows.
bool writeSubsampledYCbCr(const QString &path, quint32 width, quint32 height, quint16 across, quint16 down,
                          quint16 compression, quint32 rowsPerStrip)
{
    TIFF *tiff = ycbcrTiff(path, width, height, compression, rowsPerStrip);
    if (!tiff)
        return false;
    TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, across, down);
    const quint32 blocks = (width + across - 1) / across, blockBytes = quint32(across) * down + 2;
    bool written = true;
    for (quint32 y0 = 0, strip = 0; y0 < height && written; y0 += rowsPerStrip, ++strip) {
        const quint32 blockRows = (std::min(rowsPerStrip, height - y0) + down - 1) / down;
        std::vector<unsigned char> data(size_t(blockRows) * blocks * blockBytes);
        for (size_t i = 0; i < data.size(); ++i) {
            const size_t inBlock = i % blockBytes;
            // Luma from 40 to 215, chroma near the middle: colours within RGB.
            data[i] = inBlock < blockBytes - 2 ? (unsigned char)(40 + (i * 37 + y0 * 11) % 176)
                                               : (unsigned char)(100 + (i * 13 + y0 * 7) % 56);
        }
        written = TIFFWriteEncodedStrip(tiff, strip, data.data(), tmsize_t(data.size())) >= 0;
    }
    TIFFClose(tiff);
    return written;
}

// A picture, a decoded page or a header's answer as bytes to compare: its
// shape and every pixel.
QByteArray imageBytes(const QImage &image)
{
    QByteArray bytes = QByteArray::number(image.width()) + "x" + QByteArray::number(image.height()) + " " +
                       QByteArray::number(int(image.format())) + ":";
    for (int y = 0; y < image.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(image.constScanLine(y)),
                     image.width() * image.depth() / 8);
    return bytes;
}

QByteArray matBytes(const cv::Mat &mat)
{
    QByteArray bytes = QByteArray::number(mat.cols) + "x" + QByteArray::number(mat.rows) + " " +
                       QByteArray::number(mat.type()) + ":";
    for (int y = 0; y < mat.rows; ++y)
        bytes.append(reinterpret_cast<const char *>(mat.ptr(y)), int(mat.cols * mat.elemSize()));
    return bytes;
}

QByteArray sizeBytes(const QSize &size)
{
    return QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
}

// Each of the program's roads that reads a picture file: the check alone
// (every list's and export's check), the view, a list's thumbnail, the
// page jobs' decoding as stored and in grey, a photo's turn (the PDF's and
// the metadata's) and its size as stored (the TIF export's); what each
// makes of the file at path.
struct PictureRoad
{
    const char *name;
    std::function<QByteArray(const QString &)> read;
};

QList<PictureRoad> pictureRoads()
{
    return {
        {"check",
         [](const QString &path) {
             const PictureCheck check = checkPictureFile(path);
             return QByteArray::number(int(check.fault)) + " " + sizeBytes(check.size);
         }},
        {"view", [](const QString &path) { return imageBytes(loadLocalImage(path)); }},
        {"thumbnail", [](const QString &path) { return imageBytes(loadLocalImage(path, QSize(150, 120))); }},
        {"page", [](const QString &path) { return matBytes(readPictureMat(path, cv::IMREAD_UNCHANGED)); }},
        {"grey page",
         [](const QString &path) { return matBytes(readPictureMat(path, cv::IMREAD_GRAYSCALE)); }},
        {"photo turn", [](const QString &path) { return QByteArray::number(int(photoTurn(path))); }},
        {"stored size", [](const QString &path) { return sizeBytes(storedPictureSize(path)); }},
    };
}

// An APP1 segment of data.
QByteArray app1Segment(const QByteArray &data)
{
    QByteArray segment("\xFF\xE1", 2);
    segment += char((data.size() + 2) >> 8);
    segment += char((data.size() + 2) & 0xFF);
    return segment + data;
}

// A small TIFF structure of EXIF (after "Exif\0\0"): a header of the byte
// order given, then directories at the offsets given, each of the fields
// given (tag, type, count, value; little or big as the header says).
struct ExifField
{
    quint16 tag, type;
    quint32 count;
    quint16 value;
};

QByteArray exifOf(bool little, const QList<QPair<quint32, QList<ExifField>>> &directories,
                  quint32 firstAt = 8)
{
    const auto put = [little](QByteArray &to, int at, quint32 value, int bytes) {
        if (to.size() < at + bytes)
            to.append(QByteArray(at + bytes - to.size(), '\0'));
        for (int i = 0; i < bytes; ++i)
            to[at + i] = char(value >> (8 * (little ? i : bytes - 1 - i)));
    };
    QByteArray tiff;
    put(tiff, 0, little ? 0x4949 : 0x4D4D, 2);
    put(tiff, 2, 0x2A, 2);
    put(tiff, 4, firstAt, 4);
    for (int d = 0; d < directories.size(); ++d) {
        const quint32 at = directories.at(d).first;
        const QList<ExifField> &fields = directories.at(d).second;
        put(tiff, int(at), quint32(fields.size()), 2);
        for (int i = 0; i < fields.size(); ++i) {
            const int entry = int(at) + 2 + 12 * i;
            put(tiff, entry, fields.at(i).tag, 2);
            put(tiff, entry + 2, fields.at(i).type, 2);
            put(tiff, entry + 4, fields.at(i).count, 4);
            put(tiff, entry + 8, fields.at(i).value, 2);
            put(tiff, entry + 10, 0, 2);
        }
        const quint32 next = d + 1 < directories.size() ? directories.at(d + 1).first : 0;
        put(tiff, int(at) + 2 + 12 * fields.size(), next, 4);
    }
    return QByteArray("Exif\0\0", 6) + tiff;
}

// jpeg (JFIF) with these APP1 segments after its JFIF header.
QByteArray withApp1(const QByteArray &jpeg, const QList<QByteArray> &segments)
{
    const int app0 = 4 + ((uchar(jpeg.at(4)) << 8) | uchar(jpeg.at(5)));
    QByteArray all;
    for (const QByteArray &data : segments)
        all += app1Segment(data);
    return jpeg.left(app0) + all + jpeg.mid(app0);
}

} // namespace

Q_DECLARE_METATYPE(kvtest::TiffLayout)

class TestGlobalHelpers : public QObject
{
    Q_OBJECT
private:
    // On every road (pictureRoads), the JPEG at many (its picture beside
    // many small segments) and at few (beside the same bytes in a few
    // large ones) read as the one at alone (the picture alone), all the
    // roads of many within ten times the time of those of few: a reader
    // that keeps every segment takes thousands of times as long on one
    // road, whereas a road's own costs (a picture's memory first touched)
    // may vary by more than that alone.
    void segmentsCostTheirBytes(const QString &alone, const QString &many, const QString &few)
    {
        const QList<PictureRoad> roads = pictureRoads();
        const auto readAll = [&roads](const QString &path) {
            QByteArrayList read;
            for (const PictureRoad &road : roads)
                read << road.read(path);
            return read;
        };
        const QByteArrayList expected = readAll(alone);
        QByteArrayList ofMany, ofFew;
        const QString slower =
            kvtest::withinRatio([&] { ofMany = readAll(many); }, [&] { ofFew = readAll(few); }, 10);
        QVERIFY2(slower.isEmpty(), qPrintable(slower));
        for (int i = 0; i < roads.size(); ++i) {
            QVERIFY2(ofMany.at(i) == expected.at(i), roads.at(i).name);
            QVERIFY2(ofFew.at(i) == expected.at(i), roads.at(i).name);
        }
    }
    QString tmp() const { return QString::fromLocal8Bit(qgetenv("KV_TEST_TMP")); }
    // A TIFF of 64 x 48 written in layout l, its first page's tag (when not
    // 0) set to value afterwards.
    QByteArray layoutFile(const kvtest::TiffLayout &l, quint16 tag, quint32 value) const
    {
        const QString path = tmp() + "/made.tif";
        if (!kvtest::writeTiffLayout(path, l, 64, 48, 0.25, 0.75))
            return QByteArray();
        QFile file(path);
        QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (tag && !kvtest::setTiffTag(bytes, tag, value))
            return QByteArray();
        return bytes;
    }
    QString makeTree(const QString &base)
    {
        QDir().mkpath(base + "/inner");
        QFile f(base + "/inner/page.jpg");
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return base;
    }

private slots:
    void initTestCase() { g_scale = 1.0; }
    void init()
    {
        g_scale = 1.0;
        g_photoPath.clear();
        g_videoPath.clear();
        g_documentPath.clear();
    }

    void formatFileNumber_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        QTest::newRow("padded") << "img" << 7 << 4 << "img0007";
        QTest::newRow("longer is not cut") << "img" << 12345 << 4 << "img12345";
        QTest::newRow("exact width") << "scan_" << 1234 << 4 << "scan_1234";
        QTest::newRow("zero width") << "" << 5 << 0 << "5";
    }
    void formatFileNumber()
    {
        QFETCH(QString, prefix);
        QFETCH(int, number);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(::formatFileNumber(prefix, number, width), expected);
    }

    void photoDirByDate()
    {
        g_photoPath = "/data/photos/";
        g_createFolderByDate = true;
        QCOMPARE(getPhotoDir(), "/data/photos/" + QDate::currentDate().toString("yyyy-MM-dd"));
        g_createFolderByDate = false;
        QCOMPARE(getPhotoDir(), QString("/data/photos/"));
        QVERIFY(!QDir("/data/photos").exists());
    }

    void appDataPathCreatesFolder()
    {
        const QString path = getAppDataPath("dump");
        QCOMPARE(path, QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/dump");
        QVERIFY(QDir(path).exists());
        QVERIFY(getAppDataPath("log/").endsWith("/log/"));
    }

    void imageFilters()
    {
        QCOMPARE(getImageFilters(), QStringList({"*.jpg", "*.jpeg", "*.bmp", "*.png", "*.tiff", "*.tif"}));
    }

    void fontPointSizeFollowsDpiAndScale_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<double>("dpi");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("points");
        QTest::newRow("96 dpi") << 12 << 96.0 << 1.0 << 12;
        QTest::newRow("120 dpi") << 12 << 120.0 << 1.0 << 9;
        QTest::newRow("144 dpi scale 1.5") << 12 << 144.0 << 1.5 << 12;
        QTest::newRow("96 dpi scale 0.7111") << 14 << 96.0 << 0.7111 << 9;
    }
    void fontPointSizeFollowsDpiAndScale()
    {
        QFETCH(int, size);
        QFETCH(double, dpi);
        QFETCH(double, scale);
        QFETCH(int, points);
        g_scale = scale;
        QCOMPARE(scaledFontPointSize(size, dpi), points);
    }

    void fontFamilyByLanguage()
    {
        g_langId = "2052";
        QCOMPARE(getFont(12, 50).family(), QString::fromUtf8("微软雅黑"));
        g_langId = "1033";
        const QFont font = getFont(12, 75);
        QCOMPARE(font.family(), QString("Arial"));
        QCOMPARE(font.weight(), 75);
        QVERIFY(!font.italic());
    }

    void richTextAndRgba()
    {
        QFont font("Arial");
        font.setPointSize(11);
        QCOMPARE(getRichText("tip", font, QColor(255, 0, 16)),
                 QString("<font style = 'font-family:Arial; font-size:11px; color:#ff0010;'>tip</font>"));
        QCOMPARE(getRgbaString(QColor(1, 2, 3, 150)), QString("rgba(1,2,3,150)"));
    }

    void comboDropDownWidthAtScale()
    {
        g_scale = 1.5;
        QWidget parent;
        QComboBox *box = createComboBox({"A4", "A3"}, 30, getDefaultFont(), 28, getDefaultFont(), &parent);
        QCOMPARE(box->count(), 2);
        QVERIFY(box->styleSheet().contains("width: 45px;"));
        parent.resize(300, 80);
        box->resize(200, 45);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = false;
        const QRect arrow =
            box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box);
        // 45 px of drop-down plus its left border of 1.5 px, rounded up.
        QCOMPARE(arrow.width(), 47);
    }

    void roundLabelAndProgressBar()
    {
        g_scale = 1.5;
        QWidget parent;
        QLabel *pill = createRoundLabel(10, QColor(10, 20, 30, 40), &parent);
        QCOMPARE(pill->height(), 15);
        QCOMPARE(pill->styleSheet(),
                 QString("border:none;background-color:rgba(10,20,30,40);border-radius:7"));
        QProgressBar *bar = createProgressBar(Qt::Vertical, 6, Qt::white, Qt::black, &parent);
        QCOMPARE(bar->minimumWidth(), 9);
        QVERIFY(bar->styleSheet().startsWith(
            "QProgressBar {border:none;border-radius:4px;background-color:#000000;}"));
    }

    void loadImageDecidesByContent()
    {
        QImage page(400, 200, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter(&page).fillRect(0, 0, 200, 200, Qt::black);
        const QString path = tmp() + "/really-a-png.jpg";
        QVERIFY(page.save(path, "PNG"));

        const QImage full = loadLocalImage(path);
        QCOMPARE(full.size(), QSize(400, 200));
        QCOMPARE(QColor(full.pixel(10, 10)), QColor(Qt::black));
        QCOMPARE(QColor(full.pixel(390, 10)), QColor(Qt::white));

        const QImage small = loadLocalImage(path, QSize(100, 100), Qt::KeepAspectRatio);
        QCOMPARE(small.size(), QSize(100, 50));
        QCOMPARE(QColor(small.pixel(5, 25)), QColor(Qt::black));
        QCOMPARE(QColor(small.pixel(95, 25)), QColor(Qt::white));
        QCOMPARE(loadLocalPixmap(path, QSize(40, 40)).size(), QSize(40, 20));

        QVERIFY(loadLocalImage(tmp() + "/missing.png").isNull());
        QFile junk(tmp() + "/junk.png");
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not an image");
        junk.close();
        QVERIFY(loadLocalImage(junk.fileName()).isNull());
    }

    // A camera-size JPEG comes back as a thumbnail of the right size and
    // colours, decoded small: the process never holds the whole picture.
    void pngKindsDecodeAsQtDoes_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("transparentColour"); // a palette or grey with a see-through colour
        QTest::newRow("RGB") << int(QImage::Format_RGB32) << false;
        QTest::newRow("RGB with alpha") << int(QImage::Format_ARGB32) << false;
        QTest::newRow("grey") << int(QImage::Format_Grayscale8) << false;
        QTest::newRow("grey 16-bit") << int(QImage::Format_Grayscale16) << false;
        QTest::newRow("RGB 16-bit") << int(QImage::Format_RGBA64) << false;
        QTest::newRow("palette") << int(QImage::Format_Indexed8) << false;
        QTest::newRow("palette with a see-through colour") << int(QImage::Format_Indexed8) << true;
        QTest::newRow("black and white") << int(QImage::Format_Mono) << false;
    }

    // The picture check decodes a PNG itself (once, as it checks it): every
    // kind of PNG comes out with the pixels Qt's reader gives, whole and as
    // a thumbnail.
    void pngKindsDecodeAsQtDoes()
    {
        QFETCH(int, format);
        QFETCH(bool, transparentColour);
        QImage source(97, 61, QImage::Format_ARGB32);
        for (int y = 0; y < source.height(); ++y) {
            for (int x = 0; x < source.width(); ++x)
                source.setPixel(x, y, qRgba(x * 2, y * 4, (x * y) & 0xFF, 55 + (x + y) * 2));
        }
        QImage page = source.convertToFormat(QImage::Format(format));
        if (transparentColour) {
            QVector<QRgb> colours = page.colorTable();
            colours[0] = qRgba(0, 0, 0, 0);
            page.setColorTable(colours);
        }
        const QString path = tmp() + "/kind.png";
        QVERIFY(page.save(path, "PNG"));
        const QImage qt(path);
        QVERIFY(!qt.isNull());
        const QImage::Format as = qt.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;

        const QImage full = loadLocalImage(path);
        QCOMPARE(full.convertToFormat(as), qt.convertToFormat(as));
        const QImage small = loadLocalImage(path, QSize(40, 40), Qt::KeepAspectRatio);
        QCOMPARE(small.size(), QSize(40, 25));
        const QImage expected = qt.convertToFormat(as)
                                    .scaled(40, 25, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(as);
        const QImage thumbnail = small.convertToFormat(as);
        for (const QPoint &p : {QPoint(3, 3), QPoint(20, 12), QPoint(36, 22)}) {
            const QRgb got = thumbnail.pixel(p);
            const QRgb want = expected.pixel(p);
            QVERIFY2(qAbs(qRed(got) - qRed(want)) <= 2 && qAbs(qGreen(got) - qGreen(want)) <= 2 &&
                         qAbs(qBlue(got) - qBlue(want)) <= 2 && qAbs(qAlpha(got) - qAlpha(want)) <= 2,
                     qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
        }
    }

    void jpegThumbnailsDecodeSmall()
    {
        const QString path = tmp() + "/camera.jpg";
        QVERIFY(kvtest::writeBytes(path, kvtest::jpegSheet(QSize(6000, 4000), QColor(30, 90, 200))));
        const qint64 before = peakMemoryKb();
        const QImage thumbnail = loadLocalImage(path, QSize(150, 120));
        QCOMPARE(thumbnail.size(), QSize(150, 100));
        // Under a quarter of the 96 MB the whole picture takes.
        QVERIFY2(peakMemoryKb() - before < 24 * 1024, qPrintable(QString::number(peakMemoryKb() - before)));
        const QColor sheet = thumbnail.pixelColor(75, 10);
        QVERIFY2(qAbs(sheet.red() - 30) < 12 && qAbs(sheet.green() - 90) < 12 &&
                     qAbs(sheet.blue() - 200) < 12,
                 qPrintable(sheet.name()));
        QVERIFY(qGray(thumbnail.pixel(75, 41)) < 30);
        QVERIFY(unreadableReason(loadThumbnail(path, QSize(150, 120))).isEmpty());
        // The whole picture when asked for.
        QCOMPARE(loadLocalImage(path).size(), QSize(6000, 4000));
    }

    void jpegSegmentsCostTheirBytes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("orientation"); // EXIF's; 0 none
        QTest::addColumn<int>("marker");      // of the segments
        const auto row = [](const char *name, kvtest::JpegKind kind, int orientation, int marker) {
            QTest::newRow(name) << int(kind) << orientation << marker;
        };
        row("colour, APP2", kvtest::JpegKind::Colour, 0, 0xE2);
        row("colour stored on its side, APP1", kvtest::JpegKind::Colour, 6, 0xE1);
        row("colour mirrored on its side, COM", kvtest::JpegKind::Colour, 5, 0xFE);
        row("grey, APP2", kvtest::JpegKind::Grey, 0, 0xE2);
        row("progressive upside down, APP1", kvtest::JpegKind::Progressive, 3, 0xE1);
        row("CMYK stored on its side, APP1", kvtest::JpegKind::Inks, 8, 0xE1);
        row("CMYK, COM", kvtest::JpegKind::Inks, 0, 0xFE);
        row("YCCK, APP2", kvtest::JpegKind::InksAsYcck, 0, 0xE2);
    }

    // A JPEG of 60,000 small segments (7 MB) beside its pixels is read on
    // every road at the cost of its bytes, as the picture alone is read;
    // the picture alone is read as Qt's and OpenCV's readers read it
    // (turned as its EXIF says, CMYK's inks in each one's colours).
    void jpegSegmentsCostTheirBytes()
    {
        QFETCH(int, kind);
        QFETCH(int, orientation);
        QFETCH(int, marker);
        QByteArray plain = kvtest::jpegOf(kvtest::patternSheet(QSize(1200, 900)), kvtest::JpegKind(kind));
        if (orientation)
            plain = kvtest::withExifOrientation(plain, orientation);
        const QString alonePath = tmp() + "/alone.jpg", manyPath = tmp() + "/many.jpg",
                      fewPath = tmp() + "/few.jpg";
        QVERIFY(kvtest::writeBytes(alonePath, plain));
        QVERIFY(kvtest::writeBytes(manyPath, kvtest::withSegments(plain, marker, 60000)));
        QVERIFY(kvtest::writeBytes(fewPath, kvtest::withSegments(plain, marker, 108, 65000)));

        QImageReader qt(alonePath);
        qt.setAutoTransform(true);
        const QImage byQt = qt.read();
        QVERIFY(!byQt.isNull());
        QCOMPARE(imageBytes(loadLocalImage(alonePath)), imageBytes(byQt));
        const std::string native = alonePath.toStdString();
        QCOMPARE(matBytes(readPictureMat(alonePath, cv::IMREAD_UNCHANGED)),
                 matBytes(cv::imread(native, cv::IMREAD_ANYCOLOR | cv::IMREAD_ANYDEPTH)));
        QCOMPARE(matBytes(readPictureMat(alonePath, cv::IMREAD_GRAYSCALE)),
                 matBytes(cv::imread(native, cv::IMREAD_GRAYSCALE)));
        QCOMPARE(int(photoTurn(alonePath)), int(QImageReader(alonePath).transformation()));
        QCOMPARE(storedPictureSize(alonePath), QImageReader(alonePath).size());

        segmentsCostTheirBytes(alonePath, manyPath, fewPath);
    }

    // A JPEG with stray bytes after its start, before its first marker
    // (which Qt's reader and libjpeg pass over: the view showed it), is a
    // JPEG on every road, read as Qt's reader reads it, its segments at the
    // cost of their bytes; the page jobs took it for no picture.
    void strayBytesAfterTheStartReadOnEveryRoad()
    {
        const QByteArray plain =
            kvtest::jpegOf(kvtest::patternSheet(QSize(400, 300)), kvtest::JpegKind::Colour);
        const auto stray = [](const QByteArray &jpeg) {
            return jpeg.left(2) + QByteArray(2, '\0') + jpeg.mid(2);
        };
        const QString alonePath = tmp() + "/alone.jpg", manyPath = tmp() + "/many.jpg",
                      fewPath = tmp() + "/few.jpg";
        QVERIFY(kvtest::writeBytes(alonePath, stray(plain)));
        QVERIFY(kvtest::writeBytes(manyPath, stray(kvtest::withSegments(plain, 0xE2, 60000))));
        QVERIFY(kvtest::writeBytes(fewPath, stray(kvtest::withSegments(plain, 0xE2, 108, 65000))));
        const QString plainPath = tmp() + "/plain.jpg";
        QVERIFY(kvtest::writeBytes(plainPath, plain));
        QCOMPARE(imageBytes(loadLocalImage(alonePath)), imageBytes(QImage(alonePath)));
        QCOMPARE(matBytes(readPictureMat(alonePath, cv::IMREAD_UNCHANGED)),
                 matBytes(readPictureMat(plainPath, cv::IMREAD_UNCHANGED)));
        segmentsCostTheirBytes(alonePath, manyPath, fewPath);
    }

    void strayBytesInTheScanReadOnEveryRoad_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("plain"); // the same JPEG without its stray bytes; empty: damaged
        const QImage sheet = kvtest::patternSheet(QSize(400, 300));
        kvtest::JpegCoding restarts;
        restarts.restartRows = 1;
        const QByteArray intervals = kvtest::jpegOf(sheet, kvtest::JpegKind::Colour, restarts);
        const QByteArray grey = kvtest::jpegOf(sheet, kvtest::JpegKind::Grey);
        const QByteArray progressive = kvtest::jpegOf(sheet, kvtest::JpegKind::Progressive);
        const QByteArray stray("\x12\x34\x56", 3);
        const QByteArray strayIntervals = kvtest::withStrayBytes(intervals, kvtest::kRestartMarkers, stray);
        QTest::newRow("before each restart marker") << strayIntervals << intervals;
        QTest::newRow("zeros before the end marker")
            << kvtest::withStrayBytes(grey, kvtest::kEndMarker, QByteArray(32, '\0')) << grey;
        QTest::newRow("before each later progressive scan and the end marker")
            << kvtest::withStrayBytes(progressive, kvtest::kScanMarker + kvtest::kEndMarker, stray)
            << progressive;
        // Beside data libjpeg has to patch up.
        QTest::newRow("before each restart marker, an interval cut short")
            << kvtest::withDamagedInterval(strayIntervals, 3, true) << QByteArray();
        QTest::newRow("before each restart marker, a bad code in an interval")
            << kvtest::withDamagedInterval(strayIntervals, 3, false) << QByteArray();
    }
    // A whole JPEG with stray bytes after a scan's data, before the marker
    // that follows it (as cameras' MJPEG frames carry them), is read on
    // every road as libjpeg reads it, through Qt's reader and OpenCV's
    // alike: every pixel that of the same JPEG without them. Scan data
    // libjpeg has to patch up is damaged, stray bytes or not.
    void strayBytesInTheScanReadOnEveryRoad()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, plain);
        QVERIFY(!bytes.isEmpty());
        const QString path = tmp() + "/stray.jpg", plainPath = tmp() + "/plain.jpg";
        QVERIFY(kvtest::writeBytes(path, bytes));
        const QString reason = plain.isEmpty() ? "The picture is damaged or incomplete." : QString();
        QCOMPARE(pictureFaultText(checkPictureFile(path)), reason);
        QString failure;
        const QImage view = loadLocalImage(path, QSize(), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, reason);
        QCOMPARE(unreadableReason(loadThumbnail(path, QSize(150, 120))), reason);
        PictureCheck check;
        const cv::Mat page = readPictureMat(path, cv::IMREAD_UNCHANGED, &check);
        QCOMPARE(pictureFaultText(check), reason);
        const cv::Mat grey = readPictureMat(path, cv::IMREAD_GRAYSCALE, &check);
        QCOMPARE(pictureFaultText(check), reason);
        if (plain.isEmpty())
            return;
        QVERIFY(kvtest::writeBytes(plainPath, plain));
        const std::string native = QFile::encodeName(path).toStdString();
        QCOMPARE(imageBytes(view), imageBytes(QImage(path)));
        QCOMPARE(imageBytes(view), imageBytes(loadLocalImage(plainPath)));
        QCOMPARE(matBytes(page), matBytes(cv::imread(native, cv::IMREAD_ANYCOLOR | cv::IMREAD_ANYDEPTH)));
        QCOMPARE(matBytes(page), matBytes(readPictureMat(plainPath, cv::IMREAD_UNCHANGED)));
        QCOMPARE(matBytes(grey), matBytes(cv::imread(native, cv::IMREAD_GRAYSCALE)));
    }

    void claimedSizesCostOnlyTheirData_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size"); // of a sound picture; empty: damaged
        // Whether the claim is refused before anything of its size is
        // allocated (its blocks need more bits than the file holds), not
        // only at the damage.
        QTest::addColumn<bool>("unallocated");
        // About 30 kB each.
        const QImage photo = kvtest::patternSheet(QSize(400, 300));
        const auto claimed = [](const QByteArray &jpeg) {
            return kvtest::withClaimedSize(jpeg, 14000, 14000);
        };
        QTest::newRow("baseline, 14000 x 14000 claimed")
            << claimed(kvtest::jpegOf(photo, kvtest::JpegKind::Colour)) << QSize() << true;
        QTest::newRow("progressive, 14000 x 14000 claimed")
            << claimed(kvtest::jpegOf(photo, kvtest::JpegKind::Progressive)) << QSize() << true;
        // Grey noise of 1.2 MB: bits enough for the least the claimed
        // blocks take, not for what they hold.
        QImage noise(1300, 1300, QImage::Format_RGB32);
        QRandomGenerator random(119);
        for (int y = 0; y < noise.height(); ++y)
            for (int x = 0; x < noise.width(); ++x)
                noise.setPixel(x, y, qRgb(0, 0, 0) | random.bounded(256) * 0x010101u);
        QTest::newRow("grey, 14000 x 14000 claimed by more than its blocks' least")
            << claimed(kvtest::jpegOf(noise, kvtest::JpegKind::Grey)) << QSize() << false;
        // A plain sheet in the fewest bits a block can take is whole.
        QImage sheet(3000, 2000, QImage::Format_RGB32);
        sheet.fill(QColor(128, 128, 128));
        kvtest::JpegCoding fewest;
        fewest.optimized = true;
        QTest::newRow("a plain sheet, grey, two bits a block")
            << kvtest::jpegOf(sheet, kvtest::JpegKind::Grey, fewest) << sheet.size() << true;
        QTest::newRow("a plain sheet, progressive, a bit a block in its first scan")
            << kvtest::jpegOf(sheet, kvtest::JpegKind::Progressive, fewest) << sheet.size() << true;
    }
    // A JPEG whose header claims a size its data cannot hold costs on no
    // road the memory of that size, nor a decoding to its end: refused as
    // damaged before its size is allocated where its scan's blocks need
    // more bits than the file has, else at the first damage its decoding
    // meets.
    void claimedSizesCostOnlyTheirData()
    {
        if (!rowRunsHere())
            return;
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        QFETCH(bool, unallocated);
        QVERIFY(!bytes.isEmpty());
        const QString path = tmp() + "/claim.jpg";
        QVERIFY(kvtest::writeBytes(path, bytes));
        bytes.clear();
        const QString reason = size.isEmpty() ? "The picture is damaged or incomplete." : QString();
        // A wide margin: the picture's memory is hundreds of megabytes.
        const long ceiling = 64 * 1024;
        const auto road = [&](const QString &name, const std::function<PictureCheck()> &read) {
            const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
            const PictureCheck check = read();
            const kvtest::MemoryGrowth grown = kvtest::growthSince(before);
            QVERIFY2(pictureFaultText(check) == reason, qPrintable(name + ": " + pictureFaultText(check)));
            if (!size.isEmpty()) {
                QVERIFY2(check.size == size, qPrintable(name));
                return;
            }
            QVERIFY2(grown.resident < ceiling,
                     qPrintable(QString("%1: %2 KiB").arg(name).arg(grown.resident)));
            QVERIFY2(!unallocated || grown.addressSpace < ceiling,
                     qPrintable(QString("%1: %2 KiB allocated").arg(name).arg(grown.addressSpace)));
        };
        road("the check", [&] { return checkPictureFile(path); });
        road("the view", [&] {
            QImage picture;
            return checkPictureFile(path, &picture);
        });
        road("a thumbnail", [&] {
            QImage picture;
            return checkPictureFile(path, &picture, QSize(150, 120));
        });
        road("the page jobs' decoding", [&] {
            PictureCheck check;
            readPictureMat(path, cv::IMREAD_UNCHANGED, &check);
            return check;
        });
    }

    void photoTurnsAsQtReadsThem_data()
    {
        QTest::addColumn<QByteArrayList>("app1"); // the segments' data, in order
        QTest::addColumn<int>("turn");
        const QList<ExifField> six{{0x0112, 3, 1, 6}};
        const QList<ExifField> maker{{0x010F, 2, 4, 0}};
        QTest::newRow("6, little-endian")
            << QByteArrayList{exifOf(true, {{8, six}})} << int(QImageIOHandler::TransformationRotate90);
        QTest::newRow("8, big-endian") << QByteArrayList{exifOf(false, {{8, {{0x0112, 3, 1, 8}}}})}
                                       << int(QImageIOHandler::TransformationRotate270);
        QTest::newRow("7, after another field")
            << QByteArrayList{exifOf(true, {{8, {maker.first(), {0x0112, 3, 1, 7}}}})}
            << int(QImageIOHandler::TransformationMirrorAndRotate90);
        QTest::newRow("3, in the second directory")
            << QByteArrayList{exifOf(false, {{8, maker}, {40, {{0x0112, 3, 1, 3}}}})}
            << int(QImageIOHandler::TransformationRotate180);
        QTest::newRow("9") << QByteArrayList{exifOf(true, {{8, {{0x0112, 3, 1, 9}}}})}
                           << int(QImageIOHandler::TransformationNone);
        QTest::newRow("6 as a long") << QByteArrayList{exifOf(true, {{8, {{0x0112, 4, 1, 6}}}})}
                                     << int(QImageIOHandler::TransformationNone);
        QTest::newRow("6 of two values") << QByteArrayList{exifOf(true, {{8, {{0x0112, 3, 2, 6}}}})}
                                         << int(QImageIOHandler::TransformationNone);
        QTest::newRow("6, in a directory lying before the one naming it")
            << QByteArrayList{exifOf(true, {{40, maker}, {8, six}}, 40)}
            << int(QImageIOHandler::TransformationNone);
        QList<QPair<quint32, QList<ExifField>>> eleven;
        for (quint32 d = 0; d < 11; ++d)
            eleven.append({8 + 20 * d, d == 10 ? six : maker});
        QTest::newRow("6, in the eleventh directory")
            << QByteArrayList{exifOf(true, eleven)} << int(QImageIOHandler::TransformationNone);
        QTest::newRow("6, after XMP")
            << QByteArrayList{QByteArray("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41),
                              exifOf(true, {{8, six}})}
            << int(QImageIOHandler::TransformationNone);
        const QByteArray whole = exifOf(true, {{8, six}});
        QTest::newRow("6, over two segments")
            << QByteArrayList{whole.left(20), whole.mid(20)} << int(QImageIOHandler::TransformationRotate90);
        QTest::newRow("6, the directory cut after the value")
            << QByteArrayList{whole.left(whole.size() - 6)} << int(QImageIOHandler::TransformationRotate90);
        QTest::newRow("6, the directory cut in the value")
            << QByteArrayList{whole.left(whole.size() - 7)} << int(QImageIOHandler::TransformationNone);
    }

    // A photo's turn is its EXIF orientation read as Qt's JPEG reader reads
    // it (the reader the view had), and the view shows it so.
    void photoTurnsAsQtReadsThem()
    {
        QFETCH(QByteArrayList, app1);
        QFETCH(int, turn);
        const QString path = tmp() + "/turned.jpg";
        QVERIFY(kvtest::writeBytes(
            path,
            withApp1(kvtest::jpegOf(kvtest::patternSheet(QSize(64, 48)), kvtest::JpegKind::Colour), app1)));
        QCOMPARE(int(QImageReader(path).transformation()), turn);
        QCOMPARE(int(photoTurn(path)), turn);
        QImageReader qt(path);
        qt.setAutoTransform(true);
        QCOMPARE(imageBytes(loadLocalImage(path)), imageBytes(qt.read()));
    }

    void tiledAndStripedTiffs_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("12 tiles of 16 x 16") << kvtest::tiffInBlocks(true, 64, 48, 16, 16);
        QTest::newRow("one 256 x 256 tile") << kvtest::tiffInBlocks(true, 64, 48, 256, 256);
        QTest::newRow("one 512 x 512 tile, 16-bit RGBA")
            << kvtest::tiffInBlocks(true, 64, 48, 512, 512, -1, 90, 4, 16);
        QTest::newRow("one 4096 x 4096 tile") << kvtest::tiffInBlocks(true, 64, 48, 4096, 4096);
        QTest::newRow("5 strips of 10 rows") << kvtest::tiffInBlocks(false, 64, 48, 64, 10);
        // One strip, its rows per strip past the picture's: the strip is
        // the picture, as libtiff and OpenCV read it.
        QTest::newRow("100000 rows per strip") << kvtest::tiffInBlocks(false, 64, 48, 64, 100000);
        QTest::newRow("4000000 rows per strip, RGB")
            << kvtest::tiffInBlocks(false, 64, 48, 64, 4000000, -1, 90, 3, 8);
    }
    // TIFFs in tiles or strips as other programs write them, blocks past the
    // picture within the limit among them: shown whole and as a thumbnail.
    void tiledAndStripedTiffs()
    {
        QFETCH(QByteArray, bytes);
        const QString path = tmp() + "/blocks.tif";
        QVERIFY(kvtest::writeBytes(path, bytes));
        QString failure;
        const QImage full = loadLocalImage(path, QSize(0, 0), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, QString());
        QCOMPARE(full.size(), QSize(64, 48));
        QCOMPARE(qGray(full.pixel(0, 0)), 90);
        QCOMPARE(qGray(full.pixel(63, 47)), 90);
        const QImage small = loadLocalImage(path, QSize(32, 32), Qt::KeepAspectRatio, &failure);
        QCOMPARE(small.size(), QSize(32, 24));
        QCOMPARE(qGray(small.pixel(16, 12)), 90);
    }

    void oneStripScansOpen_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("size");
        const auto scan = [](quint32 width, quint32 height, quint32 rowsPerStrip, quint16 samples,
                             bool planar) {
            return kvtest::tiffInBlocks(false, width, height, width, rowsPerStrip, -1, 90, samples, 8,
                                        planar);
        };
        QTest::newRow("A4, 65535 rows per strip") << scan(2480, 3508, 65535, 1, false) << QSize(2480, 3508);
        QTest::newRow("A4 in colour, 2481 wide, 81000 rows per strip")
            << scan(2481, 3508, 81000, 3, false) << QSize(2481, 3508);
        QTest::newRow("A4, 100000 rows per strip") << scan(2480, 3508, 100000, 1, false) << QSize(2480, 3508);
        QTest::newRow("A3 at 600 dpi, 65535 rows per strip")
            << scan(4960, 7016, 65535, 1, false) << QSize(4960, 7016);
        QTest::newRow("A4, planar RGB, 100000 rows per strip")
            << scan(2480, 3508, 100000, 3, true) << QSize(2480, 3508);
        // Past the 1 GiB OpenCV's decoder allows a strip, its rows as written.
        QTest::newRow("A4 at 600 dpi in colour, 100000 rows per strip")
            << scan(4960, 7016, 100000, 3, false) << QSize(4960, 7016);
        QTest::newRow("A3 at 600 dpi in colour, 65535 rows per strip")
            << scan(7016, 9921, 65535, 3, false) << QSize(7016, 9921);
    }

    // Scans of one strip whose rows per strip, as scanners write it, are
    // more than the picture's: checked, shown and listed.
    void oneStripScansOpen()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, size);
        const QString path = tmp() + "/scan.tif";
        QVERIFY(kvtest::writeBytes(path, bytes));
        QString failure;
        const QImage view = loadLocalImage(path, QSize(600, 600), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, QString());
        QCOMPARE(view.size(), size.scaled(600, 600, Qt::KeepAspectRatio));
        QCOMPARE(qGray(view.pixel(view.width() / 2, view.height() / 2)), 90);
        QVERIFY(unreadableReason(loadThumbnail(path, QSize(150, 120))).isEmpty());
    }

    void tiffLayoutsOpen_data()
    {
        QTest::addColumn<kvtest::TiffLayout>("layout");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("unchangedType");
        QTest::newRow("4-bit grey") << layout(1, 4) << QSize(64, 48) << CV_8UC1;
        QTest::newRow("2-bit grey") << layout(1, 2) << QSize(64, 48) << CV_8UC1;
        QTest::newRow("4-bit grey, white at 0")
            << layout(1, 4, PHOTOMETRIC_MINISWHITE) << QSize(64, 48) << CV_8UC1;
        QTest::newRow("12-bit grey") << layout(1, 12) << QSize(64, 48) << CV_16UC1;
        QTest::newRow("32-bit integer grey") << layout(1, 32) << QSize(64, 48) << CV_16UC1;
        QTest::newRow("32-bit floating-point grey")
            << layout(1, 32, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_IEEEFP) << QSize(64, 48) << CV_16UC1;
        kvtest::TiffLayout tiledDoubles = layout(1, 64, PHOTOMETRIC_MINISBLACK, SAMPLEFORMAT_IEEEFP);
        tiledDoubles.tileWidth = tiledDoubles.tileHeight = 16;
        QTest::newRow("64-bit floating-point grey in tiles of 16 x 16")
            << tiledDoubles << QSize(64, 48) << CV_16UC1;
        QTest::newRow("4-bit palette") << layout(1, 4, PHOTOMETRIC_PALETTE) << QSize(64, 48) << CV_8UC3;
        kvtest::TiffLayout planes = layout(3, 4, PHOTOMETRIC_RGB);
        planes.planar = PLANARCONFIG_SEPARATE;
        QTest::newRow("4-bit RGB, each sample in planes of its own") << planes << QSize(64, 48) << CV_8UC3;
        QTest::newRow("RGB, alpha and one more sample")
            << layout(5, 8, PHOTOMETRIC_RGB) << QSize(64, 48) << CV_8UC4;
        // Blocks past OpenCV's own limits: more than 2^24 rows per strip,
        // or 1 GiB as it counts a strip (the rows as written).
        kvtest::TiffLayout manyRows = layout(1, 8);
        manyRows.rowsPerStrip = 16777217;
        QTest::newRow("grey, 16777217 rows per strip") << manyRows << QSize(64, 48) << CV_8UC1;
        kvtest::TiffLayout deep = layout(3, 16, PHOTOMETRIC_RGB);
        deep.rowsPerStrip = 60000;
        QTest::newRow("16-bit RGB 3000 wide, 60000 rows per strip") << deep << QSize(3000, 16) << CV_16UC3;
        kvtest::TiffLayout cmyk = layout(4, 8, PHOTOMETRIC_SEPARATED);
        cmyk.rowsPerStrip = 60000;
        QTest::newRow("CMYK 4960 wide, 60000 rows per strip") << cmyk << QSize(4960, 16) << CV_8UC3;
    }
    // TIFFs that OpenCV's decoder refuses or misreads, in layouts scanners
    // and other programs write: shown, and decoded for the page jobs in the
    // channels and depth asked, with the picture's levels.
    void tiffLayoutsOpen()
    {
        QFETCH(kvtest::TiffLayout, layout);
        QFETCH(QSize, size);
        QFETCH(int, unchangedType);
        const QString path = tmp() + "/layout.tif";
        QVERIFY(
            kvtest::writeTiffLayout(path, layout, quint32(size.width()), quint32(size.height()), 0.25, 0.75));
        const double tolerance = layout.bits < 4 ? 0.34 : 0.02; // 2 bits: levels of thirds
        const int left = size.width() / 4, right = size.width() * 3 / 4, y = size.height() / 2;
        QString failure;
        const QImage view = loadLocalImage(path, QSize(0, 0), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, QString());
        QCOMPARE(view.size(), size);
        QVERIFY2(std::abs(qRed(view.pixel(left, y)) / 255.0 - 0.25) <= tolerance,
                 qPrintable(QString::number(qRed(view.pixel(left, y)))));
        QVERIFY(std::abs(qRed(view.pixel(right, y)) / 255.0 - 0.75) <= tolerance);
        QVERIFY(unreadableReason(loadThumbnail(path, QSize(150, 120))).isEmpty());
        for (const int flags : {int(cv::IMREAD_UNCHANGED), int(cv::IMREAD_COLOR)}) {
            PictureCheck check;
            const cv::Mat mat = readPictureMat(path, flags, &check);
            QCOMPARE(int(check.fault), int(PictureFault::None));
            QCOMPARE(mat.type(), flags == cv::IMREAD_COLOR ? CV_8UC3 : unchangedType);
            QCOMPARE(QSize(mat.cols, mat.rows), size);
            QVERIFY2(std::abs(redAt(mat, left, y) - 0.25) <= tolerance,
                     qPrintable(QString::number(redAt(mat, left, y))));
            QVERIFY(std::abs(redAt(mat, right, y) - 0.75) <= tolerance);
            if (mat.channels() == 4)
                QCOMPARE(int(mat.ptr<quint8>(y)[left * 4 + 3]), 255);
        }
    }

    void tiffsShowEverySample_data()
    {
        QTest::addColumn<kvtest::TiffLayout>("layout");
        QTest::addColumn<int>("orientation");
        for (const kvtest::NamedTiffLayout &row : kvtest::tiffSampleLayouts())
            QTest::newRow(row.name) << row.layout << int(row.orientation);
    }
    // A TIFF of known samples in each layout: the view shows every pixel
    // as the TIFF rules say it shows, upright, its alpha as alpha (and no
    // other sample as alpha); the page jobs' decoding holds the same
    // pixels in the depth it keeps; a thumbnail shows the same picture.
    void tiffsShowEverySample()
    {
        QFETCH(kvtest::TiffLayout, layout);
        QFETCH(int, orientation);
        kvtest::TiffPicture source = kvtest::knownTiffPicture(layout, 41, 27);
        source.orientation = quint16(orientation);
        const QString path = tmp() + "/known.tif";
        QVERIFY(kvtest::writeTiffPicture(path, source));
        const bool quarter = orientation >= ORIENTATION_LEFTTOP;
        const int width = int(quarter ? source.height : source.width);
        const int height = int(quarter ? source.width : source.height);
        const bool alpha =
            layout.samples > kvtest::tiffColours(layout) &&
            (layout.extraKind == EXTRASAMPLE_UNASSALPHA || layout.extraKind == EXTRASAMPLE_ASSOCALPHA);
        QString failure;
        const QImage view = loadLocalImage(path, QSize(0, 0), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, QString());
        QCOMPARE(view.size(), QSize(width, height));
        QCOMPARE(view.hasAlphaChannel(), alpha);
        PictureCheck check;
        const cv::Mat mat = readPictureMat(path, cv::IMREAD_UNCHANGED, &check);
        QCOMPARE(int(check.fault), int(PictureFault::None));
        QCOMPARE(mat.cols, width);
        QCOMPARE(mat.channels(), alpha ? 4
                                 : layout.photometric == PHOTOMETRIC_MINISBLACK ||
                                         layout.photometric == PHOTOMETRIC_MINISWHITE
                                     ? 1
                                     : 3);
        const double wide = mat.depth() == CV_16U ? 65535.0 : 255.0;
        kvtest::ShownPixels pixels;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                quint32 sx = 0, sy = 0;
                kvtest::tiffStoredAt(source, quint32(x), quint32(y), &sx, &sy);
                const std::vector<double> want = kvtest::tiffShows(source, sx, sy);
                const QColor shown = QColor::fromRgba(view.pixel(x, y));
                pixels.compare("view", quint32(x), quint32(y),
                               {shown.redF(), shown.greenF(), shown.blueF(), shown.alphaF()}, want,
                               1.01 / 255);
                pixels.compare("held", quint32(x), quint32(y), matShows(mat, x, y), want,
                               1.01 / wide + 1.0 / 65535);
            }
        }
        QVERIFY2(pixels.differences().isEmpty(), qPrintable(pixels.differences()));
        // A thumbnail is the same picture, smaller.
        const QImage thumbnail = loadLocalImage(path, QSize(20, 20), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, QString());
        QCOMPARE(thumbnail.size(), QSize(width, height).scaled(20, 20, Qt::KeepAspectRatio));
        // Of the colours as they cover white and black alike.
        const auto mean = [](const QImage &picture) {
            double sum = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x)
                    sum += qGray(picture.pixel(x, y)) * qAlpha(picture.pixel(x, y)) / 255.0;
            return sum / (picture.width() * picture.height());
        };
        QVERIFY2(std::abs(mean(thumbnail) - mean(view)) < 6,
                 qPrintable(QString::number(mean(thumbnail) - mean(view))));
    }

    void tiffCombinationsShowAsOtherReadersDo_data()
    {
        QTest::addColumn<kvtest::TiffLayout>("layout");
        for (const kvtest::CrossedTiffLayout &row : kvtest::crossedTiffLayouts(
                 {PHOTOMETRIC_MINISBLACK, PHOTOMETRIC_MINISWHITE, PHOTOMETRIC_RGB, PHOTOMETRIC_PALETTE,
                  PHOTOMETRIC_SEPARATED, PHOTOMETRIC_YCBCR, PHOTOMETRIC_CIELAB},
                 {8, 16}))
            QTest::newRow(row.name.constData()) << row.layout;
        // The colour models libtiff converts, in tiles (partial at the
        // right and the bottom).
        for (kvtest::CrossedTiffLayout row : kvtest::crossedTiffLayouts(
                 {PHOTOMETRIC_SEPARATED, PHOTOMETRIC_YCBCR, PHOTOMETRIC_CIELAB}, {8, 16})) {
            if (row.layout.samples != kvtest::tiffColours(row.layout))
                continue;
            row.layout.tileWidth = 48;
            row.layout.tileHeight = 32;
            QTest::newRow((row.name + ", in tiles of 48 x 32").constData()) << row.layout;
        }
    }
    // Every colour model crossed with every kind of extra sample, its
    // samples together and in planes, at 8 and 16 bits: the view and the
    // page jobs' decoding show what the TIFF rules (or, for the colour
    // models libtiff converts, libtiff's own reading) show, and the page
    // scaled down (a thumbnail), up, and up one way and down the other (the
    // board's two pages, each laid into half of it) is that picture as Qt's
    // smooth scaling scales it, no row or column left out. A layout neither
    // reading takes is said so on every road.
    void tiffCombinationsShowAsOtherReadersDo()
    {
        QFETCH(kvtest::TiffLayout, layout);
        const kvtest::TiffPicture source = kvtest::smoothTiffPicture(layout, 64, 48);
        const QString path = tmp() + "/crossed.tif";
        QVERIFY(kvtest::writeTiffPicture(path, source));
        const QImage libtiff = kvtest::libtiffShownPicture(path);
        const bool byRules =
            layout.photometric != PHOTOMETRIC_YCBCR && layout.photometric != PHOTOMETRIC_CIELAB;
        // Inks in planes of their own are read as libtiff converts them.
        const bool inkPlanes =
            layout.photometric == PHOTOMETRIC_SEPARATED && layout.planar == PLANARCONFIG_SEPARATE;
        const bool readable = byRules && !inkPlanes ? true : !libtiff.isNull();
        const QImage want = byRules ? kvtest::tiffShownPicture(source) : libtiff;
        // A file libtiff itself does not open (YCbCr of more samples than
        // its three) is damaged for every reader; else a layout no reading
        // takes is said so.
        TIFF *opened = TIFFOpen(QFile::encodeName(path).constData(), "r");
        if (opened)
            TIFFClose(opened);
        const QString refusal =
            opened ? "This TIFF's layout cannot be read" : "The picture is damaged or incomplete.";
        // Colours a palette or inks give, stored multiplied by their alpha,
        // are taken out of it at 8 bits: a level more.
        const bool computed =
            layout.photometric == PHOTOMETRIC_PALETTE || layout.photometric == PHOTOMETRIC_SEPARATED;
        const double exact = computed && layout.samples > kvtest::tiffColours(layout) &&
                                     layout.extraKind == EXTRASAMPLE_ASSOCALPHA
                                 ? 2.01
                                 : 1.01;
        const double slope = want.isNull() ? 0 : largestStep(want);
        struct Road
        {
            const char *name;
            QSize box;
            Qt::AspectRatioMode mode;
        };
        const Road roads[] = {{"the view", QSize(0, 0), Qt::KeepAspectRatio},
                              {"a thumbnail", QSize(16, 16), Qt::KeepAspectRatio},
                              {"scaled up", QSize(160, 160), Qt::KeepAspectRatio},
                              {"narrower and taller", QSize(24, 120), Qt::IgnoreAspectRatio},
                              {"wider and lower", QSize(160, 20), Qt::IgnoreAspectRatio},
                              {"wider and as high", QSize(100, 48), Qt::IgnoreAspectRatio},
                              {"narrower and as high", QSize(30, 48), Qt::IgnoreAspectRatio}};
        for (const Road &road : roads) {
            QString failure;
            const QImage shown = loadLocalImage(path, road.box, road.mode, &failure);
            if (!readable) {
                QVERIFY2(failure.startsWith(refusal), qPrintable(failure));
                continue;
            }
            QVERIFY2(failure.isEmpty(), qPrintable(QString("%1: %2").arg(road.name, failure)));
            const bool whole = road.box.isEmpty();
            const QImage expected = whole ? want
                                          : want.scaled(want.size().scaled(road.box, road.mode),
                                                        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            // A level of the 8 bits shown; scaled, the picture's slope over
            // one of its pixels too (scalers place a pixel up to one apart).
            const QString differs = shownDifferences(shown, expected, whole ? exact : exact + slope);
            QVERIFY2(differs.isEmpty(), qPrintable(QString("%1: %2").arg(road.name, differs)));
        }
        PictureCheck check;
        const cv::Mat page = readPictureMat(path, cv::IMREAD_UNCHANGED, &check);
        if (!readable) {
            QCOMPARE(int(check.fault), int(opened ? PictureFault::Unsupported : PictureFault::Damaged));
            return;
        }
        QCOMPARE(int(check.fault), int(PictureFault::None));
        const QString differs = shownDifferences(shownMat(page), want, exact);
        QVERIFY2(differs.isEmpty(), qPrintable(QString("the page jobs' decoding: %1").arg(differs)));
    }

    void subsampledYCbCrShowsAsLibtiffDoes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("subsampling");
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("rowsPerStrip"); // 0: all rows
        const QSize subsamplings[] = {QSize(2, 2), QSize(2, 1), QSize(1, 2),
                                      QSize(4, 2), QSize(4, 4), QSize(4, 1)};
        // Whole blocks down, a last block row cut short, a row of blocks whose
        // bytes a row of pixels does not divide (4 x 4).
        const QSize sizes[] = {QSize(37, 24), QSize(37, 23), QSize(33, 24)};
        for (const QSize &sampling : subsamplings)
            for (const QSize &size : sizes)
                for (const int compression : {COMPRESSION_ADOBE_DEFLATE, COMPRESSION_NONE})
                    for (const int rows : {0, 8})
                        QTest::addRow("%d x %d subsampled %d x %d, %s, %s", size.width(), size.height(),
                                      sampling.width(), sampling.height(),
                                      compression == COMPRESSION_NONE ? "uncompressed" : "deflate",
                                      rows ? "strips of 8 rows" : "one strip")
                            << size << sampling << compression << rows;
    }
    // YCbCr not coded as JPEG, subsampled as TIFF allows, which libtiff
    // converts itself: whether its strips are read whole or as their rows
    // come, the view and the page jobs' decoding show every pixel as
    // libtiff's own reading does.
    void subsampledYCbCrShowsAsLibtiffDoes()
    {
        QFETCH(QSize, size);
        QFETCH(QSize, subsampling);
        QFETCH(int, compression);
        QFETCH(int, rowsPerStrip);
        const QString path = tmp() + "/ycbcr.tif";
        QVERIFY(writeSubsampledYCbCr(path, quint32(size.width()), quint32(size.height()),
                                     quint16(subsampling.width()), quint16(subsampling.height()),
                                     quint16(compression),
                                     rowsPerStrip ? quint32(rowsPerStrip) : quint32(size.height())));
        const QImage want = kvtest::libtiffShownPicture(path);
        QVERIFY(!want.isNull());
        const QString differs = roadsDiffer(path, want, 0);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
    }

    void checkAndDecodersAgree_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("fault"); // of every road, "" none
        QTest::addColumn<QColor>("colour"); // at the middle, when shown whole
        const QString path = tmp() + "/making.tif";
        // Whole files: read by every road, whatever their blocks.
        QTest::newRow("32-bit floating-point RGB 8200 x 8200 in strips of 16 rows")
            << kvtest::tiffInBlocks(false, 8200, 8200, 8200, 16, -1, 90, 3, 32, false, SAMPLEFORMAT_IEEEFP)
            << "" << QColor();
        QTest::newRow("12-bit RGB 20000 x 9000 in strips of a row")
            << kvtest::tiffInBlocks(false, 20000, 9000, 20000, 1, -1, 90, 3, 12) << "" << QColor();
        QTest::newRow("YCbCr JPEG in one strip of 4000 rows, 3000 wide")
            << jpegTiff(path, 3000, 4000, QColor(200, 100, 50)) << "" << QColor(200, 100, 50);
        QTest::newRow("a deflate strip holding more rows than the picture")
            << storedDeflateTiff(path, 64, -1) << "" << QColor(200, 200, 200);
        // A file cut short is damaged on every road.
        QTest::newRow("a deflate strip cut inside a stored block")
            << storedDeflateTiff(path, 64, 3000) << "The picture is damaged or incomplete." << QColor();
        QTest::newRow("a deflate strip of its rows cut inside a stored block")
            << storedDeflateTiff(path, 48, 1000) << "The picture is damaged or incomplete." << QColor();
        // BMPs whole by their header that neither decoder reads.
        QByteArray bmp =
            kvtest::encoded(kvtest::patternSheet(QSize(20, 14)).convertToFormat(QImage::Format_Mono), "BMP");
        bmp.replace(46, 4, QByteArray("\x00\x2E\x23\x00", 4)); // colours used
        QTest::newRow("a one-bit BMP of a table of 2305536 colours")
            << bmp << "The picture is damaged or incomplete." << QColor();
        bmp = kvtest::encoded(kvtest::patternSheet(QSize(20, 14)), "BMP");
        bmp.replace(30, 4, QByteArray("\xFC\xFF\xFF\xFF", 4)); // compression
        QTest::newRow("a BMP of an unknown compression")
            << bmp << "The picture is damaged or incomplete." << QColor();
        // BMPs one decoder refuses (OpenCV's, or Qt's) where the other reads
        // them, and as a control ones both read: refused, or read, on every
        // road alike.
        const QColor colour(200, 100, 50);
        const auto u32s = [](std::initializer_list<quint32> values) {
            QByteArray bytes;
            for (const quint32 value : values)
                for (int i = 0; i < 4; ++i)
                    bytes += char(value >> (8 * i));
            return bytes;
        };
        // 8 x 6 pixels of the colour in 5-6-5 bits.
        const QByteArray rows = QByteArray("\x26\xCB", 2).repeated(8 * 6);
        QTest::newRow("a 16-bit BMP of 5-6-5 bit fields")
            << bmpFile(8, 6, 16, 3, u32s({0xF800, 0x7E0, 0x1F}), rows) << "" << colour;
        QTest::newRow("a 16-bit BMP of 4-4-4 bit fields, which OpenCV refuses")
            << bmpFile(8, 6, 16, 3, u32s({0xF00, 0xF0, 0xF}), rows) << "The picture is damaged or incomplete."
            << QColor();
        QTest::newRow("a 32-bit BMP of a mask of all 32 bits, which Qt refuses")
            << bmpFile(8, 6, 32, 3, u32s({0xFFFFFFFF, 0xFF00, 0xFF}), QByteArray(8 * 6 * 4, '\x60'))
            << "The picture is damaged or incomplete." << QColor();
        bmp = kvtest::encoded(kvtest::patternSheet(QSize(20, 14)), "BMP");
        QTest::newRow("a BMP of two planes, which Qt refuses")
            << QByteArray(bmp).replace(26, 1, "\x02") << "The picture is damaged or incomplete." << QColor();
        QTest::newRow("a BMP of a 56-byte header, which Qt reads as an OS/2 one")
            << QByteArray(bmp).replace(14, 1, "\x38") << "The picture is damaged or incomplete." << QColor();
        QTest::newRow("a BMP 2^20 + 1 pixels wide, which OpenCV refuses")
            << bmpFile((1 << 20) + 1, 1, 1, 0, u32s({0, 0xFFFFFF}),
                       QByteArray(((1 << 20) + 32) / 32 * 4, '\0'))
            << "The picture is damaged or incomplete." << QColor();
        QByteArray os2 = QByteArray("BM") + u32s({0, 0, 26, 12}) + QByteArray("\x08\0\x06\0\x01\0\x10\0", 8);
        QTest::newRow("an OS/2 BMP of 16-bit pixels, which OpenCV refuses")
            << os2 + QByteArray(8 * 6 * 2, '\x10') << "The picture is damaged or incomplete." << QColor();
        // Run-length coded, 8 x 6 of palette colour 1: a run of 8 and the
        // row's end, the bitmap's end after the last.
        const QByteArray palette =
            u32s({0, quint32(colour.blue() | colour.green() << 8 | colour.red() << 16)});
        QByteArray runs = QByteArray("\x08\x01\x00\x00", 4).repeated(6) + QByteArray("\x00\x01", 2);
        QTest::newRow("a run-length BMP")
            << bmpFile(8, 6, 8, 1, palette, runs).replace(46, 1, "\x02") << "" << colour;
        runs = QByteArray("\x09\x01\x00\x00", 4).repeated(6) + QByteArray("\x00\x01", 2);
        QTest::newRow("a run-length BMP of runs past their row's end, which OpenCV refuses")
            << bmpFile(8, 6, 8, 1, palette, runs).replace(46, 1, "\x02")
            << "The picture is damaged or incomplete." << QColor();
        // A move down past the last row ends OpenCV's reading; Qt's stays on
        // that row and meets a run of 5 literal pixels that stops at 2.
        runs = QByteArray("\x08\x01\x00\x02\x00\x0A\x00\x05\x01\x01", 10);
        QTest::newRow("a run-length BMP that moves past its last row to a cut run, which Qt refuses")
            << bmpFile(8, 6, 8, 1, palette, runs).replace(46, 1, "\x02")
            << "The picture is damaged or incomplete." << QColor();
        // A literal run past the first row's end: OpenCV carries it on to
        // the next row, Qt cuts it there and reads its rest as runs.
        runs = QByteArray("\x00\x0A", 2) + QByteArray(10, '\x01') +
               QByteArray("\x08\x01\x00\x00", 4).repeated(5) + QByteArray("\x00\x01", 2);
        QTest::newRow("a run-length BMP of a literal run past its first row's end, which neither reads")
            << bmpFile(8, 6, 8, 1, palette, runs).replace(46, 1, "\x02")
            << "The picture is damaged or incomplete." << QColor();
        // Rows coded to their padded width (7 wide), which OpenCV carries on
        // into the next row: cut short, or with a run after a move past the
        // row's end, which Qt stops at its edge. A move past the row's end
        // that the row's end follows, Qt reads.
        runs = QByteArray("\x08\x01\x00\x00", 4).repeated(3);
        QTest::newRow("a run-length BMP of rows coded to their padding, cut short")
            << bmpFile(7, 6, 8, 1, palette, runs).replace(46, 1, "\x02")
            << "The picture is damaged or incomplete." << QColor();
        runs = QByteArray("\x08\x01\x00\x00\x04\x01\x00\x02\x0A\x00\x01\x01\x00\x00", 14) +
               QByteArray("\x08\x01\x00\x00", 4).repeated(4) + QByteArray("\x00\x01", 2);
        QTest::newRow("a run-length BMP of rows coded to their padding, a run after a move past a row's end")
            << bmpFile(7, 6, 8, 1, palette, runs).replace(46, 1, "\x02")
            << "The picture is damaged or incomplete." << QColor();
        runs.remove(10, 2);
        QTest::newRow("a run-length BMP of rows coded to their padding, a move past a row's end")
            << bmpFile(7, 6, 8, 1, palette, runs).replace(46, 1, "\x02") << "" << colour;
        // Headers one decoder reads otherwise, or refuses.
        kvtest::BmpLayout layout;
        layout.width = 40000;
        layout.height = 1;
        layout.bits = 1;
        layout.headerSize = 12;
        layout.tables = QByteArray(6, '\xFF');
        layout.pixels = QByteArray(5000, '\0');
        QTest::newRow("an OS/2 BMP 40000 pixels wide, which Qt takes for a negative width")
            << kvtest::bmpLaidOut(layout) << "The picture is damaged or incomplete." << QColor();
        layout.width = 1;
        layout.height = (1 << 20) + 1;
        layout.headerSize = 40;
        layout.tables = u32s({0, 0xFFFFFF});
        layout.pixels = QByteArray(4 * layout.height, '\0');
        QTest::newRow("a BMP 2^20 + 1 pixels high, which OpenCV refuses")
            << kvtest::bmpLaidOut(layout) << "The picture is damaged or incomplete." << QColor();
        layout.width = 8;
        layout.height = 6;
        layout.bits = 8;
        layout.colours = 257;
        layout.tables = QByteArray(257 * 4, '\x40');
        layout.pixels = QByteArray(8 * 6, '\0');
        QTest::newRow("an 8-bit BMP of a table of 257 colours, which both refuse")
            << kvtest::bmpLaidOut(layout) << "The picture is damaged or incomplete." << QColor();
        layout.bits = 32;
        layout.compression = 3;
        layout.colours = 0;
        layout.headerSize = 124;
        layout.tables.clear();
        layout.masks = {0xFF0000, 0xFF00, 0xFF, 0xFFFFFFFF};
        layout.pixels = QByteArray(8 * 6 * 4, '\x60');
        QTest::newRow("a V5 BMP of an alpha mask of all 32 bits, which Qt refuses")
            << kvtest::bmpLaidOut(layout) << "The picture is damaged or incomplete." << QColor();
        // Masks neither decoder reads: Qt shows a mask of more than 8 bits
        // black and scales one of fewer wrong, OpenCV cuts them to a byte.
        for (const QVector<quint32> &masks :
             {QVector<quint32>{0x3FF00000, 0xFFC00, 0x3FF, 0},
              QVector<quint32>{0xFFE00000, 0x1FFC00, 0x3FF, 0}, QVector<quint32>{0xF800, 0x7E0, 0x1F, 0}}) {
            layout.masks = masks;
            QTest::addRow("a 32-bit BMP of masks %x, %x, %x", masks[0], masks[1], masks[2])
                << kvtest::bmpLaidOut(layout)
                << "The picture is a BMP whose colour masks are not 8 bits each, which is not supported."
                << QColor();
        }
        // A 16-bit alpha mask other than 1-5-5-5's top bit, in a V5 header
        // only: OpenCV finds no masks, Qt reads the alpha of a colour's bits,
        // or of none.
        layout.bits = 16;
        layout.pixels = QByteArray(8 * 6 * 2, '\x60');
        for (const QVector<quint32> &masks : {QVector<quint32>{0xF800, 0x7E0, 0x1F, 0x8000},
                                              QVector<quint32>{0x7C00, 0x3E0, 0x1F, 0xFF000000}}) {
            layout.masks = masks;
            QTest::addRow("a 16-bit BMP of masks %x, %x, %x and alpha %x", masks[0], masks[1], masks[2],
                          masks[3])
                << kvtest::bmpLaidOut(layout) << "The picture is damaged or incomplete." << QColor();
        }
    }
    // The picture check and every decoder judge a file alike: the check,
    // the thumbnail, the view and the page jobs' decoding all show it or all
    // give the same reason; a whole file is never called damaged.
    void checkAndDecodersAgree()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, fault);
        QFETCH(QColor, colour);
        QVERIFY(!bytes.isEmpty());
        const QString path = tmp() + (bytes.startsWith("BM") ? "/agree.bmp" : "/agree.tif");
        QVERIFY(kvtest::writeBytes(path, bytes));
        QCOMPARE(pictureFaultText(checkPictureFile(path)), fault);
        QString failure;
        const QImage thumbnail = loadLocalImage(path, QSize(150, 120), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, fault);
        QCOMPARE(thumbnail.isNull(), !fault.isEmpty());
        if (!colour.isValid())
            return;
        const QImage view = loadLocalImage(path, QSize(0, 0), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, fault);
        const QColor shown = view.pixelColor(view.width() / 2, view.height() / 2);
        QVERIFY2(std::abs(shown.red() - colour.red()) <= 3 && std::abs(shown.green() - colour.green()) <= 3 &&
                     std::abs(shown.blue() - colour.blue()) <= 3,
                 qPrintable(shown.name()));
        PictureCheck check;
        const cv::Mat page = readPictureMat(path, cv::IMREAD_COLOR, &check);
        QCOMPARE(pictureFaultText(check), fault);
        QCOMPARE(QSize(page.cols, page.rows), view.size());
    }

    void bmpShowsItsPicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QImage>("want");  // as the file holds it
        QTest::addColumn<int>("channels"); // of the page jobs' decoding, as OpenCV gives such a file
        // Rows stored bottom-up, each padded to 4 bytes, of the values a
        // pixel holds (up to 8 bits, first pixel highest; else little-endian).
        const auto rows = [](int width, int height, int bits, const std::function<quint32(int, int)> &value) {
            QByteArray stored;
            for (int y = height - 1; y >= 0; --y) {
                QByteArray row((width * bits + 31) / 32 * 4, '\0');
                for (int x = 0; x < width; ++x) {
                    const quint32 v = value(x, y);
                    if (bits < 8)
                        row[x * bits / 8] = char(row.at(x * bits / 8) | v << (8 - bits - x * bits % 8));
                    for (int i = 0; bits >= 8 && i < bits / 8; ++i)
                        row[x * bits / 8 + i] = char(v >> (8 * i));
                }
                stored += row;
            }
            return stored;
        };
        const auto picture = [](int width, int height, const std::function<QRgb(int, int)> &colour) {
            QImage want(width, height, QImage::Format_ARGB32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    want.setPixel(x, y, colour(x, y));
            return want;
        };
        const auto table = [](const QVector<QRgb> &colours, int entryBytes) {
            QByteArray bytes;
            for (const QRgb c : colours)
                bytes += QByteArray(1, char(qBlue(c))) + char(qGreen(c)) + char(qRed(c)) +
                         QByteArray(entryBytes - 3, '\0');
            return bytes;
        };
        const auto u32s = [](const QVector<quint32> &values) {
            QByteArray bytes;
            for (const quint32 value : values)
                for (int i = 0; i < 4; ++i)
                    bytes += char(value >> (8 * i));
            return bytes;
        };
        QVector<QRgb> colours;
        for (int i = 0; i < 256; ++i)
            colours << qRgb(i * 37 % 256, i * 91 % 256, (i * 13 + 60) % 256);

        const auto stripes = [](int x, int y) { return (x / 5 + y / 3 * 3) % 256; };
        for (const int width : {127, 130}) {
            QTest::addRow("ImageMagick's run-length palette BMP %d wide", width)
                << kvtest::imageMagickPaletteBmp(width, 24, colours, stripes)
                << picture(width, 24, [&](int x, int y) { return colours[stripes(x, y)]; }) << 3;
        }
        QVector<QRgb> greys;
        for (int i = 0; i < 256; ++i)
            greys << qRgb(i, i, i);
        QTest::newRow("ImageMagick's run-length palette BMP of greys")
            << kvtest::imageMagickPaletteBmp(127, 24, greys, stripes)
            << picture(127, 24, [&](int x, int y) { return greys[stripes(x, y)]; }) << 1;

        // 32-bit pixels of colour masks; with an alpha mask, half transparent
        // in places.
        const auto red = [](int x, int) { return x * 9 % 256; };
        const auto green = [](int, int y) { return y * 7 % 256; };
        const auto blue = [](int x, int y) { return x * y % 256; };
        const auto alpha = [](int x, int y) { return (x + y) % 3 ? 255 : 128; };
        struct Masks
        {
            const char *name;
            quint32 headerSize;
            QVector<quint32> masks; // red, green, blue, alpha
            quint32 fourthByte;     // where no mask covers it
        };
        const Masks maskRows[] = {
            {"the public suite's rgb32bf: masks ff000000, ff0000, ff00 after a 40-byte header",
             40,
             {0xFF000000, 0xFF0000, 0xFF00},
             0},
            {"masks ff, ff00, ff0000 in a V5 header", 124, {0xFF, 0xFF00, 0xFF0000, 0}, 0x55},
            {"masks ff, ff00, ff0000 and alpha ff000000 in a V4 header",
             108,
             {0xFF, 0xFF00, 0xFF0000, 0xFF000000},
             0},
            {"BGR masks after a 40-byte header, the fourth byte 0", 40, {0xFF0000, 0xFF00, 0xFF}, 0},
            {"BGRA masks in a V5 header", 124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}, 0},
        };
        for (const Masks &row : maskRows) {
            const bool alphaMasked = row.masks.value(3) != 0;
            kvtest::BmpLayout fields;
            fields.width = 13;
            fields.height = 9;
            fields.bits = 32;
            fields.compression = 3;
            fields.headerSize = row.headerSize;
            if (row.headerSize >= 108)
                fields.masks = row.masks;
            else
                fields.tables = u32s(row.masks);
            fields.pixels = rows(13, 9, 32, [&](int x, int y) {
                const int values[] = {red(x, y), green(x, y), blue(x, y), alpha(x, y)};
                quint32 v = alphaMasked ? 0 : row.fourthByte << 24;
                for (int i = 0; i < row.masks.size(); ++i)
                    v |= row.masks.at(i) ? quint32(values[i]) << qCountTrailingZeroBits(row.masks.at(i)) : 0;
                return v;
            });
            QTest::addRow("32 bits, %s", row.name)
                << kvtest::bmpLaidOut(fields)
                << picture(13, 9,
                           [&](int x, int y) {
                               return qRgba(red(x, y), green(x, y), blue(x, y),
                                            alphaMasked ? alpha(x, y) : 255);
                           })
                << (alphaMasked ? 4 : 3);
        }

        // Pixels that start inside the tables one decoder reads: OS/2's
        // colour table has no count, and ends where the pixels begin.
        const auto sixteen = [](int x, int y) { return (x + y * 3) % 16; };
        const QImage sixteenShown = picture(61, 37, [&](int x, int y) { return colours[sixteen(x, y)]; });
        kvtest::BmpLayout inTable;
        inTable.width = 61;
        inTable.height = 37;
        inTable.bits = 8;
        inTable.headerSize = 12;
        inTable.tables = table(colours.mid(0, 16), 3);
        inTable.pixels = rows(61, 37, 8, sixteen);
        QTest::newRow("OS/2, 8 bits, its pixels after 16 colours, not the 256 Qt reads")
            << kvtest::bmpLaidOut(inTable) << sixteenShown << 3;
        inTable.headerSize = 40;
        inTable.colours = 256;
        inTable.tables = table(colours.mid(0, 16), 4);
        QTest::newRow("8 bits, 256 colours claimed, its pixels after 16")
            << kvtest::bmpLaidOut(inTable) << sixteenShown << 3;
        kvtest::BmpLayout full = inTable;
        full.tables = table(colours, 4);
        full.offset = 0;
        QTest::newRow("8 bits, a pixel offset of 0") << kvtest::bmpLaidOut(full) << sixteenShown << 3;

        // Values past a short colour table show black.
        kvtest::BmpLayout shortTable;
        shortTable.width = 21;
        shortTable.height = 6;
        shortTable.bits = 1;
        shortTable.colours = 1;
        shortTable.tables = table({qRgb(200, 100, 50)}, 4);
        shortTable.pixels = rows(21, 6, 1, [](int x, int y) { return quint32(x + y) % 2; });
        QTest::newRow("1 bit, a table of one colour")
            << kvtest::bmpLaidOut(shortTable)
            << picture(21, 6, [](int x, int y) { return (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(200, 100, 50); })
            << 3;
        // Of 1 bit at a pixel offset of 0, which Qt decodes on every road: in
        // colour, and in black and white (grey, as OpenCV gives it).
        shortTable.colours = 2;
        shortTable.offset = 0;
        for (const bool grey : {false, true}) {
            const QRgb paper = grey ? qRgb(0, 0, 0) : qRgb(200, 100, 50);
            const QRgb ink = grey ? qRgb(255, 255, 255) : qRgb(30, 60, 200);
            shortTable.tables = table({paper, ink}, 4);
            QTest::addRow("1 bit, a pixel offset of 0, %s", grey ? "black and white" : "two colours")
                << kvtest::bmpLaidOut(shortTable)
                << picture(21, 6, [&](int x, int y) { return (x + y) % 2 ? ink : paper; }) << (grey ? 1 : 3);
        }
        shortTable.offset = -1;
        shortTable.bits = 8;
        shortTable.colours = 16;
        shortTable.tables = table(colours.mid(0, 16), 4);
        const auto value = [](int x, int y) { return (x * 13 + y) % 256; };
        shortTable.pixels = rows(21, 6, 8, value);
        QTest::newRow("8 bits, a table of 16 colours, values up to 255")
            << kvtest::bmpLaidOut(shortTable)
            << picture(21, 6,
                       [&](int x, int y) { return value(x, y) < 16 ? colours[value(x, y)] : qRgb(0, 0, 0); })
            << 3;

        // OS/2's 12-byte header, which OpenCV reads as grey unless asked
        // for colour, and its table of 3-byte colours.
        const auto rgb = [](int x, int y) { return qRgb(x * 11 % 256, y * 40 % 256, x * y * 5 % 256); };
        kvtest::BmpLayout os2;
        os2.width = 23;
        os2.height = 7;
        os2.headerSize = 12;
        os2.pixels = rows(23, 7, 24, [&](int x, int y) { return quint32(rgb(x, y) & 0xFFFFFF); });
        QTest::newRow("OS/2, 24 bits") << kvtest::bmpLaidOut(os2) << picture(23, 7, rgb) << 3;
        const auto index = [](int x, int y) { return (x * 7 + y) % 256; };
        os2.width = 8;
        os2.height = 6;
        os2.bits = 8;
        os2.tables = table(colours, 3);
        os2.pixels = rows(8, 6, 8, index);
        QTest::newRow("OS/2, 8 bits")
            << kvtest::bmpLaidOut(os2) << picture(8, 6, [&](int x, int y) { return colours[index(x, y)]; })
            << 3;

        // Run-length pixels a stream skips (a row's end, a move, the
        // bitmap's end) are the palette's first colour.
        kvtest::BmpLayout runs;
        runs.width = 20;
        runs.height = 6;
        runs.bits = 8;
        runs.compression = 1;
        runs.colours = 4;
        runs.tables = table(colours.mid(0, 4), 4);
        // Stored row 0: 5 of 1; a move 3 across and 1 down to row 2: 4 of
        // 2; row 3 whole of 3; then the end.
        runs.pixels =
            QByteArray("\x05\x01\x00\x00\x00\x02\x03\x01\x04\x02\x00\x00\x14\x03\x00\x00\x00\x01", 18);
        const QImage skipped = picture(20, 6, [&](int x, int y) {
            const int row = 5 - y;
            return colours[row == 0 && x < 5 ? 1 : row == 2 && x >= 3 && x < 7 ? 2 : row == 3 ? 3 : 0];
        });
        QTest::newRow("run-length 8 bits skipping pixels") << kvtest::bmpLaidOut(runs) << skipped << 3;
        runs.imageSize = runs.pixels.size() + 64;
        QTest::newRow("run-length 8 bits, its data claimed larger than its runs")
            << kvtest::bmpLaidOut(runs) << skipped << 3;
        // Of 4 bits, which OpenCV reads otherwise: a move down (it moves
        // across), and the bitmap's end before the last row (it reads on).
        // Row 0 whole of 1, 2 in turn; a move 3 down to row 4: whole of 3;
        // row 5 whole of 2, 1.
        runs.imageSize = -1;
        runs.bits = 4;
        runs.compression = 2;
        runs.pixels = QByteArray("\x14\x12\x00\x00\x00\x02\x00\x03\x14\x33\x00\x00\x14\x21\x00\x00", 16);
        QTest::newRow("run-length 4 bits, a move down")
            << kvtest::bmpLaidOut(runs)
            << picture(20, 6,
                       [&](int x, int y) {
                           const int row = 5 - y;
                           return colours[row == 0 ? 1 + x % 2 : row == 4 ? 3 : row == 5 ? 2 - x % 2 : 0];
                       })
            << 3;
        // Row 0 whole of 1, 2 in turn; 6 of 3; the end.
        runs.pixels = QByteArray("\x14\x12\x00\x00\x06\x33\x00\x01", 8);
        QTest::newRow("run-length 4 bits, the bitmap's end before its last row")
            << kvtest::bmpLaidOut(runs)
            << picture(20, 6,
                       [&](int x, int y) {
                           const int row = 5 - y;
                           return colours[row == 0 ? 1 + x % 2 : row == 1 && x < 6 ? 3 : 0];
                       })
            << 3;

        // A move to a row's end, or past it, that the row's end follows ends
        // that row. 8 x 4: rows of 1; of 2 twice, a move across, the row's
        // end; of 3; of 4.
        runs.colours = 5;
        runs.tables = table(colours.mid(0, 5), 4);
        for (const int bits : {8, 4}) {
            for (const int move : {6, 7}) {
                const auto run = [&](int n, int k) {
                    return QByteArray(1, char(n)) + char(bits == 8 ? k : k * 0x11);
                };
                const QByteArray rowEnd("\0\0", 2);
                runs.width = 8;
                runs.height = 4;
                runs.bits = quint16(bits);
                runs.compression = bits == 8 ? 1 : 2;
                runs.pixels = run(8, 1) + rowEnd + run(2, 2) + QByteArray("\0\2", 2) + char(move) + '\0' +
                              rowEnd + run(8, 3) + rowEnd + run(8, 4) + rowEnd + QByteArray("\0\1", 2);
                QTest::addRow("run-length %d bits, a move %s a row's end, then the row's end", bits,
                              move == 6 ? "to" : "past")
                    << kvtest::bmpLaidOut(runs)
                    << picture(8, 4,
                               [&](int x, int y) {
                                   const int row = 3 - y;
                                   return colours[row == 1 ? (x < 2 ? 2 : 0) : row + 1];
                               })
                    << 3;
            }
        }
        // Where nothing is drawn after (a run below the last row), OpenCV's
        // row down changes nothing: rows of 1; a move past the row's end and
        // a row down, the row's end; a move below the last row, 2 of 2.
        runs.width = 8;
        runs.height = 4;
        runs.bits = 8;
        runs.compression = 1;
        runs.pixels =
            QByteArray("\x08\x01\x00\x02\x03\x01\x00\x00\x00\x02\x00\x05\x02\x02\x00\x00\x00\x01", 18);
        QTest::newRow("run-length 8 bits, a move past a row's end, the row's end, a run below the last row")
            << kvtest::bmpLaidOut(runs) << picture(8, 4, [&](int, int y) { return colours[y == 3 ? 1 : 0]; })
            << 3;

        // ImageMagick's 16-bit BMPs keep their masks in a V5 header only.
        const auto rgb565 = [](int x, int y) { return qRgb(x * 8 % 256, y * 36 % 256, (x + y) * 8 % 256); };
        kvtest::BmpLayout magick565;
        magick565.width = 23;
        magick565.height = 7;
        magick565.bits = 16;
        magick565.compression = 3;
        magick565.headerSize = 124;
        magick565.masks = {0xF800, 0x7E0, 0x1F, 0};
        magick565.pixels = rows(23, 7, 16, [&](int x, int y) {
            const QRgb c = rgb565(x, y);
            return quint32(qRed(c) >> 3 << 11 | qGreen(c) >> 2 << 5 | qBlue(c) >> 3);
        });
        QTest::newRow("ImageMagick's 16-bit 5-6-5 BMP")
            << kvtest::bmpLaidOut(magick565) << picture(23, 7, rgb565) << 3;
        // An alpha mask over a colour's bits, which OpenCV reads as the
        // reference readers do: not at all.
        magick565.masks = {0xF800, 0x7E0, 0x1F, 0x8000};
        magick565.tables = u32s({0xF800, 0x7E0, 0x1F});
        QTest::newRow("16 bits, 5-6-5 and an alpha mask of red's top bit, in a V5 header and after it")
            << kvtest::bmpLaidOut(magick565) << picture(23, 7, rgb565) << 3;
        // 1-5-5-5 in a V5 header (GIMP's A1 R5 G5 B5, ImageMagick's
        // ARGB1555), the masks after it too as some writers put them: a set
        // alpha bit is opaque, a clear one transparent.
        const auto rgb555 = [](int x, int y) { return qRgb(x * 16 % 256, y * 32 % 256, (x + y) * 8 % 256); };
        kvtest::BmpLayout alphaBit = magick565;
        alphaBit.width = 16;
        alphaBit.height = 8;
        alphaBit.masks = {0x7C00, 0x3E0, 0x1F, 0x8000};
        for (const bool after : {false, true}) {
            for (const bool allSet : {true, false}) {
                const auto opaque = [&](int x, int y) { return allSet || (x + y) % 3 != 0; };
                alphaBit.tables = after ? u32s({0x7C00, 0x3E0, 0x1F}) : QByteArray();
                alphaBit.pixels = rows(16, 8, 16, [&](int x, int y) {
                    const QRgb c = rgb555(x, y);
                    return quint32(opaque(x, y)) << 15 | qRed(c) >> 3 << 10 | qGreen(c) >> 3 << 5 |
                           qBlue(c) >> 3;
                });
                QTest::addRow("16 bits, 1-5-5-5 in a V5 header%s, %s", after ? " and after it" : "",
                              allSet ? "every alpha bit set" : "some alpha bits clear")
                    << kvtest::bmpLaidOut(alphaBit)
                    << picture(16, 8,
                               [&](int x, int y) {
                                   return opaque(x, y) ? rgb555(x, y) : rgb555(x, y) & RGB_MASK;
                               })
                    << 4;
            }
        }
    }
    // A BMP shows one picture on every road, the one its file holds: the
    // view and the page jobs' decoding, which are Qt's reader and OpenCV's
    // where both read the file right, and the one that does where only one
    // does. The page jobs have it in OpenCV's channels, and in grey as asked.
    void bmpShowsItsPicture()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QImage, want);
        QFETCH(int, channels);
        const QString path = tmp() + "/shown.bmp";
        QVERIFY(kvtest::writeBytes(path, bytes));
        const QString differs = roadsDiffer(path, want, 2);
        QVERIFY2(differs.isEmpty(), qPrintable(differs));
        QCOMPARE(readPictureMat(path, cv::IMREAD_UNCHANGED).channels(), channels);
        // In grey, as OpenCV makes a colour grey.
        const cv::Mat grey = readPictureMat(path, cv::IMREAD_GRAYSCALE);
        QCOMPARE(QSize(grey.cols, grey.rows), want.size());
        QCOMPARE(grey.type(), CV_8UC1);
        for (int y = 0; y < grey.rows; ++y) {
            for (int x = 0; x < grey.cols; ++x) {
                const QRgb c = want.pixel(x, y);
                const int level = (qRed(c) * 4899 + qGreen(c) * 9617 + qBlue(c) * 1868 + 8192) >> 14;
                QVERIFY2(std::abs(grey.at<uchar>(y, x) - level) <= 2,
                         qPrintable(QString("in grey at %1, %2: %3 for %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(grey.at<uchar>(y, x))
                                        .arg(level)));
            }
        }
    }

    // A sound BMP of uncompressed rows is judged by its headers: the check
    // decodes nothing, and the view and the page jobs each decode it once,
    // never holding two copies. 10000 x 10000 of 24 bits, its 300 MB of
    // rows a sparse file's zeros.
    void bmpRoadsDecodeOnce()
    {
        const qint32 side = 10000;
        const QString path = tmp() + "/large.bmp";
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        const QByteArray header = bmpFile(side, side, 24, 0, QByteArray(), QByteArray());
        QCOMPARE(file.write(header), qint64(header.size()));
        QVERIFY(file.resize(header.size() + qint64(side) * side * 3));
        file.close();
        // The picture as the road holds it once, and a wide margin; the
        // file read as the road's decoder reads it once (a second decoding,
        // one copy at a time, holds no more but reads it again). OpenCV's
        // reader reads a BMP's every block twice (it seeks to each anew).
        const auto road = [&](const QString &name, qint64 pictureBytes, int readings,
                              const std::function<PictureCheck()> &read) {
            const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
            const kvtest::ReadsCount readsBefore = kvtest::readsSoFar();
            const PictureCheck check = read();
            const qint64 fileRead = kvtest::readsSoFar().bytes - readsBefore.bytes;
            const kvtest::MemoryGrowth grown = kvtest::growthSince(before);
            QVERIFY2(check.fault == PictureFault::None && check.size == QSize(side, side), qPrintable(name));
            QVERIFY2(grown.resident < pictureBytes / 1024 + 128 * 1024,
                     qPrintable(QString("%1: %2 KiB").arg(name).arg(grown.resident)));
            QVERIFY2(fileRead < readings * file.size() + (1 << 20),
                     qPrintable(QString("%1: %2 bytes read of %3").arg(name).arg(fileRead).arg(file.size())));
        };
        road("the check", 0, 0, [&] { return checkPictureFile(path); });
        road("the view", qint64(side) * side * 4, 1, [&] {
            QImage picture;
            return checkPictureFile(path, &picture);
        });
        road("the page jobs' decoding", qint64(side) * side * 3, 2, [&] {
            PictureCheck check;
            readPictureMat(path, cv::IMREAD_UNCHANGED, &check);
            return check;
        });
    }

    void bmpPageJobsHoldOneCopy_data()
    {
        QTest::addColumn<QByteArray>("qtRead"); // a BMP Qt decodes on every road
        QTest::addColumn<QByteArray>("plain");  // of its pixels, which OpenCV decodes
        QTest::addColumn<double>("most");       // of the page jobs' peak, over the plain one's
        // 4000 x 3000 (36 to 48 MB decoded), the rows of uncompressed ones
        // the zeros of a sparse file.
        kvtest::BmpLayout fields;
        fields.width = 4000;
        fields.height = 3000;
        fields.bits = 32;
        fields.compression = 3;
        fields.headerSize = 124;
        fields.masks = {0xFF, 0xFF00, 0xFF0000, 0xFF000000};
        const QByteArray rgba = kvtest::bmpLaidOut(fields);
        fields.masks = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
        QTest::newRow("RGBA masks in a V5 header, against BGRA ones")
            << rgba << kvtest::bmpLaidOut(fields) << 1.15;
        // Qt's rows are a byte a pixel wider than the matrix's: 4 / 3.
        fields.headerSize = 40;
        fields.masks.clear();
        fields.tables = QByteArray("\0\0\0\xFF\0\0\xFF\0\0\xFF\0\0", 12);
        const QByteArray rgbx = kvtest::bmpLaidOut(fields);
        fields.compression = 0;
        fields.tables.clear();
        QTest::newRow("masks ff000000, ff0000, ff00 after a 40-byte header, against plain 32-bit rows")
            << rgbx << kvtest::bmpLaidOut(fields) << 1.5;
        // ImageMagick's palette BMPs, 3999 wide.
        for (const bool grey : {false, true}) {
            QVector<QRgb> colours;
            for (int i = 0; i < 256; ++i)
                colours << (grey ? qRgb(i, i, i) : qRgb(i, 255 - i, i / 2));
            kvtest::BmpLayout plain;
            plain.width = 3999;
            plain.height = 3000;
            plain.bits = 8;
            for (const QRgb colour : colours)
                plain.tables +=
                    QByteArray(1, char(qBlue(colour))) + char(qGreen(colour)) + char(qRed(colour)) + '\0';
            QTest::addRow("ImageMagick's run-length palette BMP%s, against plain 8-bit rows",
                          grey ? " of greys" : "")
                << kvtest::imageMagickPaletteBmp(3999, 3000, colours, [](int, int y) { return y % 256; })
                << kvtest::bmpLaidOut(plain) << 1.15;
        }
    }
    // The page jobs' decoding of a BMP Qt decodes holds one decoded copy,
    // as OpenCV's of a plain BMP does: at its peak little more than the
    // same pixels as a plain BMP cost, however Qt's rows are laid out.
    void bmpPageJobsHoldOneCopy()
    {
        if (!rowRunsHere())
            return;
        QFETCH(QByteArray, qtRead);
        QFETCH(QByteArray, plain);
        QFETCH(double, most);
        // Memory let go goes back at once: what one decoding let go never
        // serves the next.
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        // The page jobs' decoding's growth at its peak, in KiB, the second
        // time (a process's first decoding sets up the decoders' own
        // tables); -1 where it failed.
        const auto peak = [&](const QByteArray &bytes, const QString &name) {
            const QString path = tmp() + '/' + name + ".bmp";
            if (!kvtest::writeBytes(path, bytes))
                return -1L;
            const quint32 compression = qFromLittleEndian<quint32>(bytes.constData() + 30);
            const qint64 rows = (qint64(qFromLittleEndian<qint32>(bytes.constData() + 18)) *
                                     qFromLittleEndian<quint16>(bytes.constData() + 28) +
                                 31) /
                                32 * 4 * qFromLittleEndian<qint32>(bytes.constData() + 22);
            if ((compression == 0 || compression == 3) && !QFile::resize(path, bytes.size() + rows))
                return -1L;
            readPictureMat(path, cv::IMREAD_UNCHANGED);
            const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
            const cv::Mat page = readPictureMat(path, cv::IMREAD_UNCHANGED);
            const long grown = kvtest::growthSince(before).resident;
            return page.empty() ? -1L : grown;
        };
        const long qt = peak(qtRead, "qt-read"), openCv = peak(plain, "plain");
        QVERIFY(qt > 0 && openCv > 0);
        QVERIFY2(qt <= most * openCv, qPrintable(QString("%1 KiB against %2 KiB").arg(qt).arg(openCv)));
    }

    void shortMemoryRefusesTheLargePicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("megabytes");     // the process may grow by
        QTest::addColumn<QList<int>>("faults"); // of the check, the view, a thumbnail, the page jobs
        const int none = int(PictureFault::None), tooLarge = int(PictureFault::TooLarge);
        // 4000 x 4000 floating-point RGB in one tile (183 MiB decoded).
        const QByteArray floats =
            kvtest::tiffInBlocks(true, 4000, 4000, 4000, 4000, -1, 90, 3, 32, false, SAMPLEFORMAT_IEEEFP);
        QTest::newRow("floats in one tile, 150 MiB: not the tile")
            << floats << 150 << QList<int>{tooLarge, tooLarge, tooLarge, tooLarge};
        QTest::newRow("floats in one tile, 215 MiB: the tile, not the picture beside it")
            << floats << 215 << QList<int>{none, tooLarge, none, tooLarge};
        QTest::newRow("floats in one tile, 1 GiB") << floats << 1024 << QList<int>{none, none, none, none};
        // 10000 x 10000 CIE Lab in one strip, which libtiff converts (the
        // picture 286 MiB as the page jobs hold it): checked and made small
        // a few rows at a time.
        const QByteArray lab = kvtest::tiffInBlocks(false, 10000, 10000, 10000, 10000, -1, 90, 3, 8, false, 1,
                                                    PHOTOMETRIC_CIELAB);
        QTest::newRow("CIE Lab in one strip, 250 MiB: not the picture")
            << lab << 250 << QList<int>{none, tooLarge, none, tooLarge};
        // 20000 x 9000 12-bit RGB in strips of a row (1 GiB as the view holds it).
        QTest::newRow("12-bit RGB in strips of a row, 600 MiB: not the picture")
            << kvtest::tiffInBlocks(false, 20000, 9000, 20000, 1, -1, 90, 3, 12) << 600
            << QList<int>{none, tooLarge, none, tooLarge};
        // A BMP of 10000 x 10000 colour palette pixels (its rows written as
        // a sparse file's zeros): 95 MiB as Qt holds it, 286 MiB as OpenCV
        // decodes it for the page jobs.
        QByteArray palette;
        for (int i = 0; i < 256; ++i)
            palette += QByteArray(1, char(i)) + char(255 - i) + char(i / 2) + '\0';
        QTest::newRow("a BMP of 8-bit colour pixels, 250 MiB: not the page jobs' picture")
            << bmpFile(10000, 10000, 8, 0, palette, QByteArray()) << 250
            << QList<int>{none, none, none, tooLarge};
    }
    // Large TIFFs and BMPs read where memory is short: a road that cannot
    // hold what it decodes refuses the page, saying it does not fit in the
    // memory there is, and the program goes on. With the memory, it is shown.
    void shortMemoryRefusesTheLargePicture()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer's operator new ends the process where memory is short, never throws");
#endif
        QFETCH(QByteArray, bytes);
        QFETCH(int, megabytes);
        QFETCH(QList<int>, faults);
        const bool bmp = bytes.startsWith("BM");
        const QString path = tmp() + (bmp ? "/large.bmp" : "/large.tif");
        QVERIFY(kvtest::writeBytes(path, bytes));
        quint32 width = 0, height = 0;
        if (bmp) {
            // Its rows the zeros of a sparse file past its tables.
            width = qFromLittleEndian<quint32>(bytes.constData() + 18);
            height = qFromLittleEndian<quint32>(bytes.constData() + 22);
            const quint16 bits = qFromLittleEndian<quint16>(bytes.constData() + 28);
            QVERIFY(QFile::resize(path, bytes.size() + qint64(width * bits + 31) / 32 * 4 * height));
        } else {
            TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "r");
            QVERIFY(tiff);
            TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
            TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
            TIFFClose(tiff);
        }
        bytes.clear();
        QProcess reader;
        reader.start(qEnvironmentVariable("KV_PICTUREREADER_PATH"), {path, QString::number(megabytes)});
        QVERIFY(reader.waitForFinished(300000));
        const QByteArray said = reader.readAllStandardOutput();
        QCOMPARE(reader.exitStatus(), QProcess::NormalExit);
        QVERIFY2(reader.exitCode() == 0, said.constData());
        const char *roads[] = {"check", "view", "thumbnail", "page"};
        QByteArray verdicts;
        for (int i = 0; i < 4; ++i) {
            verdicts += QByteArray(roads[i]) + ' ' + QByteArray::number(faults.at(i));
            if (faults.at(i) == int(PictureFault::TooLarge))
                verdicts += QString(" The picture (%1 x %2 pixels) does not fit in the memory there is.")
                                .arg(width)
                                .arg(height)
                                .toUtf8();
            verdicts += '\n';
        }
        QCOMPARE(said, verdicts);
    }

    void thumbnailsCostABlock_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // libtiff's conversion makes and frees a buffer for each block it
        // converts (a tile); the address sanitizer keeps up to 256 MB of
        // freed memory aside, so there each block counts until then.
        QTest::addColumn<bool>("freshBlocks");
        const auto oneStrip = [](quint32 side, quint16 samples, quint16 bits, quint16 photometric = 0,
                                 quint16 extraKind = 0) {
            return kvtest::tiffInBlocks(false, side, side, side, side, -1, 90, samples, bits, false, 1,
                                        photometric, extraKind);
        };
        QTest::newRow("12-bit grey 14000 x 14000 in one strip") << oneStrip(14000, 1, 12) << false;
        QTest::newRow("RGB 12000 x 12000 in one strip") << oneStrip(12000, 3, 8) << false;
        QTest::newRow("CMYK and alpha 12000 x 12000 in one strip")
            << oneStrip(12000, 5, 8, PHOTOMETRIC_SEPARATED, EXTRASAMPLE_UNASSALPHA) << false;
        QTest::newRow("16-bit grey 12000 x 12000 in tiles of 512")
            << kvtest::tiffInBlocks(true, 12000, 12000, 512, 512, -1, 90, 1, 16) << false;
        // Colour models libtiff converts itself.
        QTest::newRow("CIE Lab 8000 x 8000 in one strip")
            << oneStrip(8000, 3, 8, PHOTOMETRIC_CIELAB) << false;
        QTest::newRow("YCbCr not coded as JPEG, 8000 x 8000 in one strip, subsampled 2 x 2")
            << oneStrip(8000, 3, 8, PHOTOMETRIC_YCBCR) << false;
        QTest::newRow("CMYK in planes, 8000 x 8000, one strip each")
            << kvtest::tiffInBlocks(false, 8000, 8000, 8000, 8000, -1, 90, 4, 8, true, 1,
                                    PHOTOMETRIC_SEPARATED)
            << false;
        QTest::newRow("CIE Lab 12000 x 4000 in tiles of 1024 x 4000")
            << kvtest::tiffInBlocks(true, 12000, 4000, 1024, 4000, -1, 90, 3, 8, false, 1, PHOTOMETRIC_CIELAB)
            << true;
    }
    // The check and the thumbnail of a large scan each cost memory as one
    // block (of a large strip, a row) and the thumbnail do, not as the
    // picture: they are made as the rows come.
    void thumbnailsCostABlock()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, freshBlocks);
#if defined(__SANITIZE_ADDRESS__)
        const long ceiling = (freshBlocks ? 256 + 64 : 64) * 1024;
#else
        Q_UNUSED(freshBlocks)
        const long ceiling = 64 * 1024;
#endif
        const QString path = tmp() + "/large.tif";
        QVERIFY(kvtest::writeBytes(path, bytes));
        bytes.clear();
        const kvtest::ProcessMemory beforeCheck = kvtest::memoryBeforeCall();
        const PictureCheck check = checkPictureFile(path);
        const kvtest::MemoryGrowth checked = kvtest::growthSince(beforeCheck);
        QCOMPARE(int(check.fault), int(PictureFault::None));
        QVERIFY2(checked.resident < ceiling, qPrintable(QString("the check: %1 KiB").arg(checked.resident)));
        const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
        QString failure;
        const QImage thumbnail = loadLocalImage(path, QSize(150, 120), Qt::KeepAspectRatio, &failure);
        const kvtest::MemoryGrowth grown = kvtest::growthSince(before);
        QCOMPARE(failure, QString());
        QCOMPARE(thumbnail.size(), check.size.scaled(150, 120, Qt::KeepAspectRatio));
        QVERIFY(qGray(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2)) > 0);
        QVERIFY2(grown.resident < ceiling, qPrintable(QString("%1 KiB").arg(grown.resident)));
    }

    void stoppedReadsEndAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const auto oneStrip = [](quint32 side, quint16 samples, quint16 bits, quint16 photometric = 0,
                                 quint16 extraKind = 0) {
            return kvtest::tiffInBlocks(false, side, side, side, side, -1, 90, samples, bits, false, 1,
                                        photometric, extraKind);
        };
        QTest::newRow("CMYK and alpha 8000 x 8000 in one strip")
            << oneStrip(8000, 5, 8, PHOTOMETRIC_SEPARATED, EXTRASAMPLE_UNASSALPHA);
        QTest::newRow("RGB 8000 x 8000 in one strip") << oneStrip(8000, 3, 8);
        QTest::newRow("16-bit grey 8000 x 8000 in tiles of 512")
            << kvtest::tiffInBlocks(true, 8000, 8000, 512, 512, -1, 90, 1, 16);
    }
    // A read of a large scan asked to stop (the program is closing) ends at
    // once, whatever the layout: in a small part of the time the whole read
    // takes, and with nothing. (A quarter at most: under the address
    // sanitizer the making and freeing of the page's memory alone takes a
    // tenth of the whole read.)
    void stoppedReadsEndAtOnce()
    {
        QFETCH(QByteArray, bytes);
        const QString path = tmp() + "/large.tif";
        QVERIFY(kvtest::writeBytes(path, bytes));
        bytes.clear();
        const QByteArray native = QFile::encodeName(path);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!tiffread::read(native.constData(), cv::IMREAD_COLOR).empty());
        const qint64 whole = clock.restart();
        const std::atomic<bool> stop{true};
        QVERIFY(tiffread::read(native.constData(), cv::IMREAD_COLOR, &stop).empty());
        const qint64 stopped = clock.elapsed();
        QVERIFY2(stopped * 4 < whole,
                 qPrintable(QString("%1 ms stopped, %2 ms whole").arg(stopped).arg(whole)));
    }

    void stopInALargeConvertedStrip_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("decoded"); // the view's reading, else the check's
        const QByteArray lab =
            kvtest::tiffInBlocks(false, 8000, 8000, 8000, 8000, -1, 90, 3, 8, false, 1, PHOTOMETRIC_CIELAB);
        const QByteArray ycbcr =
            kvtest::tiffInBlocks(false, 8000, 8000, 8000, 8000, -1, 90, 3, 8, false, 1, PHOTOMETRIC_YCBCR);
        const QByteArray inks =
            kvtest::tiffInBlocks(false, 8000, 8000, 8000, 8000, -1, 90, 4, 8, true, 1, PHOTOMETRIC_SEPARATED);
        for (const bool decoded : {false, true}) {
            const char *road = decoded ? "decoded" : "checked";
            QTest::addRow("CIE Lab 8000 x 8000 in one strip, %s", road) << lab << decoded;
            QTest::addRow("YCbCr subsampled 2 x 2, 8000 x 8000 in one strip, %s", road) << ycbcr << decoded;
            QTest::addRow("CMYK in planes, 8000 x 8000, one strip each, %s", road) << inks << decoded;
        }
    }
    // A close asked for while a large strip of a colour model libtiff
    // converts is being read (by the check or by the view) ends the reading
    // within a few rows, not at the strip's end: in a small part of the time
    // the whole read takes.
    void stopInALargeConvertedStrip()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, decoded);
        const QString path = tmp() + "/converted.tif";
        QVERIFY(kvtest::writeBytes(path, bytes));
        bytes.clear();
        std::atomic<bool> stop{false};
        cv::Mat page;
        QElapsedTimer clock;
        clock.start();
        {
            StoppingTiff file(path, &stop);
            QVERIFY(file.tiff);
            QCOMPARE(int(tiffread::readPage(file.tiff, cv::IMREAD_COLOR, decoded ? &page : nullptr)),
                     int(tiffread::Outcome::Read));
        }
        const qint64 whole = clock.restart();
        // The reading reached the strip's data.
        QVERIFY(stop);
        stop = false;
        {
            StoppingTiff file(path, &stop);
            QVERIFY(file.tiff);
            QCOMPARE(int(tiffread::readPage(file.tiff, cv::IMREAD_COLOR, decoded ? &page : nullptr, &stop)),
                     int(tiffread::Outcome::Stopped));
        }
        const qint64 stopped = clock.elapsed();
        QVERIFY(page.empty());
        QVERIFY2(stopped * 4 < whole,
                 qPrintable(QString("%1 ms stopped, %2 ms whole").arg(stopped).arg(whole)));
    }

    void manyPagesCheckedAsTheFirst_data()
    {
        QTest::addColumn<int>("pages");
        QTest::newRow("2000 pages") << 2000;
        QTest::newRow("65535 pages") << 65535;
    }
    // A TIFF of many pages, each a 64 x 64 picture in one 4096 x 4096 tile
    // pointing at the same block: checked and shown as its first page, the
    // one every reader decodes, in no more time or memory than one page.
    void manyPagesCheckedAsTheFirst()
    {
        QFETCH(int, pages);
        const QString path = tmp() + "/pages.tif";
        QVERIFY(kvtest::writeBytes(path, kvtest::tiffPagesSharingTile(quint32(pages), 64, 64, 4096, 4096)));
        const qint64 before = peakMemoryKb();
        QElapsedTimer clock;
        clock.start();
        const PictureCheck check = checkPictureFile(path);
        QCOMPARE(int(check.fault), int(PictureFault::None));
        QCOMPARE(check.size, QSize(64, 64));
        QString failure;
        const QImage thumbnail = loadLocalImage(path, QSize(150, 120), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, QString());
        QCOMPARE(qGray(thumbnail.pixel(32, 32)), 90);
        // One page costs a fraction of a second; all of them took minutes.
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        // A tile decoded (64 MB) at a time.
        QVERIFY2(peakMemoryKb() - before < 400 * 1024, qPrintable(QString::number(peakMemoryKb() - before)));
    }

    // clang-format off
    void tiffPageStructures_data()
    {
        QTest::addColumn<QString>("structure"); // tiffchains.h
        QTest::newRow("one page") << "P";
        QTest::newRow("a preview after the page") << "P r";
        QTest::newRow("a preview before the page") << "r P";
        QTest::newRow("a preview between pages") << "P r P";
        QTest::newRow("a pyramid") << "P r r r";
        QTest::newRow("pages of pyramids") << "r r P r P r";
        QTest::newRow("a mask before the page") << "m P";
        QTest::newRow("a mask after each page") << "P m P m";
        QTest::newRow("a SubIFD preview") << "P s";
        QTest::newRow("SubIFDs of each page") << "P s P s s";
        QTest::newRow("three pages") << "P P P";
        QTest::newRow("broken after page 1") << "P | P P";
        QTest::newRow("broken after page 2") << "P P | P";
        QTest::newRow("broken after a preview") << "r P r | P";
        QTest::newRow("looping back after page 2") << "P P @";
        QTest::newRow("previews only") << "r r";
        QTest::newRow("a preview, then broken") << "r | P";
    }
    // clang-format on
    // A TIFF's pages are its directories at full resolution: its first is
    // what the check, the thumbnail, the view and Pagefix's reading take;
    // a preview, a mask or a SubIFD is none, and a chain that breaks off or
    // loops is said so. Each page is read as its own directory says.
    void tiffPageStructures()
    {
        QFETCH(QString, structure);
        const QString path = tmp() + "/chain.tif";
        QVERIFY(kvtest::writeTiffChain(path, structure));
        const kvtest::TiffChainPages expected = kvtest::tiffChainPages(structure);
        const auto sizeOf = [](int number) {
            return number > 0 ? kvtest::chainPageSize(number) : QSize(8, 6);
        };
        const auto greyOf = [](int number) { return number > 0 ? kvtest::chainPageGrey(number) : 250; };
        const int first = expected.numbers.first();

        const TiffPages pages = tiffPages(path);
        QCOMPARE(pages.count(), expected.numbers.size());
        QCOMPARE(pages.complete, expected.complete);
        QCOMPARE(pagesOfTiff(path), expected.numbers.size());
        const PictureCheck check = checkPictureFile(path);
        QCOMPARE(int(check.fault), int(PictureFault::None));
        QCOMPARE(check.size, sizeOf(first));
        QCOMPARE(check.morePages, expected.numbers.size() > 1 || !expected.complete);
        QString failure;
        const QImage thumbnail = loadLocalImage(path, QSize(30, 30), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, QString());
        QCOMPARE(qGray(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2)), greyOf(first));
        const cv::Mat view = readPictureMat(path, cv::IMREAD_COLOR);
        QCOMPARE(QSize(view.cols, view.rows), sizeOf(first));
        QCOMPARE(int(view.at<cv::Vec3b>(view.rows / 2, view.cols / 2)[1]), greyOf(first));
        const cv::Mat flattened = tiffread::read(QFile::encodeName(path).constData(), cv::IMREAD_GRAYSCALE);
        QCOMPARE(QSize(flattened.cols, flattened.rows), sizeOf(first));
        QCOMPARE(int(flattened.at<uchar>(0, 0)), greyOf(first));
        for (int i = 0; i < pages.directories.size(); ++i) {
            const int number = expected.numbers.at(i);
            QCOMPARE(pages.sizes.at(i), sizeOf(number));
            PictureCheck pageCheck;
            const cv::Mat page = readPictureMat(path, cv::IMREAD_GRAYSCALE, &pageCheck, pages.offsets.at(i));
            QCOMPARE(int(pageCheck.fault), int(PictureFault::None));
            QCOMPARE(QSize(page.cols, page.rows), sizeOf(number));
            QCOMPARE(int(page.at<uchar>(page.rows - 1, page.cols - 1)), greyOf(number));
            QImage picture;
            QCOMPARE(int(checkPictureFile(path, &picture, QSize(), Qt::KeepAspectRatio, pages.offsets.at(i))
                             .fault),
                     int(PictureFault::None));
            QCOMPARE(qGray(picture.pixel(0, 0)), greyOf(number));
        }
    }

    // clang-format off
    void pagesWithTablesPastTheEnd_data()
    {
        QTest::addColumn<QString>("structure"); // tiffchains.h
        QTest::addColumn<int>("damaged");       // the page, from 1
        QTest::newRow("strip offsets of page 1 of 3") << "So P P" << 1;
        QTest::newRow("strip offsets of page 2 of 3") << "P So P" << 2;
        QTest::newRow("strip offsets of page 3 of 3") << "P P So" << 3;
        QTest::newRow("strip byte counts of page 2 of 3") << "P Sb P" << 2;
        QTest::newRow("strip byte counts of page 1 of 3") << "Sb P P" << 1;
        QTest::newRow("tile offsets of page 1 of 3") << "To P P" << 1;
        QTest::newRow("tile offsets of page 2 of 3") << "P To P" << 2;
        QTest::newRow("tile byte counts of page 3 of 3") << "P P Tb" << 3;
        QTest::newRow("strip offsets of a lone page") << "So" << 1;
        QTest::newRow("tile offsets of a lone page") << "To" << 1;
        QTest::newRow("strip offsets of page 2, behind a preview") << "P r So" << 2;
    }
    // clang-format on
    // A page whose strip or tile table lies past the file's end (libtiff's
    // own tiffinfo refuses it) is damaged on every road: the check, the
    // view, the thumbnail, the decoding of the page jobs and documents and
    // Pagefix's reading, and it does not open; the other pages read as
    // they are.
    void pagesWithTablesPastTheEnd()
    {
        QFETCH(QString, structure);
        QFETCH(int, damaged);
        const QString path = tmp() + "/tables.tif";
        QVERIFY(kvtest::writeTiffChain(path, structure));
        QProcess tiffinfo;
        tiffinfo.start("tiffinfo", {"-D", path});
        QVERIFY(tiffinfo.waitForFinished(60000));
        QVERIFY(tiffinfo.exitCode() != 0);
        const kvtest::TiffChainPages expected = kvtest::tiffChainPages(structure);
        const TiffPages pages = tiffPages(path);
        QCOMPARE(pages.count(), expected.numbers.size());
        QVERIFY(pages.complete);
        const QString reason = "The picture is damaged or incomplete.";
        for (int i = 0; i < pages.count(); ++i) {
            const int number = expected.numbers.at(i);
            const bool sound = number != damaged;
            // Its tables are read with its directory, not at the first
            // decode: the damaged page does not open at all.
            TIFF *opened =
                tiffread::openPage(QFile::encodeName(path).constData(), quint64(pages.offsets.at(i)));
            QCOMPARE(opened != nullptr, sound);
            if (opened)
                TIFFClose(opened);
            PictureCheck check;
            const cv::Mat page = readPictureMat(path, cv::IMREAD_GRAYSCALE, &check, pages.offsets.at(i));
            QCOMPARE(int(check.fault), int(sound ? PictureFault::None : PictureFault::Damaged));
            QCOMPARE(page.empty(), !sound);
            QImage picture;
            QCOMPARE(int(checkPictureFile(path, &picture, QSize(), Qt::KeepAspectRatio, pages.offsets.at(i))
                             .fault),
                     int(sound ? PictureFault::None : PictureFault::Damaged));
            if (!sound)
                continue;
            // Every pixel the page's own.
            QCOMPARE(QSize(page.cols, page.rows), kvtest::chainPageSize(number));
            QCOMPARE(cv::countNonZero(page != kvtest::chainPageGrey(number)), 0);
            QCOMPARE(qGray(picture.pixel(picture.width() - 1, picture.height() - 1)),
                     kvtest::chainPageGrey(number));
        }
        // The first page, as the check, the view, the thumbnail and
        // Pagefix's reading take it.
        const bool firstSound = damaged != 1;
        QCOMPARE(int(checkPictureFile(path).fault),
                 int(firstSound ? PictureFault::None : PictureFault::Damaged));
        QString failure;
        const QImage view = loadLocalImage(path, QSize(0, 0), Qt::KeepAspectRatio, &failure);
        QCOMPARE(failure, firstSound ? QString() : reason);
        QCOMPARE(view.isNull(), !firstSound);
        QCOMPARE(unreadableReason(loadThumbnail(path, QSize(150, 120))), firstSound ? QString() : reason);
        QCOMPARE(readPictureMat(path, cv::IMREAD_COLOR).empty(), !firstSound);
        QCOMPARE(tiffread::read(QFile::encodeName(path).constData(), cv::IMREAD_GRAYSCALE).empty(),
                 !firstSound);
    }

    void patchedCodingIsDamaged_data()
    {
        QTest::addColumn<int>("coding"); // kvtest::TiffCoding
        QTest::addColumn<bool>("damaged");
        const std::pair<const char *, kvtest::TiffCoding> codings[] = {
            {"JPEG", kvtest::TiffCoding::Jpeg},
            {"grey JPEG in strips", kvtest::TiffCoding::JpegGrey},
            {"CCITT G4, lines too long", kvtest::TiffCoding::FaxG4Length},
            {"CCITT G4, bad code words", kvtest::TiffCoding::FaxG4Code},
            {"CCITT G3 2-D, lines too long", kvtest::TiffCoding::FaxG3},
            {"PackBits, a run past the strip", kvtest::TiffCoding::PackBits}};
        for (const auto &coding : codings) {
            QTest::addRow("%s, damaged", coding.first) << int(coding.second) << true;
            QTest::addRow("%s, whole", coding.first) << int(coding.second) << false;
        }
        QTest::newRow("LZW with a predictor, whole") << int(kvtest::TiffCoding::LzwPredictor) << false;
    }
    // Coded data libtiff decodes only by patching it up, and says so while
    // its reads say done: damaged on every road, as a JPEG so patched is;
    // the same files whole are sound.
    void patchedCodingIsDamaged()
    {
        QFETCH(int, coding);
        QFETCH(bool, damaged);
        const QString path = tmp() + "/coded.tif";
        QVERIFY(kvtest::writeBytes(path, kvtest::tiffInCoding(path, kvtest::TiffCoding(coding), damaged)));
        Roads roads;
        readOnEveryRoad(path, damaged, &roads);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(roads.view.isNull() ? QSize() : roads.view.size(), damaged ? QSize() : QSize(200, 150));
    }

    void notesCostNoPixel_data()
    {
        QTest::addColumn<int>("note"); // kvtest::TiffNote
        QTest::addColumn<bool>("cut");
        QTest::addColumn<bool>("damaged");
        using kvtest::TiffNote;
        QTest::newRow("old-style JPEG, YCbCr 2x2") << int(TiffNote::OldJpeg) << false << false;
        QTest::newRow("old-style JPEG, grey, a subsampling tag")
            << int(TiffNote::OldJpegGrey) << false << false;
        QTest::newRow("old-style JPEG, YCbCr 2x1, no subsampling tag")
            << int(TiffNote::OldJpegUntagged) << false << false;
        QTest::newRow("old-style JPEG, YCbCr 2x1, a subsampling tag of 2x2")
            << int(TiffNote::OldJpegMistagged) << false << false;
        QTest::newRow("old-style JPEG, YCbCr 1x2, its subsampling tag so")
            << int(TiffNote::OldJpegTall) << false << false;
        QTest::newRow("old-style JPEG, its scan cut short") << int(TiffNote::OldJpeg) << true << true;
        QTest::newRow("JPEG, the last strip coded full height")
            << int(TiffNote::JpegLastStripFull) << false << false;
        QTest::newRow("JPEG, progressive strips") << int(TiffNote::JpegProgressive) << false << false;
        QTest::newRow("JPEG, JFIF revision 2.01") << int(TiffNote::JpegJfif201) << false << false;
        QTest::newRow("JPEG, JFIF revision 2.01, a scan cut short")
            << int(TiffNote::JpegJfif201) << true << true;
        QTest::newRow("JPEG tiles sharing their tables, JFIF revision 2.01")
            << int(TiffNote::JpegJfif201Tiles) << false << false;
        QTest::newRow("JPEG tiles sharing their tables, JFIF revision 2.01, a scan cut short")
            << int(TiffNote::JpegJfif201Tiles) << true << true;
        QTest::newRow("JPEG, stray bytes before a table") << int(TiffNote::JpegStrayBytes) << false << false;
        QTest::newRow("JPEG, stray bytes before a table, a scan cut short")
            << int(TiffNote::JpegStrayBytes) << true << true;
        QTest::newRow("JPEG, stray bytes before the end marker")
            << int(TiffNote::JpegStrayAtEnd) << false << false;
        QTest::newRow("JPEG, stray bytes before the end marker, a scan cut short")
            << int(TiffNote::JpegStrayAtEnd) << true << true;
        // libjpeg notes it once the first scan has begun: damaged, as the
        // same JPEG as a file of its own is.
        QTest::newRow("JPEG, an unknown Adobe transform") << int(TiffNote::JpegAdobeUnknown) << false << true;
        QTest::newRow("LZW, old-style codes") << int(TiffNote::LzwOldStyle) << false << false;
    }
    // What libtiff only notes while it decodes (old-style JPEG, its
    // subsampling tag set right from the JPEG data, or that data's 1x2
    // that TIFF has no name for; a last JPEG strip coded full height,
    // progressive strips, a JFIF header's unknown revision, stray bytes
    // before a marker, in the header or after the scan's data, old-style
    // LZW) costs no pixel: sound on every road,
    // each showing what libtiff's own reading shows. A JPEG strip is judged
    // as the same JPEG as a file of its own is, its scan cut short damaged
    // even after a note (libjpeg tells only its first warning of a strip).
    void notesCostNoPixel()
    {
        QFETCH(int, note);
        QFETCH(bool, cut);
        QFETCH(bool, damaged);
        const auto noted = kvtest::TiffNote(note);
        const QString path = tmp() + "/noted.tif";
        QVERIFY(kvtest::writeBytes(path, kvtest::tiffWithNote(path, noted, cut)));
        Roads roads;
        readOnEveryRoad(path, damaged, &roads);
        if (QTest::currentTestFailed())
            return;
        if (noted != kvtest::TiffNote::LzwOldStyle) {
            const QString twin = tmp() + "/noted.jpg";
            QVERIFY(kvtest::writeBytes(twin, kvtest::notedFirstStrip(noted, cut)));
            QCOMPARE(int(checkPictureFile(twin).fault),
                     int(damaged ? PictureFault::Damaged : PictureFault::None));
        }
        if (damaged)
            return;
        // libtiff's own reading, and the page it was made of.
        const QImage want = kvtest::libtiffShownPicture(path);
        QImage made(200, 150, QImage::Format_ARGB32);
        const bool colour = kvtest::colourNoted(noted);
        for (int y = 0; y < 150; ++y)
            for (int x = 0; x < 200; ++x)
                made.setPixel(x, y,
                              qRgb(kvtest::notedPagePixel(x, y, 0, colour),
                                   kvtest::notedPagePixel(x, y, 1, colour),
                                   kvtest::notedPagePixel(x, y, 2, colour)));
        QString differs = shownDifferences(want, made, 8);
        QVERIFY2(differs.isEmpty(), qPrintable(QString("libtiff's reading: %1").arg(differs)));
        const std::pair<const char *, QImage> shown[] = {{"the view", roads.view},
                                                         {"the page jobs' decoding", shownMat(roads.page)},
                                                         {"Pagefix's reading", shownMat(roads.pagefix)}};
        for (const auto &road : shown) {
            differs = shownDifferences(road.second, want, 1);
            QVERIFY2(differs.isEmpty(), qPrintable(QString("%1: %2").arg(road.first, differs)));
        }
    }

    // Every layout as a page of one TIFF, after pages of other layouts and
    // sizes, put together by libtiff's tiffcp: each page reads as the same
    // picture alone in a file of its own reads, its own layout and
    // orientation taken from its own directory.
    void pagesReadAsTheirOwnLayoutSays()
    {
        const std::vector<kvtest::NamedTiffLayout> layouts = kvtest::tiffSampleLayouts();
        QStringList singles;
        for (size_t i = 0; i < layouts.size(); ++i) {
            kvtest::TiffPicture picture =
                kvtest::knownTiffPicture(layouts[i].layout, quint32(20 + i % 7), quint32(12 + i % 5));
            picture.orientation = layouts[i].orientation;
            singles << tmp() + QString("/single%1.tif").arg(i);
            QVERIFY(kvtest::writeTiffPicture(singles.last(), picture));
        }
        const QString multi = tmp() + "/layouts.tif";
        QProcess tiffcp;
        tiffcp.start("tiffcp", QStringList(singles) << multi);
        QVERIFY(tiffcp.waitForFinished(60000));
        QCOMPARE(tiffcp.exitCode(), 0);
        const TiffPages pages = tiffPages(multi);
        QCOMPARE(pages.count(), int(layouts.size()));
        for (int i = 0; i < pages.count(); ++i) {
            for (const int flags : {int(cv::IMREAD_UNCHANGED), int(cv::IMREAD_COLOR)}) {
                const cv::Mat alone = readPictureMat(singles.at(i), flags);
                const cv::Mat page = readPictureMat(multi, flags, nullptr, pages.offsets.at(i));
                QVERIFY2(!alone.empty() && alone.size == page.size && alone.type() == page.type() &&
                             cv::norm(alone, page, cv::NORM_INF) == 0,
                         layouts[size_t(i)].name);
            }
        }
    }

    // Three hundred previews between two pages, each with strip tables of a
    // million entries read from one place: the pages are found from the
    // headers alone, as fast as in a file without the tables (a walk that
    // loaded them read 1.2 GB).
    void pagesFoundFromHeadersAlone()
    {
        const QString path = tmp() + "/tables.tif";
        QVERIFY(kvtest::writeBytes(path, kvtest::pagesAroundLargeTables(300, 1000000)));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(pagesOfTiff(path), 2);
        const PictureCheck check = checkPictureFile(path);
        QCOMPARE(int(check.fault), int(PictureFault::None));
        QCOMPARE(check.size, kvtest::chainPageSize(1));
        QVERIFY(check.morePages);
        const QImage thumbnail = loadLocalImage(path, QSize(30, 30));
        QCOMPARE(qGray(thumbnail.pixel(thumbnail.width() / 2, thumbnail.height() / 2)),
                 kvtest::chainPageGrey(1));
        const TiffPages pages = tiffPages(path);
        const cv::Mat second = readPictureMat(path, cv::IMREAD_GRAYSCALE, nullptr, pages.offsets.value(1));
        QCOMPARE(QSize(second.cols, second.rows), kvtest::chainPageSize(2));
        QCOMPARE(int(second.at<uchar>(0, 0)), kvtest::chainPageGrey(2));
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    }

    // clang-format off
    void unreadablePictures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << "empty.jpg" << "The file is empty.";
        QTest::newRow("cut JPEG") << kvtest::cutJpeg() << "cut.jpg" << "The picture is damaged or incomplete.";
        QTest::newRow("text named .png") << QByteArray("shopping list\nmilk\n") << "text.png"
                                         << "The file is not a picture this program can read.";
        QTest::newRow("huge PNG") << kvtest::pngBomb(20000, 20000) << "huge.png"
                                  << "The picture is too large to show: 20000 x 20000 pixels.";
        // Files of a few kilobytes whose header says 64 x 64 (one 2000000 x
        // 1), in one block the decoders allocate whole: over the limit in
        // pixels, in bytes (many or wide samples), or far larger than the
        // picture.
        const auto tooLarge = [](int width, int height, int pictureWidth = 64, int pictureHeight = 64) {
            return QString("The picture (%1 x %2 pixels) is stored in blocks too large to read: %3 x %4 pixels.")
                .arg(pictureWidth).arg(pictureHeight).arg(width).arg(height);
        };
        QTest::newRow("TIFF, one 16384 x 16384 tile") << kvtest::tiffInBlocks(true, 64, 64, 16384, 16384, 3000) << "tile.tif"
                                  << tooLarge(16384, 16384);
        QTest::newRow("TIFF, one 4096 x 4096 tile of 65535 64-bit samples")
            << kvtest::tiffInBlocks(true, 64, 64, 4096, 4096, 3000, 90, 65535, 64) << "samples.tif" << tooLarge(4096, 4096);
        QTest::newRow("TIFF, 2000000 x 1, a strip of 65535 64-bit samples")
            << kvtest::tiffInBlocks(false, 2000000, 1, 0, 1, 3000, 90, 65535, 64) << "row.tif" << tooLarge(2000000, 1, 2000000, 1);
        QTest::newRow("TIFF, one 8000 x 8000 tile of 4 64-bit samples")
            << kvtest::tiffInBlocks(true, 64, 64, 8000, 8000, 3000, 90, 4, 64) << "doubles.tif" << tooLarge(8000, 8000);
        QTest::newRow("TIFF, one 1024 x 1024 tile of 1000 samples")
            << kvtest::tiffInBlocks(true, 64, 64, 1024, 1024, 3000, 90, 1000, 8) << "thousand.tif" << tooLarge(1024, 1024);
        QTest::newRow("TIFF, one 15000 x 13000 tile of 16-bit RGB")
            << kvtest::tiffInBlocks(true, 64, 64, 15000, 13000, 3000, 90, 3, 16) << "rgb16.tif" << tooLarge(15000, 13000);
        QTest::newRow("TIFF, one 10000 x 10000 tile of 16-bit RGBA")
            << kvtest::tiffInBlocks(true, 64, 64, 10000, 10000, 3000, 90, 4, 16) << "rgba16.tif" << tooLarge(10000, 10000);
        QTest::newRow("TIFF, one 14000 x 14000 tile of RGB")
            << kvtest::tiffInBlocks(true, 64, 64, 14000, 14000, 3000, 90, 3, 8) << "rgb.tif" << tooLarge(14000, 14000);
        // Whole files in a layout no decoder here reads: said so, not damaged.
        QTest::newRow("TIFF of 16-bit floating-point samples")
            << layoutFile(layout(1, 16), 339, SAMPLEFORMAT_IEEEFP) << "half.tif"
            << "This TIFF's layout cannot be read: samples of 16 bits in format 3 are not supported.";
        kvtest::TiffLayout plain = layout(1, 8);
        plain.compression = COMPRESSION_NONE;
        QTest::newRow("TIFF in a compression libtiff lacks")
            << layoutFile(plain, 259, 34712) << "jp2k.tif"
            << "This TIFF's layout cannot be read: its compression (34712) is not supported.";
        // JPEGs coded as libjpeg here does not decode, or of channels no
        // reader here shows: said so, not damaged.
        const QByteArray jpeg = kvtest::jpegOf(kvtest::patternSheet(QSize(64, 48)), kvtest::JpegKind::Colour);
        QTest::newRow("12-bit JPEG") << kvtest::withFrame(jpeg, 0xC1, 12) << "twelve.jpg"
                                     << "The picture is a 12-bit JPEG, which is not supported.";
        QTest::newRow("12-bit progressive JPEG") << kvtest::withFrame(jpeg, 0xC2, 12) << "twelve.jpg"
                                                 << "The picture is a 12-bit JPEG, which is not supported.";
        QTest::newRow("lossless JPEG") << kvtest::withFrame(jpeg, 0xC3, 8) << "lossless.jpg"
                                       << "The picture is a lossless JPEG, which is not supported.";
        QTest::newRow("lossless JPEG, arithmetic-coded") << kvtest::withFrame(jpeg, 0xCB, 16) << "lossless.jpg"
                                                         << "The picture is a lossless JPEG, which is not supported.";
        for (const int channels : {2, 5})
            QTest::addRow("JPEG of %d channels", channels)
                << kvtest::jpegOf(kvtest::patternSheet(QSize(64, 48)), kvtest::JpegKind::Unnamed, {}, channels)
                << "channels.jpg" << QString("The picture is a JPEG of %1 colour channels, which is not supported.").arg(channels);
        // A strip table of 2 of its 4 strips: libtiff reads the others from the file's start.
        const QByteArray rows(16, '\x80');
        QTest::newRow("TIFF, a strip table lacking strips") << kvtest::detail::handMadeTiff({
            {TIFFTAG_IMAGEWIDTH, TIFF_LONG, {8}}, {TIFFTAG_IMAGELENGTH, TIFF_LONG, {8}},
            {TIFFTAG_BITSPERSAMPLE, TIFF_SHORT, {8}}, {TIFFTAG_COMPRESSION, TIFF_SHORT, {COMPRESSION_NONE}},
            {TIFFTAG_PHOTOMETRIC, TIFF_SHORT, {PHOTOMETRIC_MINISBLACK}},
            {TIFFTAG_STRIPOFFSETS, TIFF_LONG, {kvtest::detail::kStripAt, kvtest::detail::kStripAt}},
            {TIFFTAG_SAMPLESPERPIXEL, TIFF_SHORT, {1}}, {TIFFTAG_ROWSPERSTRIP, TIFF_LONG, {2}},
            {TIFFTAG_STRIPBYTECOUNTS, TIFF_LONG, {16, 16, 16, 16}}}, rows) << "short.tif" << "The picture is damaged or incomplete.";
        // Damaged stays damaged, whatever its layout.
        QTest::newRow("TIFF cut short") << kvtest::tiffInBlocks(false, 64, 48, 64, 48, 10) << "cut.tif"
                                        << "The picture is damaged or incomplete.";
        kvtest::TiffLayout nibbles = layout(1, 4);
        nibbles.rowsPerStrip = 8;
        // libtiff writes the first strip's stream right after the header.
        const QByteArray grey4 = layoutFile(nibbles, 0, 0).replace(8, 16, QByteArray(16, '\xFF'));
        QTest::newRow("4-bit grey TIFF, a strip's data damaged") << grey4 << "damaged4.tif"
                                                                << "The picture is damaged or incomplete.";
    }
    // clang-format on

    // Each is refused with its reason, by the check alone as by every
    // decoding; its thumbnail is the tile that says so and carries the
    // reason. The huge picture is never decoded.
    void unreadablePictures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        const QString path = tmp() + "/" + name;
        QVERIFY(kvtest::writeBytes(path, bytes));
        const qint64 before = peakMemoryKb();
        QCOMPARE(pictureFaultText(checkPictureFile(path)), reason);
        QString failure;
        QVERIFY(loadLocalImage(path, QSize(150, 120), Qt::KeepAspectRatio, &failure).isNull());
        QCOMPARE(failure, reason);
        failure.clear();
        QVERIFY(loadLocalImage(path, QSize(0, 0), Qt::KeepAspectRatio, &failure).isNull());
        QCOMPARE(failure, reason);
        QVERIFY2(peakMemoryKb() - before < 100 * 1024, qPrintable(QString::number(peakMemoryKb() - before)));
        const QImage tile = loadThumbnail(path, QSize(150, 120));
        QCOMPARE(tile.size(), QSize(90, 120));
        QCOMPARE(unreadableReason(tile), reason);
        // A plain tile: light grey with dark writing on it.
        QCOMPARE(tile.pixelColor(2, 2), QColor(240, 240, 240));
        int writing = 0;
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 2; x < tile.width() - 2; ++x)
                writing += qGray(tile.pixel(x, y)) < 150 ? 1 : 0;
        QVERIFY(writing > 20);
    }

    void deleteParentDirectoryRemovesOwnFolders()
    {
        const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        // A file path removes the folder it sits in.
        makeTree(data + "/cache/batch1");
        QVERIFY(deleteParentDirectory(data + "/cache/batch1/inner/page.jpg"));
        QVERIFY(!QDir(data + "/cache/batch1/inner").exists());
        QVERIFY(QDir(data + "/cache/batch1").exists());
        // A path ending in "/" removes that folder itself.
        QVERIFY(deleteParentDirectory(data + "/cache/batch1/"));
        QVERIFY(!QDir(data + "/cache/batch1").exists());
        // Inside a configured output folder.
        g_photoPath = makeTree(tmp() + "/photos") + "/";
        QVERIFY(deleteParentDirectory(g_photoPath + "inner/page.jpg"));
        QVERIFY(!QDir(tmp() + "/photos/inner").exists());
    }

    void deleteParentDirectoryRefuses_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("root") << QString("/");
        QTest::newRow("file in root") << QString("/etc");
        QTest::newRow("dot slash") << QString("./name");
        QTest::newRow("bare name") << QString("name");
        QTest::newRow("home") << QDir::homePath() + "/";
        QTest::newRow("file in home") << QDir::homePath() + "/notes.txt";
        QTest::newRow("outside folder") << tmp() + "/elsewhere/inner/page.jpg";
        QTest::newRow("escape with ..")
            << QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
                   "/../../elsewhere/inner/";
        QTest::newRow("data folder itself")
            << QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/";
        QTest::newRow("photo folder itself") << tmp() + "/photos/";
        QTest::newRow("missing folder") << tmp() + "/photos/nothing/here/";
    }
    void deleteParentDirectoryRefuses()
    {
        QFETCH(QString, path);
        makeTree(tmp() + "/elsewhere");
        QDir().mkpath(QDir::homePath() + "/keep");
        g_photoPath = makeTree(tmp() + "/photos") + "/";
        getAppDataPath("log/");
        QVERIFY(!deleteParentDirectory(path));
        QVERIFY(QDir(tmp() + "/elsewhere/inner").exists());
        QVERIFY(QDir(QDir::homePath() + "/keep").exists());
        QVERIFY(QDir(tmp() + "/photos/inner").exists());
        QVERIFY(
            QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/log").exists());
    }

    void delayKeepsEventsRunning()
    {
        bool fired = false;
        QTimer::singleShot(50, [&]() { fired = true; });
        QElapsedTimer timer;
        timer.start();
        delayMSec(200);
        QVERIFY(timer.elapsed() >= 200);
        QVERIFY(timer.elapsed() < 30000); // ends, however busy the machine
        QVERIFY(fired);
    }

    void openUrlRefusesEmpty()
    {
        QVERIFY(!openUrl(QString()));
    }
};

QTEST_MAIN(TestGlobalHelpers)
#include "tst_globalhelpers.moc"
