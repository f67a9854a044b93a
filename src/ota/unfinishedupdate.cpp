#include "ota/unfinishedupdate.h"

#include "notapplied.h"
#include "programfolderlock.h"
#include "systemerrortext.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace ota {

namespace {

// Set for the Updater this start hands over to, and so for the program it
// starts again: that start does not hand the same update over once more.
const char *const kHandedOver = programfolder::kHandedOverVariable;

QString translated(const char *text)
{
    return QCoreApplication::translate("UnfinishedUpdate", text);
}

// On the terminal and in the log (in English for the reader of the log),
// and to the user (with toldDetails where they differ: a reason in the
// program's language).
void say(const Tell &tellUser, const char *text, const QStringList &details = QStringList(),
         const QStringList &toldDetails = QStringList())
{
    // In one step: a detail that holds "%2" stays as it is.
    const auto fill = [](const QString &line, const QStringList &with) {
        return with.size() == 2   ? line.arg(with.at(0), with.at(1))
               : with.size() == 1 ? line.arg(with.at(0))
                                  : line;
    };
    const QString english = fill(QString::fromUtf8(text), details),
                  told = fill(translated(text), toldDetails.isEmpty() ? details : toldDetails);
    std::fprintf(stderr, "%s\n", english.toLocal8Bit().constData());
    qInfo().noquote() << english;
    if (tellUser)
        tellUser(told);
}

// An Updater that could take no lock of the program folder applied nothing
// and started this program with its hand-over of the reason and its log,
// read once; the key is not passed on to the program's children. Whether it
// did.
bool tellNotApplied(const QString &programFolder, const Tell &tellUser)
{
    const std::string key = qgetenv(programfolder::kNotAppliedVariable).toStdString();
    qunsetenv(programfolder::kNotAppliedVariable);
    programfolder::NotApplied notApplied;
    if (key.empty() || !programfolder::takeNotApplied(QFile::encodeName(QStandardPaths::writableLocation(
                                                                            QStandardPaths::RuntimeLocation))
                                                          .toStdString(),
                                                      key, &notApplied))
        return false;
    const int error = notApplied.error;
    QString log = QString::fromStdString(notApplied.log);
    if (log.isEmpty())
        log = QStringLiteral("updater.log");
    if (!notApplied.unwritable && error == EEXIST) {
        say(tellUser,
            QT_TRANSLATE_NOOP("UnfinishedUpdate",
                              "The update was not applied: %1 is not the Updater's lock file; updates apply "
                              "once it is removed. The program starts on its files as they are; the "
                              "Updater's log is %2."),
            {programFolder + "/" + programfolder::kLockFileName, log});
    } else if (notApplied.unwritable) {
        say(tellUser,
            QT_TRANSLATE_NOOP("UnfinishedUpdate",
                              "The update was not applied: the program folder cannot be written (%1). The "
                              "program starts on its files as they are; the Updater's log is %2."),
            {QString::fromLocal8Bit(std::strerror(error)), log}, {systemErrorText(error), log});
    } else {
        say(tellUser,
            QT_TRANSLATE_NOOP("UnfinishedUpdate",
                              "The update was not applied: the program folder cannot be locked (%1). The "
                              "program starts on its files as they are; the Updater's log is %2."),
            {QString::fromLocal8Bit(std::strerror(error)), log}, {systemErrorText(error), log});
    }
    return true;
}

} // namespace

bool updaterAtWork(const QString &programFolder)
{
    return programfolder::isLocked(QFile::encodeName(programFolder).constData());
}

void tellUpdaterAtWork(const Tell &tellUser)
{
    say(tellUser, QT_TRANSLATE_NOOP("UnfinishedUpdate",
                                    "An update is being applied; the program starts again when it is done."));
}

UnfinishedUpdate settleUnfinishedUpdate(const QString &programFolder, const QString &executable,
                                        const QString &updateFolder, const Tell &tellUser,
                                        const std::function<void()> &letGo)
{
    const auto tell = [&tellUser](const char *text, const QString &detail = QString()) {
        say(tellUser, text, detail.isEmpty() ? QStringList() : QStringList{detail});
    };
    const bool handedOver = qEnvironmentVariableIsSet(kHandedOver);
    qunsetenv(kHandedOver);
    // Told once: an unfinished update is not handed over again to an
    // Updater that has just said it cannot lock the folder.
    const bool notApplied = tellNotApplied(programFolder, tellUser);
    const QString journal = programFolder + "/updater.journal";
    const QString probe = programFolder + "/" + executable + ".test_rename";
    if (!QFileInfo::exists(journal) && !QFileInfo(probe).isFile())
        return UnfinishedUpdate::None;
    if (updaterAtWork(programFolder)) {
        if (letGo)
            letGo();
        tellUpdaterAtWork(tellUser);
        return UnfinishedUpdate::Busy;
    }
    // The Updater's probe gives the program a second name for a moment;
    // killed then, it left that name behind.
    struct stat probeStat, programStat;
    if (::lstat(QFile::encodeName(probe).constData(), &probeStat) == 0 &&
        ::stat(QFile::encodeName(programFolder + "/" + executable).constData(), &programStat) == 0 &&
        probeStat.st_dev == programStat.st_dev && probeStat.st_ino == programStat.st_ino &&
        ::unlink(QFile::encodeName(probe).constData()) == 0)
        qInfo().noquote() << "Removed the leftover of an update's probe:" << probe;
    if (!QFileInfo::exists(journal))
        return UnfinishedUpdate::None;
    if (handedOver || notApplied) {
        if (!notApplied)
            tell(QT_TRANSLATE_NOOP("UnfinishedUpdate",
                                   "An interrupted update could not be finished or undone; "
                                   "the program starts as it is (see updater.log)."));
        return UnfinishedUpdate::Unsettled;
    }
    const QString updaterPath = programFolder + "/Updater";
    const char *const notStarted =
        QT_TRANSLATE_NOOP("UnfinishedUpdate",
                          "The Updater cannot be started (%1); the program starts on its files as they are.");
    const QFileInfo updaterFile(updaterPath);
    if (!updaterFile.isFile() || !updaterFile.isExecutable()) {
        tell(notStarted, QString::fromLocal8Bit(std::strerror(updaterFile.exists() ? EACCES : ENOENT)));
        return UnfinishedUpdate::Unsettled;
    }
    // Told before the Updater starts: it waits only a while for this
    // program to end.
    tell(QT_TRANSLATE_NOOP("UnfinishedUpdate",
                           "An interrupted update is finished first; the program starts again in a moment."));
    QProcess updater;
    updater.setProgram(updaterPath);
    updater.setArguments(
        {QString::number(QCoreApplication::applicationPid()), programFolder, updateFolder, executable});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kHandedOver, "1");
    updater.setProcessEnvironment(environment);
    if (!updater.startDetached()) {
        tell(notStarted, updater.errorString());
        return UnfinishedUpdate::Unsettled;
    }
    return UnfinishedUpdate::HandedOver;
}

} // namespace ota
