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

bool UpdateJournal::write(const UpdatePlan &plan, QString *why) const
{
    const QString folderPath = QFileInfo(m_path).path();
    const QString next = QFileInfo(freshName(m_path, ".tmp.")).fileName();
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
    Fd fd;
    bool unnamed = false;
    if (folder.valid() && m_next.isEmpty()) {
        fd = Fd(::openat(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        unnamed = fd.valid();
        if (!unnamed)
            fd = Fd(::openat(folder.get(), name.constData(), flags, 0600));
    } else if (folder.valid()) {
        fd = Fd(::openat(folder.get(), temporary.constData(), flags, 0600));
    }
    struct stat st;
    bool ok = fd.valid() && ::fchmod(fd.get(), programfolder::sharedMode(folder.get(), fd.get())) == 0 &&
              writeAll(fd.get(), data.constData(), data.size()) && ::fsync(fd.get()) == 0 &&
              ::fstat(fd.get(), &st) == 0;
    if (ok && unnamed) {
        char proc[64];
        std::snprintf(proc, sizeof(proc), "/proc/self/fd/%d", fd.get());
        ok = ::linkat(AT_FDCWD, proc, folder.get(), name.constData(), AT_SYMLINK_FOLLOW) == 0;
    }
    if (ok && !m_next.isEmpty())
        ok = ::renameat(folder.get(), temporary.constData(), folder.get(), name.constData()) == 0;
    const int error = errno;
    if (!ok && fd.valid() && !unnamed)
        ::unlinkat(folder.get(), m_next.isEmpty() ? name.constData() : temporary.constData(), 0);
    if (!ok) {
        if (why)
            *why = (folder.valid() ? made : folderPath) + ": " + errorText(error);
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
    // QtCore's parser (5.15) loses the array or object of a key given twice
    // in an object, as a journal another user wrote may give it: a fault of
    // Qt's, of a few bytes a run, not reported as the Updater's own leak
    // (tests/support/lsan.supp names it, but a sanitizer's stack of the
    // Updater stops at Qt's first frame).
    const QJsonDocument doc = [&] {
#ifdef KV_LEAKS_CHECKED
        const __lsan::ScopedDisabler qtParser;
#endif
        return QJsonDocument::fromJson(text, &error);
    }();
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject root = doc.object();
    UpdatePlan out;
    // The temporary of the next write: a fresh name beside the journal.
    const QString next = root.value("next").toString();
    static const QRegularExpression nextName("^updater\\.journal\\.tmp\\.[0-9A-Za-z]{8}$");
    if (!next.isEmpty() && !nextName.match(next).hasMatch())
        return false;
    out.swapped = root.value("swapped").toBool();
    out.identities = root.value("identities").toBool();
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
    m_next = next;
    m_file = st;
    m_known = true;
    return true;
}

QString UpdateJournal::setAside() const
{
    const QByteArray from = nativePath(m_path);
    // A fresh name, never over a file of that name: a second name for
    // another user's file is refused by the kernel (protected hard links).
    // Where the file system has no such rename, nobody could foresee it.
    const QString aside = freshName(m_path, kSetAsideInfix);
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

bool UpdateJournal::remove() const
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
    const QByteArray temporary = nativePath(m_next);
    if (ok && !m_next.isEmpty() &&
        ::fstatat(folder.get(), temporary.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(st.st_mode) && st.st_uid == m_file.st_uid)
        ::unlinkat(folder.get(), temporary.constData(), 0);
    m_next.clear();
    m_known = false;
    if (folder.valid())
        ::fsync(folder.get());
    return ok;
}
