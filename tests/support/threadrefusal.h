#ifndef KV_TEST_THREADREFUSAL_H
#define KV_TEST_THREADREFUSAL_H

// A system that gives no more threads: the test program's own
// pthread_create stands in front of the system's and refuses threads while
// told to, as a process at its thread limit is refused (EAGAIN). The
// libraries' calls (std::thread, QThread, OpenCV) reach it only when the
// program exports it: link with -Wl,--export-dynamic-symbol=pthread_create.
// Include in one source file of a test program only: it defines the call.
//
// Refusal counts down the threads still allowed; threads asked for on the
// test's main thread (the one that called refuseThreads) can be spared, so a
// thread the test itself starts there is not what is refused. Or only
// QThreads count, from any thread: those whose start lies in Qt's core
// library, not the encoders' or the libraries' own.

#include <atomic>
#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <pthread.h>

namespace kvtest {

enum class Refused { OffMainThread, Everywhere, QtThreads };

inline std::atomic<int> g_threadsLeft{-1}; // -1: no limit
inline std::atomic<int> g_threadsRefused{0};
inline std::atomic<bool> g_spareMainThread{true};
inline std::atomic<bool> g_onlyQtThreads{false};
inline pthread_t g_refusalMainThread;

// From now on only `left` more threads start (where `where` says).
inline void refuseThreads(int left, Refused where)
{
    g_refusalMainThread = pthread_self();
    g_spareMainThread = where == Refused::OffMainThread;
    g_onlyQtThreads = where == Refused::QtThreads;
    g_threadsRefused = 0;
    g_threadsLeft = left;
}

inline void allowThreads()
{
    g_threadsLeft = -1;
}

// Refuses for as long as it lives.
class ThreadRefusal
{
public:
    ThreadRefusal(int left, Refused where) { refuseThreads(left, where); }
    ~ThreadRefusal() { allowThreads(); }
    ThreadRefusal(const ThreadRefusal &) = delete;
    ThreadRefusal &operator=(const ThreadRefusal &) = delete;
};

} // namespace kvtest

extern "C" int pthread_create(pthread_t *thread, const pthread_attr_t *attributes, void *(*start)(void *),
                              void *argument)
{
    using Create = int (*)(pthread_t *, const pthread_attr_t *, void *(*)(void *), void *);
    static const auto create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    const auto counted = [start] {
        if (!kvtest::g_onlyQtThreads)
            return !(kvtest::g_spareMainThread && pthread_equal(pthread_self(), kvtest::g_refusalMainThread));
        Dl_info info;
        return dladdr(reinterpret_cast<void *>(start), &info) && info.dli_fname &&
               std::strstr(info.dli_fname, "libQt5Core");
    };
    if (kvtest::g_threadsLeft >= 0 && counted()) {
        int left = kvtest::g_threadsLeft.load();
        while (left > 0 && !kvtest::g_threadsLeft.compare_exchange_weak(left, left - 1)) {
        }
        if (left == 0) {
            ++kvtest::g_threadsRefused;
            return EAGAIN;
        }
    }
    return create(thread, attributes, start, argument);
}

#endif
