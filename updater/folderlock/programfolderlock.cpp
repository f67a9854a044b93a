#include "programfolderlock.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace programfolder {

namespace {

// How long a waiting Updater sleeps between tries.
constexpr auto kRetry = std::chrono::milliseconds(100);

int openFolder(const char *folder)
{
    return ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

} // namespace

int lock(const char *folder, int waitMs, bool *busy)
{
    *busy = false;
    const int fd = openFolder(folder);
    if (fd < 0)
        return -1;
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUp) {
            ::close(fd);
            *busy = error == EWOULDBLOCK;
            return -1;
        }
        std::this_thread::sleep_for(kRetry);
    }
    return fd;
}

bool isLocked(const char *folder)
{
    const int fd = openFolder(folder);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace programfolder
