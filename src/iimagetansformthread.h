#ifndef IIMAGETANSFORMTHREAD_H
#define IIMAGETANSFORMTHREAD_H

#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <opencv2/core.hpp>

#include "autoedgedata.h"
#include "batchreport.h"
#include "ibatchrunner.h"
#include "ioutputnamer.h"
#include "iscanmodes.h"
#include "jobsettings.h"
#include "watermarkdata.h"

class IApplication;

// What the scanner and the document-scan screen hand over for a capture.
struct ScanData
{
    int colorMode = 0;
    int scanMode = 0;
    bool removeBlankPage = false;
    int trim = 0;
    bool splitPages = false;
    bool fingerCots = false;
    bool oldBook = false;
    int cardSide = -1;
    QImage laserImage;
    QImage plainImage;
    QImage stillImage;
    QString folder;
    QString format;
    QSize captureSize;
    double scaleX = 1.0;
    double scaleY = 1.0;
    QString taskId;
    WatermarkData watermark;
    QList<AutoEdgeData> edges;
};

// Job of the scanner screen, and every book job.
struct ScannerData : ScanData
{
    quint8 certificatesMerge = 0;
};

// Job of the document-scan screen.
struct DocscanData : ScanData
{
    DocscanData() { splitPages = true; }

    bool holeFill = false;
    bool blackBorderRemoval = false;
    int cardMergeDirection = 1;

    // The book job of this capture, as the book task takes it.
    ScannerData toScannerData() const;
};

// Job of the document-camera screen.
struct DoccameraData
{
    int colorMode = 0;
    int cropMode = 0;
    bool blackBorderRemoval = false;
    bool removeBackground = false;
    bool readBarcode = false;
    bool readIdCard = false;
    QImage image;
    QImage overlayImage;
    QString format;
    double scaleX = 1.0;
    double scaleY = 1.0;
    int rotation = 0;
    QSize captureSize;
    int cardSide = -1;
    QPolygonF area;
    QList<AutoEdgeData> edges;
    WatermarkData watermark;
    bool multiTarget = false;
    // The resolution offered to the user and the size the camera captures
    // at, as they were when the job was handed over on the document-camera
    // screen (set by addDoccameraData; empty on another screen).
    QSize offeredSize;
    QSize cameraSize;
};

// Job of the visualizer screen.
struct VisualizerData
{
    VisualizerData() { edge.angle = -1.0; }

    int colorMode = 0;
    QImage image;
    QImage overlayImage;
    double scaleX = 0.0;
    double scaleY = 0.0;
    int rotation = 0;
    bool save = true;
    QString format;
    QRect cropRect{0, 0, 0, 0};
    WatermarkData watermark;
    AutoEdgeData edge;
};

// The processing thread. The screens hand it jobs; it runs one job of each
// kind per cycle and answers through queued signals. Book jobs run as one
// task on a thread of its own (not Qt's global pool, which loses a task it
// cannot start a thread for and then never lets the program end). It starts
// on the first hand-over and ends once it is asked to finish and nothing is
// left to do. Where the system gives no thread, the work is done on the
// thread at hand instead: the book task's on the loop's, the loop's cycles
// between the window's events.
//
// Every page is written completely (through a temporary file) before it is
// announced; a page that cannot be made or written is reported by sgError
// with its job's task id. No OpenCV error leaves a job: each job catches its
// own and reports it.
class IImageTansformThread : public QThread
{
    Q_OBJECT
public:
    // NotSaved: the page was made but could not be written; sgOutputFailed
    // came first with the folder and the reason.
    enum ErrorCode : int { ProcessFailed = 0, NoImage = 1, CardFirstSide = 2, NotSaved = 3 };
    Q_ENUM(ErrorCode)

    IImageTansformThread(IApplication *application, QObject *parent);
    ~IImageTansformThread() override;

    void addVisualizerData(const VisualizerData &data);
    void addDoccameraData(const DoccameraData &data);
    void addScannerData(const ScannerData &data);
    void addDocscanData(const DocscanData &data);

    // ---- document listing -----------------------------------------------------
    // The photo folder to list (today's sub-folder with folders by date).
    void setDocumentFolder(const QString &folder);
    // Files to copy into the photo folder under free names and list.
    void setDocumentImages(const QStringList &files);
    // A camera screen's captures with their thumbnails, listed as they are.
    void setCaptureImages(const QStringList &paths, const QList<QImage> &thumbnails);
    // A page or spread of a listing, as the workspace's list takes it.
    struct ListedPage
    {
        QImage image;
        QString path;
        QImage image2;
        QString path2;
    };
    // The pages listed since the last call, in order, and whether a new
    // listing began meanwhile (the list is emptied before they go in).
    QList<ListedPage> takeListedPages(bool *reset);

    // ---- batch document jobs ------------------------------------------------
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
    // The current batch output folder; empty after a rename job or a stop.
    QString batchFolder();
    // Per entry of the last page job, in entry order, the paths it wrote.
    QList<QStringList> batchOutputs();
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
    // A page as the colour operations take it, transparency laid on white.
    static cv::Mat readColourMat(const QString &path);
    // The colour filter of a page (1 black and white, 2 grey, 3 seal, 4 card
    // background); false, and the page unchanged, for any other mode.
    static bool filterMat(cv::Mat &image, int mode);
    // The colour parameters [exposure, hue, saturation, contrast, sharpness]
    // applied in that order, each step only when its values are not 0.
    static cv::Mat adjustMat(cv::Mat image, const QList<int> &parameters);

    // A book job runs or book jobs wait.
    bool isBusy();
    // Drops the waiting book jobs; a running one finishes.
    void clearScannerBookDatas();
    // Lets a running thread end once it is idle.
    void requestStop();

    // ---- output naming and writing ------------------------------------------
    // The next output path: the photo (or video) folder, by date when set,
    // prefix, counter, suffix ("", "-l", "-r") and format. A name that exists,
    // or was handed out and is not yet written, is never given again.
    // counterAfter receives the counter as this name left it (-1 when the
    // name did not come from the counter).
    QString nextOutputPath(const QString &format, QString suffix, const bool &video,
                           int *counterAfter = nullptr);
    // The number behind path is handed out again (several pages of one
    // capture numbered from the capture's own number, a page thrown away),
    // provided path was the counter's last name and the counter has not moved
    // since; otherwise only path's reservation goes.
    void stepBackOutputNumber(const QString &path);
    // Frees the names the calling thread took and did not write; the GUI
    // thread's own writers call it after their write.
    void releaseOutputPaths();
    // Waits until the counter that named path is stored: a page goes under
    // its name only after that. False when it could not be stored.
    bool outputCounterStored(const QString &path);
    // Colour treatment and card sides of a scanner page, then SaveMat.
    void SaveScannerMat(int colorMode, WatermarkData watermark, const QString &path, cv::Mat image,
                        int cardSide, QString taskId);
    // Watermarks, writes and announces one page; false when it was not written.
    bool SaveMat(cv::Mat image, const QString &path, WatermarkData watermark, QString taskId);
    static QImage DrawWatermark(QImage image, WatermarkData watermark, double scale);
    static cv::Mat DrawWatermarkMat(cv::Mat image, WatermarkData watermark, double scale);

    // ---- crop steps ----------------------------------------------------------
    // The perspective-corrected quadrilateral; empty on failure.
    static cv::Mat TrapezoidalTrim(cv::Mat image, AutoEdgeData edge, double scaleX, double scaleY);
    // The straightened rectangle of a border; empty when it does not lie in
    // the picture.
    static cv::Mat BorderTrim(cv::Mat image, AutoEdgeData edge, QSize size, double scaleX, double scaleY);

signals:
    void sgError(IImageTansformThread::ErrorCode code, const QString &taskId = QString());
    void sgVisualizerImage(const QImage &image, const QString &path);
    void sgDoccameraImage(const QImage &image, const QString &path);
    void sgDocumentImage(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                         const QString &path2 = QString());
    // A new photo folder is being listed: pages announced before this belong
    // to an earlier listing.
    void sgDocumentListReset();
    // Pages wait in takeListedPages: one notice for however many came
    // since the last take.
    void sgDocumentPagesListed();
    void sgScannerImage(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                        const QString &path2 = QString(), const QString &taskId = QString());
    void sgDocscanImage(const QImage &image, const QString &path);
    // Progress of the running batch job: 1 at its start, between 1 and 99
    // while it runs, then 100 at its end, or 0 when it was stopped or wrote
    // no document.
    void sgScheduleValue(int percent);
    // What the batch job did, just before its last progress value.
    void sgBatchReport(const BatchReport &report);
    // A captured page could not be written into folder, for reason: every
    // such page, as long as the fault lasts.
    void sgOutputFailed(const QString &folder, const QString &reason);
    void sgBarcodeIdentify(const QString &path, const QString &text);
    void sgIDCardInfo(const QStringList &info);

protected:
    void run() override;

private:
    // A scan is done: restarts the wait for the scanner to be idle (any thread).
    void scanDone();
    void releaseScanMemory();
    // Called with the mutex held: a job, listing input or batch job waits.
    bool workLeftLocked() const;
    // Called with the mutex held: true when the loop may end.
    bool idleLocked() const;
    // One job of each kind.
    void cycle();
    // One cycle on the GUI thread, for a loop that has no thread.
    void runInlineCycle();
    // Called with the mutex held: forgets every listing input.
    void dropListingLocked();
    // Starts the loop after a hand-over when it is not active.
    void startIfIdle(bool wasActive);
    // Runs one job with the settings copied at its start; an exception it
    // throws becomes sgError code 1 with the task id. The names the job took
    // and did not write are free again after.
    template <typename Work>
    void runJob(const QString &taskId, Work &&work);

    // One job of each kind per cycle.
    void VisualizerImage();
    void ScannerImage();
    void startBookTask();
    void DoccameraImage();
    void DocscanImage();
    void LoadDocumentImages();
    void DocumentImage();

    void ScannerBookImage();

    void processVisualizerData(const VisualizerData &job, const JobSettings &settings);
    void processScannerData(const ScannerData &job, const JobSettings &settings);
    // The pages of the spread a book job is saving, the job's own: a job
    // never sees another's, whichever pool thread runs it.
    struct BookPairing
    {
        bool leftPending = false;
        bool rightPending = false;
        QImage heldLeftImage;
        QString heldLeftPath;
    };
    void processBookData(const ScannerData &job, BookPairing &pairing, const JobSettings &settings);
    void processDoccameraData(DoccameraData job, const JobSettings &settings);
    void processDocscanData(const DocscanData &job, const JobSettings &settings);
    // Result steps of one document-camera or document-scan picture; true
    // when a file was written.
    bool SaveDoccameraMat(DoccameraData job, const QString &path, cv::Mat image, const JobSettings &settings);
    // Reports a document-camera capture that gave no picture and gives its
    // number back when no later name was handed out since.
    void failDoccameraCapture(ErrorCode code = NoImage);
    bool SaveDocscanMat(DocscanData job, const QString &path, cv::Mat image, const JobSettings &settings);

    // Stores a listing input under the lock (store may be empty: the batch
    // runner keeps its jobs itself), lets the thread end once everything is
    // done, and starts it.
    void storeJob(const std::function<void()> &store);
    // storeJob for a batch job stored already; returns folder.
    QString handOverBatchJob(const QString &folder);
    // Listing stages, false when the thread is being destroyed.
    bool listDocumentFolder(const JobSettings &settings);
    bool listListingFolder();
    bool copyImportedFiles(const JobSettings &settings);
    bool listCaptures();
    bool aborting();
    // Queues a page for takeListedPages, with copies of its own, and
    // announces it.
    void announceDocumentImage(const QImage &image, const QString &path, const QImage &image2 = QImage(),
                               const QString &path2 = QString());

    // ---- scanner pages: the book task's pairing of a spread's pages ----------
    // pairing: the book job's, or null for a page of no spread.
    void saveScannerPage(int colorMode, WatermarkData watermark, const QString &path, cv::Mat image,
                         int cardSide, const QString &taskId, BookPairing *pairing,
                         const JobSettings &settings);
    bool savePage(const cv::Mat &image, const QString &path, const WatermarkData &watermark,
                  const QString &taskId, BookPairing *pairing, const JobSettings &settings);
    // A page of the spread failed: the held left page, whose file exists, is
    // announced alone, and the spread's pairing ends.
    void failBookPage(const QString &taskId, BookPairing &pairing);

    // ---- output ------------------------------------------------------------------
    // Writes a page atomically; a retake's old target goes once its new page
    // is written.
    bool writeOutput(const cv::Mat &image, const QString &path, const JobSettings &settings);

    // The colour mode's treatment of a page (a watermark is drawn before the
    // page loses its colours, and then cleared), then its card side: the back
    // (1) is merged with the kept front in mergeDirection; the front (0) is
    // kept for the back's page, its name given back and CardFirstSide
    // reported, and false returned: nothing is written.
    bool colourAndCardStep(cv::Mat &image, int colorMode, WatermarkData &watermark, int cardSide,
                           int mergeDirection, const QString &path);

    // ---- card sides --------------------------------------------------------
    void keepFirstCardSide(const cv::Mat &image);
    cv::Mat takeFirstCardSide();
    void clearFirstCardSide();
    // Front over back (1) or beside it (2) on a black canvas of the back's
    // channel count; empty for any other direction.
    static cv::Mat mergeCardSides(const cv::Mat &front, const cv::Mat &back, int direction);

    // ---- picture helpers ---------------------------------------------------
    // A picture's pixels as a Mat of its own, safe to change.
    static cv::Mat ownedMat(const QImage &image);
    // Three-channel BGR of a grey, BGR or BGRA picture, always a new buffer.
    static cv::Mat toBgr(const cv::Mat &image);
    // Brought to the capture size when that is a real size other than its own.
    static cv::Mat resizedToCapture(const cv::Mat &image, const QSize &captureSize);
    // A scaled live-view area cut from image (a view), empty when it lies
    // outside or has no area.
    static cv::Mat cropScaledArea(const cv::Mat &image, const QRectF &area);
    static QImage thumbnail(const QImage &page, Qt::TransformationMode mode);
    // The stamp page of a copy: the library rewrites three-channel pictures.
    static cv::Mat stampPage(const cv::Mat &image);

    bool abortRequested = false;
    // Set with abortRequested: the listing's picture reads give up between
    // a TIFF's blocks, so a close waits for none of them.
    std::atomic<bool> listingReadsStopped{false};
    bool finishWhenIdle = false;
    QMutex mutex;
    IApplication *app = nullptr;
    QList<VisualizerData> visualizerDatas;
    QList<DoccameraData> doccameraDatas;
    cv::Mat firstCardSide;
    // The counter as the running document-camera job's name left it.
    int doccameraCounterAfter = -1;
    QList<ScannerData> scannerDatas;
    QList<ScannerData> scannerBookDatas;
    // The book task: set from its start until it has found the book queue
    // empty (under the mutex); its thread, joined by the processing thread
    // before the next task starts and by the destructor.
    bool bookRunning = false;
    std::thread bookThread;
    // The thread giving the memory of the scans back (the GUI thread's), and
    // whether it still works.
    std::thread memoryRelease;
    std::atomic<bool> memoryReleasing{false};
    // Runs the loop's cycles on the GUI thread while the system gives no
    // thread for the loop.
    QTimer inlineCycles;
    // Started again after every scan; when it runs out with no scan to do,
    // the memory the scans kept goes back to the system.
    QTimer scansIdle;
    QList<DocscanData> docscanDatas;
    QString listingFolder;
    QStringList importedFiles;
    QString documentFolder;
    QStringList capturePaths{QString()};
    QList<QImage> captureThumbnails;
    // Listed pages on their way to the workspace. A standard mutex: the list
    // is handed across threads and ThreadSanitizer sees only such locks, not
    // Qt's event queue.
    std::mutex listedLock;
    QList<ListedPage> listedPages;
    bool listedReset = false;
    bool listingRunning = false;
    bool capturedWhileListing = false;
    // The batch document jobs, run by the batch step.
    IBatchRunner batchRunner;

    // True from a start until the loop has decided to end (under the mutex).
    bool loopActive = false;
    // Bumped by clearScannerBookDatas, so the book task never removes a job
    // it did not take.
    quint64 bookGeneration = 0;

    // Names of the captured pages, shared by the processing thread, the book
    // task and the GUI thread's own writers.
    IOutputNamer outputNamer;
};

Q_DECLARE_METATYPE(IImageTansformThread::ErrorCode)

#endif // IIMAGETANSFORMTHREAD_H
