// The update folder named on the command line. Copying from it and removing
// it are only safe when the word cannot name something else: the folder is
// refused when it is empty, the root, the home folder or one holding it,
// the program folder, a folder that holds the program folder or one that
// lies inside it. Folders are compared by their real paths, symbolic links
// resolved. After an update only the files the update brought are removed,
// then the folders they leave empty.
#pragma once

#include <QString>
#include <QStringList>

class UpdateFolder
{
public:
    UpdateFolder(const QString &path, const QString &programFolder);

    // Why the folder must not be used; empty when it may be.
    QString refusal() const;

    // Removes these files of the update folder (regular files below it
    // only, links are removed, never followed), then the folders below it
    // that are left empty, and the folder itself when it is empty. True
    // when the folder is gone; a refused folder is left alone.
    bool removeFiles(const QStringList &files) const;

private:
    QString m_path;
    QString m_programFolder;
};
