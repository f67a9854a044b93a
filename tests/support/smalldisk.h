#ifndef SMALLDISK_H
#define SMALLDISK_H

// A disk that runs out of room where a test says: a small tmpfs mounted on
// a folder for the test's lifetime, filled up to the room left. Mounting
// takes root (or the right to mount); a test skips without it.

#include <QDir>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/statvfs.h>

namespace kvtest {

class SmallDisk
{
public:
    // A disk of bytes on folder (made where missing).
    SmallDisk(const QString &folder, qint64 bytes) : m_folder(folder)
    {
        QDir().mkpath(folder);
        const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0777";
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                    options.constData()) == 0)
            m_mounted = true;
        else
            m_why = QString("no tmpfs can be mounted on %1 here: %2").arg(folder, std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;

    bool isMounted() const { return m_mounted; }
    // Why it is not.
    QString whyNot() const { return m_why; }

    // The room left, in bytes.
    qint64 room() const
    {
        struct statvfs disk
        {
        };
        return ::statvfs(QFile::encodeName(m_folder).constData(), &disk) == 0
                   ? qint64(disk.f_bavail) * qint64(disk.f_frsize)
                   : -1;
    }

    // Fills the disk with a file of its own until bytes are left (in whole
    // blocks of the disk: 4 kB); false where it has less.
    bool leaveRoom(qint64 bytes)
    {
        QFile filler(m_folder + "/.filler");
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray block(4096, 'x');
        while (room() > bytes) {
            const qint64 n = std::min<qint64>(block.size(), room() - bytes);
            if (filler.write(block.constData(), n) != n || !filler.flush())
                return false;
        }
        return room() == bytes;
    }

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};

} // namespace kvtest

#endif // SMALLDISK_H
