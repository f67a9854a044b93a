#include "iimagetansformthread.h"

#include <QDebug>
#include <QDir>
#include <QMutexLocker>

#include <malloc.h>

#include <opencv2/core.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "workerthreads.h"

ScannerData DocscanData::toScannerData() const
{
    ScannerData s;
    static_cast<ScanData &>(s) = *this;
    return s;
}

IImageTansformThread::IImageTansformThread(IApplication *application, QObject *parent)
    : QThread(parent), app(application)
{
    // A default future counts as finished until the first book task runs.
    qRegisterMetaType<IImageTansformThread::ErrorCode>("IImageTansformThread::ErrorCode");
    qRegisterMetaType<BatchReport>("BatchReport");
    // Emitted on the processing thread, as the thread's own.
    connect(&batchRunner, &IBatchRunner::sgScheduleValue, this, &IImageTansformThread::sgScheduleValue,
            Qt::DirectConnection);
    connect(&batchRunner, &IBatchRunner::sgBatchReport, this, &IImageTansformThread::sgBatchReport,
            Qt::DirectConnection);
    inlineCycles.setInterval(10);
    connect(&inlineCycles, &QTimer::timeout, this, &IImageTansformThread::runInlineCycle);
    // Long enough for the next page of a book to come in first.
    scansIdle.setSingleShot(true);
    scansIdle.setInterval(5000);
    connect(&scansIdle, &QTimer::timeout, this, &IImageTansformThread::releaseScanMemory);
}

void IImageTansformThread::scanDone()
{
    QMetaObject::invokeMethod(
        this, [this] { scansIdle.start(); }, Qt::QueuedConnection);
}

void IImageTansformThread::releaseScanMemory()
{
    {
        QMutexLocker lock(&mutex);
        // A scan under way starts the wait again when it is done.
        if (bookRunning || !scannerBookDatas.isEmpty() || !scannerDatas.isEmpty())
            return;
    }
    // Off the GUI thread: the release waits for any flattening started
    // meanwhile. The heap's free top (hundreds of megabytes after a laser
    // scan) is kept by the allocator unless trimmed. A release still under
    // way does it; without a thread for it the memory stays until the next
    // time.
    if (memoryReleasing)
        return;
    if (memoryRelease.joinable())
        memoryRelease.join();
    memoryReleasing = true;
    std::vector<std::thread> release = startWorkerThreads(1, [this] {
        IAlgorithmApi::releaseBookWorkingPictures();
        malloc_trim(0);
        memoryReleasing = false;
    });
    if (release.empty())
        memoryReleasing = false;
    else
        memoryRelease = std::move(release.front());
}

IImageTansformThread::~IImageTansformThread()
{
    {
        QMutexLocker lock(&mutex);
        if (loopActive)
            finishWhenIdle = true;
        abortRequested = true;
    }
    listingReadsStopped = true;
    // A document under way is not finished for a window that is gone: the
    // close waits for its current page at most.
    batchRunner.abandon();
    requestInterruption();
    quit();
    inlineCycles.stop();
    // Queued jobs are still processed; the loop ends once they are done.
    wait();
    // The book task and the memory release work on this object: they must
    // not outlive it.
    if (bookThread.joinable())
        bookThread.join();
    if (memoryRelease.joinable())
        memoryRelease.join();
    qDebug() << "delete IImageTansformThread--->";
}

void IImageTansformThread::storeJob(const std::function<void()> &store)
{
    bool wasActive;
    {
        QMutexLocker lock(&mutex);
        if (store)
            store();
        finishWhenIdle = true;
        wasActive = loopActive;
        loopActive = true;
    }
    startIfIdle(wasActive);
}

void IImageTansformThread::startIfIdle(bool wasActive)
{
    if (wasActive)
        return;
    // The previous run may still be returning from its last cycle.
    wait();
    start(QThread::InheritPriority);
    // Neither running nor finished: the system gave no thread (too many
    // threads, too little memory). The loop's cycles then run here, one
    // between the window's events, until what was handed over is done; the
    // next hand-over after that tries a thread again.
    if (isRunning() || isFinished())
        return;
    qCritical() << "the processing thread cannot start: its jobs are done on the window's thread";
    inlineCycles.start();
}

void IImageTansformThread::runInlineCycle()
{
    {
        QMutexLocker lock(&mutex);
        if (abortRequested)
            dropListingLocked();
        if (!workLeftLocked()) {
            loopActive = false;
            inlineCycles.stop();
            return;
        }
    }
    cycle();
}

void IImageTansformThread::addVisualizerData(const VisualizerData &data)
{
    bool wasActive;
    {
        QMutexLocker lock(&mutex);
        finishWhenIdle = false;
        visualizerDatas.append(data);
        capturedWhileListing = listingRunning;
        wasActive = loopActive;
        loopActive = true;
    }
    startIfIdle(wasActive);
}

void IImageTansformThread::addDoccameraData(const DoccameraData &data)
{
    // The screen and its resolution of this capture, not of whatever the
    // window shows once the job runs.
    DoccameraData job = data;
    if (g_currentMode == PageDoccamera) {
        QMutexLocker lock(&g_currentResolutionLock);
        job.offeredSize = g_currentResolution.size;
        job.cameraSize = g_currentResolution.captureSize;
    }
    bool wasActive;
    {
        QMutexLocker lock(&mutex);
        finishWhenIdle = false;
        doccameraDatas.append(job);
        capturedWhileListing = listingRunning;
        wasActive = loopActive;
        loopActive = true;
    }
    startIfIdle(wasActive);
}

void IImageTansformThread::addScannerData(const ScannerData &data)
{
    bool wasActive;
    {
        QMutexLocker lock(&mutex);
        finishWhenIdle = false;
        if (data.scanMode == ScannerModeBook)
            scannerBookDatas.append(data);
        else
            scannerDatas.append(data);
        capturedWhileListing = listingRunning;
        wasActive = loopActive;
        loopActive = true;
    }
    startIfIdle(wasActive);
}

void IImageTansformThread::addDocscanData(const DocscanData &data)
{
    bool wasActive;
    {
        QMutexLocker lock(&mutex);
        finishWhenIdle = false;
        if (data.scanMode == ScannerModeBook)
            scannerBookDatas.append(data.toScannerData());
        else
            docscanDatas.append(data);
        capturedWhileListing = listingRunning;
        wasActive = loopActive;
        loopActive = true;
    }
    startIfIdle(wasActive);
}

bool IImageTansformThread::isBusy()
{
    QMutexLocker lock(&mutex);
    return bookRunning || !scannerBookDatas.isEmpty();
}

void IImageTansformThread::clearScannerBookDatas()
{
    QMutexLocker lock(&mutex);
    scannerBookDatas.clear();
    ++bookGeneration;
}

void IImageTansformThread::requestStop()
{
    QMutexLocker lock(&mutex);
    if (loopActive)
        finishWhenIdle = true;
}

bool IImageTansformThread::workLeftLocked() const
{
    return !visualizerDatas.isEmpty() || !scannerDatas.isEmpty() || !scannerBookDatas.isEmpty() ||
           !doccameraDatas.isEmpty() || !docscanDatas.isEmpty() || !listingFolder.isEmpty() ||
           !importedFiles.isEmpty() || !documentFolder.isEmpty() || !captureThumbnails.isEmpty() ||
           batchRunner.pending();
}

bool IImageTansformThread::idleLocked() const
{
    return finishWhenIdle && !workLeftLocked();
}

void IImageTansformThread::cycle()
{
    VisualizerImage();
    ScannerImage();
    startBookTask();
    DoccameraImage();
    DocscanImage();
    LoadDocumentImages();
    DocumentImage();
}

void IImageTansformThread::run()
{
    for (;;) {
        {
            // The decision to end is made under the lock, so a hand-over either
            // sees the loop still active or starts it again.
            QMutexLocker lock(&mutex);
            // Once the thread is being destroyed the workspace goes with the
            // window: what it still had to list is dropped, so nothing pending
            // there keeps the loop (and the destructor's wait) going. Capture
            // jobs still run; they write the user's pages.
            if (abortRequested)
                dropListingLocked();
            if (idleLocked()) {
                loopActive = false;
                break;
            }
        }
        cycle();
        QThread::msleep(10);
    }
    qDebug() << "ImageTansformThread eixt!";
}

template <typename Work>
void IImageTansformThread::runJob(const QString &taskId, Work &&work)
{
    const JobSettings settings = JobSettings::current();
    try {
        work(settings);
    } catch (const cv::Exception &e) {
        qDebug() << "cv exception:" << e.what();
        emit sgError(NoImage, taskId);
    } catch (const std::exception &e) {
        qDebug() << "std exception:" << e.what();
        emit sgError(NoImage, taskId);
    }
    releaseOutputPaths();
}

void IImageTansformThread::VisualizerImage()
{
    VisualizerData job;
    {
        QMutexLocker lock(&mutex);
        if (visualizerDatas.isEmpty())
            return;
        job = visualizerDatas.first();
    }
    runJob(QString(), [&](const JobSettings &settings) { processVisualizerData(job, settings); });
    QMutexLocker lock(&mutex);
    visualizerDatas.removeFirst();
}

void IImageTansformThread::ScannerImage()
{
    ScannerData job;
    {
        QMutexLocker lock(&mutex);
        if (scannerDatas.isEmpty())
            return;
        job = scannerDatas.first();
    }
    runJob(QString(), [&](const JobSettings &settings) { processScannerData(job, settings); });
    scanDone();
    QMutexLocker lock(&mutex);
    scannerDatas.removeFirst();
}

void IImageTansformThread::startBookTask()
{
    {
        QMutexLocker lock(&mutex);
        if (bookRunning || scannerBookDatas.isEmpty())
            return;
        bookRunning = true;
    }
    // The last task has ended (it cleared bookRunning as it returned).
    if (bookThread.joinable())
        bookThread.join();
    std::vector<std::thread> task = startWorkerThreads(1, [this] { ScannerBookImage(); });
    if (!task.empty()) {
        bookThread = std::move(task.front());
        return;
    }
    // No thread for the book task: the books are made here, the captures
    // waiting meanwhile.
    ScannerBookImage();
}

void IImageTansformThread::ScannerBookImage()
{
    for (;;) {
        ScannerData job;
        quint64 generation;
        int waiting;
        {
            QMutexLocker lock(&mutex);
            if (scannerBookDatas.isEmpty()) {
                bookRunning = false;
                return;
            }
            job = scannerBookDatas.first();
            generation = bookGeneration;
            waiting = scannerBookDatas.size();
        }
        qDebug() << "scannerBookDatas: " << waiting << job.taskId;
        BookPairing pairing;
        runJob(job.taskId, [&](const JobSettings &settings) { processBookData(job, pairing, settings); });
        // Whatever ended the job, the spread's pages are settled.
        failBookPage(job.taskId, pairing);
        scanDone();
        QMutexLocker lock(&mutex);
        if (generation == bookGeneration && !scannerBookDatas.isEmpty())
            scannerBookDatas.removeFirst();
    }
}

void IImageTansformThread::DoccameraImage()
{
    DoccameraData job;
    {
        QMutexLocker lock(&mutex);
        if (doccameraDatas.isEmpty())
            return;
        job = doccameraDatas.first();
    }
    runJob(QString(), [&](const JobSettings &settings) { processDoccameraData(job, settings); });
    QMutexLocker lock(&mutex);
    doccameraDatas.removeFirst();
}

void IImageTansformThread::DocscanImage()
{
    DocscanData job;
    {
        QMutexLocker lock(&mutex);
        if (docscanDatas.isEmpty())
            return;
        job = docscanDatas.first();
    }
    runJob(QString(), [&](const JobSettings &settings) { processDocscanData(job, settings); });
    QMutexLocker lock(&mutex);
    docscanDatas.removeFirst();
}

// ---- batch document jobs ---------------------------------------------------------

QString IImageTansformThread::handOverBatchJob(const QString &folder)
{
    storeJob(nullptr);
    return folder;
}

QString IImageTansformThread::setFilterJob(int mode, const QList<QStringList> &pages)
{
    return handOverBatchJob(batchRunner.setFilterJob(mode, pages));
}

QString IImageTansformThread::setCropJob(int method, const QList<QList<QRect>> &margins,
                                         const QList<QStringList> &pages)
{
    return handOverBatchJob(batchRunner.setCropJob(method, margins, pages));
}

QString IImageTansformThread::setRotateJob(int mode, const QList<QStringList> &pages, int fineAngle)
{
    return handOverBatchJob(batchRunner.setRotateJob(mode, pages, fineAngle));
}

QString IImageTansformThread::setParameterJob(const QList<int> &parameters, const QList<QStringList> &pages)
{
    return handOverBatchJob(batchRunner.setParameterJob(parameters, pages));
}

QString IImageTansformThread::setFormatJob(const QStringList &parameters, const QList<QStringList> &pages)
{
    return handOverBatchJob(batchRunner.setFormatJob(parameters, pages));
}

QString IImageTansformThread::setRenameJob(const QStringList &parameters, const QList<QStringList> &pages)
{
    return handOverBatchJob(batchRunner.setRenameJob(parameters, pages));
}

QString IImageTansformThread::setWatermarkJob(const QString &text, const QFont &font, const QColor &color,
                                              int position, const QList<QStringList> &pages)
{
    return handOverBatchJob(batchRunner.setWatermarkJob(text, font, color, position, pages));
}

void IImageTansformThread::setPdfJob(const QString &file, const QStringList &files, int pageMode)
{
    batchRunner.setPdfJob(file, files, pageMode);
    storeJob(nullptr);
}

void IImageTansformThread::setTifJob(const QString &file, const QStringList &files, int compression)
{
    batchRunner.setTifJob(file, files, compression);
    storeJob(nullptr);
}

void IImageTansformThread::setOfdJob(const QString &file, const QStringList &files)
{
    batchRunner.setOfdJob(file, files);
    storeJob(nullptr);
}

void IImageTansformThread::setPictureJob(const QString &folder, const QStringList &files,
                                         const QString &format)
{
    batchRunner.setPictureJob(folder, files, format);
    storeJob(nullptr);
}

void IImageTansformThread::stopBatchDocument()
{
    batchRunner.stopBatchDocument();
}

QString IImageTansformThread::batchFolder()
{
    return batchRunner.batchFolder();
}

QList<QStringList> IImageTansformThread::batchOutputs()
{
    return batchRunner.batchOutputs();
}

QList<QStringList> IImageTansformThread::batchOutputPaths(const QString &folder,
                                                          const QList<QStringList> &entries)
{
    return IBatchRunner::batchOutputPaths(folder, entries);
}

QString IImageTansformThread::batchOutputFolder()
{
    return IBatchRunner::batchOutputFolder();
}

QImage IImageTansformThread::composePage(const QString &path)
{
    return batchRunner.composePage(path);
}

QImage IImageTansformThread::readBatchPicture(const QString &path)
{
    return IBatchRunner::readBatchPicture(path);
}

cv::Mat IImageTansformThread::readBatchMat(const QString &path, int flags)
{
    return IBatchRunner::readBatchMat(path, flags);
}

cv::Mat IImageTansformThread::readColourMat(const QString &path)
{
    return IBatchRunner::readColourMat(path);
}

bool IImageTansformThread::filterMat(cv::Mat &image, int mode)
{
    return IBatchRunner::filterMat(image, mode);
}

cv::Mat IImageTansformThread::adjustMat(cv::Mat image, const QList<int> &parameters)
{
    return IBatchRunner::adjustMat(image, parameters);
}

void IImageTansformThread::DocumentImage()
{
    batchRunner.runPending();
}
