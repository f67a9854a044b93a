#ifndef KV_TEST_HTTPTESTSERVER_H
#define KV_TEST_HTTPTESTSERVER_H

// The one HTTP server of the tests, standing in for the update store and
// the photo-translation service: on 127.0.0.1, port chosen by the system,
// started and stopped by the test that owns it; with a certificate and key
// it speaks TLS. It reads whole requests (head and body) and keeps them.
//
// Each path has its answer: a file, another status, a redirect, late,
// stalled, trickling, with a cut body, without Content-Length, failing the first few
// times, or held until the test releases it; or a list of answers taken in
// turn (the last one repeats). A path without one is answered 404. It also
// answers the signed listing of a bucket after checking the signature with
// its own HMAC-SHA1 (403 on a mismatch).

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMessageAuthenticationCode>
#include <QPair>
#include <QPointer>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <utility>

namespace kvtest {

class HttpTestServer : public QTcpServer
{
public:
    struct Answer
    {
        Answer() = default;
        Answer(int status_, QByteArray contentType_, QByteArray body_, bool hold_ = false)
            : status(status_), contentType(std::move(contentType_)), body(std::move(body_)), hold(hold_)
        {}

        int status = 200;
        QByteArray contentType; // no Content-Type when empty
        QByteArray body;
        bool hold = false;     // sent only when the test releases the request
        QByteArray location;   // a redirect's target
        int delayMs = 0;       // answer this late
        bool stall = false;    // send the head and half the body, then nothing
        int trickleBytes = 0;  // the body's last bytes are sent one at a time,
        int trickleMs = 0;     // this far apart
        int cutAt = -1;        // announce the whole body, send this many bytes, close
        bool noLength = false; // no Content-Length: the body ends when the connection does
        int failFirst = 0;     // the first requests answered with failStatus instead
        int failStatus = 500;
    };
    struct Request
    {
        QByteArray method;
        QByteArray target;                    // path and query as sent
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
        qint64 atMs = 0; // when it arrived

        QByteArray path() const
        {
            return target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
        }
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

    ~HttpTestServer() override { stop(); }

    // TLS when a certificate and key are given.
    bool start(const QSslCertificate &certificate = QSslCertificate(), const QSslKey &key = QSslKey())
    {
        m_certificate = certificate;
        m_key = key;
        return listen(QHostAddress::LocalHost, 0);
    }
    // Stops listening and drops every open connection.
    void stop()
    {
        close();
        for (const auto &s : m_sockets)
            if (s)
                s->abort();
        m_sockets.clear();
        m_held.clear();
    }
    QString baseUrl(const QString &path = "/") const
    {
        return QString("%1://127.0.0.1:%2%3")
            .arg(m_key.isNull() ? "http" : "https")
            .arg(serverPort())
            .arg(path);
    }

    void setFile(const QString &path, const QByteArray &body) { m_routes[path.toUtf8()].body = body; }
    Answer &route(const QString &path) { return m_routes[path.toUtf8()]; }
    // The requests of path get these answers in turn, the last one repeating.
    void setAnswers(const QString &path, const QList<Answer> &answers)
    {
        m_turns[path.toUtf8()] = answers;
        m_turnCount.remove(path.toUtf8());
    }

    // The listing of a bucket served below `root` ("/sw/"): every file set
    // below root + prefix is listed, plus extra keys. Only a request signed
    // with keyId and secret over its own Date is answered.
    void setBucket(const QString &root, const QString &bucket, const QString &keyId, const QString &secret)
    {
        m_bucketRoot = root.toUtf8();
        m_bucket = bucket;
        m_keyId = keyId;
        m_secret = secret;
    }
    void setExtraKeys(const QStringList &keys) { m_extraKeys = keys; }
    void setListingTruncated(bool truncated) { m_truncated = truncated; }
    // The listing gives each file the MD5 of its body as its ETag, as the
    // store does for a file uploaded whole; this one instead (none when empty).
    void setETag(const QString &key, const QByteArray &etag) { m_etags[key] = etag; }

    QList<Request> requests() const { return m_requests; }
    int count(const QString &pathPrefix) const
    {
        int n = 0;
        for (const auto &r : m_requests)
            n += r.target.startsWith(pathPrefix.toUtf8());
        return n;
    }
    int connections() const { return m_connections; }
    void clearRequests() { m_requests.clear(); }
    void clear()
    {
        m_requests.clear();
        m_held.clear();
        m_connections = 0;
        m_turnCount.clear();
    }
    // Sends the held answer of request index (counted over all requests).
    void release(int index)
    {
        auto it = m_held.find(index);
        if (it == m_held.end())
            return;
        const auto held = it.value();
        m_held.erase(it);
        send(held.first, held.second);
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
                    r.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                     lines[i].mid(colon + 1).trimmed());
            }
            const int length = r.headers.value("content-length").toInt();
            if (buffer->size() < end + 4 + length)
                return; // the rest of the body is still coming
            r.body = buffer->mid(end + 4, length);
            buffer->clear();
            r.atMs = QDateTime::currentMSecsSinceEpoch();
            const int index = m_requests.size();
            m_requests << r;
            const Answer a = answerFor(r);
            if (a.hold)
                m_held.insert(index, qMakePair(QPointer<QTcpSocket>(socket), a));
            else if (a.delayMs > 0)
                QTimer::singleShot(a.delayMs, socket, [socket, a] { send(socket, a); });
            else
                send(socket, a);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    Answer answerFor(const Request &r)
    {
        const QByteArray path = r.path();
        Answer a;
        if (r.target.contains("list-type=2") && path == m_bucketRoot) {
            a.body = listing(r, &a.status);
        } else if (m_turns.contains(path)) {
            const QList<Answer> &turns = m_turns[path];
            const int turn = m_turnCount[path]++;
            a = turns.isEmpty() ? Answer() : turns.value(turn, turns.last());
        } else if (m_routes.contains(path)) {
            Answer &stored = m_routes[path];
            a = stored;
            if (stored.failFirst > 0) {
                --stored.failFirst;
                a = Answer();
                a.status = stored.failStatus;
                a.body = "failed";
            }
        } else {
            a.status = 404;
            a.body = "not found";
        }
        return a;
    }

    QByteArray listing(const Request &r, int *status) const
    {
        const QString date = QString::fromUtf8(r.headers.value("date"));
        const QString toSign = QString("GET\n\n\n%1\n/%2/").arg(date, m_bucket);
        const QByteArray signature =
            QMessageAuthenticationCode::hash(toSign.toUtf8(), m_secret.toUtf8(), QCryptographicHash::Sha1)
                .toBase64();
        if (date.isEmpty() ||
            r.headers.value("authorization") != "OSS " + m_keyId.toUtf8() + ":" + signature) {
            *status = 403;
            return "<?xml version=\"1.0\"?><Error><Code>SignatureDoesNotMatch</Code></Error>";
        }
        const QString prefix = QUrlQuery(QUrl::fromEncoded("http://x" + r.target)).queryItemValue("prefix");
        QStringList keys;
        QList<int> sizes;
        QList<QByteArray> etags;
        for (auto it = m_routes.begin(); it != m_routes.end(); ++it) {
            if (!it.key().startsWith(m_bucketRoot))
                continue;
            const QString key = QString::fromUtf8(it.key().mid(m_bucketRoot.size()));
            if (key.startsWith(prefix)) {
                keys << key;
                sizes << it.value().body.size();
                etags << (m_etags.contains(key)
                              ? m_etags.value(key)
                              : '"' +
                                    QCryptographicHash::hash(it.value().body, QCryptographicHash::Md5)
                                        .toHex()
                                        .toUpper() +
                                    '"');
            }
        }
        for (const QString &k : m_extraKeys) {
            keys << k;
            sizes << 0;
            etags << QByteArray();
        }
        int shown = m_truncated ? keys.size() / 2 : keys.size();
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ListBucketResult><Name>" +
                         m_bucket.toUtf8() + "</Name><Prefix>" + prefix.toUtf8() + "</Prefix><IsTruncated>" +
                         (m_truncated ? "true" : "false") + "</IsTruncated>";
        for (int i = 0; i < shown; ++i)
            xml += "<Contents><Key>" + keys[i].toHtmlEscaped().toUtf8() + "</Key>" +
                   (etags[i].isEmpty() ? QByteArray() : "<ETag>" + etags[i] + "</ETag>") + "<Size>" +
                   QByteArray::number(sizes[i]) + "</Size></Contents>";
        *status = 200;
        return xml + "</ListBucketResult>";
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200:
            return "OK";
        case 302:
            return "Found";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
        }
    }

    static void send(const QPointer<QTcpSocket> &socket, const Answer &a)
    {
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        QByteArray head =
            "HTTP/1.1 " + QByteArray::number(a.status) + " " + reason(a.status) + "\r\nConnection: close\r\n";
        if (!a.contentType.isEmpty())
            head += "Content-Type: " + a.contentType + "\r\n";
        if (!a.location.isEmpty())
            head += "Location: " + a.location + "\r\n";
        if (!a.noLength)
            head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        socket->write(head + "\r\n");
        if (a.stall) {
            socket->write(a.body.left(a.body.size() / 2));
            return; // nothing more, the connection stays open
        }
        if (a.trickleBytes > 0) {
            const int at = qMax(0, a.body.size() - a.trickleBytes);
            socket->write(a.body.left(at));
            trickle(socket, a.body.mid(at), a.trickleMs);
            return;
        }
        socket->write(a.cutAt >= 0 ? a.body.left(a.cutAt) : a.body);
        socket->disconnectFromHost();
    }

    static void trickle(const QPointer<QTcpSocket> &socket, const QByteArray &rest, int everyMs)
    {
        QTimer::singleShot(everyMs, socket, [socket, rest, everyMs] {
            if (!socket || socket->state() != QAbstractSocket::ConnectedState)
                return;
            socket->write(rest.left(1));
            if (rest.size() > 1)
                trickle(socket, rest.mid(1), everyMs);
            else
                socket->disconnectFromHost();
        });
    }

    QHash<QByteArray, Answer> m_routes;
    QHash<QByteArray, QList<Answer>> m_turns;
    QHash<QByteArray, int> m_turnCount;
    QList<Request> m_requests;
    QMap<int, QPair<QPointer<QTcpSocket>, Answer>> m_held;
    QList<QPointer<QTcpSocket>> m_sockets;
    int m_connections = 0;
    QByteArray m_bucketRoot = "/";
    QString m_bucket, m_keyId, m_secret;
    QStringList m_extraKeys;
    QMap<QString, QByteArray> m_etags;
    bool m_truncated = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace kvtest

#endif // KV_TEST_HTTPTESTSERVER_H
