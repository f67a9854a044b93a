// Each road a BMP page takes, against the same pages stored as uncompressed
// TIFF: the check alone, the view (the page whole), a thumbnail, the page
// jobs' cv::Mat, a format convert to JPEG and a listing of the folder, each
// over the same A4 pages at 300 dpi (2480 x 3508, 24 bits); and the check
// alone of one 10000 x 10000 page. Each road runs in a process of its own:
// its CPU time (user and system, every thread) and the process's peak
// resident memory. With --against, other builds of this program (an older
// round's, say) run the same roads interleaved with this one's, so that a
// busy moment of the machine falls on all. Prints the medians, the BMP's
// ratio to the TIFF within each build, and the other builds' ratio to this
// one.
//
//   build/bin/bench_bmproads [runs] [--pages N] [--against OTHER]... [--keep DIR]
//       runs: processes per road, format and build (default 3)
//       --pages: A4 pages (default 6)
//       --keep: the pages written into DIR, kept (written only when missing)
//   build/bin/bench_bmproads --one ROAD FOLDER
//       one process's road over the pages in FOLDER: "cpu-ms wall-ms peak-kB"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <sys/resource.h>

#include <opencv2/imgcodecs.hpp>

#include "benchhome.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "kvscene.h"
#include "measuredrun.h"
#include "picturefault.h"
#include "timedjob.h"

namespace {

const char *const kRoads[] = {"check", "view", "thumbnail", "mat", "convert", "list"};
const char *const kFormats[] = {"bmp", "tif"};

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// The folder listed, as the workspace lists it; true once every page came.
bool listed(const QString &folder, int pages)
{
    g_createFolderByDate = false;
    IImageTansformThread thread(nullptr, nullptr);
    int rows = 0;
    QObject::connect(&thread, &IImageTansformThread::sgDocumentPagesListed, &thread, [&] {
        bool reset = false;
        const QList<IImageTansformThread::ListedPage> got = thread.takeListedPages(&reset);
        rows = (reset ? 0 : rows) + got.size();
    });
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (rows >= pages)
            loop.quit();
    });
    QTimer::singleShot(600000, &loop, &QEventLoop::quit);
    thread.setDocumentFolder(folder);
    poll.start(2);
    loop.exec();
    thread.stopBatchDocument();
    return rows == pages;
}

// One process's road over the pages in folder.
int runOne(const QString &road, const QString &folder)
{
    QStringList pages;
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        pages << folder + '/' + name;
    QTemporaryDir out;
    const double cpu0 = cpuMs();
    QElapsedTimer wall;
    wall.start();
    bool ok = !pages.isEmpty();
    if (road == "convert") {
        IImageTansformThread thread(nullptr, nullptr);
        timedJob(thread, [&] { thread.setPictureJob(out.path(), pages, "jpg"); });
        thread.stopBatchDocument();
        ok = ok && QDir(out.path()).entryList(QDir::Files).size() == pages.size();
    } else if (road == "list") {
        ok = ok && listed(folder, int(pages.size()));
    } else {
        for (const QString &page : pages) {
            if (road == "check")
                ok = ok && checkPictureFile(page).fault == PictureFault::None;
            else if (road == "view")
                ok = ok && !loadLocalImage(page).isNull();
            else if (road == "thumbnail")
                ok = ok && !loadLocalImage(page, QSize(150, 120)).isNull();
            else if (road == "mat")
                ok = ok && !readPictureMat(page, cv::IMREAD_UNCHANGED).empty();
            else
                ok = false;
        }
    }
    const double ms = double(wall.nsecsElapsed()) / 1e6;
    if (!ok) {
        std::fprintf(stderr, "%s failed in %s\n", qPrintable(road), qPrintable(folder));
        return 1;
    }
    std::printf("%.1f %.1f %ld\n", cpuMs() - cpu0, ms, ownPeakKb(getpid()));
    return 0;
}

struct Sample
{
    bool ok = false;
    double cpuMs = 0;
    double peakKb = 0;
};

Sample sampleOf(const QString &program, const QString &road, const QString &folder)
{
    QProcess child;
    child.start(program, {"--one", road, folder});
    Sample s;
    if (!child.waitForFinished(1800000) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0)
        return s;
    const QStringList fields = QString::fromLocal8Bit(child.readAllStandardOutput()).simplified().split(' ');
    if (fields.size() < 3)
        return s;
    s.ok = true;
    s.cpuMs = fields[0].toDouble();
    s.peakKb = fields[2].toDouble();
    return s;
}

// The pages in folder/bmp and folder/tif, and the large page alone in
// folder/large-bmp and folder/large-tif; only what is missing is written.
bool writePages(const QString &folder, int count)
{
    const std::vector<int> tiff{cv::IMWRITE_TIFF_COMPRESSION, 1};
    for (const char *format : kFormats)
        QDir().mkpath(folder + '/' + format);
    for (int i = 0; i < count; ++i) {
        const QString name = QString("/page%1.").arg(i + 1, 3, 10, QChar('0'));
        const QString bmp = folder + "/bmp" + name + "bmp", tif = folder + "/tif" + name + "tif";
        if (QFileInfo::exists(bmp) && QFileInfo::exists(tif))
            continue;
        kvscene::DocumentScene scene;
        scene.size = cv::Size(2480, 3508);
        scene.seed = uint32_t(i + 1);
        scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.9, 2 * i - 5);
        const cv::Mat page = kvscene::renderDocument(scene);
        if (!cv::imwrite(bmp.toStdString(), page) || !cv::imwrite(tif.toStdString(), page, tiff))
            return false;
    }
    for (const char *format : kFormats) {
        const QString large = folder + "/large-" + format + "/large." + format;
        if (QFileInfo::exists(large))
            continue;
        QDir().mkpath(QFileInfo(large).path());
        cv::Mat page(10000, 10000, CV_8UC3);
        for (int y = 0; y < page.rows; ++y)
            for (int x = 0; x < page.cols; ++x)
                page.at<cv::Vec3b>(y, x) = cv::Vec3b(uchar(x), uchar(y), uchar(x + y));
        if (!cv::imwrite(large.toStdString(), page, format == QString("tif") ? tiff : std::vector<int>()))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useScratchHome(home);
    QApplication app(argc, argv);
    useBenchSettings();
    const QStringList args = app.arguments().mid(1);
    if (args.value(0) == "--one" && args.size() >= 3)
        return runOne(args[1], args[2]);
    int runs = 3, count = 6;
    QStringList programs{QCoreApplication::applicationFilePath()};
    QString keep;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--against")
            programs << QFileInfo(args.value(++i)).absoluteFilePath();
        else if (args[i] == "--pages")
            count = std::max(1, args.value(++i).toInt());
        else if (args[i] == "--keep")
            keep = args.value(++i);
        else
            runs = std::max(1, args[i].toInt());
    }
    QTemporaryDir scratch;
    const QString folder = keep.isEmpty() ? scratch.path() : QDir(keep).absolutePath();
    if (!writePages(folder, count)) {
        std::printf("the pages could not be written in %s\n", qPrintable(folder));
        return 1;
    }
    std::printf("%d A4 pages (2480 x 3508, 24 bits) as BMP and as uncompressed TIFF; %d processes each\n",
                count, runs);
    for (int k = 1; k < programs.size(); ++k)
        std::printf("[%d] %s\n", k, qPrintable(programs[k]));
    std::printf("%-12s %-4s %9s %8s %7s", "road", "", "CPU ms", "peak MB", "bmp/tif");
    for (int k = 1; k < programs.size(); ++k)
        std::printf(" | %9s %8s %7s %6s", qPrintable(QString("[%1] CPU ms").arg(k)), "peak MB", "bmp/tif",
                    "ratio");
    std::printf("\n");
    struct Road
    {
        QString name, pages;
    };
    std::vector<Road> roads;
    for (const char *road : kRoads)
        roads.push_back({road, ""});
    roads.push_back({"check", "large-"});
    int failures = 0;
    for (const Road &road : roads) {
        const size_t builds = size_t(programs.size());
        // Per build and format: the CPU times and peaks of its runs.
        std::vector<std::vector<double>> cpu(builds * 2), peak(builds * 2);
        bool ok = true;
        // Alternating, so that a busy moment of the machine falls on all.
        for (int run = 0; run < runs && ok; ++run) {
            for (size_t k = 0; k < builds && ok; ++k) {
                for (size_t f = 0; f < 2 && ok; ++f) {
                    const Sample one =
                        sampleOf(programs[int(k)], road.name, folder + '/' + road.pages + kFormats[f]);
                    ok = one.ok;
                    cpu[k * 2 + f].push_back(one.cpuMs);
                    peak[k * 2 + f].push_back(one.peakKb);
                }
            }
        }
        const QString name = road.pages.isEmpty() ? road.name : road.name + " 10000 x 10000";
        if (!ok) {
            std::printf("%s: a run failed\n", qPrintable(name));
            ++failures;
            continue;
        }
        for (size_t f = 0; f < 2; ++f) {
            std::printf("%-12s %-4s %9.0f %8.0f", f == 0 ? qPrintable(name.left(12)) : "", kFormats[f],
                        median(cpu[f]), median(peak[f]) / 1024);
            std::printf(" %7s",
                        f == 0 ? qPrintable(QString::number(median(cpu[0]) / median(cpu[1]), 'f', 2)) : "");
            for (size_t k = 1; k < builds; ++k) {
                const double ms = median(cpu[k * 2 + f]);
                std::printf(
                    " | %9.0f %8.0f %7s %6.2f", ms, median(peak[k * 2 + f]) / 1024,
                    f == 0 ? qPrintable(QString::number(median(cpu[k * 2]) / median(cpu[k * 2 + 1]), 'f', 2))
                           : "",
                    ms / median(cpu[f]));
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }
    return failures > 0 ? 1 : 0;
}
