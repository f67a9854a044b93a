// The virtual card reader: its JSON description, the record and the photo.
#include "idcard/virtualreader.h"

#include <cstring>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTextCodec>

#include <opencv2/imgcodecs.hpp>

namespace kvidreader {

namespace {

// In the order of IdReaderField, since loadVirtualCard pairs key and field by index.
const char *const kFieldKeys[IdReaderFieldCount] = {"name",   "sex",    "nation",    "birthday", "address",
                                                    "number", "agency", "validFrom", "validTo"};

// The offset table has one entry more than there are fields, so the last one works too: name is 32
// - 0 = 32 bytes, validTo 3912 - 208 = 3704.
int fieldWidth(int field)
{
    return kIdReaderFieldOffsets[field + 1] - kIdReaderFieldOffsets[field];
}

// text in GB18030, as many whole characters as fit into width bytes.
std::string encodeField(const QString &text, int width)
{
    QTextCodec *codec = QTextCodec::codecForName("GB18030");
    QByteArray out;
    // Goes by code point, not by QChar, so a surrogate pair is encoded as one character. In the 8
    // bytes of sex, four two-byte characters fit and a fifth ends the loop.
    for (const uint codePoint : text.toUcs4()) {
        const QByteArray one = codec->fromUnicode(QString::fromUcs4(&codePoint, 1));
        if (out.size() + one.size() > width)
            break;
        out += one;
    }
    return out.toStdString();
}

} // namespace

// On failure card keeps its old content; on success it is replaced whole, so nothing of an earlier
// card remains.
bool loadVirtualCard(const std::string &path, VirtualCard *card, std::string *reason)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = "cannot open " + path;
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (!doc.isObject()) {
        *reason = path + ": " + error.errorString().toStdString();
        return false;
    }
    const QJsonObject root = doc.object();
    *card = VirtualCard();
    // A missing key or a value that is no integer gives the default.
    card->openAnswer = root.value("open").toInt(kIdReaderFirstPort);
    card->readAnswer = root.value("read").toInt(kIdReaderReadOk);
    card->delayMs = qMax(0, root.value("delayMs").toInt(0));
    const QJsonObject fields = root.value("fields").toObject();
    for (int f = 0; f < IdReaderFieldCount; ++f)
        card->fields[f] = encodeField(fields.value(kFieldKeys[f]).toString(), fieldWidth(f));
    const QString photo = root.value("photo").toString();
    if (!photo.isEmpty())
        card->photo = QFileInfo(file).absoluteDir().absoluteFilePath(photo).toStdString();
    return true;
}

void writeRecord(const VirtualCard &card, unsigned char *record)
{
    for (int f = 0; f < IdReaderFieldCount; ++f) {
        unsigned char *field = record + kIdReaderFieldOffsets[f];
        const std::string &text = card.fields[f];
        std::memset(field, 0, size_t(fieldWidth(f)));
        // Relies on the cut made by encodeField: a longer text would run into the next field, or
        // past the record in the last one.
        std::memcpy(field, text.data(), text.size());
    }
}

bool writePhoto(const VirtualCard &card, const std::string &folder)
{
    if (card.photo.empty())
        return false;
    const cv::Mat picture = cv::imread(card.photo, cv::IMREAD_COLOR);
    if (picture.empty())
        return false;
    std::string target = folder;
    if (!target.empty() && target.back() != '/')
        target += '/';
    // OpenCV picks the file format from the extension, so a PNG source comes out as BMP.
    return cv::imwrite(target + kIdReaderPhotoName, picture);
}

} // namespace kvidreader
