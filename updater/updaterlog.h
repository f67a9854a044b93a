// The updater's log: "/updater.log" beside the Updater executable, one line
// "yyyy-MM-dd HH:mm:ss | message" per call. The file is opened for appending
// for every line and closed again, so each line reaches the disk even when
// the process is killed right after it. Another user may have put anything
// under that name: it is opened without following a link and without
// waiting (a pipe), written only where it is a regular file of one name,
// and a line holds no control character (a name in it may: written as an
// escape), so every line is one line as the Updater wrote it. A line that
// cannot be written there (a read-only program folder, a link, a pipe)
// goes to "updater.log" in the program's local data folder, where the
// program keeps its own log, a file of this user's; one that cannot be
// written there either is dropped.
#pragma once

#include <QString>

#include <sys/stat.h>

class UpdaterLog
{
public:
    // The log beside the running executable (QCoreApplication must exist),
    // else in the data folder of the program of that file name.
    explicit UpdaterLog(const QString &programName);

    void write(const QString &message) const;
    // Where the last line went; empty when it went nowhere.
    QString path() const { return m_written; }
    // Whether st is a file this log wrote into.
    bool isLogFile(const struct stat &st) const;

private:
    QString m_path;
    QString m_fallback;
    mutable QString m_written;
    mutable struct stat m_files[2] = {}; // the log beside the Updater, and the fallback
};
