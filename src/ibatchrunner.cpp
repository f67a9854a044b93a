// The batch jobs waiting, the batch output folder, progress and stop, and
// the batch step that runs the jobs in their order.
#include "ibatchrunner.h"

#include <QCoreApplication>
#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QSet>
#include <QStandardPaths>

#include <opencv2/core.hpp>

#include <new>

#include "iglobals.h"
#include "iimagefile.h"
#include "iimagetansformthread.h"

namespace {

QString cacheFolder()
{
    // Only builds the path and creates nothing. The folder first appears when batchOutputFolder()
    // makes a batch folder inside it.
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/cache";
}

// The cache that holds every batch output folder goes as a whole; nothing
// that does not lie directly in it is ever removed here.
void removeBatchCache(const QString &folder)
{
    // canonicalFilePath() resolves links and ".." parts, so the two sides are compared as real
    // locations. It returns an empty string for a path that does not exist, and two missing
    // folders would then compare equal, hence the separate test for an empty cache. A folder
    // "cache/2024-01-05-batch3" passes, while "cache/a/b" has the parent "cache/a" and is refused.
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
    // The product is taken in 64 bits because done * 100 leaves the range of a 32-bit int from
    // 21474837 on. Page 1 of 300 gives 0 and is raised to 1, page 150 gives 50, and page 299 gives
    // 99. total must not be 0; the callers ask only while done is below total.
    return qBound(1, int(qint64(done) * 100 / total), 99);
}

} // namespace

// ---- jobs waiting --------------------------------------------------------------

bool IBatchRunner::Jobs::pending() const
{
    // Only the file lists decide, so parameters left from an earlier job do not count. A new job
    // kind has to be added here as well, or runPending() would return without running it when it
    // waits alone.
    return !filterFiles.isEmpty() || !cropFiles.isEmpty() || !rotateFiles.isEmpty() ||
           !colorFiles.isEmpty() || !formatFiles.isEmpty() || !renameFiles.isEmpty() ||
           !watermarkFiles.isEmpty() || !pdfFiles.isEmpty() || !tifFiles.isEmpty() || !ofdFiles.isEmpty() ||
           !pictureFiles.isEmpty();
}

// Rename and export jobs stay, as they have destinations of their own. Emptying the file list is
// enough to withdraw a job, so the parameters are left as they are.
void IBatchRunner::Jobs::dropPageJobs()
{
    filterFiles.clear();
    cropFiles.clear();
    rotateFiles.clear();
    colorFiles.clear();
    formatFiles.clear();
    watermarkFiles.clear();
}

// ---- setters ---------------------------------------------------------------------

IBatchRunner::IBatchRunner(QObject *parent) : QObject(parent) {}

// The callback runs before this returns, which is why the setters' lambdas may capture their
// arguments by reference. It runs with batchLock held, and that mutex is not recursive: a callback
// that called batchFolder() or pending() would deadlock. After abandon() the job is dropped
// without a message.
void IBatchRunner::storeJob(const std::function<void()> &store)
{
    QMutexLocker lock(&batchLock);
    if (!abandoned)
        store();
}

QString IBatchRunner::storePageJob(const std::function<void()> &store)
{
    // The folder is made before the lock is taken, so work on the disk does not hold up the other
    // threads here.
    const QString folder = batchOutputFolder();
    storeJob([&] {
        store();
        // Set in the same locked section as the job itself, so runPending() cannot take the job
        // without its folder.
        outputFolderPath = folder;
    });
    return folder;
}

QString IBatchRunner::batchOutputFolder()
{
    // The "%1" stays in the text as a place marker, and the loop fills it with each number in
    // turn.
    const QString base = cacheFolder() + QDate::currentDate().toString("/yyyy-MM-dd") + "-batch%1";
    for (int n = 1; n <= 99; ++n) {
        const QString folder = base.arg(n);
        if (!QFileInfo::exists(folder)) {
            // Creating the folder at once also reserves its number: with batch1 and batch2 on the
            // disk this call makes batch3, and the next call finds that taken and moves on to
            // batch4. mkpath() creates the missing parent folders too, such as the cache on first
            // use.
            QDir().mkpath(folder);
            return folder;
        }
    }
    return base.arg(99);
}

QString IBatchRunner::setFilterJob(int mode, const QList<QStringList> &pages)
{
    return storePageJob([&] {
        waiting.filterMode = mode;
        waiting.filterFiles = pages;
    });
}

QString IBatchRunner::setCropJob(int method, const QList<QList<QRect>> &margins,
                                 const QList<QStringList> &pages)
{
    return storePageJob([&] {
        waiting.cropMethod = method;
        // Indexed like the pages, first by entry and then by page within it; runPending() looks
        // the margins up by those two positions.
        waiting.cropMargins = margins;
        waiting.cropFiles = pages;
    });
}

QString IBatchRunner::setRotateJob(int mode, const QList<QStringList> &pages, int fineAngle)
{
    return storePageJob([&] {
        waiting.rotation = mode;
        waiting.fineAngle = fineAngle;
        waiting.rotateFiles = pages;
    });
}

QString IBatchRunner::setParameterJob(const QList<int> &parameters, const QList<QStringList> &pages)
{
    return storePageJob([&] {
        waiting.colorParameters = parameters;
        waiting.colorFiles = pages;
    });
}

QString IBatchRunner::setFormatJob(const QStringList &parameters, const QList<QStringList> &pages)
{
    return storePageJob([&] {
        waiting.formatParameters = parameters;
        waiting.formatFiles = pages;
    });
}

QString IBatchRunner::setRenameJob(const QStringList &parameters, const QList<QStringList> &pages)
{
    storeJob([&] {
        waiting.renameParameters = parameters;
        waiting.renameFiles = pages;
        // The copies go to a folder of the user's, so batchFolder() must no longer name the
        // results of an earlier page job.
        outputFolderPath.clear();
    });
    return QString();
}

QString IBatchRunner::setWatermarkJob(const QString &text, const QFont &font, const QColor &color,
                                      int position, const QList<QStringList> &pages)
{
    return storePageJob([&] {
        waiting.watermark.text = text;
        waiting.watermark.font = font;
        waiting.watermark.color = color;
        waiting.watermark.position = position;
        waiting.watermarkFiles = pages;
    });
}

void IBatchRunner::setPdfJob(const QString &file, const QStringList &files, int pageMode)
{
    // Exports go through storeJob() directly and leave outputFolderPath alone: they write to the
    // given destination, and batchFolder() keeps naming the last page job's results.
    storeJob([&] {
        waiting.pdfFile = file;
        waiting.pdfFiles = files;
        waiting.pdfOption = pageMode;
    });
}

void IBatchRunner::setTifJob(const QString &file, const QStringList &files, int compression)
{
    storeJob([&] {
        waiting.tifFile = file;
        waiting.tifFiles = files;
        waiting.tifOption = compression;
    });
}

void IBatchRunner::setOfdJob(const QString &file, const QStringList &files)
{
    storeJob([&] {
        waiting.ofdFile = file;
        waiting.ofdFiles = files;
    });
}

void IBatchRunner::setPictureJob(const QString &folder, const QStringList &files, const QString &format)
{
    storeJob([&] {
        waiting.pictureFolder = folder;
        waiting.pictureFiles = files;
        waiting.pictureFormat = format;
    });
}

QList<QStringList> IBatchRunner::batchOutputPaths(const QString &folder, const QList<QStringList> &entries)
{
    // Shared by all entries, because their pages land in one folder and two documents may each
    // hold a "page1.png".
    QSet<QString> used;
    QList<QStringList> planned;
    for (const QStringList &pages : entries) {
        QStringList paths;
        for (const QString &page : pages) {
            if (page.isEmpty()) {
                // The placeholder keeps positions equal to those in entries; runPageJob() reads
                // both lists with the same two indexes.
                paths << QString();
                continue;
            }
            const QString name = QFileInfo(page).fileName();
            QString path = folder + '/' + name;
            // Only the last dot separates the suffix: "scan.tar.gz" becomes "scan.tar" and ".gz",
            // so its duplicate is "scan.tar(1).gz". A name without a dot gets the number at its
            // end.
            const int dot = name.lastIndexOf('.');
            const QString stem = dot < 0 ? name : name.left(dot);
            const QString suffix = dot < 0 ? QString() : name.mid(dot);
            // Tries the plain name first, then counts up until a path is free. The numbered names
            // are checked too: "a.png", "a.png", "a(1).png" become "a.png", "a(1).png",
            // "a(1)(1).png".
            for (int n = 1; used.contains(path); ++n)
                path = folder + '/' + stem + QString("(%1)").arg(n) + suffix;
            used.insert(path);
            paths << path;
        }
        planned << paths;
    }
    return planned;
}

QString IBatchRunner::batchFolder()
{
    QMutexLocker lock(&batchLock);
    return outputFolderPath;
}

QList<QStringList> IBatchRunner::batchOutputs()
{
    // The list is replaced as a whole when a job finishes in runEntries(), so a caller sees the
    // results of one complete job and not a list that is still growing.
    QMutexLocker lock(&batchLock);
    return outputList;
}

bool IBatchRunner::pending() const
{
    // Jobs already taken by runPending() have left this list, so the answer can be false while a
    // batch is still running.
    QMutexLocker lock(&batchLock);
    return waiting.pending();
}

// ---- stop --------------------------------------------------------------------------

void IBatchRunner::stopBatchDocument()
{
    // stopFlag is false only between the start of a batch step and its end or first stop request,
    // so it also tells whether there is a job to stop. The lock is held through the whole
    // clean-up, which keeps runPending() from taking a page job whose folder is just being
    // removed.
    QMutexLocker lock(&batchLock);
    if (!stopFlag) {
        // The running job stops after its current page.
        stopFlag = true;
        return;
    }
    // Nothing runs: the results in the cache are discarded, and with them the
    // page jobs that have not begun, which would have nowhere to write.
    if (!outputFolderPath.isEmpty()) {
        removeBatchCache(outputFolderPath);
        qDebug() << "deleteParentDirectory" << outputFolderPath;
    }
    outputFolderPath.clear();
    outputList.clear();
    waiting.dropPageJobs();
}

void IBatchRunner::abandon()
{
    // The lock settles the race with the setters: a job stored just before is wiped here, and a
    // later one finds abandoned set and is not stored. The flag must be set along with the wipe,
    // or a setter could slip a job in between.
    QMutexLocker lock(&batchLock);
    abandoned = true;
    stopFlag = true;
    waiting = Jobs();
}

bool IBatchRunner::closing() const
{
    QMutexLocker lock(&batchLock);
    return abandoned;
}

bool IBatchRunner::batchStopRequested()
{
    // Polled between pieces of work on the processing thread; the lock is held just for the read,
    // so a stop request from another thread is not kept waiting by a long page.
    QMutexLocker lock(&batchLock);
    return stopFlag;
}

void IBatchRunner::stopBatch(bool writesFolder, const QString &folder)
{
    // A stopped rename job comes through here with false: its copies lie in the user's folder, and
    // neither they nor the cache are touched.
    if (!writesFolder)
        return;
    QMutexLocker lock(&batchLock);
    // Uses the folder the job was started with, since a setter may have put a newer one into
    // outputFolderPath while the job ran.
    removeBatchCache(folder);
    outputFolderPath.clear();
    outputList.clear();
    // Page jobs handed over meanwhile would write into the removed cache.
    waiting.dropPageJobs();
}

// ---- the batch step --------------------------------------------------------------

void IBatchRunner::runPending()
{
    Jobs jobs;
    QString folder;
    {
        // Only a pending job clears the stop flag: a stop request with
        // nothing running keeps its clean-up.
        QMutexLocker lock(&batchLock);
        // Checked under the lock that also covers taking the jobs, so abandon() comes either
        // before this test and nothing runs, or after stopFlag is cleared and its stop is seen by
        // the running job.
        if (abandoned || !waiting.pending())
            return;
        // The jobs are moved into a local copy and run without the lock. Setters can store the
        // next batch meanwhile, and those jobs wait for another call of runPending().
        jobs = waiting;
        waiting = Jobs();
        folder = outputFolderPath;
        stopFlag = false;
    }
    PageFormat format;
    // Parsed once for all pages. Without a format job this is true and the default format stays
    // unused; when parsing fails, the format step below reports each page instead of composing it.
    const bool formatOk = jobs.formatFiles.isEmpty() || format.parse(jobs.formatParameters);
    const QList<int> &colour = jobs.colorParameters;

    // In this order; a stopped job ends the step.
    const std::function<bool()> steps[] = {
        [&] {
            // Returns false at once when the file list is empty, so a kind that was not asked for
            // does not end the step loop. The same holds for the other page jobs.
            return runPageJob(jobs.filterFiles, folder,
                              [&](int, int, const QString &page, const QString &out, BatchReport &report) {
                                  return filterPage(jobs.filterMode, page, out, report);
                              });
        },
        [&] {
            return runPageJob(
                jobs.cropFiles, folder,
                [&](int entry, int index, const QString &page, const QString &out, BatchReport &report) {
                    // No margin record means no margins.
                    return cropPage(jobs.cropMethod, jobs.cropMargins.value(entry).value(index), page, out,
                                    report);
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
                                  // Refused page by page and not once for the job, so the report
                                  // names every page that got no result.
                                  if (!formatOk) {
                                      report.skip(page, BatchReport::NotWritten,
                                                  QCoreApplication::translate("IImageTansformThread",
                                                                              "the page format has no size"));
                                      return false;
                                  }
                                  const QImage composed = composePage(page, format);
                                  if (composed.isNull()) {
                                      report.skipUnread(page);
                                      return false;
                                  }
                                  // The page's own EXIF and profile at the format's resolution.
                                  PageMetadata kept = PageMetadata::of(page);
                                  kept.xDpi = kept.yDpi = format.dpi;
                                  return writeBatchPage(composed, page, out, kept, report);
                              });
        },
        [&] {
            if (jobs.renameFiles.isEmpty())
                return false;
            BatchReport report;
            // Counts the pages that have a path: an entry of 5 paths with 2 empty ones adds 3.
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
                                  QImage picture = readBatchPicture(page);
                                  if (picture.isNull()) {
                                      qDebug() << "batch page unreadable:" << page;
                                      report.skipUnread(page);
                                      return false;
                                  }
                                  // One size of the watermark for every format, as
                                  // the captures draw it: whatever resolution a
                                  // reader gave the picture (a BMP's), the points are
                                  // those of a picture of Qt's own (the page's
                                  // resolution is written from its file).
                                  const QImage plain(1, 1, QImage::Format_RGB32);
                                  // A size in points turns into pixels by the resolution of the
                                  // picture painted on: 12 points are 16 pixels at 96 dpi but 50
                                  // at 300 dpi. Both axes are set, or the text could be scaled
                                  // differently in width and height.
                                  picture.setDotsPerMeterX(plain.dotsPerMeterX());
                                  picture.setDotsPerMeterY(plain.dotsPerMeterY());
                                  // The page's own resolution, the configured quality.
                                  const QImage marked =
                                      IImageTansformThread::DrawWatermark(picture, jobs.watermark, 1.0);
                                  return writeBatchPage(marked, page, out, PageMetadata::of(page), report);
                              });
        },
        [&] {
            return !jobs.pictureFiles.isEmpty() &&
                   exportPictures(jobs.pictureFolder, jobs.pictureFiles, jobs.pictureFormat);
        },
    };
    for (const auto &step : steps) {
        // True means stopped; false covers both a finished job and one with nothing to do. After a
        // stop the later jobs are gone as well, since they were already taken out of waiting.
        if (step())
            break;
    }
    QMutexLocker lock(&batchLock);
    // Set after a normal end too, so that the next stopBatchDocument() finds nothing running and
    // discards the results instead of asking a job to stop.
    stopFlag = true;
}

void IBatchRunner::endBatchJob(const BatchReport &report)
{
    // The report goes first because 0 or 100 marks the end: a listener that reacts to that value
    // already has the report.
    emit sgBatchReport(report);
    emit sgScheduleValue(report.stopped || !report.outputError.isEmpty() ? 0 : 100);
}

bool IBatchRunner::runEntries(int count, const std::function<QStringList(int)> &entry, bool writesFolder,
                              const QString &folder, BatchReport &report)
{
    // Four entries give 1, 25, 50, 75 and then 100 from endBatchJob().
    emit sgScheduleValue(1);
    QList<QStringList> outputs;
    for (int i = 0; i < count; ++i) {
        outputs << entry(i);
        // The last entry's 100 comes with the end, once the results are known.
        if (i + 1 < count)
            emit sgScheduleValue(runningProgress(i + 1, count));
        // Asked after the last entry too, so a stop that arrives during it still discards the
        // job's results.
        if (batchStopRequested()) {
            stopBatch(writesFolder, folder);
            // Must be set before endBatchJob(), which chooses the final 0 by it.
            report.stopped = true;
            endBatchJob(report);
            return true;
        }
    }
    {
        // The lock ends with this block, before the signals go out: a directly connected slot may
        // call batchOutputs() or batchFolder(), which take the same lock.
        QMutexLocker lock(&batchLock);
        outputList = outputs;
    }
    endBatchJob(report);
    return false;
}

bool IBatchRunner::runPageJob(const QList<QStringList> &entries, const QString &folder, const BatchPage &page)
{
    if (entries.isEmpty())
        return false;
    // With an empty folder the planned paths would become "/page.png", at the root of the file
    // system. Returning false lets the remaining jobs of the step go on.
    if (folder.isEmpty()) {
        qDebug() << "batch job without an output folder: nothing written";
        return false;
    }
    // Planned for the whole job in advance, as a free name depends on the pages of all earlier
    // entries.
    const QList<QStringList> planned = batchOutputPaths(folder, entries);
    BatchReport report;
    for (const QStringList &entry : entries)
        report.pages += int(entry.size() - entry.count(QString()));
    // Whatever a page's work throws (OpenCV refusing a picture, no memory)
    // names the page with the reason, and the job goes on.
    const auto runPage = [&](int i, int j) {
        QString reason;
        // The order of the handlers matters: std::bad_alloc and cv::Exception both derive from
        // std::exception, and the general handler would take them if it came first. OpenCV reports
        // a failed allocation as its own exception with StsNoMem, so lack of memory is recognised
        // in two places and gets the same text.
        try {
            return page(i, j, entries.at(i).at(j), planned.at(i).at(j), report);
        } catch (const std::bad_alloc &) {
            reason = QCoreApplication::translate("IImageTansformThread", "there is not enough memory for it");
        } catch (const cv::Exception &e) {
            reason =
                e.code == cv::Error::StsNoMem
                    ? QCoreApplication::translate("IImageTansformThread", "there is not enough memory for it")
                    : QStringLiteral("OpenCV: %1").arg(QString::fromStdString(e.err));
        } catch (const std::exception &e) {
            reason = QString::fromLocal8Bit(e.what());
        }
        qDebug() << "batch page failed:" << entries.at(i).at(j) << reason;
        report.skip(entries.at(i).at(j), BatchReport::NotProcessed, reason);
        return false;
    };
    return runEntries(
        entries.size(),
        [&](int i) {
            // Holds only the paths really written, so it can be shorter than the entry and its
            // positions need not match the pages.
            QStringList written;
            const QStringList &pages = entries.at(i);
            for (int j = 0; j < pages.size(); ++j) {
                if (pages.at(j).isEmpty())
                    continue;
                // A page's result is one picture: a TIFF of more pages, or
                // of pages past a break in their chain, would lose all but
                // its first, so it is left as it is.
                const TiffPages tiff = tiffPages(pages.at(j));
                // Tested before the number of pages, because a broken chain that counts as 1 would
                // pass the next test.
                if (!tiff.complete) {
                    report.skip(pages.at(j), BatchReport::BrokenPages, QString::number(tiff.count()));
                    continue;
                }
                if (tiff.count() > 1) {
                    report.skip(pages.at(j), BatchReport::ManyPages, QString::number(tiff.count()));
                    continue;
                }
                if (runPage(i, j))
                    written << planned.at(i).at(j);
            }
            return written;
        },
        true, folder, report);
}

bool IBatchRunner::runExportPages(int count, int progressTotal, BatchReport &report,
                                  const std::function<void(int)> &page)
{
    // progressTotal may be larger than count to leave room for work after the pages: 10 pages of a
    // total of 20 end at 50. With both at 10 the last page sends no value, which leaves the end to
    // endBatchJob().
    for (int i = 0; i < count; ++i) {
        page(i);
        if (i + 1 < progressTotal)
            emit sgScheduleValue(runningProgress(i + 1, progressTotal));
        if (batchStopRequested()) {
            // Unlike runEntries(), this only marks the report and returns; cleaning up and calling
            // endBatchJob() are left to the caller.
            report.stopped = true;
            return true;
        }
    }
    return false;
}
