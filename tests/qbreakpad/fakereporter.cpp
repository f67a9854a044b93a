// Stands in for the crash reporter: leaves one marker file per start in the
// folder named by KV_REPORTER_MARKERS, holding the number of arguments it was
// given. The marker is written under a hidden name and renamed when complete,
// so whoever sees it appear reads all of it.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **)
{
    const char *dir = getenv("KV_REPORTER_MARKERS");
    if (!dir)
        return 1;
    char path[4096];
    char partial[4096];
    snprintf(path, sizeof(path), "%s/started-%ld", dir, static_cast<long>(getpid()));
    snprintf(partial, sizeof(partial), "%s/.started-%ld", dir, static_cast<long>(getpid()));
    FILE *f = fopen(partial, "w");
    if (!f)
        return 1;
    fprintf(f, "%d\n", argc - 1);
    if (fclose(f) != 0)
        return 1;
    return rename(partial, path) == 0 ? 0 : 1;
}
