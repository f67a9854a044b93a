#ifndef KV_TEST_IDREADERFIXTURE_H
#define KV_TEST_IDREADERFIXTURE_H

// The virtual ID-card reader for tests: a card description written into a
// folder and named by KV_VIRTUAL_IDREADER, and the nine texts of a card
// with the list the binding must make of them.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include "idcard/idreaderhooks.h"

namespace idreaderfixture {

// name, sex, nation, birthday, address, number, agency, valid from, valid to
inline QStringList chineseCard()
{
    return {QString::fromUtf8("张伟明"),
            QString::fromUtf8("男"),
            QString::fromUtf8("汉"),
            "19870623",
            QString::fromUtf8("北京市海淀区中关村南大街27号"),
            "11010819870623271X",
            QString::fromUtf8("北京市公安局海淀分局"),
            "20150701",
            "20350701"};
}

inline QStringList emptyCard()
{
    QStringList fields;
    for (int i = 0; i < 9; ++i)
        fields << QString();
    return fields;
}

// 36 two-byte characters: exactly the 72 bytes of the address field.
inline QString fullWidthAddress()
{
    return QString::fromUtf8("广东省深圳市南山区粤海街道科技园南区高新南七道数字技术园二栋十九层一九零一室")
        .left(36);
}

struct Card
{
    int open = 1001;
    int read = 1;
    QStringList fields; // nine texts, or none
    QImage photo;       // none: the read writes no photo
    int delayMs = 0;
};

// Writes card into folder and points the reader at it.
inline void useCard(const QString &folder, const Card &card)
{
    static const char *const keys[] = {"name",   "sex",    "nation",    "birthday", "address",
                                       "number", "agency", "validFrom", "validTo"};
    QDir().mkpath(folder);
    QJsonObject root{{"open", card.open}, {"read", card.read}, {"delayMs", card.delayMs}};
    QJsonObject fields;
    for (int i = 0; i < card.fields.size() && i < 9; ++i)
        fields.insert(keys[i], card.fields.at(i));
    root.insert("fields", fields);
    if (!card.photo.isNull()) {
        card.photo.save(QDir(folder).filePath("card.png"));
        root.insert("photo", "card.png");
    }
    const QString path = QDir(folder).filePath("reader.json");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(QJsonDocument(root).toJson());
    file.close();
    qputenv(kvidreader::hooks::kConfigVariable, QFile::encodeName(path));
}

inline void noReader()
{
    qunsetenv(kvidreader::hooks::kConfigVariable);
}

inline QImage portrait()
{
    QImage image(102, 126, QImage::Format_RGB32);
    image.fill(QColor(240, 240, 240));
    for (int y = 30; y < 100; ++y)
        for (int x = 25; x < 77; ++x)
            image.setPixelColor(x, y, QColor(60, 90, 150));
    return image;
}

} // namespace idreaderfixture

#endif // KV_TEST_IDREADERFIXTURE_H
