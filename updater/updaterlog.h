// The updater's log: "/updater.log" beside the Updater executable, one line
// "yyyy-MM-dd HH:mm:ss | message" per call. The file is opened for appending
// for every line and closed again, so each line reaches the disk even when
// the process is killed right after it; a line that cannot be written is
// dropped.
#pragma once

#include <QString>

class UpdaterLog
{
public:
    // The log beside the running executable (QCoreApplication must exist).
    UpdaterLog();
    explicit UpdaterLog(const QString &path);

    void write(const QString &message) const;
    QString path() const { return m_path; }

private:
    QString m_path;
};
