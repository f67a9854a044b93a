// Updater: finishes a software update after the program has downloaded it
// and closed. Command line: process id of the program, program folder,
// update folder, file name of the program's executable. Waits for the
// program to end, replaces its files with those of the update folder,
// removes the update folder and starts the program again. Every step goes
// to "updater.log" beside this executable.
//
// Returns 0 after an update, -1 without the four arguments or when the
// program did not end within 30 s (nothing copied, nothing started), 1 when
// the update could not be applied (the old program is kept whole and
// started again, the update folder is kept for another try).
//
// A run killed half-way is settled by the next one, before anything else:
// its files all in place, it is finished (0); otherwise its old files are
// put back, and the update is tried afresh.
#include "processwait.h"
#include "updatecopy.h"
#include "updatefolder.h"
#include "updaterlog.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QTextCodec>
#include <QThread>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // File names are UTF-8 whatever the locale says, so that a name read
    // from a folder is written back byte for byte.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("UTF-8"));
    const QStringList args = QCoreApplication::arguments();
    if (args.size() <= 4)
        return -1;
    const qint64 pid = args.at(1).toLongLong();
    const QString programFolder = args.at(2);
    const QString updateFolder = args.at(3);
    const QString target = programFolder + "/" + args.at(4);

    const UpdaterLog log;
    log.write("=== Updater Started ===");
    log.write("Target: " + target);
    const ProcessWait wait(pid, target);
    if (wait.restoreProbe())
        log.write("Restored: " + target);
    log.write("Waiting for main app to unlock...");
    if (!wait.waitForUnlock()) {
        log.write("ERROR: Timeout waiting for app to close.");
        return -1;
    }
    log.write("App unlocked. Sleeping 500ms...");
    QThread::msleep(500);

    UpdateCopy copy(updateFolder, programFolder, log);
    const UpdateCopy::Earlier earlier = copy.settleEarlierRun();
    bool updated = earlier == UpdateCopy::Earlier::Completed;
    if (earlier == UpdateCopy::Earlier::None || earlier == UpdateCopy::Earlier::RolledBack) {
        log.write("Start copying files from Temp...");
        updated = copy.run();
        if (!updated) {
            log.write("ERROR: Failed to copy some files! Maybe access denied.");
            updated = copy.run();
            if (!updated)
                log.write("ERROR: Failed to copy some files! Maybe access denied.");
        }
        if (updated)
            log.write("Copy successful.");
    }
    if (updated) {
        log.write("Cleaning temp dir...");
        copy.removeBackups();
        const UpdateFolder folder(updateFolder, programFolder);
        const QString refusal = folder.refusal();
        if (!refusal.isEmpty())
            log.write("ERROR: Update folder not removed (" + refusal + "): " + updateFolder);
        else if (!folder.remove())
            log.write("ERROR: Cannot remove the update folder: " + updateFolder);
        copy.forgetJournal();
        if (earlier == UpdateCopy::Earlier::Completed)
            log.write("Interrupted update completed: every file is the new one.");
    } else if (earlier == UpdateCopy::Earlier::Unsettled) {
        log.write(
            "ERROR: Update not applied; the program may hold old and new files, the update folder is kept: " +
            updateFolder);
    } else {
        log.write("ERROR: Update not applied; the program is unchanged, the update folder is kept: " +
                  updateFolder);
    }

    log.write("Restarting main app...");
    if (!QProcess::startDetached(target, QStringList()))
        log.write("ERROR: Cannot start: " + target);
    log.write("=== Updater Finished ===\n");
    return updated ? 0 : 1;
}
