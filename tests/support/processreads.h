#ifndef PROCESSREADS_H
#define PROCESSREADS_H

// What the process has read so far, as the system counts it
// (/proc/self/io): a test counts the work of a call by it, not by a clock.

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kvtest {

struct ReadsCount
{
    long long bytes = 0; // bytes read, from the page cache too
    long long calls = 0; // read calls
};

inline ReadsCount readsSoFar()
{
    ReadsCount count;
    if (std::FILE *io = std::fopen("/proc/self/io", "re")) {
        char line[128];
        while (std::fgets(line, sizeof line, io)) {
            if (std::strncmp(line, "rchar:", 6) == 0)
                count.bytes = std::atoll(line + 6);
            else if (std::strncmp(line, "syscr:", 6) == 0)
                count.calls = std::atoll(line + 6);
        }
        std::fclose(io);
    }
    return count;
}

} // namespace kvtest

#endif // PROCESSREADS_H
