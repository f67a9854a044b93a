/*
 * Judges update addresses, folders and names before they are used. The address and name checks
 * look at the text alone and touch neither network nor disk. The folder check works on the disk:
 * it creates or inspects the folder, narrows its mode and can empty it, and it reports the first
 * failure through its error text. The functions share no state and need no order of calls.
 */
#include "ota/otasafety.h"

#include <QDir>
#include <QHostAddress>
#include <QUrl>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ota {

bool urlAllowed(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == "https")
        return !url.host().isEmpty();
    if (scheme != "http")
        return false;
    const QString host = url.host().toLower();
    return host == "localhost" || QHostAddress(host).isLoopback();
}

bool reservedHost(const QUrl &url)
{
    const QString host = url.host().toLower();
    // The leading dot keeps "notinvalid" out; the last form is a fully qualified name with its
    // root dot.
    return host == "invalid" || host.endsWith(".invalid") || host.endsWith(".invalid.");
}

bool ownerOnlyFolder(const QString &path, bool emptied, QString *error)
{
    auto fail = [error, &path](const QString &why) {
        if (error)
            *error = path + ": " + why;
        return false;
    };
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    // lstat describes a link itself, where stat would describe its target and hide the link from
    // the check below.
    if (::lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        // A failure here shows up as the mkdir error below.
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
        // Made by someone else in between: judged like any existing folder.
        if (::lstat(native.constData(), &st) != 0)
            return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    if (S_ISLNK(st.st_mode))
        return fail("a symbolic link");
    if (!S_ISDIR(st.st_mode))
        return fail("not a folder");
    if (st.st_uid != ::geteuid())
        return fail("owned by another user");
    if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (emptied) {
        QDir dir(path);
        // Entries are removed, links inside as links: nothing outside is touched.
        for (const QFileInfo &entry :
             dir.entryInfoList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden | QDir::System)) {
            // isDir() follows links, so a link to a folder must be told apart and removed as a
            // file.
            const bool removed = entry.isDir() && !entry.isSymLink()
                                     ? QDir(entry.filePath()).removeRecursively()
                                     : QFile::remove(entry.filePath());
            if (!removed)
                return fail("cannot remove " + entry.fileName());
        }
    }
    return true;
}

QString plainRelativePath(const QString &key)
{
    if (key.isEmpty() || key.startsWith('/') || key.endsWith('/') || key.contains('\\') ||
        key.contains(QChar(0)))
        return QString();
    // split keeps empty parts: "a//b" gives "a", "" and "b", and is refused.
    for (const QString &segment : key.split('/')) {
        if (segment.isEmpty() || segment == "." || segment == "..")
            return QString();
    }
    return key;
}

bool plainFileName(const QString &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(QChar(0));
}

} // namespace ota
