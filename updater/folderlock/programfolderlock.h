// One Updater at a time works on a program folder: while it works it holds
// an exclusive lock (flock) on its lock file, "updater.lock" in the folder,
// and on the folder itself where the file system locks folders (as older
// Updaters and programs did), and it lets go just before it starts the
// program again. The lock file is made once, marked, and kept: a folder on
// NFS takes no exclusive lock (it needs a file open for writing), a file
// does. The program, at its start, looks whether the lock is held before
// it hands an unfinished update over; a look shares the locks for a
// moment, so two looks never take each other for an Updater. Both the
// Updater and the program compile this file.
#pragma once

namespace programfolder {

// The lock file's name in the program folder. Only a regular file that
// holds the mark the Updater wrote into it is taken for it.
extern const char kLockFileName[];

// Whether a lock was refused because the folder cannot be written (a
// read-only mount, no permission, no room): error as lock gives it.
bool cannotWrite(int error);

// What an Updater holds while it works; release lets go.
struct Lock
{
    int file = -1;   // the lock file
    int folder = -1; // the folder, where its file system locks folders
    void release();
};

enum class Taken {
    Held,    // *lock holds it
    Busy,    // another Updater held it all along
    Refused, // no lock can be had: the lock file cannot be made or opened
             // for writing (a read-only folder), one of its name is not
             // ours, or the file system has no locks; *error says why
};

// Takes the lock of folder (its path as the file system spells it), making
// its lock file where there is none, trying again while another process
// holds it, for up to waitMs. Looks, which share it for a moment, only
// delay it (for 5 s more at the most).
Taken lock(const char *folder, int waitMs, Lock *lock, int *error);

// Whether another process holds the whole lock of folder now (an Updater);
// takes nothing that stops another look, and writes nothing.
bool isLocked(const char *folder);

} // namespace programfolder
