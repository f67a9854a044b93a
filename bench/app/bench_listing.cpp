// Listing a photo folder of camera JPEGs in the document workspace: the
// processing thread reads every file's thumbnail and the page list shows the
// rows, against ImageMagick making the same thumbnails with a reduced-size
// decode (mogrify -define jpeg:size=... -thumbnail), run as as many
// processes side by side, each with an equal share of the files, as the
// listing uses threads (the cores this benchmark may run on: pin it with
// taskset). Ours runs alone in a child process (wall time until every file
// is listed, time until the list first draws a full screen of rows, peak
// resident memory, and the same with an empty folder for the idle size);
// ours and the peer take turns, the order swapped every pair (the machine is
// shared: compare the ratios). Ours is also timed at a quarter and a half of
// the files: the time should grow in step with the count.
// Usage: bench_listing [files] [pairs] [width] [height]
//   defaults: 2000 files, 3 pairs, 4000 x 3000 (a 12-megapixel camera)
// bench_listing png [files] [pairs] [width] [height] lists the same photos
// saved as PNG and as JPEG in turn (defaults: 300 files, 3 pairs): the
// time and peak memory of each; a PNG listing should peak within 60 MB of
// the JPEG one.
// The pictures are made once and kept in $TMPDIR/kv-bench-listing; the peer
// is installed by setup-listing-peers.sh beside this file.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <opencv2/core/utility.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "benchhome.h"
#include "customui/utils/iimglist.h"
#include "customui/utils/iimglistitem.h"
#include "iglobals.h"
#include "iimagetansformthread.h"
#include "kvscene.h"
#include "measuredrun.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DistinctScenes = 8;
// The workspace list's height on a 1080-line screen, under its header.
constexpr int ListHeight = 900;

double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Notes the first paint of the list's viewport that shows a full screen of
// rows.
class ScreenfulWatch : public QObject
{
public:
    ScreenfulWatch(IImgList *list, int rows, Clock::time_point start)
        : m_list(list), m_rows(rows), m_start(start)
    {}
    double seconds = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && seconds < 0 && m_list->count() >= m_rows)
            seconds = since(m_start);
        return QObject::eventFilter(watched, event);
    }

private:
    IImgList *m_list;
    int m_rows;
    Clock::time_point m_start;
};

// The child: the folder listed into a shown page list, as the workspace does
// it; prints its timings, writes its first row's thumbnail to firstPicture.
int runJob(const QString &folder, int files, const QString &firstPicture)
{
    g_createFolderByDate = false;
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *list = new IImgList(0, &window);
    layout->addWidget(list);
    window.resize(list->width(), ListHeight);
    window.show();
    QCoreApplication::processEvents();

    IImageTansformThread thread(nullptr, nullptr);
    QObject::connect(&thread, &IImageTansformThread::sgDocumentPagesListed, list, [&] {
        bool reset = false;
        const QList<IImageTansformThread::ListedPage> pages = thread.takeListedPages(&reset);
        if (reset)
            list->removeItems(false);
        QList<IImgList::Page> rows;
        rows.reserve(pages.size());
        for (const IImageTansformThread::ListedPage &listed : pages)
            rows.append({listed.image, listed.path, listed.image2, listed.path2});
        list->appendItems(rows);
    });
    const int screenful = ListHeight / IImgListItem::rowSize(0).height() + 1;
    const Clock::time_point start = Clock::now();
    ScreenfulWatch watch(list, std::min(screenful, files), start);
    list->viewport()->installEventFilter(&watch);
    thread.setDocumentFolder(folder);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // An empty folder: the idle size once the listing has nothing to do.
        if (files == 0 ? thread.isFinished() : list->count() >= files && watch.seconds >= 0)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    const double all = since(start);
    thread.stopBatchDocument();
    if (files == 0) {
        std::printf("listed 0 rows; all %.3f s; first screenful 0 s\n", all);
        return list->count() == 0 ? 0 : 1;
    }
    // Every row with its own picture, in the folder's order; the digest of
    // all thumbnails shows they are the same from one version to the next.
    const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
    int pictures = 0;
    bool inOrder = list->count() == names.size();
    QCryptographicHash digest(QCryptographicHash::Sha1);
    for (int row = 0; row < list->count(); ++row) {
        const IImgListItem *item = list->rowItem(row);
        pictures += !item->image().isNull() && item->unreadable(0).isEmpty() ? 1 : 0;
        inOrder = inOrder && QFileInfo(item->path()).fileName() == names.value(row);
        const QImage image = item->image().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            digest.addData(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
    }
    list->rowItem(0)->image().save(firstPicture);
    std::printf("listed %d rows, %d with their picture, %s; all %.3f s; first screenful %.3f s; thumbnails "
                "digest %s\n",
                list->count(), pictures, inOrder ? "in the folder's order" : "OUT OF ORDER", all,
                watch.seconds, digest.result().toHex().left(16).constData());
    return list->count() == files && pictures == files && inOrder ? 0 : 1;
}

// The camera pictures, made once: scenes of a page under the camera, each
// file stamped with its number so that no two are alike; as JPEG, or as
// PNG with the suffix "png".
QStringList cameraPictures(const QString &folder, int count, cv::Size size, const QString &suffix = "jpg")
{
    QDir().mkpath(folder);
    std::vector<cv::Mat> scenes;
    for (int i = 0; i < DistinctScenes; ++i) {
        kvscene::DocumentScene scene;
        scene.size = size;
        scene.seed = uint32_t(i + 1);
        scene.corners = kvscene::centredCorners(scene.size, scene.sheetSize, 0.8, 3 * i - 10);
        scenes.push_back(kvscene::renderDocument(scene));
    }
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << folder + QString("/img%1.%2").arg(i + 1, 5, 10, QChar('0')).arg(suffix);
    cv::parallel_for_(cv::Range(0, count), [&](const cv::Range &range) {
        for (int i = range.start; i < range.end; ++i) {
            if (QFileInfo::exists(files.at(i)))
                continue;
            cv::Mat picture = scenes[size_t(i % DistinctScenes)].clone();
            cv::putText(picture, std::to_string(i + 1), {60, 160}, cv::FONT_HERSHEY_SIMPLEX, 5, {20, 20, 200},
                        12);
            const std::string part = (files.at(i) + ".part." + suffix).toStdString();
            cv::imwrite(part, picture, {cv::IMWRITE_JPEG_QUALITY, 92});
            std::rename(part.c_str(), files.at(i).toStdString().c_str());
        }
    });
    return files;
}

// A folder holding the first count pictures (hard links, no copies).
QString folderOf(const QString &root, const QStringList &files, int count)
{
    const QString folder = root + QString("/list%1").arg(count);
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        const QString target = folder + '/' + QFileInfo(files.at(i)).fileName();
        if (::link(QFile::encodeName(files.at(i)).constData(), QFile::encodeName(target).constData()) != 0)
            QFile::copy(files.at(i), target);
    }
    return folder;
}

struct OurRun
{
    MeasuredRun run;
    double all = 0;
    double firstScreen = -1;
    QString digest;
};

OurRun runOurs(const std::string &self, const QString &folder, int count, const QString &scratch)
{
    OurRun ours;
    const QString log = scratch + "/ours.log";
    ours.run = measuredRun({self, "--job", folder.toStdString(), std::to_string(count),
                            (scratch + "/ours-first.png").toStdString()},
                           log.toStdString());
    QFile file(log);
    if (file.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromLocal8Bit(file.readAll());
        const int at = text.indexOf("; all ");
        if (at >= 0) {
            ours.all = text.mid(at + 6).section(' ', 0, 0).toDouble();
            ours.firstScreen = text.mid(text.indexOf("first screenful ") + 16).section(' ', 0, 0).toDouble();
            ours.digest = text.mid(text.indexOf("digest ") + 7).section('\n', 0, 0).trimmed();
        }
        if (!ours.run.ok)
            std::printf("  ours: %s", qPrintable(text));
    }
    return ours;
}

// The mean difference of two thumbnails of one file, per channel (0-255).
double thumbnailDifference(const QString &ours, const QString &peer)
{
    const cv::Mat a = cv::imread(ours.toStdString(), cv::IMREAD_COLOR);
    cv::Mat b = cv::imread(peer.toStdString(), cv::IMREAD_COLOR);
    if (a.empty() || b.empty())
        return 255;
    cv::resize(b, b, a.size(), 0, 0, cv::INTER_AREA);
    const cv::Scalar diff = cv::mean(cv::abs(cv::Mat_<cv::Vec3s>(a) - cv::Mat_<cv::Vec3s>(b)));
    return (diff[0] + diff[1] + diff[2]) / 3;
}

// The same photos as PNG and as JPEG listed by ours in turn, the order
// swapped every pair.
int comparePng(const std::string &self, int count, int pairs, cv::Size size)
{
    const QString cache =
        QDir::tempPath() + QString("/kv-bench-listing/%1x%2").arg(size.width).arg(size.height);
    std::printf("Making (once) %d camera pictures of %dx%d as PNG and JPEG in %s ...\n", count, size.width,
                size.height, qPrintable(cache));
    QTemporaryDir work;
    const QString png =
        folderOf(work.path() + "/png", cameraPictures(cache + "/png", count, size, "png"), count);
    const QString jpeg =
        folderOf(work.path() + "/jpeg", cameraPictures(cache + "/pictures", count, size), count);
    const QString empty = work.path() + "/empty";
    QDir().mkpath(empty);
    const OurRun idle = runOurs(self, empty, 0, work.path());
    if (!idle.run.ok)
        return 1;
    std::printf("Listing %d photos as PNG and as JPEG on %d cores, %d pairs (ours alone in turn)\n", count,
                usableCores(), pairs);
    std::vector<double> pngTimes, jpegTimes;
    std::vector<long> pngPeaks, jpegPeaks;
    for (int i = 0; i < pairs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool isPng = (i + k) % 2 == 0;
            const OurRun run = runOurs(self, isPng ? png : jpeg, count, work.path());
            if (!run.run.ok)
                return 1;
            (isPng ? pngTimes : jpegTimes).push_back(run.all);
            (isPng ? pngPeaks : jpegPeaks).push_back(run.run.peakKb / 1024);
            std::printf("  pair %d: %s listed in %.2f s, peak %ld MB\n", i + 1, isPng ? "PNG " : "JPEG",
                        run.all, run.run.peakKb / 1024);
        }
    }
    const auto range = [](std::vector<long> values) {
        std::sort(values.begin(), values.end());
        return QString("%1-%2").arg(values.front()).arg(values.back());
    };
    const long pngPeak = *std::max_element(pngPeaks.begin(), pngPeaks.end());
    const long jpegPeak = *std::max_element(jpegPeaks.begin(), jpegPeaks.end());
    std::printf(
        "  PNG: median %.2f s (%.2f-%.2f), peak %s MB; JPEG: median %.2f s (%.2f-%.2f), peak %s MB; idle "
        "%ld MB\n",
        median(pngTimes), *std::min_element(pngTimes.begin(), pngTimes.end()),
        *std::max_element(pngTimes.begin(), pngTimes.end()), qPrintable(range(pngPeaks)), median(jpegTimes),
        *std::min_element(jpegTimes.begin(), jpegTimes.end()),
        *std::max_element(jpegTimes.begin(), jpegTimes.end()), qPrintable(range(jpegPeaks)),
        idle.run.peakKb / 1024);
    std::printf("  PNG listing peaks %ld MB above the JPEG listing (target at most 60)\n",
                pngPeak - jpegPeak);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useScratchHome(home);
    QApplication app(argc, argv);
    useBenchSettings();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const QStringList args = app.arguments();
    if (args.size() > 4 && args.at(1) == "--job")
        return runJob(args.at(2), args.at(3).toInt(), args.at(4));
    const std::string self = QCoreApplication::applicationFilePath().toStdString();
    if (args.value(1) == "png")
        return comparePng(self, std::max(4, args.value(2, "300").toInt()),
                          std::max(1, args.value(3, "3").toInt()),
                          cv::Size(args.value(4, "4000").toInt(), args.value(5, "3000").toInt()));

    const int count = std::max(4, args.value(1, "2000").toInt());
    const int pairs = std::max(1, args.value(2, "3").toInt());
    const cv::Size size(args.value(3, "4000").toInt(), args.value(4, "3000").toInt());
    if (!hasProgram("mogrify")) {
        std::printf("mogrify is missing: run bench/app/setup-listing-peers.sh\n");
        return 2;
    }
    const QString cache =
        QDir::tempPath() + QString("/kv-bench-listing/%1x%2").arg(size.width).arg(size.height);
    std::printf("Making (once) %d camera pictures of %dx%d in %s ...\n", count, size.width, size.height,
                qPrintable(cache));
    const QStringList files = cameraPictures(cache + "/pictures", count, size);
    QTemporaryDir work;
    const QString folder = folderOf(work.path(), files, count);
    const QString empty = work.path() + "/empty";
    QDir().mkpath(empty);
    const QString peerOut = work.path() + "/magick";
    QDir().mkpath(peerOut);
    const QSize box = thumbnailBox();
    // The listing reads on one thread a core; the peer gets as many
    // processes, each with its share of the files in turn, and decodes at
    // twice the box as ImageMagick advises for -thumbnail.
    const int cores = usableCores();
    std::vector<std::vector<std::string>> peer(static_cast<size_t>(cores));
    for (std::vector<std::string> &process : peer)
        process = {"mogrify",
                   "-path",
                   peerOut.toStdString(),
                   "-define",
                   QString("jpeg:size=%1x%2").arg(2 * box.width()).arg(2 * box.height()).toStdString(),
                   "-thumbnail",
                   QString("%1x%2").arg(box.width()).arg(box.height()).toStdString()};
    for (int i = 0; i < files.size(); ++i)
        peer[size_t(i * cores / files.size())].push_back(
            QDir(folder).filePath(QFileInfo(files.at(i)).fileName()).toStdString());

    std::printf("Listing %d files with thumbnails (%dx%d box) against ImageMagick's mogrify -define "
                "jpeg:size=%dx%d -thumbnail, %d paired runs\n",
                count, box.width(), box.height(), 2 * box.width(), 2 * box.height(), pairs);
    std::printf(
        "  ours: one process reading on %d threads on %d cores; ImageMagick: %d processes side by side "
        "on the same %d cores\n",
        cores, cores, cores, cores);
    const OurRun idle = runOurs(self, empty, 0, work.path());
    if (!idle.run.ok)
        return 1;
    std::vector<double> ratios, wholeRatios, screens;
    long ourPeak = 0, peerPeak = 0;
    QStringList digests;
    for (int i = 0; i < pairs; ++i) {
        OurRun a;
        MeasuredRun b;
        if (i % 2 == 0) {
            a = runOurs(self, folder, count, work.path());
            b = measuredRuns(peer);
        } else {
            b = measuredRuns(peer);
            a = runOurs(self, folder, count, work.path());
        }
        if (!a.run.ok || !b.ok) {
            std::printf("  pair %d: a run failed (ours %s, peer %s)\n", i + 1, a.run.ok ? "ok" : "failed",
                        b.ok ? "ok" : "failed");
            return 1;
        }
        // What the user waits for in the running program: from the folder
        // handed over until every row is in the list; the process's own
        // start and end (its libraries' loading) beside it.
        ratios.push_back(a.all / b.seconds);
        wholeRatios.push_back(a.run.seconds / b.seconds);
        screens.push_back(a.firstScreen);
        ourPeak = std::max(ourPeak, a.run.peakKb);
        peerPeak = std::max(peerPeak, b.peakKb);
        digests << a.digest;
        std::printf("  pair %d: ours listed in %.2f s (process %.2f s, first screenful %.3f s, peak %ld MB), "
                    "ImageMagick %.2f s (peak %ld MB, all processes), ratio %.2f (process %.2f)\n",
                    i + 1, a.all, a.run.seconds, a.firstScreen, a.run.peakKb / 1024, b.seconds,
                    b.peakKb / 1024, ratios.back(), wholeRatios.back());
    }
    std::printf("  median ratio %.2f (target at most 0.50), with our process's start and end %.2f; first "
                "screenful %.3f s (target under 1 s)\n",
                median(ratios), median(wholeRatios), median(screens));
    std::printf("  peak memory: ours %ld MB listing, %ld MB idle (an empty folder): %ld MB more (target at "
                "most 100); ImageMagick %ld MB\n",
                ourPeak / 1024, idle.run.peakKb / 1024, (ourPeak - idle.run.peakKb) / 1024, peerPeak / 1024);
    const double difference = thumbnailDifference(work.path() + "/ours-first.png",
                                                  peerOut + '/' + QFileInfo(files.first()).fileName());
    std::printf("  first thumbnail against ImageMagick's: mean difference %.1f of 255 per channel\n",
                difference);
    digests.removeDuplicates();
    std::printf("  every row with its picture in the folder's order; thumbnails digest %s%s\n",
                qPrintable(digests.join(", ")), digests.size() == 1 ? "" : " (DIFFERS between runs)");

    std::printf(
        "Growth with the number of files (ours, from the folder handed over until every row is in the "
        "list, median of %d):\n",
        pairs);
    std::vector<int> counts{count / 4, count / 2, count};
    std::vector<double> perFile;
    for (int n : counts) {
        const QString part = n == count ? folder : folderOf(work.path(), files, n);
        std::vector<double> times;
        for (int i = 0; i < pairs; ++i) {
            const OurRun run = runOurs(self, part, n, work.path());
            if (!run.run.ok)
                return 1;
            times.push_back(run.all);
        }
        perFile.push_back(median(times) / n * 1000);
        std::printf("  %d files listed in %.2f s, %.2f ms a file\n", n, median(times), perFile.back());
    }
    std::printf("  per-file time at %d against %d files: %.2fx (1.00 when linear)\n", count, counts.front(),
                perFile.back() / perFile.front());
    return difference < 12 && digests.size() == 1 ? 0 : 1;
}
