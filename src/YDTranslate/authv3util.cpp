/*
 * Prepares the picture and the signature of a translation request. The picture becomes Base64 text
 * that fits a size limit; signParams then draws a fresh salt and time, hashes them with the key,
 * the shortened input and the secret, and stores them beside the signature. The picture has to be
 * in params before signing, because the signature covers it.
 */
#include "YDTranslate/authv3util.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QUuid>

#include "iglobals.h"

namespace {

// Raw bytes per unit of the limit: 768 bytes make 1024 Base64 characters.
const qint64 kBytesPerLimitUnit = 768;
const int kFirstQuality = 100;
const int kQualityStep = 3;
// Below this the translated text would no longer be legible.
const int kLowestQuality = 10;

QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

double megabytes(qint64 bytes)
{
    return bytes / (1024 * 1000.0);
}

} // namespace

QString AuthV3Util::readFileAsBase642(const QString &path, int limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qDebug() << "Failed to open file";
        return QString();
    }
    // For a limit of 5000 this is 3,840,000 raw bytes, which Base64 turns into 5,120,000
    // characters, exactly 5000 x 1024.
    const qint64 maxBytes = limit * kBytesPerLimitUnit;
    const QByteArray bytes = file.readAll();
    // A file that fits goes out byte for byte in its own format, without being decoded.
    if (bytes.size() <= maxBytes)
        return QString::fromLatin1(bytes.toBase64());

    // Through the picture check: a small file may claim a huge picture.
    const QImage image = loadLocalImage(path);
    if (image.isNull()) {
        qDebug() << "Failed to load image!";
        return QString();
    }
    int quality = kFirstQuality;
    QByteArray jpeg = encodeJpeg(image, quality);
    qDebug() << "quality: " << quality << megabytes(jpeg.size()) << "M" << bytes.size() / 1024000 << "M";
    // Qualities run 100, 97, 94 and so on; 13 is the last one tried, since the next step gives 10
    // and ends the search with an empty string. Each round encodes the decoded image afresh, so
    // losses do not add up.
    while (jpeg.size() > maxBytes) {
        quality -= kQualityStep;
        if (quality <= kLowestQuality) {
            qDebug() << "Cannot compress image below 10% quality.";
            return QString();
        }
        jpeg = encodeJpeg(image, quality);
        qDebug() << "quality: " << quality << megabytes(jpeg.size()) << "M" << bytes.size() / 1024000 << "M";
    }
    qDebug() << "base64: " << megabytes(maxBytes) << "M " << megabytes(jpeg.size()) << "M";
    return QString::fromLatin1(jpeg.toBase64());
}

void AuthV3Util::signParams(const QString &appKey, const QString &appSecret,
                            QMap<QString, QStringList> &params)
{
    // The service signs over "img" when a request has no "q".
    const QStringList values = params.contains("q") ? params.value("q") : params.value("img");
    const QString input = values.join(QString());
    const QString salt = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QString curtime = QString::number(QDateTime::currentSecsSinceEpoch());
    // The strings hashed here must be the very ones stored in params below, or the service could
    // not recompute the signature.
    const QString sign = makeSign(appKey, appSecret, input, salt, curtime);
    params.insert("appKey", {appKey});
    params.insert("salt", {salt});
    params.insert("curtime", {curtime});
    params.insert("signType", {"v3"});
    params.insert("sign", {sign});
}

QString AuthV3Util::makeSign(const QString &appKey, const QString &appSecret, const QString &input,
                             const QString &salt, const QString &curtime)
{
    return sha256Hex(appKey + shortenInput(input) + salt + curtime + appSecret);
}

QString AuthV3Util::shortenInput(const QString &s)
{
    if (s.size() <= 20)
        return s;
    // The 26 letters a to z become abcdefghij26qrstuvwxyz. The length counts UTF-16 units, as
    // QString does.
    return s.left(10) + QString::number(s.size()) + s.right(10);
}

QString AuthV3Util::sha256Hex(const QString &s)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(s.toUtf8(), QCryptographicHash::Sha256).toHex().toUpper());
}
