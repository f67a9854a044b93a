#include "idcard/idcardapi.h"

#include <vector>

#include <QDebug>
#include <QFile>
#include <QTextCodec>

#include "idcard/idreader.h"
#include "iglobals.h"

namespace {

// Each field ends at its first zero byte, and never past its own width: a
// field that fills its width would otherwise run into the next one.
QString decodeField(const std::vector<unsigned char> &record, int field)
{
    const char *begin = reinterpret_cast<const char *>(record.data()) + kIdReaderFieldOffsets[field];
    const int width = kIdReaderFieldOffsets[field + 1] - kIdReaderFieldOffsets[field];
    const int length = int(qstrnlen(begin, uint(width)));
    // The reader writes GB18030 whatever the system's own code page is.
    static QTextCodec *const codec = QTextCodec::codecForName("GB18030");
    return codec->toUnicode(begin, length);
}

} // namespace

IDCardInfo IDCardApi::IDCard_getInfo()
{
    const int port = InitCommExt();
    if (port < kIdReaderFirstPort || port > kIdReaderLastPort) {
        qDebug().noquote() << QStringLiteral("打开二代身份证设备失败！") << port;
        return IDCardInfo();
    }
    Authenticate();

    const QString folder = getAppDataPath("IDCard/");
    const QString photo = folder + kIdReaderPhotoName;
    // A read may write no photo: the previous card's must not be shown
    // beside this card's data.
    QFile::remove(photo);

    std::vector<unsigned char> record(IDREADER_RECORD_SIZE, 0);
    const int read = ReadBaseFPMsgData(1, folder.toUtf8().constData(), record.data());
    CloseComm();
    if (read != kIdReaderReadOk) {
        qDebug().noquote() << QStringLiteral("读二代证内容失败！") << read;
        return IDCardInfo();
    }

    IDCardInfo info;
    for (int field = 0; field < IdReaderFieldCount; ++field)
        info << decodeField(record, field);
    info << photo;
    return info;
}
