#include "updatejournal.h"

#include "folderwalk.h"
#include "posixfile.h"
#include "programfolderlock.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KV_LEAKS_CHECKED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(KV_LEAKS_CHECKED)
#define KV_LEAKS_CHECKED
#endif
#ifdef KV_LEAKS_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const char kSetAsideInfix[] = ".unreadable_";

// A journal's text as a JSON document. QtCore's parser (5.15) loses the
// array or object of a key given twice in an object, as a journal another
// user wrote may give it: a fault of Qt's, of a few bytes a run, not
// reported as the Updater's own leak (tests/support/lsan.supp names it,
// but a sanitizer's stack of the Updater stops at Qt's first frame).
QJsonDocument parsed(const QByteArray &text, QJsonParseError *error)
{
#ifdef KV_LEAKS_CHECKED
    const __lsan::ScopedDisabler qtParser;
#endif
    return QJsonDocument::fromJson(text, error);
}

// "device:inode:owner", in decimal.
QString idText(const FileId &id)
{
    return QString("%1:%2:%3").arg(id.device).arg(id.inode).arg(id.owner);
}

// The identity noted under key, where there is one; false where what is
// there is none.
bool readId(const QJsonObject &o, const char *key, FileId *id)
{
    const QJsonValue value = o.value(QLatin1String(key));
    if (value.isUndefined())
        return true;
    const QStringList parts = value.toString().split(':');
    if (parts.size() != 3)
        return false;
    bool device = false, inode = false, owner = false;
    for (const QString &part : parts)
        for (const QChar c : part)
            if (c.unicode() < '0' || c.unicode() > '9')
                return false;
    id->device = parts.at(0).toULongLong(&device);
    id->inode = parts.at(1).toULongLong(&inode);
    id->owner = parts.at(2).toUInt(&owner);
    id->noted = device && inode && owner;
    return id->noted;
}

} // namespace

FileId FileId::of(const struct stat &st)
{
    FileId id;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.owner = quint32(st.st_uid);
    id.noted = true;
    return id;
}

bool FileId::is(const struct stat &st) const
{
    return noted && quint64(st.st_dev) == device && quint64(st.st_ino) == inode &&
           quint32(st.st_uid) == owner;
}

UpdateJournal::UpdateJournal(const QString &programFolder) : m_path(programFolder + "/updater.journal") {}

bool UpdateJournal::exists() const
{
    struct stat st;
    return ::lstat(nativePath(m_path).constData(), &st) == 0;
}

bool UpdateJournal::write(const UpdatePlan &plan, QString *why, QString *taken) const
{
    const QString folderPath = QFileInfo(m_path).path();
    const QString fresh = freshName(m_path, ".tmp.");
    if (fresh.isEmpty()) {
        if (why)
            *why = noFreshName(errno);
        return false;
    }
    const QString next = QFileInfo(fresh).fileName();
    QJsonArray files;
    for (const PlannedFile &f : plan.files) {
        QJsonObject file{{"source", f.source}, {"destination", f.destination}, {"staged", f.staged},
                         {"backup", f.backup}, {"existed", f.existed},         {"mode", int(f.oldMode)}};
        if (!f.aside.isEmpty())
            file.insert(QLatin1String("aside"), f.aside);
        for (const auto &id : {std::make_pair("old", &f.old), std::make_pair("kept", &f.kept),
                               std::make_pair("made", &f.made)})
            if (id.second->noted)
                file.insert(QLatin1String(id.first), idText(*id.second));
        files.append(file);
    }
    const QByteArray data =
        QJsonDocument(QJsonObject{{"swapped", plan.swapped},
                                  {"identities", true},
                                  {"next", next},
                                  {"folders", QJsonArray::fromStringList(plan.newFolders)},
                                  {"files", files}})
            .toJson(QJsonDocument::Compact);

    // Made as the lock file is, so that whoever takes the lock next, another
    // user too, reads it and may settle what it tells; never over a file.
    const Fd folder(::open(nativePath(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const QByteArray name = nativePath(QFileInfo(m_path).fileName());
    const QByteArray temporary = nativePath(m_next);
    const QString made = m_next.isEmpty() ? m_path : folderPath + "/" + m_next;
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    // The step that failed, for the log.
    const char *call = "open";
    struct stat st;
    const auto fill = [&](int fd) {
        call = "chmod";
        if (::fchmod(fd, programfolder::sharedMode(folder.get(), fd)) != 0)
            return false;
        call = "write";
        if (!writeAll(fd, data.constData(), data.size()))
            return false;
        call = "fsync";
        if (::fsync(fd) != 0)
            return false;
        call = "stat";
        return ::fstat(fd, &st) == 0;
    };
    Fd fd;
    bool ok = false, named = false; // named: a file of the journal's or its temporary's name made here
    if (folder.valid() && m_next.isEmpty()) {
        fd = Fd(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        bool linkRefused = false;
        if (fd.valid() && fill(fd.get())) {
            char proc[64];
            std::snprintf(proc, sizeof(proc), "/proc/self/fd/%d", fd.get());
            call = "link";
            ok = ::linkat(AT_FDCWD, proc, folder.get(), name.constData(), AT_SYMLINK_FOLLOW) == 0;
            linkRefused = !ok && errno != EEXIST;
        }
        // Where the unnamed file cannot be named (no /proc, no second names
        // on this file system), made there, as where there are no unnamed
        // files.
        if (!fd.valid() || linkRefused) {
            call = "open";
            fd = Fd(::openat(folder.get(), name.constData(), flags, 0600));
            named = fd.valid();
            ok = named && fill(fd.get());
        }
    } else if (folder.valid()) {
        fd = Fd(::openat(folder.get(), temporary.constData(), flags, 0600));
        named = fd.valid();
        ok = named && fill(fd.get());
        call = ok ? "rename" : call;
        ok = ok && ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) == 0;
    }
    const int error = errno;
    if (!ok && named)
        ::unlinkat(folder.get(), m_next.isEmpty() ? name.constData() : temporary.constData(), 0);
    if (!ok) {
        if (why)
            *why = folder.valid() ? made + ": " + call + ": " + errorText(error)
                                  : folderPath + ": " + errorText(error);
        if (taken && folder.valid() && error == EEXIST)
            *taken = made;
        return false;
    }
    ::fsync(folder.get());
    m_next = next;
    m_file = st;
    m_known = true;
    return true;
}

bool UpdateJournal::read(UpdatePlan *plan, struct stat *written) const
{
    m_cutShort = false;
    // A regular file only: never through a link another user may have put
    // there, never waiting on a pipe.
    const int fd = ::open(nativePath(m_path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat st;
    if (fd < 0)
        return false;
    QFile file;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || !file.open(fd, QIODevice::ReadOnly)) {
        ::close(fd);
        return false;
    }
    const QByteArray text = file.readAll();
    file.close();
    ::close(fd);
    if (written)
        *written = st;
    QJsonParseError error;
    const QJsonDocument doc = parsed(text, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        // Cut short: as a journal begins (its keys in order) and ending
        // before its end, noting no file made. A byte added after its end,
        // or what names a file its run made, is not.
        static const QByteArray start("{\"files\":[");
        m_cutShort = (text.startsWith(start) || start.startsWith(text)) &&
                     error.error != QJsonParseError::NoError &&
                     error.error != QJsonParseError::GarbageAtEnd && !text.contains("\"made\":");
        return false;
    }
    const QJsonObject root = doc.object();
    UpdatePlan out;
    // The temporary of the next write: a fresh name beside the journal.
    const QString next = root.value("next").toString();
    static const QRegularExpression nextName("^updater\\.journal\\.tmp\\.[0-9A-Za-z]{8}$");
    if (!next.isEmpty() && !nextName.match(next).hasMatch())
        return false;
    out.swapped = root.value("swapped").toBool();
    out.identities = root.value("identities").toBool();
    out.earlier = !root.contains(QLatin1String("next"));
    for (const QJsonValue &v : root.value("folders").toArray())
        out.newFolders << v.toString();
    for (const QJsonValue &v : root.value("files").toArray()) {
        const QJsonObject o = v.toObject();
        PlannedFile f;
        f.source = o.value("source").toString();
        f.destination = o.value("destination").toString();
        f.staged = o.value("staged").toString();
        f.backup = o.value("backup").toString();
        f.existed = o.value("existed").toBool();
        f.aside = o.value("aside").toString();
        f.oldMode = mode_t(o.value("mode").toInt());
        if (f.destination.isEmpty() || f.staged.isEmpty() || (f.existed && f.backup.isEmpty()) ||
            !readId(o, "old", &f.old) || !readId(o, "kept", &f.kept) || !readId(o, "made", &f.made))
            return false;
        out.files.push_back(f);
    }
    *plan = out;
    m_next = out.earlier ? QFileInfo(m_path).fileName() + ".tmp" : next;
    m_file = st;
    m_known = true;
    return true;
}

QString UpdateJournal::setAside(QString *why) const
{
    const QByteArray from = nativePath(m_path);
    // A fresh name, never over a file of that name: a second name for
    // another user's file is refused by the kernel (protected hard links).
    // Where the file system has no such rename, nobody could foresee it.
    const QString aside = freshName(m_path, kSetAsideInfix);
    if (aside.isEmpty()) {
        if (why)
            *why = noFreshName(errno);
        return QString();
    }
    const QByteArray to = nativePath(aside);
    int renamed = ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE);
    if (renamed != 0 && (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP))
        renamed = ::rename(from.constData(), to.constData());
    if (renamed != 0)
        return QString();
    // Nothing it names is acted on.
    m_next.clear();
    m_known = false;
    syncFolder(QFileInfo(m_path).path());
    return aside;
}

QString UpdateJournal::removeEarlierTemporary(uid_t owner) const
{
    const QString path = m_path + ".tmp";
    const Fd folder(
        ::open(nativePath(QFileInfo(m_path).path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const QByteArray name = nativePath(QFileInfo(path).fileName());
    struct stat st, now;
    if (!folder.valid() || ::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || st.st_nlink != 1 || st.st_uid != owner || st.st_size > 16 * 1024 * 1024)
        return QString();
    // Made for its writer alone to read until it was given its mode: an
    // empty one is told without reading it.
    QByteArray text;
    if (st.st_size > 0) {
        const Fd fd(::openat(folder.get(), name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        QFile file;
        if (!fd.valid() || ::fstat(fd.get(), &now) != 0 || !sameFile(now, st) ||
            !file.open(fd.get(), QIODevice::ReadOnly))
            return QString();
        text = file.readAll();
    }
    QJsonParseError error;
    const QJsonObject root = parsed(text, &error).object();
    if (!text.isEmpty() && (error.error != QJsonParseError::NoError || !root.value("files").isArray() ||
                            root.contains(QLatin1String("next"))))
        return QString();
    // Still the file read.
    if (::fstatat(folder.get(), name.constData(), &now, AT_SYMLINK_NOFOLLOW) != 0 || !sameFile(now, st) ||
        ::unlinkat(folder.get(), name.constData(), 0) != 0)
        return QString();
    ::fsync(folder.get());
    return path;
}

bool UpdateJournal::remove(QString *leftover) const
{
    const QString folderPath = QFileInfo(m_path).path();
    const Fd folder(::open(nativePath(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const QByteArray name = nativePath(QFileInfo(m_path).fileName());
    struct stat st;
    bool ok = folder.valid();
    if (ok && ::fstatat(folder.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        ok = m_known && sameFile(st, m_file) && ::unlinkat(folder.get(), name.constData(), 0) == 0;
    else
        ok = ok && errno == ENOENT;
    // The temporary of a write that was killed: a file its writer made.
    // An earlier Updater's name was always the same one: only what it left.
    const QByteArray temporary = nativePath(m_next);
    if (ok && m_next == QFileInfo(m_path).fileName() + ".tmp") {
        const QString left = removeEarlierTemporary(m_file.st_uid);
        if (leftover)
            *leftover = left;
    } else if (ok && !m_next.isEmpty() &&
               ::fstatat(folder.get(), temporary.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
               S_ISREG(st.st_mode) && st.st_uid == m_file.st_uid) {
        ::unlinkat(folder.get(), temporary.constData(), 0);
    }
    m_next.clear();
    m_known = false;
    if (folder.valid())
        ::fsync(folder.get());
    return ok;
}
