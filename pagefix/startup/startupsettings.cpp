// Linked into the programs that call Pagefix: two settings that libraries
// read from the environment as they load, set in one step.
//
// - OMP_WAIT_POLICY=passive: Pagefix's OpenMP workers sleep as soon as a
//   parallel loop ends instead of spinning for milliseconds, which on a busy
//   machine took processors from the threads still working and from the
//   rest of the program between the loops of one flattening. A policy or
//   spin count the user set is left as it is.
// - OPENCV_IO_MAX_IMAGE_PIXELS: OpenCV refuses to decode a picture over
//   Pagefix's limit before it allocates it, whatever decoder reads it. A
//   user's limit no larger stays; any other is replaced.
//
// The OpenMP runtime and OpenCV's image library read them once, as they
// load, before any constructor of the program runs. An executable's
// pre-init functions run before that, but a variable added there with
// setenv is lost: the C library then points its environment at the array
// the program was started with. So each setting takes the place of one
// variable in that array that no library reads while it is loaded (the
// limit may take the place of the user's larger one), and the program's
// first constructor puts the variables back. When there are fewer such
// variables than settings, the program starts itself once more with both
// added (which loads every library twice), and only when /proc/self/exe is
// this program: started through the dynamic loader, it is the loader, which
// would take the program's arguments as its own. Then the limit gets the
// one variable there is before the wait policy.
#include "../include/picturelimit.h"
#include "lentenvironment.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

char kPassive[] = "OMP_WAIT_POLICY=passive";
const char kLimitName[] = "OPENCV_IO_MAX_IMAGE_PIXELS=";
const size_t kLimitNameLength = sizeof kLimitName - 1;
// kLimitName and the limit in decimal, written at start.
char kLimit[kLimitNameLength + 21];

kvstartup::LentSlot lentPolicy;
kvstartup::LentSlot lentLimit;

bool startsWith(const char* text, const char* start)
{
    return std::strncmp(text, start, std::strlen(start)) == 0;
}

void writeLimit()
{
    char digits[20];
    int count = 0;
    for (long long n = pagefix::kMaxPicturePixels; n > 0; n /= 10)
        digits[count++] = char('0' + n % 10);
    char* out = kLimit;
    std::memcpy(out, kLimitName, kLimitNameLength);
    out += kLimitNameLength;
    while (count > 0)
        *out++ = digits[--count];
    *out = '\0';
}

// A limit of the user's no larger than ours stays; anything else (larger,
// not a plain number) is replaced.
bool allowsMore(const char* value)
{
    if (!*value)
        return true;
    long long n = 0;
    for (; *value; ++value) {
        if (*value < '0' || *value > '9' || n > pagefix::kMaxPicturePixels)
            return true;
        n = n * 10 + (*value - '0');
    }
    return n > pagefix::kMaxPicturePixels;
}

// Whether /proc/self/exe is the file this code was mapped from.
bool startedAsItself()
{
    struct stat exe;
    if (stat("/proc/self/exe", &exe) != 0)
        return false;
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (!maps)
        return false;
    const auto here = reinterpret_cast<std::uintptr_t>(&startedAsItself);
    bool same = false;
    char line[512];
    bool lineStart = true;
    while (std::fgets(line, sizeof line, maps)) {
        // The rest of a line longer than the buffer (a long path) is skipped.
        const bool atStart = lineStart;
        lineStart = std::strchr(line, '\n') != nullptr;
        if (!atStart)
            continue;
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        unsigned int devMajor = 0;
        unsigned int devMinor = 0;
        std::uintmax_t inode = 0;
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %*s %*s %x:%x %ju", &from, &to, &devMajor, &devMinor,
                        &inode) != 5)
            continue;
        if (here >= from && here < to) {
            same = inode == exe.st_ino && devMajor == major(exe.st_dev) && devMinor == minor(exe.st_dev);
            break;
        }
    }
    std::fclose(maps);
    return same;
}

// Returns only when the program could not be started again: the
// environment without `dropped`, and with the settings added.
void startAgainWith(char** argv, char** envp, size_t count, char** dropped, char* const* added,
                    size_t addedCount)
{
    if (!startedAsItself())
        return;
    char** environment = static_cast<char**>(std::malloc((count + addedCount + 1) * sizeof(char*)));
    if (!environment)
        return;
    size_t n = 0;
    for (size_t i = 0; i < count; ++i)
        if (&envp[i] != dropped)
            environment[n++] = envp[i];
    for (size_t i = 0; i < addedCount; ++i)
        environment[n++] = added[i];
    environment[n] = nullptr;
    execve("/proc/self/exe", argv, environment);
    std::free(environment);
}

void setBoth(int, char** argv, char** envp)
{
    if (!argv || !argv[0] || !envp)
        return;
    writeLimit();
    bool policyWanted = true;
    bool limitWanted = true;
    bool limitSeen = false;
    char** usersLimit = nullptr; // the user's larger limit, which ours replaces
    char** lendable[2] = {};
    size_t lendableCount = 0;
    size_t count = 0;
    for (; envp[count]; ++count) {
        char* entry = envp[count];
        if (startsWith(entry, "OMP_WAIT_POLICY=") || startsWith(entry, "GOMP_SPINCOUNT=")) {
            policyWanted = false;
        } else if (startsWith(entry, kLimitName)) {
            // The first one is the one OpenCV reads.
            if (!limitSeen) {
                limitSeen = true;
                if (allowsMore(entry + kLimitNameLength))
                    usersLimit = &envp[count];
                else
                    limitWanted = false;
            }
        } else if (lendableCount < 2 && kvstartup::lendable(entry)) {
            lendable[lendableCount++] = &envp[count];
        }
    }
    const size_t slotsWanted = size_t(policyWanted) + size_t(limitWanted && !usersLimit);
    if (slotsWanted > lendableCount) {
        char* added[2];
        size_t addedCount = 0;
        if (policyWanted)
            added[addedCount++] = kPassive;
        if (limitWanted)
            added[addedCount++] = kLimit;
        startAgainWith(argv, envp, count, limitWanted ? usersLimit : nullptr, added, addedCount);
    }
    size_t next = 0;
    if (limitWanted) {
        char** slot = usersLimit ? usersLimit : next < lendableCount ? lendable[next++] : nullptr;
        if (slot)
            lentLimit.lend(slot, kLimit);
    }
    if (policyWanted && next < lendableCount)
        lentPolicy.lend(lendable[next++], kPassive);
}

// The executable's constructors run after every library's.
__attribute__((constructor(101))) void giveBackLentVariables()
{
    lentPolicy.giveBack(kPassive);
    lentLimit.giveBack(kLimit);
}

} // namespace

__attribute__((section(".preinit_array"), used)) static void (*kvSetBoth)(int, char**, char**) = setBoth;
