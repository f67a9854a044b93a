#ifndef BENCH_MEASUREDRUN_H
#define BENCH_MEASUREDRUN_H

// Runs a program as a child process and measures it the same way whoever it
// is (a peer tool, or this benchmark running one of our jobs alone): wall
// time and peak resident memory, from the kernel's account of the child.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct MeasuredRun
{
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
};

// argv[0] is looked up on PATH; the child's output goes to outputFile (or
// nowhere when empty).
inline MeasuredRun measuredRun(const std::vector<std::string> &argv, const std::string &outputFile = std::string())
{
    MeasuredRun result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(outputFile.empty() ? "/dev/null" : outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(out, 1);
        dup2(out, 2);
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child > 0 && wait4(child, &status, 0, &usage) == child) {
        result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        result.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        result.peakKb = usage.ru_maxrss;
    }
    return result;
}

inline bool hasProgram(const char *name)
{
    return measuredRun({"sh", "-c", std::string("command -v ") + name}).ok;
}

#endif // BENCH_MEASUREDRUN_H
