#ifndef KV_TEST_OTATESTSERVER_H
#define KV_TEST_OTATESTSERVER_H

// A small HTTP server standing in for the update store: on 127.0.0.1, port
// chosen by the system, started and stopped by the test that owns it. It
// serves files by path, answers the signed bucket listing after checking
// the signature with its own HMAC-SHA1 (403 on a mismatch), records every
// request, and per path can answer with another status, a redirect, late,
// stalled, with a cut body, without Content-Length, or a truncated listing.
// With a certificate and key it speaks HTTPS instead.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMessageAuthenticationCode>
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

namespace kvtest {

class OtaTestServer : public QTcpServer
{
public:
    struct Route {
        int status = 200;
        QByteArray body;
        QByteArray location;     // a redirect's target
        int delayMs = 0;         // answer this late
        bool stall = false;      // send the head and half the body, then nothing
        int cutAt = -1;          // announce the whole body, send this many bytes, close
        bool noLength = false;   // no Content-Length: the body ends when the connection does
        int failFirst = 0;       // the first requests answered with failStatus instead
        int failStatus = 500;
    };
    struct Request {
        QByteArray method;
        QByteArray target;       // path and query as sent
        QMap<QByteArray, QByteArray> headers;   // names in lower case
        qint64 atMs = 0;                         // when it arrived
    };

    ~OtaTestServer() override
    {
        close();
        for (const auto &s : m_sockets)
            if (s)
                s->abort();
    }

    // HTTPS when a certificate and key are given.
    bool start(const QSslCertificate &certificate = QSslCertificate(), const QSslKey &key = QSslKey())
    {
        m_certificate = certificate;
        m_key = key;
        return listen(QHostAddress::LocalHost, 0);
    }
    QString baseUrl(const QString &path = "/") const
    {
        return QString("%1://127.0.0.1:%2%3").arg(m_key.isNull() ? "http" : "https").arg(serverPort()).arg(path);
    }

    void setFile(const QString &path, const QByteArray &body) { m_routes[path.toUtf8()].body = body; }
    Route &route(const QString &path) { return m_routes[path.toUtf8()]; }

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

    QList<Request> requests() const { return m_requests; }
    int count(const QString &pathPrefix) const
    {
        int n = 0;
        for (const auto &r : m_requests)
            n += r.target.startsWith(pathPrefix.toUtf8());
        return n;
    }
    void clearRequests() { m_requests.clear(); }

protected:
    void incomingConnection(qintptr handle) override
    {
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
            buffer->clear();
            r.atMs = QDateTime::currentMSecsSinceEpoch();
            m_requests << r;
            answer(socket, r);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    QByteArray listing(const Request &r, int *status) const
    {
        const QString date = QString::fromUtf8(r.headers.value("date"));
        const QString toSign = QString("GET\n\n\n%1\n/%2/").arg(date, m_bucket);
        const QByteArray signature =
            QMessageAuthenticationCode::hash(toSign.toUtf8(), m_secret.toUtf8(), QCryptographicHash::Sha1).toBase64();
        if (date.isEmpty() || r.headers.value("authorization") != "OSS " + m_keyId.toUtf8() + ":" + signature) {
            *status = 403;
            return "<?xml version=\"1.0\"?><Error><Code>SignatureDoesNotMatch</Code></Error>";
        }
        const QString prefix = QUrlQuery(QUrl::fromEncoded("http://x" + r.target)).queryItemValue("prefix");
        QStringList keys;
        QList<int> sizes;
        for (auto it = m_routes.begin(); it != m_routes.end(); ++it) {
            if (!it.key().startsWith(m_bucketRoot))
                continue;
            const QString key = QString::fromUtf8(it.key().mid(m_bucketRoot.size()));
            if (key.startsWith(prefix)) {
                keys << key;
                sizes << it.value().body.size();
            }
        }
        for (const QString &k : m_extraKeys) {
            keys << k;
            sizes << 0;
        }
        int shown = m_truncated ? keys.size() / 2 : keys.size();
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><ListBucketResult><Name>" + m_bucket.toUtf8() +
                         "</Name><Prefix>" + prefix.toUtf8() + "</Prefix><IsTruncated>" +
                         (m_truncated ? "true" : "false") + "</IsTruncated>";
        for (int i = 0; i < shown; ++i)
            xml += "<Contents><Key>" + keys[i].toHtmlEscaped().toUtf8() + "</Key><Size>" +
                   QByteArray::number(sizes[i]) + "</Size></Contents>";
        *status = 200;
        return xml + "</ListBucketResult>";
    }

    void answer(QTcpSocket *socket, const Request &r)
    {
        Route route;
        const QByteArray path = r.target.left(r.target.indexOf('?') < 0 ? r.target.size() : r.target.indexOf('?'));
        if (r.target.contains("list-type=2") && path == m_bucketRoot) {
            route.body = listing(r, &route.status);
        } else if (m_routes.contains(path)) {
            Route &stored = m_routes[path];
            route = stored;
            if (stored.failFirst > 0) {
                --stored.failFirst;
                route = Route();
                route.status = stored.failStatus;
                route.body = "failed";
            }
        } else {
            route.status = 404;
            route.body = "not found";
        }
        QPointer<QTcpSocket> guarded = socket;
        auto send = [guarded, route] {
            QTcpSocket *peer = guarded.data();
            if (!peer || peer->state() != QAbstractSocket::ConnectedState)
                return;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + " " +
                              (route.status == 200   ? "OK"
                               : route.status == 302 ? "Found"
                               : route.status == 403 ? "Forbidden"
                               : route.status == 404 ? "Not Found"
                                                     : "Status") +
                              "\r\nConnection: close\r\n";
            if (!route.location.isEmpty())
                head += "Location: " + route.location + "\r\n";
            if (!route.noLength)
                head += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
            peer->write(head + "\r\n");
            if (route.stall) {
                peer->write(route.body.left(route.body.size() / 2));
                return;   // nothing more, the connection stays open
            }
            peer->write(route.cutAt >= 0 ? route.body.left(route.cutAt) : route.body);
            peer->disconnectFromHost();
        };
        if (route.delayMs > 0)
            QTimer::singleShot(route.delayMs, socket, send);
        else
            send();
    }

    QHash<QByteArray, Route> m_routes;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
    QByteArray m_bucketRoot = "/";
    QString m_bucket, m_keyId, m_secret;
    QStringList m_extraKeys;
    bool m_truncated = false;
    QSslCertificate m_certificate;
    QSslKey m_key;
};

} // namespace kvtest

#endif // KV_TEST_OTATESTSERVER_H
