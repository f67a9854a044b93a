// The plan of one copy pass, kept on disk beside the program while the pass
// runs, so that a run started after a killed one knows what that one did:
// which file replaces which, where each old file is kept, which folders
// are new, and whether every file had been swapped. "updater.journal" in
// the program folder, JSON, replaced atomically; removed when the pass is
// wholly done or wholly undone. Every name the pass makes is a fresh one
// (posixfile.h) that the journal gives before the file can exist, and each
// file the pass makes (a kept old file, a staged new one) is noted by its
// identity once it is made, so that a later run moves into place or
// removes only what that run made, and looks at no other name.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/stat.h>
#include <sys/types.h>
#include <vector>

// A file as the run found or made it: device, inode and owner. Another user
// may put a file of its own under a name the journal gives; it is not the
// same file.
struct FileId
{
    quint64 device = 0;
    quint64 inode = 0;
    quint32 owner = 0;
    bool noted = false;

    static FileId of(const struct stat &st);
    bool is(const struct stat &st) const;
};

struct PlannedFile
{
    QString source; // in the update folder
    QString destination;
    QString staged; // the new file, written beside its destination
    QString backup; // where the old file is kept until the pass is done
    QString aside;  // where the old file was renamed, when it could not be replaced
    bool existed = false;
    mode_t oldMode = 0;
    FileId old;  // the file replaced, as planned (its kept name is a second name of it)
    FileId kept; // the kept old file, once made (a second name, or a copy)
    FileId made; // the staged new file, once made (it takes the destination's name)
};

struct UpdatePlan
{
    std::vector<PlannedFile> files;
    QStringList newFolders; // parents first
    bool swapped = false;   // every file is in place; only clean-up is left
    // The journal notes what its run made (one of an earlier Updater does
    // not).
    bool identities = false;
    // Written by an earlier Updater, whose names were not all fresh: its
    // journal's temporary was "updater.journal.tmp", and an old file it
    // copied to keep was "<backup>.part" until whole.
    bool earlier = false;
};

class UpdateJournal
{
public:
    explicit UpdateJournal(const QString &programFolder);

    QString path() const { return m_path; }
    bool exists() const;
    // Written whole, synced, then given the journal's name: the first time
    // an unnamed file linked to it (never over a file; where the file system
    // has no unnamed files, or one cannot be linked, as without /proc or
    // second names, made there), after that the temporary the
    // journal there names, made afresh and renamed over it. Each journal
    // names the temporary of the next write, so a run killed while writing
    // leaves no name its journal does not give. why: what failed; taken:
    // the name it was to make, where another made it first.
    bool write(const UpdatePlan &plan, QString *why = nullptr, QString *taken = nullptr) const;
    // False when there is none or it cannot be read whole. written: the
    // file as it was read (its owner and mode tell who may have written it).
    bool read(UpdatePlan *plan, struct stat *written = nullptr) const;
    // Whether the journal the last read could not read is a first one whose
    // writing in place was cut short: it ends before its end and notes no
    // file its run made, so nothing of the program had changed.
    bool cutShort() const { return m_cutShort; }
    // An earlier Updater killed in its first write left its temporary
    // ("updater.journal.tmp") and no journal: removed where it is owner's
    // (this user's; beside that Updater's journal, its writer's), of one
    // name, and empty or a whole journal of such an Updater. Its path, where
    // it was.
    QString removeEarlierTemporary(uid_t owner) const;
    // The journal as read or written (another file under its name stays),
    // and the temporary it names where its writer made it; an earlier
    // Updater's only where it is what that Updater left (leftover: its
    // path, where it was removed).
    bool remove(QString *leftover = nullptr) const;
    // Renames a journal that cannot be read out of the way, beside it under
    // a fresh name, so that it stops no later run; it is kept (a file of
    // such a name may be another user's). The new path, empty when it failed
    // (why: where no fresh name could be made).
    QString setAside(QString *why = nullptr) const;

private:
    QString m_path;
    mutable QString m_next;          // the temporary the journal names, in its folder
    mutable struct stat m_file = {}; // the journal as read or written
    mutable bool m_known = false;
    mutable bool m_cutShort = false;
};
