#include "updatecopy.h"

#include "filerights.h"
#include "posixfile.h"
#include "updaterlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool lstatPath(const QString &path, struct stat &st)
{
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

bool renamePath(const QString &from, const QString &to)
{
    return ::rename(nativePath(from).constData(), nativePath(to).constData()) == 0;
}

bool unlinkPath(const QString &path)
{
    return ::unlink(nativePath(path).constData()) == 0;
}

// Copies the open regular file in into a new file at path, with the given
// mode, synced to the disk. The new file is removed again on failure.
bool copyInto(int in, const QString &path, mode_t mode)
{
    const int out = ::open(nativePath(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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

// Backups and asides of a file: "<name>.old_<digits>" beside it.
QStringList oldCopies(const QString &destination)
{
    const QFileInfo info(destination);
    const QRegularExpression pattern("^" + QRegularExpression::escape(info.fileName()) + "\\.old_\\d+$");
    QStringList found;
    for (const QString &name : QDir(info.path()).entryList(QDir::Files | QDir::System | QDir::Hidden))
        if (pattern.match(name).hasMatch())
            found << info.path() + "/" + name;
    return found;
}

// The path as the file system reaches it: the folders on the way with their
// links resolved, the last name as it stands (a link there is what is
// removed or renamed, not what it leads to). Folders not there yet are taken
// by name. Empty when a link on the way leads nowhere.
QString reachedPath(const QString &path)
{
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    QString folder = QFileInfo(absolute).path();
    QString rest = QFileInfo(absolute).fileName();
    struct stat st;
    while (!lstatPath(folder, st)) {
        rest = QFileInfo(folder).fileName() + "/" + rest;
        folder = QFileInfo(folder).path();
    }
    const QString real = QFileInfo(folder).canonicalFilePath();
    if (real.isEmpty())
        return QString();
    return (real == "/" ? real : real + "/") + rest;
}

// Whether path lies below folder as the file system reaches both. A path
// with "." or ".." in it is not taken: the system resolves those past
// links, not by name.
bool liesBelow(const QString &path, const QString &folder)
{
    if (path.isEmpty() || path != QDir::cleanPath(path))
        return false;
    const QString inner = reachedPath(path);
    QString outer = QFileInfo(folder).canonicalFilePath();
    if (outer.isEmpty())
        outer = reachedPath(folder);
    return !inner.isEmpty() && !outer.isEmpty() && inner.startsWith(outer == "/" ? outer : outer + "/");
}

} // namespace

UpdateCopy::UpdateCopy(const QString &source, const QString &destination, const UpdaterLog &log)
    : m_source(QDir::cleanPath(source)), m_destination(QDir::cleanPath(destination)), m_log(log),
      m_journal(m_destination)
{}

QString UpdateCopy::stagedPath(const QString &destination)
{
    return destination + ".updater-new";
}

UpdateCopy::Earlier UpdateCopy::settleEarlierRun()
{
    if (!m_journal.exists())
        return Earlier::None;
    UpdatePlan plan;
    const bool readable = m_journal.read(&plan);
    // A journal that names what is not the update's is not acted on at all:
    // it is not one this program wrote. Nor is one that tells what its
    // writer could not have done (another user's file in a sticky folder).
    QString foreign = readable ? notTheUpdates(plan) : QString();
    QString why = "names a path that is not the update's (" + foreign + "); nothing is done for it";
    QStringList givenUp;
    struct stat written;
    if (readable && foreign.isEmpty() && lstatPath(m_journal.path(), written)) {
        givenUp = namesGivenUp(plan);
        for (const QString &path : qAsConst(givenUp)) {
            if (!filerights::everyWriterMay(written, path)) {
                foreign = path;
                why = "names a path its writer may not change (" + path + "); nothing is done for it";
                break;
            }
        }
    }
    if (!readable || !foreign.isEmpty()) {
        if (!readable)
            why = QString("cannot be read");
        const QString aside = m_journal.setAside();
        if (aside.isEmpty()) {
            const QString cause = filerights::whyNot(m_journal.path());
            m_log.write(
                (readable ? "ERROR: The journal of an interrupted update " + why + ": " + m_journal.path()
                          : "ERROR: Cannot read the journal of an interrupted update: " + m_journal.path()) +
                (cause.isEmpty() ? QString() : " (" + cause + ")"));
            return Earlier::Unsettled;
        }
        m_log.write("ERROR: The journal of an interrupted update " + why + "; set aside as: " + aside);
        m_setAside = aside;
        // A journal may be large: only the newest one set aside is kept.
        forgetSetAside();
        return Earlier::SetAside;
    }
    // Found before anything is touched: an undo that stopped half-way would
    // leave the program mixed.
    for (const QString &path : qAsConst(givenUp)) {
        const QString cause = filerights::whyNot(path);
        if (!cause.isEmpty()) {
            m_earlierWhole = plan.swapped;
            m_log.write("ERROR: The interrupted update cannot be settled by this user (" + cause +
                        "); nothing of it is changed: " + m_journal.path());
            return Earlier::Unsettled;
        }
    }
    if (plan.swapped) {
        m_log.write("An interrupted update had put every new file in place; finishing it.");
        m_plan = plan;
        return Earlier::Completed;
    }
    m_log.write("An interrupted update left old and new files; putting the old ones back.");
    if (!putBack(plan)) {
        m_log.write("ERROR: The interrupted update could not be undone; its journal is kept: " +
                    m_journal.path());
        return Earlier::Unsettled;
    }
    m_journal.remove();
    m_log.write("Interrupted update undone: every file is the old one again.");
    return Earlier::RolledBack;
}

QStringList UpdateCopy::namesGivenUp(const UpdatePlan &plan) const
{
    QStringList names;
    struct stat st;
    const auto there = [&names, &st](const QString &path) {
        if (lstatPath(path, st))
            names << path;
    };
    for (const PlannedFile &p : plan.files) {
        if (!plan.swapped) {
            if (p.existed && lstatPath(p.backup, st)) {
                names << p.backup;
                there(p.destination);
            } else if (!p.existed) {
                there(p.destination);
            }
            if (p.existed)
                there(p.backup + ".part");
            there(p.staged);
        }
        names << oldCopies(p.destination);
    }
    if (!plan.swapped)
        for (const QString &folder : plan.newFolders)
            there(folder);
    names << m_journal.path();
    names.removeDuplicates();
    return names;
}

// The first path of the plan that is not one the update would have
// written: a destination or new folder outside the program folder, or a
// staged file or backup not named beside its destination. Sources are not
// judged: an undo never reads one, and completing a plan removes only those
// that lie in this run's update folder (updateFiles); the update folder may
// have changed since the killed run. Empty when there is none.
QString UpdateCopy::notTheUpdates(const UpdatePlan &plan) const
{
    static const QRegularExpression backupSuffix("^\\.old_\\d+$");
    // The Updater's own files beside the program are never an update's.
    static const QRegularExpression bookkeeping(
        "^updater\\.(journal(\\.tmp|\\.unreadable_\\d+)?|lock(\\.\\d+\\.\\d+)?)$");
    for (const PlannedFile &p : plan.files) {
        if (!liesBelow(p.destination, m_destination) ||
            (QFileInfo(p.destination).path() == m_destination &&
             bookkeeping.match(QFileInfo(p.destination).fileName()).hasMatch()))
            return p.destination;
        if (p.staged != stagedPath(p.destination))
            return p.staged;
        if (p.existed && !(p.backup.startsWith(p.destination) &&
                           backupSuffix.match(p.backup.mid(p.destination.size())).hasMatch()))
            return p.backup;
    }
    for (const QString &folder : plan.newFolders)
        if (!liesBelow(folder, m_destination))
            return folder;
    return QString();
}

bool UpdateCopy::run()
{
    m_entries.clear();
    m_newFolders.clear();
    m_plan = UpdatePlan();
    // Never over a journal that still names old files to put back.
    if (m_journal.exists()) {
        m_log.write("ERROR: An interrupted update is not settled: " + m_journal.path());
        return false;
    }
    const QFileInfo source(m_source);
    if (!source.isDir() || !source.isReadable()) {
        m_log.write("ERROR: Cannot read the update folder: " + m_source);
        return false;
    }
    if (!collect(m_source, m_destination) || !plan())
        return false;
    const QString refused = cannotReplace();
    if (!refused.isEmpty()) {
        m_log.write("ERROR: The update cannot replace every file; nothing is changed (" + refused + ")");
        return false;
    }
    m_plan = currentPlan();
    if (!m_journal.write(m_plan)) {
        m_log.write("ERROR: Cannot write the journal: " + m_journal.path());
        return false;
    }
    for (const QString &folder : qAsConst(m_newFolders)) {
        if (!makeFolder(folder)) {
            m_log.write("ERROR: Cannot create folder: " + folder);
            fail();
            return false;
        }
    }
    for (const Entry &entry : m_entries) {
        if (!stage(entry)) {
            fail();
            return false;
        }
    }
    for (Entry &entry : m_entries) {
        if (!swap(entry)) {
            fail();
            return false;
        }
    }
    syncFolders();
    m_plan.swapped = true;
    if (!m_journal.write(m_plan)) {
        m_log.write("ERROR: Cannot write the journal: " + m_journal.path());
        fail();
        return false;
    }
    return true;
}

bool UpdateCopy::collect(const QString &source, const QString &destination)
{
    DIR *dir = ::opendir(nativePath(source).constData());
    if (!dir) {
        m_log.write("ERROR: Cannot read the update folder: " + source);
        return false;
    }
    QStringList names;
    bool ok = true;
    while (const dirent *d = ::readdir(dir)) {
        const QByteArray raw(d->d_name);
        if (raw == "." || raw == "..")
            continue;
        // A name that does not survive decoding would be written under
        // another name, or not found again: the update is not whole.
        const QString name = QString::fromUtf8(raw);
        if (name.toUtf8() != raw) {
            m_log.write("ERROR: File name is not valid UTF-8: " + source + "/" + name);
            ok = false;
            break;
        }
        names << name;
    }
    ::closedir(dir);
    if (!ok)
        return false;
    std::sort(names.begin(), names.end());

    QStringList folders;
    // The files of a folder first, then its sub-folders.
    for (const QString &name : qAsConst(names)) {
        const QString path = source + "/" + name;
        struct stat st;
        if (!lstatPath(path, st)) {
            m_log.write("ERROR: Copy failed: " + name);
            return false;
        }
        if (S_ISREG(st.st_mode)) {
            Entry entry;
            entry.plan.source = path;
            entry.name = name;
            entry.plan.destination = destination + "/" + name;
            m_entries.push_back(entry);
        } else if (S_ISDIR(st.st_mode)) {
            folders << name;
        } else {
            m_log.write("Skipped, not a regular file or folder: " + path);
        }
    }
    for (const QString &name : qAsConst(folders))
        if (!collect(source + "/" + name, destination + "/" + name))
            return false;
    return true;
}

bool UpdateCopy::plan()
{
    if (!planFolders(m_destination))
        return false;
    for (Entry &entry : m_entries) {
        PlannedFile &p = entry.plan;
        if (!planFolders(QFileInfo(p.destination).path()))
            return false;
        p.staged = stagedPath(p.destination);
        struct stat st;
        if (lstatPath(p.destination, st)) {
            p.existed = true;
            p.oldMode = st.st_mode & 07777;
            p.backup = backupPath(p.destination);
            entry.isLink = S_ISLNK(st.st_mode);
        } else if (errno != ENOENT) {
            m_log.write("ERROR: Copy failed: " + entry.name);
            return false;
        }
    }
    return true;
}

// Each folder on the way to a destination: there, or to be made. A
// sub-folder of the program that is a symbolic link would carry the files
// out of the program folder.
bool UpdateCopy::planFolders(const QString &folder)
{
    if (m_newFolders.contains(folder))
        return true;
    const bool top = folder == m_destination;
    if (!top && !planFolders(QFileInfo(folder).path()))
        return false;
    struct stat st;
    const int found =
        top ? ::stat(nativePath(folder).constData(), &st) : ::lstat(nativePath(folder).constData(), &st);
    if (found != 0) {
        if (errno != ENOENT) {
            m_log.write("ERROR: Cannot create folder: " + folder);
            return false;
        }
        m_newFolders << folder;
        return true;
    }
    if (S_ISLNK(st.st_mode)) {
        m_log.write("ERROR: Not written through a symbolic link: " + folder);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        m_log.write("ERROR: Cannot create folder: " + folder);
        return false;
    }
    return true;
}

// Each name the pass gives up (an old file, a staged one an earlier run
// left), and each folder it writes in, is found this user's to change
// before anything is written: a pass that stopped on another user's file in
// a sticky folder could not put back what it had done either.
QString UpdateCopy::cannotReplace() const
{
    struct stat st;
    for (const Entry &entry : m_entries) {
        const PlannedFile &p = entry.plan;
        if (!m_newFolders.contains(QFileInfo(p.destination).path())) {
            QString why = filerights::whyNot(p.destination);
            if (why.isEmpty() && lstatPath(p.staged, st))
                why = filerights::whyNot(p.staged);
            if (!why.isEmpty())
                return why;
        }
        // The old file is kept under a second name, or as a copy.
        if (p.existed && !entry.isLink &&
            ::faccessat(AT_FDCWD, nativePath(p.destination).constData(), R_OK, AT_EACCESS) != 0 &&
            lstatPath(p.destination, st) && st.st_uid != ::geteuid())
            return p.destination + " cannot be read by this user to be kept (" + errorText(EACCES) + ")";
    }
    for (const QString &folder : m_newFolders) {
        const QString parent = QFileInfo(folder).path();
        if (!m_newFolders.contains(parent)) {
            const QString why = filerights::whyNot(folder);
            if (!why.isEmpty())
                return why;
        }
    }
    return QString();
}

// A folder the update brings: as open to the others of the program folder
// as the folder it is made in, from its making on, whatever the umask (a
// member's own 0700 folder would shut every other member out of the next
// update), its group writing in it only where it is that folder's group.
bool UpdateCopy::makeFolder(const QString &folder) const
{
    const QByteArray path = nativePath(folder);
    struct stat parent;
    if (::stat(nativePath(QFileInfo(folder).path()).constData(), &parent) != 0)
        return ::mkdir(path.constData(), 0700) == 0;
    // A new folder is of its folder's group where that is setgid, else of
    // this process's.
    const bool sameGroup = (parent.st_mode & S_ISGID) || ::getegid() == parent.st_gid;
    const mode_t mode = S_IRWXU | (parent.st_mode & (S_IRGRP | S_IXGRP | S_IRWXO | S_ISVTX));
    const mode_t mask = ::umask(0);
    const bool made = ::mkdir(path.constData(), mode | (sameGroup ? parent.st_mode & S_IWGRP : 0)) == 0;
    ::umask(mask);
    if (made && !sameGroup && ::lchown(path.constData(), uid_t(-1), parent.st_gid) == 0)
        ::fchmodat(AT_FDCWD, path.constData(), mode | (parent.st_mode & S_IWGRP), AT_SYMLINK_NOFOLLOW);
    return made;
}

UpdatePlan UpdateCopy::currentPlan() const
{
    UpdatePlan plan;
    for (const Entry &entry : m_entries)
        plan.files.push_back(entry.plan);
    plan.newFolders = m_newFolders;
    return plan;
}

bool UpdateCopy::stage(const Entry &entry)
{
    const QString staged = entry.plan.staged;
    // Left by an earlier run that was interrupted.
    if (unlinkPath(staged))
        m_log.write("Removed leftover: " + staged);

    const int in =
        ::open(nativePath(entry.plan.source).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat src;
    bool ok = in >= 0 && ::fstat(in, &src) == 0 && S_ISREG(src.st_mode);
    if (ok) {
        // A replaced file keeps its mode (a downloaded file has no execute
        // bit); a new one keeps the mode it has in the update folder. Put in
        // a folder its group writes (one shared by a group), it is read by
        // whoever may read that folder: downloaded under a umask of 077, it
        // would be its member's alone, and the program as the others start
        // it, and their later updates of it, without it.
        struct stat old, folder;
        const bool replaces =
            ::stat(nativePath(entry.plan.destination).constData(), &old) == 0 && S_ISREG(old.st_mode);
        mode_t mode = (replaces ? old.st_mode : src.st_mode) & 07777;
        if (!replaces &&
            ::stat(nativePath(QFileInfo(entry.plan.destination).path()).constData(), &folder) == 0 &&
            (folder.st_mode & S_IWGRP))
            mode |= folder.st_mode & (S_IRGRP | S_IROTH);
        ok = copyInto(in, staged, mode);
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

// Keeps the file about to be replaced under its backup name: a second name
// for the same file where the file system allows, else a synced copy that
// takes the name only once it is whole.
bool UpdateCopy::keepOld(Entry &entry)
{
    const PlannedFile &p = entry.plan;
    if (::link(nativePath(p.destination).constData(), nativePath(p.backup).constData()) == 0)
        return true;
    bool ok = false;
    if (entry.isLink) {
        char target[PATH_MAX];
        const ssize_t n = ::readlink(nativePath(p.destination).constData(), target, sizeof(target) - 1);
        if (n > 0) {
            target[n] = '\0';
            ok = ::symlink(target, nativePath(p.backup).constData()) == 0;
        }
    } else {
        const QString part = p.backup + ".part";
        unlinkPath(part);
        const int in = ::open(nativePath(p.destination).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        ok = in >= 0 && copyInto(in, part, p.oldMode) && renamePath(part, p.backup);
        if (in >= 0)
            ::close(in);
        if (!ok)
            unlinkPath(part);
    }
    if (!ok)
        m_log.write("ERROR: Cannot keep the old file: " + entry.name);
    return ok;
}

bool UpdateCopy::swap(Entry &entry)
{
    const PlannedFile &p = entry.plan;
    struct stat st;
    const bool exists = lstatPath(p.destination, st);
    if (!exists && errno != ENOENT) {
        m_log.write("ERROR: Copy failed: " + entry.name);
        return false;
    }
    if (exists) {
        // A folder or a device in the way is never moved or removed.
        if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) {
            m_log.write("ERROR: Cannot remove or rename locked file: " + entry.name);
            return false;
        }
    }
    // Changed since the plan: the journal would not tell how to undo it.
    if (exists != p.existed) {
        m_log.write("ERROR: Copy failed: " + entry.name);
        return false;
    }
    if (exists && !keepOld(entry))
        return false;

    if (renamePath(p.staged, p.destination)) {
        entry.replaced = true;
    } else if (!exists) {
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
    const PlannedFile &p = entry.plan;
    struct stat st;
    if (!entry.isLink && lstatPath(p.destination, st) && S_ISREG(st.st_mode))
        ::fchmodat(AT_FDCWD, nativePath(p.destination).constData(), (st.st_mode & 07777) | S_IRUSR | S_IWUSR,
                   AT_SYMLINK_NOFOLLOW);
    bool removed = false;
    for (int attempt = 1; attempt <= 10 && !removed; ++attempt) {
        m_log.write(QString("Remove file: %1 for %2 times").arg(p.destination).arg(attempt));
        removed = unlinkPath(p.destination);
        if (!removed)
            QThread::msleep(300);
    }
    if (!removed) {
        const QString aside = backupPath(p.destination);
        if (!renamePath(p.destination, aside)) {
            m_log.write("ERROR: Cannot remove or rename locked file: " + entry.name);
            return false;
        }
        entry.aside = aside;
        m_log.write("File locked, renamed to: " + aside);
    }
    entry.replaced = true;
    if (!renamePath(p.staged, p.destination)) {
        m_log.write("ERROR: Copy failed: " + entry.name);
        return false;
    }
    return true;
}

// Every file back to its old self, by the plan alone, so that it serves a
// pass that failed as well as one that was killed at any point, and can be
// run again: a kept old file is put back over its name, a new file is
// removed, staged files and new folders go.
bool UpdateCopy::putBack(const UpdatePlan &plan)
{
    bool ok = true;
    for (auto it = plan.files.rbegin(); it != plan.files.rend(); ++it) {
        const PlannedFile &p = *it;
        struct stat backup, now;
        if (p.existed) {
            if (lstatPath(p.backup, backup)) {
                // Never through a link put there meanwhile.
                if (!S_ISLNK(backup.st_mode))
                    ::fchmodat(AT_FDCWD, nativePath(p.backup).constData(), p.oldMode, AT_SYMLINK_NOFOLLOW);
                // Still the same file under both names: the second name goes
                // (a rename between two names of one file does nothing).
                const bool same = lstatPath(p.destination, now) && now.st_dev == backup.st_dev &&
                                  now.st_ino == backup.st_ino;
                if (same ? !unlinkPath(p.backup) : !renamePath(p.backup, p.destination)) {
                    m_log.write("ERROR: Cannot put back the old file: " + p.destination);
                    ok = false;
                    continue;
                }
            }
            unlinkPath(p.backup + ".part");
            // The old file is in place: what else bears its ".old_" name is
            // a copy set aside.
            for (const QString &old : oldCopies(p.destination))
                unlinkPath(old);
        } else if (lstatPath(p.destination, now) && (S_ISREG(now.st_mode) || S_ISLNK(now.st_mode))) {
            unlinkPath(p.destination);
        }
        unlinkPath(p.staged);
    }
    // Folders made for new files, deepest first; only empty ones go.
    for (auto it = plan.newFolders.crbegin(); it != plan.newFolders.crend(); ++it)
        ::rmdir(nativePath(*it).constData());
    QSet<QString> folders;
    for (const PlannedFile &p : plan.files)
        folders.insert(QFileInfo(p.destination).path());
    for (const QString &folder : folders)
        syncFolder(folder);
    return ok;
}

void UpdateCopy::fail()
{
    if (putBack(currentPlan()))
        m_journal.remove();
    else
        m_log.write("ERROR: The update could not be undone; its journal is kept: " + m_journal.path());
    m_entries.clear();
    m_newFolders.clear();
    m_plan = UpdatePlan();
}

void UpdateCopy::removeBackups()
{
    removeBackupsOf(m_plan);
}

// The backups of the plan, asides, and what an interrupted earlier pass
// left beside the same files.
void UpdateCopy::removeBackupsOf(const UpdatePlan &plan)
{
    QSet<QString> folders;
    for (const PlannedFile &p : plan.files) {
        for (const QString &old : oldCopies(p.destination))
            unlinkPath(old);
        folders.insert(QFileInfo(p.destination).path());
    }
    for (const QString &folder : folders)
        syncFolder(folder);
}

QStringList UpdateCopy::updateFiles() const
{
    QStringList files;
    for (const PlannedFile &p : m_plan.files)
        if (!p.source.isEmpty() && liesBelow(p.source, m_source))
            files << p.source;
    return files;
}

QStringList UpdateCopy::sourcesElsewhere() const
{
    QStringList files;
    for (const PlannedFile &p : m_plan.files)
        if (!p.source.isEmpty() && !liesBelow(p.source, m_source))
            files << p.source;
    return files;
}

void UpdateCopy::forgetJournal()
{
    m_journal.remove();
    forgetSetAside();
}

void UpdateCopy::forgetSetAside()
{
    for (const QString &path : m_journal.removeSetAside(m_setAside))
        m_log.write("Removed the journal an earlier run set aside: " + path);
}

void UpdateCopy::syncFolders() const
{
    QSet<QString> folders;
    for (const Entry &entry : m_entries)
        folders.insert(QFileInfo(entry.plan.destination).path());
    for (const QString &folder : folders)
        syncFolder(folder);
}
