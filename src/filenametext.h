#ifndef FILENAMETEXT_H
#define FILENAMETEXT_H

#include <QByteArray>
#include <QString>

// A file name as the system gives it, as text: bytes that are not valid text
// in it are written as \xHH (a backslash too, then), so two files never look
// alike. Such a name opens nothing; checkPictureFile says why (BadName).
QString fileNameText(const QByteArray &name);
// Whether path ends in such a name.
bool nameIsNotText(const QString &path);

#endif // FILENAMETEXT_H
