// Stand-in for the program that an update replaces and restarts. Appends
// "stand-in: start" with its arguments to the file named by
// KV_UPDATER_RECORD when it starts, and "stand-in: end" when it ends. With
// "--until <path>" it keeps running until that file exists (60 s at most).
// Started while its folder is locked (an Updater still at work there), it
// records "stand-in: folder locked".
//
// Built with KV_STANDIN_SETTLES it starts as the program does: an update
// the Updater did not finish is handed over to the Updater first (update
// folder: KV_UPDATER_UPDATE_FOLDER), recorded as "stand-in: handed over",
// or an Updater is found at work ("stand-in: updater at work"), and the
// stand-in ends there. What the start tells the user is recorded as
// "stand-in: told " and the text.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <cerrno>
#include <climits>
#include <libgen.h>
#include <sys/stat.h>
#include <unistd.h>

#include "programfolderlock.h"

#ifdef KV_STANDIN_SETTLES
#include "ota/unfinishedupdate.h"

#include <QCoreApplication>
#include <QFileInfo>
#endif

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

// Whether another process holds the lock of this program's folder.
bool folderLocked()
{
    char exe[PATH_MAX];
    return ::realpath("/proc/self/exe", exe) && programfolder::isLocked(::dirname(exe));
}

} // namespace

int main(int argc, char **argv)
{
    std::string start = "stand-in: start";
    for (int i = 1; i < argc; ++i)
        start += std::string(" ") + argv[i];
    record(start);
    if (folderLocked())
        record("stand-in: folder locked");
#ifdef KV_STANDIN_SETTLES
    QCoreApplication app(argc, argv);
    const ota::UnfinishedUpdate unfinished = ota::settleUnfinishedUpdate(
        QCoreApplication::applicationDirPath(), QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
        qEnvironmentVariable("KV_UPDATER_UPDATE_FOLDER"),
        [](const QString &text) { record("stand-in: told " + text.toStdString()); });
    if (unfinished == ota::UnfinishedUpdate::HandedOver || unfinished == ota::UnfinishedUpdate::Busy) {
        record(unfinished == ota::UnfinishedUpdate::Busy ? "stand-in: updater at work"
                                                         : "stand-in: handed over");
        return 0;
    }
#endif
    if (argc == 3 && std::strcmp(argv[1], "--until") == 0) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        struct stat st;
        while (::stat(argv[2], &st) != 0 && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    record("stand-in: end");
    return 0;
}
