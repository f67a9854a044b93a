// Linked into the programs that call Pagefix: its OpenMP workers sleep as
// soon as a parallel loop ends instead of spinning for milliseconds, which
// on a busy machine took processors from the threads still working and
// from the rest of the program between the loops of one flattening.
//
// The OpenMP runtime reads its settings once, in its constructor, before
// any constructor of the program runs. An executable's pre-init functions
// run before that, but a variable added there with setenv is lost: the C
// library then points its environment at the array the program was started
// with. So the setting takes the place of one variable in that array that
// no library reads while it is loaded, and the program's first constructor
// puts the variable back. Only when there is no such variable does the
// program start itself once more with the setting added (which loads every
// library twice), and only when /proc/self/exe is this program: started
// through the dynamic loader, it is the loader, which would take the
// program's arguments as its own. A setting the user made is left as it is;
// when the setting cannot be applied that way, the program goes on with the
// runtime's default.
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

kvstartup::LentSlot lent;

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

void startAgainWithPassiveWaits(char** argv, char** envp, size_t count)
{
    if (!startedAsItself())
        return;
    char** environment = static_cast<char**>(std::malloc((count + 2) * sizeof(char*)));
    if (!environment)
        return;
    std::memcpy(environment, envp, count * sizeof(char*));
    environment[count] = kPassive;
    environment[count + 1] = nullptr;
    execve("/proc/self/exe", argv, environment);
    std::free(environment);
}

void passiveOpenMpWaits(int, char** argv, char** envp)
{
    if (!argv || !argv[0] || !envp)
        return;
    size_t count = 0;
    char** lendableSlot = nullptr;
    for (; envp[count]; ++count) {
        if (std::strncmp(envp[count], "OMP_WAIT_POLICY=", 16) == 0 ||
            std::strncmp(envp[count], "GOMP_SPINCOUNT=", 15) == 0)
            return;
        if (!lendableSlot && kvstartup::lendable(envp[count]))
            lendableSlot = &envp[count];
    }
    if (!lendableSlot) {
        startAgainWithPassiveWaits(argv, envp, count);
        return;
    }
    lent.lend(lendableSlot, kPassive);
}

// The executable's constructors run after every library's.
__attribute__((constructor(101))) void giveBackLentVariable()
{
    lent.giveBack(kPassive);
}

} // namespace

__attribute__((section(".preinit_array"),
               used)) static void (*kvPassiveOpenMpWaits)(int, char**, char**) = passiveOpenMpWaits;
