#ifndef HTTPUTIL_H
#define HTTPUTIL_H

#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;

// Client of the photo-translation service: one form-encoded POST per
// picture, waited for in a nested event loop on the caller's (GUI) thread.
// The service's address, key and secret are settings (IConfigureService).
class HttpUtil : public QObject
{
    Q_OBJECT
public:
    static HttpUtil *instance();

    // The picture rendered with its text translated; a null picture on any
    // failure (the reason is logged).
    QImage doYoudaoTranslate(const QString &imagePath, const QString &from, const QString &to);
    // The request's fields before signing.
    QMap<QString, QStringList> requestParams(const QString &imagePath, const QString &from,
                                             const QString &to);
    // The answer's body, empty on every failure. Only HTTPS is spoken, or
    // plain HTTP to this machine.
    QByteArray doPost(const QString &url, const QMap<QString, QStringList> &headers,
                      const QMap<QString, QStringList> &params, const QString &expectedContentType);

    // A request is given up when no data has moved for this long.
    void setTransferTimeout(int msec);
    int transferTimeout() const { return m_transferTimeout; }

private:
    HttpUtil();

    QNetworkAccessManager *m_manager;
    int m_transferTimeout;
};

#endif // HTTPUTIL_H
