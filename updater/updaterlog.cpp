#include "updaterlog.h"

#include "folderwalk.h"
#include "posixfile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The control characters of a message (a name may hold any: a line break,
// an escape sequence for the terminal) written as escapes, so that each
// message is one line of the log; the line break a message ends with (the
// empty line after "=== Updater Finished ===") stays.
QString escaped(const QString &message)
{
    const int end = message.endsWith('\n') ? message.size() - 1 : message.size();
    QString out;
    out.reserve(message.size());
    for (int i = 0; i < message.size(); ++i) {
        const ushort c = message.at(i).unicode();
        if (i >= end || (c >= 0x20 && c != 0x7f && !(c >= 0x80 && c <= 0x9f) && c != 0x2028 && c != 0x2029))
            out += message.at(i);
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else if (c == '\t')
            out += "\\t";
        else
            out += QString(c > 0xff ? "\\u%1" : "\\x%1").arg(c, c > 0xff ? 4 : 2, 16, QChar('0'));
    }
    return out;
}

// One write per line on a file opened for appending: lines of a killed run
// are whole, and nothing of a line is ever interleaved. Never through a
// link, never waiting on a pipe, only into a regular file of one name (a
// second name could be anyone's file elsewhere); ownOnly: only into a file
// of this user's. A log made now by root in another user's folder is that
// user's, of the folder's group, for its own runs to write.
bool append(const QString &path, const QByteArray &line, bool ownOnly, struct stat *written)
{
    const QByteArray native = nativePath(path);
    const int flags = O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    bool made = false;
    Fd fd(::open(native.constData(), flags));
    if (!fd.valid() && errno == ENOENT) {
        fd = Fd(::open(native.constData(), flags | O_CREAT | O_EXCL, 0644));
        made = fd.valid();
        // Another Updater made it first: its file, as any other run's.
        if (!made && errno == EEXIST)
            fd = Fd(::open(native.constData(), flags));
    }
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1 ||
        (ownOnly && st.st_uid != ::geteuid()))
        return false;
    if (made && ::geteuid() == 0) {
        struct stat folder;
        if (::stat(nativePath(QFileInfo(path).path()).constData(), &folder) == 0 &&
            (folder.st_uid != st.st_uid || folder.st_gid != st.st_gid))
            (void)::fchown(fd.get(), folder.st_uid, folder.st_gid);
    }
    *written = st;
    const bool ok = writeAll(fd.get(), line.constData(), line.size());
    return ::close(fd.release()) == 0 && ok;
}

} // namespace

// The program's data folder is named after its executable, as Qt names an
// application that gives itself no name.
UpdaterLog::UpdaterLog(const QString &programName)
    : m_path(QCoreApplication::applicationDirPath() + "/updater.log")
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString name = QFileInfo(programName).fileName();
    if (!data.isEmpty() && !name.isEmpty() && name != "." && name != "..")
        m_fallback = data + "/" + name + "/updater.log";
}

void UpdaterLog::write(const QString &message) const
{
    const QByteArray line =
        (QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss") + " | " + escaped(message) + "\n")
            .toUtf8();
    if (append(m_path, line, false, &m_files[0])) {
        m_written = m_path;
        return;
    }
    m_written.clear();
    if (!m_fallback.isEmpty() && QDir().mkpath(QFileInfo(m_fallback).path()) &&
        append(m_fallback, line, true, &m_files[1]))
        m_written = m_fallback;
}

bool UpdaterLog::isLogFile(const struct stat &st) const
{
    for (const struct stat &file : m_files)
        if (file.st_ino != 0 && sameFile(file, st))
            return true;
    return false;
}
