#include "programfolderlock.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace programfolder {

const char kLockFileName[] = "updater.lock";

namespace {

// How long a waiting Updater sleeps between tries while another Updater
// holds the lock, and at first while only looks share it (each for a
// moment): it sleeps twice as long after each such try, up to kRetry.
constexpr auto kRetry = std::chrono::milliseconds(100);
constexpr auto kFirstLookRetry = std::chrono::milliseconds(10);
// How much longer than its wait an Updater tries while only looks share
// the lock: a share kept that long is not a look.
constexpr auto kLookGrace = std::chrono::seconds(5);

// What the Updater writes into the lock file it makes: a file of that name
// without it is not ours.
constexpr char kMark[] = "Kestavon Scanner: the lock of an Updater at work in this folder.\n";
constexpr size_t kMarkSize = sizeof(kMark) - 1;

int openFolder(const char *folder)
{
    return ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// Never through a link, never waiting on a pipe.
int openLockFile(int folder, int flags)
{
    return ::openat(folder, kLockFileName, flags | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

bool isOurs(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != off_t(kMarkSize))
        return false;
    char text[kMarkSize];
    return ::pread(fd, text, kMarkSize, 0) == ssize_t(kMarkSize) && std::memcmp(text, kMark, kMarkSize) == 0;
}

bool writeMark(int fd)
{
    const char *at = kMark;
    size_t left = kMarkSize;
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        at += n;
        left -= size_t(n);
    }
    return ::fsync(fd) == 0;
}

// The mode of a lock file of group gid in the folder found as dir: only
// those who may change the folder open it, so that nobody else can hold it
// and stop the updates: its owner, the folder's group where it writes the
// folder (reading only where the folder is sticky: a member may not
// replace another's file there, and a whole lock needs no writing on a
// local disk), and all where all write it.
mode_t lockFileMode(const struct stat &dir, gid_t gid)
{
    const bool sticky = dir.st_mode & S_ISVTX;
    mode_t mode = S_IRUSR | S_IWUSR;
    if ((dir.st_mode & (S_IWGRP | S_IXGRP)) == (S_IWGRP | S_IXGRP) && gid == dir.st_gid)
        mode |= S_IRGRP | (sticky ? 0 : S_IWGRP);
    if ((dir.st_mode & (S_IWOTH | S_IXOTH)) == (S_IWOTH | S_IXOTH))
        mode |= S_IROTH | (sticky ? 0 : S_IWOTH);
    return mode;
}

// Whether the lock file open as fd lets others than those who may change
// the folder open it (one an Updater before this version made readable by
// all): they could hold it.
bool tooOpen(int folder, int fd)
{
    struct stat dir, st;
    return ::fstat(folder, &dir) == 0 && ::fstat(fd, &st) == 0 &&
           (st.st_mode & (S_IRWXG | S_IRWXO) & ~lockFileMode(dir, st.st_gid)) != 0;
}

// Gives a lock file in the making its owner, group and mode (where the
// file system keeps them) and its mark; false with errno. Made by root in
// another user's folder it is that user's, of the folder's group, so that
// the folder's owner opens it; another user gives it the folder's group
// where it may.
bool prepare(int folder, int fd)
{
    struct stat dir, made;
    if (::fstat(folder, &dir) == 0 && ::fstat(fd, &made) == 0) {
        if (::geteuid() == 0 && (made.st_uid != dir.st_uid || made.st_gid != dir.st_gid))
            (void)::fchown(fd, dir.st_uid, dir.st_gid);
        else if (::geteuid() != 0 && made.st_gid != dir.st_gid)
            (void)::fchown(fd, uid_t(-1), dir.st_gid);
        if (::fstat(fd, &made) == 0)
            ::fchmod(fd, lockFileMode(dir, made.st_gid));
    }
    return writeMark(fd);
}

// Makes the lock file by exclusive creation, where it is seen before it is
// marked: its maker holds its temporary meanwhile, so that a reader that
// finds it empty or short sees a maker at work (makerAtWork). One it could
// not mark is removed. 0, or -1 with *error.
int makeInPlace(int folder, int *error)
{
    const int fd = ::openat(folder, kLockFileName, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        *error = errno;
        return -1;
    }
    const bool marked = prepare(folder, fd);
    *error = errno;
    struct stat made, now;
    if (!marked && ::fstat(fd, &made) == 0 &&
        ::fstatat(folder, kLockFileName, &now, AT_SYMLINK_NOFOLLOW) == 0 && now.st_dev == made.st_dev &&
        now.st_ino == made.st_ino)
        ::unlinkat(folder, kLockFileName, 0);
    ::close(fd);
    return marked ? 0 : -1;
}

// Makes the lock file, never over a file of its name: an unnamed file,
// marked, then named, so that it is never seen unmarked and nothing of it
// is left when its maker is killed; where the file system has no unnamed
// files (NFS), a temporary of a name of its own, held by its maker until it
// is gone (the next holder of the lock removes one a killed maker left),
// given the lock file's name, or, where the file system has no second
// names either, made in place (seen unmarked while its maker holds its
// temporary). False with *error; EEXIST: another process made it first.
bool makeLockFile(int folder, int *error)
{
    const int unnamed = ::openat(folder, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unnamed >= 0) {
        char path[64];
        std::snprintf(path, sizeof(path), "/proc/self/fd/%d", unnamed);
        const bool named = prepare(folder, unnamed) &&
                           ::linkat(AT_FDCWD, path, folder, kLockFileName, AT_SYMLINK_FOLLOW) == 0;
        *error = errno;
        ::close(unnamed);
        if (named)
            ::fsync(folder);
        if (named || *error == EEXIST)
            return named;
        // No /proc, or no second names: the named temporary's way says why.
    }
    char temporary[64];
    int fd = -1;
    for (int i = 0; i < 100 && fd < 0; ++i) {
        std::snprintf(temporary, sizeof(temporary), "%s.%d.%d", kLockFileName, int(::getpid()), i);
        fd = ::openat(folder, temporary, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST) {
            *error = errno;
            return false;
        }
    }
    if (fd < 0) {
        *error = EEXIST;
        return false;
    }
    // Held until it is gone: the next holder of the lock takes it for a
    // killed maker's leftover only when it can share it.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    int result = -1;
    bool renamed = false;
    if (!prepare(folder, fd)) {
        *error = errno;
    } else if ((result = ::linkat(folder, temporary, folder, kLockFileName, 0)) != 0) {
        *error = errno;
        // No second names on this file system: a rename that never replaces,
        // and where there is none either (exFAT through FUSE), the lock file
        // made in place while this temporary is held.
        if (*error != EEXIST) {
            if ((result = ::renameat2(folder, temporary, folder, kLockFileName, RENAME_NOREPLACE)) == 0)
                renamed = true;
            else if ((*error = errno) == EINVAL || *error == ENOSYS || *error == EOPNOTSUPP)
                result = makeInPlace(folder, error);
        }
    }
    if (!renamed)
        ::unlinkat(folder, temporary, 0);
    ::fsync(folder);
    ::close(fd);
    return result == 0;
}

// Whether name is one a maker of the lock file gives its temporary:
// "updater.lock.<pid>.<n>".
bool isTemporaryName(const char *name)
{
    const size_t length = std::strlen(kLockFileName);
    if (std::strncmp(name, kLockFileName, length) != 0)
        return false;
    const char *at = name + length;
    for (int part = 0; part < 2; ++part) {
        if (*at++ != '.' || !std::isdigit(static_cast<unsigned char>(*at)))
            return false;
        while (std::isdigit(static_cast<unsigned char>(*at)))
            ++at;
    }
    return *at == '\0';
}

// The regular files in folder of the names that makers of the lock file
// give their temporaries (nothing else is opened: a device may act on it).
std::vector<std::string> temporaries(int folder)
{
    std::vector<std::string> names;
    const int scan = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = scan >= 0 ? ::fdopendir(scan) : nullptr;
    if (!dir) {
        if (scan >= 0)
            ::close(scan);
        return names;
    }
    struct stat st;
    while (const dirent *entry = ::readdir(dir))
        if (isTemporaryName(entry->d_name) &&
            ::fstatat(folder, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
            names.emplace_back(entry->d_name);
    ::closedir(dir);
    return names;
}

// Removes the temporaries killed makers of the lock file left: a file of a
// temporary's name that holds the whole mark and that no maker holds (a
// maker holds it from before it marks it until it is gone), or one that is
// the lock file itself (held here: a maker killed before it removed the
// name). An unmarked one may be a user's, or a maker's at work: kept. Only
// the holder of the lock, lockFile, calls it.
void removeLeftovers(int folder, int lockFile)
{
    struct stat held;
    if (::fstat(lockFile, &held) != 0)
        return;
    bool removed = false;
    for (const std::string &name : temporaries(folder)) {
        const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st, now;
        const bool lockItself = ::fstat(fd, &st) == 0 && st.st_dev == held.st_dev && st.st_ino == held.st_ino;
        // A share is all a read-only opening takes on NFS; a maker's whole
        // lock refuses it.
        const bool ours = lockItself || (::flock(fd, LOCK_SH | LOCK_NB) == 0 && isOurs(fd));
        if (ours && ::fstatat(folder, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
            now.st_dev == st.st_dev && now.st_ino == st.st_ino && ::unlinkat(folder, name.c_str(), 0) == 0)
            removed = true;
        ::close(fd);
    }
    if (removed)
        ::fsync(folder);
}

// Whether fd holds no more than a beginning of the mark (or nothing): a
// lock file made in place, not marked yet, where a maker is at work.
bool isMarkBeginning(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size >= off_t(kMarkSize))
        return false;
    char text[kMarkSize];
    const size_t size = size_t(st.st_size);
    return ::pread(fd, text, size, 0) == ssize_t(size) && std::memcmp(text, kMark, size) == 0;
}

bool shareRefused(int fd)
{
    return ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

// Whether a maker of the lock file is at work in folder: it holds its
// temporary.
bool makerAtWork(int folder)
{
    for (const std::string &name : temporaries(folder)) {
        const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        const bool held = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && shareRefused(fd);
        ::close(fd);
        if (held)
            return true;
    }
    return false;
}

// What openForTheUpdater says of a lock file a maker has not marked yet.
constexpr int kBeingMade = EINPROGRESS;

// Whether the lock file open as fd is ours, or, not marked yet, being made
// now (kBeingMade); another beginning of the mark is a user's file, or a
// killed maker's that nothing shows is ours.
int judge(int folder, int fd)
{
    if (isOurs(fd))
        return 0;
    if (!isMarkBeginning(fd))
        return EEXIST;
    // Its maker may have marked it and let go just now.
    return makerAtWork(folder) ? kBeingMade : isOurs(fd) ? 0 : EEXIST;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether name in folder is still the file that was found as st.
bool stillNamed(int folder, const char *name, const struct stat &st)
{
    struct stat now;
    return ::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameFile(now, st);
}

// Removes a lock file made in place whose maker was killed before it marked
// it (open as fd, no more than a beginning of the mark): that making's
// temporary is there, marked, of the same owner and not newer, and nobody
// holds either. The temporary is held meanwhile, as by a maker at work, so
// that another Updater waits; it goes too. Whether the lock file went.
bool removeKilledMaking(int folder, int fd)
{
    struct stat lockFile;
    if (!isMarkBeginning(fd) || ::fstat(fd, &lockFile) != 0 || ::flock(fd, LOCK_SH | LOCK_NB) != 0)
        return false;
    ::flock(fd, LOCK_UN);
    for (const std::string &name : temporaries(folder)) {
        const int temporary = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (temporary < 0)
            continue;
        struct stat st;
        const bool made =
            ::fstat(temporary, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == lockFile.st_uid &&
            (st.st_mtim.tv_sec < lockFile.st_mtim.tv_sec ||
             (st.st_mtim.tv_sec == lockFile.st_mtim.tv_sec &&
              st.st_mtim.tv_nsec <= lockFile.st_mtim.tv_nsec)) &&
            ::flock(temporary, LOCK_EX | LOCK_NB) == 0 && isOurs(temporary) && isMarkBeginning(fd);
        const bool removed =
            made && stillNamed(folder, kLockFileName, lockFile) && ::unlinkat(folder, kLockFileName, 0) == 0;
        if (removed) {
            if (stillNamed(folder, name.c_str(), st))
                ::unlinkat(folder, name.c_str(), 0);
            ::fsync(folder);
        }
        ::close(temporary);
        if (removed)
            return true;
    }
    return false;
}

// Whether this user may write in folder.
bool mayWrite(int folder)
{
    return ::faccessat(folder, ".", W_OK | X_OK, AT_EACCESS) == 0;
}

// Opens the lock file for writing (a whole lock needs it on NFS), or only
// for reading (*readOnly) where this user may write the folder but not the
// file, making it where there is none; -1 with *error when it cannot, when
// a file of its name is not ours (EEXIST), or when it is being made
// (kBeingMade).
int openForTheUpdater(int folder, int *error, bool *readOnly)
{
    *readOnly = false;
    for (int attempt = 0; attempt < 3; ++attempt) {
        int fd = openLockFile(folder, O_RDWR);
        if (fd < 0 && errno == EACCES && mayWrite(folder)) {
            fd = openLockFile(folder, O_RDONLY);
            *readOnly = fd >= 0;
        }
        if (fd >= 0) {
            *error = judge(folder, fd);
            // Another Updater may be taking it back now, or have done so.
            if (*error == EEXIST && !removeKilledMaking(folder, fd))
                *error = judge(folder, fd);
            struct stat st;
            const bool gone =
                *error == EEXIST && (::fstat(fd, &st) != 0 || !stillNamed(folder, kLockFileName, st));
            if (*error == 0)
                return fd;
            ::close(fd);
            if (gone)
                continue;
            return -1;
        }
        if (errno != ENOENT) {
            // A link, a folder or a pipe of that name is not ours.
            *error = errno == ELOOP || errno == EISDIR || errno == ENXIO ? EEXIST : errno;
            return -1;
        }
        if (!makeLockFile(folder, error) && *error != EEXIST)
            return -1;
    }
    *error = EEXIST;
    return -1;
}

// Whether the whole lock that fd's opening was refused is an Updater's: a
// share taken through another opening (a lock belongs to an opening) is
// refused by a whole lock only. Not known: taken for an Updater.
bool heldWhole(int other)
{
    const bool whole = other < 0 || ::flock(other, LOCK_SH | LOCK_NB) != 0;
    if (other >= 0)
        ::close(other);
    return whole;
}

// Why no lock can be had (error): the folder cannot be written (folder, or
// -1 where it cannot be opened), or it may be, but no lock is to be had.
Taken refusal(int folder, int error)
{
    const bool unwritable = error == EROFS || error == ENOSPC || error == EDQUOT ||
                            (error == EACCES && (folder < 0 || !mayWrite(folder)));
    return unwritable ? Taken::Unwritable : Taken::Refused;
}

// Whether process pid may write in the folder found as dir, by the user
// and groups that started it (its real ones): a set-user-ID program an
// outsider runs has the rights of its owner, not of who holds the lock;
// *known: whether that could be told.
bool processMayWrite(long pid, const struct stat &dir, bool *known)
{
    *known = false;
    char path[64];
    std::snprintf(path, sizeof(path), "/proc/%ld/status", pid);
    FILE *status = std::fopen(path, "re");
    if (!status)
        return false;
    long uid = -1, gid = -1;
    std::vector<long> groups;
    char line[4096];
    while (std::fgets(line, sizeof(line), status)) {
        long real, effective, saved, fs;
        if (std::sscanf(line, "Uid: %ld %ld %ld %ld", &real, &effective, &saved, &fs) == 4) {
            uid = real;
        } else if (std::sscanf(line, "Gid: %ld %ld %ld %ld", &real, &effective, &saved, &fs) == 4) {
            gid = real;
        } else if (std::strncmp(line, "Groups:", 7) == 0) {
            char *at = line + 7, *end = nullptr;
            for (long group = std::strtol(at, &end, 10); end != at; group = std::strtol(at, &end, 10)) {
                groups.push_back(group);
                at = end;
            }
        }
    }
    std::fclose(status);
    if (uid < 0 || gid < 0)
        return false;
    *known = true;
    if (uid == 0)
        return true;
    bool member = gid == long(dir.st_gid);
    for (const long group : groups)
        member = member || group == long(dir.st_gid);
    const mode_t bits = uid == long(dir.st_uid) ? dir.st_mode >> 6 : member ? dir.st_mode >> 3 : dir.st_mode;
    return (bits & 03) == 03;
}

// Whether nobody who may change the folder holds a lock on the lock file
// open as fd, as the system's table of locks tells: a process that may
// not (one outside the group of a shared folder) or that has ended is no
// Updater. held: someone holds it; where the table shows nobody then (a
// holder it does not list, as on another machine), that cannot be told.
bool noWriterHolds(int folder, int fd, bool held)
{
    struct stat dir, st;
    FILE *table = std::fopen("/proc/locks", "re");
    if (!table)
        return false;
    bool found = false, writer = false;
    char line[512];
    if (::fstat(folder, &dir) == 0 && ::fstat(fd, &st) == 0) {
        while (!writer && std::fgets(line, sizeof(line), table)) {
            // "1: FLOCK  ADVISORY  WRITE 1234 fe:00:5678 0 EOF"; a waiter's
            // line has "->" before the kind.
            char kind[16], mode[16], access[16], device[64];
            long pid = 0;
            if (std::strstr(line, "->") ||
                std::sscanf(line, "%*s %15s %15s %15s %ld %63s", kind, mode, access, &pid, device) != 5 ||
                (std::strcmp(kind, "FLOCK") != 0 && std::strcmp(kind, "POSIX") != 0))
                continue;
            // The device is the file system's, which may not be the one the
            // file tells (btrfs): the inode decides.
            const char *inode = std::strrchr(device, ':');
            if (!inode || std::strtoull(inode + 1, nullptr, 10) != (unsigned long long)st.st_ino)
                continue;
            found = true;
            bool known = false;
            const bool mayWrite = pid > 0 && processMayWrite(pid, dir, &known);
            if (pid <= 0)
                writer = true; // of another process namespace: not to be told
            else if (known)
                writer = mayWrite;
            else
                writer = ::kill(pid_t(pid), 0) == 0 || errno == EPERM; // alive, not to be looked at
        }
    }
    std::fclose(table);
    return !writer && (found || !held);
}

// Puts a fresh lock file in the place of the one found too open, held
// whole from before it takes the name: made under a temporary name of its
// own (held by its maker, so nobody takes it for a leftover), given its
// owner, mode and mark, and renamed over the old one. Another Updater that
// took the old one after this checks that it is still the lock file. The
// new opening, or -1 where it cannot be put there (another's in a sticky
// folder): the old one stays.
int replaceLockFile(int folder)
{
    char temporary[64];
    int fd = -1;
    for (int i = 0; i < 100 && fd < 0; ++i) {
        std::snprintf(temporary, sizeof(temporary), "%s.%d.%d", kLockFileName, int(::getpid()), 100 + i);
        fd = ::openat(folder, temporary, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            return -1;
    }
    if (fd < 0)
        return -1;
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st;
    const bool made = ::fstat(fd, &st) == 0 && prepare(folder, fd) &&
                      ::renameat(folder, temporary, folder, kLockFileName) == 0 &&
                      stillNamed(folder, kLockFileName, st);
    if (!made) {
        if (stillNamed(folder, temporary, st))
            ::unlinkat(folder, temporary, 0);
        ::close(fd);
        return -1;
    }
    ::fsync(folder);
    return fd;
}

} // namespace

// Readable by all, so that a start of any user looks at the lock file and
// whoever may write the folder takes it; writable by them where anyone who
// may write the folder may replace the file anyway: on NFS a file is
// locked whole only by a writer.
mode_t sharedMode(int folder, int file)
{
    mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH;
    struct stat dir, made;
    if (::fstat(folder, &dir) == 0 && ::fstat(file, &made) == 0 && !(dir.st_mode & S_ISVTX)) {
        if (dir.st_gid == made.st_gid)
            mode |= dir.st_mode & S_IWGRP;
        mode |= dir.st_mode & S_IWOTH;
    }
    return mode;
}

void Lock::release()
{
    if (file >= 0)
        ::close(file);
    if (folder >= 0)
        ::close(folder);
    file = folder = -1;
}

Taken lock(const char *folder, int waitMs, Lock *lock, int *error)
{
    *lock = Lock();
    *error = 0;
    const int dir = openFolder(folder);
    if (dir < 0) {
        *error = errno;
        return refusal(-1, *error);
    }
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    auto lookRetry = kFirstLookRetry;
    for (;;) {
        int file;
        bool readOnly = false;
        // Another Updater makes the lock file in place: it holds it next.
        while ((file = openForTheUpdater(dir, error, &readOnly)) < 0 && *error == kBeingMade) {
            if (std::chrono::steady_clock::now() >= giveUp) {
                ::close(dir);
                return Taken::Busy;
            }
            std::this_thread::sleep_for(kRetry);
        }
        if (file < 0) {
            const Taken refused = refusal(dir, *error);
            ::close(dir);
            return refused;
        }
        bool busy = false;
        if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK) {
                // Locked whole only by a writer (NFS): not by this user, unless
                // it is one an earlier Updater made too open, which nobody holds
                // whole, and is replaced.
                *error = readOnly && errno == EBADF ? EACCES : errno;
                const int fresh = tooOpen(dir, file) && ::flock(file, LOCK_SH | LOCK_NB) == 0 &&
                                          noWriterHolds(dir, file, false)
                                      ? replaceLockFile(dir)
                                      : -1;
                ::close(file);
                if (fresh < 0) {
                    const Taken refused = refusal(dir, *error);
                    ::close(dir);
                    return refused;
                }
                file = fresh;
            } else if (tooOpen(dir, file) && noWriterHolds(dir, file, true)) {
                // Held by someone who may only read the folder: not a lock.
                const int fresh = replaceLockFile(dir);
                busy = fresh < 0;
                if (!busy) {
                    ::close(file);
                    file = fresh;
                }
            } else {
                busy = true;
            }
        } else {
            struct stat st;
            // Replaced meanwhile: only the file of the name is the lock.
            if (::fstat(file, &st) != 0 || !stillNamed(dir, kLockFileName, st)) {
                ::close(file);
                continue;
            }
            if (tooOpen(dir, file)) {
                const int fresh = replaceLockFile(dir);
                if (fresh >= 0) {
                    ::close(file);
                    file = fresh;
                }
            }
        }
        if (!busy) {
            removeLeftovers(dir, file);
            lock->file = file;
            // The folder too where its file system locks folders, for the
            // looks of those who may not open the lock file; anyone who may
            // read the folder may hold that, so it is never waited for.
            if (::flock(dir, LOCK_EX | LOCK_NB) == 0)
                lock->folder = dir;
            else
                ::close(dir);
            return Taken::Held;
        }
        // A look that shares it for a moment as the wait runs out does not
        // make the Updater give up.
        const bool updater = heldWhole(openLockFile(dir, O_RDONLY));
        ::close(file);
        if (std::chrono::steady_clock::now() >= (updater ? giveUp : giveUp + kLookGrace)) {
            ::close(dir);
            return Taken::Busy;
        }
        std::this_thread::sleep_for(updater ? kRetry : lookRetry);
        if (!updater)
            lookRetry = std::min<std::chrono::milliseconds>(lookRetry * 2, kRetry);
    }
}

// A look shares the lock file for a moment: looks never stop one another,
// only an Updater, which holds it whole, stops a look. Those who may not
// open the lock file (who may not change the folder) see the folder's lock,
// which an Updater holds where it can; so does a look where there is no
// lock file yet.
bool isLocked(const char *folder)
{
    const int dir = openFolder(folder);
    if (dir < 0)
        return false;
    bool held = false;
    const int file = openLockFile(dir, O_RDONLY);
    if (file >= 0) {
        // One being made is an Updater's at work too.
        const int judged = judge(dir, file);
        held = judged == kBeingMade || (judged == 0 && shareRefused(file));
        ::close(file);
    } else if (errno == EACCES || errno == ENOENT) {
        held = shareRefused(dir);
    }
    ::close(dir);
    return held;
}

} // namespace programfolder
