#ifndef PROCESSMEMORY_H
#define PROCESSMEMORY_H

// What a test's child process holds, to tell a refused picture from one
// decoded after all: its address space and resident memory, in KiB.

#include <cstdio>
#include <cstring>

namespace kvtest {

struct ProcessMemory
{
    long size = -1;         // address space now
    long peak = -1;         // address space at its largest
    long resident = -1;     // resident now
    long residentPeak = -1; // resident at its largest since the last reset
};

inline ProcessMemory processMemory()
{
    ProcessMemory m;
    if (std::FILE *status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        while (std::fgets(line, sizeof line, status)) {
            std::sscanf(line, "VmSize: %ld", &m.size);
            std::sscanf(line, "VmPeak: %ld", &m.peak);
            std::sscanf(line, "VmRSS: %ld", &m.resident);
            std::sscanf(line, "VmHWM: %ld", &m.residentPeak);
        }
        std::fclose(status);
    }
    return m;
}

// The process's memory before a call, its resident peak first brought down
// to what it holds now (the start of a sanitizer build touches and lets go
// of more than a refusal takes).
inline ProcessMemory memoryBeforeCall()
{
    if (std::FILE *clear = std::fopen("/proc/self/clear_refs", "we")) {
        std::fputs("5", clear);
        std::fclose(clear);
    }
    return processMemory();
}

// How far a call grew the process at its peak: its resident memory and its
// address space (each over what the process held before, or had held).
struct MemoryGrowth
{
    long resident = 0;
    long addressSpace = 0;
};

inline MemoryGrowth growthSince(const ProcessMemory &before)
{
    const ProcessMemory after = processMemory();
    MemoryGrowth g;
    g.resident = after.residentPeak - before.resident;
    g.addressSpace = after.peak - (before.peak > before.size ? before.peak : before.size);
    return g;
}

} // namespace kvtest

#endif
