#include "filerights.h"

#include "folderwalk.h"
#include "posixfile.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <map>
#include <unistd.h>
#include <utility>
#include <vector>

namespace filerights {

namespace {

// The groups of uid: the group given, and where the user is known, its own
// (looked up once: a journal may name many thousand files).
std::vector<gid_t> groupsOf(uid_t uid, gid_t given)
{
    static std::map<std::pair<uid_t, gid_t>, std::vector<gid_t>> known;
    const auto found = known.find({uid, given});
    if (found != known.end())
        return found->second;
    std::vector<gid_t> groups{given};
    if (const passwd *user = ::getpwuid(uid)) {
        int count = 64;
        std::vector<gid_t> listed(static_cast<size_t>(count));
        if (::getgrouplist(user->pw_name, user->pw_gid, listed.data(), &count) < 0) {
            listed.resize(size_t(count));
            if (::getgrouplist(user->pw_name, user->pw_gid, listed.data(), &count) < 0)
                count = 0;
        }
        listed.resize(size_t(count));
        groups.insert(groups.end(), listed.begin(), listed.end());
    }
    known[{uid, given}] = groups;
    return groups;
}

// Whether the bits the folder gives (rwx, the lowest three) let write and
// search.
bool writable(mode_t bits)
{
    return (bits & 03) == 03;
}

} // namespace

QString whyNot(const Place &at, const QString &path)
{
    const QString folder = QFileInfo(path).path();
    struct stat dir, file;
    if (!at.valid() || ::fstat(at.folder.get(), &dir) != 0 ||
        ::faccessat(at.folder.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return folder + " cannot be written by this user (" + errorText(errno) + ")";
    const uid_t self = ::geteuid();
    if ((dir.st_mode & S_ISVTX) && self != 0 && dir.st_uid != self && at.stat(&file) && file.st_uid != self)
        return path + " is another user's, in a folder where only a file's owner may remove or replace it";
    return QString();
}

bool everyWriterMay(const struct stat &written, const Place &at)
{
    struct stat dir, file;
    if (!at.valid() || ::fstat(at.folder.get(), &dir) != 0)
        return false;
    const bool there = at.stat(&file);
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

bool writerMayGiveMode(const struct stat &written, const struct stat &file)
{
    return (written.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           (written.st_uid == 0 || written.st_uid == file.st_uid);
}

bool givesNoOneMore(const struct stat &held, const struct stat &dir)
{
    const uid_t owner = held.st_uid;
    if (owner == 0 || owner == ::geteuid() || owner == dir.st_uid)
        return true;
    // Another's: in a sticky folder it may replace only files of its own.
    if (dir.st_mode & S_ISVTX)
        return false;
    bool inGroup = false;
    for (const gid_t gid : groupsOf(owner, held.st_gid))
        inGroup = inGroup || gid == dir.st_gid;
    const auto writes = [&dir](bool ofGroup) { return writable(ofGroup ? dir.st_mode >> 3 : dir.st_mode); };
    if (!writes(inGroup))
        return false;
    if (S_ISDIR(held.st_mode) && (held.st_mode & S_ISVTX))
        return true;
    return (!writable(held.st_mode >> 3) || writes(held.st_gid == dir.st_gid)) &&
           (!writable(held.st_mode) || writes(false));
}

} // namespace filerights
