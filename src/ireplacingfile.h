#ifndef IREPLACINGFILE_H
#define IREPLACINGFILE_H

#include <QString>

// A temporary file beside a target that takes the target's place on commit
// and is removed when it does not, so a stop, a failure or a killed program
// never leaves a partial file under the target's name.
//
// The temporary file is named as QSaveFile names its own, the target's name
// followed by "." and six letters or digits, so that a clean-up of stale
// ones finds both. A new target gets the mode any program's new file gets
// (0666 less the umask); a target that exists keeps its mode.
class IReplacingFile
{
public:
    explicit IReplacingFile(const QString &target);
    ~IReplacingFile();
    IReplacingFile(const IReplacingFile &) = delete;
    IReplacingFile &operator=(const IReplacingFile &) = delete;

    bool isOpen() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }
    QString target() const { return m_target; }

    enum class Empty { Refused, Allowed };
    // Flushed to the disk, then renamed over the target; false for an
    // unreadable temporary file, and for an empty one unless allowed.
    bool commit(Empty empty = Empty::Refused);
    // Why the file could not be opened or committed.
    QString errorString() const { return m_error; }

private:
    QString m_target;
    QString m_path;
    bool m_committed = false;
    QString m_error;
};

#endif // IREPLACINGFILE_H
