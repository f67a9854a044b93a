// Book scans back to back through the processing thread, as the scanner
// screen hands them over (machine type 2, 2592 x 1944 captures): the time a
// spread with the laser lines takes against one without them, and the
// program's resident memory before the scans, right after the last one and
// while the scanner stays idle (it should come back within 100 MB of the
// level before the scans within 30 s). Checks that the laser pages are the
// same for every scan, also for one made after the memory was given back.
// Usage: bench_scanmemory [scans] [rounds]   (defaults: 10 scans, 2 rounds)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include "algorithm/ialgorithmapi.h"
#include "benchhome.h"
#include "iimagetansformthread.h"
#include "lasercapturefixture.h"
#include "measuredrun.h"
#include "opencv/iopencvapi.h"

namespace {

using Clock = std::chrono::steady_clock;

long residentMb()
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return 0;
}

QImage still(const cv::Mat &bgr)
{
    return IOpencvApi::cvMat2Image(bgr).convertToFormat(QImage::Format_RGB32);
}

ScannerData bookJob(const lasercapture::Capture &capture, bool withFrames, int n)
{
    ScannerData job;
    job.scanMode = ScannerModeBook;
    job.splitPages = true;
    job.format = "jpg";
    job.stillImage = still(capture.photo);
    job.captureSize = job.stillImage.size();
    if (withFrames) {
        job.plainImage = still(capture.plain);
        job.laserImage = still(capture.laser);
    }
    job.taskId = QString("{scan %1}").arg(n);
    return job;
}

// Hands over count scans at once and waits until every one is announced;
// the seconds it took, or -1 when one failed. pages gets the paths.
double scanBackToBack(IImageTansformThread &thread, const lasercapture::Capture &capture, bool laser,
                      int count, QStringList *pages)
{
    g_laserAvailable = laser;
    int done = 0, failed = 0;
    QEventLoop loop;
    const auto image =
        QObject::connect(&thread, &IImageTansformThread::sgScannerImage, &loop,
                         [&](const QImage &, const QString &path, const QImage &, const QString &path2) {
                             *pages << path << path2;
                             if (++done + failed == count)
                                 loop.quit();
                         });
    const auto error = QObject::connect(&thread, &IImageTansformThread::sgError, &loop, [&] {
        if (done + ++failed == count)
            loop.quit();
    });
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < count; ++i)
        thread.addScannerData(bookJob(capture, laser, i));
    loop.exec();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    QObject::disconnect(image);
    QObject::disconnect(error);
    return failed == 0 ? seconds : -1;
}

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex().left(16);
}

// Waits until the pages are written (they are announced before).
bool written(const QStringList &pages)
{
    QElapsedTimer timer;
    timer.start();
    for (const QString &page : pages) {
        while (!QFile::exists(page) && timer.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        if (!QFile::exists(page))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QTemporaryDir home;
    useScratchHome(home);
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    QApplication app(argc, argv);
    useBenchSettings();
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int scans = std::max(1, app.arguments().value(1, "10").toInt());
    const int rounds = std::max(1, app.arguments().value(2, "2").toInt());
    QTemporaryDir work;
    g_photoPath = work.path() + '/';
    g_createFolderByDate = false;
    g_fileName = "img";
    g_fileNumLength = 4;
    IAlgorithmApi::cvSetMachineType(2);
    const lasercapture::Capture capture = lasercapture::render(lasercapture::scene(2));
    IImageTansformThread thread(nullptr, nullptr);

    std::printf("Book scans back to back, %d a run, %d rounds of no-laser then laser, on %d cores:\n", scans,
                rounds, usableCores());
    const long before = residentMb();
    std::printf("  resident before the scans: %ld MB\n", before);
    std::vector<double> ratios;
    QStringList laserPages;
    long afterScans = 0;
    for (int round = 0; round < rounds; ++round) {
        QStringList plainPages;
        const double plain = scanBackToBack(thread, capture, false, scans, &plainPages);
        const double laser = scanBackToBack(thread, capture, true, scans, &laserPages);
        if (plain < 0 || laser < 0) {
            std::printf("  a scan failed\n");
            return 1;
        }
        ratios.push_back(laser / plain);
        afterScans = std::max(afterScans, residentMb());
        std::printf("  round %d: no laser %.2f s (%.3f s a scan), laser %.2f s (%.3f s a scan), ratio %.2f\n",
                    round + 1, plain, plain / scans, laser, laser / scans, ratios.back());
    }
    std::printf("  median ratio laser / no laser %.2f (target at most 1.50)\n", median(ratios));
    std::printf("  resident right after the last scan: %ld MB (%+ld MB)\n", afterScans, afterScans - before);

    // Idle: the scanner screen stays open, nothing is scanned.
    const Clock::time_point idleStart = Clock::now();
    double backAt = -1;
    long lowest = afterScans;
    QEventLoop idle;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &idle, [&] {
        const double now = std::chrono::duration<double>(Clock::now() - idleStart).count();
        const long resident = residentMb();
        lowest = std::min(lowest, resident);
        if (backAt < 0 && resident - before <= 100)
            backAt = now;
        if (now >= 35)
            idle.quit();
    });
    poll.start(250);
    idle.exec();
    std::printf("  idle after the scans: lowest %ld MB (%+ld MB against before); back within 100 MB after "
                "%s (target within 30 s)\n",
                lowest, lowest - before,
                backAt < 0 ? "never" : qPrintable(QString("%1 s").arg(backAt, 0, 'f', 1)));

    // A scan after the memory went back gives the same pages.
    QStringList again;
    if (scanBackToBack(thread, capture, true, 1, &again) < 0 || !written(laserPages) || !written(again))
        return 1;
    QStringList digests;
    for (int i = 0; i < laserPages.size(); i += 2)
        digests << QString(digestOf(laserPages.at(i)) + digestOf(laserPages.at(i + 1)));
    digests << QString(digestOf(again.at(0)) + digestOf(again.at(1)));
    digests.removeDuplicates();
    std::printf("  laser pages of every scan, and of one after the idle time, the same: %s\n",
                digests.size() == 1 ? "yes" : "NO");
    return digests.size() == 1 && backAt >= 0 && backAt <= 30 ? 0 : 1;
}
