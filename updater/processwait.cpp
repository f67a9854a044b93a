#include "processwait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <climits>
#include <cstdio>
#include <unistd.h>

namespace {

bool renameFile(const QString &from, const QString &to)
{
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

ProcessWait::ProcessWait(qint64 pid, const QString &target) : m_pid(pid), m_target(target) {}

bool ProcessWait::targetRunning() const
{
    if (m_pid <= 0 || m_pid > INT_MAX)
        return false;
    const QByteArray link = "/proc/" + QByteArray::number(m_pid) + "/exe";
    char buffer[PATH_MAX];
    const ssize_t n = ::readlink(link.constData(), buffer, sizeof(buffer) - 1);
    // No such process, a zombie, or one of another user: not our program.
    if (n <= 0)
        return false;
    QString exe = QFile::decodeName(QByteArray(buffer, int(n)));
    // The program's file may have been replaced while it runs.
    const QString deleted = QStringLiteral(" (deleted)");
    if (exe.endsWith(deleted))
        exe.chop(deleted.size());
    const QFileInfo target(m_target);
    const QString canonical = target.canonicalFilePath();
    return exe == (canonical.isEmpty() ? target.absoluteFilePath() : canonical);
}

bool ProcessWait::restoreProbe() const
{
    if (QFileInfo::exists(m_target) || !QFileInfo::exists(probePath()))
        return false;
    return renameFile(probePath(), m_target);
}

bool ProcessWait::waitForUnlock(int timeoutMs, int pollMs) const
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (!targetRunning() && renameFile(m_target, probePath())) {
            renameFile(probePath(), m_target);
            return true;
        }
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return false;
}
