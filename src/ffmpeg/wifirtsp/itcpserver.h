#ifndef ITCPSERVER_H
#define ITCPSERVER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QTcpServer>

class QProcess;
class QTcpSocket;

// Loopback channel to the outside screen-recording helper: starts the
// helper, listens on 127.0.0.1 for it and exchanges framed text messages:
// "TSMT", the payload length + 7 in decimal (NUL-padded to 4 bytes), the
// payload, "END". The helper proves itself with the token it finds in its
// environment; nothing else may talk on the channel.
class ITcpServer : public QTcpServer
{
    Q_OBJECT
public:
    // Environment of the helper: its token and the port to connect to.
    static const char *const kTokenVariable;
    static const char *const kPortVariable;
    static constexpr int kMaxLength = 9999; // of the length field
    static constexpr int kMaxPayload = kMaxLength - 7;

    explicit ITcpServer(QObject *parent = nullptr, quint16 port = 308);
    ~ITcpServer() override;

    void startListen();
    virtual bool startRecordVideo(const QString &path, const QRect &rectangle, const int &frameRate);
    virtual bool stopRecordVideo();
    virtual bool pauseRecordVideo(const bool &pause);
    virtual bool isConnected();
    // Ends our helper: the stop command when connected, up to 3000 ms to
    // finish (events processed), then its process group is terminated.
    virtual bool closeProcess();

    bool SendMessageToClient(const QByteArray &payload);
    // Empty for a payload too long for the length field.
    static QByteArray packMessage(QByteArray payload);
    // Appends data to what is kept of an unfinished frame and returns the
    // payloads of the frames now complete. A broken head, length or tail
    // sets *broken and drops everything kept.
    static QList<QByteArray> unpackMessage(QByteArray *remainder, const QByteArray &data, bool *broken);
    QList<QByteArray> unpackMessage(QByteArray data);

signals:
    void error(QString text);
    void recordMessage(int code, QString info = QString());

public slots:
    void onDisconnectedSlot();
    void onReadMessageSlot();

protected:
    void incomingConnection(qintptr handle) override;

private:
    void handlePayload(QTcpSocket *socket, const QByteArray &payload);
    void dropSocket(QTcpSocket *socket);
    bool helperRunning() const;

    QString m_host = QStringLiteral("127.0.0.1");
    quint16 m_port = 308;
    QByteArray m_remainder;
    QTcpSocket *m_socket = nullptr;
    bool m_connected = false;
    bool m_firstStart = true;
    QProcess *m_process = nullptr;
    // Connections that have not shown the token yet, with their unread bytes.
    QHash<QTcpSocket *, QByteArray> m_pending;
    QByteArray m_token;
    QString m_expectedPath;
};

#endif // ITCPSERVER_H
