// A program that calls Pagefix's path exports, built once with the start-up
// code every program links and once without it: one export on the files
// given, then its code and how far the call grew the process, in KiB.
//
//   flattenchild nolaser|laser <photo> <plain> <laser> <output folder>
//
// Its address space may grow by 3 GiB at most, so that a decode that should
// not start ends soon whatever the machine.
#include "pagefix.h"
#include "processmemory.h"

#include <cstdio>
#include <string>

#include <sys/resource.h>

int main(int argc, char **argv)
{
    if (argc != 6)
        return 2;
    const kvtest::ProcessMemory before = kvtest::memoryBeforeCall();
    const rlim_t cap = rlim_t(before.size + 3L * 1024 * 1024) * 1024;
    const rlimit limit{cap, cap};
    setrlimit(RLIMIT_AS, &limit);
    const std::string which = argv[1], out = argv[5];
    const std::string left = out + "/left.png", right = out + "/right.png";
    const int code =
        which == "nolaser"
            ? bookSpreadNoLaserByPath(argv[2], nullptr, left.c_str(), right.c_str(), 1, nullptr, 0, 1)
            : bookSpreadWithLaserByPath(argv[2], argv[3], argv[4], nullptr, left.c_str(), right.c_str(), 1,
                                        nullptr, 0, 1);
    const kvtest::MemoryGrowth grown = kvtest::growthSince(before);
    std::printf("%d %ld %ld\n", code, grown.resident, grown.addressSpace);
    return 0;
}
