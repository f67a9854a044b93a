// One Updater at a time works on a program folder: while it works it holds
// an exclusive lock (flock) on the folder itself, and it lets go just before
// it starts the program again. The program, at its start, looks whether the
// lock is held before it hands an unfinished update over; a look shares the
// lock for a moment, so two looks never take each other for an Updater.
// Both the Updater and the program compile this file.
#pragma once

namespace programfolder {

// Takes the lock of folder (its path as the file system spells it), trying
// again while another process holds it, for up to waitMs. Returns the
// descriptor that holds the lock (closing it lets go), or -1: with *busy
// false where the folder cannot be opened or locked at all (the file system
// has no such locks: go on without), with *busy true when another process
// held it whole all along. Looks, which share it for a moment, only delay
// it (for 5 s more at the most).
int lock(const char *folder, int waitMs, bool *busy);

// Whether another process holds the whole lock of folder now (an Updater);
// takes nothing that stops another look.
bool isLocked(const char *folder);

} // namespace programfolder
