/* Preloaded into the Updater by its tests only: ends the process with
 * SIGKILL right after it has written the text given in KV_KILL_AFTER (a
 * whole log line), so a test can interrupt it at an exact point of its work
 * on a machine of any speed. */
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
    return written;
}
