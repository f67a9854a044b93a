#ifndef IOUTPUTNAMER_H
#define IOUTPUTNAMER_H

#include <condition_variable>
#include <mutex>
#include <thread>

#include <QHash>
#include <QString>

class QThread;

// Names the output files of the captures. A name that exists, or was handed
// out and is not yet written, is never given again. The processing thread,
// the book task and the GUI thread's own writers share one namer.
//
// The window takes the settings lock for every setting it changes, so the
// namer holds it only to copy the settings it names by and to move the
// counter, never over a file-system call: a photo folder on a share that
// does not answer holds up the page being named, not the window. The names
// handed out are kept under a lock of the namer's own, never held over a
// file-system call either.
//
// The counter is stored by a worker of the namer's own, so that a page is
// encoded meanwhile; a page waits for the counter that named it before it is
// written. Without a thread for the worker the counter is stored by the
// caller, at once.
class IOutputNamer
{
public:
    IOutputNamer() = default;
    // Stores the counter still to be stored.
    ~IOutputNamer();
    IOutputNamer(const IOutputNamer &) = delete;
    IOutputNamer &operator=(const IOutputNamer &) = delete;

    // The next output path: the photo (or video) folder, by date when set,
    // prefix, counter, suffix ("", "-l", "-r") and format; or the page a
    // retake replaces or is named after. counterAfter receives the counter as
    // this name left it (-1 when the name did not come from the counter).
    QString nextOutputPath(const QString &format, const QString &suffix, bool video,
                           int *counterAfter = nullptr);
    // The right page's path of a spread whose left page is leftPath.
    QString rightPagePath(const QString &leftPath, const QString &format);
    // The number behind path is handed out again, provided path was the
    // counter's last name and the counter has not moved since; otherwise
    // only path's reservation goes.
    void stepBackOutputNumber(const QString &path);
    // A capture that gave no page hands its number back, counterAfter being
    // the counter as its name left it, while the counter still stands there.
    void giveBackNumber(int counterAfter);
    // Frees the names the calling thread took and did not write.
    void releaseOutputPaths();
    // The page at path is written: the page a retake replaces with it goes.
    void pageWritten(const QString &path);
    // Writing path failed: its counter is no longer waited for.
    void pageFailed(const QString &path);
    // Waits until the counter as path's name left it is in the configuration
    // file: false, with the reason in error, when storing it failed. True at
    // once for a name that did not come from the counter.
    bool counterStored(const QString &path, QString *error = nullptr);

private:
    // folder + stem + "." + format, or the first free "(n)" variant of it,
    // reserved for the calling thread. Called with no lock held: whether a
    // name exists is asked outside every lock.
    QString claimPath(const QString &folder, const QString &stem, const QString &format);
    // Reserves path for the calling thread unless it is reserved already.
    bool reserve(const QString &path);
    // With namerLock and the settings lock held: the counter goes back one
    // step, when it still stands where the name of counterAfter left it.
    bool stepBackLocked(int counterAfter);
    // The counter's new value is to be stored; returns the store's number.
    // Called with no lock of the namer's held.
    quint64 requestStore();
    bool waitForStore(quint64 store);
    void storeCounters();
    // One store on the calling thread, for when the worker cannot start.
    void storeNow(quint64 store);

    // The names handed out and their retakes and stores; taken before the
    // settings lock where both are needed, never held over a file-system call.
    std::mutex namerLock;
    // Names handed out and not yet written, with the thread that took each.
    QHash<QString, QThread *> reservedPaths;
    // New page of a retake -> the page it replaces.
    QHash<QString, QString> retakeTargets;
    // The counter's last name and the counter as that name left it.
    QString lastCounterPath;
    int lastCounterAfter = -1;
    // Names from the counter not yet written -> the store that records them.
    QHash<QString, quint64> counterStores;
    // Names the counter handed out, and the folders it named in -> the
    // number of its latest name there: whether a folder looked at as new
    // has had names since.
    quint64 counterNames = 0;
    QHash<QString, quint64> counterFolders;

    // Stores asked for and done, whether the last one reached the file, and
    // the worker doing them; guarded by storeLock, which is never held while
    // another lock is taken.
    std::mutex storeLock;
    std::condition_variable storeAsked;
    std::condition_variable storeDone;
    quint64 storesAsked = 0;
    quint64 storesDone = 0;
    bool lastStoreOk = true;
    bool stopping = false;
    std::thread storer;
};

#endif // IOUTPUTNAMER_H
