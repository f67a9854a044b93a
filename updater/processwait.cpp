#include "processwait.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <sys/stat.h>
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

QString ProcessWait::settleProbe() const
{
    const QByteArray target = QFile::encodeName(m_target), probe = QFile::encodeName(probePath());
    struct stat probeStat, targetStat;
    if (::lstat(probe.constData(), &probeStat) != 0)
        return QString();
    // The program renamed by an earlier Updater's probe is the program
    // folder's owner's, this user's or root's, of one name; another user may
    // have put a file of its own under that name.
    if (::lstat(target.constData(), &targetStat) != 0) {
        struct stat folder;
        const uid_t owner = probeStat.st_uid;
        if (!S_ISREG(probeStat.st_mode) || probeStat.st_nlink != 1 ||
            (owner != 0 && owner != ::geteuid() &&
             (::stat(QFile::encodeName(QFileInfo(m_target).path()).constData(), &folder) != 0 ||
              folder.st_uid != owner)))
            return "ERROR: Not restored, it is another user's file: " + probePath();
        return renameFile(probePath(), m_target) ? "Restored: " + m_target : QString();
    }
    // Only a second name of the program itself is the probe's.
    if (probeStat.st_dev == targetStat.st_dev && probeStat.st_ino == targetStat.st_ino &&
        ::unlink(probe.constData()) == 0)
        return "Removed leftover: " + probePath();
    return QString();
}

bool ProcessWait::probe() const
{
    const QByteArray target = QFile::encodeName(m_target), probe = QFile::encodeName(probePath());
    if (::link(target.constData(), probe.constData()) == 0) {
        ::unlink(probe.constData());
        return true;
    }
    // No second names on this file system, none to be written in the folder,
    // or the probe name is another file's: once its process has ended, the
    // program only has to be there.
    if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK || errno == EXDEV || errno == EEXIST ||
        errno == EROFS || errno == EACCES)
        return ::access(target.constData(), F_OK) == 0;
    return false;
}

bool ProcessWait::waitForUnlock(int timeoutMs, int pollMs) const
{
    return waitFor([this] { return !targetRunning() && probe(); }, timeoutMs, pollMs);
}

bool ProcessWait::waitForEnd(int timeoutMs, int pollMs) const
{
    return waitFor([this] { return !targetRunning(); }, timeoutMs, pollMs);
}

bool ProcessWait::waitFor(const std::function<bool()> &done, int timeoutMs, int pollMs)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (done())
            return true;
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return false;
}
