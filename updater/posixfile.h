// The few POSIX file steps the Updater takes itself, where it needs to
// know that data reached the disk or never follow a link.
#pragma once

#include <QByteArray>
#include <QString>

// The path as the file system spells it.
QByteArray nativePath(const QString &path);

// Writes all of data, going on after interruptions; false on an error.
bool writeAll(int fd, const char *data, qint64 size);

// Makes the renames and removals in a folder durable.
void syncFolder(const QString &folder);

// A name nobody can foresee, to be made afresh (never over a file): path,
// infix and random letters and digits, as mkstemp makes them. Empty, with
// errno, where the system gives no random bytes: no name is made then.
QString freshName(const QString &path, const char *infix);
// Why freshName made no name (its errno), for the log.
QString noFreshName(int error);

// The system's text for an error, in English whatever the user's language,
// as the rest of the log.
QString errorText(int error);
