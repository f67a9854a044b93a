/*
 * Bytes go straight to a file descriptor, and the first system error stays in m_error. From then
 * on seek and writeData fail, so a caller may write on and ask finish() once at the end.
 */
#include "ofdoperation/checkedfile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

CheckedFile::CheckedFile(const QString &path)
    : m_fd(::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666))
{
    if (m_fd < 0)
        failed(errno);
    QIODevice::open(QIODevice::WriteOnly);
}

CheckedFile::~CheckedFile()
{
    close();
}

void CheckedFile::failed(int error)
{
    if (m_error == 0)
        m_error = error != 0 ? error : EIO;
}

bool CheckedFile::seek(qint64 position)
{
    if (m_error == 0 && ::lseek(m_fd, off_t(position), SEEK_SET) < 0)
        failed(errno);
    return m_error == 0 && QIODevice::seek(position);
}

qint64 CheckedFile::writeData(const char *data, qint64 size)
{
    // A short write goes round again: of 10 bytes with 4 taken, left is 6 and the next write
    // starts at data + 4.
    for (qint64 left = size; left > 0 && m_error == 0;) {
        const ssize_t n = ::write(m_fd, data + (size - left), size_t(left));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            failed(n < 0 ? errno : EIO);
        else
            left -= n;
    }
    return m_error == 0 ? size : -1;
}

void CheckedFile::close()
{
    if (m_fd >= 0 && ::close(m_fd) != 0)
        failed(errno);
    m_fd = -1;
    QIODevice::close();
}

int CheckedFile::finish()
{
    close();
    return m_error;
}
