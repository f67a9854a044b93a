// Launch to a window: the program started as a user starts it (a fresh
// configuration, the virtual camera) until its main window is mapped on the
// X display, against ffplay started on a 2592x1944 MJPEG stream until its
// window (which it maps with the first frame) is mapped. Each run is a fresh
// process, ours and the peer's in turn with the order swapped every pair;
// the program's log then says how long its start-up steps took.
// Run it on an X display (xvfb-run -s "-screen 0 1920x1080x24").
// Usage: bench_launch [pairs] [program]   defaults: 5 pairs, the program
//   beside this benchmark. The peer is installed by setup-launch-peers.sh.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/wait.h>
#include <unistd.h>

#include "measuredrun.h"
#include "x11windows.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Launch
{
    bool ok = false;
    double seconds = 0;
};

// Starts argv with extra environment settings, waits until it maps a window
// at least minWidth wide, then asks it to close (or ends it).
Launch launchToWindow(Display *display, const std::vector<std::string> &argv,
                      const std::vector<std::string> &env, int minWidth, bool closeNicely)
{
    Launch launch;
    const Clock::time_point start = Clock::now();
    const pid_t child = startChild(argv, std::string(), env);
    Window window = 0;
    QSize size;
    while (std::chrono::duration<double>(Clock::now() - start).count() < 60) {
        if ((window = kvtest::findWindowOf(display, child, &size, minWidth)) != 0)
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child)
            return launch;
        usleep(2000);
    }
    launch.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    launch.ok = window != 0;
    if (window && closeNicely)
        kvtest::requestClose(display, window);
    else
        kill(child, SIGTERM);
    const Clock::time_point closing = Clock::now();
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::duration<double>(Clock::now() - closing).count() > 30) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(5000);
    }
    return launch;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int pairs = std::max(1, app.arguments().value(1, "5").toInt());
    const QString program = app.arguments().value(
        2, QFileInfo(QCoreApplication::applicationDirPath() + "/kestavon-scanner").absoluteFilePath());
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::printf("no X display: run it under xvfb-run\n");
        return 2;
    }
    if (!hasProgram("ffplay") || !hasProgram("ffmpeg")) {
        std::printf("ffplay is missing: run bench/app/setup-launch-peers.sh\n");
        return 2;
    }
    QTemporaryDir work;
    const QString stream = work.path() + "/camera.avi";
    if (!measuredRun({"ffmpeg", "-v", "error", "-f", "lavfi", "-i", "testsrc2=size=2592x1944:rate=15", "-t",
                      "4", "-c:v", "mjpeg", "-q:v", "3", stream.toStdString()})
             .ok) {
        std::printf("the MJPEG stream could not be made\n");
        return 1;
    }
    const std::vector<std::string> peer{"ffplay", "-v", "error", "-autoexit", stream.toStdString()};
    std::printf("Launch to window: %s against ffplay on a 2592x1944 MJPEG stream, %d paired runs, both on %d "
                "cores\n",
                qPrintable(program), pairs, usableCores());
    std::vector<double> ratios, ours, theirs;
    for (int i = 0; i < pairs; ++i) {
        // A fresh user each run: no configuration, no log.
        QTemporaryDir home;
        const std::vector<std::string> env{"HOME=" + home.path().toStdString(),
                                           "XDG_DATA_HOME=" + home.path().toStdString() + "/data",
                                           "XDG_CONFIG_HOME=" + home.path().toStdString() + "/config"};
        Launch a, b;
        if (i % 2 == 0) {
            a = launchToWindow(display, {program.toStdString()}, env, 1200, true);
            b = launchToWindow(display, peer, {}, 1000, false);
        } else {
            b = launchToWindow(display, peer, {}, 1000, false);
            a = launchToWindow(display, {program.toStdString()}, env, 1200, true);
        }
        if (!a.ok || !b.ok) {
            std::printf("  pair %d: no window (ours %s, ffplay %s)\n", i + 1, a.ok ? "ok" : "none",
                        b.ok ? "ok" : "none");
            return 1;
        }
        ours.push_back(a.seconds);
        theirs.push_back(b.seconds);
        ratios.push_back(a.seconds / b.seconds);
        std::printf("  pair %d: ours %.3f s, ffplay %.3f s, ratio %.2f\n", i + 1, a.seconds, b.seconds,
                    ratios.back());
        if (i == pairs - 1) {
            QFile log(home.path() + "/data/kestavon-scanner/log/log_" +
                      QDate::currentDate().toString("yyyyMMdd") + ".txt");
            if (log.open(QIODevice::ReadOnly))
                std::printf("  the last run's log:\n%s\n", log.readAll().left(3000).constData());
        }
    }
    std::printf("  median ours %.3f s, ffplay %.3f s, median ratio %.2f (target at most 1.20)\n",
                median(ours), median(theirs), median(ratios));
    XCloseDisplay(display);
    return 0;
}
