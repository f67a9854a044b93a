#ifndef BENCH_MEASUREDRUN_H
#define BENCH_MEASUREDRUN_H

// Runs a program as a child process and measures it the same way whoever it
// is (a peer tool, or this benchmark running one of our jobs alone): wall
// time and peak resident memory of the child's own program.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

struct MeasuredRun
{
    bool ok = false;
    double seconds = 0;
    long peakKb = 0;
};

// The high-water mark of a process's resident memory since its exec (kB).
inline long ownPeakKb(pid_t pid)
{
    std::FILE *status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
    if (!status)
        return 0;
    char line[256];
    long kb = 0;
    while (std::fgets(line, sizeof line, status)) {
        if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1)
            break;
    }
    std::fclose(status);
    return kb;
}

// Starts argv (argv[0] looked up on PATH) with extra NAME=value settings,
// its output going to outputFile (or nowhere when empty); the child's id.
inline pid_t startChild(const std::vector<std::string> &argv, const std::string &outputFile = std::string(),
                        const std::vector<std::string> &env = {})
{
    const pid_t child = fork();
    if (child == 0) {
        const int out =
            open(outputFile.empty() ? "/dev/null" : outputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(out, 1);
        dup2(out, 2);
        for (const std::string &setting : env)
            putenv(const_cast<char *>(setting.c_str()));
        std::vector<char *> args;
        for (const std::string &a : argv)
            args.push_back(const_cast<char *>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return child;
}

// Several programs started at once, side by side: wall time until the last
// ends, and the sum of their peaks (what they may hold at one time). argv[0]
// is looked up on PATH; the children's output goes to outputFile (or nowhere
// when empty). env: extra NAME=value settings of the children.
inline MeasuredRun measuredRuns(const std::vector<std::vector<std::string>> &programs,
                                const std::string &outputFile = std::string(),
                                const std::vector<std::string> &env = {})
{
    MeasuredRun result;
    const auto start = std::chrono::steady_clock::now();
    std::vector<pid_t> children;
    std::vector<long> peaks;
    for (const std::vector<std::string> &argv : programs) {
        children.push_back(startChild(argv, outputFile, env));
        peaks.push_back(0);
    }
    // The kernel's ru_maxrss of a forked child counts the parent's pages
    // from before the exec: each child's own high-water mark is read
    // instead, while it runs.
    result.ok = true;
    size_t running = children.size();
    while (running > 0) {
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i] <= 0)
                continue;
            peaks[i] = std::max(peaks[i], ownPeakKb(children[i]));
            int status = 0;
            rusage usage{};
            const pid_t done = wait4(children[i], &status, WNOHANG, &usage);
            if (done == 0)
                continue;
            result.ok = result.ok && done == children[i] && WIFEXITED(status) && WEXITSTATUS(status) == 0;
            children[i] = 0;
            --running;
        }
        if (running > 0)
            usleep(2000);
    }
    result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (long peak : peaks)
        result.peakKb += peak;
    result.ok = result.ok && !programs.empty();
    return result;
}

inline MeasuredRun measuredRun(const std::vector<std::string> &argv,
                               const std::string &outputFile = std::string())
{
    if (!outputFile.empty())
        std::remove(outputFile.c_str());
    return measuredRuns({argv}, outputFile);
}

// The cores this process may run on (taskset), which children inherit.
inline int usableCores()
{
    cpu_set_t cores;
    CPU_ZERO(&cores);
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0)
        return CPU_COUNT(&cores);
    return int(sysconf(_SC_NPROCESSORS_ONLN));
}

inline bool hasProgram(const char *name)
{
    return measuredRun({"sh", "-c", std::string("command -v ") + name}).ok;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// Runs ours and the peer pairs times, the order swapped every pair (the
// machine is shared: the ratios are what compares), printing the cores both
// run on, each pair, the median ratio against target and the peak memory;
// false when a run failed. The peer may be several programs run side by
// side, with extra environment settings (NAME=value).
inline bool pairedRuns(const char *title, const std::vector<std::string> &ours,
                       const std::vector<std::vector<std::string>> &peer, int pairs, double target,
                       const std::vector<std::string> &peerEnv = {})
{
    std::printf("%s\n", title);
    std::printf("  ours on %d cores; the peer on the same %d cores, %d process%s side by side\n",
                usableCores(), usableCores(), int(peer.size()), peer.size() == 1 ? "" : "es");
    std::vector<double> ratios;
    long ourPeak = 0, peerPeak = 0;
    // Our run's output, shown when it fails.
    const std::string ourLog = "/tmp/kv-bench-ours-" + std::to_string(getpid()) + ".log";
    for (int i = 0; i < pairs; ++i) {
        MeasuredRun a, b;
        if (i % 2 == 0) {
            a = measuredRun(ours, ourLog);
            b = measuredRuns(peer, std::string(), peerEnv);
        } else {
            b = measuredRuns(peer, std::string(), peerEnv);
            a = measuredRun(ours, ourLog);
        }
        if (!a.ok || !b.ok) {
            std::printf("  pair %d: a run failed (ours %s, peer %s)\n", i + 1, a.ok ? "ok" : "failed",
                        b.ok ? "ok" : "failed");
            if (std::FILE *log = std::fopen(ourLog.c_str(), "r")) {
                char line[512];
                while (std::fgets(line, sizeof line, log))
                    std::printf("    ours: %s", line);
                std::fclose(log);
            }
            std::remove(ourLog.c_str());
            return false;
        }
        ratios.push_back(a.seconds / b.seconds);
        ourPeak = std::max(ourPeak, a.peakKb);
        peerPeak = std::max(peerPeak, b.peakKb);
        std::printf("  pair %d: ours %.2f s (peak %ld MB), peer %.2f s (peak %ld MB), ratio %.2f\n", i + 1,
                    a.seconds, a.peakKb / 1024, b.seconds, b.peakKb / 1024, ratios.back());
    }
    std::remove(ourLog.c_str());
    std::printf("  median ratio %.2f (target at most %.2f); peak memory ours %ld MB, peer %ld MB\n",
                median(ratios), target, ourPeak / 1024, peerPeak / 1024);
    return true;
}

inline bool pairedRuns(const char *title, const std::vector<std::string> &ours,
                       const std::vector<std::string> &peer, int pairs, double target)
{
    return pairedRuns(title, ours, std::vector<std::vector<std::string>>{peer}, pairs, target);
}

#endif // BENCH_MEASUREDRUN_H
