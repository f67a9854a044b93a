// One Updater at a time works on a program folder: while it works it holds
// an exclusive lock (flock) on its lock file, "updater.lock" in the folder,
// and it lets go just before it starts the program again. The lock file is
// made once, marked, and kept: a folder on NFS takes no exclusive lock (it
// needs a file open for writing), a file does. Only those who may change
// the folder may open the lock file, so nobody else can hold it and stop
// the updates; one an earlier Updater made readable by all is replaced.
// Where it can, the Updater locks the folder itself too, for the looks of
// those who may not open the lock file (and of older programs), but never
// waits for that lock: anyone who may read the folder may hold it. The
// program, at its start, looks whether the lock is held before it hands an
// unfinished update over; a look shares the lock for a moment, so two looks
// never take each other for an Updater. Both the Updater and the program
// compile this file.
#pragma once

#include <sys/types.h>

namespace programfolder {

// The lock file's name in the program folder. Only a regular file that
// holds the mark the Updater wrote into it is taken for it.
extern const char kLockFileName[];

// What an Updater holds while it works; release lets go.
struct Lock
{
    int file = -1;   // the lock file
    int folder = -1; // the folder, where its file system locks folders
    void release();
};

enum class Taken {
    Held,       // *lock holds it
    Busy,       // another Updater held it all along
    Unwritable, // the folder cannot be written (a read-only mount, no
                // permission, no room), so no lock can be had; *error says why
    Refused,    // no lock can be had, though the folder may be written: one of
                // the lock file's name is not ours (*error EEXIST), this user
                // may not take it (EACCES: another user's, where the file system
                // locks a file whole only for a writer, as NFS), or the file
                // system has no locks
};

// Takes the lock of folder (its path as the file system spells it), making
// its lock file where there is none, trying again while another process
// holds it, for up to waitMs. Looks, which share it for a moment, only
// delay it (for 5 s more at the most). Whoever may write the folder may
// take it: a lock file another user made is taken through a reading where
// it cannot be written. A lock file that others may open (made by an
// earlier Updater) is replaced by one that only those who may change the
// folder open, while this process holds it or where only processes that
// may not change the folder hold it.
Taken lock(const char *folder, int waitMs, Lock *lock, int *error);

// The mode of the journal the Updater makes in the program folder (open as
// folder) for others who may take its lock to read and settle (file: the
// file, open): readable by all, and writable by those who may write the
// folder where they may replace the file anyway (it is not sticky and the
// file is of the folder's group), whatever the umask.
mode_t sharedMode(int folder, int file);

// Whether another process holds the whole lock of folder now (an Updater);
// takes nothing that stops another look, and writes nothing.
bool isLocked(const char *folder);

} // namespace programfolder
