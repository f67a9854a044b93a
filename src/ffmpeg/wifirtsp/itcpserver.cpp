/*
 * Starts the screen-recording helper, accepts its connection on the loopback address and turns the
 * messages it sends into recordMessage signals. Each helper gets a fresh token through its
 * environment; a new connection waits in m_pending until a message carries that token, and then
 * becomes m_socket, the one connection commands go to. Bytes run from onReadMessageSlot through
 * unpackMessage to handlePayload, with the unfinished rest kept per connection. The signal's codes
 * are 0 connected, 1 file finished (with its path), 2 recording begun, 3 recording failed to start
 * and 4 connection lost; the last arises here, not from the helper.
 */
#include "ffmpeg/wifirtsp/itcpserver.h"

#include <csignal>

#include <signal.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpSocket>

namespace {

const QByteArray kHead = "TSMT";
const QByteArray kTail = "END";
constexpr int kLengthField = 4;
constexpr int kStartWaitMs = 30000;
// Milliseconds. closeProcess can spend this wait once and the next one twice, after SIGTERM and
// after SIGKILL, so about 5 seconds of waiting in all.
constexpr int kStopWaitMs = 3000;
constexpr int kKillWaitMs = 1000;
// Unproven connections kept at once; a local program cannot crowd out the
// helper by opening many.
constexpr int kMaxPending = 4;

// The helper leads a process group of its own, so ending it ends what it
// started, and no other program of that name.
class HelperProcess : public QProcess
{
protected:
    // Runs in the child before the program is loaded. The new group's id equals the child's pid,
    // which is what lets closeProcess signal the whole group with kill(-pid).
    void setupChildProcess() override { ::setpgid(0, 0); }
};

// The decimal digits of the length field, NUL-padded; -1 when malformed.
int lengthOf(const QByteArray &field)
{
    const int nul = field.indexOf('\0');
    const QByteArray digits = nul < 0 ? field : field.left(nul);
    // After the first NUL only NULs may follow: "12" and two NULs give 12, while "1", NUL, "2",
    // NUL is malformed, as is a field of NULs alone.
    if (digits.isEmpty() || field.mid(digits.size()).count('\0') != field.size() - digits.size())
        return -1;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return -1;
    }
    return digits.toInt();
}

} // namespace

const char *const ITcpServer::kTokenVariable = "KV_SCREENRECORD_TOKEN";
const char *const ITcpServer::kPortVariable = "KV_SCREENRECORD_PORT";

ITcpServer::ITcpServer(QObject *parent, quint16 port) : QTcpServer(parent), m_port(port)
{
    startListen();
}

// Inside a destructor the virtual closeProcess resolves to this class's own version, not to an
// override.
ITcpServer::~ITcpServer()
{
    if (m_process) {
        m_process->disconnect();
        closeProcess();
    }
}

void ITcpServer::startListen()
{
    if (!listen(QHostAddress(m_host), m_port)) {
        qDebug() << "server listen error!" << errorString();
        emit error("server listen error!");
    }
}

bool ITcpServer::helperRunning() const
{
    // A helper still in the Starting state counts as running too.
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool ITcpServer::startRecordVideo(const QString &path, const QRect &rectangle, const int &frameRate)
{
    const QString program = QCoreApplication::applicationDirPath() + "/ScreenRecord/ScreenRecord";
    const QStringList arguments = {path,
                                   QString::number(rectangle.left()),
                                   QString::number(rectangle.top()),
                                   QString::number(rectangle.width()),
                                   QString::number(rectangle.height()),
                                   m_firstStart ? "1" : "0",
                                   QString::number(frameRate)};
    // Cleared before anything can fail, so "1" goes out with the first call alone.
    m_firstStart = false;
    if (m_process)
        closeProcess();

    // Only after closeProcess, which clears the token and, while it waits, still checks the old
    // helper's last report against the old m_expectedPath. Two 64-bit values in hexadecimal make
    // up to 32 characters.
    m_token = QByteArray::number(QRandomGenerator::system()->generate64(), 16) +
              QByteArray::number(QRandomGenerator::system()->generate64(), 16);
    m_expectedPath = path;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kTokenVariable, QString::fromLatin1(m_token));
    // The port really listened on, which differs from m_port when that is 0 and the system chooses
    // one.
    environment.insert(kPortVariable, QString::number(serverPort()));
    m_process = new HelperProcess;
    m_process->setProcessEnvironment(environment);
    m_process->start(program, arguments, QIODevice::ReadWrite);
    const bool started = m_process->waitForStarted(kStartWaitMs);
    qDebug() << "ScreenRecord start:" << started << program << arguments;
    return true;
}

// Command "1" asks the helper to stop and does not wait; the finished file is reported later as
// code 1.
bool ITcpServer::stopRecordVideo()
{
    if (m_connected)
        SendMessageToClient("1");
    return true;
}

// Command "2" pauses and "3" resumes; without a proven connection nothing is sent.
bool ITcpServer::pauseRecordVideo(const bool &pause)
{
    if (m_connected)
        SendMessageToClient(pause ? "2" : "3");
    return true;
}

bool ITcpServer::isConnected()
{
    return m_connected;
}

// Three steps of growing force: the stop command, SIGTERM, SIGKILL, with the later ones skipped
// once the process has ended. The first needs a proven connection; because it processes events,
// other slots can run before this call returns.
bool ITcpServer::closeProcess()
{
    if (!m_process)
        return true;
    if (helperRunning() && m_connected) {
        stopRecordVideo();
        QElapsedTimer waited;
        waited.start();
        // Events go on, so the helper's last report (its file) still arrives.
        while (helperRunning() && waited.elapsed() < kStopWaitMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_process->waitForFinished(20);
        }
    }
    if (helperRunning()) {
        const pid_t group = pid_t(m_process->processId());
        qDebug() << "ScreenRecord did not stop; ending its process group" << group;
        // processId() is 0 when there is no process, and kill() with 0 would signal this program's
        // own group, hence the test.
        if (group > 0)
            ::kill(-group, SIGTERM);
        if (!m_process->waitForFinished(kKillWaitMs) && group > 0) {
            ::kill(-group, SIGKILL);
            m_process->waitForFinished(kKillWaitMs);
        }
    }
    delete m_process;
    m_process = nullptr;
    // handlePayload refuses a greeting while the token is empty, until startRecordVideo makes the
    // next one.
    m_token.clear();
    return true;
}

QByteArray ITcpServer::packMessage(QByteArray payload)
{
    if (payload.size() > kMaxPayload)
        return QByteArray();
    // The 7 is the length field (4) plus the tail (3); the head is not counted. Payload "1" gives
    // length 8 and a frame of 4 + 8 = 12 bytes. The limit above keeps the number within four
    // digits, so the padding count below cannot go negative.
    QByteArray length = QByteArray::number(payload.size() + 7);
    length.append(QByteArray(kLengthField - length.size(), '\0'));
    return kHead + length + payload + kTail;
}

QList<QByteArray> ITcpServer::unpackMessage(QByteArray *remainder, const QByteArray &data, bool *broken)
{
    QByteArray buffer = *remainder + data;
    remainder->clear();
    *broken = false;
    QList<QByteArray> payloads;
    while (!buffer.isEmpty()) {
        // Compares as much of the head as has arrived: "TS" is kept for the next read, "TX" is
        // broken at once.
        const int known = qMin(buffer.size(), kHead.size());
        if (buffer.left(known) != kHead.left(known)) {
            *broken = true;
            break;
        }
        if (buffer.size() < kHead.size() + kLengthField) {
            *remainder = buffer;
            break;
        }
        const int length = lengthOf(buffer.mid(kHead.size(), kLengthField));
        // The lower bound, 7, is a frame with an empty payload; the upper one keeps an unfinished
        // frame from growing past 4 + 9999 bytes.
        if (length < kLengthField + kTail.size() || length > kMaxLength) {
            *broken = true;
            break;
        }
        const int frameSize = kHead.size() + length;
        if (buffer.size() < frameSize) {
            // The rest of the frame comes with a later read.
            *remainder = buffer;
            break;
        }
        if (buffer.mid(frameSize - kTail.size(), kTail.size()) != kTail) {
            *broken = true;
            break;
        }
        // For length 8 this takes 8 - 4 - 3 = 1 byte from offset 8. Removing the frame lets the
        // loop go on with the next one from the same read.
        payloads << buffer.mid(kHead.size() + kLengthField, length - kLengthField - kTail.size());
        buffer.remove(0, frameSize);
    }
    // Frames completed before the break are still returned; the rest goes, since nothing tells
    // where the next frame would begin.
    if (*broken)
        remainder->clear();
    return payloads;
}

QList<QByteArray> ITcpServer::unpackMessage(QByteArray data)
{
    bool broken = false;
    return unpackMessage(&m_remainder, data, &broken);
}

bool ITcpServer::SendMessageToClient(const QByteArray &payload)
{
    if (!m_socket)
        return false;
    const QByteArray frame = packMessage(payload);
    if (frame.isEmpty())
        return false;
    // write() queues the bytes and the event loop sends them, so the waiting loop in closeProcess
    // has to process events for the stop command to go out.
    const qint64 written = m_socket->write(frame);
    qDebug() << QString("socket send data len:%1").arg(written) << payload;
    return true;
}

// Sockets are not handed to addPendingConnection, so nextPendingConnection() does not return them;
// m_pending and m_socket hold them instead.
void ITcpServer::incomingConnection(qintptr handle)
{
    // A child of the server, so sockets still open when the server goes are closed with it.
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(handle, QAbstractSocket::ConnectedState, QIODevice::ReadWrite)) {
        emit error(socket->errorString());
        delete socket;
        return;
    }
    // Only while our helper runs, and only until it has proven itself.
    if (!helperRunning() || m_socket) {
        qDebug() << "refused connection from" << socket->peerAddress().toString() << socket->peerPort();
        socket->abort();
        delete socket; // nothing is connected to it yet
        return;
    }
    if (m_pending.size() >= kMaxPending) {
        QTcpSocket *oldest = m_pending.begin().key();
        dropSocket(oldest);
    }
    m_pending.insert(socket, QByteArray());
    connect(socket, &QTcpSocket::readyRead, this, &ITcpServer::onReadMessageSlot);
    connect(socket, &QTcpSocket::disconnected, this, &ITcpServer::onDisconnectedSlot);
    qDebug() << "tcpsocket incomingConnection...";
}

void ITcpServer::dropSocket(QTcpSocket *socket)
{
    // Detached first, so that abort() below does not bring the socket back into
    // onDisconnectedSlot.
    socket->disconnect(this);
    m_pending.remove(socket);
    if (socket == m_socket) {
        m_socket = nullptr;
        m_remainder.clear();
        if (m_connected) {
            // Cleared before the signal, so a slot that asks isConnected() already gets false.
            m_connected = false;
            emit recordMessage(4);
        }
    }
    socket->abort();
    // Not deleted at once, because the call can come from the socket's own readyRead, through
    // onReadMessageSlot.
    socket->deleteLater();
}

void ITcpServer::onDisconnectedSlot()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (socket && socket == m_socket) {
        m_connected = false;
        m_socket = nullptr;
        m_remainder.clear();
        socket->deleteLater();
        emit recordMessage(4);
    } else if (socket && m_pending.contains(socket)) {
        // No signal here: recordMessage(0) was not emitted for this connection either.
        m_pending.remove(socket);
        socket->deleteLater();
    }
    qDebug() << "ScreenRecord disconnect.";
}

void ITcpServer::onReadMessageSlot()
{
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket || (socket != m_socket && !m_pending.contains(socket)))
        return;
    const QByteArray data = socket->readAll();
    bool broken = false;
    QByteArray kept = socket == m_socket ? m_remainder : m_pending.value(socket);
    const QList<QByteArray> payloads = unpackMessage(&kept, data, &broken);
    // Stored before the payloads are handled: if one of them is the greeting, handlePayload moves
    // this rest from m_pending to m_remainder.
    if (socket == m_socket)
        m_remainder = kept;
    else
        m_pending[socket] = kept;
    for (const QByteArray &payload : payloads) {
        handlePayload(socket, payload);
        if (socket != m_socket && !m_pending.contains(socket))
            return; // dropped while handling
    }
    if (broken) {
        qDebug() << "malformed frame from the recording helper; connection dropped";
        dropSocket(socket);
    }
}

void ITcpServer::handlePayload(QTcpSocket *socket, const QByteArray &payload)
{
    // A payload reads "code;argument": "1;/v/a;b.mp4" gives code 1 and the path "/v/a;b.mp4". A
    // first part that is no number counts as code 0, the greeting.
    const QStringList parts = QString::fromLocal8Bit(payload).split(';');
    bool isNumber = false;
    int code = parts.first().toInt(&isNumber);
    if (!isNumber)
        code = 0;
    // A path may itself hold the separator.
    const bool hasArgument = parts.size() > 1;
    const QString argument = hasArgument ? parts.mid(1).join(';') : QString();

    if (socket != m_socket) {
        // The greeting is code 0 with the token as its argument. Anything else leaves the
        // connection pending, and it may try again.
        if (code != 0 || m_token.isEmpty() || argument.toLatin1() != m_token || !helperRunning()) {
            qDebug() << "message before the helper proved itself, ignored; code" << code;
            return;
        }
        const QByteArray kept = m_pending.take(socket);
        // A copy of the keys, because dropSocket removes entries from m_pending while the loop
        // runs.
        const QList<QTcpSocket *> others = m_pending.keys();
        for (QTcpSocket *other : others)
            dropSocket(other);
        m_socket = socket;
        m_remainder = kept;
    }

    // The greeting that proved the connection goes on to here as well, so m_connected is set in
    // the same call.
    switch (code) {
    case 0:
        m_connected = true;
        qDebug() << "连接成功：";
        emit recordMessage(0);
        break;
    case 1:
        if (argument.isEmpty() || argument != m_expectedPath) {
            qDebug() << "finished-file report ignored: not the file asked for" << argument;
            break;
        }
        qDebug() << "录屏成功：" << argument;
        emit recordMessage(1, argument);
        break;
    case 2:
        qDebug() << "开始录屏";
        emit recordMessage(2);
        break;
    case 3:
        qDebug() << "开始录屏失败";
        emit recordMessage(3);
        break;
    default:
        break;
    }
}
