/*
 * Turns a fatal signal into a text dump and then lets the process die of that same signal.
 * install() claims the one slot, opens two pipes, starts a helper thread and sets onFatalSignal
 * for the five signals. When one arrives, the first crashing thread fills g_record and sends a
 * byte through g_requestPipe; the helper writes the dump, runs the callback and answers through
 * g_replyPipe. Only then does the crashed thread go on to dieWithDefault. The record has no lock:
 * the byte in the pipe marks it as complete, so it must be filled before the byte is sent.
 */
#include "crashhandler/crashhandler.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>

#include <execinfo.h>
#include <fcntl.h>
#include <pthread.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

extern char **environ;

namespace kvcrash {
namespace {

const int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
const int kMaxFrames = 64;
const size_t kPathMax = 4096;

// Everything the signal handler touches is static: no allocation there.
struct CrashRecord
{
    int signal;
    int code;
    void *address;
    long threadId;
    int frameCount;
    void *frames[kMaxFrames];
};

std::atomic<bool> g_installed{false};
std::atomic<int> g_crashing{0}; // 0 idle, 1 one thread is being reported
// Kernel thread id of the thread being reported, 0 while there is none; lets onFatalSignal tell a
// second fault in that thread from a crash in another one.
std::atomic<long> g_reportingThread{0};
char g_dumpFolder[kPathMax];
DumpCallback g_callback = nullptr;
void *g_context = nullptr;
int g_requestPipe[2] = {-1, -1};
int g_replyPipe[2] = {-1, -1};
pthread_t g_handlerThread;
// Written by the handler thread, read in the signal handler of any thread.
std::atomic<long> g_handlerThreadId{0};
static_assert(std::atomic<long>::is_always_lock_free, "read in a signal handler");
CrashRecord g_record;
char g_altStack[64 * 1024];

long currentThreadId()
{
    return static_cast<long>(syscall(SYS_gettid));
}

// --- small formatting helpers that do not allocate ---------------------------

struct Buffer
{
    char data[512];
    size_t len = 0;
    void add(const char *s)
    {
        while (*s && len < sizeof(data) - 1)
            data[len++] = *s++;
    }
    void addDec(long v)
    {
        char tmp[24];
        int n = 0;
        bool neg = v < 0;
        unsigned long u = neg ? 0UL - static_cast<unsigned long>(v) : static_cast<unsigned long>(v);
        do {
            tmp[n++] = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u && n < 23);
        if (neg)
            add("-");
        // Digits were gathered lowest first, so they go out backwards: -42 leaves '2', '4' in tmp
        // and adds "-42".
        while (n > 0 && len < sizeof(data) - 1)
            data[len++] = tmp[--n];
    }
    void addHex(uintptr_t v)
    {
        static const char digits[] = "0123456789abcdef";
        char tmp[2 * sizeof(uintptr_t)];
        int n = 0;
        do {
            tmp[n++] = digits[v & 0xf];
            v >>= 4;
        } while (v);
        add("0x");
        while (n > 0 && len < sizeof(data) - 1)
            data[len++] = tmp[--n];
    }
};

bool writeAll(int fd, const char *p, size_t n)
{
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

bool readAll(int fd, void *dst, size_t n)
{
    char *p = static_cast<char *>(dst);
    while (n > 0) {
        ssize_t r = read(fd, p, n);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

const char *signalName(int sig)
{
    // Covers the signals of kSignals; one added there without a case here would appear in the dump
    // as plain "signal".
    switch (sig) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

// A fresh id in the usual 8-4-4-4-12 form.
void makeDumpId(char *out /* 37 bytes */)
{
    unsigned char bytes[16];
    ssize_t got = syscall(SYS_getrandom, bytes, sizeof(bytes), 0);
    if (got != static_cast<ssize_t>(sizeof(bytes))) {
        timespec ts;
        clock_gettime(CLOCK_REALTIME, &ts);
        uint64_t a = static_cast<uint64_t>(ts.tv_sec) * 1000000007ULL ^ static_cast<uint64_t>(ts.tv_nsec);
        uint64_t b = static_cast<uint64_t>(getpid()) << 32 ^ static_cast<uint64_t>(currentThreadId());
        memcpy(bytes, &a, 8);
        memcpy(bytes + 8, &b, 8);
    }
    // Sets the version and variant bits of a random (version 4) UUID: 0xff becomes 0x4f here and
    // 0xbf in byte 8.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3f) | 0x80);
    static const char digits[] = "0123456789abcdef";
    int o = 0;
    for (int i = 0; i < 16; ++i) {
        // Dashes go before bytes 4, 6, 8 and 10; 32 digits, 4 dashes and the terminator make the
        // 37 bytes out must hold.
        if (i == 4 || i == 6 || i == 8 || i == 10)
            out[o++] = '-';
        out[o++] = digits[bytes[i] >> 4];
        out[o++] = digits[bytes[i] & 0xf];
    }
    out[o] = '\0';
}

bool copyFile(const char *from, int toFd)
{
    int in = open(from, O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    char buf[4096];
    bool ok = true;
    for (;;) {
        ssize_t r = read(in, buf, sizeof(buf));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0) {
            ok = false;
            break;
        }
        if (r == 0)
            break;
        if (!writeAll(toFd, buf, static_cast<size_t>(r))) {
            ok = false;
            break;
        }
    }
    close(in);
    return ok;
}

bool writeDump(const CrashRecord &rec, const char *path)
{
    int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    Buffer head;
    head.add("Crash dump\nsignal: ");
    head.add(signalName(rec.signal));
    head.add(" (");
    head.addDec(rec.signal);
    head.add("), code ");
    head.addDec(rec.code);
    head.add("\naddress: ");
    head.addHex(reinterpret_cast<uintptr_t>(rec.address));
    head.add("\nprocess: ");
    head.addDec(getpid());
    head.add("\nthread: ");
    head.addDec(rec.threadId);
    head.add("\n\nbacktrace:\n");
    bool ok = writeAll(fd, head.data, head.len);
    // backtrace_symbols_fd writes straight to the descriptor without malloc, whose locks the
    // crashed thread may hold. It returns nothing, so ok does not cover this part.
    if (ok && rec.frameCount > 0)
        backtrace_symbols_fd(const_cast<void *const *>(rec.frames), rec.frameCount, fd);
    static const char mapsTitle[] = "\nmemory map:\n";
    ok = ok && writeAll(fd, mapsTitle, sizeof(mapsTitle) - 1);
    ok = ok && copyFile("/proc/self/maps", fd);
    if (fsync(fd) != 0 && errno != EINVAL)
        ok = false;
    if (close(fd) != 0)
        ok = false;
    return ok;
}

void *handlerThreadMain(void *)
{
    // Stored before the first request is read, so a fault in the dump code or the callback is
    // recognised as this thread's own and does not wait for itself.
    g_handlerThreadId.store(currentThreadId());
    char token;
    for (;;) {
        if (!readAll(g_requestPipe[0], &token, 1))
            return nullptr;
        char id[40];
        makeDumpId(id);
        char path[kPathMax + 64];
        size_t folderLen = strlen(g_dumpFolder);
        size_t idLen = strlen(id);
        const char *suffix = dumpSuffix();
        size_t suffixLen = strlen(suffix);
        // With the longest folder this is 4095 + 1 + 36 + 4 = 4136, below the 4160 bytes of path;
        // the check matters if the suffix or the id grows.
        bool ok = folderLen + 1 + idLen + suffixLen < sizeof(path);
        if (ok) {
            memcpy(path, g_dumpFolder, folderLen);
            size_t o = folderLen;
            if (o == 0 || path[o - 1] != '/')
                path[o++] = '/';
            memcpy(path + o, id, idLen);
            o += idLen;
            memcpy(path + o, suffix, suffixLen + 1);
            ok = writeDump(g_record, path);
        }
        if (g_callback)
            g_callback(g_dumpFolder, id, g_context, ok);
        // Sent after a failed dump as well: the crashed thread is blocked in readAll until this
        // byte comes.
        char done = 1;
        writeAll(g_replyPipe[1], &done, 1);
    }
}

// Ends the process by the signal itself, so its parent sees the real cause. The signal is blocked
// while its handler runs, so the one sent here stays pending and strikes when onFatalSignal
// returns.
void dieWithDefault(int sig)
{
    signal(sig, SIG_DFL);
    syscall(SYS_tgkill, getpid(), currentThreadId(), sig);
}

void onFatalSignal(int sig, siginfo_t *info, void *)
{
    const int savedErrno = errno;
    const long self = currentThreadId();
    // A fault in the handler thread itself, or a second fault while this
    // thread is being reported, cannot be reported: end at once.
    if (self == g_handlerThreadId.load() || g_reportingThread.load() == self) {
        dieWithDefault(sig);
        return;
    }
    int expected = 0;
    // The exchange lets one thread through; g_crashing is not set back, since the process does not
    // survive the report.
    if (!g_crashing.compare_exchange_strong(expected, 1)) {
        // Another thread is being reported; the process ends when it is done.
        for (;;)
            pause();
    }
    g_reportingThread.store(self);

    g_record.signal = sig;
    g_record.code = info ? info->si_code : 0;
    g_record.address = info ? info->si_addr : nullptr;
    g_record.threadId = self;
    g_record.frameCount = backtrace(g_record.frames, kMaxFrames);

    char token = 1;
    if (writeAll(g_requestPipe[1], &token, 1)) {
        char done;
        readAll(g_replyPipe[0], &done, 1);
    }
    errno = savedErrno;
    dieWithDefault(sig);
}

} // namespace

const char *dumpSuffix()
{
    return ".dmp";
}

bool isInstalled()
{
    return g_installed.load();
}

bool install(const char *dumpFolder, DumpCallback callback, void *context)
{
    if (!dumpFolder || strlen(dumpFolder) >= kPathMax)
        return false;
    bool expected = false;
    // Claims the slot in one step, so of two callers at once one gets false and leaves folder and
    // callback alone. Failures below give the slot back.
    if (!g_installed.compare_exchange_strong(expected, true))
        return false;

    strncpy(g_dumpFolder, dumpFolder, kPathMax - 1);
    g_callback = callback;
    g_context = context;

    if (pipe2(g_requestPipe, O_CLOEXEC) != 0 || pipe2(g_replyPipe, O_CLOEXEC) != 0) {
        g_installed.store(false);
        return false;
    }
    // The first backtrace() loads the unwinder; do it now, not in the handler.
    void *warmUp[2];
    backtrace(warmUp, 2);

    // Started before the signal handlers are set, so a crash has a reader for its request; the
    // globals it uses are filled by now.
    if (pthread_create(&g_handlerThread, nullptr, handlerThreadMain, nullptr) != 0) {
        g_installed.store(false);
        return false;
    }
    pthread_detach(g_handlerThread);

    stack_t ss;
    memset(&ss, 0, sizeof(ss));
    ss.ss_sp = g_altStack;
    ss.ss_size = sizeof(g_altStack);
    sigaltstack(&ss, nullptr);

    struct sigaction sa;
    memset(&sa, 0, sizeof(sa));
    sa.sa_sigaction = onFatalSignal;
    // SA_SIGINFO gives the handler its siginfo_t; SA_ONSTACK runs it on the alternate stack where
    // the thread has one, so a stack overflow there can still be reported.
    sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // Blocks no other signals, so a different fault inside the handler still reaches the
    // g_reportingThread check.
    sigemptyset(&sa.sa_mask);
    for (int sig : kSignals)
        sigaction(sig, &sa, nullptr);
    return true;
}

bool spawnDetached(const char *program)
{
    if (!program || !*program)
        return false;
    char *const argv[] = {const_cast<char *>(program), nullptr};
    pid_t pid = 0;
    posix_spawnattr_t attr;
    if (posix_spawnattr_init(&attr) != 0)
        return false;
    // Own process group, so the end of this process does not take it along.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attr, 0);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setsigmask(&attr, &none);
    // Returns an error number instead of setting errno. The path is used as given, with no PATH
    // search, and nobody waits for the child here.
    int rc = posix_spawn(&pid, program, nullptr, &attr, argv, environ);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

} // namespace kvcrash
