#include "posixfile.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <locale.h>
#include <string.h>
#include <fcntl.h>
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

QString freshName(const QString &path, const char *infix)
{
    static const char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    constexpr quint64 kCount = sizeof(kLetters) - 1;
    // Eight of 62 letters: 62^8 names, from one 64-bit draw.
    quint64 draw = QRandomGenerator::system()->generate64();
    QString name = path + QLatin1String(infix);
    for (int i = 0; i < 8; ++i, draw /= kCount)
        name += QLatin1Char(kLetters[draw % kCount]);
    return name;
}

QString errorText(int error)
{
    static const locale_t english = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return QString::fromLocal8Bit(english ? ::strerror_l(error, english) : std::strerror(error));
}
