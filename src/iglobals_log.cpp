// The daily log: the Qt message handler and the record writer.
#include "iglobals.h"

#include <QDateTime>
#include <QFile>
#include <QMutexLocker>
#include <QTextStream>

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (type == QtWarningMsg)
        return;

    static QMutex mutex;
    QMutexLocker lock(&mutex);

    QString level;
    switch (type) {
    case QtDebugMsg:
        level = "Debug:";
        break;
    case QtCriticalMsg:
        level = "Critical:";
        break;
    case QtFatalMsg:
        level = "Fatal:";
        break;
    default:
        break;
    }
    // A message without context (line 0) leaves every place empty.
    const QString where = QString("File:(%1) Line:(%2) Function(%3)")
                              .arg(QString::fromUtf8(context.file ? context.file : ""),
                                   context.line > 0 ? QString::number(context.line) : QString(),
                                   QString::fromUtf8(context.function ? context.function : ""));
    const QString time =
        QString("(%1)").arg(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss zzz"));
    appendDailyLogRecord("log/", QString("%1 %2 %3    %4").arg(time, level, msg, where));
}

void appendDailyLogRecord(const QString &subFolder, const QString &record)
{
    // Opened and closed per record, so a record is on disk before a crash.
    QFile file(getAppDataPath(subFolder) +
               QString("/log_%1.txt").arg(QDateTime::currentDateTime().toString("yyyyMMdd")));
    file.open(QIODevice::WriteOnly | QIODevice::Append);
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream << record << "\r\n";
    stream.flush();
    file.close();
}
