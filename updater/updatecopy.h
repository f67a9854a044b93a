// Copies an update folder over the program folder so that the program is,
// at every moment, either wholly the old or wholly the new one, also when
// the process is killed:
//   1. plan: the journal (updatejournal.h) names every file, its staged
//      copy, the backup name of the file it replaces and the folders to
//      make, before anything is written; the staged and backup names are
//      fresh ones nobody can foresee, each made afresh (never over a file),
//      so no name another user made first is in the way;
//   2. stage: every file is copied to its staged name beside its
//      destination (same folder, so the later rename is atomic), written,
//      synced, with the mode of the file it replaces (a downloaded file
//      carries none) or, for a new file, its own; the program is untouched;
//   3. keep: each file to be replaced is kept under its backup name (a hard
//      link, so its own name never goes missing, or a copy); the journal
//      notes every file made (kept and staged) by its identity;
//   4. swap: each staged file is renamed over its destination; then the
//      journal says every file is in place;
//   5. any failure puts every old file back and removes the staged ones.
// A run that finds a journal first settles what the killed run left: every
// file in place, it only cleans up; otherwise the backups are put back.
// Another user may make a file under a name the journal gives: only what
// the killed run made is put in place or removed (an earlier Updater's
// journal notes no identity: see keptGoesBack), another file is named in
// the log and left. Only the names a journal gives are looked at: other
// files beside the program, whatever their names, cost nothing.
// Only regular files and folders are copied: a symbolic link or special
// file in the update folder is skipped, so nothing outside it is pulled in,
// and nothing is written through a sub-folder of the program that is a
// symbolic link. A name that is not UTF-8 refuses the whole update.
// Every name, the journal's too, is acted on through the program folder's
// own handle, one folder at a time (folderwalk.h), never on the Updater's
// own files (its lock file, its log, its journal).
#pragma once

#include "filerights.h"
#include "folderwalk.h"
#include "updatejournal.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <vector>

class UpdaterLog;

class UpdateCopy
{
public:
    UpdateCopy(const QString &source, const QString &destination, const UpdaterLog &log);

    // A file of the Updater's own (its lock file) that nothing here touches.
    void protect(const struct stat &file) { m_protected.push_back(file); }
    // The Updater's own file name in the program folder, where it lies
    // there: a journal may name it only as a file it replaced.
    void setUpdaterName(const QString &name) { m_updaterName = name; }
    // The program's executable (its path), whose owner and writers may
    // change the program already.
    void setProgram(const QString &path) { m_programPath = path; }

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
    // what is not the update's. It gives a file no set-ID or sticky bit,
    // and a mode only to a file of whoever alone may have written it (a file
    // of another mode is put back as it is, and named). One that says every
    // file was in place while a file of this run's update folder is not is
    // not believed: set aside too, and the update is done afresh. So is
    // another user's journal naming what lies below a folder the program
    // folder's owner (or root), settling it, may not search: it could never
    // settle it.
    // Unsettled: an old file could not be put back (or the journal could not
    // be set aside), or this user may not remove or replace every file the
    // settling would (another user's in a sticky folder), which is found
    // before any is touched; the journal is kept for the next run.
    Earlier settleEarlierRun();
    // Whether the unsettled earlier run had put every new file in place.
    bool earlierWhole() const { return m_earlierWhole; }
    // Whether the journal that could not be read (set aside, or not
    // settled) was a first one cut short: nothing of the program had changed.
    bool earlierUntouched() const { return m_earlierUntouched; }
    // Whether an undo left a file as it was, its kept old file not the one
    // its run kept (another user's file under that name): the program may
    // hold old and new files.
    bool leftMixed() const { return m_leftMixed; }

    // One whole pass. Done when every file is in place (the old ones are kept
    // until removeBackups); Failed after everything was put back as it was;
    // Refused before anything was touched, where another pass would find the
    // same (this user may not replace every file it must: another user's in
    // a sticky folder, a folder it may not write, an old file it can neither
    // read nor give a second name; a name that is not UTF-8, a folder of the
    // program that is a link, a folder it brings that another made first,
    // who could then replace what is put in it), said once in the log.
    enum class Pass { Done, Failed, Refused };
    Pass run();
    // Where the last pass failed because a name it was to make was made
    // first (another user who reads the journal may make the names it
    // gives), or was refused for a folder or file another holds there,
    // through which one who could not before could change the program: that
    // name and its owner (said made first only where its owner could have
    // made it); empty else.
    QString takenFirst() const { return m_takenFirst; }

    // After a successful pass (or a completed earlier one): removes the
    // kept old files the plan names. The journal goes with forgetJournal,
    // once the update folder has gone too (a journal set aside stays).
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

private:
    struct Entry
    {
        QString name; // for the log
        PlannedFile plan;
        bool isLink = false;
        bool replaced = false; // the destination name no longer holds the old file
    };

    // The place of a path of the program folder (by name below it), reached
    // without links; invalid with errno (EXDEV: not below it by name), and
    // *stop the folder on the way that was not gone into.
    Place at(const QString &path, QString *stop = nullptr) const;
    // Whether at names one of the Updater's own files now.
    bool isOwn(const Place &at) const;
    // Removes the name at (not a folder, not the Updater's own: path names
    // it in the log); whether it is gone.
    bool removeAt(const Place &at, const QString &path) const;
    QString notTheUpdates(const UpdatePlan &plan) const;
    // The first file a plan that had every file in place names that is not
    // the new one: one whose source in this run's update folder differs.
    QString notInPlace(const UpdatePlan &plan) const;
    // The names settling the plan (of writer's journal) removes, or renames
    // away or over.
    QStringList namesGivenUp(const UpdatePlan &plan, uid_t writer) const;
    // The first name of the plan below a folder this user may not search.
    QString unreachable(const UpdatePlan &plan) const;
    // Whether the file found as st under path, one of the names of p (a
    // kept old file, a staged file, an old file renamed aside; at: a name
    // in its folder), is one the run of writer's plan made: where the
    // journal notes what its run made under that name, that file alone (or
    // a second name of the old file); where it notes none yet (made before
    // its run noted it, or by an earlier Updater), a file its writer made:
    // the writer's, or where the writer is root, of whom root gives what it
    // makes there (the owner of the file it replaces, as noted, else of the
    // file now in place, beside; for a new file, of the folder). Another
    // user's file put under the name is not.
    bool madeByRun(const PlannedFile &p, const QString &path, const struct stat &st, const Place &at,
                   uid_t writer, const struct stat *beside) const;
    // Whether the kept old file found as kept goes back in place of its
    // file (now: the file in its place, where there is one; at: the
    // file's place): the file its run kept, as the journal notes it. An
    // earlier Updater's journal notes none: then a file of one name, of the
    // journal's writer, root, or the owner of the file in its place (root
    // keeps a replaced file's owner), or where nothing is in its place, of
    // the folder's owner.
    bool keptGoesBack(const UpdatePlan &plan, const PlannedFile &p, const struct stat &kept,
                      const struct stat *now, const Place &at, uid_t writer) const;
    // Whether the file at a new file's name (at) is the one its run put
    // there; in an earlier Updater's journal, one of one name, of the
    // writer, root, or the owner of its folder (root's new files are).
    bool newFileMade(const UpdatePlan &plan, const PlannedFile &p, const struct stat &st, const Place &at,
                     uid_t writer) const;
    // Removes the file at (path names it) where madeByRun says so; names
    // another and leaves it.
    void removeMade(const Place &at, const QString &path, const PlannedFile &p, uid_t writer,
                    const struct stat *beside);
    // Names, once, a file under one of the Updater's names that it leaves.
    void nameLeft(const QString &path);
    // Notes the first name the pass found made first by another, or held by
    // one who could not have made it (takenFirst).
    void madeFirst(const QString &path, bool couldMake = true);
    // Whether the pass may write at place (path names it), where another
    // holds what is there: not, said, where that gives someone more
    // (filerights::givesMore).
    bool mayWriteAt(const Place &place, const QString &path, const filerights::Program &program);
    // Why this user may not replace every file of the planned pass; empty
    // where it may.
    QString cannotReplace() const;
    bool makeFolder(const QString &folder) const;
    bool collect(const QString &source, const QString &destination);
    bool plan();
    bool planFolders(const QString &folder, const filerights::Program &program);
    bool stage(Entry &entry);
    bool keep(Entry &entry);
    bool keepOld(Entry &entry);
    bool swap(Entry &entry);
    bool replaceLocked(Entry &entry);
    // writer: the journal the plan was read from, as read; none for this
    // run's own plan.
    bool putBack(const UpdatePlan &plan, const struct stat *writer);
    // Gives the old file at its mode again: see settleEarlierRun.
    void restoreMode(const Place &at, const QString &path, mode_t mode, const struct stat *writer) const;
    void removeBackupsOf(const UpdatePlan &plan);
    UpdatePlan currentPlan() const;
    // Writes plan to the journal; says why not in the log.
    bool note(const UpdatePlan &plan);
    void fail();
    void syncFolders(const QStringList &paths) const;
    // The sources of the plan that lie in this run's update folder as the
    // file system reaches them (in: true), or the others.
    QStringList sources(bool in) const;

    const UpdaterLog &m_log;
    FolderWalk m_tree;       // the program folder
    FolderWalk m_sourceTree; // the update folder
    QString m_source;
    QString m_destination;
    UpdateJournal m_journal;
    QString m_updaterName;
    QString m_programPath;
    std::vector<struct stat> m_protected;
    bool m_earlierWhole = false;
    bool m_earlierUntouched = false;
    bool m_leftMixed = false;
    bool m_foldersLeft = false; // a folder an undo left, holding another's file
    QSet<QString> m_named;      // the files under the Updater's names left, and said
    QString m_takenFirst;
    std::vector<Entry> m_entries;
    QStringList m_newFolders;
    UpdatePlan m_plan; // of this pass, or of the earlier run it completes
    uid_t m_planWriter = uid_t(-1);
};
