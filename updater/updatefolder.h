// The update folder named on the command line, removed after a successful
// update. Removing a folder recursively on a command line's word is only
// safe when the word cannot name something else: the folder is refused when
// it is empty, the root, the home folder, the program folder or a folder
// that contains the program folder.
#pragma once

#include <QString>

class UpdateFolder
{
public:
    UpdateFolder(const QString &path, const QString &programFolder);

    // Why the folder must not be removed; empty when it may be.
    QString refusal() const;

    // Removes the folder with everything in it (links are removed, never
    // followed). True when it is gone; a refused folder is left alone.
    bool remove() const;

private:
    QString m_path;
    QString m_programFolder;
};
