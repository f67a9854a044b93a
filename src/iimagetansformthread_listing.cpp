// The document workspace's page listing: the photo folder (today's
// sub-folder with folders by date), imported files copied into it, and the
// captures a camera screen hands over, each page or -l/-r pair announced
// with its thumbnail.
#include "iimagetansformthread.h"

#include <algorithm>

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QMutexLocker>

#include "iglobals.h"
#include "iimagefile.h"

namespace {

int side()
{
    return thumbnailBox().width();
}

// The right page of a left page's path: the last "-l" of its file name
// becomes "-r"; empty when the name has none.
QString rightPageOf(const QString &leftPath)
{
    const int slash = leftPath.lastIndexOf('/');
    const int at = leftPath.lastIndexOf("-l");
    if (at < 0 || at < slash)
        return QString();
    return leftPath.left(at) + "-r" + leftPath.mid(at + 2);
}

bool isPairOf(const QString &leftPath, const QString &next)
{
    return !next.isEmpty() && QFileInfo(leftPath).fileName().contains("-l") && next == rightPageOf(leftPath);
}

QStringList imageEntries(const QString &folder)
{
    return QDir(folder).entryList(getImageFilters(), QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// ---- hand-overs ----------------------------------------------------------------

void IImageTansformThread::setDocumentFolder(const QString &folder)
{
    storeJob([&] { documentFolder = folder; });
}

void IImageTansformThread::setDocumentImages(const QStringList &files)
{
    storeJob([&] { importedFiles = files; });
}

void IImageTansformThread::setCaptureImages(const QStringList &paths, const QList<QImage> &thumbnails)
{
    // Hand-overs add up: two quick screen switches, or a page that arrives
    // after its screen was left, never replace pages not yet listed.
    storeJob([&] {
        if (captureThumbnails.isEmpty())
            capturePaths.clear();
        for (int i = 0; i < paths.size(); ++i) {
            capturePaths.append(paths.at(i));
            captureThumbnails.append(thumbnails.value(i));
        }
    });
}

// ---- the listing step ------------------------------------------------------------

void IImageTansformThread::dropListingLocked()
{
    documentFolder.clear();
    listingFolder.clear();
    importedFiles.clear();
    captureThumbnails.clear();
}

bool IImageTansformThread::aborting()
{
    QMutexLocker lock(&mutex);
    return abortRequested;
}

void IImageTansformThread::LoadDocumentImages()
{
    listDocumentFolder() && listListingFolder() && copyImportedFiles() && listCaptures();
}

bool IImageTansformThread::listDocumentFolder()
{
    QString folder;
    {
        QMutexLocker lock(&mutex);
        folder = documentFolder;
    }
    if (folder.isEmpty())
        return true;
    // Delivered in order with the announcements: whatever an earlier listing
    // still had on its way to the list is cleared before this one's pages.
    {
        std::lock_guard<std::mutex> lock(listedLock);
        listedPages.clear();
        listedReset = true;
    }
    emit sgDocumentListReset();
    emit sgDocumentPagesListed();
    QString today;
    if (g_createFolderByDate && QDir(folder).exists()) {
        const QString date = QDate::currentDate().toString("yyyy-MM-dd");
        for (const QString &sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (aborting())
                return false;
            if (sub == date && !imageEntries(QDir(folder).filePath(sub)).isEmpty())
                today = QDir(folder).filePath(sub);
        }
    }
    QMutexLocker lock(&mutex);
    if (!g_createFolderByDate)
        listingFolder = folder;
    else if (!today.isEmpty())
        listingFolder = today;
    // A folder handed over meanwhile is listed in the next cycle.
    if (documentFolder == folder)
        documentFolder.clear();
    return true;
}

void IImageTansformThread::announcePage(const QString &path, const QString &next, bool *paired)
{
    *paired = isPairOf(path, next);
    if (*paired) {
        const QPair<QImage, QImage> pair = loadImagePair(path, next, side() / 2, side());
        announceDocumentImage(pair.first, path, pair.second, next);
    } else {
        announceDocumentImage(loadThumbnail(path, thumbnailBox()), path, QImage(), QString());
    }
}

void IImageTansformThread::announceDocumentImage(const QImage &image, const QString &path,
                                                 const QImage &image2, const QString &path2)
{
    // Deep copies: nothing the queue holds is shared with this thread.
    const auto own = [](const QString &text) { return QString(text.constData(), text.size()); };
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(listedLock);
        first = listedPages.isEmpty();
        listedPages.append({image.copy(), own(path), image2.copy(), own(path2)});
    }
    if (first)
        emit sgDocumentPagesListed();
    emit sgDocumentImage(image, path, image2, path2);
}

QList<IImageTansformThread::ListedPage> IImageTansformThread::takeListedPages(bool *reset)
{
    std::lock_guard<std::mutex> lock(listedLock);
    *reset = listedReset;
    listedReset = false;
    QList<ListedPage> pages;
    pages.swap(listedPages);
    return pages;
}

bool IImageTansformThread::listListingFolder()
{
    QString folder;
    {
        QMutexLocker lock(&mutex);
        folder = listingFolder;
    }
    if (folder.isEmpty())
        return true;
    QFileInfoList files;
    for (const QString &name : imageEntries(folder))
        files << QFileInfo(QDir(folder).filePath(name));
    // (The comparison is not a strict order for every mix of names; a stable
    // sort stays safe with it.)
    std::stable_sort(files.begin(), files.end(), compareImageFileNames);
    bool captured;
    {
        // Cleared also when the folder has vanished, so the loop can end.
        QMutexLocker lock(&mutex);
        if (listingFolder == folder)
            listingFolder.clear();
        listingRunning = true;
    }
    for (int i = 0; i < files.size(); ++i) {
        if (aborting())
            return false;
        {
            QMutexLocker lock(&mutex);
            captured = capturedWhileListing;
        }
        if (captured) {
            // Captures are not held up by a long listing.
            ScannerImage();
            DoccameraImage();
            VisualizerImage();
        }
        const QString path = files.at(i).absoluteFilePath();
        const QString next = i + 1 < files.size() ? files.at(i + 1).absoluteFilePath() : QString();
        bool paired = false;
        announcePage(path, next, &paired);
        if (paired)
            ++i;
    }
    QMutexLocker lock(&mutex);
    listingRunning = false;
    return true;
}

bool IImageTansformThread::copyImportedFiles()
{
    QStringList files;
    {
        QMutexLocker lock(&mutex);
        files = importedFiles;
        importedFiles.clear();
    }
    if (files.isEmpty())
        return true;
    const QString folder = getPhotoDir();
    QDir().mkpath(folder);
    for (const QString &file : files) {
        if (aborting())
            return false;
        const QFileInfo source(file);
        QString target = QDir(folder).filePath(source.fileName());
        // A second a.jpg becomes a1.jpg, a third a2.jpg.
        const QString base = source.fileName().section('.', 0, 0);
        const QString suffix = source.fileName().contains('.') ? '.' + source.suffix() : QString();
        for (int n = 1; QFileInfo::exists(target); ++n)
            target = QDir(folder).filePath(base + QString::number(n) + suffix);
        if (QFile::copy(file, target)) {
            announceDocumentImage(loadThumbnail(target, thumbnailBox()), target, QImage(), QString());
        } else {
            qDebug() << QStringLiteral("拷贝失败:") << file;
            announceDocumentImage(loadThumbnail(file, thumbnailBox()), file, QImage(), QString());
        }
    }
    return true;
}

bool IImageTansformThread::listCaptures()
{
    QStringList paths;
    QList<QImage> thumbnails;
    {
        QMutexLocker lock(&mutex);
        if (captureThumbnails.isEmpty())
            return true;
        paths = capturePaths;
        thumbnails = captureThumbnails;
        captureThumbnails.clear();
    }
    for (int i = 0; i < thumbnails.size(); ++i) {
        if (aborting())
            return false;
        const QString path = paths.value(i);
        const QString next = paths.value(i + 1);
        if (i + 1 < thumbnails.size() && isPairOf(path, next)) {
            announceDocumentImage(thumbnails.at(i), path, thumbnails.at(i + 1), next);
            ++i;
        } else {
            announceDocumentImage(thumbnails.at(i), path, QImage(), QString());
        }
    }
    return true;
}
