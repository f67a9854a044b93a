#include "ireplacingfile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

constexpr int kNameAttempts = 100;
constexpr int kRandomLength = 6;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The fixed part of our temporary files' names.
constexpr char kMark[] = ".kestavon-part-";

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
    static const QRegularExpression pattern("^\\..+" + QRegularExpression::escape(QLatin1String(kMark)) +
                                            QString("[A-Za-z0-9]{%1}$").arg(kRandomLength));
    return pattern.match(fileName).hasMatch();
}

IReplacingFile::IReplacingFile(const QString &target) : m_target(QFileInfo(target).absoluteFilePath())
{
    // Until the rename an existing target's readers see nothing of the
    // new file; a new one is created as the system creates any file.
    const mode_t mode = QFileInfo::exists(m_target) ? 0600 : 0666;
    const QFileInfo final(m_target);
    const QString stem = final.path() + "/." + final.fileName() + QLatin1String(kMark);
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
    m_error = systemError(error);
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
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        m_error = file.errorString();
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
        m_error = systemError(errno);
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
        m_error = systemError(error);
        return false;
    }
    if (std::rename(path.constData(), target.constData()) != 0) {
        m_error = systemError(errno);
        return false;
    }
    m_committed = true;
    return true;
}
