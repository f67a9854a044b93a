// The updater does not replace any files yet; it refuses every request so a
// caller never mistakes it for a finished update.
#include <cstdio>

int main(int, char **)
{
    std::fprintf(stderr, "Updater: software updates are not supported by this build.\n");
    return 1;
}
