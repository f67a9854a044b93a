#ifndef KV_SINGLEINSTANCE_H
#define KV_SINGLEINSTANCE_H

#include <QObject>
#include <QString>

class QLocalServer;
class QLockFile;

// Makes sure one instance per id and user runs, and lets a later start send a
// text message to it.
//
// The first process that calls isRunning() and finds no holder takes a lock
// file and starts listening; it reports false from then on. Every other process
// gets true for as long as the holder lives. The lock belongs to a process, so
// a lock left behind by a crashed process does not count.
//
// Test hooks: the lock and the socket live in lockDirectory(), which is the
// user's runtime folder ($XDG_RUNTIME_DIR) or the temporary folder.
class SingleInstanceGuard : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstanceGuard(const QString &id, QObject *parent = nullptr);
    ~SingleInstanceGuard() override;

    // Evaluated afresh on every call until this process becomes the holder.
    bool isRunning();

    // Lets go of the lock and the socket, so that another process can become
    // the holder; a later isRunning() asks afresh.
    void release();

    // Sends message to the running instance; false when none took it within
    // timeoutMs.
    bool sendMessage(const QString &message, int timeoutMs);

    QString id() const { return m_id; }
    QString lockFilePath() const;
    QString socketPath() const;
    static QString lockDirectory();

signals:
    void messageReceived(const QString &message);

private:
    void onNewConnection();
    bool becomeHolder();

    QString m_id;
    QString m_key;
    QLockFile *m_lock = nullptr;
    QLocalServer *m_server = nullptr;
    bool m_holder = false;
};

#endif // KV_SINGLEINSTANCE_H
