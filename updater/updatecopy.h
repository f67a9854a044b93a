// Copies an update folder over the program folder so that each program file
// is, at every moment, either wholly the old or wholly the new one, also
// when the process is killed:
//   1. stage: every file is copied to a temporary name beside its
//      destination (same folder, so the later rename is atomic), written,
//      synced, with the mode of the file it replaces (a downloaded file
//      carries none) or, for a new file, its own; the program is untouched;
//   2. swap: each replaced file is kept under "<name>.old_<ms>" (a hard link,
//      so its own name never goes missing) and the staged file is renamed
//      over it;
//   3. any failure puts every old file back and removes the staged ones.
// Only regular files and folders are copied: a symbolic link or special
// file in the update folder is skipped, so nothing outside it is pulled in.
#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>
#include <vector>

class UpdaterLog;

class UpdateCopy
{
public:
    UpdateCopy(const QString &source, const QString &destination, const UpdaterLog &log);

    // One whole pass. True when every file is in place (the old ones are kept
    // until removeBackups); false after everything was put back as it was.
    bool run();

    // After a successful pass: removes its backups and those an earlier,
    // interrupted pass left beside the same files.
    void removeBackups();

    // Temporary name of a file being staged for a destination.
    static QString stagedPath(const QString &destination);

private:
    struct Entry
    {
        QString source;
        QString destination;
        QString name;   // for the log
        QString backup; // the old file, kept while the pass may still fail
        QString aside;  // the old file renamed aside when it could not be removed
        mode_t oldMode = 0;
        bool existed = false;
        bool isLink = false;
        bool replaced = false; // the destination name no longer holds the old file
    };

    bool collect(const QString &source, const QString &destination);
    bool makeFolder(const QString &path);
    bool stage(const Entry &entry);
    bool keepOld(Entry &entry);
    bool swap(Entry &entry);
    bool replaceLocked(Entry &entry);
    void rollback();
    void syncFolders() const;

    QString m_source;
    QString m_destination;
    const UpdaterLog &m_log;
    std::vector<Entry> m_entries;
    QStringList m_createdFolders;
};
