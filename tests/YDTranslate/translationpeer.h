#ifndef KV_TEST_TRANSLATIONPEER_H
#define KV_TEST_TRANSLATIONPEER_H

// A stand-in for the photo-translation service on 127.0.0.1 (port chosen by
// the system), started and stopped by the test that owns it. It reads whole
// requests (head and body), keeps them, and answers each with the next
// answer queued (the last one repeats): with any status, content type and
// body, or held until the test releases it. With a certificate and key it
// speaks TLS.

#include <QBuffer>
#include <QByteArray>
#include <QCryptographicHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <memory>

namespace kvtest {

class TranslationPeer : public QTcpServer
{
public:
    struct Answer {
        int status = 200;
        QByteArray contentType = "application/json; charset=utf-8";
        QByteArray body;
        bool hold = false;   // sent only when released
    };
    struct Request {
        QByteArray method;
        QByteArray target;
        QMap<QByteArray, QByteArray> headers;   // names in lower case
        QByteArray body;

        // The form fields in the order sent, decoded.
        QList<QPair<QString, QString>> fields() const
        {
            QList<QPair<QString, QString>> out;
            for (const QByteArray &pair : body.split('&')) {
                const int eq = pair.indexOf('=');
                out << qMakePair(QString::fromUtf8(QByteArray::fromPercentEncoding(pair.left(eq))),
                                 QString::fromUtf8(QByteArray::fromPercentEncoding(pair.mid(eq + 1))));
            }
            return out;
        }
        QString field(const QString &key) const
        {
            for (const auto &f : fields())
                if (f.first == key)
                    return f.second;
            return QString();
        }
    };

    ~TranslationPeer() override { stop(); }

    bool start(const QSslCertificate &certificate = QSslCertificate(), const QSslKey &key = QSslKey())
    {
        m_certificate = certificate;
        m_key = key;
        return listen(QHostAddress::LocalHost, 0);
    }
    void stop()
    {
        close();
        for (const auto &s : m_sockets)
            if (s)
                s->abort();
        m_sockets.clear();
    }
    QString url() const
    {
        return QString("%1://127.0.0.1:%2/ocrtransapi").arg(m_key.isNull() ? "http" : "https").arg(serverPort());
    }

    void setAnswers(const QList<Answer> &answers) { m_answers = answers; }
    QList<Request> requests() const { return m_requests; }
    int connections() const { return m_connections; }
    void clear()
    {
        m_requests.clear();
        m_held.clear();
        m_connections = 0;
    }
    // Sends the held answer of request index.
    void release(int index)
    {
        auto it = m_held.find(index);
        if (it == m_held.end())
            return;
        const auto held = it.value();
        m_held.erase(it);
        send(held.first, held.second);
    }

    // A JSON answer carrying picture as the translated rendering.
    static QByteArray renderedAnswer(const QImage &picture)
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return QJsonDocument(QJsonObject{{"errorCode", "0"}, {"render_image", QString::fromLatin1(png.toBase64())}})
            .toJson(QJsonDocument::Compact);
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        ++m_connections;
        QTcpSocket *socket = nullptr;
        if (!m_key.isNull()) {
            auto *ssl = new QSslSocket(this);
            ssl->setSocketDescriptor(handle);
            ssl->setLocalCertificate(m_certificate);
            ssl->setPrivateKey(m_key);
            ssl->startServerEncryption();
            socket = ssl;
        } else {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(handle);
        }
        m_sockets << socket;
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            Request r;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            r.method = first.value(0);
            r.target = first.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    r.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
            }
            const int length = r.headers.value("content-length").toInt();
            if (buffer->size() < end + 4 + length)
                return;   // the rest of the body is still coming
            r.body = buffer->mid(end + 4, length);
            buffer->clear();
            const int index = m_requests.size();
            m_requests << r;
            const Answer answer = m_answers.isEmpty() ? Answer() : m_answers.value(index, m_answers.last());
            if (answer.hold)
                m_held.insert(index, qMakePair(QPointer<QTcpSocket>(socket), answer));
            else
                send(socket, answer);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    static void send(const QPointer<QTcpSocket> &socket, const Answer &answer)
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + (answer.status == 200 ? " OK" : " Failed") +
                          "\r\nConnection: close\r\nContent-Type: " + answer.contentType +
                          "\r\nContent-Length: " + QByteArray::number(answer.body.size()) + "\r\n\r\n";
        socket->write(head + answer.body);
        socket->disconnectFromHost();
    }

    QList<Answer> m_answers;
    QList<Request> m_requests;
    QMap<int, QPair<QPointer<QTcpSocket>, Answer>> m_held;
    QList<QPointer<QTcpSocket>> m_sockets;
    int m_connections = 0;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace kvtest

#endif // KV_TEST_TRANSLATIONPEER_H
