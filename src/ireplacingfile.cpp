#include "ireplacingfile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QHash>
#include <QStandardPaths>

#include "systemerrortext.h"

namespace {

constexpr int kNameAttempts = 100;
constexpr int kRandomLength = 6;

// The fixed part of our temporary files' names.
constexpr char kMark[] = ".kestavon-part-";

// The target's name cut, whole characters at a time, to fit in bytes.
QString fittedName(QString name, int bytes)
{
    while (!name.isEmpty() && QFile::encodeName(name).size() > bytes)
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    return name;
}

// The folders our temporary files were made in, one a line, percent-encoded
// (a folder's name may hold a line break). Kept across a kill, read by the
// next start's clean-up.
QString ledgerPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + "/write-folders";
}

// The list as this run keeps it. Each folder is written into it once a run,
// by the first writer there, outside the lock: the lock is held only to look
// a folder up, never over the list's file, so a write elsewhere is not held
// up by it. A writer in a folder being noted waits for its line.
struct Ledger
{
    std::mutex lock;
    std::condition_variable written;
    // Folder -> its line is on the disk (false: being written).
    QHash<QString, bool> folders;
    // The list could not be written: not tried again this run.
    bool broken = false;
};

Ledger &ledger()
{
    static Ledger instance;
    return instance;
}

bool appendToLedger(const QString &folder)
{
    const QString path = ledgerPath();
    QDir().mkpath(QFileInfo(path).path());
    const QByteArray line = QFile::encodeName(folder).toPercentEncoding() + '\n';
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    // On the disk before the temporary file exists, or a kill could leave a
    // file that no list names.
    const bool ok = ::write(fd, line.constData(), size_t(line.size())) == line.size() && ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

QString randomTail()
{
    static const char characters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString text;
    for (int i = 0; i < kRandomLength; ++i)
        text += QLatin1Char(characters[QRandomGenerator::global()->bounded(int(sizeof characters - 1))]);
    return text;
}

} // namespace

bool IReplacingFile::isTemporaryName(const QString &fileName)
{
    // Exactly the names made below: any name (line breaks too) but none
    // with a line break after the tail.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern("\\..+" + QRegularExpression::escape(QLatin1String(kMark)) +
                                            QString("[A-Za-z0-9]{%1}").arg(kRandomLength)),
        QRegularExpression::DotMatchesEverythingOption);
    return pattern.match(fileName).hasMatch();
}

void IReplacingFile::noteFolder(const QString &folder)
{
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    Ledger &list = ledger();
    std::unique_lock<std::mutex> lock(list.lock);
    if (list.broken)
        return;
    if (list.folders.contains(clean)) {
        list.written.wait(lock, [&] { return list.broken || list.folders.value(clean); });
        return;
    }
    list.folders.insert(clean, false);
    lock.unlock();
    const bool ok = appendToLedger(clean);
    lock.lock();
    const bool first = !ok && !list.broken;
    if (ok)
        list.folders.insert(clean, true);
    else
        list.broken = true;
    lock.unlock();
    list.written.notify_all();
    if (first)
        qCritical() << "the folders of temporary files cannot be listed in" << ledgerPath()
                    << "for this run: what a kill leaves in them is not cleaned up at the next start";
}

QStringList IReplacingFile::takeNotedFolders()
{
    Ledger &list = ledger();
    std::lock_guard<std::mutex> lock(list.lock);
    QFile file(ledgerPath());
    QStringList folders;
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : file.readAll().split('\n')) {
            const QString folder = QFile::decodeName(QByteArray::fromPercentEncoding(line));
            if (!line.isEmpty() && QDir::isAbsolutePath(folder) && !folders.contains(folder))
                folders << folder;
        }
        file.close();
        file.remove();
    }
    list.folders.clear();
    list.broken = false;
    return folders;
}

IReplacingFile::IReplacingFile(const QString &target) : m_target(QFileInfo(target).absoluteFilePath())
{
    // Until the rename an existing target's readers see nothing of the
    // new file; a new one is created as the system creates any file.
    const mode_t mode = QFileInfo::exists(m_target) ? 0600 : 0666;
    const QFileInfo final(m_target);
    const int room = nameLimit(final.path()) - 1 - int(sizeof kMark - 1) - kRandomLength;
    const QString name = fittedName(final.fileName(), room);
    if (name.isEmpty()) {
        setSystemError(ENAMETOOLONG);
        return;
    }
    const QString stem = final.path() + "/." + name + QLatin1String(kMark);
    noteFolder(final.path());
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
        const QString candidate = stem + randomTail();
        const int fd =
            ::open(QFile::encodeName(candidate).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            ::close(fd);
            m_path = candidate;
            return;
        }
        error = errno;
    }
    setSystemError(error);
}

void IReplacingFile::setSystemError(int error)
{
    m_errorNumber = error;
    m_error = systemErrorText(error);
}

int IReplacingFile::nameLimit(const QString &folder)
{
    const long limit = ::pathconf(QFile::encodeName(folder).constData(), _PC_NAME_MAX);
    return limit > 0 ? int(limit) : NAME_MAX;
}

IReplacingFile::~IReplacingFile()
{
    if (!m_committed && !m_path.isEmpty())
        ::unlink(QFile::encodeName(m_path).constData());
}

bool IReplacingFile::writeAll(const QByteArray &bytes)
{
    if (m_path.isEmpty())
        return false;
    // Written here, not through QFile: a disk that fills part-way shows as a
    // short write, for which QFile has no reason to give ("Unknown error").
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        setSystemError(errno);
        return false;
    }
    const char *data = bytes.constData();
    for (qint64 left = bytes.size(); left > 0;) {
        const ssize_t n = ::write(fd, data, size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            setSystemError(n < 0 ? errno : EIO);
            ::close(fd);
            return false;
        }
        data += n;
        left -= n;
    }
    if (::close(fd) != 0) {
        setSystemError(errno);
        return false;
    }
    return true;
}

bool IReplacingFile::commit(Empty empty)
{
    if (m_path.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(m_path);
    const QByteArray target = QFile::encodeName(m_target);
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        setSystemError(errno);
        return false;
    }
    struct stat written
    {
    };
    struct stat existing
    {
    };
    bool ok = ::fstat(fd, &written) == 0;
    if (ok && written.st_size == 0 && empty == Empty::Refused) {
        ::close(fd);
        m_error = QCoreApplication::translate("IReplacingFile", "nothing was written");
        return false;
    }
    // The target's mode goes over to the file that replaces it.
    if (ok && ::stat(target.constData(), &existing) == 0)
        ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    ok = ok && ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (!ok) {
        setSystemError(error);
        return false;
    }
    if (std::rename(path.constData(), target.constData()) != 0) {
        setSystemError(errno);
        return false;
    }
    m_committed = true;
    return true;
}
