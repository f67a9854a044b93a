// Records what the OCR engine reports, on the test's thread, and waits for
// the engine's thread to finish what was queued before.
#pragma once

#include "ocr/sdk/iocrengine.h"

#include <QCoreApplication>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QThread>

class OcrRunRecorder : public QObject
{
public:
    OcrRunRecorder()
    {
        IOcrEngine *engine = IOcrEngine::instance();
        // Queued: the engine's signals come from its own thread.
        connect(engine, &IOcrEngine::sgOcrProgress, this,
                [this](int value, int run) { progress << qMakePair(run, value); });
        connect(engine, &IOcrEngine::sgOcrError, this,
                [this](const QString &text, int run) { errors << qMakePair(run, text); });
    }

    QList<int> progressOf(int run) const
    {
        QList<int> values;
        for (const auto &entry : progress) {
            if (entry.first == run)
                values << entry.second;
        }
        return values;
    }

    QStringList errorsOf(int run) const
    {
        QStringList texts;
        for (const auto &entry : errors) {
            if (entry.first == run)
                texts << entry.second;
        }
        return texts;
    }

    void clear()
    {
        progress.clear();
        errors.clear();
    }

    // Returns once the engine's thread has done everything queued so far and
    // its signals have arrived here.
    static void drain()
    {
        // An engine made while no thread could be had lives on this thread
        // until a run starts its own: waiting for it here would never end.
        IOcrEngine *engine = IOcrEngine::instance();
        if (engine->thread() != QThread::currentThread())
            QMetaObject::invokeMethod(
                engine, [] {}, Qt::BlockingQueuedConnection);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    QList<QPair<int, int>> progress;   // (run, value)
    QList<QPair<int, QString>> errors; // (run, text)
};

// The log lines of the program, collected from every thread.
class LogCollector
{
public:
    static void install() { s_previous = qInstallMessageHandler(&LogCollector::handler); }
    static QStringList lines()
    {
        QMutexLocker lock(&s_mutex);
        return s_lines;
    }
    static void clear()
    {
        QMutexLocker lock(&s_mutex);
        s_lines.clear();
    }

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        {
            QMutexLocker lock(&s_mutex);
            s_lines << message;
        }
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QMutex s_mutex;
    static inline QStringList s_lines;
    static inline QtMessageHandler s_previous = nullptr;
};
