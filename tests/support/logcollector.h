#ifndef LOGCOLLECTOR_H
#define LOGCOLLECTOR_H

// Collects every log line of a test program, whatever thread wrote it, so a
// test can ask what was logged and in which order.

#include <cstdio>

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>

namespace kvtest {

// One record with the place in the code that wrote it.
struct LogRecord
{
    QString text;
    QString file;
    int line = 0;
    QString function;
};

inline QMutex g_logLock;
inline QStringList g_log;
inline QList<LogRecord> g_logRecords;

inline void collectLog(QtMsgType, const QMessageLogContext &context, const QString &msg)
{
    QMutexLocker locker(&g_logLock);
    g_log << msg;
    g_logRecords << LogRecord{msg, QString::fromUtf8(context.file), context.line,
                              QString::fromUtf8(context.function)};
}

inline QList<LogRecord> logRecords()
{
    QMutexLocker locker(&g_logLock);
    return g_logRecords;
}

inline QStringList logLines()
{
    QMutexLocker locker(&g_logLock);
    return g_log;
}

// Index of the first line holding text, -1 when none does.
inline int logIndexOf(const QString &text)
{
    const QStringList lines = logLines();
    for (int i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(text))
            return i;
    }
    return -1;
}

inline bool logHas(const QString &text)
{
    return logIndexOf(text) >= 0;
}

inline int logCount(const QString &text)
{
    int count = 0;
    for (const QString &line : logLines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

// Writes the collected lines to stderr, for a test that failed.
inline void dumpLog()
{
    for (const QString &line : logLines())
        fprintf(stderr, "log: %s\n", qPrintable(line));
}

inline void clearLog()
{
    QMutexLocker locker(&g_logLock);
    g_log.clear();
    g_logRecords.clear();
}

} // namespace kvtest

#endif // LOGCOLLECTOR_H
