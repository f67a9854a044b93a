#ifndef IBATCHRUNNER_H
#define IBATCHRUNNER_H

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

#include <opencv2/core.hpp>

#include "batchreport.h"
#include "watermarkdata.h"

struct PageMetadata;

// The batch document jobs of the document workspace, run by the processing
// thread: the jobs waiting, the batch output folder, progress and stop, the
// jobs that rewrite pages and the exports. Its setters and stop may be called
// from any thread; runPending runs on the processing thread.
class IBatchRunner : public QObject
{
    Q_OBJECT
public:
    explicit IBatchRunner(QObject *parent = nullptr);

    // A page job writes each page's result into a new batch output folder,
    // which the setter returns; a new job of a kind replaces a pending one.
    QString setFilterJob(int mode, const QList<QStringList> &pages);
    QString setCropJob(int method, const QList<QList<QRect>> &margins, const QList<QStringList> &pages);
    QString setRotateJob(int mode, const QList<QStringList> &pages, int fineAngle);
    QString setParameterJob(const QList<int> &parameters, const QList<QStringList> &pages);
    QString setFormatJob(const QStringList &parameters, const QList<QStringList> &pages);
    // Copies the pages under new names into a folder of the user's; no
    // batch output folder.
    QString setRenameJob(const QStringList &parameters, const QList<QStringList> &pages);
    QString setWatermarkJob(const QString &text, const QFont &font, const QColor &color, int position,
                            const QList<QStringList> &pages);
    void setPdfJob(const QString &file, const QStringList &files, int pageMode);
    void setTifJob(const QString &file, const QStringList &files, int compression);
    void setOfdJob(const QString &file, const QStringList &files);
    void setPictureJob(const QString &folder, const QStringList &files, const QString &format);
    // Stops the running batch job after its current page; with none running,
    // discards the batch results in the cache and the page jobs not begun.
    void stopBatchDocument();
    // The program is closing: the running job stops after its current page
    // and commits nothing (an earlier document stays), the jobs waiting are
    // dropped, and none is taken any more.
    void abandon();
    // The current batch output folder; empty after a rename job or a stop.
    QString batchFolder();
    // Per entry of the last page job, in entry order, the paths it wrote.
    QList<QStringList> batchOutputs();
    // A job waits.
    bool pending() const;
    // Runs the waiting jobs in their order; a stopped job ends the step.
    void runPending();

    // Where a page job writes each page of entries into folder, by position
    // ("" for an empty page): the page's file name, a later page of the same
    // name in the job "(n)" before the suffix.
    static QList<QStringList> batchOutputPaths(const QString &folder, const QList<QStringList> &entries);
    // A new, empty folder for the results of a page job:
    // <data>/cache/yyyy-MM-dd-batchN, N from 1 to 99.
    static QString batchOutputFolder();
    // A page on the unified page format of the pending format job.
    QImage composePage(const QString &path);
    // A page read by Qt in a layout the conversions and the painter take.
    static QImage readBatchPicture(const QString &path);
    // A page read by OpenCV from the file's bytes (any file name works).
    static cv::Mat readBatchMat(const QString &path, int flags);
    // A page as the colour operations take it: 8-bit BGR, transparency laid
    // on white (colourMat). With known, the page's check is made already.
    static cv::Mat readColourMat(const QString &path, const PictureCheck *known = nullptr);
    // The colour filter of a page (1 black and white, 2 grey, 3 seal, 4 card
    // background); false, and the page unchanged, for any other mode.
    static bool filterMat(cv::Mat &image, int mode);
    // The colour parameters [exposure, hue, saturation, contrast, sharpness]
    // applied in that order, each step only when its values are not 0.
    static cv::Mat adjustMat(cv::Mat image, const QList<int> &parameters);

signals:
    // Progress of the running job: 1 at its start, between 1 and 99 while it
    // runs, then 100 at its end, or 0 when it was stopped or wrote no
    // document.
    void sgScheduleValue(int percent);
    // What the job did, just before its last progress value.
    void sgBatchReport(const BatchReport &report);

private:
    // Every batch job kind: its parameters and its files; a kind is pending
    // while it has files.
    struct Jobs
    {
        int filterMode = 0;
        QList<QStringList> filterFiles;
        int cropMethod = 0;
        QList<QList<QRect>> cropMargins;
        QList<QStringList> cropFiles;
        int rotation = 0;
        int fineAngle = 0;
        QList<QStringList> rotateFiles;
        QList<int> colorParameters;
        QList<QStringList> colorFiles;
        QStringList formatParameters;
        QList<QStringList> formatFiles;
        QStringList renameParameters;
        QList<QStringList> renameFiles;
        WatermarkData watermark;
        QList<QStringList> watermarkFiles;
        QString pdfFile;
        QStringList pdfFiles;
        int pdfOption = 0;
        QString tifFile;
        QStringList tifFiles;
        int tifOption = 0;
        QString ofdFile;
        QStringList ofdFiles;
        QString pictureFolder;
        QString pictureFormat;
        QStringList pictureFiles;

        bool pending() const;
        // The jobs that write into the batch output folder.
        void dropPageJobs();
    };
    // The unified page format's parameters, checked.
    struct PageFormat
    {
        double widthMm = 0, heightMm = 0, dpi = 0;
        QColor background;
        int vertical = 0, horizontal = 0, mode = 0;
        // False with a log line when a number is no positive number.
        bool parse(const QStringList &parameters);
    };
    // Stores a job under the lock.
    void storeJob(const std::function<void()> &store);
    // The same for a page job with a new batch output folder, returned.
    QString storePageJob(const std::function<void()> &store);
    bool batchStopRequested();
    // The program is closing (abandon): nothing cut short is committed.
    bool closing() const;
    // Runs the entries of a page job with its progress and ends the job with
    // its report; true when stopped.
    bool runEntries(int count, const std::function<QStringList(int)> &entry, bool writesFolder,
                    const QString &folder, BatchReport &report);
    // page (entry index, page index, page path, output path, report): true
    // when written, else the reason is in the report.
    using BatchPage = std::function<bool(int, int, const QString &, const QString &, BatchReport &)>;
    bool runPageJob(const QList<QStringList> &entries, const QString &folder, const BatchPage &page);
    // The pages of an export in order: page(i) adds page i to the output or
    // notes in the report why not; progress is the share of progressTotal.
    // True when stopped.
    bool runExportPages(int count, int progressTotal, BatchReport &report,
                        const std::function<void(int)> &page);
    // The report, then the job's last progress value (100, or 0 when it was
    // stopped or its document not written).
    void endBatchJob(const BatchReport &report);
    // The page with its channels and depth as stored; an unreadable page is
    // noted in the report.
    static cv::Mat readPage(const QString &path, BatchReport &report);
    // The same as colour (readColourMat).
    static cv::Mat readColourPage(const QString &path, BatchReport &report);
    // Written keeping what the page's file held beside its pixels (kept:
    // writeImageFile), or the reason noted in the report for the page.
    static bool writeBatchPage(const cv::Mat &image, const QString &page, const QString &output,
                               const PageMetadata &kept, BatchReport &report);
    static bool writeBatchPage(const QImage &image, const QString &page, const QString &output,
                               const PageMetadata &kept, BatchReport &report);
    // A job that changes nothing leaves the page's file as it is: no result
    // is written for it (false), and it is named only where it does not
    // read as a picture.
    static bool leaveUnchanged(const QString &page, BatchReport &report);
    // The clean-up of a stopped job.
    void stopBatch(bool writesFolder, const QString &folder);
    bool filterPage(int mode, const QString &page, const QString &output, BatchReport &report);
    bool cropPage(int method, const QRect &margins, const QString &page, const QString &output,
                  BatchReport &report);
    bool rotatePage(int mode, int fineAngle, const QString &page, const QString &output, BatchReport &report);
    bool adjustPage(const QList<int> &parameters, const QString &page, const QString &output,
                    BatchReport &report);
    QStringList renameEntry(const QStringList &parameters, int index, const QStringList &pages,
                            BatchReport &report);
    static QImage composePage(const QString &path, const PageFormat &format);
    bool exportPdf(const QString &file, const QStringList &files, int pageMode);
    bool exportTif(const QString &file, const QStringList &files, int compression);
    bool exportOfd(const QString &file, const QStringList &files);
    bool exportPictures(const QString &folder, const QStringList &files, const QString &format);

    mutable QMutex batchLock;
    // Jobs waiting for the batch step; the stop flag is set whenever no
    // batch step runs.
    Jobs waiting;
    bool stopFlag = true;
    bool abandoned = false;
    QString outputFolderPath;
    QList<QStringList> outputList;
};

#endif // IBATCHRUNNER_H
