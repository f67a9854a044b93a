// Copies an update folder over the program folder so that the program is,
// at every moment, either wholly the old or wholly the new one, also when
// the process is killed:
//   1. plan: the journal (updatejournal.h) names every file, its staged
//      copy, the backup name of the file it replaces and the folders to
//      make, before anything is written;
//   2. stage: every file is copied to a temporary name beside its
//      destination (same folder, so the later rename is atomic), written,
//      synced, with the mode of the file it replaces (a downloaded file
//      carries none) or, for a new file, its own; the program is untouched;
//   3. swap: each replaced file is kept under its backup name (a hard link,
//      so its own name never goes missing) and the staged file is renamed
//      over it; then the journal says every file is in place;
//   4. any failure puts every old file back and removes the staged ones.
// A run that finds a journal first settles what the killed run left: every
// file in place, it only cleans up; otherwise the backups are put back.
// Only regular files and folders are copied: a symbolic link or special
// file in the update folder is skipped, so nothing outside it is pulled in,
// and nothing is written through a sub-folder of the program that is a
// symbolic link. A name that is not UTF-8 refuses the whole update.
#pragma once

#include "updatejournal.h"

#include <QString>
#include <QStringList>

#include <vector>

class UpdaterLog;

class UpdateCopy
{
public:
    UpdateCopy(const QString &source, const QString &destination, const UpdaterLog &log);

    // What a killed earlier run left, judged by its journal.
    enum class Earlier { None, RolledBack, Completed, SetAside, Unsettled };
    // Puts the program back to wholly old, or, when the earlier run had
    // swapped every file, finishes its clean-up (wholly new). SetAside: the
    // journal could not be read, or names a path that is not the update's
    // (outside the program folder, judged with the links on the way
    // resolved), and was renamed out of the way without acting on any of
    // it; only a new pass over the update's files makes the program whole
    // again. Neither reads a source, so the update folder may differ from
    // the killed run's (sourcesElsewhere).
    // A journal another user wrote is acted on only where they could have
    // done it all themselves; otherwise it is set aside as one that names
    // what is not the update's.
    // Unsettled: an old file could not be put back (or the journal could not
    // be set aside), or this user may not remove or replace every file the
    // settling would (another user's in a sticky folder), which is found
    // before any is touched; the journal is kept for the next run.
    Earlier settleEarlierRun();
    // Whether the unsettled earlier run had put every new file in place.
    bool earlierWhole() const { return m_earlierWhole; }

    // One whole pass. True when every file is in place (the old ones are kept
    // until removeBackups); false after everything was put back as it was,
    // or before anything was touched where this user may not replace every
    // file it must (another user's in a sticky folder, a folder it may not
    // write, an old file it can neither read nor give a second name).
    bool run();

    // After a successful pass (or a completed earlier one): removes the
    // backups, and those an interrupted earlier pass left beside the same
    // files. The journal goes with forgetJournal, once the update folder has
    // gone too, and with it the journals set aside by earlier runs (one this
    // run set aside is kept: it tells what the killed run left).
    void removeBackups();
    void forgetJournal();
    // The files of the update folder that this pass (or the completed
    // earlier one) put in place, as the file system reaches them: a source
    // of the completed one that lies elsewhere (another update folder, or
    // through a link) is not among them, and is never removed.
    QStringList updateFiles() const;
    // The sources of the completed earlier run that lie outside the update
    // folder: it was given another one.
    QStringList sourcesElsewhere() const;

    // Temporary name of a file being staged for a destination.
    static QString stagedPath(const QString &destination);

private:
    struct Entry
    {
        QString name; // for the log
        PlannedFile plan;
        QString aside; // the old file renamed aside when it could not be removed
        bool isLink = false;
        bool replaced = false; // the destination name no longer holds the old file
    };

    QString notTheUpdates(const UpdatePlan &plan) const;
    // The names settling the plan removes, or renames away or over.
    QStringList namesGivenUp(const UpdatePlan &plan) const;
    // Why this user may not replace every file of the planned pass; empty
    // where it may.
    QString cannotReplace() const;
    bool makeFolder(const QString &folder) const;
    bool collect(const QString &source, const QString &destination);
    bool plan();
    bool planFolders(const QString &folder);
    bool stage(const Entry &entry);
    bool keepOld(Entry &entry);
    bool swap(Entry &entry);
    bool replaceLocked(Entry &entry);
    bool putBack(const UpdatePlan &plan);
    void removeBackupsOf(const UpdatePlan &plan);
    UpdatePlan currentPlan() const;
    void fail();
    // Removes the journals earlier runs set aside, but not this run's.
    void forgetSetAside();
    void syncFolders() const;

    QString m_source;
    QString m_destination;
    const UpdaterLog &m_log;
    UpdateJournal m_journal;
    QString m_setAside; // the journal this run set aside
    bool m_earlierWhole = false;
    std::vector<Entry> m_entries;
    QStringList m_newFolders;
    UpdatePlan m_plan; // of this pass, or of the earlier run it completes
};
