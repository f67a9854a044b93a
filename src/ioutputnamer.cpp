#include "ioutputnamer.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QThread>

#include "iglobals.h"
#include "isettingslock.h"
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

IOutputNamer::IOutputNamer() : namingLock(g_settingsLock) {}

IOutputNamer::~IOutputNamer()
{
    {
        QMutexLocker lock(&storeLock);
        stopping = true;
        storeAsked.wakeAll();
    }
    if (storer.joinable())
        storer.join();
}

quint64 IOutputNamer::storeCounterLocked()
{
    QMutexLocker lock(&storeLock);
    if (!storer.joinable())
        storer = std::thread([this] { storeCounters(); });
    storeAsked.wakeAll();
    return ++storesAsked;
}

void IOutputNamer::storeCounters()
{
    QMutexLocker lock(&storeLock);
    for (;;) {
        // What is asked for is stored before the worker stops.
        while (storesDone == storesAsked && !stopping)
            storeAsked.wait(&storeLock);
        if (storesDone == storesAsked)
            return;
        // One store covers every change asked for so far: the counter is
        // read after them.
        const quint64 store = storesAsked;
        lock.unlock();
        int counter = 0;
        {
            std::lock_guard<std::mutex> naming(namingLock);
            counter = g_fileCurrentNum;
        }
        const bool ok = IConfigureService::instance()->storeValue("file/current_num", counter);
        lock.relock();
        storesDone = store;
        lastStoreOk = ok;
        storeDone.wakeAll();
    }
}

bool IOutputNamer::waitForStore(quint64 store)
{
    if (store == 0)
        return true;
    QMutexLocker lock(&storeLock);
    while (storesDone < store)
        storeDone.wait(&storeLock);
    return lastStoreOk;
}

bool IOutputNamer::counterStored(const QString &path, QString *error)
{
    quint64 store = 0;
    {
        std::unique_lock<std::mutex> lock(namingLock);
        store = counterStores.take(path);
    }
    if (waitForStore(store))
        return true;
    if (error)
        *error = QCoreApplication::translate("IImageTansformThread",
                                             "the file number cannot be stored in the settings file");
    return false;
}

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
    std::unique_lock<std::mutex> lock(namingLock);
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
    // The counter reaches the file while the page is made; the page waits
    // for it (counterStored).
    g_fileCurrentNum += g_fileNumOffset;
    const quint64 store = storeCounterLocked();
    if (counterAfter)
        *counterAfter = g_fileCurrentNum;
    lastCounterPath = claimPathLocked(folder, name + suffix, format);
    lastCounterAfter = g_fileCurrentNum;
    counterStores.insert(lastCounterPath, store);
    return lastCounterPath;
}

QString IOutputNamer::rightPagePath(const QString &leftPath, const QString &format)
{
    std::unique_lock<std::mutex> lock(namingLock);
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

quint64 IOutputNamer::stepBackLocked()
{
    g_fileCurrentNum -= g_fileNumOffset;
    lastCounterPath.clear();
    lastCounterAfter = -1;
    return storeCounterLocked();
}

void IOutputNamer::stepBackOutputNumber(const QString &path)
{
    std::unique_lock<std::mutex> lock(namingLock);
    // Only the counter's last name, and only while the counter stands where
    // that name left it: after a later name (another job, the settings) the
    // number would be handed out twice.
    quint64 store = 0;
    if (!path.isEmpty() && path == lastCounterPath && g_fileCurrentNum == lastCounterAfter)
        store = stepBackLocked();
    reservedPaths.remove(path);
    retakeTargets.remove(path);
    counterStores.remove(path);
    // No page waits for a number given back: it is stored before this returns.
    lock.unlock();
    waitForStore(store);
}

void IOutputNamer::giveBackNumber(int counterAfter)
{
    // Only while no later name was handed out; otherwise the next capture
    // would be named after an existing file.
    std::unique_lock<std::mutex> lock(namingLock);
    quint64 store = 0;
    if (counterAfter >= 0 && g_fileCurrentNum == counterAfter)
        store = stepBackLocked();
    lock.unlock();
    waitForStore(store);
}

void IOutputNamer::releaseOutputPaths()
{
    std::unique_lock<std::mutex> lock(namingLock);
    QThread *const self = QThread::currentThread();
    for (auto it = reservedPaths.begin(); it != reservedPaths.end();) {
        if (it.value() == self) {
            retakeTargets.remove(it.key());
            counterStores.remove(it.key());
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
        std::unique_lock<std::mutex> lock(namingLock);
        replaced = retakeTargets.take(path);
    }
    if (!replaced.isEmpty() && replaced != path)
        QFile::remove(replaced);
}

void IOutputNamer::pageFailed(const QString &path)
{
    std::unique_lock<std::mutex> lock(namingLock);
    counterStores.remove(path);
}
