/*
 * Sends a picture file to the translation service and decodes the translated picture from the JSON
 * answer. doYoudaoTranslate reads the settings, builds and signs the fields and passes them to
 * doPost, which checks the address, posts the form and holds its caller in a local event loop
 * until the reply finishes. Failures travel upwards as empty values: an empty body from doPost
 * becomes a null QImage. Requests share one network manager, while each has its own reply and
 * loop.
 */
#include "YDTranslate/httputil.h"

#include <exception>

#include <QDebug>
#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "YDTranslate/authv3util.h"
#include "service/iconfigureservice.h"

namespace {

// The service takes a Base64 picture of at most 5000 x 1024 characters.
const int kPictureLimit = 5000;
// Without a time-out a silent server would hold the GUI in its nested loop
// for ever; the service answers well within this.
const int kDefaultTransferTimeoutMs = 30000;

// A key with several values yields one pair for each. Percent-encoding is needed because Base64
// text may contain +, which form decoding would turn into a space; it goes out as %2B.
QByteArray formBody(const QMap<QString, QStringList> &params)
{
    QByteArrayList pairs;
    for (auto it = params.constBegin(); it != params.constEnd(); ++it) {
        for (const QString &value : it.value())
            pairs << QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(value);
    }
    return pairs.join('&');
}

// The address is a setting: the key and the signed picture go out over TLS,
// in the clear only to this machine.
bool acceptedAddress(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == "https")
        return true;
    if (scheme != "http")
        return false;
    const QString host = url.host().toLower();
    return host == "localhost" || QHostAddress(host).isLoopback();
}

} // namespace

HttpUtil::HttpUtil()
    : m_manager(new QNetworkAccessManager(this)), m_transferTimeout(kDefaultTransferTimeoutMs)
{}

HttpUtil *HttpUtil::instance()
{
    static HttpUtil util;
    return &util;
}

void HttpUtil::setTransferTimeout(int msec)
{
    // A request already under way keeps the value it was started with.
    m_transferTimeout = msec;
}

QMap<QString, QStringList> HttpUtil::requestParams(const QString &imagePath, const QString &from,
                                                   const QString &to)
{
    QMap<QString, QStringList> params;
    params.insert("q", {AuthV3Util::readFileAsBase642(imagePath, kPictureLimit)});
    params.insert("from", {from});
    params.insert("to", {to});
    params.insert("render", {"1"});
    params.insert("type", {"1"});
    return params;
}

QImage HttpUtil::doYoudaoTranslate(const QString &imagePath, const QString &from, const QString &to)
{
    IConfigureService *settings = IConfigureService::instance();
    const QString appKey = settings->getTranslateAppKey();
    const QString appSecret = settings->getTranslateAppSecret();
    // Named, never shown: the values stay out of the log.
    if (appKey.isEmpty() || appSecret.isEmpty()) {
        qDebug().noquote() << "photo translation is not set up:"
                           << (appKey.isEmpty() ? "translate/app_key" : "translate/app_secret")
                           << "is empty in application.ini";
        return QImage();
    }

    QMap<QString, QStringList> params = requestParams(imagePath, from, to);
    // Signing comes after requestParams, because it hashes the value of q and adds its own fields
    // to the same map.
    AuthV3Util::signParams(appKey, appSecret, params);
    const QMap<QString, QStringList> headers{{"Content-Type", {"application/x-www-form-urlencoded"}}};
    const QByteArray answer = doPost(settings->getTranslateUrl(), headers, params, "application/json");
    if (answer.isEmpty()) {
        qDebug() << "doPost response is null";
        return QImage();
    }

    // An answer that is not a JSON object gives an empty object here and so ends in the
    // missing-field branch below.
    const QJsonObject object = QJsonDocument::fromJson(answer).object();
    if (!object.contains("render_image")) {
        qDebug().noquote() << "no image retun." << QJsonDocument(object).toJson(QJsonDocument::Compact);
        return QImage();
    }
    QImage picture;
    picture.loadFromData(QByteArray::fromBase64(object.value("render_image").toString().toUtf8()));
    return picture;
}

QByteArray HttpUtil::doPost(const QString &url, const QMap<QString, QStringList> &headers,
                            const QMap<QString, QStringList> &params, const QString &expectedContentType)
{
    const QUrl address(url, QUrl::TolerantMode);
    if (!acceptedAddress(address)) {
        qDebug().noquote() << "refused service address:" << address.toDisplayString(QUrl::RemoveUserInfo);
        return QByteArray();
    }
    QByteArray result;
    try {
        QNetworkRequest request(address);
        for (auto it = headers.constBegin(); it != headers.constEnd(); ++it) {
            // setRawHeader replaces an earlier value of the same name, so of several values the
            // last one is sent.
            for (const QString &value : it.value())
                request.setRawHeader(it.key().toUtf8(), value.toUtf8());
        }
        // When the time runs out Qt aborts the reply, which then finishes with an error and so
        // ends the wait below.
        request.setTransferTimeout(m_transferTimeout);

        QNetworkReply *reply = m_manager->post(request, formBody(params));
        QEventLoop loop;
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // A quit that came before exec would be lost and the loop would not end, so a finished
        // reply skips it. The loop delivers other events too, so this function can be entered
        // again; the outer call then returns only after the inner one.
        if (!reply->isFinished())
            loop.exec();

        if (reply->error() != QNetworkReply::NoError) {
            qDebug() << "Error:" << reply->errorString();
        } else {
            const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
            const QByteArray body = reply->readAll();
            // A substring test, so that application/json;charset=utf-8 also matches
            // application/json.
            if (contentType.contains(expectedContentType)) {
                result = body;
            } else {
                qDebug() << "Unexpected Content-Type:" << contentType;
                qDebug() << body;
            }
        }
        reply->deleteLater();
    } catch (const std::exception &e) {
        qDebug() << "HTTP request error: " << e.what();
        result.clear();
    }
    return result;
}
