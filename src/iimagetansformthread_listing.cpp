// The document workspace's page listing: the photo folder (today's
// sub-folder with folders by date), imported files copied into it, and the
// captures a camera screen hands over, each page or -l/-r pair announced
// with its thumbnail.
#include "iimagetansformthread.h"

#include <algorithm>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QMutexLocker>

#include "iglobals.h"
#include "iimagefile.h"
#include "filenametext.h"
#include "picturefault.h"
#include "workahead.h"
#include "workerthreads.h"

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

// The picture files of a folder (anything but a folder whose name matches the
// picture filters), in name order. Read with readdir rather than QDir, which
// leaves out names that are not valid text in the system's encoding (a
// Latin-1 "caf\xe9.jpg" on a UTF-8 system): those are listed too, their
// stray bytes escaped (fileNameText), so two of them never look alike.
QStringList imageEntries(const QString &folder)
{
    const QByteArray native = QFile::encodeName(folder);
    DIR *dir = ::opendir(native.constData());
    if (!dir)
        return {};
    const QStringList filters = getImageFilters();
    QStringList names;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        const QString name = fileNameText(raw);
        if (!QDir::match(filters, name))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
            struct stat status;
            isFolder = ::stat((native + '/' + raw).constData(), &status) == 0 && S_ISDIR(status.st_mode);
        }
        if (isFolder)
            continue;
        names << name;
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

// One row of a listing: a page, or a left page with its right page (next),
// with the pictures read for their thumbnails or the reasons they were not.
struct ListingRow
{
    QString path;
    QString next;
    QImage picture;
    QImage picture2;
    QString failure;
    QString failure2;
};

void decodeRow(ListingRow &row)
{
    const QSize box = row.next.isEmpty() ? thumbnailBox() : QSize(side() / 2 * 2, side());
    const auto read = [&](const QString &path, QString *failure) {
        return loadLocalImage(path, box, Qt::KeepAspectRatio, failure);
    };
    row.picture = read(row.path, &row.failure);
    if (!row.next.isEmpty())
        row.picture2 = read(row.next, &row.failure2);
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
    // The settings only for a folder to list or files to import.
    bool settingsUsed = false;
    {
        QMutexLocker lock(&mutex);
        settingsUsed = !documentFolder.isEmpty() || !importedFiles.isEmpty();
    }
    const JobSettings settings = settingsUsed ? JobSettings::current() : JobSettings();
    listDocumentFolder(settings) && listListingFolder() && copyImportedFiles(settings) && listCaptures();
}

bool IImageTansformThread::listDocumentFolder(const JobSettings &settings)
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
    const bool byDate = settings.createFolderByDate;
    QString today;
    if (byDate && QDir(folder).exists()) {
        const QString date = QDate::currentDate().toString("yyyy-MM-dd");
        for (const QString &sub : QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (aborting())
                return false;
            if (sub == date && !imageEntries(QDir(folder).filePath(sub)).isEmpty())
                today = QDir(folder).filePath(sub);
        }
    }
    QMutexLocker lock(&mutex);
    if (!byDate)
        listingFolder = folder;
    else if (!today.isEmpty())
        listingFolder = today;
    // A folder handed over meanwhile is listed in the next cycle.
    if (documentFolder == folder)
        documentFolder.clear();
    return true;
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
    std::vector<ListingRow> rows;
    for (int i = 0; i < files.size(); ++i) {
        ListingRow row;
        row.path = files.at(i).absoluteFilePath();
        const QString next = i + 1 < files.size() ? files.at(i + 1).absoluteFilePath() : QString();
        if (isPairOf(row.path, next)) {
            row.next = next;
            ++i;
        }
        rows.push_back(row);
    }
    bool captured;
    {
        // Cleared also when the folder has vanished, so the loop can end.
        QMutexLocker lock(&mutex);
        if (listingFolder == folder)
            listingFolder.clear();
        listingRunning = true;
    }
    // The rows' pictures read ahead of this thread on as many threads as
    // the process has cores, taken in the folder's order; at most a few rows
    // a thread wait read, so the memory stays the same however long the
    // folder is. Without a thread to be had, each row is read when it is
    // taken.
    const int readers = int(std::min<size_t>(size_t(usableCores()), rows.size()));
    WorkAhead reader(int(rows.size()), readers, 4 * readers, [this, &rows](int i) {
        const PictureReadStop stop(&listingReadsStopped);
        decodeRow(rows[size_t(i)]);
    });
    for (size_t i = 0; i < rows.size(); ++i) {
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
        reader.take(int(i));
        // A read the close stopped is not a page to announce.
        if (aborting())
            return false;
        ListingRow &row = rows[i];
        if (row.next.isEmpty()) {
            const QImage thumbnail =
                row.picture.isNull() ? unreadableThumbnail(thumbnailBox(), row.failure) : row.picture;
            announceDocumentImage(thumbnail, row.path, QImage(), QString());
        } else {
            const QPair<QImage, QImage> pair =
                pairThumbnails(row.picture, row.failure, row.picture2, row.failure2, side() / 2, side());
            announceDocumentImage(pair.first, row.path, pair.second, row.next);
        }
        row.picture = row.picture2 = QImage();
    }
    QMutexLocker lock(&mutex);
    listingRunning = false;
    return true;
}

bool IImageTansformThread::copyImportedFiles(const JobSettings &settings)
{
    QStringList files;
    {
        QMutexLocker lock(&mutex);
        files = importedFiles;
        importedFiles.clear();
    }
    if (files.isEmpty())
        return true;
    const QString folder = settings.photoDir();
    QDir().mkpath(folder);
    const PictureReadStop stop(&listingReadsStopped);
    for (const QString &file : files) {
        if (aborting())
            return false;
        const QFileInfo source(file);
        QString target = QDir(folder).filePath(source.fileName());
        // A second a.jpg becomes a1.jpg, a third a2.jpg; the whole name up
        // to the suffix is kept ("scan 15.11.2026").
        const QString base = source.completeBaseName();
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
