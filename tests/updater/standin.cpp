// Stand-in for the program that an update replaces and restarts. Appends
// "stand-in: start" with its arguments to the file named by
// KV_UPDATER_RECORD when it starts, and "stand-in: end" when it ends. With
// "--until <path>" it keeps running until that file exists (60 s at most).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <sys/stat.h>

namespace {

void record(const std::string &line)
{
    const char *path = std::getenv("KV_UPDATER_RECORD");
    if (!path)
        return;
    if (FILE *f = std::fopen(path, "a")) {
        std::fputs((line + "\n").c_str(), f);
        std::fclose(f);
    }
}

} // namespace

int main(int argc, char **argv)
{
    std::string start = "stand-in: start";
    for (int i = 1; i < argc; ++i)
        start += std::string(" ") + argv[i];
    record(start);
    if (argc == 3 && std::strcmp(argv[1], "--until") == 0) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        struct stat st;
        while (::stat(argv[2], &st) != 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    record("stand-in: end");
    return 0;
}
