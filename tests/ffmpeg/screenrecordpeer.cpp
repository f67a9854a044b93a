// Stand-in for the outside screen-recording helper, built as
// ScreenRecord/ScreenRecord beside the tests. It writes its arguments to the
// file named in KV_TEST_PEER_LOG, connects to the port in its environment,
// sends the payloads of KV_TEST_PEER_SCRIPT ("|"-separated; {token} and
// {path} are replaced; default "0;{token}|2") and answers the stop command
// with "1;<its output path>" and ends. Every command it receives is logged.
// KV_TEST_PEER_STUBBORN: ignores the stop command and SIGTERM.
// KV_TEST_PEER_IDLE: connects nowhere, waits until killed.

#include <csignal>

#include <QCoreApplication>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>

namespace {

QString g_logPath;

void note(const QString &line)
{
    QFile file(g_logPath);
    if (file.open(QIODevice::Append))
        file.write(line.toUtf8() + "\n");
}

// The channel's frame, written independently of the program's own code.
QByteArray frame(const QByteArray &payload)
{
    QByteArray length = QByteArray::number(payload.size() + 7);
    while (length.size() < 4)
        length.append('\0');
    return "TSMT" + length + payload + "END";
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    g_logPath = qEnvironmentVariable("KV_TEST_PEER_LOG");
    QStringList arguments = app.arguments().mid(1);
    note("args " + arguments.join('\t'));
    if (qEnvironmentVariableIsSet("KV_TEST_PEER_IDLE"))
        return app.exec();
    const bool stubborn = qEnvironmentVariableIsSet("KV_TEST_PEER_STUBBORN");
    if (stubborn)
        std::signal(SIGTERM, SIG_IGN);

    const QByteArray token = qgetenv("KV_SCREENRECORD_TOKEN");
    const QString path = arguments.value(0);
    QTcpSocket socket;
    socket.connectToHost("127.0.0.1", quint16(qEnvironmentVariableIntValue("KV_SCREENRECORD_PORT")));
    if (!socket.waitForConnected(5000)) {
        note("no connection");
        return 2;
    }
    QString script = qEnvironmentVariable("KV_TEST_PEER_SCRIPT", "0;{token}|2");
    script.replace("{token}", QString::fromLatin1(token)).replace("{path}", path);
    for (const QString &payload : script.split('|'))
        socket.write(frame(payload.toLocal8Bit()));
    socket.flush();

    QByteArray received;
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] {
        received += socket.readAll();
        while (received.size() >= 8 && received.size() >= 4 + received.mid(4, 4).toInt()) {
            const int length = received.mid(4, 4).toInt();
            const QByteArray payload = received.mid(8, length - 7);
            received.remove(0, 4 + length);
            note("command " + QString::fromLatin1(payload));
            if (payload == "1" && !stubborn) {
                socket.write(frame("1;" + path.toLocal8Bit()));
                socket.flush();
                socket.disconnectFromHost();
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
            }
        }
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, [&] {
        note("disconnected");
        if (!stubborn)
            app.quit();
    });
    return app.exec();
}
