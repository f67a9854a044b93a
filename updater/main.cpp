// Updater: finishes a software update after the program has downloaded it
// and closed. Command line: process id of the program, program folder,
// update folder, file name of the program's executable. Waits for the
// program to end, replaces its files with those of the update folder,
// removes the update folder and starts the program again. Every step goes
// to "updater.log" beside this executable (in the program's data folder
// when it cannot be written there).
//
// Returns 0 after an update (or when there is nothing left to apply: no
// update folder and no unfinished run), -1 without the four arguments, with
// a program name that leads out of the program folder, or when the program
// did not end within 30 s (nothing copied, nothing started), or when
// another Updater worked in the program folder all through the 30 s wait
// (nothing copied; the program is started again once it has ended, and
// told why, as below), 1 when
// the update could not be applied (the old program is kept whole and
// started again, the update folder is kept for another try), its folder is
// refused (the root, the home folder or one holding it, the program folder,
// one holding it or one inside it: copying it would copy the program into
// itself, removing it would remove what is not the update's), or the
// program folder cannot be locked (it cannot be written, its lock file is
// not ours, or it is another user's where a file is locked whole only by
// its writers, as on NFS): nothing in it is touched, the program is started
// again and told why (through a hand-over in the user's runtime folder;
// where none can be written, the notice is lost and the program is told not
// to hand an unfinished update back). An update of which this user may not
// replace every file (another user's in a sticky folder) is refused before
// anything is touched, with 1. Only the update's own files are removed
// from the update folder.
//
// A run killed half-way is settled by the next one, before anything else:
// its files all in place, it is finished, whatever update folder this run
// is given (its downloaded files are removed only from this run's folder),
// and this run's folder, when it is another one, is applied afresh;
// otherwise its old files are put back, and the update is tried afresh;
// whoever may take the lock settles it (another member of a group whose
// folder it is), unless it may not change every file settling changes,
// which leaves it as it is. A journal that cannot be read, or that names a
// path that is not below the program folder by name or lies through a link
// there, one of the Updater's own files, a staged file or backup not
// beside its destination, or one its writer may not change, or that says
// every file was in place where one of this run's update folder is not, or
// (to the program folder's owner or root) another user's that names what
// lies below a folder it may not search, is set aside without acting on
// any of it, and kept, and the update is done again over every file. A journal
// gives no file a set-ID bit, nor a mode to a file that is not its
// writer's, and what it names is put in place or removed only where its
// run made it (another user may make a file under such a name first).
// The program, started after such a run, hands it over to a new run of the
// Updater before it goes on; one this run could not settle is not handed
// back to it (the program is told so, and says it).
#include "notapplied.h"
#include "posixfile.h"
#include "programfolderlock.h"
#include "processwait.h"
#include "updatecopy.h"
#include "updatefolder.h"
#include "updatejournal.h"
#include "updaterlog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTextCodec>
#include <QThread>

#include <cerrno>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How long a run waits for another one at work in the program folder.
constexpr int kLockWaitMs = 30000;

// The program's file lies in the program folder: a relative name that no
// ".." takes out of it, and whose real path (every link resolved, the
// program folder's too) lies below the program folder's.
bool staysInProgramFolder(const QString &programFolder, const QString &name)
{
    if (name.isEmpty() || QDir::isAbsolutePath(name))
        return false;
    const QString clean = QDir::cleanPath(name);
    if (clean == "." || clean == ".." || clean.startsWith("../"))
        return false;
    const QString folder = QFileInfo(programFolder).canonicalFilePath();
    if (folder.isEmpty())
        return false;
    const QFileInfo target(programFolder + "/" + clean);
    QString real = target.canonicalFilePath();
    if (real.isEmpty()) { // not there: its folder's real path
        const QString parent = QFileInfo(target.path()).canonicalFilePath();
        if (parent.isEmpty())
            return false;
        real = parent + "/" + target.fileName();
    }
    return real.startsWith(folder == "/" ? folder : folder + "/");
}

// Whether two paths name the same folder.
bool sameFolder(const QString &one, const QString &other)
{
    struct stat a, b;
    return ::stat(nativePath(one).constData(), &a) == 0 && ::stat(nativePath(other).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

QString notAppliedLine(bool mixed, bool folderThere, const QString &updateFolder)
{
    const QString program = mixed ? "the program may hold old and new files" : "the program is unchanged";
    return "ERROR: Update not applied; " + program +
           (folderThere ? ", the update folder is kept: " : ", there is no update folder: ") + updateFolder;
}

// The user's runtime folder as the program looks for it, and why no
// hand-over could be written there (failure: the error of the writing).
// Qt gives no folder where XDG_RUNTIME_DIR is not set and its stand-in in
// the temporary folder is not this user's alone.
QString noHandOverWhy(const QString &given, int failure)
{
    QString folder = given.isEmpty() ? qEnvironmentVariable("XDG_RUNTIME_DIR") : given;
    if (folder.isEmpty()) {
        const passwd *user = ::getpwuid(::geteuid());
        folder = QDir::tempPath() + "/runtime-" + (user ? QFile::decodeName(user->pw_name) : QString());
    }
    struct stat st;
    QString why;
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        why = errorText(errno);
    else if (!S_ISDIR(st.st_mode))
        why = "it is not a folder";
    else if (st.st_uid != ::geteuid())
        why = QString("it is another user's (user id %1)").arg(st.st_uid);
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        why = "others may write in it";
    else
        why = errorText(failure);
    return folder + " (" + why + ")";
}

// The program started now must not find the folder still locked: it would
// take this run for one at work and leave without starting. Whether it was
// started.
bool restart(const UpdaterLog &log, QProcess &program, programfolder::Lock *held = nullptr)
{
    log.write("Restarting main app...");
    if (held)
        held->release();
    const bool started = program.startDetached();
    if (!started)
        log.write("ERROR: Cannot start: " + program.program());
    log.write("=== Updater Finished ===\n");
    return started;
}

// Nothing is applied: once the program has ended it is started again and
// told why (error: EBUSY, another Updater held the lock all along), through
// a hand-over of this run's own. False where the program did not end.
bool tellNotApplied(const UpdaterLog &log, const ProcessWait &wait, bool unwritable, int error,
                    const QString &programFolder, const QString &updateFolder, const QString &target)
{
    log.write(
        notAppliedLine(UpdateJournal(programFolder).exists(), QFileInfo::exists(updateFolder), updateFolder));
    log.write("Waiting for main app to unlock...");
    if (!wait.waitForEnd()) {
        log.write("ERROR: Timeout waiting for app to close.");
        return false;
    }
    // Told through a hand-over of this run's own, in a folder only this user
    // writes: a variable alone would be believed from anyone.
    programfolder::NotApplied notApplied;
    notApplied.unwritable = unwritable;
    notApplied.error = error;
    notApplied.log = log.path().toStdString();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const std::string key =
        programfolder::handOverNotApplied(QFile::encodeName(runtime).toStdString(), notApplied);
    const int failure = errno;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(programfolder::kNotAppliedVariable);
    if (key.empty()) {
        // The notice is lost; the program still comes up, and does not hand
        // an unfinished update back to an Updater that cannot lock the
        // folder.
        log.write(
            "ERROR: The program cannot be told why: no hand-over can be written in the runtime folder: " +
            noHandOverWhy(runtime, failure));
        environment.insert(programfolder::kHandedOverVariable, "1");
    } else {
        environment.insert(programfolder::kNotAppliedVariable, QString::fromStdString(key));
    }
    QProcess program;
    program.setProgram(target);
    program.setProcessEnvironment(environment);
    if (!restart(log, program) && !key.empty())
        programfolder::takeNotApplied(QFile::encodeName(runtime).toStdString(), key, &notApplied);
    return true;
}

// No lock of the program folder can be had: nothing in it is touched (a
// second Updater, or a start looking, would not see this one), the
// program, once it has ended, is started again and told why.
int refuseUnlocked(const UpdaterLog &log, const ProcessWait &wait, bool unwritable, int error,
                   const QString &programFolder, const QString &updateFolder, const QString &target)
{
    const QString lockFile = programFolder + "/" + programfolder::kLockFileName;
    const QString why = unwritable ? errorText(error)
                        : error == EEXIST
                            ? lockFile + " is not the Updater's lock file; updates apply once it is removed"
                        : error == EACCES ? lockFile + " cannot be taken by this user: " + errorText(error)
                                          : errorText(error);
    if (unwritable)
        log.write("ERROR: The program folder cannot be written (" + why +
                  "), so it cannot be locked: " + programFolder);
    else
        log.write("ERROR: The program folder cannot be locked (" + why + "): " + programFolder);
    return tellNotApplied(log, wait, unwritable, error, programFolder, updateFolder, target) ? 1 : -1;
}

} // namespace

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

    const UpdaterLog log(args.at(4));
    log.write("=== Updater Started ===");
    log.write("Target: " + target);
    if (!staysInProgramFolder(programFolder, args.at(4))) {
        log.write("ERROR: The program name leads out of the program folder: " + args.at(4));
        return -1;
    }
    const ProcessWait wait(pid, target);
    // One Updater at a time: the lock lasts until the program is started
    // again (the descriptors are not handed to it). A program started
    // meanwhile sees it and leaves its unfinished update to this run.
    programfolder::Lock folderLock;
    int lockError = 0;
    const QByteArray lockFolder = nativePath(programFolder);
    programfolder::Taken taken = programfolder::lock(lockFolder.constData(), 0, &folderLock, &lockError);
    if (taken == programfolder::Taken::Busy) {
        log.write("Another Updater is at work in the program folder; waiting for "
                  "it to end...");
        taken = programfolder::lock(lockFolder.constData(), kLockWaitMs, &folderLock, &lockError);
    }
    if (taken == programfolder::Taken::Busy) {
        // Given up: the program is started again all the same, and told.
        log.write("ERROR: Another Updater is at work in the program folder.");
        tellNotApplied(log, wait, false, EBUSY, programFolder, updateFolder, target);
        return -1;
    }
    if (taken == programfolder::Taken::Unwritable || taken == programfolder::Taken::Refused)
        return refuseUnlocked(log, wait, taken == programfolder::Taken::Unwritable, lockError, programFolder,
                              updateFolder, target);
    const QString probeLeft = wait.settleProbe();
    if (!probeLeft.isEmpty())
        log.write(probeLeft);
    log.write("Waiting for main app to unlock...");
    if (!wait.waitForUnlock()) {
        log.write("ERROR: Timeout waiting for app to close.");
        return -1;
    }
    log.write("App unlocked. Sleeping 500ms...");
    QThread::msleep(500);

    UpdateCopy copy(updateFolder, programFolder, log);
    // Whatever a journal names, the lock file is not touched, nor (by name)
    // the Updater itself unless as a file an update replaced.
    struct stat own;
    if (::fstat(folderLock.file, &own) == 0)
        copy.protect(own);
    if (sameFolder(QCoreApplication::applicationDirPath(), programFolder))
        copy.setUpdaterName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    copy.setProgram(target);
    UpdateCopy::Earlier earlier = copy.settleEarlierRun();
    const UpdateFolder folder(updateFolder, programFolder);
    const QString refusal = folder.refusal();
    const bool folderThere = QFileInfo::exists(updateFolder);
    // Every file was in place, from another update folder than this run's
    // (the temporary folder may differ from one start to the next): the
    // killed run is finished here, its downloaded files are left where they
    // are, and this run's folder, where there is one, is an update of its own.
    const QStringList elsewhere = copy.sourcesElsewhere();
    const bool finishedElsewhere = earlier == UpdateCopy::Earlier::Completed && !elsewhere.isEmpty();
    if (finishedElsewhere) {
        log.write("Cleaning up after the interrupted update...");
        copy.removeBackups();
        copy.forgetJournal();
        log.write("Interrupted update completed: every file is the new one.");
        log.write(QString("Its downloaded files are not in the update folder and "
                          "are left where they are "
                          "(%1, the first: %2)")
                      .arg(QString::number(elsewhere.size()), elsewhere.first()));
        earlier = UpdateCopy::Earlier::None;
    }
    bool updated = earlier == UpdateCopy::Earlier::Completed;
    // A run killed after its clean-up leaves neither journal nor folder.
    const bool nothingLeft = earlier == UpdateCopy::Earlier::None && !folderThere && refusal.isEmpty();
    if (!updated && !refusal.isEmpty() && earlier != UpdateCopy::Earlier::Unsettled) {
        log.write("ERROR: Update folder refused (" + refusal + "): " + updateFolder);
    } else if (nothingLeft) {
        log.write(finishedElsewhere ? "There is no update folder: nothing more to apply: " + updateFolder
                                    : "No unfinished update in the journal and no update folder: "
                                      "nothing to "
                                      "apply, the program is left as it is: " +
                                          updateFolder);
    } else if (earlier == UpdateCopy::Earlier::None || earlier == UpdateCopy::Earlier::RolledBack ||
               earlier == UpdateCopy::Earlier::SetAside) {
        log.write("Start copying files from Temp...");
        // A pass refused before it changed anything would be refused again:
        // said once, with its reason, and not tried again.
        // A name made first by another who reads the journal is said as such.
        const auto failed = [&] {
            log.write(copy.takenFirst().isEmpty() ? "ERROR: Failed to copy some files! Maybe access denied."
                                                  : "ERROR: Failed to copy some files: " + copy.takenFirst());
        };
        UpdateCopy::Pass pass = copy.run();
        if (pass == UpdateCopy::Pass::Failed) {
            failed();
            pass = copy.run();
            if (pass == UpdateCopy::Pass::Failed)
                failed();
        }
        updated = pass == UpdateCopy::Pass::Done;
        if (updated)
            log.write("Copy successful.");
    }
    if (updated) {
        log.write("Cleaning temp dir...");
        copy.removeBackups();
        if (!refusal.isEmpty())
            log.write("ERROR: Update folder not removed (" + refusal + "): " + updateFolder);
        else if (!folder.removeFiles(copy.updateFiles()))
            log.write("Update folder kept, it holds files that are not the update's: " + updateFolder);
        copy.forgetJournal();
        if (earlier == UpdateCopy::Earlier::Completed)
            log.write("Interrupted update completed: every file is the new one.");
        else if (earlier == UpdateCopy::Earlier::SetAside)
            log.write("Interrupted update done again: every file of the update is "
                      "the new one.");
    } else if (!nothingLeft) {
        // Nothing of a journal set aside was done: the program is as this
        // run found it, which is unchanged only where that journal was a
        // first one cut short.
        const bool earlierMixed = (earlier == UpdateCopy::Earlier::Unsettled && !copy.earlierWhole()) ||
                                  earlier == UpdateCopy::Earlier::SetAside;
        log.write(notAppliedLine((earlierMixed && !copy.earlierUntouched()) || copy.leftMixed(), folderThere,
                                 updateFolder));
    }

    QProcess program;
    program.setProgram(target);
    // A journal left unsettled has been said: the program, handed it back,
    // would only start this once more to say it again.
    if (UpdateJournal(programFolder).exists()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(programfolder::kHandedOverVariable, "1");
        program.setProcessEnvironment(environment);
    }
    restart(log, program, &folderLock);
    return updated || nothingLeft ? 0 : 1;
}
