#ifndef KV_TEST_TRANSLATIONPEER_H
#define KV_TEST_TRANSLATIONPEER_H

// The photo-translation service as the tests play it: the shared test
// server at the service's path, answering each request with the next answer
// queued (the last one repeats), and the service's answer carrying a
// translated picture.

#include "httptestserver.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>

namespace kvtest {

class TranslationPeer : public HttpTestServer
{
public:
    QString url() const { return baseUrl(kPath); }

    // No answers: an empty JSON answer.
    void setAnswers(const QList<Answer> &answers)
    {
        HttpTestServer::setAnswers(kPath,
                                   answers.isEmpty() ? QList<Answer>{{200, kJson, QByteArray()}} : answers);
    }

    // A JSON answer carrying picture as the translated rendering.
    static QByteArray renderedAnswer(const QImage &picture)
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return QJsonDocument(
                   QJsonObject{{"errorCode", "0"}, {"render_image", QString::fromLatin1(png.toBase64())}})
            .toJson(QJsonDocument::Compact);
    }

private:
    static constexpr const char *kPath = "/ocrtransapi";
    static constexpr const char *kJson = "application/json; charset=utf-8";
};

} // namespace kvtest

#endif // KV_TEST_TRANSLATIONPEER_H
