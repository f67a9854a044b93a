#include "updaterlog.h"

#include "posixfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

namespace {

// One write per line on a file opened for appending: lines of a killed run
// are whole, and nothing of a line is ever interleaved.
bool append(const QString &path, const QByteArray &line)
{
    const int fd = ::open(nativePath(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool ok = writeAll(fd, line.constData(), line.size());
    return ::close(fd) == 0 && ok;
}

} // namespace

// The program's data folder is named after its executable, as Qt names an
// application that gives itself no name.
UpdaterLog::UpdaterLog(const QString &programName)
    : m_path(QCoreApplication::applicationDirPath() + "/updater.log")
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString name = QFileInfo(programName).fileName();
    if (!data.isEmpty() && !name.isEmpty() && name != "." && name != "..")
        m_fallback = data + "/" + name + "/updater.log";
}

void UpdaterLog::write(const QString &message) const
{
    const QByteArray line =
        (QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss") + " | " + message + "\n").toUtf8();
    if (append(m_path, line)) {
        m_written = m_path;
        return;
    }
    m_written.clear();
    if (!m_fallback.isEmpty() && QDir().mkpath(QFileInfo(m_fallback).path()) && append(m_fallback, line))
        m_written = m_fallback;
}
