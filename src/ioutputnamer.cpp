#include "ioutputnamer.h"

#include <system_error>

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// Where a name goes, as the settings say; read under the settings lock.
struct Place
{
    int retake = 0;
    QString retakePath;
    QString folder;
};

Place placeLocked(bool video)
{
    Place place;
    if (g_documentScan && (g_documentScanType == RetakeReplace || g_documentScanType == RetakeAdd)) {
        place.retake = g_documentScanType;
        place.retakePath = g_documentScanPath;
        return place;
    }
    place.folder = withSeparator(video ? g_videoPath : g_photoPath);
    if (g_createFolderByDate)
        place.folder += QDate::currentDate().toString("yyyy-MM-dd") + '/';
    return place;
}

} // namespace

IOutputNamer::~IOutputNamer()
{
    {
        std::lock_guard<std::mutex> lock(storeLock);
        stopping = true;
    }
    storeAsked.notify_all();
    if (storer.joinable())
        storer.join();
}

quint64 IOutputNamer::requestStore()
{
    std::unique_lock<std::mutex> lock(storeLock);
    const quint64 store = ++storesAsked;
    if (!storer.joinable()) {
        try {
            storer = std::thread([this] { storeCounters(); });
        } catch (const std::system_error &e) {
            // The page still waits for its counter: it is stored here.
            qCritical() << "the counter's worker cannot start:" << e.what() << "- stored at once";
            lock.unlock();
            storeNow(store);
            return store;
        }
    }
    lock.unlock();
    storeAsked.notify_all();
    return store;
}

void IOutputNamer::storeCounters()
{
    std::unique_lock<std::mutex> lock(storeLock);
    for (;;) {
        // What is asked for is stored before the worker stops.
        storeAsked.wait(lock, [this] { return storesDone != storesAsked || stopping; });
        if (storesDone == storesAsked)
            return;
        const quint64 store = storesAsked;
        lock.unlock();
        storeNow(store);
        lock.lock();
    }
}

void IOutputNamer::storeNow(quint64 store)
{
    // One store at a time, each covering every change asked for before it:
    // the counter is read after them, and a later value is never
    // overwritten by an earlier one.
    static std::mutex writing;
    std::lock_guard<std::mutex> serial(writing);
    {
        std::lock_guard<std::mutex> lock(storeLock);
        if (storesDone >= store)
            return;
        store = storesAsked;
    }
    const int counter = lockedSetting(g_fileCurrentNum);
    const bool ok = IConfigureService::instance()->storeValue("file/current_num", counter);
    {
        std::lock_guard<std::mutex> lock(storeLock);
        if (store > storesDone) {
            storesDone = store;
            lastStoreOk = ok;
        }
    }
    storeDone.notify_all();
}

bool IOutputNamer::waitForStore(quint64 store)
{
    if (store == 0)
        return true;
    std::unique_lock<std::mutex> lock(storeLock);
    storeDone.wait(lock, [this, store] { return storesDone >= store; });
    return lastStoreOk;
}

bool IOutputNamer::counterStored(const QString &path, QString *error)
{
    quint64 store = 0;
    {
        std::lock_guard<std::mutex> lock(namerLock);
        store = counterStores.take(path);
    }
    if (waitForStore(store))
        return true;
    if (error)
        *error = QCoreApplication::translate("IImageTansformThread",
                                             "the file number cannot be stored in the settings file");
    return false;
}

bool IOutputNamer::reserve(const QString &path)
{
    std::lock_guard<std::mutex> lock(namerLock);
    if (reservedPaths.contains(path))
        return false;
    reservedPaths.insert(path, QThread::currentThread());
    return true;
}

QString IOutputNamer::claimPath(const QString &folder, const QString &stem, const QString &format)
{
    // Count on as far as needed: an existing file is never the next name.
    for (int i = 0;; ++i) {
        const QString path =
            i == 0 ? folder + stem + '.' + format : folder + stem + QString("(%1).").arg(i) + format;
        {
            std::lock_guard<std::mutex> lock(namerLock);
            if (reservedPaths.contains(path))
                continue;
        }
        if (!QFileInfo::exists(path) && reserve(path))
            return path;
    }
}

QString IOutputNamer::nextOutputPath(const QString &format, const QString &suffix, bool video,
                                     int *counterAfter)
{
    if (counterAfter)
        *counterAfter = -1;
    Place place;
    QString name;
    int after = -1;
    for (;;) {
        // Counter names handed out before the folder is looked at.
        quint64 namedBefore = 0;
        {
            std::lock_guard<std::mutex> lock(namerLock);
            namedBefore = counterNames;
        }
        {
            std::lock_guard<std::mutex> settings(g_settingsLock);
            place = placeLocked(video);
        }
        if (place.retake == RetakeReplace) {
            std::lock_guard<std::mutex> lock(namerLock);
            reservedPaths.insert(place.retakePath, QThread::currentThread());
            return place.retakePath;
        }
        if (place.retake == RetakeAdd) {
            // Named after the target's file name up to its first dot; the
            // target goes only once the new page is written.
            const QFileInfo target(place.retakePath);
            const QString folder = withSeparator(target.path());
            const QString stem = target.fileName().section('.', 0, 0) + suffix;
            QString path = folder + stem + '.' + format;
            if (path != place.retakePath || !reserve(path))
                path = claimPath(folder, stem, format);
            std::lock_guard<std::mutex> lock(namerLock);
            retakeTargets.insert(path, place.retakePath);
            return path;
        }

        // Looked at and made outside every lock.
        const bool folderExists = QDir(place.folder).exists();
        if (!folderExists)
            QDir().mkpath(place.folder);

        std::lock_guard<std::mutex> lock(namerLock);
        std::lock_guard<std::mutex> settings(g_settingsLock);
        // Changed meanwhile: the folder now set is looked at instead.
        const Place now = placeLocked(video);
        if (now.retake != 0 || now.folder != place.folder)
            continue;
        // A new folder numbers from the first number again, unless the
        // counter has named in it since the look: the look is stale then,
        // and a restart would hand out its numbers again.
        const quint64 namedHere = counterFolders.value(place.folder);
        if (!folderExists && namedHere <= namedBefore)
            g_fileCurrentNum = g_fileNum;
        counterFolders.insert(place.folder, ++counterNames);
        name = formatFileNumber(g_fileName, g_fileCurrentNum, g_fileNumLength);
        g_fileCurrentNum += g_fileNumOffset;
        after = g_fileCurrentNum;
        break;
    }
    // The counter reaches the file while the page is made; the page waits
    // for it (counterStored).
    const quint64 store = requestStore();
    const QString path = claimPath(place.folder, name + suffix, format);
    {
        std::lock_guard<std::mutex> lock(namerLock);
        counterStores.insert(path, store);
        // The counter's last name, unless a later name came meanwhile.
        std::lock_guard<std::mutex> settings(g_settingsLock);
        if (g_fileCurrentNum == after) {
            lastCounterPath = path;
            lastCounterAfter = after;
        }
    }
    if (counterAfter)
        *counterAfter = after;
    return path;
}

QString IOutputNamer::rightPagePath(const QString &leftPath, const QString &format)
{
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
    bool replacing = false;
    {
        std::lock_guard<std::mutex> settings(g_settingsLock);
        replacing = g_documentScan && g_documentScanType == RetakeReplace;
    }
    if (replacing && pairSuffix) {
        // Replacing a pair replaces its right page too.
        const QString path = folder + stem + '.' + extension;
        std::lock_guard<std::mutex> lock(namerLock);
        reservedPaths.insert(path, QThread::currentThread());
        return path;
    }
    return claimPath(folder, stem, extension);
}

bool IOutputNamer::stepBackLocked(int counterAfter)
{
    if (counterAfter < 0 || g_fileCurrentNum != counterAfter)
        return false;
    g_fileCurrentNum -= g_fileNumOffset;
    lastCounterPath.clear();
    lastCounterAfter = -1;
    return true;
}

void IOutputNamer::stepBackOutputNumber(const QString &path)
{
    bool stepped = false;
    {
        std::lock_guard<std::mutex> lock(namerLock);
        // Only the counter's last name, and only while the counter stands
        // where that name left it: after a later name (another job, the
        // settings) the number would be handed out twice.
        if (!path.isEmpty() && path == lastCounterPath) {
            std::lock_guard<std::mutex> settings(g_settingsLock);
            stepped = stepBackLocked(lastCounterAfter);
        }
        reservedPaths.remove(path);
        retakeTargets.remove(path);
        counterStores.remove(path);
    }
    // No page waits for a number given back: it is stored before this returns.
    if (stepped)
        waitForStore(requestStore());
}

void IOutputNamer::giveBackNumber(int counterAfter)
{
    // Only while no later name was handed out; otherwise the next capture
    // would be named after an existing file.
    bool stepped = false;
    {
        std::lock_guard<std::mutex> lock(namerLock);
        std::lock_guard<std::mutex> settings(g_settingsLock);
        stepped = stepBackLocked(counterAfter);
    }
    if (stepped)
        waitForStore(requestStore());
}

void IOutputNamer::releaseOutputPaths()
{
    std::lock_guard<std::mutex> lock(namerLock);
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
        std::lock_guard<std::mutex> lock(namerLock);
        replaced = retakeTargets.take(path);
    }
    if (!replaced.isEmpty() && replaced != path)
        QFile::remove(replaced);
}

void IOutputNamer::pageFailed(const QString &path)
{
    std::lock_guard<std::mutex> lock(namerLock);
    counterStores.remove(path);
}
