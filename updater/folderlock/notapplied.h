// The notice of an update not applied, handed from the Updater to the
// program it starts again. An Updater that could take no lock of the
// program folder writes why into a file of its own in a folder only this
// user may write (the user's runtime folder) and starts the program with
// the file's key in kNotAppliedVariable; the program reads the file once
// and removes it. The variable alone proves nothing: without a hand-over of
// ours under its key (one read before, as by a child of the program that
// inherits the variable, one another user may write, a link) the program
// says nothing. Both the Updater and the program compile this file.
#pragma once

#include <string>

namespace programfolder {

extern const char kNotAppliedVariable[];
// Set for a program started by an Updater that settled, or could not
// settle, what was left unfinished: that start does not hand it over once
// more (it would only come back to it, without a window).
extern const char kHandedOverVariable[];

struct NotApplied
{
    bool unwritable = false; // the program folder cannot be written
    int error = 0;           // why (EEXIST: a file of the lock file's name is not ours)
    std::string log;         // the Updater's log
};

// Writes the hand-over into folder; its key, empty when it cannot.
std::string handOverNotApplied(const std::string &folder, const NotApplied &notApplied);

// The hand-over of key in folder, where it is ours: read and removed.
bool takeNotApplied(const std::string &folder, const std::string &key, NotApplied *notApplied);

} // namespace programfolder
