#ifndef IREPLACINGFILE_H
#define IREPLACINGFILE_H

#include <QString>
#include <QTemporaryFile>

// A temporary file beside a target that takes the target's place on commit
// and is removed when it does not, so a stop or a failure never touches a
// file that was there before.
class IReplacingFile
{
public:
    // suffix keeps a writer that picks its format by the name working.
    explicit IReplacingFile(const QString &target, const QString &suffix = QString());

    bool isOpen() const { return m_open; }
    QString path() const { return m_file.fileName(); }
    QString target() const { return m_target; }

    // Flushed to the disk, then renamed over the target; false for an empty
    // or unreadable temporary file.
    bool commit();
    // Why the file could not be opened or committed.
    QString errorString() const { return m_error; }

private:
    QString m_target;
    QTemporaryFile m_file;
    bool m_open = false;
    QString m_error;
};

#endif // IREPLACINGFILE_H
