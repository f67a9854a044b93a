// Stands in for the crash reporter: leaves one marker file per start in the
// folder named by KV_REPORTER_MARKERS, with the arguments it was given.
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char **)
{
    const char *dir = getenv("KV_REPORTER_MARKERS");
    if (!dir)
        return 1;
    char path[4096];
    snprintf(path, sizeof(path), "%s/started-%ld", dir, static_cast<long>(getpid()));
    FILE *f = fopen(path, "w");
    if (!f)
        return 1;
    fprintf(f, "%d\n", argc - 1);
    fclose(f);
    return 0;
}
