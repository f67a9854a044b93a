#ifndef AUTHV3UTIL_H
#define AUTHV3UTIL_H

#include <QMap>
#include <QString>
#include <QStringList>

// The photo-translation service's picture encoding and its version-3 request
// signature. No state.
class AuthV3Util
{
public:
    AuthV3Util() = delete;

    // Base64 of the picture file, re-encoded as JPEG at falling quality when
    // the file is larger than limit x 768 bytes (the service takes at most
    // limit x 1024 Base64 characters). Empty on failure.
    static QString readFileAsBase642(const QString &path, int limit);

    // Adds appKey, salt, curtime, signType and sign to params.
    static void signParams(const QString &appKey, const QString &appSecret,
                           QMap<QString, QStringList> &params);

    static QString makeSign(const QString &appKey, const QString &appSecret, const QString &input,
                            const QString &salt, const QString &curtime);
    // Up to 20 characters unchanged; a longer text becomes its first ten
    // characters, its length and its last ten characters.
    static QString shortenInput(const QString &s);
    // SHA-256 of the UTF-8 bytes, 64 upper-case hexadecimal digits.
    static QString sha256Hex(const QString &s);
};

#endif // AUTHV3UTIL_H
