// The plan of one copy pass, kept on disk beside the program while the pass
// runs, so that a run started after a killed one knows what that one did:
// which file replaces which, where each old file is kept, which folders
// are new, and whether every file had been swapped. "updater.journal" in
// the program folder, JSON, replaced atomically; removed when the pass is
// wholly done or wholly undone. Each file the pass makes (a kept old file,
// a staged new one) is noted by its identity once it is made, so that a
// later run moves into place only what that run made.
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
};

class UpdateJournal
{
public:
    explicit UpdateJournal(const QString &programFolder);

    QString path() const { return m_path; }
    bool exists() const;
    // Written to a temporary name, synced, then renamed over the journal.
    bool write(const UpdatePlan &plan) const;
    // False when there is none or it cannot be read whole. written: the
    // file as it was read (its owner and mode tell who may have written it).
    bool read(UpdatePlan *plan, struct stat *written = nullptr) const;
    bool remove() const;
    // Renames a journal that cannot be read out of the way, beside it, so
    // that it stops no later run. The new path, empty when it failed.
    QString setAside() const;
    // Removes the journals set aside (regular files of the name setAside
    // gives, nothing else), all but keep; the paths removed.
    QStringList removeSetAside(const QString &keep = QString()) const;

private:
    QString m_path;
};
