#ifndef IREPLACINGFILE_H
#define IREPLACINGFILE_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// A temporary file beside a target that takes the target's place on commit
// and is removed when it does not, so a stop, a failure or a killed program
// never leaves a partial file under the target's name.
//
// The temporary file carries a mark no user's file has by chance: hidden,
// the target's name, a fixed infix of ours and a random tail
// (".book.pdf.kestavon-part-a8Xk2Q"), so that the clean-up after a kill
// removes it and nothing else. A target name too long to carry the mark is
// cut short in the temporary name only. A new target gets the mode any
// program's new file gets (0666 less the umask); a target that exists keeps
// its mode.
//
// Before a temporary file is made, its folder is noted in a list in the
// program's data folder, so that the clean-up finds what a kill left in any
// folder, also one the user picked for a single export. Each folder is noted
// once a run; a list that cannot be written is said once, and the files are
// written all the same.
class IReplacingFile
{
public:
    explicit IReplacingFile(const QString &target);
    ~IReplacingFile();
    IReplacingFile(const IReplacingFile &) = delete;
    IReplacingFile &operator=(const IReplacingFile &) = delete;

    // Whether a file name carries the mark of our temporary files.
    static bool isTemporaryName(const QString &fileName);
    // The folders noted since the list was last taken; the list is emptied.
    static QStringList takeNotedFolders();
    // Notes a folder again (one the clean-up could not read this time).
    static void noteFolder(const QString &folder);
    // The longest name, in bytes, the folder's file system takes; NAME_MAX
    // where the system cannot say.
    static int nameLimit(const QString &folder);

    bool isOpen() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString target() const { return m_target; }

    // Writes bytes as the temporary file's whole content.
    bool writeAll(const QByteArray &bytes);

    enum class Empty { Refused, Allowed };
    // Flushed to the disk, then renamed over the target; false for an
    // unreadable temporary file, and for an empty one unless allowed.
    bool commit(Empty empty = Empty::Refused);
    // Why the file could not be opened or committed, in the program's
    // language.
    QString errorString() const { return m_error; }
    // The system's error number behind it; 0 for a reason of ours.
    int errorNumber() const { return m_errorNumber; }

private:
    void setSystemError(int error);

    QString m_target;
    QString m_path;
    bool m_committed = false;
    QString m_error;
    int m_errorNumber = 0;
};

#endif // IREPLACINGFILE_H
