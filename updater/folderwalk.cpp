#include "folderwalk.h"

#include "posixfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A folder below folder, never a link: as a path only, so that a folder
// this user may only search is passed through too.
int openBelow(int folder, const QByteArray &name)
{
    return ::openat(folder, name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

} // namespace

Fd::~Fd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Fd &Fd::operator=(Fd &&other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

bool Place::stat(struct stat *st) const
{
    return valid() && ::fstatat(folder.get(), leaf.constData(), st, AT_SYMLINK_NOFOLLOW) == 0;
}

Fd Place::openFolder() const
{
    return Fd(valid() ? ::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
}

// No folder given: none, not the working folder.
FolderWalk::FolderWalk(const QString &path)
    : m_path(path.isEmpty() ? QString() : QDir::cleanPath(QDir::current().absoluteFilePath(path))),
      m_real(m_path.isEmpty() ? QString() : QFileInfo(m_path).canonicalFilePath()),
      m_fd(m_path.isEmpty() ? -1 : ::open(nativePath(m_path).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC))
{}

bool FolderWalk::nameOf(const QString &path, QString *name) const
{
    for (const QString &folder : {m_path, m_real}) {
        if (folder.isEmpty())
            continue;
        const QString prefix = folder == "/" ? folder : folder + "/";
        if (!path.startsWith(prefix))
            continue;
        const QString rest = path.mid(prefix.size());
        const QStringList parts = rest.split('/');
        bool clean = true;
        for (const QString &part : parts)
            clean = clean && !part.isEmpty() && part != "." && part != "..";
        if (clean) {
            *name = rest;
            return true;
        }
    }
    return false;
}

Place FolderWalk::place(const QString &name, QString *stop) const
{
    Place at;
    const int slash = name.lastIndexOf('/');
    at.folder = openFolder(slash < 0 ? QString() : name.left(slash), stop);
    if (at.folder.valid())
        at.leaf = nativePath(name.mid(slash + 1));
    return at;
}

Fd FolderWalk::openFolder(const QString &name, QString *stop) const
{
    if (!m_fd.valid()) {
        errno = EBADF;
        return Fd();
    }
    Fd folder(::fcntl(m_fd.get(), F_DUPFD_CLOEXEC, 0));
    if (name.isEmpty())
        return folder;
    const QStringList parts = name.split('/');
    for (int i = 0; i < parts.size() && folder.valid(); ++i) {
        const QString &part = parts.at(i);
        if (part.isEmpty() || part == "." || part == "..") {
            errno = EINVAL;
            return Fd();
        }
        folder = Fd(openBelow(folder.get(), nativePath(part)));
        // The folder that could not be gone into: this one where it is a
        // link or none, the one it lies in where that cannot be searched.
        if (!folder.valid() && stop) {
            const int error = errno;
            *stop = QStringList(parts.mid(0, error == EACCES ? i : i + 1)).join('/');
            errno = error;
        }
    }
    return folder;
}
