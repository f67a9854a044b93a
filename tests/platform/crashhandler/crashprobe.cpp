// Installs the crash handler, then dies the way the command line says.
// Usage: kv_crashprobe <dump folder> <marker file> main|worker segv|abrt|fpe|ill|bus
#include "crashhandler/crashhandler.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

// main sets this before installing the handler, because onDump has no parameter for the marker
// path.
static const char *g_marker = nullptr;
static const char *g_kind = "segv";

static bool onDump(const char *folder, const char *id, void *context, bool succeeded)
{
    // Appending keeps one line for each call, so a second callback would show as an extra line
    // instead of overwriting the first.
    int fd = open(g_marker, O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd >= 0) {
        char line[512];
        int n = snprintf(line, sizeof(line), "%s %s %d %s\n", folder, id, succeeded ? 1 : 0,
                         static_cast<const char *>(context));
        if (write(fd, line, n) < 0) {
        }
        close(fd);
    }
    return succeeded;
}

extern "C" __attribute__((noinline)) void kvProbeCrashNow()
{
    printf("crashing thread: %ld\n", static_cast<long>(syscall(SYS_gettid)));
    // Death by signal does not flush stdio buffers, so without this the thread number would never
    // reach the parent's pipe.
    fflush(stdout);
    if (strcmp(g_kind, "segv") == 0) {
        // Address 16 is what the dump should name as 0x10; volatile keeps the compiler from
        // dropping the store.
        volatile int *p = reinterpret_cast<int *>(16);
        *p = 1;
    } else if (strcmp(g_kind, "abrt") == 0) {
        abort();
    } else if (strcmp(g_kind, "fpe") == 0) {
        // raise signals the calling thread, so a worker's signal is not delivered to main; no
        // division takes place.
        raise(SIGFPE);
    } else if (strcmp(g_kind, "ill") == 0) {
        __builtin_trap();
    } else {
        // Takes "bus" and also every word not matched above.
        raise(SIGBUS);
    }
    // Not reached; keeps the calls above from becoming tail calls, so this
    // frame shows in the backtrace.
    printf("survived\n");
}

static void *workerMain(void *)
{
    kvProbeCrashNow();
    return nullptr;
}

int main(int argc, char **argv)
{
    if (argc < 5)
        return 2;
    rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    g_marker = argv[2];
    g_kind = argv[4];
    static char context[] = "probe-context";
    bool first = kvcrash::install(argv[1], onDump, context);
    bool second = kvcrash::install(argv[1], onDump, context);
    printf("first install: %d\nsecond install: %d\n", first ? 1 : 0, second ? 1 : 0);
    fflush(stdout);
    if (strcmp(argv[3], "worker") == 0) {
        pthread_t t;
        pthread_create(&t, nullptr, workerMain, nullptr);
        // Without the join, main could return and end the process normally before the worker
        // crashes.
        pthread_join(t, nullptr);
    } else {
        kvProbeCrashNow();
    }
    return 0;
}
