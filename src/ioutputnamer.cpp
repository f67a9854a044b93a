#include "ioutputnamer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>

#include "iglobals.h"
#include "service/iconfigureservice.h"

namespace {

// Replace the page a retake names (1), or add pages named after it (2).
constexpr int RetakeReplace = 1;
constexpr int RetakeAdd = 2;

QString withSeparator(const QString &folder)
{
    return folder.endsWith('/') ? folder : folder + '/';
}

} // namespace

QString IOutputNamer::claimPathLocked(const QString &folder, const QString &stem, const QString &format)
{
    const auto taken = [this](const QString &path) {
        return reservedPaths.contains(path) || QFileInfo::exists(path);
    };
    QString path = folder + stem + '.' + format;
    // Count on as far as needed: an existing file is never the next name.
    for (int i = 1; taken(path); ++i)
        path = folder + stem + QString("(%1).").arg(i) + format;
    reservedPaths.insert(path, QThread::currentThread());
    return path;
}

QString IOutputNamer::nextOutputPath(const QString &format, const QString &suffix, bool video,
                                     int *counterAfter)
{
    QMutexLocker lock(&namingLock);
    if (counterAfter)
        *counterAfter = -1;
    if (g_documentScan && g_documentScanType == RetakeReplace) {
        reservedPaths.insert(g_documentScanPath, QThread::currentThread());
        return g_documentScanPath;
    }
    if (g_documentScan && g_documentScanType == RetakeAdd) {
        // Named after the target's file name up to its first dot; the target
        // goes only once the new page is written.
        const QFileInfo target(g_documentScanPath);
        const QString folder = withSeparator(target.path());
        const QString stem = target.fileName().section('.', 0, 0) + suffix;
        QString path = folder + stem + '.' + format;
        if (path != g_documentScanPath || reservedPaths.contains(path))
            path = claimPathLocked(folder, stem, format);
        else
            reservedPaths.insert(path, QThread::currentThread());
        retakeTargets.insert(path, g_documentScanPath);
        return path;
    }

    QString folder = withSeparator(video ? g_videoPath : g_photoPath);
    if (g_createFolderByDate)
        folder += QDate::currentDate().toString("yyyy-MM-dd") + '/';
    if (!QDir(folder).exists()) {
        QDir().mkpath(folder);
        g_fileCurrentNum = g_fileNum;
    }
    const QString name = formatFileNumber(g_fileName, g_fileCurrentNum, g_fileNumLength);
    IConfigureService::instance()->setFileCurrentNum(g_fileCurrentNum + g_fileNumOffset);
    if (counterAfter)
        *counterAfter = g_fileCurrentNum;
    lastCounterPath = claimPathLocked(folder, name + suffix, format);
    lastCounterAfter = g_fileCurrentNum;
    return lastCounterPath;
}

QString IOutputNamer::rightPagePath(const QString &leftPath, const QString &format)
{
    QMutexLocker lock(&namingLock);
    const QFileInfo left(leftPath);
    const QString folder = withSeparator(left.path());
    QString stem = left.fileName();
    QString extension = format;
    const int dot = stem.lastIndexOf('.');
    if (dot >= 0) {
        extension = stem.mid(dot + 1);
        stem.truncate(dot);
    }
    // Only the page suffix changes: a "(n)" added for a collision goes, an
    // "-l" earlier in the name stays.
    stem.remove(QRegularExpression("\\(\\d+\\)$"));
    const bool pairSuffix = stem.endsWith("-l");
    stem = pairSuffix ? stem.left(stem.size() - 2) + "-r" : stem + "-r";
    if (g_documentScan && g_documentScanType == RetakeReplace && pairSuffix) {
        // Replacing a pair replaces its right page too.
        const QString path = folder + stem + '.' + extension;
        reservedPaths.insert(path, QThread::currentThread());
        return path;
    }
    return claimPathLocked(folder, stem, extension);
}

void IOutputNamer::stepBackLocked()
{
    IConfigureService::instance()->setFileCurrentNum(g_fileCurrentNum - g_fileNumOffset);
    lastCounterPath.clear();
    lastCounterAfter = -1;
}

void IOutputNamer::stepBackOutputNumber(const QString &path)
{
    QMutexLocker lock(&namingLock);
    // Only the counter's last name, and only while the counter stands where
    // that name left it: after a later name (another job, the settings) the
    // number would be handed out twice.
    if (!path.isEmpty() && path == lastCounterPath && g_fileCurrentNum == lastCounterAfter)
        stepBackLocked();
    reservedPaths.remove(path);
    retakeTargets.remove(path);
}

void IOutputNamer::giveBackNumber(int counterAfter)
{
    // Only while no later name was handed out; otherwise the next capture
    // would be named after an existing file.
    QMutexLocker lock(&namingLock);
    if (counterAfter >= 0 && g_fileCurrentNum == counterAfter)
        stepBackLocked();
}

void IOutputNamer::releaseOutputPaths()
{
    QMutexLocker lock(&namingLock);
    QThread *const self = QThread::currentThread();
    for (auto it = reservedPaths.begin(); it != reservedPaths.end();) {
        if (it.value() == self) {
            retakeTargets.remove(it.key());
            it = reservedPaths.erase(it);
        } else {
            ++it;
        }
    }
}

void IOutputNamer::pageWritten(const QString &path)
{
    QString replaced;
    {
        QMutexLocker lock(&namingLock);
        failingOutputFolder.clear();
        replaced = retakeTargets.take(path);
    }
    if (!replaced.isEmpty() && replaced != path)
        QFile::remove(replaced);
}

bool IOutputNamer::pageFailed(const QString &path)
{
    const QString folder = QFileInfo(path).absolutePath();
    QMutexLocker lock(&namingLock);
    const bool first = failingOutputFolder != folder;
    failingOutputFolder = folder;
    return first;
}
