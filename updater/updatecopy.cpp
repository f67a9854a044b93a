#include "updatecopy.h"

#include "filerights.h"
#include "posixfile.h"
#include "updaterlog.h"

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
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool lstatPath(const QString &path, struct stat &st)
{
    return ::lstat(nativePath(path).constData(), &st) == 0;
}

QByteArray leafOf(const QString &path)
{
    return nativePath(QFileInfo(path).fileName());
}

// The owner, group and mode a file made here is given.
struct Made
{
    mode_t mode = 0600;
    mode_t ofGroup = 0;    // added where the file is of group gid
    uid_t uid = uid_t(-1); // given by root only
    gid_t gid = gid_t(-1);
};

// Gives the open file its owner and group (root), or its group (where this
// user may), then its mode: a change of owner takes set-ID bits away, and
// they are given back only where the file is of the owner and group asked.
bool give(int fd, const Made &made)
{
    if (::geteuid() == 0 && (made.uid != uid_t(-1) || made.gid != gid_t(-1)))
        (void)::fchown(fd, made.uid, made.gid);
    else if (made.gid != gid_t(-1))
        (void)::fchown(fd, uid_t(-1), made.gid);
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return false;
    mode_t mode = made.mode;
    if (made.gid != gid_t(-1) && st.st_gid == made.gid)
        mode |= made.ofGroup;
    if (made.uid != uid_t(-1) && st.st_uid != made.uid)
        mode &= ~mode_t(S_ISUID);
    if (made.gid != gid_t(-1) && st.st_gid != made.gid)
        mode &= ~mode_t(S_ISGID);
    return ::fchmod(fd, mode) == 0;
}

// Copies the open regular file in into a new file name in folder, given
// its owner and mode, synced to the disk; result: the file as made. Removed
// again on failure.
bool copyInto(int in, int folder, const QByteArray &name, const Made &made, struct stat *result)
{
    const int out =
        ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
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
    ok = ok && give(out, made) && ::fsync(out) == 0 && ::fstat(out, result) == 0;
    ok = ::close(out) == 0 && ok;
    if (!ok)
        ::unlinkat(folder, name.constData(), 0);
    return ok;
}

// Whether the open regular file part holds the first bytes of the open
// regular file whole, as many as it has.
bool startOf(int part, int whole)
{
    struct stat sa, sb;
    if (::fstat(part, &sa) != 0 || ::fstat(whole, &sb) != 0 || !S_ISREG(sa.st_mode) || !S_ISREG(sb.st_mode) ||
        sa.st_size > sb.st_size)
        return false;
    std::vector<char> one(1 << 16), other(1 << 16);
    for (off_t at = 0; at < sa.st_size;) {
        const ssize_t n = ::pread(part, one.data(), one.size(), at);
        if (n <= 0 || ::pread(whole, other.data(), size_t(n), at) != n ||
            std::memcmp(one.data(), other.data(), size_t(n)) != 0)
            return false;
        at += n;
    }
    return true;
}

// Whether two open regular files hold the same bytes.
bool sameContent(int a, int b)
{
    struct stat sa, sb;
    return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_size == sb.st_size && startOf(a, b);
}

// Opens the file at for reading, never through a link, never waiting (a
// pipe), only a regular file.
Fd openRegular(const Place &at)
{
    Fd fd(at.valid()
              ? ::openat(at.folder.get(), at.leaf.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)
              : -1);
    struct stat st;
    if (fd.valid() && (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))) {
        errno = EINVAL;
        return Fd();
    }
    return fd;
}

// Changes the mode of the regular file at where allowed says so of it:
// the file is opened as a path without following a link, judged, and
// changed through that opening, so a name swapped meanwhile changes
// nothing else.
template <typename Allowed>
bool changeMode(const Place &at, mode_t mode, Allowed allowed)
{
    const Fd file(at.valid() ? ::openat(at.folder.get(), at.leaf.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC)
                             : -1);
    struct stat st;
    if (!file.valid() || ::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode) || !allowed(st))
        return false;
    char proc[64];
    std::snprintf(proc, sizeof(proc), "/proc/self/fd/%d", file.get());
    if (::chmod(proc, mode) == 0)
        return true;
    // No /proc: changed through an opening for reading, where it is still
    // the file judged.
    const Fd readable(errno == ENOENT ? ::openat(at.folder.get(), at.leaf.constData(),
                                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)
                                      : -1);
    struct stat now;
    return readable.valid() && ::fstat(readable.get(), &now) == 0 && sameFile(now, st) &&
           ::fchmod(readable.get(), mode) == 0;
}

// The owner of the file in place (now), or where there is none, of the
// folder at lies in: whom root gives what it puts there.
uid_t ownerBeside(const Place &at, const struct stat *now)
{
    struct stat folder;
    if (now)
        return now->st_uid;
    return at.valid() && ::fstat(at.folder.get(), &folder) == 0 ? folder.st_uid : uid_t(-1);
}

// Renames from to to, never over a file there. Where the file system has
// no such rename, to was a fresh name just now.
bool renameFresh(const Place &from, const Place &to)
{
    if (!from.valid() || !to.valid())
        return false;
    if (::renameat2(from.folder.get(), from.leaf.constData(), to.folder.get(), to.leaf.constData(),
                    RENAME_NOREPLACE) == 0)
        return true;
    return (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) &&
           ::renameat(from.folder.get(), from.leaf.constData(), to.folder.get(), to.leaf.constData()) == 0;
}

// Another name in the folder of at.
Place sibling(const Place &at, const QString &path)
{
    Place other;
    if (at.valid()) {
        other.folder = Fd(::fcntl(at.folder.get(), F_DUPFD_CLOEXEC, 0));
        other.leaf = leafOf(path);
    }
    return other;
}

// Makes the renames and removals in the open folder durable.
void syncOpen(const Fd &folder)
{
    const Fd readable(folder.valid() ? ::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1);
    if (readable.valid())
        ::fsync(readable.get());
}

} // namespace

UpdateCopy::UpdateCopy(const QString &source, const QString &destination, const UpdaterLog &log)
    : m_log(log), m_tree(destination), m_sourceTree(source), m_source(m_sourceTree.path()),
      m_destination(m_tree.path()), m_journal(m_destination)
{}

Place UpdateCopy::at(const QString &path, QString *stop) const
{
    QString name;
    if (!m_tree.nameOf(path, &name)) {
        if (stop)
            *stop = path;
        errno = EXDEV;
        return Place();
    }
    QString stoppedAt;
    Place place = m_tree.place(name, &stoppedAt);
    if (stop && !place.valid()) {
        const int error = errno;
        *stop = stoppedAt.isEmpty() ? m_destination : m_tree.pathOf(stoppedAt);
        errno = error;
    }
    return place;
}

bool UpdateCopy::isOwn(const Place &at) const
{
    struct stat st;
    if (!at.stat(&st))
        return false;
    if (m_log.isLogFile(st))
        return true;
    for (const struct stat &own : m_protected)
        if (sameFile(own, st))
            return true;
    return false;
}

bool UpdateCopy::removeAt(const Place &at, const QString &path) const
{
    struct stat st;
    if (!at.stat(&st))
        return at.valid() && errno == ENOENT;
    if (S_ISDIR(st.st_mode))
        return false;
    if (isOwn(at)) {
        m_log.write("ERROR: Not removed, it is the Updater's own file: " + path);
        return false;
    }
    return ::unlinkat(at.folder.get(), at.leaf.constData(), 0) == 0 || errno == ENOENT;
}

UpdateCopy::Earlier UpdateCopy::settleEarlierRun()
{
    if (!m_journal.exists()) {
        const QString left = m_journal.removeEarlierTemporary(::geteuid());
        if (!left.isEmpty())
            m_log.write("Removed leftover: " + left);
        return Earlier::None;
    }
    UpdatePlan plan;
    struct stat written;
    const bool readable = m_journal.read(&plan, &written);
    // A journal that names what is not the update's is not acted on at all:
    // it is not one this program wrote. Nor is one that tells what its
    // writer could not have done (another user's file in a sticky folder),
    // or that says every file is in place where one is not.
    QString foreign = readable ? notTheUpdates(plan) : QString();
    QString why = "names a path that is not the update's (" + foreign + "); nothing is done for it";
    // What another user left below a folder of its own that the folder's
    // owner may not search stops none of the owner's updates: the owner
    // could never settle it.
    struct stat folder;
    if (readable && foreign.isEmpty() && written.st_uid != ::geteuid() &&
        (::geteuid() == 0 || (::fstat(m_tree.fd(), &folder) == 0 && folder.st_uid == ::geteuid()))) {
        foreign = unreachable(plan);
        if (!foreign.isEmpty())
            why = "names a path below a folder this user may not search (" + foreign +
                  "); nothing is done for it";
    }
    QStringList givenUp;
    if (readable && foreign.isEmpty()) {
        givenUp = namesGivenUp(plan, written.st_uid);
        for (const QString &path : qAsConst(givenUp)) {
            if (!filerights::everyWriterMay(written, at(path))) {
                foreign = path;
                why = "names a path its writer may not change (" + path + "); nothing is done for it";
                break;
            }
        }
    }
    if (readable && foreign.isEmpty() && plan.swapped) {
        foreign = notInPlace(plan);
        if (!foreign.isEmpty())
            why = "says every new file is in place, but " + foreign +
                  " is not the new one; nothing is done for it";
    }
    if (!readable || !foreign.isEmpty()) {
        // A first journal cut short tells that nothing changed only where
        // nobody else could have cut it so: its writer is this user, root or
        // the program folder's owner, and it is nobody else's to write.
        m_earlierUntouched = !readable && m_journal.cutShort() && !(written.st_mode & (S_IWGRP | S_IWOTH)) &&
                             (written.st_uid == ::geteuid() || written.st_uid == 0 ||
                              (::fstat(m_tree.fd(), &folder) == 0 && written.st_uid == folder.st_uid));
        if (!readable)
            why = QString("cannot be read");
        QString noName;
        const QString aside = m_journal.setAside(&noName);
        if (aside.isEmpty()) {
            QString cause = filerights::whyNot(at(m_journal.path()), m_journal.path());
            if (cause.isEmpty())
                cause = noName;
            m_log.write(
                (readable ? "ERROR: The journal of an interrupted update " + why + ": " + m_journal.path()
                          : "ERROR: Cannot read the journal of an interrupted update: " + m_journal.path()) +
                (cause.isEmpty() ? QString() : " (" + cause + ")"));
            return Earlier::Unsettled;
        }
        m_log.write("ERROR: The journal of an interrupted update " + why + "; set aside as: " + aside);
        return Earlier::SetAside;
    }
    // Found before anything is touched: an undo that stopped half-way would
    // leave the program mixed.
    for (const QString &path : qAsConst(givenUp)) {
        const QString cause = filerights::whyNot(at(path), path);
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
        m_planWriter = written.st_uid;
        return Earlier::Completed;
    }
    m_log.write("An interrupted update left old and new files; putting the old ones back.");
    if (!putBack(plan, &written)) {
        m_log.write("ERROR: The interrupted update could not be undone; its journal is kept: " +
                    m_journal.path());
        return Earlier::Unsettled;
    }
    forgetJournal();
    m_log.write(m_leftMixed || m_foldersLeft
                    ? "Interrupted update undone, but for the files named above, which are left as they are."
                    : "Interrupted update undone: every file is the old one again.");
    return Earlier::RolledBack;
}

// As putBack and removeBackupsOf act: only on what the killed run made.
QStringList UpdateCopy::namesGivenUp(const UpdatePlan &plan, uid_t writer) const
{
    QStringList names;
    for (const PlannedFile &p : plan.files) {
        const Place destination = at(p.destination);
        struct stat now, st;
        const bool nowThere = destination.stat(&now);
        const auto made = [&](const QString &path) {
            if (!path.isEmpty() && sibling(destination, path).stat(&st) && !S_ISDIR(st.st_mode) &&
                madeByRun(p, path, st, destination, writer, nowThere ? &now : nullptr))
                names << path;
        };
        if (!plan.swapped) {
            if (p.existed && sibling(destination, p.backup).stat(&st)) {
                // A second name of the file in place goes in any case.
                if (nowThere && sameFile(now, st))
                    names << p.backup;
                else if (nowThere && p.old.is(now))
                    made(p.backup);
                else if (keptGoesBack(plan, p, st, nowThere ? &now : nullptr, destination, writer))
                    names << p.backup << p.destination;
            } else if (!p.existed && nowThere && (S_ISREG(now.st_mode) || S_ISLNK(now.st_mode)) &&
                       newFileMade(plan, p, now, destination, writer)) {
                names << p.destination;
            }
            // A copy an earlier Updater was making.
            if (p.existed && plan.earlier)
                made(p.backup + ".part");
            made(p.staged);
        } else if (p.existed) {
            made(p.backup);
        }
        made(p.aside);
    }
    struct stat st;
    if (!plan.swapped)
        for (const QString &folder : plan.newFolders)
            if (at(folder).stat(&st))
                names << folder;
    names << m_journal.path();
    names.removeDuplicates();
    return names;
}

// The first name of the plan this user cannot reach: a folder on its way
// it may not search.
QString UpdateCopy::unreachable(const UpdatePlan &plan) const
{
    struct stat st;
    for (const PlannedFile &p : plan.files)
        if (!at(p.destination).stat(&st) && errno == EACCES)
            return p.destination;
    for (const QString &folder : plan.newFolders)
        if (!at(folder).stat(&st) && errno == EACCES)
            return folder;
    return QString();
}

bool UpdateCopy::madeByRun(const PlannedFile &p, const QString &path, const struct stat &st, const Place &at,
                           uid_t writer, const struct stat *beside) const
{
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        return false;
    // A second name of the old file.
    if ((path == p.backup || path == p.aside) && p.old.is(st))
        return true;
    // A copy an earlier Updater was making: of one name, and as far as it
    // goes the old file, which its run had not yet replaced. It made it for
    // its writer alone to read until it was whole: an empty one holds
    // nothing to compare.
    if (path == p.backup + ".part") {
        if (st.st_nlink != 1)
            return false;
        if (!S_ISREG(st.st_mode) || st.st_size > 0) {
            const Fd part = openRegular(sibling(at, path));
            const Fd old = openRegular(sibling(at, p.destination));
            if (!part.valid() || !old.valid() || !startOf(part.get(), old.get()))
                return false;
        }
    }
    FileId noted;
    if (path == p.staged)
        noted = p.made;
    else if (path == p.backup)
        noted = p.kept;
    else if (path == p.aside)
        noted = p.old;
    if (noted.noted)
        return noted.is(st);
    return st.st_uid == writer ||
           (writer == 0 &&
            st.st_uid == (p.old.noted ? p.old.owner : ownerBeside(at, p.existed ? beside : nullptr)));
}

bool UpdateCopy::keptGoesBack(const UpdatePlan &plan, const PlannedFile &p, const struct stat &kept,
                              const struct stat *now, const Place &at, uid_t writer) const
{
    if (!S_ISREG(kept.st_mode) && !S_ISLNK(kept.st_mode))
        return false;
    if (plan.identities)
        return p.old.is(kept) || p.kept.is(kept);
    return kept.st_nlink == 1 &&
           (kept.st_uid == writer || kept.st_uid == 0 || kept.st_uid == ownerBeside(at, now));
}

bool UpdateCopy::newFileMade(const UpdatePlan &plan, const PlannedFile &p, const struct stat &st,
                             const Place &at, uid_t writer) const
{
    if (plan.identities)
        return p.made.is(st);
    return st.st_nlink == 1 &&
           (st.st_uid == writer || st.st_uid == 0 || st.st_uid == ownerBeside(at, nullptr));
}

void UpdateCopy::removeMade(const Place &at, const QString &path, const PlannedFile &p, uid_t writer,
                            const struct stat *beside)
{
    struct stat st;
    if (path.isEmpty() || m_named.contains(path) || !at.stat(&st) || S_ISDIR(st.st_mode))
        return;
    if (madeByRun(p, path, st, at, writer, beside))
        removeAt(at, path);
    else
        nameLeft(path);
}

void UpdateCopy::nameLeft(const QString &path)
{
    if (m_named.contains(path))
        return;
    m_named.insert(path);
    m_log.write("ERROR: Not removed, it is not a file the Updater made: " + path);
}

// The first path of the plan that is not one the update would have
// written: a destination or new folder that is not below the program
// folder by name, or lies through a link (or a file) there, or is one of
// the Updater's own files (by name, or as the file system holds it now:
// its lock file or log under another name); a staged file or backup not
// named beside its destination. Sources are not judged: an undo never
// reads one, and completing a plan removes only those that lie in this
// run's update folder (updateFiles); the update folder may have changed
// since the killed run. Empty when there is none.
QString UpdateCopy::notTheUpdates(const UpdatePlan &plan) const
{
    // Fresh names, and those of earlier Updaters (a number).
    static const QRegularExpression backupSuffix("^\\.old_[0-9A-Za-z]+$");
    static const QRegularExpression stagedName("^\\.updater-new(\\.[0-9A-Za-z]+)?$");
    // The Updater's own files beside the program are never an update's.
    static const QRegularExpression bookkeeping(
        "^updater\\.(journal(\\.tmp(\\.[0-9A-Za-z]+)?|\\.unreadable_[0-9A-Za-z]+)?|lock(\\.\\d+\\.\\d+)?|log)$");
    // replaced: the Updater itself may be a file an update replaced.
    const auto notOurs = [this](const QString &path, bool replaced) {
        QString name;
        if (!m_tree.nameOf(path, &name))
            return true;
        if (!name.contains('/') &&
            (bookkeeping.match(name).hasMatch() || (!replaced && name == m_updaterName)))
            return true;
        const Place place = m_tree.place(name);
        // A folder on the way this user may not search is no sign of a
        // forged name: the undo names it and keeps the journal.
        return place.valid() ? isOwn(place) : errno != ENOENT && errno != EACCES;
    };
    for (const PlannedFile &p : plan.files) {
        if (notOurs(p.destination, p.existed))
            return p.destination;
        if (!stagedName.match(p.staged.mid(p.destination.size())).hasMatch() ||
            !p.staged.startsWith(p.destination) || isOwn(at(p.staged)))
            return p.staged;
        for (const QString &old : {p.existed ? p.backup : QString(), p.aside})
            if (!old.isEmpty() && (!(old.startsWith(p.destination) &&
                                     backupSuffix.match(old.mid(p.destination.size())).hasMatch()) ||
                                   isOwn(at(old))))
                return old;
    }
    for (const QString &folder : plan.newFolders)
        if (notOurs(folder, false))
            return folder;
    return QString();
}

QString UpdateCopy::notInPlace(const UpdatePlan &plan) const
{
    for (const PlannedFile &p : plan.files) {
        QString name;
        if (p.source.isEmpty() || !m_sourceTree.nameOf(p.source, &name))
            continue;
        // Not there (removed once it was in place), or not reached: nothing
        // of it is removed.
        const Place source = m_sourceTree.place(name);
        struct stat st;
        if (!source.stat(&st))
            continue;
        const Fd in = openRegular(source);
        const Fd out = openRegular(at(p.destination));
        if (!in.valid() || !out.valid() || !sameContent(in.get(), out.get()))
            return p.destination;
    }
    return QString();
}

UpdateCopy::Pass UpdateCopy::run()
{
    m_entries.clear();
    m_newFolders.clear();
    m_plan = UpdatePlan();
    m_planWriter = ::geteuid();
    m_takenFirst.clear();
    // Never over a journal that still names old files to put back.
    if (m_journal.exists()) {
        m_log.write("ERROR: An interrupted update is not settled: " + m_journal.path());
        return Pass::Refused;
    }
    if (!m_tree.isOpen()) {
        m_log.write("ERROR: Cannot create folder: " + m_destination);
        return Pass::Refused;
    }
    const QFileInfo source(m_source);
    if (!source.isDir() || !source.isReadable()) {
        m_log.write("ERROR: Cannot read the update folder: " + m_source);
        return Pass::Refused;
    }
    if (!collect(m_source, m_destination) || !plan())
        return Pass::Refused;
    const QString refused = cannotReplace();
    if (!refused.isEmpty()) {
        m_log.write("ERROR: The update cannot replace every file; nothing is changed (" + refused + ")");
        return Pass::Refused;
    }
    m_plan = currentPlan();
    if (!note(m_plan))
        return Pass::Failed;
    for (int made = 0; made < m_newFolders.size(); ++made) {
        const QString folder = m_newFolders.at(made);
        if (!makeFolder(folder)) {
            const int error = errno;
            m_log.write("ERROR: Cannot create folder: " + folder + " (" + errorText(error) + ")");
            if (error == EEXIST)
                madeFirst(folder);
            // The undo removes only the folders this pass made.
            m_newFolders = m_newFolders.mid(0, made);
            fail();
            return Pass::Failed;
        }
    }
    for (Entry &entry : m_entries) {
        if (!stage(entry)) {
            fail();
            return Pass::Failed;
        }
    }
    for (Entry &entry : m_entries) {
        if (!keep(entry)) {
            fail();
            return Pass::Failed;
        }
    }
    // What this pass made, noted before any file of the program changes.
    m_plan = currentPlan();
    if (!note(m_plan)) {
        fail();
        return Pass::Failed;
    }
    for (Entry &entry : m_entries) {
        if (!swap(entry)) {
            fail();
            return Pass::Failed;
        }
    }
    QStringList folders;
    for (const Entry &entry : m_entries)
        folders << QFileInfo(entry.plan.destination).path();
    syncFolders(folders);
    m_plan.swapped = true;
    if (!note(m_plan)) {
        fail();
        return Pass::Failed;
    }
    return Pass::Done;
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
    // The program as its folder and executable are now: who may change it
    // already.
    filerights::Program program;
    (void)::fstat(m_tree.fd(), &program.folder);
    program.hasExecutable = !m_programPath.isEmpty() &&
                            filerights::grantsAt(at(m_programPath), &program.executable) &&
                            S_ISREG(program.executable.st.st_mode);
    for (Entry &entry : m_entries) {
        PlannedFile &p = entry.plan;
        const QString folder = QFileInfo(p.destination).path();
        if (!planFolders(folder, program))
            return false;
        p.staged = freshName(p.destination, ".updater-new.");
        if (p.staged.isEmpty()) {
            m_log.write("ERROR: Copy failed: " + entry.name + " (" + noFreshName(errno) + ")");
            return false;
        }
        if (m_newFolders.contains(folder))
            continue;
        const Place place = at(p.destination);
        struct stat st;
        if (place.stat(&st)) {
            // Root's update keeps a replaced file its owner and mode: another's
            // file under a name the update brings could make a file of the
            // program theirs to change (a member's in a sticky folder). A link
            // in the way keeps nothing: the new file is the folder's owner's.
            if (::geteuid() == 0 && !S_ISLNK(st.st_mode) && !mayWriteAt(place, p.destination, program))
                return false;
            p.existed = true;
            p.oldMode = st.st_mode & 07777;
            p.old = FileId::of(st);
            p.backup = freshName(p.destination, ".old_");
            entry.isLink = S_ISLNK(st.st_mode);
            if (p.backup.isEmpty()) {
                m_log.write("ERROR: Copy failed: " + entry.name + " (" + noFreshName(errno) + ")");
                return false;
            }
        } else if (!place.valid() || errno != ENOENT) {
            m_log.write("ERROR: Copy failed: " + entry.name);
            return false;
        }
    }
    return true;
}

// Each folder on the way to a destination: there, or to be made. A
// sub-folder of the program that is a symbolic link would carry the files
// out of the program folder.
bool UpdateCopy::planFolders(const QString &folder, const filerights::Program &program)
{
    if (folder == m_destination || m_newFolders.contains(folder))
        return true;
    const QString parent = QFileInfo(folder).path();
    if (!planFolders(parent, program))
        return false;
    if (m_newFolders.contains(parent)) {
        m_newFolders << folder;
        return true;
    }
    const Place place = at(folder);
    struct stat st;
    if (!place.stat(&st)) {
        if (!place.valid() || errno != ENOENT) {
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
    // Another's, which would let one who may not replace the files beside
    // it (a member in a sticky folder, an outsider) replace what is put in
    // it.
    return mayWriteAt(place, folder, program);
}

bool UpdateCopy::mayWriteAt(const Place &place, const QString &path, const filerights::Program &program)
{
    const filerights::Gives gives = filerights::givesMore(place, program);
    if (gives == filerights::Gives::Nothing)
        return true;
    madeFirst(path, gives == filerights::Gives::MadeFirst);
    m_log.write("ERROR: Failed to copy some files: " + m_takenFirst);
    return false;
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
        if (m_newFolders.contains(QFileInfo(p.destination).path()))
            continue;
        const Place place = at(p.destination);
        const QString why = filerights::whyNot(place, p.destination);
        if (!why.isEmpty())
            return why;
        // The old file is kept under a second name, or as a copy.
        if (p.existed && !entry.isLink &&
            ::faccessat(place.folder.get(), place.leaf.constData(), R_OK, AT_EACCESS) != 0 &&
            place.stat(&st) && st.st_uid != ::geteuid())
            return p.destination + " cannot be read by this user to be kept (" + errorText(EACCES) + ")";
    }
    for (const QString &folder : m_newFolders) {
        if (!m_newFolders.contains(QFileInfo(folder).path())) {
            const QString why = filerights::whyNot(at(folder), folder);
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
// Made by root, it is the owner's of the folder it is made in, as the rest
// of that folder.
bool UpdateCopy::makeFolder(const QString &folder) const
{
    const Place place = at(folder);
    struct stat parent;
    if (!place.valid() || ::fstat(place.folder.get(), &parent) != 0)
        return false;
    // A new folder is of its folder's group where that is setgid, else of
    // this process's.
    const bool sameGroup = (parent.st_mode & S_ISGID) || ::getegid() == parent.st_gid;
    const mode_t mode = S_IRWXU | (parent.st_mode & (S_IRGRP | S_IXGRP | S_IRWXO | S_ISVTX));
    const mode_t mask = ::umask(0);
    const bool made = ::mkdirat(place.folder.get(), place.leaf.constData(),
                                mode | (sameGroup ? parent.st_mode & S_IWGRP : 0)) == 0;
    ::umask(mask);
    if (!made)
        return false;
    if (sameGroup && (::geteuid() != 0 || parent.st_uid == 0))
        return true;
    const Fd madeFolder(::openat(place.folder.get(), place.leaf.constData(),
                                 O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    Made given;
    given.mode = mode | (parent.st_mode & S_ISGID);
    given.ofGroup = parent.st_mode & S_IWGRP;
    given.uid = parent.st_uid;
    given.gid = parent.st_gid;
    return madeFolder.valid() && give(madeFolder.get(), given);
}

UpdatePlan UpdateCopy::currentPlan() const
{
    UpdatePlan plan;
    plan.identities = true;
    for (const Entry &entry : m_entries)
        plan.files.push_back(entry.plan);
    plan.newFolders = m_newFolders;
    return plan;
}

bool UpdateCopy::note(const UpdatePlan &plan)
{
    QString why, taken;
    if (m_journal.write(plan, &why, &taken))
        return true;
    m_log.write("ERROR: Cannot write the journal: " + m_journal.path() + " (" + why + ")");
    if (!taken.isEmpty())
        madeFirst(taken);
    return false;
}

void UpdateCopy::madeFirst(const QString &path, bool couldMake)
{
    struct stat st;
    if (!m_takenFirst.isEmpty() || !at(path).stat(&st))
        return;
    const passwd *user = ::getpwuid(st.st_uid);
    m_takenFirst = QString(couldMake ? "%1 was made first by another (user %2, id %3)"
                                     : "%1 is another user's (user %2, id %3): what the update puts there "
                                       "could be changed by one who may not change the program's files")
                       .arg(path, user ? QFile::decodeName(user->pw_name) : QString("unknown"))
                       .arg(st.st_uid);
}

// The staged name is fresh: a file there is another's, made since the
// journal gave the name, and it is left.
bool UpdateCopy::stage(Entry &entry)
{
    const Place destination = at(entry.plan.destination);
    const Place staged = sibling(destination, entry.plan.staged);
    QString name;
    const Fd in =
        openRegular(m_sourceTree.nameOf(entry.plan.source, &name) ? m_sourceTree.place(name) : Place());
    struct stat source, old, folder;
    bool ok = in.valid() && staged.valid() && ::fstat(in.get(), &source) == 0;
    QString why = in.valid() ? QString() : entry.plan.source + ": " + errorText(errno);
    if (ok) {
        // A replaced file keeps its mode (a downloaded file has no execute
        // bit), its owner and group where root replaces it; a new one keeps
        // the mode it has in the update folder, and is read by whoever may
        // read the folder it is put in: downloaded under a umask of 077 it
        // would be its downloader's alone, and the program as the others (or
        // the folder's owner, after root) start it, and their later updates
        // of it, without it. It is of the folder's group, and root's is the
        // folder's owner's.
        Made made;
        if (destination.stat(&old) && S_ISREG(old.st_mode)) {
            made.mode = old.st_mode & 07777;
            made.uid = old.st_uid;
            made.gid = old.st_gid;
        } else if (::fstat(destination.folder.get(), &folder) == 0) {
            made.mode = (source.st_mode & 0777) | (folder.st_mode & S_IROTH);
            made.ofGroup = folder.st_mode & S_IRGRP;
            made.uid = folder.st_uid;
            made.gid = folder.st_gid;
        } else {
            made.mode = source.st_mode & 0777;
        }
        struct stat file;
        ok = copyInto(in.get(), staged.folder.get(), staged.leaf, made, &file);
        const int error = errno;
        if (ok)
            entry.plan.made = FileId::of(file);
        else
            why = entry.plan.staged + ": " + errorText(error);
        if (!ok && error == EEXIST)
            madeFirst(entry.plan.staged);
    }
    if (!ok) {
        m_log.write("ERROR: Copy failed: " + entry.name + (why.isEmpty() ? QString() : " (" + why + ")"));
        return false;
    }
    m_log.write("Staged: " + entry.name);
    return true;
}

// Keeps the file about to be replaced under its backup name, made afresh:
// a second name for the same file where the file system allows, else a
// synced copy (the journal notes it only once it is whole).
bool UpdateCopy::keepOld(Entry &entry)
{
    const PlannedFile &p = entry.plan;
    const Place destination = at(p.destination);
    const Place backup = sibling(destination, p.backup);
    struct stat kept;
    // Noted as made, so that an undo puts back only this file.
    if (destination.valid() && ::linkat(destination.folder.get(), destination.leaf.constData(),
                                        backup.folder.get(), backup.leaf.constData(), 0) == 0) {
        if (backup.stat(&kept))
            entry.plan.kept = FileId::of(kept);
        return true;
    }
    bool ok = false;
    if (destination.valid() && entry.isLink) {
        char target[PATH_MAX];
        const ssize_t n =
            ::readlinkat(destination.folder.get(), destination.leaf.constData(), target, sizeof(target) - 1);
        if (n > 0) {
            target[n] = '\0';
            ok = ::symlinkat(target, backup.folder.get(), backup.leaf.constData()) == 0 && backup.stat(&kept);
        }
    } else if (destination.valid()) {
        const Fd in = openRegular(destination);
        struct stat old;
        Made made;
        made.mode = p.oldMode;
        if (in.valid() && ::fstat(in.get(), &old) == 0) {
            made.uid = old.st_uid;
            made.gid = old.st_gid;
        }
        ok = in.valid() && copyInto(in.get(), backup.folder.get(), backup.leaf, made, &kept);
    }
    if (ok)
        entry.plan.kept = FileId::of(kept);
    const int error = errno;
    if (!ok)
        m_log.write("ERROR: Cannot keep the old file: " + entry.name + " (" + p.backup + ": " +
                    errorText(error) + ")");
    if (!ok && error == EEXIST)
        madeFirst(p.backup);
    return ok;
}

// Keeps the old file of entry, where there is one, before any file is
// swapped: the journal notes every kept file before the first one is
// needed.
bool UpdateCopy::keep(Entry &entry)
{
    const PlannedFile &p = entry.plan;
    const Place destination = at(p.destination);
    struct stat st;
    const bool exists = destination.stat(&st);
    if (!exists && (!destination.valid() || errno != ENOENT)) {
        m_log.write("ERROR: Copy failed: " + entry.name);
        return false;
    }
    // A folder or a device in the way is never moved or removed, nor one of
    // the Updater's own files.
    if (exists && ((!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) || isOwn(destination))) {
        m_log.write("ERROR: Cannot remove or rename locked file: " + entry.name);
        return false;
    }
    // Changed since the plan: the journal would not tell how to undo it.
    if (exists != p.existed) {
        m_log.write("ERROR: Copy failed: " + entry.name + " (" + p.destination +
                    (exists ? " was made" : " was removed") + " since the update was planned)");
        return false;
    }
    return !exists || keepOld(entry);
}

bool UpdateCopy::swap(Entry &entry)
{
    const PlannedFile &p = entry.plan;
    const Place destination = at(p.destination);
    const Place staged = sibling(destination, p.staged);
    if (::renameat(staged.folder.get(), staged.leaf.constData(), destination.folder.get(),
                   destination.leaf.constData()) == 0) {
        entry.replaced = true;
    } else if (!p.existed) {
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
    const Place destination = at(p.destination);
    struct stat st;
    if (!entry.isLink && destination.stat(&st))
        changeMode(destination, (st.st_mode & 07777) | S_IRUSR | S_IWUSR,
                   [&st](const struct stat &now) { return sameFile(now, st); });
    bool removed = false;
    for (int attempt = 1; attempt <= 10 && !removed; ++attempt) {
        m_log.write(QString("Remove file: %1 for %2 times").arg(p.destination).arg(attempt));
        removed =
            destination.valid() && ::unlinkat(destination.folder.get(), destination.leaf.constData(), 0) == 0;
        if (!removed)
            QThread::msleep(300);
    }
    if (!removed) {
        // Under a fresh name the journal gives first.
        entry.plan.aside = freshName(p.destination, ".old_");
        if (p.aside.isEmpty()) {
            m_log.write("ERROR: Cannot remove or rename locked file: " + entry.name + " (" +
                        noFreshName(errno) + ")");
            return false;
        }
        if (!note(currentPlan()))
            return false;
        if (!renameFresh(destination, sibling(destination, p.aside))) {
            const int error = errno;
            m_log.write("ERROR: Cannot remove or rename locked file: " + entry.name + " (" +
                        errorText(error) + ")");
            if (error == EEXIST)
                madeFirst(p.aside);
            return false;
        }
        m_log.write("File locked, renamed to: " + p.aside);
    }
    entry.replaced = true;
    const Place staged = sibling(destination, p.staged);
    if (::renameat(staged.folder.get(), staged.leaf.constData(), destination.folder.get(),
                   destination.leaf.constData()) != 0) {
        m_log.write("ERROR: Copy failed: " + entry.name);
        return false;
    }
    return true;
}

// Every file back to its old self, by the plan alone, so that it serves a
// pass that failed as well as one that was killed at any point, and can be
// run again: a kept old file is put back over its name, a new file is
// removed, staged files and new folders go. Each name is reached from the
// program folder anew: a folder on the way that is a link now is not gone
// through, and the Updater's own files are left as they are.
bool UpdateCopy::putBack(const UpdatePlan &plan, const struct stat *writer)
{
    bool ok = true;
    const uid_t by = writer ? writer->st_uid : ::geteuid();
    QStringList folders;
    // Folders on the way that are links or cannot be searched: one line
    // each, however many names lie below them.
    struct Stop
    {
        QString first;
        int count = 0;
        int error = 0;
    };
    QMap<QString, Stop> stops;
    for (auto it = plan.files.rbegin(); it != plan.files.rend(); ++it) {
        const PlannedFile &p = *it;
        QString stoppedAt;
        const Place destination = at(p.destination, &stoppedAt);
        if (!destination.valid()) {
            // Its folder is not there: nothing of the file is.
            const int error = errno;
            if (error != ENOENT) {
                Stop &stop = stops[stoppedAt];
                if (stop.count++ == 0) {
                    stop.first = p.destination;
                    stop.error = error;
                }
                ok = false;
            }
            continue;
        }
        folders << QFileInfo(p.destination).path();
        struct stat backup, now;
        const bool nowThere = destination.stat(&now);
        if (p.existed) {
            const Place kept = sibling(destination, p.backup);
            if (kept.stat(&backup)) {
                if (isOwn(kept) || isOwn(destination)) {
                    m_log.write("ERROR: Not acted on, it is the Updater's own file: " + p.destination);
                    ok = false;
                    continue;
                }
                // Still the same file under both names: the second name goes
                // (a rename between two names of one file does nothing).
                const bool same = nowThere && sameFile(now, backup);
                // Not moved, and not needed: the file in place is the one
                // the killed run found there.
                const bool oldInPlace = !same && nowThere && p.old.is(now);
                const bool goesBack =
                    !oldInPlace && keptGoesBack(plan, p, backup, nowThere ? &now : nullptr, destination, by);
                // Never through a link put there meanwhile.
                if (!S_ISLNK(backup.st_mode) &&
                    (goesBack || (same && (!plan.identities || p.old.is(backup)))))
                    restoreMode(kept, p.backup, p.oldMode, writer);
                if (oldInPlace) {
                    removeMade(kept, p.backup, p, by, &now);
                } else if (!same && !goesBack) {
                    // Another file under the name: it is left, and so is the
                    // file in place, whatever it is.
                    m_log.write("ERROR: Not put back, it is not the old file the update kept: " + p.backup);
                    m_named.insert(p.backup);
                    m_leftMixed = true;
                } else if (same ? ::unlinkat(kept.folder.get(), kept.leaf.constData(), 0) != 0
                                : ::renameat(kept.folder.get(), kept.leaf.constData(),
                                             destination.folder.get(), destination.leaf.constData()) != 0) {
                    m_log.write("ERROR: Cannot put back the old file: " + p.destination);
                    ok = false;
                    continue;
                }
            }
            // A copy an earlier Updater was making.
            const QString part = plan.earlier ? p.backup + ".part" : QString();
            removeMade(sibling(destination, part), part, p, by, nowThere ? &now : nullptr);
            // The old file is in place: renamed aside, it had a name more.
            const bool oldThere = destination.stat(&now);
            removeMade(sibling(destination, p.aside), p.aside, p, by, oldThere ? &now : nullptr);
        } else if (nowThere && (S_ISREG(now.st_mode) || S_ISLNK(now.st_mode))) {
            // Only the new file its run put there.
            if (!newFileMade(plan, p, now, destination, by)) {
                nameLeft(p.destination);
            } else if (!removeAt(destination, p.destination)) {
                ok = false;
            }
        }
        const bool placeThere = destination.stat(&now);
        removeMade(sibling(destination, p.staged), p.staged, p, by, placeThere ? &now : nullptr);
    }
    for (auto stop = stops.cbegin(); stop != stops.cend(); ++stop)
        m_log.write(
            (stop->error == EACCES ? "ERROR: Not acted on, a folder on its way cannot be searched by this "
                                     "user: "
                                   : "ERROR: Not acted on, a folder on its way is a link or no folder: ") +
            stop->first +
            (stop->count > 1 ? QString(" (and %1 more names below %2)").arg(stop->count - 1).arg(stop.key())
                             : QString()));
    // Folders made for new files, deepest first; only empty ones go: one
    // holding another's file is named and left. A folder of another (made
    // where its run was killed before it made its own) stays as it is.
    for (auto it = plan.newFolders.crbegin(); it != plan.newFolders.crend(); ++it) {
        const Place folder = at(*it);
        struct stat st;
        if (folder.stat(&st) && S_ISDIR(st.st_mode) && st.st_uid != by &&
            !(by == 0 && st.st_uid == ownerBeside(folder, nullptr))) {
            m_log.write("ERROR: Not removed, it is another user's folder: " + *it);
            continue;
        }
        if (folder.valid() && ::unlinkat(folder.folder.get(), folder.leaf.constData(), AT_REMOVEDIR) != 0 &&
            (errno == ENOTEMPTY || errno == EEXIST) && !m_named.contains(*it)) {
            m_named.insert(*it);
            m_foldersLeft = true;
            m_log.write("ERROR: Not removed, the folder holds what the Updater did not make: " + *it);
        }
    }
    syncFolders(folders);
    return ok;
}

// A journal gives no set-ID or sticky bit, and a mode only to a file of
// whoever alone may have written it (root, or the file's owner): another
// member's journal told root's Updater to make a file set-user-ID root.
// A file of the mode written already is left as it is.
void UpdateCopy::restoreMode(const Place &at, const QString &path, mode_t mode,
                             const struct stat *writer) const
{
    struct stat st;
    if (!at.stat(&st) || !S_ISREG(st.st_mode) || (st.st_mode & 07777) == (mode & 07777))
        return;
    const mode_t given = writer ? mode & 0777 : mode & 07777;
    bool refused = false, writers = false;
    changeMode(at, given, [&](const struct stat &file) {
        refused = writer && !filerights::writerMayGiveMode(*writer, file);
        writers = writer && (writer->st_uid == 0 || writer->st_uid == file.st_uid);
        return !refused && (file.st_mode & 07777) != given;
    });
    // With its true reason: of its writer's own file, the journal is one
    // its group or others may write.
    if (refused)
        m_log.write(QString(writers
                                ? "ERROR: The journal's mode %1 is not given, as others than its writer may "
                                  "write the journal (the file keeps %2): %3"
                                : "ERROR: The journal's mode %1 is not given to a file that is not its "
                                  "writer's (it keeps %2): %3")
                        .arg(mode & 07777, 4, 8, QChar('0'))
                        .arg(st.st_mode & 07777, 4, 8, QChar('0'))
                        .arg(path));
}

void UpdateCopy::fail()
{
    if (putBack(currentPlan(), nullptr))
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

// The backups and asides the plan names.
void UpdateCopy::removeBackupsOf(const UpdatePlan &plan)
{
    QStringList folders;
    for (const PlannedFile &p : plan.files) {
        const Place destination = at(p.destination);
        struct stat now;
        const bool nowThere = destination.stat(&now);
        for (const QString &old : {p.existed ? p.backup : QString(), p.aside})
            removeMade(sibling(destination, old), old, p, m_planWriter, nowThere ? &now : nullptr);
        folders << QFileInfo(p.destination).path();
    }
    syncFolders(folders);
}

QStringList UpdateCopy::sources(bool in) const
{
    QStringList files;
    for (const PlannedFile &p : m_plan.files) {
        QString name;
        if (p.source.isEmpty())
            continue;
        // In the update folder as the file system reaches it: below it by
        // name, no link on the way (where the folder is there at all).
        bool inside = m_sourceTree.nameOf(p.source, &name);
        if (inside && m_sourceTree.isOpen())
            inside = m_sourceTree.place(name).valid() || errno == ENOENT;
        if (inside == in)
            files << p.source;
    }
    return files;
}

QStringList UpdateCopy::updateFiles() const
{
    return sources(true);
}

QStringList UpdateCopy::sourcesElsewhere() const
{
    return sources(false);
}

void UpdateCopy::forgetJournal()
{
    QString left;
    m_journal.remove(&left);
    if (!left.isEmpty())
        m_log.write("Removed leftover: " + left);
}

void UpdateCopy::syncFolders(const QStringList &paths) const
{
    QSet<QString> done;
    for (const QString &path : paths) {
        if (done.contains(path))
            continue;
        done.insert(path);
        QString name;
        if (path == m_destination)
            syncOpen(m_tree.openFolder(QString()));
        else if (m_tree.nameOf(path, &name))
            syncOpen(m_tree.openFolder(name));
    }
}
