#include "updaterlog.h"

#include "posixfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

UpdaterLog::UpdaterLog() : m_path(QCoreApplication::applicationDirPath() + "/updater.log") {}

UpdaterLog::UpdaterLog(const QString &path) : m_path(path) {}

void UpdaterLog::write(const QString &message) const
{
    const QByteArray line =
        (QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss") + " | " + message + "\n").toUtf8();
    // One write per line on a file opened for appending: lines of a killed
    // run are whole, and nothing of a line is ever interleaved.
    const int fd = ::open(nativePath(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    writeAll(fd, line.constData(), line.size());
    ::close(fd);
}
