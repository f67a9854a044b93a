// The path exports read a picture's size from its file's header and refuse
// one too large to decode at once (-1), before decoding anything: a valid
// 30000 x 30000 PNG of a few hundred kilobytes would otherwise take
// gigabytes and many seconds.
#include "pagefix.h"
#include "spreadexport.h"

#include <QtTest>

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>

#include <sys/resource.h>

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
const int kDataWritten = 4096;

// A grey Sun raster, uncompressed, rows padded to an even length.
QByteArray sunRasterOfSize(quint32 width, quint32 height)
{
    const quint64 bytes = quint64(width + width % 2) * height;
    QByteArray b;
    for (quint32 v : {0x59a66a95u, width, height, 8u, quint32(bytes), 1u, 0u, 0u})
        b += bigEndian32(v);
    return b + QByteArray(int(std::min<quint64>(bytes, kDataWritten)), '\0');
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

// The real files whose headers the quick look cannot read, or reads wrong.
QByteArray unreadableHeader(const QString &kind, quint32 width, quint32 height)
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
    if (kind == "pam")
        return "P7\nWIDTH " + QByteArray::number(width) + "\nHEIGHT " + QByteArray::number(height) +
               "\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n" + QByteArray(kDataWritten, '\0');
    // PFM: grey floats, little-endian.
    return "Pf\n" + QByteArray::number(width) + " " + QByteArray::number(height) + "\n-1.0\n" +
           QByteArray(kDataWritten, '\0');
}

const char *const kUnreadable[] = {"jpeg, 1001 empty comments",
                                   "jpeg, 2 stray bytes before a marker",
                                   "tiff, width and length twice",
                                   "bigtiff",
                                   "sun raster",
                                   "jpeg 2000",
                                   "pam",
                                   "pfm"};

QString fileNameOf(const QString &kind)
{
    const QString ext = kind == "jpeg 2000"       ? "j2k"
                        : kind.startsWith("jpeg") ? "jpg"
                        : kind.contains("tiff")   ? "tif"
                        : kind == "sun raster"    ? "ras"
                                                  : kind;
    return QString(kind).replace(QRegularExpression("[^a-z0-9]+"), "-") + "." + ext;
}

// The process's address space now, and the most it has had, in KiB.
void addressSpaceKiB(long *now, long *peak)
{
    QFile status("/proc/self/status");
    *now = *peak = -1;
    if (!status.open(QIODevice::ReadOnly))
        return;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmSize:"))
            *now = line.mid(7).trimmed().split(' ').at(0).toLong();
        if (line.startsWith("VmPeak:"))
            *peak = line.mid(7).trimmed().split(' ').at(0).toLong();
    }
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// As a child: one path export on the files given, then its code, the
// process's peak memory and how far its address space grew during the call,
// in KiB. Its address space may grow by 3 GiB at most, so that a decode
// that should not start ends soon whatever the machine: a picture above
// allocates 675 MB first, which a refusal never reaches.
int flattenInChild(const QStringList &arguments)
{
    long before = 0, peakBefore = 0;
    addressSpaceKiB(&before, &peakBefore);
    const rlimit cap{rlim_t(before + 3L * 1024 * 1024) * 1024, rlim_t(before + 3L * 1024 * 1024) * 1024};
    setrlimit(RLIMIT_AS, &cap);
    const QByteArray which = arguments.at(0).toUtf8();
    const QByteArray photo = arguments.at(1).toUtf8(), plain = arguments.at(2).toUtf8(),
                     laser = arguments.at(3).toUtf8(), out = arguments.at(4).toUtf8();
    const QByteArray left = out + "/left.png", right = out + "/right.png";
    const int code =
        which == "nolaser"
            ? bookSpreadNoLaserByPath(photo.constData(), nullptr, left.constData(), right.constData(), 1,
                                      nullptr, 0, 1)
            : bookSpreadWithLaserByPath(photo.constData(), plain.constData(), laser.constData(), nullptr,
                                        left.constData(), right.constData(), 1, nullptr, 0, 1);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    long now = 0, peak = 0;
    addressSpaceKiB(&now, &peak);
    std::printf("%d %ld %ld\n", code, usage.ru_maxrss, peak - std::max(before, peakBefore));
    return 0;
}

} // namespace

class TestOversizedPicture : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void sizeFromTheHeader_data();
    void sizeFromTheHeader();
    void refusedBeforeDecoding_data();
    void refusedBeforeDecoding();

private:
    QTemporaryDir m_dir;
};

void TestOversizedPicture::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(writeFile(m_dir.filePath("huge.png"), blackPng(30000, 30000)));
    // The fixture is a real picture: OpenCV reads a small one made the same way.
    QVERIFY(writeFile(m_dir.filePath("small.png"), blackPng(37, 5)));
    const cv::Mat small = cv::imread(m_dir.filePath("small.png").toStdString(), cv::IMREAD_COLOR);
    QCOMPARE(small.cols, 37);
    QCOMPARE(small.rows, 5);
    QCOMPARE(cv::countNonZero(small.reshape(1)), 0);
    QVERIFY(cv::imwrite(m_dir.filePath("plain.png").toStdString(),
                        cv::Mat(1500, 2000, CV_8UC3, cv::Scalar::all(128))));
    for (const char *kind : kUnreadable) {
        QVERIFY(writeFile(m_dir.filePath(fileNameOf(kind)), unreadableHeader(kind, 15000, 15000)));
        // Each is a picture OpenCV reads: made small, it decodes to its size.
        const QString tiny = m_dir.filePath("small-" + fileNameOf(kind));
        QVERIFY(writeFile(tiny, unreadableHeader(kind, 37, 5)));
        const cv::Mat read = cv::imread(tiny.toStdString(), cv::IMREAD_COLOR);
        QVERIFY2(read.cols == 37 && read.rows == 5, kind);
    }
}

void TestOversizedPicture::sizeFromTheHeader_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    for (const char *format : {"png", "jpeg", "bmp", "tiff", "webp", "pnm"}) {
        QTest::addRow("%s, 30000 x 30000", format) << format << 30000 << 30000;
        QTest::addRow("%s, 4208 x 3120", format) << format << 4208 << 3120;
    }
}

void TestOversizedPicture::sizeFromTheHeader()
{
    QFETCH(QString, format);
    QFETCH(int, width);
    QFETCH(int, height);
    const QString path = m_dir.filePath("header." + format);
    QVERIFY(writeFile(path, headerOnly(format, quint32(width), quint32(height))));
    QCOMPARE(spreadexport::headerSize(QFile::encodeName(path).constData()), cv::Size(width, height));
    // Too large, refused before any decoding: nothing written.
    const bool huge = qint64(width) * height > spreadexport::kMaxPicturePixels;
    if (huge) {
        const QByteArray name = QFile::encodeName(path),
                         out = QFile::encodeName(m_dir.filePath("spread.png"));
        QCOMPARE(
            bookSpreadNoLaserByPath(name.constData(), out.constData(), nullptr, nullptr, 0, nullptr, 0, 1),
            -1);
        QVERIFY(!QFile::exists(m_dir.filePath("spread.png")));
    }
}

void TestOversizedPicture::refusedBeforeDecoding_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("photo");
    QTest::addColumn<QString>("laser");
    QTest::newRow("no laser") << "nolaser"
                              << "huge.png"
                              << "";
    QTest::newRow("laser, the photo") << "laser"
                                      << "huge.png"
                                      << "plain.png";
    QTest::newRow("laser, the laser frame") << "laser"
                                            << "plain.png"
                                            << "huge.png";
    // Real pictures of 15000 x 15000 whose size the header does not give
    // away: OpenCV itself refuses them before it allocates anything.
    for (const char *kind : kUnreadable)
        QTest::addRow("no laser, %s", kind) << "nolaser" << fileNameOf(kind) << "";
    QTest::newRow("laser, the photo a bigtiff") << "laser" << fileNameOf("bigtiff") << "plain.png";
}

void TestOversizedPicture::refusedBeforeDecoding()
{
    QFETCH(QString, which);
    QFETCH(QString, photo);
    QFETCH(QString, laser);
    const QString out = m_dir.filePath(which + photo);
    QVERIFY(QDir().mkpath(out));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {"--flatten", which, m_dir.filePath(photo), m_dir.filePath("plain.png"),
                 m_dir.filePath(laser.isEmpty() ? "plain.png" : laser), out});
    QVERIFY(child.waitForFinished(600000));
    QCOMPARE(child.exitCode(), 0);
    const QList<QByteArray> answer = child.readAllStandardOutput().trimmed().split(' ');
    QCOMPARE(answer.size(), 3);
    QCOMPARE(answer.at(0).toInt(), -1);
    // Decoding the picture alone would take 675 MB or more.
    const long peakKiB = answer.at(1).toLong(), grownKiB = answer.at(2).toLong();
    QVERIFY2(peakKiB < 256 * 1024, qPrintable(QString("peak %1 KiB").arg(peakKiB)));
    QVERIFY2(grownKiB < 256 * 1024, qPrintable(QString("address space grew by %1 KiB").arg(grownKiB)));
    QCOMPARE(QDir(out).entryList(QDir::Files), QStringList());
}

int main(int argc, char **argv)
{
    if (argc == 7 && QByteArray(argv[1]) == "--flatten") {
        QStringList arguments;
        for (int i = 2; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        return flattenInChild(arguments);
    }
    QCoreApplication app(argc, argv);
    TestOversizedPicture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_oversizedpicture.moc"
