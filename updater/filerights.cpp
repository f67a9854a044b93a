#include "filerights.h"

#include "folderwalk.h"
#include "posixfile.h"

#include <QFileInfo>

#include <acl/libacl.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <pwd.h>
#include <sys/acl.h>
#include <unistd.h>

namespace filerights {

namespace {

constexpr int kWrite = 2, kSearch = 1;

// The groups uid has now in the user database (looked up once: a journal
// may name many thousand files); none for a user it does not know.
const std::vector<gid_t> &groupsOf(uid_t uid)
{
    static std::map<uid_t, std::vector<gid_t>> known;
    const auto found = known.find(uid);
    if (found != known.end())
        return found->second;
    std::vector<gid_t> groups;
    if (const passwd *user = ::getpwuid(uid)) {
        int count = 64;
        groups.resize(size_t(count));
        if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
            groups.resize(size_t(count));
            if (::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0)
                count = 0;
        }
        groups.resize(size_t(count));
    }
    return known[uid] = groups;
}

// Every user of the user database.
const std::vector<uid_t> &knownUsers()
{
    static const std::vector<uid_t> users = [] {
        std::vector<uid_t> all;
        ::setpwent();
        while (const passwd *user = ::getpwent())
            all.push_back(user->pw_uid);
        ::endpwent();
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return users;
}

// The entries of an ACL the mode stands for: owner, group, others.
void fromMode(Grants *grants)
{
    const mode_t mode = grants->st.st_mode;
    grants->entries = {{ACL_USER_OBJ, grants->st.st_uid, int(mode >> 6) & 7},
                       {ACL_GROUP_OBJ, grants->st.st_gid, int(mode >> 3) & 7},
                       {ACL_OTHER, 0, int(mode) & 7}};
}

// The access ACL of the file open at fd, or where that cannot be read (a
// file only open as a path), of the file /proc names for it.
bool readAcl(int fd, bool asPath, Grants *grants)
{
    acl_t acl = nullptr;
    if (!asPath) {
        acl = ::acl_get_fd(fd);
    } else {
        char proc[64];
        std::snprintf(proc, sizeof(proc), "/proc/self/fd/%d", fd);
        acl = ::acl_get_file(proc, ACL_TYPE_ACCESS);
    }
    if (!acl)
        return false;
    std::vector<Grants::Entry> entries;
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        acl_permset_t permset;
        if (::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permset) != 0)
            continue;
        Grants::Entry e{int(tag), 0,
                        (::acl_get_perm(permset, ACL_READ) == 1 ? 4 : 0) |
                            (::acl_get_perm(permset, ACL_WRITE) == 1 ? 2 : 0) |
                            (::acl_get_perm(permset, ACL_EXECUTE) == 1 ? 1 : 0)};
        if (tag == ACL_USER || tag == ACL_GROUP) {
            void *qualifier = ::acl_get_qualifier(entry);
            if (!qualifier)
                continue;
            e.id = tag == ACL_USER ? *static_cast<uid_t *>(qualifier) : *static_cast<gid_t *>(qualifier);
            ::acl_free(qualifier);
        }
        entries.push_back(e);
    }
    ::acl_free(acl);
    grants->entries = entries;
    return true;
}

// What the system grants on the folder open as a path at fd.
bool folderGrants(int fd, Grants *grants)
{
    if (::fstat(fd, &grants->st) != 0)
        return false;
    fromMode(grants);
    const Fd readable(::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!(readable.valid() && readAcl(readable.get(), false, grants)))
        readAcl(fd, true, grants);
    return true;
}

int maskOf(const Grants &grants)
{
    for (const Grants::Entry &e : grants.entries)
        if (e.tag == ACL_MASK)
            return e.perms;
    return 7;
}

// Whether the system lets uid do want (4, 2, 1 as in a mode) to the file
// of grants, as the kernel judges an ACL; its owner, who may change its
// mode, and root may all.
bool lets(const Grants &grants, uid_t uid, int want)
{
    if (uid == 0 || uid == grants.st.st_uid)
        return true;
    const int mask = maskOf(grants);
    const auto has = [want](int perms) { return (perms & want) == want; };
    for (const Grants::Entry &e : grants.entries)
        if (e.tag == ACL_USER && e.id == uid)
            return has(e.perms & mask);
    const std::vector<gid_t> &groups = groupsOf(uid);
    const auto in = [&groups](unsigned gid) {
        return std::find(groups.begin(), groups.end(), gid) != groups.end();
    };
    bool member = false;
    for (const Grants::Entry &e : grants.entries) {
        if ((e.tag == ACL_GROUP_OBJ && in(grants.st.st_gid)) || (e.tag == ACL_GROUP && in(e.id))) {
            if (has(e.perms & mask))
                return true;
            member = true;
        }
    }
    if (member)
        return false;
    for (const Grants::Entry &e : grants.entries)
        if (e.tag == ACL_OTHER)
            return has(e.perms);
    return false;
}

// Whether it lets anyone at all do want: others, and every user and group
// it names.
bool letsEveryone(const Grants &grants, int want)
{
    const int mask = maskOf(grants);
    for (const Grants::Entry &e : grants.entries)
        if (e.tag != ACL_USER_OBJ && e.tag != ACL_MASK &&
            ((e.tag == ACL_OTHER ? e.perms : e.perms & mask) & want) != want)
            return false;
    return true;
}

// The users it lets do want besides its owner: those of the user
// database, and those it names; anyone, where others may.
struct Users
{
    std::vector<uid_t> some;
    bool anyone = false;
};

Users letIn(const Grants &grants, int want)
{
    Users users;
    for (const Grants::Entry &e : grants.entries)
        users.anyone = users.anyone || (e.tag == ACL_OTHER && (e.perms & want) == want);
    for (const uid_t uid : knownUsers())
        if (uid != grants.st.st_uid && lets(grants, uid, want))
            users.some.push_back(uid);
    for (const Grants::Entry &e : grants.entries)
        if (e.tag == ACL_USER && e.id != grants.st.st_uid && lets(grants, e.id, want))
            users.some.push_back(e.id);
    return users;
}

} // namespace

bool grantsAt(const Place &at, Grants *grants)
{
    if (!at.stat(&grants->st))
        return false;
    fromMode(grants);
    if (!S_ISDIR(grants->st.st_mode) && !S_ISREG(grants->st.st_mode))
        return true;
    // Read through an opening of it, or where it may not be read, of it as
    // a path; the file judged.
    struct stat st;
    const Fd readable(::openat(at.folder.get(), at.leaf.constData(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (readable.valid() && ::fstat(readable.get(), &st) == 0 && sameFile(st, grants->st) &&
        readAcl(readable.get(), false, grants))
        return true;
    const Fd path(::openat(at.folder.get(), at.leaf.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
    if (path.valid() && ::fstat(path.get(), &st) == 0 && sameFile(st, grants->st))
        readAcl(path.get(), true, grants);
    return true;
}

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
    struct stat file;
    Grants dir;
    if (!at.valid() || !folderGrants(at.folder.get(), &dir))
        return false;
    const bool there = at.stat(&file);
    const bool sticky = dir.st.st_mode & S_ISVTX;
    // The owner.
    if (written.st_uid != 0 &&
        (!lets(dir, written.st_uid, kWrite | kSearch) ||
         (sticky && there && file.st_uid != written.st_uid && dir.st.st_uid != written.st_uid)))
        return false;
    // Any of its group, or anyone: in a sticky folder none may give up a
    // name that is there (it is not theirs all).
    if (written.st_mode & (S_IWGRP | S_IWOTH)) {
        if (sticky && there)
            return false;
        if ((written.st_mode & S_IWOTH) && !letsEveryone(dir, kWrite | kSearch))
            return false;
        for (const uid_t uid : knownUsers()) {
            const std::vector<gid_t> &groups = groupsOf(uid);
            if ((written.st_mode & S_IWGRP) &&
                std::find(groups.begin(), groups.end(), written.st_gid) != groups.end() &&
                !lets(dir, uid, kWrite | kSearch))
                return false;
        }
    }
    return true;
}

bool writerMayGiveMode(const struct stat &written, const struct stat &file)
{
    return (written.st_mode & (S_IWGRP | S_IWOTH)) == 0 &&
           (written.st_uid == 0 || written.st_uid == file.st_uid);
}

Gives givesMore(const Place &held, const Program &program)
{
    // Judged from the owners first: root's update of its own install reads
    // no ACL.
    Grants what, dir;
    if (!held.stat(&what.st) || ::fstat(held.folder.get(), &dir.st) != 0)
        return Gives::Nothing;
    const uid_t holder = what.st.st_uid, self = ::geteuid();
    const auto ours = [&](uid_t uid) {
        return uid == 0 || uid == self || uid == dir.st.st_uid || uid == program.folder.st_uid;
    };
    if (ours(holder) || !folderGrants(held.folder.get(), &dir))
        return Gives::Nothing;
    // Nobody else could have made the name.
    const Users adders = letIn(dir, kWrite | kSearch);
    if (!adders.anyone && std::all_of(adders.some.begin(), adders.some.end(), ours))
        return Gives::Nothing;
    const bool folder = S_ISDIR(what.st.st_mode);
    const bool sticky = dir.st.st_mode & S_ISVTX;
    const bool madeIt = lets(dir, holder, kWrite | kSearch);
    const auto holds = [&](uid_t uid) {
        return ours(uid) || (!sticky && lets(dir, uid, kWrite | kSearch)) ||
               (program.hasExecutable && lets(program.executable, uid, kWrite)) ||
               (!folder && uid == holder && !madeIt);
    };
    // Who could then change or replace what it puts there: the holder; in
    // a folder that is not sticky whoever may write and search it; of a
    // file, whoever its write bits (which the new file keeps) let write it.
    Users gainers;
    if (folder && !(what.st.st_mode & S_ISVTX)) {
        if (!grantsAt(held, &what))
            fromMode(&what);
        gainers = letIn(what, kWrite | kSearch);
    } else if (!folder) {
        fromMode(&what);
        gainers = letIn(what, kWrite);
    }
    gainers.some.push_back(holder);
    const bool everyoneHolds = (!sticky && letsEveryone(dir, kWrite | kSearch)) ||
                               (program.hasExecutable && letsEveryone(program.executable, kWrite));
    if ((gainers.anyone && !everyoneHolds) || !std::all_of(gainers.some.begin(), gainers.some.end(), holds))
        return madeIt ? Gives::MadeFirst : Gives::Others;
    return Gives::Nothing;
}

} // namespace filerights
