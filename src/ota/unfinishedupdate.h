// An update the Updater did not finish (it was killed, or the machine went
// down) leaves its journal in the program folder and the program's files
// partly old and partly new. At its start the program hands such an update
// over to the Updater, which finishes it or puts the old files back and then
// starts the program again; only that start goes on.
#pragma once

#include <QString>

#include <functional>

namespace ota {

enum class UnfinishedUpdate {
    None,       // no unfinished update: go on
    HandedOver, // the Updater settles it and starts the program again: end now
    Busy,       // an Updater is at work and starts the program when done: end now
    Unsettled,  // the Updater could not settle it, or not be started: go on as it is
};

// What the start tells the user, in the language loaded (English without
// one); the call waits until it is told. Every line also goes to standard
// error and the log.
using Tell = std::function<void(const QString &text)>;

// Whether an Updater is at work in the program folder (it holds the
// folder's lock). It starts the program again when it is done, and that
// start must find the single-instance lock free: a start that finds one at
// work tells the user so (tellUpdaterAtWork) and ends, and looks before it
// takes that lock.
bool updaterAtWork(const QString &programFolder);
void tellUpdaterAtWork(const Tell &tell = Tell());

// programFolder: the folder of the program and of the Updater; executable:
// the program's file name in it; updateFolder: the folder downloaded
// updates wait in. A start by an Updater that could not lock the program
// folder first tells the user that the update was not applied, and why
// (and hands no unfinished update over again). Tells the user what it
// does, through tell when given,
// before the Updater is started (the Updater waits only 30 s for the
// program to end). An Updater found at work only now (Busy): letGo is
// called before the user is told, to give up what the program it starts
// needs (the single-instance lock).
UnfinishedUpdate settleUnfinishedUpdate(const QString &programFolder, const QString &executable,
                                        const QString &updateFolder, const Tell &tell = Tell(),
                                        const std::function<void()> &letGo = {});

} // namespace ota
