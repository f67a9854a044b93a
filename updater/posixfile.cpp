#include "posixfile.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <locale.h>
#include <string.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

QByteArray nativePath(const QString &path)
{
    return QFile::encodeName(path);
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}

void syncFolder(const QString &folder)
{
    const int fd = ::open(nativePath(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

namespace {

// Fills buffer from the kernel's random source, else from /dev/urandom (a
// filter may refuse the call); false with errno where neither answers. Qt's
// generator hands out what is in memory when its call is refused.
bool randomBytes(unsigned char *buffer, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::getrandom(buffer + done, size - done, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    if (done == size)
        return true;
    // Never waiting: a pipe or a terminal there (a broken /dev) is no source.
    const int fd = ::open("/dev/urandom", O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st;
    int error = fd < 0 ? errno : ::fstat(fd, &st) != 0 ? errno : S_ISCHR(st.st_mode) ? 0 : ENODEV;
    for (done = 0; !error && done < size;) {
        const ssize_t n = ::read(fd, buffer + done, size - done);
        if (n > 0)
            done += size_t(n);
        else if (n == 0 || errno != EINTR)
            error = n == 0 ? EIO : errno;
    }
    if (fd >= 0)
        ::close(fd);
    errno = error;
    return !error;
}

} // namespace

QString freshName(const QString &path, const char *infix)
{
    static const char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr quint64 kCount = sizeof(kLetters) - 1;
    // Eight of 62 letters: 62^8 names, from one 64-bit draw.
    unsigned char bytes[8];
    if (!randomBytes(bytes, sizeof(bytes)))
        return QString();
    quint64 draw = 0;
    for (const unsigned char byte : bytes)
        draw = draw << 8 | byte;
    QString name = path + QLatin1String(infix);
    for (int i = 0; i < 8; ++i, draw /= kCount)
        name += QLatin1Char(kLetters[draw % kCount]);
    return name;
}

QString noFreshName(int error)
{
    return "no name nobody can foresee can be made, the system gives no random bytes (" + errorText(error) +
           ")";
}

QString errorText(int error)
{
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return QString::fromLocal8Bit(english ? ::strerror_l(error, english) : std::strerror(error));
}
