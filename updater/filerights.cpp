#include "filerights.h"

#include "posixfile.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace filerights {

namespace {

// The groups of uid: the group given, and where the user is known, its own.
std::vector<gid_t> groupsOf(uid_t uid, gid_t given)
{
    std::vector<gid_t> groups{given};
    const passwd *user = ::getpwuid(uid);
    if (!user)
        return groups;
    int count = 64;
    std::vector<gid_t> found(static_cast<size_t>(count));
    if (::getgrouplist(user->pw_name, user->pw_gid, found.data(), &count) < 0) {
        found.resize(size_t(count));
        if (::getgrouplist(user->pw_name, user->pw_gid, found.data(), &count) < 0)
            return groups;
    }
    found.resize(size_t(count));
    groups.insert(groups.end(), found.begin(), found.end());
    return groups;
}

// Whether the bits the folder gives (rwx, the lowest three) let write and
// search.
bool writable(mode_t bits)
{
    return (bits & 03) == 03;
}

} // namespace

QString whyNot(const QString &path)
{
    const QString folder = QFileInfo(path).path();
    const QByteArray native = nativePath(folder);
    struct stat dir, file;
    if (::stat(native.constData(), &dir) != 0 ||
        ::faccessat(AT_FDCWD, native.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return folder + " cannot be written by this user (" + errorText(errno) + ")";
    const uid_t self = ::geteuid();
    if ((dir.st_mode & S_ISVTX) && self != 0 && dir.st_uid != self &&
        ::lstat(nativePath(path).constData(), &file) == 0 && file.st_uid != self)
        return path + " is another user's, in a folder where only a file's owner may remove or replace it";
    return QString();
}

bool everyWriterMay(const struct stat &written, const QString &path)
{
    struct stat dir, file;
    if (::stat(nativePath(QFileInfo(path).path()).constData(), &dir) != 0)
        return false;
    const bool there = ::lstat(nativePath(path).constData(), &file) == 0;
    const bool sticky = dir.st_mode & S_ISVTX;
    // The owner.
    if (written.st_uid != 0) {
        bool inGroup = false;
        for (const gid_t gid : groupsOf(written.st_uid, written.st_gid))
            inGroup = inGroup || gid == dir.st_gid;
        const mode_t bits = dir.st_uid == written.st_uid ? dir.st_mode >> 6
                            : inGroup                    ? dir.st_mode >> 3
                                                         : dir.st_mode;
        if (!writable(bits) ||
            (sticky && there && file.st_uid != written.st_uid && dir.st_uid != written.st_uid))
            return false;
    }
    // Any of its group, or anyone: in a sticky folder none may give up a
    // name that is there (it is not theirs all).
    if ((written.st_mode & S_IWGRP) &&
        (!writable(dir.st_gid == written.st_gid ? dir.st_mode >> 3 : dir.st_mode) || (sticky && there)))
        return false;
    if ((written.st_mode & S_IWOTH) && (!writable(dir.st_mode) || (sticky && there)))
        return false;
    return true;
}

} // namespace filerights
