/* Preloaded into the Updater (and the programs it starts) by its tests only:
 * a file system that refuses what some do.
 * - KV_NFS=1: NFS, where a whole lock (flock LOCK_EX) needs a file open for
 *   writing: on a folder, or a file opened only for reading, it fails with
 *   EBADF (shares are taken); there are no unnamed files (O_TMPFILE fails
 *   with EOPNOTSUPP).
 * - KV_NOLINKS_FOLDER=<folder>: the folder is on a file system without hard
 *   links and rename flags (exFAT through FUSE): in or below it link fails
 *   with EPERM, renameat2 with a flag (RENAME_NOREPLACE) with EINVAL, and an
 *   unnamed file (O_TMPFILE) with EOPNOTSUPP; a plain rename works.
 *   With KV_NOLINKS_UNNAMED=1 it makes unnamed files all the same (as
 *   FUSE can), which cannot be given a name either.
 * - KV_READONLY_FOLDER=<folder>: the folder is a read-only mount: whatever
 *   would make, change, rename or remove something in it or below it fails
 *   with EROFS (root, who passes any permission bits, meets it too).
 * - KV_NO_RANDOM=1: the system gives no random bytes (getrandom and
 *   getentropy fail with ENOSYS, as under a filter); =2: nor is there a
 *   /dev/urandom.
 * - KV_RANDOM_DEVICE=<path>: what stands at /dev/urandom (a broken /dev, a
 *   mount namespace): that file is opened in its place. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <libgen.h>
#include <limits.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "preloadcall.h"

/* The absolute path path names from folder dirfd, its folders' links
 * resolved where they are there (out: PATH_MAX * 2 bytes). */
static int resolve(int dirfd, const char *path, char *out)
{
    const size_t size = PATH_MAX * 2;
    char joined[PATH_MAX * 2];
    if (path[0] == '/') {
        if (snprintf(joined, size, "%s", path) >= (int)size)
            return 0;
    } else {
        char base[PATH_MAX];
        if (dirfd == AT_FDCWD) {
            if (!getcwd(base, sizeof(base)))
                return 0;
        } else {
            char link[64];
            snprintf(link, sizeof(link), "/proc/self/fd/%d", dirfd);
            const ssize_t n = readlink(link, base, sizeof(base) - 1);
            if (n <= 0)
                return 0;
            base[n] = '\0';
        }
        if (snprintf(joined, size, "%s/%s", base, path) >= (int)size)
            return 0;
    }
    char real[PATH_MAX];
    if (realpath(joined, real))
        return snprintf(out, size, "%s", real) < (int)size;
    char parent[PATH_MAX * 2], name[PATH_MAX * 2];
    memcpy(parent, joined, size);
    memcpy(name, joined, size);
    if (!realpath(dirname(parent), real))
        return 0;
    return snprintf(out, size, "%s/%s", real, basename(name)) < (int)size;
}

/* Whether path from dirfd lies in the folder the variable names (or is it). */
static int inFolder(const char *variable, int dirfd, const char *path)
{
    const char *folder = getenv(variable);
    char real[PATH_MAX], target[PATH_MAX * 2];
    if (!folder || !*folder || !path || !realpath(folder, real) || !resolve(dirfd, path, target))
        return 0;
    const size_t n = strlen(real);
    return strncmp(target, real, n) == 0 && (target[n] == '\0' || target[n] == '/');
}

/* Whether path from dirfd lies in the read-only folder (or is it). */
static int readOnly(int dirfd, const char *path)
{
    return inFolder("KV_READONLY_FOLDER", dirfd, path);
}

static int noLinks(int dirfd, const char *path)
{
    return inFolder("KV_NOLINKS_FOLDER", dirfd, path);
}

static int set(const char *variable, const char *value)
{
    const char *given = getenv(variable);
    return given && strcmp(given, value) == 0;
}

static int nfs(void)
{
    return set("KV_NFS", "1");
}

static int fail(int error)
{
    errno = error;
    return -1;
}

static int refuse(void)
{
    return fail(EROFS);
}

/* An unnamed file where the file system has none. */
static int noUnnamedFile(int dirfd, const char *path, int flags)
{
    return (flags & O_TMPFILE) == O_TMPFILE &&
           (nfs() || (noLinks(dirfd, path) && !set("KV_NOLINKS_UNNAMED", "1")));
}

/* The random device where there is none. */
static int noRandomDevice(const char *path)
{
    return set("KV_NO_RANDOM", "2") && strcmp(path, "/dev/urandom") == 0;
}

/* The file opened for path: what stands at /dev/urandom where told. */
static const char *standIn(const char *path)
{
    const char *device = getenv("KV_RANDOM_DEVICE");
    return device && *device && path && strcmp(path, "/dev/urandom") == 0 ? device : path;
}

ssize_t getrandom(void *buffer, size_t size, unsigned int flags)
{
    REAL(getrandom);
    return getenv("KV_NO_RANDOM") ? fail(ENOSYS) : real_getrandom(buffer, size, flags);
}

int getentropy(void *buffer, size_t size)
{
    REAL(getentropy);
    return getenv("KV_NO_RANDOM") ? fail(ENOSYS) : real_getentropy(buffer, size);
}

static int writes(int flags)
{
    return (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC)) ||
           (flags & O_TMPFILE) == O_TMPFILE;
}

int open(const char *path, int flags, ...)
{
    REAL(open);
    OPEN_MODE(flags);
    if (noUnnamedFile(AT_FDCWD, path, flags))
        return fail(EOPNOTSUPP);
    if (noRandomDevice(path))
        return fail(ENOENT);
    return writes(flags) && readOnly(AT_FDCWD, path) ? refuse() : real_open(standIn(path), flags, mode);
}

int open64(const char *path, int flags, ...)
{
    REAL(open64);
    OPEN_MODE(flags);
    if (noUnnamedFile(AT_FDCWD, path, flags))
        return fail(EOPNOTSUPP);
    if (noRandomDevice(path))
        return fail(ENOENT);
    return writes(flags) && readOnly(AT_FDCWD, path) ? refuse() : real_open64(standIn(path), flags, mode);
}

int openat(int dirfd, const char *path, int flags, ...)
{
    REAL(openat);
    OPEN_MODE(flags);
    if (noUnnamedFile(dirfd, path, flags))
        return fail(EOPNOTSUPP);
    if (noRandomDevice(path))
        return fail(ENOENT);
    return writes(flags) && readOnly(dirfd, path) ? refuse() : real_openat(dirfd, standIn(path), flags, mode);
}

int openat64(int dirfd, const char *path, int flags, ...)
{
    REAL(openat64);
    OPEN_MODE(flags);
    if (noUnnamedFile(dirfd, path, flags))
        return fail(EOPNOTSUPP);
    if (noRandomDevice(path))
        return fail(ENOENT);
    return writes(flags) && readOnly(dirfd, path) ? refuse()
                                                  : real_openat64(dirfd, standIn(path), flags, mode);
}

int creat(const char *path, mode_t mode)
{
    REAL(creat);
    return readOnly(AT_FDCWD, path) ? refuse() : real_creat(path, mode);
}

int link(const char *from, const char *to)
{
    REAL(link);
    if (readOnly(AT_FDCWD, to))
        return refuse();
    return noLinks(AT_FDCWD, to) ? fail(EPERM) : real_link(from, to);
}

int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    REAL(linkat);
    if (readOnly(toDir, to))
        return refuse();
    return noLinks(toDir, to) ? fail(EPERM) : real_linkat(fromDir, from, toDir, to, flags);
}

int symlink(const char *target, const char *path)
{
    REAL(symlink);
    return readOnly(AT_FDCWD, path) ? refuse() : real_symlink(target, path);
}

int rename(const char *from, const char *to)
{
    REAL(rename);
    return readOnly(AT_FDCWD, from) || readOnly(AT_FDCWD, to) ? refuse() : real_rename(from, to);
}

int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    REAL(renameat);
    return readOnly(fromDir, from) || readOnly(toDir, to) ? refuse()
                                                          : real_renameat(fromDir, from, toDir, to);
}

int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    REAL(renameat2);
    if (readOnly(fromDir, from) || readOnly(toDir, to))
        return refuse();
    return flags != 0 && noLinks(toDir, to) ? fail(EINVAL) : real_renameat2(fromDir, from, toDir, to, flags);
}

int unlink(const char *path)
{
    REAL(unlink);
    return readOnly(AT_FDCWD, path) ? refuse() : real_unlink(path);
}

int unlinkat(int dirfd, const char *path, int flags)
{
    REAL(unlinkat);
    return readOnly(dirfd, path) ? refuse() : real_unlinkat(dirfd, path, flags);
}

int rmdir(const char *path)
{
    REAL(rmdir);
    return readOnly(AT_FDCWD, path) ? refuse() : real_rmdir(path);
}

int mkdir(const char *path, mode_t mode)
{
    REAL(mkdir);
    return readOnly(AT_FDCWD, path) ? refuse() : real_mkdir(path, mode);
}

int mkdirat(int dirfd, const char *path, mode_t mode)
{
    REAL(mkdirat);
    return readOnly(dirfd, path) ? refuse() : real_mkdirat(dirfd, path, mode);
}

int chmod(const char *path, mode_t mode)
{
    REAL(chmod);
    return readOnly(AT_FDCWD, path) ? refuse() : real_chmod(path, mode);
}

int fchmodat(int dirfd, const char *path, mode_t mode, int flags)
{
    REAL(fchmodat);
    return readOnly(dirfd, path) ? refuse() : real_fchmodat(dirfd, path, mode, flags);
}

int truncate(const char *path, off_t size)
{
    REAL(truncate);
    return readOnly(AT_FDCWD, path) ? refuse() : real_truncate(path, size);
}

int flock(int fd, int operation)
{
    REAL(flock);
    struct stat st;
    if (nfs() && (operation & LOCK_EX) && fstat(fd, &st) == 0 &&
        (S_ISDIR(st.st_mode) || (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY))
        return fail(EBADF);
    return real_flock(fd, operation);
}
