/* Preloaded into the Updater by its tests only: ends the process with
 * SIGKILL right after it has written the text given in KV_KILL_AFTER (a
 * whole log line), or right after it has given a file a name ending in
 * KV_KILL_AFTER_NAME (by rename or link), or right after it has made (opened
 * to be created) a file whose name begins with KV_KILL_AFTER_MAKING, so a
 * test can interrupt it at an exact point of its work on a machine of any
 * speed. With KV_HOLD_AFTER it
 * holds instead, after writing that text, until the file KV_HOLD_UNTIL
 * exists (60 s at most). Every hold first makes the file KV_HELD_SIGNAL,
 * where given.
 * KV_KILL_AT_LOCK_STEP=<n>: killed right after its n-th step on the
 * program folder's lock file: a call that opens, writes, syncs, locks,
 * names, removes or closes "updater.lock", a file whose name starts so (its
 * temporaries), or an unnamed file (O_TMPFILE) it makes.
 * KV_HOLD_AFTER_CREATING=<name>: holds (until KV_HOLD_UNTIL exists) right
 * after it has created a file of that name.
 * KV_KILL_AT_FILE_STEP=<n>: the Updater (no other program it starts) is
 * killed right after its n-th file operation that succeeded, other than on
 * its log and its lock file: a file made (opened to be created), renamed,
 * linked, removed, a folder made or removed, a mode or owner changed.
 * KV_HOLD_AT_FILE_STEP=<n>: holds instead (until KV_HOLD_UNTIL exists),
 * having made the file KV_HELD_SIGNAL, so a test changes the folder at an
 * exact point of the Updater's work. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "preloadcall.h"

static void holdUntilReleased(void)
{
    const char *signal = getenv("KV_HELD_SIGNAL");
    if (signal && *signal)
        close(open(signal, O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    const char *until = getenv("KV_HOLD_UNTIL");
    for (int i = 0; until && i < 1200 && access(until, F_OK) != 0; ++i)
        usleep(50000);
}

static const char kLock[] = "updater.lock";

/* Whether path names the lock file or one of its temporaries. */
static int lockPath(const char *path)
{
    if (!path)
        return 0;
    const char *slash = strrchr(path, '/');
    return strncmp(slash ? slash + 1 : path, kLock, sizeof(kLock) - 1) == 0;
}

/* The unnamed files made for the lock file, open now. */
static int unnamed[64];
static int unnamedCount;

static int unnamedAt(int fd)
{
    for (int i = 0; i < unnamedCount; ++i)
        if (unnamed[i] == fd)
            return i;
    return -1;
}

static int lockFd(int fd)
{
    if (fd < 0)
        return 0;
    if (unnamedAt(fd) >= 0)
        return 1;
    char link[64], target[4096];
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, target, sizeof(target) - 1);
    if (n <= 0)
        return 0;
    target[n] = '\0';
    return lockPath(target);
}

/* One more step on the lock file taken: killed when it is the one asked. */
static void lockStep(int onLock)
{
    static int steps;
    const char *at = getenv("KV_KILL_AT_LOCK_STEP");
    if (onLock && at && *at && ++steps == atoi(at))
        kill(getpid(), SIGKILL);
}

/* Whether this process runs the Updater (the programs it starts inherit the
 * preload). */
static int isUpdater(void)
{
    static int known = -1;
    if (known < 0) {
        char exe[4096];
        const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
        exe[n > 0 ? n : 0] = '\0';
        const char *slash = strrchr(exe, '/');
        known = strcmp(slash ? slash + 1 : exe, "Updater") == 0;
    }
    return known;
}

/* Whether path is the Updater's log. */
static int logPath(const char *path)
{
    static const char kLog[] = "updater.log";
    const size_t n = path ? strlen(path) : 0;
    return n >= sizeof(kLog) - 1 && strcmp(path + n - (sizeof(kLog) - 1), kLog) == 0;
}

static int pathOfFd(int fd, char *out, size_t size)
{
    char link[64];
    snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, out, size - 1);
    if (n <= 0)
        return 0;
    out[n] = '\0';
    return 1;
}

/* One more file operation done (result 0, or a descriptor): killed when it
 * is the one asked. */
static void fileStep(int result, const char *path)
{
    static int steps;
    const char *at = getenv("KV_KILL_AT_FILE_STEP");
    const char *hold = getenv("KV_HOLD_AT_FILE_STEP");
    if (result < 0 || (!(at && *at) && !(hold && *hold)) || !isUpdater() || logPath(path) || lockPath(path))
        return;
    ++steps;
    if (at && *at && steps == atoi(at))
        kill(getpid(), SIGKILL);
    if (hold && *hold && steps == atoi(hold))
        holdUntilReleased();
}

static void fileStepOnFd(int result, int fd)
{
    char path[4096];
    if (unnamedAt(fd) < 0 && pathOfFd(fd, path, sizeof(path)))
        fileStep(result, path);
}

ssize_t write(int fd, const void *buffer, size_t size)
{
    REAL(write);
    const int onLock = lockFd(fd);
    const ssize_t written = real_write(fd, buffer, size);
    lockStep(onLock);
    const char *stop = getenv("KV_KILL_AFTER");
    if (stop && *stop && written > 0 && memmem(buffer, size, stop, strlen(stop)))
        kill(getpid(), SIGKILL);
    const char *hold = getenv("KV_HOLD_AFTER");
    if (hold && *hold && getenv("KV_HOLD_UNTIL") && written > 0 && memmem(buffer, size, hold, strlen(hold)))
        holdUntilReleased();
    return written;
}

static void killIfMade(int fd, const char *path)
{
    const char *stop = getenv("KV_KILL_AFTER_MAKING");
    const char *slash = path ? strrchr(path, '/') : NULL;
    const char *name = slash ? slash + 1 : path;
    if (fd >= 0 && stop && *stop && name && strncmp(name, stop, strlen(stop)) == 0)
        kill(getpid(), SIGKILL);
}

static void killIfNamed(int result, const char *name)
{
    const char *stop = getenv("KV_KILL_AFTER_NAME");
    const size_t n = name ? strlen(name) : 0, s = stop ? strlen(stop) : 0;
    if (result == 0 && s > 0 && n >= s && strcmp(name + n - s, stop) == 0)
        kill(getpid(), SIGKILL);
}

int rename(const char *from, const char *to)
{
    REAL(rename);
    const int result = real_rename(from, to);
    killIfNamed(result, to);
    fileStep(result, to);
    return result;
}

int link(const char *from, const char *to)
{
    REAL(link);
    const int result = real_link(from, to);
    killIfNamed(result, to);
    fileStep(result, to);
    return result;
}

int openat(int dirfd, const char *path, int flags, ...)
{
    REAL(openat);
    OPEN_MODE(flags);
    const int fd = real_openat(dirfd, path, flags, mode);
    const int tmpfile = (flags & O_TMPFILE) == O_TMPFILE;
    if (fd >= 0 && tmpfile && unnamedCount < (int)(sizeof(unnamed) / sizeof(unnamed[0])))
        unnamed[unnamedCount++] = fd;
    lockStep(tmpfile || lockPath(path));
    if (flags & O_CREAT) {
        fileStep(fd, path);
        killIfMade(fd, path);
    }
    const char *hold = getenv("KV_HOLD_AFTER_CREATING");
    if (fd >= 0 && (flags & O_CREAT) && hold && *hold) {
        const char *slash = strrchr(path, '/');
        if (strcmp(slash ? slash + 1 : path, hold) == 0)
            holdUntilReleased();
    }
    return fd;
}

int fsync(int fd)
{
    REAL(fsync);
    const int onLock = lockFd(fd);
    const int result = real_fsync(fd);
    lockStep(onLock);
    return result;
}

int fchmod(int fd, mode_t mode)
{
    REAL(fchmod);
    const int onLock = lockFd(fd);
    const int result = real_fchmod(fd, mode);
    lockStep(onLock);
    fileStepOnFd(result, fd);
    return result;
}

int flock(int fd, int operation)
{
    REAL(flock);
    const int onLock = lockFd(fd);
    const int result = real_flock(fd, operation);
    lockStep(onLock);
    return result;
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    REAL(linkat);
    const int result = real_linkat(fromDir, from, toDir, to, flags);
    lockStep(lockPath(to));
    killIfNamed(result, to);
    fileStep(result, to);
    return result;
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    REAL(renameat2);
    const int result = real_renameat2(fromDir, from, toDir, to, flags);
    lockStep(lockPath(from) || lockPath(to));
    killIfNamed(result, to);
    fileStep(result, to);
    return result;
}

int unlinkat(int dirfd, const char *path, int flags)
{
    REAL(unlinkat);
    const int result = real_unlinkat(dirfd, path, flags);
    lockStep(lockPath(path));
    fileStep(result, path);
    return result;
}

int close(int fd)
{
    REAL(close);
    const int onLock = lockFd(fd);
    const int at = unnamedAt(fd);
    if (at >= 0)
        unnamed[at] = unnamed[--unnamedCount];
    const int result = real_close(fd);
    lockStep(onLock);
    return result;
}

int open(const char *path, int flags, ...)
{
    REAL(open);
    OPEN_MODE(flags);
    const int fd = real_open(path, flags, mode);
    if (flags & O_CREAT) {
        fileStep(fd, path);
        killIfMade(fd, path);
    }
    return fd;
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    REAL(renameat);
    const int result = real_renameat(fromDir, from, toDir, to);
    lockStep(lockPath(from) || lockPath(to));
    killIfNamed(result, to);
    fileStep(result, to);
    return result;
}

int fchown(int fd, uid_t owner, gid_t group)
{
    REAL(fchown);
    const int onLock = lockFd(fd);
    const int result = real_fchown(fd, owner, group);
    lockStep(onLock);
    fileStepOnFd(result, fd);
    return result;
}

/* A call on one path that is a file operation of its own. */
#define FILE_STEP_ON_PATH(name, params, args)                                                                \
    int name params                                                                                          \
    {                                                                                                        \
        REAL(name);                                                                                          \
        const int result = real_##name args;                                                                 \
        fileStep(result, path);                                                                              \
        return result;                                                                                       \
    }

FILE_STEP_ON_PATH(unlink, (const char *path), (path))
FILE_STEP_ON_PATH(mkdir, (const char *path, mode_t mode), (path, mode))
FILE_STEP_ON_PATH(rmdir, (const char *path), (path))
FILE_STEP_ON_PATH(chmod, (const char *path, mode_t mode), (path, mode))
FILE_STEP_ON_PATH(fchmodat, (int dirfd, const char *path, mode_t mode, int flags), (dirfd, path, mode, flags))
FILE_STEP_ON_PATH(lchown, (const char *path, uid_t owner, gid_t group), (path, owner, group))
FILE_STEP_ON_PATH(symlink, (const char *target, const char *path), (target, path))
FILE_STEP_ON_PATH(mkdirat, (int dirfd, const char *path, mode_t mode), (dirfd, path, mode))
FILE_STEP_ON_PATH(symlinkat, (const char *target, int dirfd, const char *path), (target, dirfd, path))
FILE_STEP_ON_PATH(fchownat, (int dirfd, const char *path, uid_t owner, gid_t group, int flags),
                  (dirfd, path, owner, group, flags))
