/*
 * Turns a file name's bytes into text that shows undecodable bytes as escapes, and recognises such
 * text again. nameIsNotText works backwards: it rebuilds the bytes from the escapes and asks
 * fileNameText whether they give the same name. The two must therefore keep to one escape format.
 */
#include "filenametext.h"

#include <QFile>

namespace {

bool isHex(QChar c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

} // namespace

QString fileNameText(const QByteArray &name)
{
    const QString decoded = QFile::decodeName(name);
    if (QFile::encodeName(decoded) == name)
        return decoded;
    // Valid UTF-8 sequences as text, every other byte escaped.
    QString text;
    for (int i = 0; i < name.size();) {
        const uchar lead = uchar(name.at(i));
        const int length = lead < 0x80                    ? 1
                           : lead >= 0xC2 && lead <= 0xDF ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 0;
        // A real backslash falls through to the escape below as \x5C, so it cannot pass for the
        // start of one.
        if (length == 1 && lead != '\\') {
            text += QChar(lead);
            ++i;
            continue;
        }
        if (length > 1 && i + length <= name.size()) {
            const QByteArray sequence = name.mid(i, length);
            const QString character = QString::fromUtf8(sequence);
            // A sequence that fails costs only its lead byte; the next byte is tried afresh.
            if (!character.contains(QChar::ReplacementCharacter) && character.toUtf8() == sequence) {
                text += character;
                i += length;
                continue;
            }
        }
        text += QString::asprintf("\\x%02X", lead);
        ++i;
    }
    return text;
}

bool nameIsNotText(const QString &path)
{
    const QString name = path.mid(path.lastIndexOf('/') + 1);
    if (!name.contains(QLatin1String("\\x")))
        return false;
    // Back to the bytes: the escapes as bytes, the rest as the text it is.
    QByteArray bytes;
    QString text;
    for (int i = 0; i < name.size(); ++i) {
        if (name.at(i) == '\\' && i + 3 < name.size() && name.at(i + 1) == 'x' && isHex(name.at(i + 2)) &&
            isHex(name.at(i + 3))) {
            bytes += QFile::encodeName(text) + char(name.mid(i + 2, 2).toInt(nullptr, 16));
            text.clear();
            i += 3;
        } else {
            text += name.at(i);
        }
    }
    bytes += QFile::encodeName(text);
    // The escape pattern alone is no proof: a file really named \x41.png rebuilds to A.png, which
    // is valid text, and gives false.
    return QFile::encodeName(QFile::decodeName(bytes)) != bytes && fileNameText(bytes) == name;
}
