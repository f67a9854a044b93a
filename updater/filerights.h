// Who may give up a name in the program folder: remove the file there,
// rename it away, or rename another file over it. The kernel lets whoever
// may write and search the folder, but in a sticky folder only the file's
// owner, the folder's owner or root.
#pragma once

#include <QString>

#include <sys/stat.h>

struct Place;

namespace filerights {

// Why this process may not give up the name at (path: as the log names it),
// or make one there where nothing is; empty where it may.
QString whyNot(const Place &at, const QString &path);

// Whether each who may have written the file found as written (its owner,
// and its group or anyone where they may write it) may give up the name at
// too: what a file another user wrote tells is done only where its writer
// could have done it.
bool everyWriterMay(const struct stat &written, const Place &at);

// Whether whoever may have written the file found as written could have
// changed the mode of file: only its owner (or root) may, so only a file
// that nobody but its owner may write tells a mode, of that owner's files.
bool writerMayGiveMode(const struct stat &written, const struct stat &file);

// Whether what an update puts in the folder found as held (or in its
// place, of the file found as held, where root keeps its owner), which
// lies in the folder found as dir, may be replaced only by those who may
// already replace every file of dir: held is root's, this user's or dir
// owner's, or dir is not sticky and its owner, and whoever else may write
// held (unless it is a sticky folder), may write dir (held's group is
// taken for one of its owner's).
bool givesNoOneMore(const struct stat &held, const struct stat &dir);

} // namespace filerights
