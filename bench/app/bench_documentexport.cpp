// PDF and TIF export of camera pages by the processing thread, against the
// tools a user would pick instead: img2pdf and ImageMagick. Each job runs
// alone in a child process, ours and the peer's in turn with the order
// swapped every pair (the machine is shared: compare the ratios), and the
// outputs are checked: every picture of our PDF byte for byte against its
// JPEG file, every page of our TIF pixel for pixel against the picture as
// OpenCV reads it. ImageMagick gets the resource limits a user can give it
// (printed), so that it takes more than the 50 pages Debian's policy allows.
// Usage: bench_documentexport [pdf|tif|all] [pages] [pairs] [width] [height]
//   defaults: all, 50 pages, 3 pairs, 4208 x 3120 (a 13-megapixel camera)
// Or: bench_documentexport tiffpages [pages ...]: the PDF, TIF and OFD
// exports of one TIFF of that many one-pixel pages (default 2000, 8000 and
// 32000), time and peak memory of each, and the time a page takes: a cost
// linear in the pages keeps it level as the pages grow. An export whose
// page of the most pages takes more than twice what one of the fewest
// takes is named as growing faster than its pages, and the bench fails.
// (PoDoFo's streamed writer did so with the PDF till its objects were
// numbered so that those it writes at once follow each other: 2,000 pages
// 4.5 s, 8,000 22 s, 32,000 700 s on a busy machine.)
// Or: bench_documentexport worstfiles <folder>: writes the worst TIFFs of a
// few megabytes for the page walk and the page reading into folder (300
// previews sharing strip tables of a million entries between two pages, a
// page whose table of a million strips lies past the file's end, a page
// whose PackBits strip runs on for megabytes, 65,535 pages sharing one
// tile), then times the PDF and TIF exports of each but the last (each
// page of which is a tile to decode) in child processes. Their first page's
// roads are timed with tests' kv_picturereader.
// The peers are installed by setup-documentexport-peers.sh beside this file.
#include <algorithm>
#include <cstdio>
#include <utility>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <tiffio.h>

#include "benchhome.h"
#include "tiffblocks.h"
#include "tiffchains.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "kvscene.h"
#include "measuredrun.h"

namespace {

// PDF page mode "Original size" (each page the picture's size), as img2pdf
// lays pages out by default.
constexpr int PdfMode = 2;
constexpr int TifLzw = 5;
// Distinct pictures among the pages (the rest are copies of them).
constexpr int DistinctPages = 4;

// The child: one export job on the processing thread; 0 when it ended done.
int runJob(const QString &kind, const QString &output, const QStringList &files)
{
    IImageTansformThread thread(nullptr, nullptr);
    QEventLoop loop;
    int last = -1;
    QObject::connect(&thread, &IImageTansformThread::sgScheduleValue, &loop, [&](int value) {
        last = value;
        if (value == 100 || value == 0)
            loop.quit();
    });
    if (kind == "pdf")
        thread.setPdfJob(output, files, PdfMode);
    else if (kind == "ofd")
        thread.setOfdJob(output, files);
    else
        thread.setTifJob(output, files, TifLzw);
    loop.exec();
    thread.stopBatchDocument();
    return last == 100 ? 0 : 1;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every picture pdfimages takes out of the PDF is its source file.
bool pdfPicturesAreTheFiles(const QString &pdf, const QStringList &files, const QString &scratch)
{
    QDir().mkpath(scratch);
    if (!measuredRun({"pdfimages", "-j", pdf.toStdString(), (scratch + "/p").toStdString()}).ok)
        return false;
    const QStringList out = QDir(scratch).entryList(QDir::Files, QDir::Name);
    bool same = out.size() == files.size();
    for (int i = 0; same && i < out.size(); ++i)
        same = fileBytes(scratch + '/' + out.at(i)) == fileBytes(files.at(i));
    QDir(scratch).removeRecursively();
    std::printf("  PDF pictures byte-identical to the JPEG files: %s (%d of %d)\n", same ? "yes" : "NO",
                int(out.size()), int(files.size()));
    return same;
}

// Pages of a TIF one at a time as 8-bit BGR (empty when it has no more).
class TifPages
{
public:
    explicit TifPages(const QString &path) : m_tiff(TIFFOpen(path.toLocal8Bit().constData(), "r")) {}
    ~TifPages()
    {
        if (m_tiff)
            TIFFClose(m_tiff);
    }
    cv::Mat next()
    {
        if (!m_tiff || (m_started && !TIFFReadDirectory(m_tiff)))
            return cv::Mat();
        m_started = true;
        uint32_t width = 0, height = 0;
        uint16_t samples = 0, bits = 0;
        TIFFGetField(m_tiff, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(m_tiff, TIFFTAG_IMAGELENGTH, &height);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_SAMPLESPERPIXEL, &samples);
        TIFFGetFieldDefaulted(m_tiff, TIFFTAG_BITSPERSAMPLE, &bits);
        if (samples != 3 || bits != 8)
            return cv::Mat();
        cv::Mat page(int(height), int(width), CV_8UC3);
        for (uint32_t y = 0; y < height; ++y) {
            if (TIFFReadScanline(m_tiff, page.ptr(int(y)), y) < 0)
                return cv::Mat();
        }
        cv::cvtColor(page, page, cv::COLOR_RGB2BGR);
        return page;
    }

private:
    TIFF *m_tiff;
    bool m_started = false;
};

bool tifPagesAreThePictures(const QString &ours, const QString &peer, const QStringList &files)
{
    TifPages ourPages(ours);
    TifPages peerPages(peer);
    int equal = 0;
    double peerDifference = 0;
    for (const QString &file : files) {
        const cv::Mat expected = cv::imread(file.toStdString(), cv::IMREAD_COLOR);
        const cv::Mat page = ourPages.next();
        if (!page.empty() && page.size() == expected.size() && cv::norm(page, expected, cv::NORM_INF) == 0)
            ++equal;
        const cv::Mat theirs = peerPages.next();
        if (!theirs.empty() && theirs.size() == expected.size())
            peerDifference = std::max(peerDifference, cv::norm(theirs, expected, cv::NORM_INF));
    }
    std::printf(
        "  TIF pages pixel-identical to the pictures: %s (%d of %d); the peer's pages differ by up to %.0f\n",
        equal == files.size() ? "yes" : "NO", equal, int(files.size()), peerDifference);
    return equal == files.size();
}

double fileMb(const QString &path)
{
    return QFileInfo(path).size() / 1048576.0;
}

std::vector<std::string> withFiles(std::vector<std::string> argv, const QStringList &files)
{
    for (const QString &f : files)
        argv.push_back(f.toStdString());
    return argv;
}

// A TIFF of pages one-pixel grey pages, as a fax program or a scanner's
// batch writes them; false when it cannot be written.
bool writeOnePixelPages(const QString &path, int pages)
{
    TIFF *tiff = TIFFOpen(QFile::encodeName(path).constData(), "w");
    if (!tiff)
        return false;
    bool written = true;
    for (int page = 0; page < pages && written; ++page) {
        TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 1);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        const unsigned char grey = 128;
        written = TIFFWriteEncodedStrip(tiff, 0, const_cast<unsigned char *>(&grey), 1) >= 0 &&
                  TIFFWriteDirectory(tiff);
    }
    TIFFClose(tiff);
    return written;
}

// A lone page of one column and a million rows, a row a strip, whose strip
// tables lie past the file's end (little-endian classic TIFF).
QByteArray tablesPastTheEnd()
{
    QByteArray file("II*\0\x08\0\0\0", 8);
    const auto u16 = [&](quint16 v) { file.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto u32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            file.append(char(v >> (8 * i) & 0xFF));
    };
    const auto entry = [&](quint16 tag, quint16 type, quint32 count, quint32 value) {
        u16(tag);
        u16(type);
        u32(count);
        u32(value);
    };
    const quint32 rows = 1000000, past = 1u << 30;
    u16(8);
    entry(256, 4, 1, 1);
    entry(257, 4, 1, rows);
    entry(258, 3, 1, 8);
    entry(259, 3, 1, COMPRESSION_NONE);
    entry(262, 3, 1, PHOTOMETRIC_MINISBLACK);
    entry(273, 4, rows, past);
    entry(278, 4, 1, 1);
    entry(279, 4, rows, past + 4 * rows);
    u32(0);
    return file;
}

// A 64 x 64 grey page of one PackBits strip of bytes bytes of runs of 128.
QByteArray packBitsRunningOn(int bytes)
{
    const QString scratch = QDir::tempPath() + "/packbits-run.tif";
    TIFF *tiff = TIFFOpen(QFile::encodeName(scratch).constData(), "w");
    if (!tiff)
        return QByteArray();
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 64);
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 64);
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS);
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 64);
    QByteArray runs;
    while (runs.size() < bytes)
        runs.append(char(0x81)).append(char(0x80));
    TIFFWriteRawStrip(tiff, 0, runs.data(), runs.size());
    TIFFClose(tiff);
    const QByteArray written = fileBytes(scratch);
    QFile::remove(scratch);
    return written;
}

int worstFiles(const QString &folder, const std::string &self)
{
    QDir().mkpath(folder);
    const std::vector<std::pair<QString, QByteArray>> files{
        {"tables.tif", kvtest::pagesAroundLargeTables(300, 1000000)},
        {"tablepast.tif", tablesPastTheEnd()},
        {"packbits.tif", packBitsRunningOn(4 << 20)},
        {"sharedtile.tif", kvtest::tiffPagesSharingTile(65535, 64, 64, 4096, 4096)}};
    bool ok = true;
    std::printf("%-16s %8s %5s %9s %9s\n", "file", "MB", "kind", "seconds", "peak MB");
    for (const auto &f : files) {
        const QString path = folder + '/' + f.first;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(f.second) != f.second.size())
            return 1;
        out.close();
        if (f.first == "sharedtile.tif")
            continue;
        for (const char *kind : {"pdf", "tif"}) {
            const QString document = folder + "/out." + kind;
            const MeasuredRun run =
                measuredRun({self, "--job", kind, document.toStdString(), path.toStdString()});
            ok = ok && run.ok;
            std::printf("%-16s %8.1f %5s %9.2f %9.1f%s\n", qPrintable(f.first), f.second.size() / 1048576.0,
                        kind, run.seconds, run.peakKb / 1024.0,
                        run.ok ? "" : "  (no document: none of its pages read)");
            QFile::remove(document);
        }
    }
    std::printf("first page's roads: kv_picturereader <file> 8192 (tests/), timed\n");
    return 0;
}

int tiffPages(const QStringList &counts, const std::string &self)
{
    QTemporaryDir work;
    bool ok = true;
    std::printf("exports of one TIFF of one-pixel pages (each in a child process)\n");
    std::printf("%8s %5s %9s %9s %12s\n", "pages", "kind", "seconds", "peak MB", "us a page");
    std::vector<double> perPage[3];
    const char *const kinds[] = {"pdf", "tif", "ofd"};
    for (const QString &count : counts) {
        const int pages = std::max(1, count.toInt());
        const QString tiff = work.path() + QString("/pages%1.tif").arg(pages);
        if (!writeOnePixelPages(tiff, pages))
            return 1;
        for (int k = 0; k < 3; ++k) {
            const QString out = work.path() + "/out." + kinds[k];
            const MeasuredRun run =
                measuredRun({self, "--job", kinds[k], out.toStdString(), tiff.toStdString()});
            ok = ok && run.ok;
            perPage[k].push_back(run.seconds * 1e6 / pages);
            std::printf("%8d %5s %9.2f %9.1f %12.1f%s\n", pages, kinds[k], run.seconds, run.peakKb / 1024.0,
                        perPage[k].back(), run.ok ? "" : "  (failed)");
            QFile::remove(out);
        }
        QFile::remove(tiff);
    }
    // Wide: a busy machine shifts single runs by half.
    constexpr double LinearRatio = 2.0;
    for (int k = 0; k < 3; ++k) {
        const double ratio = perPage[k].back() / perPage[k].front();
        std::printf("%s: a page of the most pages takes %.2f times what one of the fewest takes%s\n",
                    kinds[k], ratio, ratio > LinearRatio ? ": GROWS FASTER THAN ITS PAGES" : "");
        ok = ok && ratio <= LinearRatio;
    }
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useScratchHome(home);
    QApplication app(argc, argv);
    useBenchSettings();
    const QStringList args = app.arguments();
    // Each line as it is printed, also into a pipe.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    if (args.size() > 3 && args.at(1) == "--job")
        return runJob(args.at(2), args.at(3), args.mid(4));

    const QString what = args.value(1, "all");
    if (what == "worstfiles")
        return worstFiles(args.value(2, QDir::tempPath() + "/kv-worst-tiffs"),
                          QCoreApplication::applicationFilePath().toStdString());
    if (what == "tiffpages")
        return tiffPages(args.size() > 2 ? args.mid(2) : QStringList{"2000", "8000", "32000"},
                         QCoreApplication::applicationFilePath().toStdString());
    const int count = std::max(1, args.value(2, "50").toInt());
    const int pairs = std::max(1, args.value(3, "3").toInt());
    const cv::Size size(args.value(4, "4208").toInt(), args.value(5, "3120").toInt());
    for (const char *tool : {"img2pdf", "convert", "pdfimages"}) {
        if (!hasProgram(tool)) {
            std::printf("%s is missing: run bench/app/setup-documentexport-peers.sh\n", tool);
            return 2;
        }
    }

    QTemporaryDir work;
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString file = work.path() + QString("/page%1.jpg").arg(i, 4, 10, QChar('0'));
        if (i < DistinctPages) {
            kvscene::DocumentScene scene;
            scene.size = size;
            scene.seed = uint32_t(i + 1);
            scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.85, 2 + i);
            cv::imwrite(file.toStdString(), kvscene::renderDocument(scene), {cv::IMWRITE_JPEG_QUALITY, 95});
        } else {
            QFile::copy(files.at(i % DistinctPages), file);
        }
        files << file;
    }
    std::printf("%d pages of %dx%d (JPEG, quality 95), %d paired runs\n", count, size.width, size.height,
                pairs);
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    bool ok = true;

    if (what == "all" || what == "pdf") {
        const QString ours = work.path() + "/ours.pdf";
        const QString peer = work.path() + "/img2pdf.pdf";
        ok = pairedRuns("PDF export, pages the size of their pictures, against img2pdf:",
                        withFiles({self, "--job", "pdf", ours.toStdString()}, files),
                        withFiles({"img2pdf", "-o", peer.toStdString()}, files), pairs, 1.0) &&
             ok;
        std::printf("  sizes: ours %.1f MB, img2pdf %.1f MB\n", fileMb(ours), fileMb(peer));
        ok = pdfPicturesAreTheFiles(ours, files, work.path() + "/extracted") && ok;
    }
    if (what == "all" || what == "tif") {
        const QString ours = work.path() + "/ours.tif";
        const QString peer = work.path() + "/magick.tif";
        // Debian's resource policy stops convert at about 50 such pages
        // ("cache resources exhausted") and is a ceiling -limit cannot
        // raise: the user's own policy file (MAGICK_CONFIGURE_PATH) lifts
        // the ceiling, and the limits are given explicitly as well.
        const std::vector<std::pair<std::string, std::string>> limits{{"memory", "4GiB"},
                                                                      {"map", "8GiB"},
                                                                      {"disk", "32GiB"},
                                                                      {"area", "2GP"}};
        const QString policyFolder = work.path() + "/magick-policy";
        QDir().mkpath(policyFolder);
        {
            QFile policy(policyFolder + "/policy.xml");
            if (!policy.open(QIODevice::WriteOnly))
                return 1;
            policy.write("<policymap>\n");
            for (const auto &limit : limits)
                policy.write(
                    QString("  <policy domain=\"resource\" name=\"%1\" value=\"%2\"/>\n")
                        .arg(QString::fromStdString(limit.first), QString::fromStdString(limit.second))
                        .toUtf8());
            policy.write("</policymap>\n");
        }
        std::vector<std::string> convert{"convert"};
        std::string shown;
        for (const auto &limit : limits) {
            convert.insert(convert.end(), {"-limit", limit.first, limit.second});
            shown += " -limit " + limit.first + " " + limit.second;
        }
        convert = withFiles(convert, files);
        for (const char *a : {"-compress", "lzw"})
            convert.push_back(a);
        convert.push_back(peer.toStdString());
        std::printf(
            "  ImageMagick runs as: MAGICK_CONFIGURE_PATH=%s convert%s <pages> -compress lzw out.tif\n",
            qPrintable(policyFolder), shown.c_str());
        ok = pairedRuns("TIF export, LZW, against ImageMagick's convert:",
                        withFiles({self, "--job", "tif", ours.toStdString()}, files), {convert}, pairs, 1.0,
                        {"MAGICK_CONFIGURE_PATH=" + policyFolder.toStdString()}) &&
             ok;
        std::printf("  sizes: ours %.1f MB, ImageMagick %.1f MB\n", fileMb(ours), fileMb(peer));
        ok = tifPagesAreThePictures(ours, peer, files) && ok;
    }
    return ok ? 0 : 1;
}
