// Batch document jobs of the document workspace: the setters, the batch
// output folder, progress and stop, and the jobs that rewrite pages (filter,
// crop, rotation, colour parameters, page format, renaming, watermark).
#include "iimagetansformthread.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QPainter>
#include <QSet>
#include <QStandardPaths>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "iimagefile.h"
#include "opencv/iopencvapi.h"

namespace {

// The root of all batch results. batchOutputFolder() creates its folders directly below this one,
// and removeBatchCache() depends on that depth, so a change to the path or the nesting has to be
// made in both.
QString cacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/cache";
}

// The cache that holds every batch output folder goes as a whole; nothing
// that does not lie directly in it is ever removed here.
void removeBatchCache(const QString &folder)
{
    // Canonical paths resolve links and "..", so two spellings of the same directory compare
    // equal. canonicalFilePath() is empty for a path that does not exist; without the isEmpty()
    // test a missing cache and a missing parent would both be empty and count as a match. A folder
    // one level deeper, such as cache/a/b, is refused because its parent is cache/a.
    const QString parent = QFileInfo(QFileInfo(folder).absolutePath()).canonicalFilePath();
    const QString cache = QFileInfo(cacheFolder()).canonicalFilePath();
    if (cache.isEmpty() || parent != cache) {
        qDebug() << "not a batch output folder, nothing removed:" << folder;
        return;
    }
    deleteParentDirectory(folder);
}

// Progress while a job runs: never 0, which reads as a stop, and never 100,
// which reads as the end, however many pages the job has.
int runningProgress(int done, int total)
{
    // The product is taken in 64 bits so a large page count cannot overflow it. 1 of 3 gives 33, 1
    // of 250 gives 0 and is raised to 1, and 250 of 250 would be held at 99. total must not be 0;
    // the callers here only ask while done is below total.
    return qBound(1, int(qint64(done) * 100 / total), 99);
}

} // namespace

// Palettes of grey and 1-bit scans become grey, colour palettes and other
// layouts 32-bit colour.
QImage IImageTansformThread::readBatchPicture(const QString &path)
{
    // An unreadable file comes back as a null image with Format_Invalid and is passed on as it is,
    // so callers test isNull() for the failure.
    const QImage image = loadLocalImage(path);
    switch (image.format()) {
    case QImage::Format_Invalid:
    case QImage::Format_Grayscale8:
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGB888:
        return image;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
    case QImage::Format_Indexed8:
        // A palette picture with any real colour in it leaves the switch and takes the 32-bit
        // conversion at the end, where an alpha channel decides between ARGB32 and RGB32.
        if (image.allGray())
            return image.convertToFormat(QImage::Format_Grayscale8);
        break;
    case QImage::Format_Grayscale16:
        return image.convertToFormat(QImage::Format_Grayscale8);
    default:
        break;
    }
    return image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

cv::Mat IImageTansformThread::readBatchMat(const QString &path, int flags)
{
    // Qt opens the file because cv::imread takes a narrow string, which cannot carry every file
    // name on Windows. OpenCV then only sees bytes in memory.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return cv::Mat();
    const QByteArray bytes = file.readAll();
    try {
        // The Mat is just a header over the byte array, without a copy, so bytes has to outlive
        // the decoding; the const_cast is there for the constructor's signature, as imdecode only
        // reads. Data that is no picture ends as an empty Mat, whether OpenCV returns one or
        // throws.
        return cv::imdecode(cv::Mat(1, int(bytes.size()), CV_8UC1, const_cast<char *>(bytes.constData())), flags);
    } catch (const cv::Exception &) {
        return cv::Mat();
    }
}

// ---- jobs waiting --------------------------------------------------------------

bool IImageTansformThread::BatchJobs::pending() const
{
    // The file lists alone mark a job as waiting. Parameters left without files start nothing, and
    // a new kind of job has to be added here or DocumentImage() will not notice it when it waits
    // alone.
    return !filterFiles.isEmpty() || !cropFiles.isEmpty() || !rotateFiles.isEmpty() || !colorFiles.isEmpty()
           || !formatFiles.isEmpty() || !renameFiles.isEmpty() || !watermarkFiles.isEmpty() || !pdfFiles.isEmpty()
           || !tifFiles.isEmpty() || !ofdFiles.isEmpty() || !pictureFiles.isEmpty();
}

// Clears the kinds that write into the batch output folder. Renames and exports stay, because
// their targets lie outside the cache and survive its removal.
void IImageTansformThread::BatchJobs::dropPageJobs()
{
    filterFiles.clear();
    cropFiles.clear();
    rotateFiles.clear();
    colorFiles.clear();
    formatFiles.clear();
    watermarkFiles.clear();
}

// The list is read by position: width and height in millimetres, dpi, background, vertical and
// horizontal alignment, mode. value() yields an empty string past the end, so a list without a
// full size is refused, while a missing alignment or mode becomes 0. The fields are overwritten
// even when the result is false.
bool IImageTansformThread::PageFormat::parse(const QStringList &parameters)
{
    bool okWidth = false, okHeight = false, okDpi = false;
    widthMm = parameters.value(0).toDouble(&okWidth);
    heightMm = parameters.value(1).toDouble(&okHeight);
    dpi = parameters.value(2).toDouble(&okDpi);
    background = QColor(parameters.value(3));
    vertical = parameters.value(4).toInt();
    horizontal = parameters.value(5).toInt();
    mode = parameters.value(6).toInt();
    if (!okWidth || !okHeight || !okDpi || widthMm <= 0 || heightMm <= 0 || dpi <= 0) {
        qDebug() << "page format refused, no page size:" << parameters;
        return false;
    }
    return true;
}

// ---- setters ---------------------------------------------------------------------

void IImageTansformThread::storeJob(const std::function<void()> &store)
{
    bool wasActive;
    {
        // store runs with the mutex held, so it must be brief and must not call anything that
        // locks the mutex again. Reading and setting loopActive under the same lock means that of
        // two simultaneous hand-overs only one sees the loop as inactive and starts it. The start
        // itself comes after the lock is released.
        QMutexLocker lock(&mutex);
        store();
        finishWhenIdle = true;
        wasActive = loopActive;
        loopActive = true;
    }
    startIfIdle(wasActive);
}

QString IImageTansformThread::storePageJob(const std::function<void()> &store)
{
    // The folder is created before the lock is taken, which keeps disk access out of it. Its path
    // is then stored together with the job, so the batch step cannot pick up the job without its
    // folder. Page jobs taken in the same step share the folder stored last.
    const QString folder = batchOutputFolder();
    storeJob([&] {
        store();
        batchOutputFolderPath = folder;
    });
    return folder;
}

QString IImageTansformThread::batchOutputFolder()
{
    // The first free number of the day is used: with batch1 and batch2 present the result is
    // batch3. Creating the folder at once reserves the number, so the next call moves on to
    // another, and mkpath also creates the cache itself when needed.
    const QString base = cacheFolder() + QDate::currentDate().toString("/yyyy-MM-dd") + "-batch%1";
    for (int n = 1; n <= 99; ++n) {
        const QString folder = base.arg(n);
        if (!QFileInfo::exists(folder)) {
            QDir().mkpath(folder);
            return folder;
        }
    }
    return base.arg(99);
}

QString IImageTansformThread::setFilterJob(int mode, const QList<QStringList> &pages)
{
    return storePageJob([&] {
        batch.filterMode = mode;
        batch.filterFiles = pages;
    });
}

// margins runs parallel to pages, by entry and then by page. Each QRect holds four margins and not
// an area: x is the left one, y the top, width the right and height the bottom, as cropPage()
// reads them.
QString IImageTansformThread::setCropJob(int method, const QList<QList<QRect>> &margins,
                                         const QList<QStringList> &pages)
{
    return storePageJob([&] {
        batch.cropMethod = method;
        batch.cropMargins = margins;
        batch.cropFiles = pages;
    });
}

QString IImageTansformThread::setRotateJob(int mode, const QList<QStringList> &pages, int fineAngle)
{
    return storePageJob([&] {
        batch.rotation = mode;
        batch.fineAngle = fineAngle;
        batch.rotateFiles = pages;
    });
}

QString IImageTansformThread::setParameterJob(const QList<int> &parameters, const QList<QStringList> &pages)
{
    return storePageJob([&] {
        batch.colorParameters = parameters;
        batch.colorFiles = pages;
    });
}

QString IImageTansformThread::setFormatJob(const QStringList &parameters, const QList<QStringList> &pages)
{
    return storePageJob([&] {
        batch.formatParameters = parameters;
        batch.formatFiles = pages;
    });
}

// The parameters are, in order, the number pattern, the digits, the first number, the step and the
// target folder, all checked later in renameEntry(). The batch folder is cleared so batchFolder()
// does not offer an earlier job's results as those of the rename.
QString IImageTansformThread::setRenameJob(const QStringList &parameters, const QList<QStringList> &pages)
{
    storeJob([&] {
        batch.renameParameters = parameters;
        batch.renameFiles = pages;
        batchOutputFolderPath.clear();
    });
    return QString();
}

QString IImageTansformThread::setWatermarkJob(const QString &text, const QFont &font, const QColor &color,
                                              int position, const QList<QStringList> &pages)
{
    return storePageJob([&] {
        batch.watermark.text = text;
        batch.watermark.font = font;
        batch.watermark.color = color;
        batch.watermark.position = position;
        batch.watermarkFiles = pages;
    });
}

// Exports go through storeJob() directly and leave the batch output folder path alone, so the
// results of an earlier page job stay reachable, and can still be discarded, after an export.
void IImageTansformThread::setPdfJob(const QString &file, const QStringList &files, int pageMode)
{
    storeJob([&] {
        batch.pdfFile = file;
        batch.pdfFiles = files;
        batch.pdfOption = pageMode;
    });
}

void IImageTansformThread::setTifJob(const QString &file, const QStringList &files, int compression)
{
    storeJob([&] {
        batch.tifFile = file;
        batch.tifFiles = files;
        batch.tifOption = compression;
    });
}

void IImageTansformThread::setOfdJob(const QString &file, const QStringList &files)
{
    storeJob([&] {
        batch.ofdFile = file;
        batch.ofdFiles = files;
    });
}

void IImageTansformThread::setPictureJob(const QString &folder, const QStringList &files, const QString &format)
{
    storeJob([&] {
        batch.pictureFolder = folder;
        batch.pictureFiles = files;
        batch.pictureFormat = format;
    });
}

QList<QStringList> IImageTansformThread::batchOutputPaths(const QString &folder, const QList<QStringList> &entries)
{
    // One set for the whole job, since pages of different entries land in the same folder.
    // a/1.jpg, b/1.jpg and c/1.jpg become 1.jpg, 1(1).jpg and 1(2).jpg. Only names planned here
    // are compared, not files on disk.
    QSet<QString> used;
    QList<QStringList> planned;
    for (const QStringList &pages : entries) {
        QStringList paths;
        for (const QString &page : pages) {
            if (page.isEmpty()) {
                // The placeholder keeps positions aligned: runPageJob() looks up the target of
                // page j of entry i under the same two indexes.
                paths << QString();
                continue;
            }
            const QString name = QFileInfo(page).fileName();
            QString path = folder + '/' + name;
            // The split is at the last dot, so a second scan.v2.png becomes scan.v2(1).png. A name
            // without a dot gets the number at its end.
            const int dot = name.lastIndexOf('.');
            const QString stem = dot < 0 ? name : name.left(dot);
            const QString suffix = dot < 0 ? QString() : name.mid(dot);
            for (int n = 1; used.contains(path); ++n)
                path = folder + '/' + stem + QString("(%1)").arg(n) + suffix;
            used.insert(path);
            paths << path;
        }
        planned << paths;
    }
    return planned;
}

QString IImageTansformThread::batchFolder()
{
    QMutexLocker lock(&mutex);
    return batchOutputFolderPath;
}

// The list is replaced once a page or rename job has run through all its entries; while such a job
// runs, this still returns what was there before.
QList<QStringList> IImageTansformThread::batchOutputs()
{
    QMutexLocker lock(&mutex);
    return batchOutputList;
}

// ---- stop --------------------------------------------------------------------------

void IImageTansformThread::stopBatchDocument()
{
    QMutexLocker lock(&mutex);
    // DocumentImage() clears this flag when it takes jobs and sets it again after its last step.
    // False therefore means a step is at work and is to be stopped, while true leads to the
    // clean-up below.
    if (!batchStopFlag) {
        // The running job stops after its current page.
        batchStopFlag = true;
        return;
    }
    // Nothing runs: the results in the cache are discarded, and with them the
    // page jobs that have not begun, which would have nowhere to write.
    if (!batchOutputFolderPath.isEmpty()) {
        // The mutex stays held during the removal, so the batch step cannot take a waiting page
        // job while its output folder is disappearing.
        removeBatchCache(batchOutputFolderPath);
        qDebug() << "deleteParentDirectory" << batchOutputFolderPath;
    }
    batchOutputFolderPath.clear();
    batchOutputList.clear();
    batch.dropPageJobs();
}

bool IImageTansformThread::batchStopRequested()
{
    QMutexLocker lock(&mutex);
    return batchStopFlag;
}

void IImageTansformThread::stopBatch(bool writesFolder, const QString &folder)
{
    // A rename job passes false: the copies it has made lie in the user's folder and stay there
    // when it is stopped.
    if (!writesFolder)
        return;
    QMutexLocker lock(&mutex);
    removeBatchCache(folder);
    batchOutputFolderPath.clear();
    batchOutputList.clear();
    // Page jobs handed over meanwhile would write into the removed cache.
    batch.dropPageJobs();
}

// ---- the batch step --------------------------------------------------------------

void IImageTansformThread::DocumentImage()
{
    // Takes all waiting jobs in one go and runs them from this local copy without the mutex. The
    // setters can store new jobs in batch meanwhile; those wait for the next call and cannot
    // change the parameters of a job in progress.
    BatchJobs jobs;
    QString folder;
    {
        // Only a pending job clears the stop flag: a stop request with
        // nothing running keeps its clean-up.
        QMutexLocker lock(&mutex);
        if (!batch.pending())
            return;
        jobs = batch;
        batch = BatchJobs();
        folder = batchOutputFolderPath;
        batchStopFlag = false;
    }
    PageFormat format;
    // Parsed once for the whole job. A refused format does not drop the job: each page is then
    // listed in the report with the reason, so the user sees why nothing was written.
    const bool formatOk = jobs.formatFiles.isEmpty() || format.parse(jobs.formatParameters);
    const QList<int> &colour = jobs.colorParameters;

    // In this order; a stopped job ends the step.
    const std::function<bool()> steps[] = {
        [&] {
            return runPageJob(jobs.filterFiles, folder,
                              [&](int, int, const QString &page, const QString &out, BatchReport &report) {
                                  return filterPage(jobs.filterMode, page, out, report);
                              });
        },
        [&] {
            return runPageJob(jobs.cropFiles, folder, [&](int entry, int index, const QString &page,
                                                            const QString &out, BatchReport &report) {
                // No margin record means no margins.
                return cropPage(jobs.cropMethod, jobs.cropMargins.value(entry).value(index), page, out, report);
            });
        },
        [&] {
            return runPageJob(jobs.rotateFiles, folder,
                              [&](int, int, const QString &page, const QString &out, BatchReport &report) {
                                  return rotatePage(jobs.rotation, jobs.fineAngle, page, out, report);
                              });
        },
        [&] {
            return runPageJob(jobs.colorFiles, folder,
                              [&](int, int, const QString &page, const QString &out, BatchReport &report) {
                                  return adjustPage(colour, page, out, report);
                              });
        },
        [&] {
            return runPageJob(jobs.formatFiles, folder,
                              [&](int, int, const QString &page, const QString &out, BatchReport &report) {
                                  if (!formatOk) {
                                      report.skip(page, BatchReport::NotWritten,
                                                  tr("the page format has no size"));
                                      return false;
                                  }
                                  const QImage composed = composePage(page, format);
                                  if (composed.isNull()) {
                                      report.skipUnread(page);
                                      return false;
                                  }
                                  return writeBatchPage(composed, page, out, report);
                              });
        },
        [&] {
            if (jobs.renameFiles.isEmpty())
                return false;
            // The total counts real pages only; an entry with one page and an empty second place
            // adds 1.
            BatchReport report;
            for (const QStringList &entry : jobs.renameFiles)
                report.pages += int(entry.size() - entry.count(QString()));
            return runEntries(
                jobs.renameFiles.size(),
                [&](int i) { return renameEntry(jobs.renameParameters, i, jobs.renameFiles.at(i), report); },
                false, QString(), report);
        },
        [&] { return !jobs.pdfFiles.isEmpty() && exportPdf(jobs.pdfFile, jobs.pdfFiles, jobs.pdfOption); },
        [&] { return !jobs.tifFiles.isEmpty() && exportTif(jobs.tifFile, jobs.tifFiles, jobs.tifOption); },
        [&] { return !jobs.ofdFiles.isEmpty() && exportOfd(jobs.ofdFile, jobs.ofdFiles); },
        [&] {
            return runPageJob(jobs.watermarkFiles, folder,
                              [&](int, int, const QString &page, const QString &out, BatchReport &report) {
                                  const QImage picture = readBatchPicture(page);
                                  if (picture.isNull()) {
                                      qDebug() << "batch page unreadable:" << page;
                                      report.skipUnread(page);
                                      return false;
                                  }
                                  // The page's own resolution, the configured quality.
                                  return writeBatchPage(DrawWatermark(picture, jobs.watermark, 1.0), page, out,
                                                        report);
                              });
        },
        [&] {
            return !jobs.pictureFiles.isEmpty()
                   && exportPictures(jobs.pictureFolder, jobs.pictureFiles, jobs.pictureFormat);
        },
    };
    // A step returns true only when its job was stopped, and an absent job returns false and lets
    // the next kind run. After a stop the remaining jobs are dropped together with the local copy.
    for (const auto &step : steps) {
        if (step())
            break;
    }
    QMutexLocker lock(&mutex);
    // Set after a normal end as well: it marks the batch step as idle, which is how
    // stopBatchDocument() tells a clean-up from a stop.
    batchStopFlag = true;
}

void IImageTansformThread::endBatchJob(const BatchReport &report)
{
    // The report goes out first so a receiver has it when the final progress value arrives.
    // Skipped pages alone still end at 100; only a stop or an output error gives 0.
    emit sgBatchReport(report);
    emit sgScheduleValue(report.stopped || !report.outputError.isEmpty() ? 0 : 100);
}

// Common frame of the page jobs and the rename job: entry(i) does the work of one entry and
// returns the paths it wrote. Three entries announce 1, 33, 66 and then 100. The return value is
// true only for a stopped job, which DocumentImage() takes as the end of its step.
bool IImageTansformThread::runEntries(int count, const std::function<QStringList(int)> &entry, bool writesFolder,
                                      const QString &folder, BatchReport &report)
{
    emit sgScheduleValue(1);
    QList<QStringList> outputs;
    for (int i = 0; i < count; ++i) {
        // Appended even when empty, so that position i of the outputs belongs to entry i.
        outputs << entry(i);
        // The last entry's 100 comes with the end, once the results are known.
        if (i + 1 < count)
            emit sgScheduleValue(runningProgress(i + 1, count));
        // Asked after the last entry too, so a stop requested during the final page still counts
        // and its results are discarded. The clean-up comes before the signals, so receivers no
        // longer find the old folder.
        if (batchStopRequested()) {
            stopBatch(writesFolder, folder);
            report.stopped = true;
            endBatchJob(report);
            return true;
        }
    }
    {
        // The outputs are stored before the end is announced, so whoever reacts to 100 can fetch
        // them with batchOutputs(). The lock is released before the signals, because a directly
        // connected slot calling that method would otherwise wait for itself.
        QMutexLocker lock(&mutex);
        batchOutputList = outputs;
    }
    endBatchJob(report);
    return false;
}

bool IImageTansformThread::runPageJob(const QList<QStringList> &entries, const QString &folder,
                                      const BatchPage &page)
{
    if (entries.isEmpty())
        return false;
    if (folder.isEmpty()) {
        qDebug() << "batch job without an output folder: nothing written";
        return false;
    }
    // All names are fixed before the first page is written, so a page that fails does not shift
    // the names of the later ones.
    const QList<QStringList> planned = batchOutputPaths(folder, entries);
    BatchReport report;
    for (const QStringList &entry : entries)
        report.pages += int(entry.size() - entry.count(QString()));
    return runEntries(
        entries.size(),
        [&](int i) {
            QStringList written;
            const QStringList &pages = entries.at(i);
            for (int j = 0; j < pages.size(); ++j) {
                if (pages.at(j).isEmpty())
                    continue;
                // Only pages that were really written are listed. The page function returns false
                // after a failure and has put the reason into the report itself.
                if (page(i, j, pages.at(j), planned.at(i).at(j), report))
                    written << planned.at(i).at(j);
            }
            return written;
        },
        true, folder, report);
}

// Page loop for the exports. It only marks the report as stopped; cleaning up and calling
// endBatchJob() remain with the caller. progressTotal may exceed count to leave room for closing
// work: 4 pages of a total of 5 end at 80.
bool IImageTansformThread::runExportPages(int count, int progressTotal, BatchReport &report,
                                          const std::function<void(int)> &page)
{
    for (int i = 0; i < count; ++i) {
        page(i);
        if (i + 1 < progressTotal)
            emit sgScheduleValue(runningProgress(i + 1, progressTotal));
        if (batchStopRequested()) {
            report.stopped = true;
            return true;
        }
    }
    return false;
}

// ---- page jobs -----------------------------------------------------------------

cv::Mat IImageTansformThread::readColourPage(const QString &path, BatchReport &report)
{
    // IMREAD_COLOR gives three 8-bit BGR channels whatever the file holds, so grey pages and pages
    // with transparency reach the colour operations in one layout. A failure is entered in the
    // report here, and callers just return false without reporting it again.
    const cv::Mat page = readBatchMat(path, cv::IMREAD_COLOR);
    if (page.empty()) {
        qDebug() << "batch page unreadable:" << path;
        report.skipUnread(path);
    }
    return page;
}

// page is the source and serves only to name the page in the report; output is where the result
// goes. The writer's own error text becomes the reason shown for the skipped page.
bool IImageTansformThread::writeBatchPage(const cv::Mat &image, const QString &page, const QString &output,
                                          BatchReport &report)
{
    QString error;
    if (writeImageFile(image, output, &error))
        return true;
    report.skip(page, BatchReport::NotWritten, error);
    return false;
}

bool IImageTansformThread::writeBatchPage(const QImage &image, const QString &page, const QString &output,
                                          BatchReport &report)
{
    QString error;
    if (saveImageFile(image, output, &error))
        return true;
    report.skip(page, BatchReport::NotWritten, error);
    return false;
}

bool IImageTansformThread::filterPage(int mode, const QString &page, const QString &output, BatchReport &report)
{
    cv::Mat image = readColourPage(page, report);
    if (image.empty())
        return false;
    // The result is ignored on purpose of the flow: with an unknown mode the page is written
    // unchanged, so the output folder still holds a file for it.
    filterMat(image, mode);
    return writeBatchPage(image, page, output, report);
}

// Mode 0 counts as known and leaves the page as it is; false comes only from a mode not listed.
// The filters return a new picture that is assigned through the reference, so the caller's Mat
// changes.
bool IImageTansformThread::filterMat(cv::Mat &image, int mode)
{
    switch (mode) {
    case 0: return true;
    case 1: image = IAlgorithmApi::cvImagePatternBlackWhite(image); return true;
    case 2: image = IOpencvApi::cvGray(image); return true;
    case 3: image = IAlgorithmApi::cvImagePatternSeal(image); return true;
    case 4: image = IAlgorithmApi::cvImagePatternIDcardBG(image); return true;
    default: return false;
    }
}

bool IImageTansformThread::cropPage(int method, const QRect &margins, const QString &page, const QString &output,
                                    BatchReport &report)
{
    QImage picture = readBatchPicture(page);
    if (picture.isNull()) {
        qDebug() << "batch page unreadable:" << page;
        report.skipUnread(page);
        return false;
    }
    // Margins 10, 20, 30, 40 on a page of 1000 x 800 keep the area at (10, 20) with 960 x 740
    // pixels. An empty record keeps the whole page. Margins that meet or overlap give a width or
    // height of 0 or less.
    const QRect kept(margins.x(), margins.y(), picture.width() - margins.x() - margins.width(),
                     picture.height() - margins.y() - margins.height());
    // Method 0 keeps the page size and paints the margins white; with nothing kept, the region
    // outside is the whole page. Method 1 cuts the page down. Any other method writes it
    // uncropped. The painter lives only in this block, so it has let go of the picture before the
    // conversion below.
    if (method == 0) {
        QPainter painter(&picture);
        const QRegion outside = QRegion(picture.rect()).subtracted(QRegion(kept));
        for (const QRect &r : outside)
            painter.fillRect(r, Qt::white);
    } else if (method == 1) {
        // An area without width or height cannot be copied into a usable picture, so a small white
        // page takes its place and the entry still gets its file.
        if (kept.width() > 0 && kept.height() > 0) {
            picture = picture.copy(kept);
        } else {
            picture = QImage(100, 100, QImage::Format_RGB32);
            picture.fill(Qt::white);
        }
    }
    return writeBatchPage(IOpencvApi::cvImage2Mat(picture), page, output, report);
}

// Modes 1, 2 and 3 add 90, 270 and 180 degrees to the fine angle and turn once: mode 2 with a fine
// angle of 5 turns by 275. One turn instead of two avoids resampling the page twice. Other unknown
// modes write the page unturned.
bool IImageTansformThread::rotatePage(int mode, int fineAngle, const QString &page, const QString &output,
                                      BatchReport &report)
{
    cv::Mat image = readColourPage(page, report);
    if (image.empty())
        return false;
    switch (mode) {
    case 0:
        if (fineAngle != 0)
            image = rotateMat(image, fineAngle);
        break;
    case 1: image = rotateMat(image, fineAngle + 90); break;
    case 2: image = rotateMat(image, fineAngle + 270); break;
    case 3: image = rotateMat(image, fineAngle + 180); break;
    case 4:
    case 5:
        if (fineAngle != 0)
            image = rotateMat(image, fineAngle);
        // Flip code 0 swaps top and bottom, 1 swaps left and right. The fine turn comes first;
        // mirroring before it would make the page lean the other way.
        cv::flip(image, image, mode == 4 ? 0 : 1);
        break;
    default: break;
    }
    return writeBatchPage(image, page, output, report);
}

bool IImageTansformThread::adjustPage(const QList<int> &parameters, const QString &page, const QString &output,
                                      BatchReport &report)
{
    cv::Mat image = readColourPage(page, report);
    if (image.empty())
        return false;
    return writeBatchPage(adjustMat(image, parameters), page, output, report);
}

cv::Mat IImageTansformThread::adjustMat(cv::Mat image, const QList<int> &parameters)
{
    // value() gives 0 for a missing entry, so a short list simply leaves out the later
    // adjustments.
    const int exposure = parameters.value(0), hue = parameters.value(1), saturation = parameters.value(2);
    const int contrast = parameters.value(3), sharpness = parameters.value(4);
    // Exposure and contrast share one call, which takes contrast first. The steps run as
    // brightness and contrast, then sharpness, then hue and saturation, and this order affects the
    // result. With [0, 0, 0, 20, 0] only this first step runs.
    if (exposure != 0 || contrast != 0)
        image = IOpencvApi::cvBrightnessContrast(image, contrast, exposure);
    if (sharpness != 0)
        image = IOpencvApi::cvSharpen(image, sharpness);
    if (hue != 0 || saturation != 0)
        image = IOpencvApi::cvHueSaturationLightness(image, hue, saturation, 0);
    return image;
}

QStringList IImageTansformThread::renameEntry(const QStringList &parameters, int index, const QStringList &pages,
                                             BatchReport &report)
{
    bool okDigits = false, okFirst = false, okStep = false;
    const int digits = parameters.value(1).toInt(&okDigits);
    const int first = parameters.value(2).toInt(&okFirst);
    const int step = parameters.value(3).toInt(&okStep);
    const QString folder = parameters.value(4);
    // The first page must be present, since the new extension is taken from it; an entry with only
    // a second page is refused. Each real page of a refused entry goes into the report.
    if (!okDigits || !okFirst || !okStep || folder.isEmpty() || pages.value(0).isEmpty()) {
        qDebug() << "rename refused:" << parameters << pages;
        for (const QString &page : pages) {
            if (!page.isEmpty())
                report.skip(page, BatchReport::NotCopied, tr("the naming rule is incomplete"));
        }
        return QStringList();
    }
    // The number follows the entry's position, not the count of successful copies: first 10 and
    // step 5 give the third entry (index 2) the number 20, even if an earlier entry failed.
    const QString base = formatFileNumber(parameters.value(0), first + index * step, digits);
    const QString name = pages.first().mid(pages.first().lastIndexOf('/') + 1);
    const QString extension = name.mid(name.lastIndexOf('.') + 1);
    const auto copy = [&](const QString &source, const QString &suffix) {
        const QString target = folder + '/' + base + suffix + '.' + extension;
        // Nothing is overwritten: a taken name fails the copy.
        QFile file(source);
        // QFile::copy() refuses an existing target. The tests after a failure go from the specific
        // to the general: source gone, target taken, then the system's own message.
        if (!file.copy(target)) {
            qDebug() << "rename copy error:" << source << target;
            if (!file.exists())
                report.skip(source, BatchReport::Missing);
            else if (QFileInfo::exists(target))
                report.skip(source, BatchReport::NotCopied,
                            tr("%1 already exists").arg(QDir::toNativeSeparators(target)));
            else
                report.skip(source, BatchReport::NotCopied, file.errorString());
            return QString();
        }
        return target;
    };
    QStringList written;
    // In a spread the first page is the left one and the second the right. Both share one number
    // and differ by suffix, and the result lists the left page first although the right one is
    // copied first.
    if (pages.size() > 1 && !pages.at(1).isEmpty()) {
        const QString right = copy(pages.at(1), "-r");
        const QString left = copy(pages.at(0), "-l");
        written << left << right;
    } else {
        written << copy(pages.at(0), QString());
    }
    // Failed copies came back as empty strings and are removed here, so a spread with one failure
    // yields a single path.
    written.removeAll(QString());
    return written;
}

QImage IImageTansformThread::composePage(const QString &path)
{
    QStringList parameters;
    {
        QMutexLocker lock(&mutex);
        // Only the parameters are copied under the lock; reading and scaling the page happen after
        // it. Once DocumentImage() has taken the job, these parameters are empty, parse() refuses
        // them and the result is a null image.
        parameters = batch.formatParameters;
    }
    PageFormat format;
    return format.parse(parameters) ? composePage(path, format) : QImage();
}

QImage IImageTansformThread::composePage(const QString &path, const PageFormat &format)
{
    const QImage source = readBatchPicture(path);
    if (source.isNull()) {
        qDebug() << "batch page unreadable:" << path;
        return QImage();
    }
    // Millimetres become pixels through 25.4 mm per inch, with fractions cut off: 210 x 297 mm at
    // 300 dpi gives 2480 x 3507. RGB888 has no alpha, so transparent parts of the source show the
    // background colour.
    QImage page(int(format.widthMm * format.dpi / 25.4), int(format.heightMm * format.dpi / 25.4),
                QImage::Format_RGB888);
    // A null image results when the memory cannot be had, and also when a tiny size is cut to 0
    // pixels.
    if (page.isNull()) {
        qDebug() << "page format too large:" << page.width() << page.height();
        return QImage();
    }
    page.fill(format.background);
    // QImage stores its resolution in dots per metre: 300 dpi becomes 11811. This lets the written
    // page keep its physical size.
    page.setDotsPerMeterX(int(format.dpi / 0.0254));
    page.setDotsPerMeterY(int(format.dpi / 0.0254));

    // For a 1000 x 500 source on a 2000 x 2000 page, mode 0 keeps 1000 x 500 because it only
    // shrinks, mode 1 enlarges to 2000 x 1000, and mode 2 stretches to the full page. Any other
    // mode keeps the source size, and what overhangs the page is clipped.
    QSize target = source.size();
    switch (format.mode) {
    case 0:
        if (source.width() > page.width() || source.height() > page.height())
            target = source.size().scaled(page.size(), Qt::KeepAspectRatio);
        break;
    case 1: target = source.size().scaled(page.size(), Qt::KeepAspectRatio); break;
    case 2: target = page.size(); break;
    default: break;
    }
    // 1 centres, 2 aligns to the right or bottom edge, and anything else to the left or top. A
    // target 1000 wide on a page of 2480 starts at 740, 1480 or 0.
    const int x = format.horizontal == 1 ? (page.width() - target.width()) / 2
                  : format.horizontal == 2 ? page.width() - target.width()
                                           : 0;
    const int y = format.vertical == 1 ? (page.height() - target.height()) / 2
                  : format.vertical == 2 ? page.height() - target.height()
                                         : 0;
    QPainter painter(&page);
    painter.drawImage(QRect(QPoint(x, y), target), source);
    painter.end();
    return page;
}
