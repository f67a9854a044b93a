#include "programfolderlock.h"

#include <cerrno>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace programfolder {

namespace {

// How long a waiting Updater sleeps between tries while another Updater
// holds the lock, and while only looks share it (each for a moment).
constexpr auto kRetry = std::chrono::milliseconds(100);
constexpr auto kLookRetry = std::chrono::milliseconds(1);
// How much longer than its wait an Updater tries while only looks share
// the lock: a share kept that long is not a look.
constexpr auto kLookGrace = std::chrono::seconds(5);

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
        if (error != EWOULDBLOCK) {
            ::close(fd);
            return -1;
        }
        // Whether another Updater holds it: a share taken through a second
        // opening of the folder (a lock belongs to an opening) is refused
        // by a whole lock only. Not known: taken for an Updater. A look
        // that shares it for a moment as the wait runs out does not make
        // the Updater give up.
        const int other = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        const bool updater = other < 0 || ::flock(other, LOCK_SH | LOCK_NB) != 0;
        if (other >= 0)
            ::close(other);
        if (std::chrono::steady_clock::now() >= (updater ? giveUp : giveUp + kLookGrace)) {
            ::close(fd);
            *busy = true;
            return -1;
        }
        std::this_thread::sleep_for(updater ? kRetry : kLookRetry);
    }
    return fd;
}

// A look shares the lock for a moment: looks never stop one another, only
// an Updater, which holds it whole, stops a look.
bool isLocked(const char *folder)
{
    const int fd = openFolder(folder);
    if (fd < 0)
        return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

} // namespace programfolder
