#ifndef KV_TEST_PIPELINERIG_H
#define KV_TEST_PIPELINERIG_H

// Shared fixture of the processing-thread tests: the output settings in a
// temporary photo folder, and a recorder of everything the thread announces,
// in the order it arrives on the test thread.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QVariant>

#include "iglobals.h"
#include "iimagetansformthread.h"

namespace pipelinerig {

// Output settings of a fresh installation, writing into folder (no date
// folders, "img" and four digits from 1), nothing retaken.
inline void useFolder(const QString &folder)
{
    QDir().mkpath(folder);
    g_photoPath = folder.endsWith('/') ? folder : folder + '/';
    g_createFolderByDate = false;
    g_fileName = "img";
    g_fileNum = 1;
    g_fileCurrentNum = 1;
    g_fileNumLength = 4;
    g_fileNumOffset = 1;
    g_dpiValue = 275;
    g_mjpgCompres = 100;
    g_scale = 1.0;
    g_documentScan = false;
    g_documentScanType = 0;
    g_documentScanPath.clear();
    g_scannerAutoPreview = false;
    g_scannerFillHoles = false;
    g_scannerRemoveBlackBorder = false;
    g_scannerCertificatesMerge = 1;
    g_threePhoto = false;
    g_laserAvailable = false;
    g_currentMode = PageDocument;
}

// A fresh photo folder for every test function, all under one temporary folder.
class PhotoFolders
{
public:
    bool isValid() const { return m_root.isValid(); }
    QString root() const { return m_root.path(); }
    // The next folder, set up with useFolder; ends with "/".
    QString next()
    {
        const QString folder = m_root.path() + QString("/photo%1/").arg(++m_count);
        useFolder(folder);
        return folder;
    }

private:
    QTemporaryDir m_root;
    int m_count = 0;
};

struct Event
{
    QString kind; // the signal's name without "sg"
    QVariantList args;

    QString path() const
    {
        if (kind == "BarcodeIdentify")
            return args.value(0).toString();
        return args.value(1).toString();
    }
    QImage image(int i = 0) const { return args.value(i).value<QImage>(); }
    int code() const { return args.value(0).toInt(); }
};

// Records the thread's signals on the test thread (queued, as the screens
// receive them).
class Recorder : public QObject
{
public:
    explicit Recorder(IImageTansformThread *thread)
    {
        using T = IImageTansformThread;
        const auto queued = Qt::QueuedConnection;
        connect(
            thread, &T::sgError, this,
            [this](T::ErrorCode code, const QString &id) {
                add("Error", {int(code), id});
            },
            queued);
        connect(
            thread, &T::sgVisualizerImage, this,
            [this](const QImage &i, const QString &p) {
                add("VisualizerImage", {i, p});
            },
            queued);
        connect(
            thread, &T::sgDoccameraImage, this,
            [this](const QImage &i, const QString &p) {
                add("DoccameraImage", {i, p});
            },
            queued);
        connect(
            thread, &T::sgDocscanImage, this,
            [this](const QImage &i, const QString &p) {
                add("DocscanImage", {i, p});
            },
            queued);
        connect(
            thread, &T::sgScannerImage, this,
            [this](const QImage &i, const QString &p, const QImage &i2, const QString &p2,
                   const QString &id) {
                add("ScannerImage", {i, p, i2, p2, id});
            },
            queued);
        connect(
            thread, &T::sgDocumentImage, this,
            [this](const QImage &i, const QString &p, const QImage &i2, const QString &p2) {
                add("DocumentImage", {i, p, i2, p2});
            },
            queued);
        connect(
            thread, &T::sgBarcodeIdentify, this,
            [this](const QString &p, const QString &t) {
                add("BarcodeIdentify", {p, t});
            },
            queued);
        connect(
            thread, &T::sgIDCardInfo, this, [this](const QStringList &info) { add("IDCardInfo", {info}); },
            queued);
        connect(
            thread, &T::sgScheduleValue, this, [this](int value) { add("ScheduleValue", {value}); }, queued);
    }

    QList<Event> events;

    QList<Event> of(const QString &kind) const
    {
        QList<Event> found;
        for (const Event &e : events) {
            if (e.kind == kind)
                found << e;
        }
        return found;
    }
    QStringList kinds() const
    {
        QStringList list;
        for (const Event &e : events)
            list << e.kind;
        return list;
    }
    QList<int> errorCodes() const
    {
        QList<int> codes;
        for (const Event &e : of("Error"))
            codes << e.code();
        return codes;
    }

private:
    void add(const QString &kind, const QVariantList &args) { events << Event{kind, args}; }
};

// A document export of kind ("pdf", "tif" or "ofd") of pages into document:
// the PDF's pages fitted and centred on A4, the TIF in LZW.
inline void startDocument(IImageTansformThread &thread, const QString &kind, const QString &document,
                          const QStringList &pages)
{
    if (kind == "pdf")
        thread.setPdfJob(document, pages, 1);
    else if (kind == "tif")
        thread.setTifJob(document, pages, 5);
    else
        thread.setOfdJob(document, pages);
}

// Lets the thread finish what it was given and delivers its signals.
inline bool drain(IImageTansformThread &thread, int timeoutMs = 120000)
{
    thread.requestStop();
    QElapsedTimer clock;
    clock.start();
    while ((thread.isRunning() || thread.isBusy()) && clock.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    return !thread.isRunning() && !thread.isBusy();
}

// On the thread's own thread (from a slot connected directly): waits until
// the thread's destructor has asked it to stop, at most ceilingMs.
inline void holdUntilDestroying(QThread *thread, int ceilingMs = 60000)
{
    QElapsedTimer clock;
    clock.start();
    while (!thread->isInterruptionRequested() && clock.elapsed() < ceilingMs)
        QThread::msleep(1);
}

// File names in a folder, sorted; temporary files of a write show up too.
inline QStringList filesIn(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// Files below folder, at any depth, relative to it and sorted.
inline QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    files.sort();
    return files;
}

} // namespace pipelinerig

#endif // KV_TEST_PIPELINERIG_H
