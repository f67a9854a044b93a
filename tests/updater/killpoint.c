/* Preloaded into the Updater by its tests only: ends the process with
 * SIGKILL right after it has written the text given in KV_KILL_AFTER (a
 * whole log line), or right after it has given a file a name ending in
 * KV_KILL_AFTER_NAME (by rename or link), so a test can interrupt it at an
 * exact point of its work on a machine of any speed. With KV_HOLD_AFTER it
 * holds instead, after writing that text, until the file KV_HOLD_UNTIL
 * exists (60 s at most). */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

ssize_t write(int fd, const void *buffer, size_t size)
{
    static ssize_t (*real)(int, const void *, size_t);
    if (!real)
        real = (ssize_t(*)(int, const void *, size_t))dlsym(RTLD_NEXT, "write");
    const ssize_t written = real(fd, buffer, size);
    const char *stop = getenv("KV_KILL_AFTER");
    if (stop && *stop && written > 0 && memmem(buffer, size, stop, strlen(stop)))
        kill(getpid(), SIGKILL);
    const char *hold = getenv("KV_HOLD_AFTER");
    const char *until = getenv("KV_HOLD_UNTIL");
    if (hold && *hold && until && written > 0 && memmem(buffer, size, hold, strlen(hold))) {
        for (int i = 0; i < 1200 && access(until, F_OK) != 0; ++i)
            usleep(50000);
    }
    return written;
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
    static int (*real)(const char *, const char *);
    if (!real)
        real = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "rename");
    const int result = real(from, to);
    killIfNamed(result, to);
    return result;
}

int link(const char *from, const char *to)
{
    static int (*real)(const char *, const char *);
    if (!real)
        real = (int (*)(const char *, const char *))dlsym(RTLD_NEXT, "link");
    const int result = real(from, to);
    killIfNamed(result, to);
    return result;
}
