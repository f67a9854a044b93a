// Linked into the programs that call Pagefix: its OpenMP workers sleep as
// soon as a parallel loop ends instead of spinning for milliseconds, which
// on a busy machine took processors from the threads still working and
// from the rest of the program between the loops of one flattening.
//
// The OpenMP runtime reads its settings once, while it is loaded, before
// any constructor of the program runs. An executable's pre-init functions
// run before that, but before the C library has its environment too (a
// variable set there is lost), so the program starts itself once more with
// the setting added. A setting the user made is left as it is; when the new
// start fails, the program goes on with the runtime's default.
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace {

const char kPassive[] = "OMP_WAIT_POLICY=passive";

void passiveOpenMpWaits(int, char** argv, char** envp)
{
    if (!argv || !argv[0] || !envp)
        return;
    size_t count = 0;
    for (; envp[count]; ++count)
        if (std::strncmp(envp[count], "OMP_WAIT_POLICY=", 16) == 0 ||
            std::strncmp(envp[count], "GOMP_SPINCOUNT=", 15) == 0)
            return;
    char** environment = static_cast<char**>(std::malloc((count + 2) * sizeof(char*)));
    if (!environment)
        return;
    std::memcpy(environment, envp, count * sizeof(char*));
    environment[count] = const_cast<char*>(kPassive);
    environment[count + 1] = nullptr;
    execve("/proc/self/exe", argv, environment);
    std::free(environment);
}

} // namespace

__attribute__((section(".preinit_array"),
               used)) static void (*kvPassiveOpenMpWaits)(int, char**, char**) = passiveOpenMpWaits;
