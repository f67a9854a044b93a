// The path exports read a picture's size from its file's header and refuse,
// before decoding anything, one too large to decode at once and one whose
// size the header does not tell (-1): a valid 30000 x 30000 PNG of a few
// hundred kilobytes would otherwise take gigabytes and many seconds. With
// or without the start-up code that gives OpenCV the same limit. A TIFF's
// tile or strip, which its decoder decodes at once whatever the picture's
// size, is held to the same limit in pixels and in bytes, and a tile to
// what its picture would cost; a strip's rows count at most the picture's.
#include "pagefix.h"
#include "pictureheader.h"
#include "spreadexport.h"
#include "testpaths.h"
#include "tiffblocks.h"
#include "tifflayouts.h"

#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include <optional>

namespace {

QByteArray bigEndian32(quint32 value)
{
    QByteArray b(4, 0);
    qToBigEndian(value, b.data());
    return b;
}

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    return crc ^ 0xFFFFFFFFu;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    const QByteArray typed = type + data;
    return bigEndian32(quint32(data.size())) + typed + bigEndian32(crc32Of(typed));
}

// A whole, valid one-bit grey PNG, all black; small on disk however large.
QByteArray blackPng(quint32 width, quint32 height)
{
    QByteArray header = bigEndian32(width) + bigEndian32(height);
    header += QByteArray("\x01\x00\x00\x00\x00", 5); // depth 1, grey, deflate, no filter, no interlace
    const QByteArray rows(qsizetype((width + 7) / 8 + 1) * height, '\0');
    const QByteArray deflated = qCompress(rows, 9).mid(4); // qCompress puts the length first
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", deflated) +
           pngChunk("IEND", QByteArray());
}

QByteArray littleEndian(quint32 value, int count)
{
    QByteArray b;
    for (int i = 0; i < count; ++i)
        b += char(value >> (8 * i) & 0xFF);
    return b;
}

// Only the start of a file, up to what names the size.
QByteArray headerOnly(const QString &format, quint32 width, quint32 height)
{
    if (format == "png")
        return blackPng(1, 1).left(33).replace(16, 8, bigEndian32(width) + bigEndian32(height));
    if (format == "jpeg") {
        // SOI, an APP0 segment, then a baseline frame header.
        QByteArray b("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 20);
        b += QByteArray("\xFF\xC0\x00\x11\x08", 5);
        b += char(height >> 8) + QByteArray(1, char(height & 0xFF));
        b += char(width >> 8) + QByteArray(1, char(width & 0xFF));
        return b + QByteArray(10, '\0');
    }
    if (format == "bmp")
        return "BM" + QByteArray(12, '\0') + littleEndian(40, 4) + littleEndian(width, 4) +
               littleEndian(height, 4) + QByteArray(30, '\0');
    if (format == "tiff") {
        QByteArray b = QByteArray("II*\0", 4) + littleEndian(8, 4) + littleEndian(2, 2);
        b += littleEndian(256, 2) + littleEndian(4, 2) + littleEndian(1, 4) + littleEndian(width, 4);
        b += littleEndian(257, 2) + littleEndian(3, 2) + littleEndian(1, 4) + littleEndian(height, 4);
        return b + littleEndian(0, 4);
    }
    if (format == "webp")
        return "RIFF" + littleEndian(30, 4) + "WEBPVP8X" + littleEndian(10, 4) + QByteArray(4, '\0') +
               littleEndian(width - 1, 3) + littleEndian(height - 1, 3) + QByteArray(4, '\0');
    // PNM with a comment between the numbers.
    return "P6\n# made by a scanner\n" + QByteArray::number(width) + " " + QByteArray::number(height) +
           "\n255\n";
}

// A small whole grey baseline JPEG, as OpenCV writes it.
QByteArray smallJpeg()
{
    std::vector<uchar> bytes;
    cv::imencode(".jpg", cv::Mat(16, 16, CV_8UC1, cv::Scalar(90)), bytes);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()));
}

// The JPEG with its frame header saying width x height: its scan then ends
// early, and the decoder fills the rest of the picture.
QByteArray jpegOfSize(quint32 width, quint32 height)
{
    QByteArray b = smallJpeg();
    const int frame = b.indexOf(QByteArray("\xFF\xC0", 2));
    b[frame + 5] = char(height >> 8);
    b[frame + 6] = char(height & 0xFF);
    b[frame + 7] = char(width >> 8);
    b[frame + 8] = char(width & 0xFF);
    return b;
}

QByteArray littleEndian64(quint64 value)
{
    return littleEndian(quint32(value), 4) + littleEndian(quint32(value >> 32), 4);
}

// A grey 8-bit TIFF (BigTIFF when big) whose strips all share one block of
// zeros; the width and length tags come twice, first as given, last as 100.
QByteArray tiffOfSize(quint32 width, quint32 height, bool big, bool duplicateSize)
{
    const quint32 rowsPerStrip = 16, strips = (height + rowsPerStrip - 1) / rowsPerStrip;
    const quint32 stripBytes = width * rowsPerStrip;
    struct Entry
    {
        quint16 tag, type;
        quint64 count, value;
    };
    const quint16 shortType = 3, longType = 4, long8Type = 16;
    const int header = big ? 16 : 8, entrySize = big ? 20 : 12, countSize = big ? 8 : 2,
              nextSize = big ? 8 : 4;
    std::vector<Entry> entries = {{256, longType, 1, width}, {257, longType, 1, height},
                                  {258, shortType, 1, 8},    {259, shortType, 1, 1},
                                  {262, shortType, 1, 1},    {273, big ? long8Type : longType, strips, 0},
                                  {277, shortType, 1, 1},    {278, longType, 1, rowsPerStrip},
                                  {279, longType, strips, 0}};
    if (duplicateSize) {
        entries.push_back({256, longType, 1, 100});
        entries.push_back({257, longType, 1, 100});
    }
    const quint64 directoryEnd = quint64(header + countSize + entrySize * int(entries.size()) + nextSize);
    const quint64 offsetsAt = directoryEnd, offsetSize = big ? 8 : 4;
    const quint64 countsAt = offsetsAt + offsetSize * strips, dataAt = countsAt + 4ull * strips;
    entries[5].value = offsetsAt;
    entries[8].value = countsAt;
    QByteArray b = big ? QByteArray("II+\0", 4) + littleEndian(8, 2) + littleEndian(0, 2) + littleEndian64(16)
                       : QByteArray("II*\0", 4) + littleEndian(8, 4);
    b += big ? littleEndian64(entries.size()) : littleEndian(quint32(entries.size()), 2);
    for (const Entry &e : entries) {
        b += littleEndian(e.tag, 2) + littleEndian(e.type, 2);
        const int valueSize = big ? 8 : 4;
        b += big ? littleEndian64(e.count) : littleEndian(quint32(e.count), 4);
        QByteArray value = e.type == shortType && e.count == 1 ? littleEndian(quint32(e.value), 2)
                                                               : littleEndian(quint32(e.value), 4);
        b += value + QByteArray(valueSize - value.size(), '\0');
    }
    b += QByteArray(nextSize, '\0');
    for (quint32 i = 0; i < strips; ++i)
        b += big ? littleEndian64(dataAt) : littleEndian(quint32(dataAt), 4);
    for (quint32 i = 0; i < strips; ++i)
        b += littleEndian(stripBytes, 4);
    return b + QByteArray(int(stripBytes), '\0');
}

// At most this much of a picture's uncompressed data is written: a decoder
// allocates the whole picture before it finds the file ends early.
const quint64 kDataWritten = 16384;

QByteArray dataOf(quint64 bytes)
{
    return QByteArray(int(std::min(bytes, kDataWritten)), '\0');
}

// A grey Sun raster, uncompressed, rows padded to an even length.
QByteArray sunRasterOfSize(quint32 width, quint32 height)
{
    const quint64 bytes = quint64(width + width % 2) * height;
    QByteArray b;
    for (quint32 v : {0x59a66a95u, width, height, 8u, quint32(bytes), 1u, 0u, 0u})
        b += bigEndian32(v);
    return b + dataOf(bytes);
}

// A JPEG 2000 codestream of one three-component tile with nothing coded in
// it (one empty packet per component).
QByteArray jpeg2000OfSize(quint32 width, quint32 height)
{
    QByteArray b("\xFF\x4F\xFF\x51\x00\x2F\x00\x00", 8); // SOC, SIZ of three components
    for (quint32 v : {width, height, 0u, 0u, width, height, 0u, 0u})
        b += bigEndian32(v);
    b += QByteArray("\x00\x03", 2) + QByteArray("\x07\x01\x01", 3).repeated(3);      // 8 bits each
    b += QByteArray("\xFF\x52\x00\x0C\x00\x00\x00\x01\x00\x00\x04\x04\x00\x01", 14); // COD: no levels
    b += QByteArray("\xFF\x5C\x00\x04\x40\x40", 6);                                  // QCD: no quantisation
    b += QByteArray("\xFF\x90\x00\x0A\x00\x00\x00\x00\x00\x11\x00\x01", 12);         // SOT
    return b + QByteArray("\xFF\x93\x00\x00\x00\xFF\xD9", 7);                        // SOD, packets, EOC
}

// A JP2 file around that codestream: signature, file type, header (image
// header and colour) and the codestream's box.
QByteArray jp2OfSize(quint32 width, quint32 height)
{
    const auto box = [](const char *type, const QByteArray &content) {
        return bigEndian32(quint32(8 + content.size())) + QByteArray(type, 4) + content;
    };
    const QByteArray ihdr =
        bigEndian32(height) + bigEndian32(width) + QByteArray("\x00\x03\x07\x07\x00\x00", 6);
    const QByteArray colr("\x01\x00\x00\x00\x00\x00\x10", 7); // sRGB
    return QByteArray("\x00\x00\x00\x0cjP  \r\n\x87\n", 12) + box("ftyp", "jp2 " + bigEndian32(0) + "jp2 ") +
           box("jp2h", box("ihdr", ihdr) + box("colr", colr)) + box("jp2c", jpeg2000OfSize(width, height));
}

// Real pictures whose size the header gives, made at any size. The first
// ones are those the quick look before read wrong or not at all.
QByteArray pictureOfSize(const QString &kind, quint32 width, quint32 height)
{
    if (kind == "jpeg, 1001 empty comments")
        return jpegOfSize(width, height).insert(2, QByteArray("\xFF\xFE\x00\x02", 4).repeated(1001));
    if (kind == "jpeg, 2 stray bytes before a marker") {
        // After the first segment, which names the file a JPEG.
        QByteArray b = jpegOfSize(width, height);
        return b.insert(4 + (quint8(b[4]) << 8 | quint8(b[5])), QByteArray(2, '\0'));
    }
    if (kind == "tiff, width and length twice")
        return tiffOfSize(width, height, false, true);
    if (kind == "bigtiff")
        return tiffOfSize(width, height, true, false);
    if (kind == "sun raster")
        return sunRasterOfSize(width, height);
    if (kind == "jpeg 2000")
        return jpeg2000OfSize(width, height);
    if (kind == "jp2")
        return jp2OfSize(width, height);
    if (kind == "pam")
        return "P7\nWIDTH " + QByteArray::number(width) + "\nHEIGHT " + QByteArray::number(height) +
               "\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n" + dataOf(quint64(width) * height);
    if (kind == "pfm") // grey floats, little-endian
        return "Pf\n" + QByteArray::number(width) + " " + QByteArray::number(height) + "\n-1.0\n" +
               dataOf(quint64(width) * height * 4);
    if (kind == "pgm, comment ended by a carriage return")
        return "P5\n# made by a scanner\r" + QByteArray::number(width) + " " + QByteArray::number(height) +
               "\n255\n" + dataOf(quint64(width) * height);
    if (kind == "jpeg")
        return jpegOfSize(width, height);
    if (kind == "tiff")
        return tiffOfSize(width, height, false, false);
    return blackPng(width, height);
}

const char *const kCrafted[] = {"jpeg, 1001 empty comments",
                                "jpeg, 2 stray bytes before a marker",
                                "tiff, width and length twice",
                                "bigtiff",
                                "sun raster",
                                "jpeg 2000",
                                "jp2",
                                "pam",
                                "pfm",
                                "pgm, comment ended by a carriage return"};

QString fileNameOf(const QString &kind)
{
    const QString ext = kind == "jpeg 2000"       ? "j2k"
                        : kind.startsWith("jpeg") ? "jpg"
                        : kind.contains("tiff")   ? "tif"
                        : kind == "sun raster"    ? "ras"
                        : kind.startsWith("pgm")  ? "pgm"
                                                  : kind;
    return QString(kind).replace(QRegularExpression("[^a-z0-9]+"), "-") + "." + ext;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray encoded(const cv::Mat &picture, const char *extension)
{
    std::vector<uchar> bytes;
    return cv::imencode(extension, picture, bytes)
               ? QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size()))
               : QByteArray();
}

// The header's size, as "<width> x <height>" or "unknown"; block, when
// given, the block the decoder decodes at once, alike.
QString headerSizeOf(const QString &path, QString *block = nullptr, long long *bits = nullptr)
{
    cv::Size decoded;
    const std::optional<cv::Size> size =
        pictureheader::headerSize(QFile::encodeName(path).constData(), &decoded, bits);
    if (block)
        *block = QString("%1 x %2").arg(decoded.width).arg(decoded.height);
    return size ? QString("%1 x %2").arg(size->width).arg(size->height) : QString("unknown");
}

// Files of a few kilobytes whose header says 64 x 64 (one 2000000 x 1) and
// whose one block the decoder would allocate whole: 268 million pixels, a
// gigabyte and half a minute in OpenCV's decoder; or fewer pixels of many
// or wide samples, or a tile far larger than its picture, each hundreds of
// megabytes to terabytes.
const char *const kBlockBombs[] = {"tile bomb.tif",
                                   "tile of 65535 samples.tif",
                                   "strip of 65535 samples.tif",
                                   "tile of 4 doubles.tif",
                                   "tile of 1000 samples.tif",
                                   "tile of 16-bit RGB.tif",
                                   "tile of 16-bit RGBA.tif",
                                   "tile of RGB.tif"};

QByteArray blockBomb(const QString &name)
{
    const auto tile = [](quint32 side, quint32 length, quint16 samples, quint16 bits) {
        return kvtest::tiffInBlocks(true, 64, 64, side, length, 3000, 90, samples, bits);
    };
    if (name.startsWith("strip"))
        return kvtest::tiffInBlocks(false, 2000000, 1, 0, 1, 3000, 90, 65535, 64);
    if (name.contains("65535"))
        return tile(4096, 4096, 65535, 64);
    if (name.contains("doubles"))
        return tile(8000, 8000, 4, 64);
    if (name.contains("1000"))
        return tile(1024, 1024, 1000, 8);
    if (name.contains("16-bit RGBA"))
        return tile(10000, 10000, 4, 16);
    if (name.contains("16-bit RGB"))
        return tile(15000, 13000, 3, 16);
    if (name.contains("RGB"))
        return tile(14000, 14000, 3, 8);
    return tile(16384, 16384, 1, 8);
}

int flattenNoLaser(const QString &path, const QString &out)
{
    const QByteArray name = QFile::encodeName(path), spread = QFile::encodeName(out);
    return bookSpreadNoLaserByPath(name.constData(), spread.constData(), nullptr, nullptr, 0, nullptr, 0, 1);
}

// A picture at the limit's scale: 15000 x 15000 is over it (225 million
// pixels) and takes 675 MB decoded in colour, which a child's address space
// holds and shows; at 30000 x 30000 (2.7 GB) each row would cost seconds
// and gigabytes wherever the refusal failed.
const quint32 kOverLimit = 15000;

} // namespace

class TestOversizedPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sizeFromTheHeader_data();
    void sizeFromTheHeader();
    void bitsOfAPixel_data();
    void bitsOfAPixel();
    void readerAgreesWithTheDecoder_data();
    void readerAgreesWithTheDecoder();
    void tiffsBeyondOpenCvAreRead_data();
    void tiffsBeyondOpenCvAreRead();
    void unknownSizeIsRefused_data();
    void unknownSizeIsRefused();
    void refusedBeforeDecoding_data();
    void refusedBeforeDecoding();

private:
    QTemporaryDir m_dir;
};

void TestOversizedPicture::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeFile(m_dir.filePath("huge.png"), blackPng(30000, 30000)));
    QVERIFY(cv::imwrite(m_dir.filePath("plain.png").toStdString(),
                        cv::Mat(1500, 2000, CV_8UC3, cv::Scalar::all(128))));
    for (const char *kind : kCrafted)
        QVERIFY(writeFile(m_dir.filePath(fileNameOf(kind)), pictureOfSize(kind, kOverLimit, kOverLimit)));
    for (const char *bomb : kBlockBombs)
        QVERIFY(writeFile(m_dir.filePath(bomb), blockBomb(bomb)));
}

void TestOversizedPicture::sizeFromTheHeader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("headerAlone");
    QTest::addColumn<QString>("block"); // empty: the picture
    for (const quint32 width : {30000u, 4208u}) {
        const quint32 height = width == 30000 ? 30000 : 3120;
        for (const char *format : {"png", "jpeg", "bmp", "tiff", "webp", "pnm"})
            QTest::addRow("%s header, %u x %u", format, width, height)
                << headerOnly(format, width, height) << int(width) << int(height) << true << QString();
        // Those TIFFs' strips are of 16 rows.
        for (const char *kind : kCrafted)
            QTest::addRow("%s, %u x %u", kind, width, height)
                << pictureOfSize(kind, width, height) << int(width) << int(height) << false
                << (QString(kind).contains("tiff") ? QString("%1 x 16").arg(width) : QString());
    }
    // Blocks about the limit of 200 million pixels, and rows per strip as
    // the decoder takes them. Cut to their first bytes.
    const auto addBlock = [](const char *name, bool tiled, quint32 blockWidth, quint32 blockHeight,
                             const QString &block) {
        QTest::newRow(name) << kvtest::tiffInBlocks(tiled, 64, 48, blockWidth, blockHeight, 64) << 64 << 48
                            << false << block;
    };
    addBlock("tiff, a 16384 x 16384 tile", true, 16384, 16384, "16384 x 16384");
    addBlock("tiff, a 16384 x 12000 tile", true, 16384, 12000, "16384 x 12000");
    addBlock("tiff, a 16 x 16 tile", true, 16, 16, "16 x 16");
    addBlock("tiff, a tile of length 0", true, 16, 0, "16 x 48");
    addBlock("tiff, 4000000 rows per strip, more than the picture's", false, 64, 4000000, "64 x 48");
    addBlock("tiff, 49 rows per strip, one more than the picture's", false, 64, 49, "64 x 48");
    addBlock("tiff, 2^32 - 1 rows per strip", false, 64, 0xFFFFFFFFu, "64 x 48");
    addBlock("tiff, 10 rows per strip", false, 64, 10, "64 x 10");
}

// The header's word, however the file gives it, and the block the decoder
// decodes at once; a header alone that claims too much is refused and
// nothing written (whole pictures and blocks are refused in a child,
// refusedBeforeDecoding).
void TestOversizedPicture::sizeFromTheHeader()
{
    QFETCH(QByteArray, file);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, headerAlone);
    QFETCH(QString, block);
    const QString path = m_dir.filePath("header");
    QVERIFY(writeFile(path, file));
    QString decoded;
    QCOMPARE(headerSizeOf(path, &decoded), QString("%1 x %2").arg(width).arg(height));
    QCOMPARE(decoded, block.isEmpty() ? QString("%1 x %2").arg(width).arg(height) : block);
    if (qint64(width) * height > spreadexport::kMaxPicturePixels && headerAlone) {
        QCOMPARE(flattenNoLaser(path, m_dir.filePath("spread.png")), -1);
        QVERIFY(!QFile::exists(m_dir.filePath("spread.png")));
    }
}

void TestOversizedPicture::bitsOfAPixel_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<long long>("bits");
    cv::Mat deep(48, 64, CV_16UC3, cv::Scalar::all(30000));
    QTest::newRow("tiff, grey") << kvtest::tiffInBlocks(false, 64, 48, 64, 16) << 8LL;
    QTest::newRow("tiff of 16-bit RGB as OpenCV writes it, the bits in an array")
        << encoded(deep, ".tif") << 48LL;
    QTest::newRow("tiff, planar RGB")
        << kvtest::tiffInBlocks(false, 64, 48, 64, 16, -1, 90, 3, 8, true) << 24LL;
    QTest::newRow("tiff, 65535 samples of 64 bits")
        << kvtest::tiffInBlocks(true, 64, 64, 4096, 4096, 3000, 90, 65535, 64) << 65535LL * 64;
    QTest::newRow("tiff without samples or bits") << headerOnly("tiff", 64, 48) << 1LL;
    QTest::newRow("bigtiff") << tiffOfSize(64, 48, true, false) << 8LL;
    QTest::newRow("png") << blackPng(64, 48) << 0LL;
}

// The bits of a pixel as the TIFF stores them, which set what its decoder
// holds for a block.
void TestOversizedPicture::bitsOfAPixel()
{
    QFETCH(QByteArray, file);
    QFETCH(long long, bits);
    const QString path = m_dir.filePath("bits");
    QVERIFY(writeFile(path, file));
    long long read = -1;
    QVERIFY(headerSizeOf(path, nullptr, &read) != "unknown");
    QCOMPARE(read, bits);
}

void TestOversizedPicture::readerAgreesWithTheDecoder_data()
{
    QTest::addColumn<QByteArray>("file");
    const cv::Mat colour(48, 64, CV_8UC3, cv::Scalar(40, 90, 200)), grey(48, 64, CV_8UC1, cv::Scalar(90));
    const std::vector<std::pair<const char *, cv::Mat>> written = {{".png", colour},
                                                                   {".jpg", colour},
                                                                   {".bmp", colour},
                                                                   {".tif", colour},
                                                                   {".webp", colour},
                                                                   {".ppm", colour},
                                                                   {".pgm", grey},
                                                                   {".pbm", grey},
                                                                   {".pam", colour},
                                                                   {".ras", colour},
                                                                   {".jp2", colour},
                                                                   {".pfm", [&] {
                                                                        cv::Mat f;
                                                                        colour.convertTo(f, CV_32FC3,
                                                                                         1.0 / 255);
                                                                        return f;
                                                                    }()}};
    for (const auto &[extension, picture] : written)
        QTest::addRow("%s as OpenCV writes it", extension + 1) << encoded(picture, extension);
    for (const char *kind : kCrafted)
        QTest::addRow("%s", kind) << pictureOfSize(kind, 64, 48);
    // Tiled and striped as other programs write them, and blocks well past
    // the picture but within the limit.
    QTest::newRow("tiff, 12 tiles of 16 x 16") << kvtest::tiffInBlocks(true, 64, 48, 16, 16);
    QTest::newRow("tiff, one 256 x 256 tile") << kvtest::tiffInBlocks(true, 64, 48, 256, 256);
    QTest::newRow("tiff, one 4096 x 4096 tile") << kvtest::tiffInBlocks(true, 64, 48, 4096, 4096);
    QTest::newRow("tiff, 5 strips of 10 rows") << kvtest::tiffInBlocks(false, 64, 48, 64, 10);
    QTest::newRow("tiff, 48 strips of 1 row") << kvtest::tiffInBlocks(false, 64, 48, 64, 1);
    QTest::newRow("tiff, 100000 rows per strip") << kvtest::tiffInBlocks(false, 64, 48, 64, 100000);
    QTest::newRow("tiff, 4000000 rows per strip") << kvtest::tiffInBlocks(false, 64, 48, 64, 4000000);
    QTest::newRow("tiff, planar RGB, 100000 rows per strip")
        << kvtest::tiffInBlocks(false, 64, 48, 64, 100000, -1, 90, 3, 8, true);
    QTest::newRow("tiff, one 512 x 512 tile of 16-bit RGBA")
        << kvtest::tiffInBlocks(true, 64, 48, 512, 512, -1, 90, 4, 16);
    cv::Mat deep;
    colour.convertTo(deep, CV_16UC3, 257);
    QTest::newRow("tiff of 16 bits as OpenCV writes it") << encoded(deep, ".tif");
}

// Small real pictures of every kind the reader knows: it gives the size the
// decoder gives, and the export decodes them (the engine finds no spread in
// 64 pixels: -4).
void TestOversizedPicture::readerAgreesWithTheDecoder()
{
    QFETCH(QByteArray, file);
    QVERIFY(!file.isEmpty());
    const QString path = m_dir.filePath("small");
    QVERIFY(writeFile(path, file));
    const cv::Mat decoded = cv::imread(path.toStdString(), cv::IMREAD_COLOR);
    QCOMPARE(decoded.cols, 64);
    QCOMPARE(decoded.rows, 48);
    QCOMPARE(headerSizeOf(path), QString("64 x 48"));
    QCOMPARE(flattenNoLaser(path, m_dir.filePath("spread.png")), -4);
}

void TestOversizedPicture::tiffsBeyondOpenCvAreRead_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rowsPerStrip");
    QTest::newRow("4-bit grey") << 4 << int(SAMPLEFORMAT_UINT) << 0;
    QTest::newRow("32-bit floating-point grey") << 32 << int(SAMPLEFORMAT_IEEEFP) << 0;
    QTest::newRow("grey, 16777217 rows per strip") << 8 << int(SAMPLEFORMAT_UINT) << 16777217;
}

// TIFFs OpenCV's decoder refuses, in layouts scanners write: decoded all the
// same (through libtiff), as the program reads them, so the export gets to
// its work (no spread in 64 pixels: -4) instead of calling them unreadable.
void TestOversizedPicture::tiffsBeyondOpenCvAreRead()
{
    QFETCH(int, bits);
    QFETCH(int, format);
    QFETCH(int, rowsPerStrip);
    kvtest::TiffLayout layout;
    layout.bits = quint16(bits);
    layout.format = quint16(format);
    layout.rowsPerStrip = quint32(rowsPerStrip);
    const QString path = m_dir.filePath("layout.tif");
    QVERIFY(kvtest::writeTiffLayout(path, layout, 64, 48, 0.25, 0.75));
    QVERIFY(cv::imread(path.toStdString(), cv::IMREAD_COLOR).empty());
    QCOMPARE(headerSizeOf(path), QString("64 x 48"));
    QCOMPARE(flattenNoLaser(path, m_dir.filePath("spread.png")), -4);
    // The picture as read: its two halves' levels.
    const cv::Mat read = spreadexport::readImage(QFile::encodeName(path).constData());
    QCOMPARE(read.type(), CV_8UC3);
    QVERIFY(std::abs(read.at<cv::Vec3b>(24, 16)[2] - 64) <= 5);
    QVERIFY(std::abs(read.at<cv::Vec3b>(24, 48)[2] - 191) <= 5);
}

void TestOversizedPicture::unknownSizeIsRefused_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("decodable"); // by OpenCV, were it asked
    const cv::Mat colour(48, 64, CV_8UC3, cv::Scalar(40, 90, 200));
    cv::Mat radiance;
    colour.convertTo(radiance, CV_32FC3, 1.0 / 255);
    QTest::newRow("radiance hdr, a kind not read here") << encoded(radiance, ".hdr") << true;
    const QByteArray jpeg = jpegOfSize(64, 48);
    const int frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2)), scan = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
    QTest::newRow("jpeg, cut before its frame") << jpeg.left(frame + 3) << false;
    QTest::newRow("jpeg, scan before any frame") << QByteArray(jpeg).insert(2, jpeg.mid(scan, 4)) << false;
    QTest::newRow("jpeg, a lossless frame") << QByteArray(jpeg).replace(frame + 1, 1, "\xC3") << false;
    QByteArray rational = tiffOfSize(64, 48, false, false);
    rational[10 + 2] = 5; // the width's type: RATIONAL
    QTest::newRow("tiff, width a fraction") << rational << false;
    QByteArray twoWidths = tiffOfSize(64, 48, false, false);
    twoWidths[10 + 4] = 2; // the width's count
    QTest::newRow("tiff, two widths in one tag") << twoWidths << false;
    QTest::newRow("pgm, width past an int")
        << QByteArray("P5\n4294967360 48\n255\n") + QByteArray(3072, '\0') << false;
    QTest::newRow("pam, width twice") << QByteArray("P7\nWIDTH 64\nWIDTH 64\nHEIGHT 48\nDEPTH 1\nMAXVAL "
                                                    "255\nENDHDR\n") +
                                             QByteArray(3072, '\0')
                                      << false;
    QTest::newRow("png without its header chunk") << blackPng(64, 48).replace(12, 4, "iHDR") << false;
}

// A file whose size the header does not tell is refused, not decoded: -1,
// whatever the decoder would have made of it.
void TestOversizedPicture::unknownSizeIsRefused()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, decodable);
    const QString path = m_dir.filePath("unknown");
    QVERIFY(writeFile(path, file));
    QCOMPARE(headerSizeOf(path), QString("unknown"));
    QCOMPARE(!cv::imread(path.toStdString(), cv::IMREAD_COLOR).empty(), decodable);
    QCOMPARE(flattenNoLaser(path, m_dir.filePath("spread.png")), -1);
    QVERIFY(!QFile::exists(m_dir.filePath("spread.png")));
}

void TestOversizedPicture::refusedBeforeDecoding_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("laser");
    for (const char *child : {"FLATTEN_CHILD", "FLATTEN_CHILD_STARTUP"}) {
        const char *variant = QByteArray(child).endsWith("STARTUP") ? "start-up code" : "no start-up code";
        QTest::addRow("%s: no laser", variant) << child << "nolaser"
                                               << "huge.png"
                                               << "";
        QTest::addRow("%s: laser, the photo", variant) << child << "laser"
                                                       << "huge.png"
                                                       << "plain.png";
        QTest::addRow("%s: laser, the laser frame", variant) << child << "laser"
                                                             << "plain.png"
                                                             << "huge.png";
        for (const char *kind : kCrafted)
            QTest::addRow("%s: no laser, %s", variant, kind) << child << "nolaser" << fileNameOf(kind) << "";
        QTest::addRow("%s: laser, the photo a bigtiff", variant)
            << child << "laser" << fileNameOf("bigtiff") << "plain.png";
        for (const char *bomb : kBlockBombs)
            QTest::addRow("%s: no laser, %s", variant, bomb) << child << "nolaser" << bomb << "";
        QTest::addRow("%s: laser, the photo a tile bomb", variant) << child << "laser"
                                                                   << "tile bomb.tif"
                                                                   << "plain.png";
        QTest::addRow("%s: laser, the laser frame a tile bomb", variant) << child << "laser"
                                                                         << "plain.png"
                                                                         << "tile bomb.tif";
    }
}

// In a program that calls the exports, with the start-up code and without:
// -1, nothing written, and the process grew by less than a tenth of what
// the picture would take decoded.
void TestOversizedPicture::refusedBeforeDecoding()
{
    QFETCH(QString, child);
    QFETCH(QString, which);
    QFETCH(QString, photo);
    QFETCH(QString, laser);
    const QString out = m_dir.filePath(child + which + photo);
    QVERIFY(QDir().mkpath(out));
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(kvtest::testPath(child.toUtf8().constData()),
                  {which, m_dir.filePath(photo), m_dir.filePath("plain.png"),
                   m_dir.filePath(laser.isEmpty() ? "plain.png" : laser), out});
    QVERIFY(program.waitForFinished(600000));
    QCOMPARE(program.exitCode(), 0);
    const QList<QByteArray> answer = program.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(answer.size(), 3);
    QCOMPARE(answer.at(0).toInt(), -1);
    const long residentKiB = answer.at(1).toLong(), grownKiB = answer.at(2).toLong();
    QVERIFY2(residentKiB < 100 * 1024, qPrintable(QString("peak memory grew by %1 KiB").arg(residentKiB)));
    QVERIFY2(grownKiB < 100 * 1024, qPrintable(QString("address space grew by %1 KiB").arg(grownKiB)));
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList());
}

QTEST_GUILESS_MAIN(TestOversizedPicture)

#include "tst_oversizedpicture.moc"
