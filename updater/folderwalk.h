// A folder opened once, and every name below it reached from that handle
// one folder at a time, never through a symbolic link: what a journal or
// an update names is acted on inside the folder however its path is
// spelled (through a link, "..", doubled slashes), and a folder swapped for
// a link meanwhile stops the step instead of leading it elsewhere.
#pragma once

#include <QByteArray>
#include <QString>

#include <sys/stat.h>

// A descriptor closed with its owner.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd();
    Fd(Fd &&other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
    Fd &operator=(Fd &&other) noexcept;
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;

    int get() const { return m_fd; }
    bool valid() const { return m_fd >= 0; }
    // Gives the descriptor up to the caller.
    int release()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

// A name below the folder: the folder that holds it, open (as a path only),
// and its last component.
struct Place
{
    Fd folder;
    QByteArray leaf;

    bool valid() const { return folder.valid(); }
    // What the name holds now, not followed where it is a link.
    bool stat(struct stat *st) const;
    // The folder that holds it, open for reading (to list or sync it).
    Fd openFolder() const;
};

class FolderWalk
{
public:
    // path: the folder as given (links in it are followed, once).
    explicit FolderWalk(const QString &path);

    bool isOpen() const { return m_fd.valid(); }
    int fd() const { return m_fd.get(); }
    // As given, absolute and clean.
    QString path() const { return m_path; }
    QString pathOf(const QString &name) const { return m_path == "/" ? "/" + name : m_path + "/" + name; }

    // The name below this folder that an absolute path spells by name: the
    // folder's path (as given, or its real path), then components none of
    // which is empty, "." or "..". False where it spells none.
    bool nameOf(const QString &path, QString *name) const;
    // The folder that holds name (a name nameOf gives), reached from this
    // folder, every folder on the way a real one; invalid with errno where
    // one is a link or no folder (ELOOP, ENOTDIR), is not there (ENOENT) or
    // cannot be searched (EACCES), and *stop that folder's name.
    Place place(const QString &name, QString *stop = nullptr) const;
    // The folder name itself (empty: this one), reached so, open as a path.
    Fd openFolder(const QString &name, QString *stop = nullptr) const;

private:
    QString m_path;
    QString m_real;
    Fd m_fd;
};

// The same file.
inline bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
