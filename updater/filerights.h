// Who may give up a name in the program folder: remove the file there,
// rename it away, or rename another file over it. The kernel lets whoever
// may write and search the folder, but in a sticky folder only the file's
// owner, the folder's owner or root. Who may write is judged as the system
// grants it: a file's or folder's ACL where it has one, and the groups a
// user has now in the user database.
#pragma once

#include <QString>

#include <sys/stat.h>
#include <vector>

struct Place;

namespace filerights {

// What the system grants on a file or folder: its owner, group and mode,
// and the entries of its access ACL (those its mode stands for where it
// has none).
struct Grants
{
    struct Entry
    {
        int tag; // ACL_USER_OBJ, ACL_USER, ACL_GROUP_OBJ, ACL_GROUP, ACL_MASK, ACL_OTHER
        unsigned id;
        int perms; // 4 read, 2 write, 1 search or execute
    };
    struct stat st = {};
    std::vector<Entry> entries;
};

// What the system grants on the name at (a folder or a regular file, never
// followed where it is a link); of its mode alone where its ACL cannot be
// read. False where nothing is there.
bool grantsAt(const Place &at, Grants *grants);

// Why this process may not give up the name at (path: as the log names it),
// or make one there where nothing is; empty where it may.
QString whyNot(const Place &at, const QString &path);

// Whether each who may have written the file found as written (its owner,
// and whoever else may write it) may give up the name at too: what a file
// another user wrote tells is done only where its writer could have done
// it.
bool everyWriterMay(const struct stat &written, const Place &at);

// Whether whoever may have written the file found as written could have
// changed the mode of file: only its owner (or root) may, so only a file
// that nobody but its owner may write tells a mode, of that owner's files.
bool writerMayGiveMode(const struct stat &written, const struct stat &file);

// The program whose folder an update writes in: its folder, and its
// executable where it is there.
struct Program
{
    struct stat folder = {};
    bool hasExecutable = false;
    Grants executable;
};

// What writing an update at a name that holds something already (held: a
// folder the update puts files in, or a regular file root replaces, which
// keeps its owner and mode) gives, in the folder (dir) that holds it:
// nothing more to
// anyone; or the power to change or replace a file of the program to one
// who could not before, of the holder, who could have made the name
// (made first), or who could not (others). Nothing where held is root's,
// this user's, dir's or the program folder's owner's, where nobody but
// root, dir's owner or the program folder's owner may add names to dir,
// or where each who could then change or replace what the update puts
// there (held's owner; whoever it lets write and search in a folder that is
// not sticky; whoever may write a file) may already: write and search a
// folder of the program that is not sticky (dir), change its executable,
// or, of a file, hold it where they may not add names.
enum class Gives { Nothing, MadeFirst, Others };
Gives givesMore(const Place &held, const Program &program);

} // namespace filerights
