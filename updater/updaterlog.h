// The updater's log: "/updater.log" beside the Updater executable, one line
// "yyyy-MM-dd HH:mm:ss | message" per call. The file is opened for appending
// for every line and closed again, so each line reaches the disk even when
// the process is killed right after it. A line that cannot be written there
// (a read-only program folder) goes to "updater.log" in the program's local
// data folder, where the program keeps its own log; one that cannot be
// written there either is dropped.
#pragma once

#include <QString>

class UpdaterLog
{
public:
    // The log beside the running executable (QCoreApplication must exist),
    // else in the data folder of the program of that file name.
    explicit UpdaterLog(const QString &programName);

    void write(const QString &message) const;
    // Where the last line went; empty when it went nowhere.
    QString path() const { return m_written; }

private:
    QString m_path;
    QString m_fallback;
    mutable QString m_written;
};
