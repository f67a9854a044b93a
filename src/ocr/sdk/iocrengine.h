#ifndef IOCRENGINE_H
#define IOCRENGINE_H

#include "ocr/sdk/ocrparameter.h"

#include <QByteArray>
#include <QObject>

#include <atomic>

class QThread;

// Turns a list of page pictures into one document with the recognised text,
// on a thread of its own, through the outside OCR engine (loaded on the first
// request and kept until sgOcrDestory). One request runs at a time; later
// ones wait in the thread's queue.
//
// Every request gets a run number from startOcr, and the progress and the
// errors of that run carry it, so a caller reacts only to its own run.
// Errors outside a run (unloading) carry 0.

class IOcrEngine : public QObject
{
    Q_OBJECT
public:
    static IOcrEngine *instance();
    ~IOcrEngine() override;

    // Queues the request and returns its run number at once.
    int startOcr(const OcrParameter &parameter);

    // Loads and prepares the engine; false (error emitted) on failure.
    bool initOCR();
    // Prepares a freshly loaded engine; throws CAbbyyException.
    void loadProfile();

    // The form in which paths and texts reach the engine: UTF-8, "/" kept.
    static QByteArray toEnginePath(const QString &path);

signals:
    void sgOcrStop();
    void sgOcrDestory();
    void sgOcrStart(const OcrParameter &parameter, int run);
    void sgOcrError(const QString &message, int run);
    // 10 .. 95 while running; 100 when the document was written. Neither a
    // stopped nor a failed run reaches 100.
    void sgOcrProgress(int value, int run);

public slots:
    // Call directly from any thread: takes effect at the next stop check of
    // the running request (between pictures, between pages, after the
    // recognition). A request that starts later clears it.
    void slOcrStop();
    void slOcrDestory();
    void slOcrStart(const OcrParameter &parameter, int run);

private:
    IOcrEngine();
    // Starts the engine's thread and moves the engine onto it, unless it
    // runs already; false when the system gives no thread.
    bool startThread();
    // Unloads the engine on its thread as the application object goes.
    static void finishAtExit();
    void progress(int value);
    void stopCheck() const;

    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_exiting{false}; // the application object is going
    bool m_loaded = false;              // the engine is loaded and prepared
    QThread *m_thread = nullptr;
    std::atomic<int> m_lastRun{0};
    int m_run = 0; // the run in progress, on the OCR thread
};

#endif // IOCRENGINE_H
