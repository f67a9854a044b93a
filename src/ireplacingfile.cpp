#include "ireplacingfile.h"

#include "iglobals.h"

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

namespace {

constexpr int kNameAttempts = 100;
constexpr int kRandomLength = 6;

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Letters the start-up clean-up recognises as a temporary file's, so a
// killed export's file is always removed and a user's never.
QString randomLetters()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString text;
    do {
        text.clear();
        for (int i = 0; i < kRandomLength; ++i)
            text += QLatin1Char(letters[QRandomGenerator::global()->bounded(int(sizeof letters - 1))]);
    } while (!isTemporaryNameTail(text));
    return text;
}

} // namespace

IReplacingFile::IReplacingFile(const QString &target) : m_target(QFileInfo(target).absoluteFilePath())
{
    // Until the rename an existing target's readers see nothing of the
    // new file; a new one is created as the system creates any file.
    const mode_t mode = QFileInfo::exists(m_target) ? 0600 : 0666;
    int error = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error == EEXIST; ++attempt) {
        const QString candidate = m_target + '.' + randomLetters();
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
