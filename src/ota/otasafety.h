#ifndef OTASAFETY_H
#define OTASAFETY_H

// Checks that keep downloads from the update store inside their folders and
// on authenticated connections.

#include <QString>

class QUrl;

namespace ota {

// Update addresses must use HTTPS; plain HTTP only to this machine.
bool urlAllowed(const QUrl &url);

// A host of the reserved ".invalid" domain, which never exists: it is not
// looked up (the built-in store addresses lie there, so an unconfigured
// program sends nothing, not even a name lookup).
bool reservedHost(const QUrl &url);

// A folder only this user can reach, under the shared temporary folder:
// created 0700, or taken when it is a real folder of this user (then made
// 0700 and, with emptied, cleared). A symbolic link or another user's folder
// is refused, so nobody can redirect or swap what is written there.
bool ownerOnlyFolder(const QString &path, bool emptied, QString *error = nullptr);

// A relative path of plain segments ("lang/1033.qm"), or an empty string for
// anything that could leave its folder: "..", ".", an empty segment, a
// leading "/", a backslash, a folder marker ending in "/".
QString plainRelativePath(const QString &key);

// One plain file-name segment.
bool plainFileName(const QString &name);

} // namespace ota

#endif // OTASAFETY_H
