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
