/*
 * One process per user and id is kept as the holder, and later ones can pass it a message. The
 * lock file alone decides who holds; the local socket beside it only carries messages. A starting
 * process calls isRunning, which takes the lock if it is free, and uses sendMessage when the
 * answer is true. The holder collects each framed message in onNewConnection, acknowledges it and
 * emits messageReceived.
 */
#include "singleinstance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QDataStream>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

namespace {
const char kAck = 'k';

// Length-prefixed UTF-8 message; the receiver answers with one ack byte.
QByteArray frame(const QString &message)
{
    const QByteArray body = message.toUtf8();
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    // QDataStream writes the length big-endian in four bytes, so "hi" becomes 00 00 00 02 68 69.
    // The body is appended raw because streaming a QByteArray would add a second length.
    stream << quint32(body.size());
    out.append(body);
    return out;
}
} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &id, QObject *parent) : QObject(parent), m_id(id)
{
    // Keyed by id and user; hashed so any id gives a short, safe file name.
    const QByteArray raw = id.toUtf8() + '-' + QByteArray::number(qulonglong(::getuid()));
    m_key =
        "kv-" + QString::fromLatin1(QCryptographicHash::hash(raw, QCryptographicHash::Sha1).toHex().left(16));
    m_lock = new QLockFile(lockFilePath());
    // Only a dead owner makes a lock stale, never its age.
    m_lock->setStaleLockTime(0);
}

SingleInstanceGuard::~SingleInstanceGuard()
{
    // The server goes before the lock. In the opposite order a new holder could already be
    // listening on the same path while this one is still removing its socket.
    if (m_server) {
        m_server->close();
        delete m_server;
    }
    if (m_holder)
        m_lock->unlock();
    delete m_lock;
}

QString SingleInstanceGuard::lockDirectory()
{
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    return dir;
}

QString SingleInstanceGuard::lockFilePath() const
{
    return lockDirectory() + "/" + m_key + ".lock";
}

QString SingleInstanceGuard::socketPath() const
{
    return lockDirectory() + "/" + m_key + ".sock";
}

bool SingleInstanceGuard::isRunning()
{
    if (m_holder)
        return false;
    // Asking has a side effect: when the lock is free, this object becomes the holder and starts
    // listening.
    return !becomeHolder();
}

void SingleInstanceGuard::release()
{
    if (!m_holder)
        return;
    delete m_server; // closing removes the socket
    m_server = nullptr;
    m_lock->unlock();
    m_holder = false;
}

bool SingleInstanceGuard::becomeHolder()
{
    if (!m_lock->tryLock(0))
        return false;
    m_holder = true;
    // We own the lock, so a socket file left here belongs to a dead holder.
    QLocalServer::removeServer(socketPath());
    m_server = new QLocalServer(this);
    // Socket options take effect in listen, so they must be set before it.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceGuard::onNewConnection);
    m_server->listen(socketPath());
    return true;
}

void SingleInstanceGuard::onNewConnection()
{
    // One signal can stand for several waiting connections, so the queue is drained until it
    // returns null.
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket]() {
            if (socket->property("kvDone").toBool())
                return;
            // A message may arrive in pieces, so unfinished bytes are kept on the socket itself
            // and each connection has its own buffer.
            QByteArray data = socket->property("kvData").toByteArray() + socket->readAll();
            if (data.size() >= 4) {
                QDataStream stream(data);
                quint32 size = 0;
                stream >> size;
                // The sum is made in 64 bits because a length near the 32-bit maximum would wrap
                // when 4 is added. For "hi", 6 bytes must be present.
                if (quint64(data.size()) >= quint64(size) + 4) {
                    const QString message = QString::fromUtf8(data.mid(4, int(size)));
                    socket->setProperty("kvDone", true);
                    // The acknowledgement is sent before the signal, so slow receivers do not use
                    // up the sender's timeout.
                    socket->write(&kAck, 1);
                    socket->flush();
                    emit messageReceived(message);
                    return;
                }
            }
            socket->setProperty("kvData", data);
        });
    }
}

bool SingleInstanceGuard::sendMessage(const QString &message, int timeoutMs)
{
    // One deadline covers connecting, writing and waiting for the acknowledgement, so the steps
    // share timeoutMs.
    QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The holder may still be setting up its server right after taking the lock.
    for (;;) {
        socket.abort();
        socket.connectToServer(socketPath());
        // The minimum of 1 ms still gives a real first attempt when the timeout is zero.
        if (socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
            break;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    socket.write(frame(message));
    if (!socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime()))))
        return false;
    while (socket.bytesAvailable() < 1) {
        // False from here on means unconfirmed, not undelivered: the holder may have received the
        // message although its acknowledgement came too late.
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    char ack = 0;
    socket.read(&ack, 1);
    socket.disconnectFromServer();
    return ack == kAck;
}
