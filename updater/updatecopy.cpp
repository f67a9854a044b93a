#include "updatecopy.h"

#include "updaterlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

bool lstatPath(const QString &path, struct stat &st)
{
    return ::lstat(native(path).constData(), &st) == 0;
}

bool renamePath(const QString &from, const QString &to)
{
    return ::rename(native(from).constData(), native(to).constData()) == 0;
}

bool unlinkPath(const QString &path)
{
    return ::unlink(native(path).constData()) == 0;
}

bool writeAll(int fd, const char *data, ssize_t size)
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

// Copies the open regular file in into a new file at path, with the given
// mode, synced to the disk. The new file is removed again on failure.
bool copyInto(int in, const QString &path, mode_t mode)
{
    const int out = ::open(native(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0)
        return false;
    bool ok = true;
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || (n > 0 && !writeAll(out, buffer.data(), n)))
            ok = false;
        if (n <= 0)
            break;
    }
    ok = ok && ::fchmod(out, mode) == 0 && ::fsync(out) == 0;
    ok = ::close(out) == 0 && ok;
    if (!ok)
        unlinkPath(path);
    return ok;
}

// A name for the old file that no file has yet: ".old_" and the time.
QString backupPath(const QString &destination)
{
    struct stat st;
    qint64 ms = QDateTime::currentMSecsSinceEpoch();
    QString path;
    do
        path = destination + ".old_" + QString::number(ms++);
    while (lstatPath(path, st));
    return path;
}

} // namespace

UpdateCopy::UpdateCopy(const QString &source, const QString &destination, const UpdaterLog &log)
    : m_source(source)
    , m_destination(destination)
    , m_log(log)
{
}

QString UpdateCopy::stagedPath(const QString &destination)
{
    return destination + ".updater-new";
}

bool UpdateCopy::run()
{
    m_entries.clear();
    m_createdFolders.clear();
    const QFileInfo source(m_source);
    if (!source.isDir() || !source.isReadable()) {
        m_log.write("ERROR: Cannot read the update folder: " + m_source);
        return false;
    }
    if (!collect(m_source, m_destination) || !makeFolder(m_destination)) {
        rollback();
        return false;
    }
    for (const Entry &entry : m_entries) {
        if (!makeFolder(QFileInfo(entry.destination).path()) || !stage(entry)) {
            rollback();
            return false;
        }
    }
    for (Entry &entry : m_entries) {
        if (!swap(entry)) {
            rollback();
            return false;
        }
    }
    syncFolders();
    return true;
}

bool UpdateCopy::collect(const QString &source, const QString &destination)
{
    QDir dir(source);
    if (!dir.isReadable()) {
        m_log.write("ERROR: Cannot read the update folder: " + source);
        return false;
    }
    const QStringList names =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList folders;
    // The files of a folder first, then its sub-folders.
    for (const QString &name : names) {
        const QString path = dir.filePath(name);
        struct stat st;
        if (!lstatPath(path, st)) {
            m_log.write("ERROR: Copy failed: " + name);
            return false;
        }
        if (S_ISREG(st.st_mode)) {
            Entry entry;
            entry.source = path;
            entry.destination = destination + "/" + name;
            entry.name = name;
            m_entries.push_back(entry);
        } else if (S_ISDIR(st.st_mode)) {
            folders << name;
        } else {
            m_log.write("Skipped, not a regular file or folder: " + path);
        }
    }
    for (const QString &name : folders)
        if (!collect(dir.filePath(name), destination + "/" + name))
            return false;
    return true;
}

bool UpdateCopy::makeFolder(const QString &path)
{
    struct stat st;
    const bool exists = ::stat(native(path).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode))
        return true;
    const bool missing = !exists && errno == ENOENT;
    const QString parent = QFileInfo(path).path();
    if (!missing || (parent != path && !makeFolder(parent)) || ::mkdir(native(path).constData(), 0777) != 0) {
        m_log.write("ERROR: Cannot create folder: " + path);
        return false;
    }
    m_createdFolders << path;
    return true;
}

bool UpdateCopy::stage(const Entry &entry)
{
    const QString staged = stagedPath(entry.destination);
    // Left by an earlier run that was interrupted.
    if (unlinkPath(staged))
        m_log.write("Removed leftover: " + staged);

    const int in = ::open(native(entry.source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat src;
    bool ok = in >= 0 && ::fstat(in, &src) == 0 && S_ISREG(src.st_mode);
    if (ok) {
        // A replaced file keeps its mode (a downloaded file has no execute
        // bit); a new one keeps the mode it has in the update folder.
        struct stat old;
        const bool replaces = ::stat(native(entry.destination).constData(), &old) == 0 && S_ISREG(old.st_mode);
        ok = copyInto(in, staged, (replaces ? old.st_mode : src.st_mode) & 07777);
    }
    if (in >= 0)
        ::close(in);
    if (!ok) {
        m_log.write("ERROR: Copy failed: " + entry.name);
        return false;
    }
    m_log.write("Staged: " + entry.name);
    return true;
}

// Keeps the file about to be replaced under a backup name: a second name
// for the same file where the file system allows, else a synced copy.
bool UpdateCopy::keepOld(Entry &entry)
{
    entry.backup = backupPath(entry.destination);
    if (::link(native(entry.destination).constData(), native(entry.backup).constData()) == 0)
        return true;
    bool ok = false;
    if (entry.isLink) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(native(entry.destination).constData(), target, sizeof(target) - 1);
        if (n > 0) {
            target[n] = '\0';
            ok = ::symlink(target, native(entry.backup).constData()) == 0;
        }
    } else {
        const int in = ::open(native(entry.destination).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        ok = in >= 0 && copyInto(in, entry.backup, entry.oldMode);
        if (in >= 0)
            ::close(in);
    }
    if (!ok) {
        m_log.write("ERROR: Cannot keep the old file: " + entry.name);
        entry.backup.clear();
    }
    return ok;
}

bool UpdateCopy::swap(Entry &entry)
{
    struct stat st;
    if (lstatPath(entry.destination, st)) {
        // A folder or a device in the way is never moved or removed.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            m_log.write("ERROR: Cannot remove or rename locked file: " + entry.name);
            return false;
        }
        entry.existed = true;
        entry.isLink = S_ISLNK(st.st_mode);
        entry.oldMode = st.st_mode & 07777;
        if (!keepOld(entry))
            return false;
    } else if (errno != ENOENT) {
        m_log.write("ERROR: Copy failed: " + entry.name);
        return false;
    }

    const QString staged = stagedPath(entry.destination);
    if (renamePath(staged, entry.destination)) {
        entry.replaced = true;
    } else if (!entry.existed) {
        m_log.write("ERROR: Copy failed: " + entry.name);
        return false;
    } else if (!replaceLocked(entry)) {
        return false;
    }
    m_log.write("Updated: " + entry.name);
    return true;
}

// The old file could not be replaced in one step (on Linux only for want of
// permission): make it writable, try to remove it, else rename it aside,
// then move the new file in. The backup still holds the old content.
bool UpdateCopy::replaceLocked(Entry &entry)
{
    if (!entry.isLink)
        QFile::setPermissions(entry.destination,
                              QFile::permissions(entry.destination) | QFile::ReadOwner | QFile::WriteOwner);
    bool removed = false;
    for (int attempt = 1; attempt <= 10 && !removed; ++attempt) {
        m_log.write(QString("Remove file: %1 for %2 times").arg(entry.destination).arg(attempt));
        removed = unlinkPath(entry.destination);
        if (!removed)
            QThread::msleep(300);
    }
    if (!removed) {
        const QString aside = entry.destination + ".old_" + QString::number(QDateTime::currentMSecsSinceEpoch());
        if (!renamePath(entry.destination, aside)) {
            m_log.write("ERROR: Cannot remove or rename locked file: " + entry.name);
            return false;
        }
        entry.aside = aside;
        m_log.write("File locked, renamed to: " + aside);
    }
    entry.replaced = true;
    if (!renamePath(stagedPath(entry.destination), entry.destination)) {
        m_log.write("ERROR: Copy failed: " + entry.name);
        return false;
    }
    return true;
}

void UpdateCopy::rollback()
{
    for (auto it = m_entries.rbegin(); it != m_entries.rend(); ++it) {
        Entry &entry = *it;
        if (entry.replaced) {
            if (entry.existed) {
                if (!entry.isLink)
                    ::chmod(native(entry.backup).constData(), entry.oldMode);
                if (!renamePath(entry.backup, entry.destination))
                    m_log.write("ERROR: Cannot put back the old file: " + entry.destination);
                else
                    entry.backup.clear();
                if (!entry.aside.isEmpty())
                    unlinkPath(entry.aside);
            } else {
                unlinkPath(entry.destination);
            }
            entry.replaced = false;
        }
        if (!entry.backup.isEmpty() && unlinkPath(entry.backup))
            entry.backup.clear();
        unlinkPath(stagedPath(entry.destination));
    }
    // Folders made for new files, deepest first; only empty ones go.
    for (auto it = m_createdFolders.crbegin(); it != m_createdFolders.crend(); ++it)
        ::rmdir(native(*it).constData());
    m_createdFolders.clear();
    syncFolders();
}

void UpdateCopy::removeBackups()
{
    QSet<QString> folders;
    for (Entry &entry : m_entries) {
        if (!entry.backup.isEmpty())
            unlinkPath(entry.backup);
        if (!entry.aside.isEmpty())
            unlinkPath(entry.aside);
        entry.backup.clear();
        entry.aside.clear();
        folders.insert(QFileInfo(entry.destination).path());
    }
    // Backups that an interrupted earlier pass left beside the same files.
    for (const QString &folder : folders) {
        QDir dir(folder);
        const QStringList names = dir.entryList(QDir::Files | QDir::System | QDir::Hidden);
        for (const Entry &entry : m_entries) {
            if (QFileInfo(entry.destination).path() != folder)
                continue;
            const QRegularExpression old("^" + QRegularExpression::escape(QFileInfo(entry.destination).fileName())
                                         + "\\.old_\\d+$");
            for (const QString &name : names)
                if (old.match(name).hasMatch())
                    unlinkPath(dir.filePath(name));
        }
    }
    syncFolders();
}

void UpdateCopy::syncFolders() const
{
    QSet<QString> folders;
    for (const Entry &entry : m_entries)
        folders.insert(QFileInfo(entry.destination).path());
    for (const QString &folder : folders) {
        const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
}
