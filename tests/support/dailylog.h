#ifndef DAILYLOG_H
#define DAILYLOG_H

// The program's daily log file, as its own handler writes it (warnings
// never reach it): a test puts that handler in front of its own, then asks
// whether a report reached the file.

#include <QDir>
#include <QFile>
#include <QStringList>

#include "iglobals.h"

namespace kvtest {

inline QtMessageHandler g_afterDailyLog = nullptr;

inline void writeDailyLogToo(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    logMessageHandler(type, context, msg);
    if (g_afterDailyLog)
        g_afterDailyLog(type, context, msg);
}

// From now on every record also goes to the daily log file; the handler in
// place (the test's collector, or Qt's own) still gets it.
inline void alsoWriteDailyLog()
{
    const QtMessageHandler previous = qInstallMessageHandler(writeDailyLogToo);
    if (previous != writeDailyLogToo)
        g_afterDailyLog = previous;
}

// Empties the log folder, so that what a test then finds there is its own.
inline void clearDailyLog()
{
    QDir(getAppDataPath("log/")).removeRecursively();
}

// The lines of the daily log files (the days a run crosses).
inline QStringList dailyLogLines()
{
    QStringList lines;
    const QDir folder(getAppDataPath("log/"));
    for (const QString &name : folder.entryList({"log_*.txt"}, QDir::Files, QDir::Name)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            lines += QString::fromUtf8(file.readAll()).split("\r\n", Qt::SkipEmptyParts);
    }
    return lines;
}

// Whether the file holds a failure report (level "Critical:") with text.
inline bool dailyLogHasFailure(const QString &text)
{
    for (const QString &line : dailyLogLines())
        if (line.contains("Critical: ") && line.contains(text))
            return true;
    return false;
}

} // namespace kvtest

#endif // DAILYLOG_H
