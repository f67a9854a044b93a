#include "service/iconfigureservice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <sys/stat.h>

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSettings>
#include <QSizeF>

#include "iglobals.h"
#include "isettingslock.h"
#include "iscanmodes.h"
#include "service/iboardsettings.h"

namespace {

const char kBuildStamp[] = "2026/11/17 14:46:59";

// The board state takes an ink opacity of 0-255 and the pen opacity is a
// percentage of that, so the default must be at most 100 (opaque).
const int kDefaultPencilTransparent = 100;

// A value is taken only as the settings dialog could have written it: a bool
// as text or bool, a number within its key's range, a text its key accepts.
// Anything else gives the key's default, so one bad line in a hand-edited
// file costs only that key.
QVariant boolOf(const QVariant &v)
{
    if (v.type() == QVariant::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return QVariant();
}

// A text as written; QSettings hands an unquoted text with commas over as
// a list.
QString textOf(const QVariant &v)
{
    return v.type() == QVariant::StringList ? v.toStringList().join(", ") : v.toString();
}

// What a line edit takes at most.
constexpr int kMaxTextLength = 32767;

// An output folder is a full path of names that can exist; one that cannot
// is said in the log with the reason. Whether it takes files is a matter of
// the moment (a drive not mounted yet), looked at after reading.
bool folderName(const QString &folder)
{
    const QString problem = folderNameProblem(folder);
    if (!problem.isEmpty())
        qDebug().noquote() << "configuration: the folder" << folder.left(200)
                           << "cannot take files:" << problem;
    return problem.isEmpty();
}

bool validColour(const QString &text)
{
    return QColor::isValidColor(text);
}

bool singleKey(const QString &text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    return sequence.count() == 1 && sequence[0] != Qt::Key_unknown &&
           sequence.toString(QKeySequence::PortableText) == text;
}

bool nonZero(const QString &text)
{
    return text.toInt() != 0;
}

// ---- the key table -----------------------------------------------------------

enum class KeyType { Bool, Int, Text, Folder, Color, Size };

// Whether a key is read into its global at start, written from it at close,
// or both. A single setter writes its key whatever the use.
enum KeyUse { ReadAtStart = 1, WriteAtClose = 2, ReadAndWrite = ReadAtStart | WriteAtClose };

// One configuration key: its name in the file, its type, its global and its
// default. A Folder's default is a sub-folder of the data folder, worked out
// only when the key is read. A Size spans the two keys <key>width and
// <key>height and defaults to 0 x 0.
struct ConfigKey
{
    const char *key;
    KeyType type;
    void *global; // bool, int, QString (Text and Folder), QColor or QSize
    QVariant def;
    KeyUse use;
    // What a read value must be: an Int (each side of a Size) within
    // [min, max]; a Text matching pattern as a whole, when one is given; and
    // for either, accepted by check, when one is given.
    int min = 0;
    int max = 0;
    const char *pattern = nullptr;
    bool (*check)(const QString &) = nullptr;
};

ConfigKey flagKey(const char *key, bool *global, bool def, KeyUse use = ReadAndWrite)
{
    return {key, KeyType::Bool, global, def, use};
}
ConfigKey intKey(const char *key, int *global, int def, int min, int max,
                 bool (*check)(const QString &) = nullptr)
{
    return {key, KeyType::Int, global, def, ReadAndWrite, min, max, nullptr, check};
}
ConfigKey textKey(const char *key, QString *global, const char *def, const char *pattern = nullptr,
                  KeyUse use = ReadAndWrite, bool (*check)(const QString &) = nullptr)
{
    return {key, KeyType::Text, global, QString(def), use, 0, 0, pattern, check};
}
ConfigKey folderKey(const char *key, QString *global, const char *subFolder)
{
    return {key, KeyType::Folder, global, QString(subFolder), ReadAndWrite};
}
ConfigKey colourKey(const char *key, QColor *global, const QColor &def)
{
    return {key, KeyType::Color, global, def.name(), ReadAndWrite};
}
// Each side from 0 (none chosen yet) to the largest picture a camera gives.
ConfigKey sizeKeys(const char *keyPrefix, QSize *global)
{
    return {keyPrefix, KeyType::Size, global, QVariant(), ReadAndWrite, 0, 32768};
}

// Every key of "application.ini", once. The settings screens add their keys
// as rows here.
const std::vector<ConfigKey> &configKeys()
{
    static const std::vector<ConfigKey> keys = {
        textKey("lang/langid", &g_langId, "", nullptr, WriteAtClose), // read by loadLanguage
        flagKey("common/3photo", &g_threePhoto, false, ReadAtStart),
        flagKey("common/take_photo_sound", &g_takePhotoSound, false),
        intKey("common/backup_photo", &g_backupPhoto, 0, 0, 2),
        textKey("format/photo", &g_photoFormat, "jpg", "png|jpg|tiff|bmp"),
        textKey("format/video", &g_videoFormat, "mp4", "mp4|flv|avi|mov"),
        intKey("format/dpi_value", &g_dpiValue, 275, 1, 999),
        intKey("format/mjpg_compres", &g_mjpgCompres, 100, 1, 100),
        folderKey("path/photo", &g_photoPath, "photo/"),
        folderKey("path/video", &g_videoPath, "video/"),
        folderKey("path/document", &g_documentPath, "document/"),
        colourKey("pencil/color", &g_pencilColor, QColor(Qt::red)),
        // Above 100: a value of the older opacity scale, converted after reading.
        intKey("pencil/transparent", &g_pencilTransparent, kDefaultPencilTransparent, 0,
               std::numeric_limits<int>::max()),
        intKey("pencil/thickness", &g_pencilThickness, 5, 1, 30),
        intKey("pencil/linestyle", &g_pencilLineStyle, 1, 1, 2),
        intKey("erase/size", &g_eraseSize, 100, 20, 200),
        sizeKeys("cameraresolution/", &g_cameraResolution),
        textKey("hotkey/take_photo", &g_takePhotoHotkey, "Space", nullptr, ReadAndWrite, singleKey),
        // A name, never a path: letters and hyphens, as the dialog takes them.
        textKey("file/file_name", &g_fileName, "img", "[a-zA-Z][a-zA-Z-]{0,4}"),
        intKey("file/num", &g_fileNum, 1, 1, 99999),
        // Far from the ends of int, so the counter never wraps.
        intKey("file/current_num", &g_fileCurrentNum, 1, -999999999, 999999999),
        intKey("file/num_length", &g_fileNumLength, 4, 1, 6),
        intKey("file/num_offset", &g_fileNumOffset, 1, -99, 99, nonZero),
        flagKey("file/createfolder_bydate", &g_createFolderByDate, true),
        flagKey("watermark/enable", &g_watermarkEnable, false),
        flagKey("watermark/date_enable", &g_watermarkDateEnable, false),
        textKey("watermark/content", &g_watermarkContent, ""),
        intKey("watermark/content_pos", &g_watermarkContentPos, 0, 0, 4),
        intKey("watermark/content_transparent", &g_watermarkContentTransparent, 100, 0, 100),
        textKey("watermark/font_name", &g_watermarkFontName, "Arial", ".+"),
        intKey("watermark/font_point", &g_watermarkFontPoint, 10, 10, 60),
        textKey("watermark/font_color", &g_watermarkFontColor, "#000000", nullptr, ReadAndWrite, validColour),
        intKey("scanner/color_mode", &g_scannerColorMode, 0, ColorModeColor, ColorModeGrey),
        intKey("scanner/mode", &g_scannerMode, 5, ScannerModeDocument, ScannerModeOriginal),
        intKey("scanner/type", &g_scannerType, 9, ScannerTypeManual, ScannerTypeContinuous),
        flagKey("scanner/auto_preview", &g_scannerAutoPreview, false),
        flagKey("scanner/fill_holes", &g_scannerFillHoles, false),
        flagKey("scanner/remove_black_border", &g_scannerRemoveBlackBorder, false),
        flagKey("scanner/text_orientation_correction", &g_scannerTextOrientationCorrection, false),
        flagKey("scanner/remove_white_page", &g_scannerRemoveWhitePage, false),
        flagKey("scanner/trim", &g_scannerTrim, false),
        flagKey("scanner/left_right_page", &g_scannerLeftRightPage, true),
        flagKey("scanner/iscot", &g_scannerIscot, false),
        flagKey("scanner/old_book", &g_scannerOldBook, false),
        intKey("scanner/certificates_merge", &g_scannerCertificatesMerge, 1, 0, 2),
        sizeKeys("scanner/capture_", &g_scannerCaptureSize),
        intKey("scanner/timer_time", &g_scannerTimerTime, 5, 1, 3600),
        intKey("scanner/sensitivity", &g_scannerSensitivity, 9, 1, 100),
        textKey("ocr/lang1", &g_ocrLang1, "ChinesePRC", "[A-Za-z]{1,40}"),
        textKey("ocr/lang2", &g_ocrLang2, "English", "[A-Za-z]{1,40}"),
        intKey("screenRecording/frameRate", &g_screenRecordingFrameRate, 20, 1, 60),
        sizeKeys("docscan/capture_", &g_docscanCaptureSize),
        intKey("docscan/color_mode", &g_docscanColorMode, 9, ScannerTypeManual, ScannerTypeContinuous),
        intKey("docscan/mode", &g_docscanMode, 4, ScannerModeDocument, ScannerModeCodeScan),
        intKey("docscan/type", &g_docscanType, 0, ColorModeColor, ColorModeGrey),
        flagKey("docscan/singlepage_auto_hole_filling", &g_docscanSinglepageAutoHoleFilling, false),
        flagKey("docscan/singlepage_remove_black_border", &g_docscanSinglepageRemoveBlackBorder, true),
        flagKey("docscan/singlepage_preview_after_scanning", &g_docscanSinglepagePreviewAfterScanning, false),
        flagKey("docscan/book_trim", &g_docscanBookTrim, true),
        flagKey("docscan/book_finger_cots", &g_docscanBookFingerCots, false),
        flagKey("docscan/book_ancient_book", &g_docscanBookAncientBook, false),
        flagKey("docscan/book_remove_white_page", &g_docscanBookRemoveWhitePage, true),
        intKey("docscan/card_merge_direction", &g_docscanCardMergeDirection, 1, 1, 2),
        // The service issues key and secret to whoever deploys the program:
        // nothing is built in, and without them no picture is sent. The
        // addresses are checked where they are used, which refuses and says
        // so: no setting names them.
        textKey("translate/url", &g_translateUrl, "https://openapi.youdao.com/ocrtransapi"),
        textKey("translate/app_key", &g_translateAppKey, ""),
        textKey("translate/app_secret", &g_translateAppSecret, ""),
        // The update store: addresses default to a reserved domain that never
        // resolves; the credentials have no default. Only ever read.
        textKey("OTA/FirmwareUrl", &g_otaFirmwareUrl, "https://kestavon-firmware.oss-regional.store.invalid/",
                nullptr, ReadAtStart),
        textKey("OTA/FirmwareAccelerateUrl", &g_otaFirmwareAccelerateUrl,
                "https://kestavon-firmware.oss-accelerate.store.invalid/", nullptr, ReadAtStart),
        textKey("OTA/SoftwareUrl", &g_otaSoftwareUrl, "https://kestavon-software.oss-regional.store.invalid/",
                nullptr, ReadAtStart),
        textKey("OTA/SoftwareAccelerateUrl", &g_otaSoftwareAccelerateUrl,
                "https://kestavon-software.oss-accelerate.store.invalid/", nullptr, ReadAtStart),
        textKey("OTA/AccessKeyId", &g_otaAccessKeyId, "", nullptr, ReadAtStart),
        textKey("OTA/AccessKeySecret", &g_otaAccessKeySecret, "", nullptr, ReadAtStart),
    };
    return keys;
}

const ConfigKey &keyOf(const void *global)
{
    for (const ConfigKey &k : configKeys()) {
        if (k.global == global)
            return k;
    }
    qFatal("configuration: a global without a key");
}

// The value v as key k takes it, or an invalid QVariant when the settings
// dialog could not have written it.
QVariant accepted(const ConfigKey &k, const QVariant &v)
{
    switch (k.type) {
    case KeyType::Bool:
        return boolOf(v);
    case KeyType::Int:
    case KeyType::Size: {
        bool ok = false;
        const int i = textOf(v).trimmed().toInt(&ok);
        if (!ok || i < k.min || i > k.max || (k.check && !k.check(QString::number(i))))
            return QVariant();
        return i;
    }
    case KeyType::Text: {
        const QString text = textOf(v);
        if (text.size() > kMaxTextLength ||
            (k.pattern &&
             !QRegularExpression(QRegularExpression::anchoredPattern(QString::fromLatin1(k.pattern)))
                  .match(text)
                  .hasMatch()) ||
            (k.check && !k.check(text)))
            return QVariant();
        return text;
    }
    case KeyType::Folder: {
        const QString folder = textOf(v);
        return folderName(folder) ? QVariant(folder) : QVariant();
    }
    case KeyType::Color: {
        // A colour the setter stored as a value converts to its name first.
        const QColor colour(v.toString());
        return colour.isValid() ? QVariant(colour) : QVariant();
    }
    }
    return QVariant();
}

// The configured folders that could not take files at this start, with the
// default that stands in for each until the user chooses another.
std::vector<IConfigureService::FolderStandIn> &standIns()
{
    static std::vector<IConfigureService::FolderStandIn> list;
    return list;
}

const IConfigureService::FolderStandIn *standInOf(const void *global)
{
    for (const IConfigureService::FolderStandIn &standIn : standIns()) {
        if (standIn.global == global)
            return &standIn;
    }
    return nullptr;
}

// A configured folder that takes no file now (a drive or share not mounted
// yet) gives way to the default for this run only: the setting stays, and
// the next start tries it again. A missing folder is made again only where
// its parent is, never with the parents of a drive that is away.
void standInWhenAway(const ConfigKey &k)
{
    QString &folder = *static_cast<QString *>(k.global);
    const QString fallback = getAppDataPath(k.def.toString());
    if (folder == fallback)
        return;
    const QFileInfo place(QDir::cleanPath(folder));
    QString problem;
    if (!place.exists() && !QFileInfo::exists(place.absolutePath()))
        problem = QString::fromLocal8Bit(std::strerror(ENOENT));
    else
        problem = folderWriteProblem(folder);
    if (problem.isEmpty() && !place.exists() &&
        ::mkdir(QFile::encodeName(place.absoluteFilePath()).constData(), 0777) != 0)
        problem = QString::fromLocal8Bit(std::strerror(errno));
    if (problem.isEmpty())
        return;
    qDebug().noquote() << "configuration: the folder" << folder.left(200)
                       << "cannot take files now:" << problem << "- using" << fallback << "for this run";
    standIns().push_back({k.global, folder, problem, fallback});
    folder = fallback;
}

// key's value in the file when k takes it, else def, said once in the log.
QVariant readChecked(QSettings &s, const ConfigKey &k, const QString &key, const QVariant &def)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return def;
    const QVariant value = accepted(k, v);
    if (value.isValid())
        return value;
    qDebug().noquote() << "configuration:" << key << "=" << textOf(v).left(80)
                       << "is not a value the settings allow; using" << def.toString();
    return def;
}

void readKey(QSettings &s, const ConfigKey &k)
{
    const QString key = QString::fromLatin1(k.key);
    switch (k.type) {
    case KeyType::Bool:
        *static_cast<bool *>(k.global) = readChecked(s, k, key, k.def.toBool()).toBool();
        break;
    case KeyType::Int:
        *static_cast<int *>(k.global) = readChecked(s, k, key, k.def.toInt()).toInt();
        break;
    case KeyType::Text:
        *static_cast<QString *>(k.global) = readChecked(s, k, key, k.def.toString()).toString();
        break;
    case KeyType::Folder:
        *static_cast<QString *>(k.global) =
            readChecked(s, k, key, getAppDataPath(k.def.toString())).toString();
        break;
    case KeyType::Color:
        *static_cast<QColor *>(k.global) = readChecked(s, k, key, QColor(k.def.toString())).value<QColor>();
        break;
    case KeyType::Size: {
        const int height = readChecked(s, k, key + "height", 0).toInt();
        const int width = readChecked(s, k, key + "width", 0).toInt();
        *static_cast<QSize *>(k.global) = QSize(width, height);
        break;
    }
    }
}

// The key's values as stored: one pair, or two for a size. At close a colour
// is stored by name; a single setter stores it as a value.
QList<QPair<QString, QVariant>> storedValues(const ConfigKey &k, bool single)
{
    const QString key = QString::fromLatin1(k.key);
    switch (k.type) {
    case KeyType::Bool:
        return {{key, *static_cast<const bool *>(k.global)}};
    case KeyType::Int:
        return {{key, *static_cast<const int *>(k.global)}};
    case KeyType::Text:
    case KeyType::Folder:
        return {{key, *static_cast<const QString *>(k.global)}};
    case KeyType::Color: {
        const QColor &color = *static_cast<const QColor *>(k.global);
        return {{key, single ? QVariant::fromValue(color) : QVariant(color.name())}};
    }
    case KeyType::Size: {
        const QSize &size = *static_cast<const QSize *>(k.global);
        return {{key + "width", size.width()}, {key + "height", size.height()}};
    }
    }
    return {};
}

// storedValues under the settings lock: the processing thread moves the
// counter while the GUI thread stores it.
QList<QPair<QString, QVariant>> lockedValues(const ConfigKey &k, bool single)
{
    std::lock_guard<std::mutex> lock(g_settingsLock);
    return storedValues(k, single);
}

} // namespace

IConfigureService::IConfigureService() : IService(nullptr) {}

IConfigureService *IConfigureService::instance()
{
    static IConfigureService service;
    return &service;
}

QString IConfigureService::configurePath()
{
    return getAppDataPath("ini/") + "application.ini";
}

void IConfigureService::readConfigure()
{
    InitGlobalVariable();

    const QString date = QString(kBuildStamp).section(' ', 0, 0).replace('/', '.');
    g_version = QString("V%1.%2.%3_%4").arg(2).arg(1).arg(87391).arg(date);
    qDebug() << "current software version: " << g_version;

    QSettings s(configurePath(), QSettings::IniFormat);
    standIns().clear();
    for (const ConfigKey &k : configKeys()) {
        if (k.use & ReadAtStart)
            readKey(s, k);
        if (k.type == KeyType::Folder)
            standInWhenAway(k);
    }
    if (g_buildVariant == 2) {
        // The document setting follows the photo setting, standing in with it.
        g_documentPath = g_photoPath;
        auto &list = standIns();
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [](const FolderStandIn &standIn) { return standIn.global == &g_documentPath; }),
            list.end());
        if (const FolderStandIn *photo = standInOf(&g_photoPath)) {
            FolderStandIn document = *photo;
            document.global = &g_documentPath;
            list.push_back(document);
        }
    }
    // The pen's transparency is a percentage. A stored value above 100 is an
    // opacity of the older scale (0-255, default 200): converted once and
    // written back.
    if (g_pencilTransparent > 100) {
        g_pencilTransparent = qMin(g_pencilTransparent, 255) * 100 / 255;
        storeKey(&g_pencilTransparent);
    }
}

void IConfigureService::writeConfigure()
{
    QSettings s(configurePath(), QSettings::IniFormat);
    for (const ConfigKey &k : configKeys()) {
        if (!(k.use & WriteAtClose))
            continue;
        // A folder standing in for one that is away keeps the user's setting.
        const FolderStandIn *standIn = standInOf(k.global);
        for (const auto &stored : lockedValues(k, false))
            s.setValue(stored.first, standIn ? QVariant(standIn->configured) : stored.second);
    }
    s.sync();
}

QList<IConfigureService::FolderStandIn> IConfigureService::folderStandIns() const
{
    return QList<FolderStandIn>(standIns().begin(), standIns().end());
}

void IConfigureService::storeKey(const void *global)
{
    // A value set now is the user's own: no folder stands in for it any more.
    auto &list = standIns();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [global](const FolderStandIn &standIn) { return standIn.global == global; }),
               list.end());
    for (const auto &stored : lockedValues(keyOf(global), true))
        setValue(stored.first, stored.second);
}

// ---- getters and setters: set the global, hand pen values on, write the key --

QString IConfigureService::getLangId()
{
    return g_langId;
}
void IConfigureService::setLangId(const QString &langId)
{
    g_langId = langId;
    storeKey(&g_langId);
}

QString IConfigureService::getPhotoPath()
{
    return g_photoPath;
}
void IConfigureService::setPhotoPath(const QString &path)
{
    setLockedSetting(g_photoPath, path);
    storeKey(&g_photoPath);
}

QString IConfigureService::getPhotoFormat()
{
    return g_photoFormat;
}
void IConfigureService::setPhotoFormat(const QString &format)
{
    g_photoFormat = format;
    storeKey(&g_photoFormat);
}

QString IConfigureService::getVideoPath()
{
    return g_videoPath;
}
void IConfigureService::setVideoPath(const QString &path)
{
    setLockedSetting(g_videoPath, path);
    storeKey(&g_videoPath);
}

QString IConfigureService::getVideoFormat()
{
    return g_videoFormat;
}
void IConfigureService::setVideoFormat(const QString &format)
{
    g_videoFormat = format;
    storeKey(&g_videoFormat);
}

QString IConfigureService::getDocumentPath()
{
    return g_documentPath;
}
void IConfigureService::setDocumentPath(const QString &path)
{
    setLockedSetting(g_documentPath, path);
    storeKey(&g_documentPath);
}

QColor IConfigureService::getPencilColor()
{
    return g_pencilColor;
}
void IConfigureService::setPencilColor(const QColor &color)
{
    g_pencilColor = color;
    if (IBoardSettings *board = IBoardSettings::current())
        board->setPenColor(g_pencilColor);
    storeKey(&g_pencilColor);
}

int IConfigureService::getPencilThickness()
{
    return g_pencilThickness;
}
void IConfigureService::setPencilThickness(const int &thickness)
{
    g_pencilThickness = thickness;
    if (IBoardSettings *board = IBoardSettings::current())
        board->setPenWidth(g_pencilThickness);
    storeKey(&g_pencilThickness);
}

int IConfigureService::getPencilTransparent()
{
    return g_pencilTransparent;
}
void IConfigureService::setPencilTransparent(const int &transparent)
{
    g_pencilTransparent = transparent;
    if (IBoardSettings *board = IBoardSettings::current())
        board->setPenOpacity(g_pencilTransparent);
    storeKey(&g_pencilTransparent);
}

int IConfigureService::getPencilLineStyle()
{
    return g_pencilLineStyle;
}
void IConfigureService::setPencilLineStyle(const int &style)
{
    g_pencilLineStyle = style;
    if (IBoardSettings *board = IBoardSettings::current())
        board->setPenStyle(g_pencilLineStyle);
    storeKey(&g_pencilLineStyle);
}

int IConfigureService::getEraseSize()
{
    return g_eraseSize;
}
void IConfigureService::setEraseSize(const int &size)
{
    g_eraseSize = size;
    if (IBoardSettings *board = IBoardSettings::current())
        board->setEraserSize(g_eraseSize);
    storeKey(&g_eraseSize);
}

CameraResolution IConfigureService::getCurrentResolution()
{
    QMutexLocker lock(&g_currentResolutionLock);
    return g_currentResolution;
}

void IConfigureService::setCurrentResolution(const CameraResolution &resolution)
{
    {
        QMutexLocker lock(&g_currentResolutionLock);
        g_currentResolution = resolution;
    }
    if (IBoardSettings *board = IBoardSettings::current())
        board->setLogicalSize(QSizeF(resolution.size));
    if (g_currentMode == PageDoccamera) {
        g_cameraResolution = resolution.size;
        storeKey(&g_cameraResolution);
    } else if (g_currentMode == PageDocScan) {
        g_docscanCaptureSize = resolution.size;
        storeKey(&g_docscanCaptureSize);
    }
}

QSize IConfigureService::getScannerCaptureSize()
{
    return g_scannerCaptureSize;
}
void IConfigureService::setScannerCaptureSize(const QSize &size)
{
    g_scannerCaptureSize = size;
    storeKey(&g_scannerCaptureSize);
}

int IConfigureService::getScannerColorMode()
{
    return g_scannerColorMode;
}
void IConfigureService::setScannerColorMode(const int &mode)
{
    g_scannerColorMode = mode;
    storeKey(&g_scannerColorMode);
}

int IConfigureService::getScannerMode()
{
    return g_scannerMode;
}
void IConfigureService::setScannerMode(const int &mode)
{
    setLockedSetting(g_scannerMode, mode);
    storeKey(&g_scannerMode);
}

int IConfigureService::getScannerType()
{
    return g_scannerType;
}
void IConfigureService::setScannerType(const int &type)
{
    g_scannerType = type;
    storeKey(&g_scannerType);
}

bool IConfigureService::getScannerAutoPreview()
{
    return g_scannerAutoPreview;
}
void IConfigureService::setScannerAutoPreview(const bool &on)
{
    setLockedSetting(g_scannerAutoPreview, on);
    storeKey(&g_scannerAutoPreview);
}

bool IConfigureService::getScannerFillHoles()
{
    return g_scannerFillHoles;
}
void IConfigureService::setScannerFillHoles(const bool &on)
{
    setLockedSetting(g_scannerFillHoles, on);
    storeKey(&g_scannerFillHoles);
}

bool IConfigureService::getScannerRemoveBlackBorder()
{
    return g_scannerRemoveBlackBorder;
}
void IConfigureService::setScannerRemoveBlackBorder(const bool &on)
{
    setLockedSetting(g_scannerRemoveBlackBorder, on);
    storeKey(&g_scannerRemoveBlackBorder);
}

bool IConfigureService::getScannerTextOrientationCorrection()
{
    return g_scannerTextOrientationCorrection;
}
void IConfigureService::setScannerTextOrientationCorrection(const bool &on)
{
    g_scannerTextOrientationCorrection = on;
    storeKey(&g_scannerTextOrientationCorrection);
}

bool IConfigureService::getScannerRemoveWhitePage()
{
    return g_scannerRemoveWhitePage;
}
void IConfigureService::setScannerRemoveWhitePage(const bool &on)
{
    g_scannerRemoveWhitePage = on;
    storeKey(&g_scannerRemoveWhitePage);
}

bool IConfigureService::getScannerTrim()
{
    return g_scannerTrim;
}
void IConfigureService::setScannerTrim(const bool &on)
{
    g_scannerTrim = on;
    storeKey(&g_scannerTrim);
}

bool IConfigureService::getScannerOldBook()
{
    return g_scannerOldBook;
}
void IConfigureService::setScannerOldBook(const bool &on)
{
    g_scannerOldBook = on;
    storeKey(&g_scannerOldBook);
}

bool IConfigureService::getScannerLeftRightPage()
{
    return g_scannerLeftRightPage;
}
void IConfigureService::setScannerLeftRightPage(const bool &on)
{
    g_scannerLeftRightPage = on;
    storeKey(&g_scannerLeftRightPage);
}

bool IConfigureService::getScannerIscot()
{
    return g_scannerIscot;
}
void IConfigureService::setScannerIscot(const bool &on)
{
    g_scannerIscot = on;
    storeKey(&g_scannerIscot);
}

int IConfigureService::getScannerCertificatesMerge()
{
    return g_scannerCertificatesMerge;
}
void IConfigureService::setScannerCertificatesMerge(const int &merge)
{
    setLockedSetting(g_scannerCertificatesMerge, merge);
    storeKey(&g_scannerCertificatesMerge);
}

int IConfigureService::getScannerTimerTime()
{
    return g_scannerTimerTime;
}
void IConfigureService::setScannerTimerTime(const int &seconds)
{
    g_scannerTimerTime = seconds;
    storeKey(&g_scannerTimerTime);
}

int IConfigureService::getScannerSensitivity()
{
    return g_scannerSensitivity;
}
void IConfigureService::setScannerSensitivity(const int &sensitivity)
{
    g_scannerSensitivity = sensitivity;
    storeKey(&g_scannerSensitivity);
}

QString IConfigureService::getTranslateUrl()
{
    return g_translateUrl;
}
QString IConfigureService::getTranslateAppKey()
{
    return g_translateAppKey;
}
QString IConfigureService::getTranslateAppSecret()
{
    return g_translateAppSecret;
}

void IConfigureService::setFileCurrentNum(const int &number)
{
    setLockedSetting(g_fileCurrentNum, number);
    storeKey(&g_fileCurrentNum);
}

void IConfigureService::setFileNaming(const QString &prefix, int start, int length, int increment)
{
    QList<const void *> keys{&g_fileName, &g_fileNumLength, &g_fileNum, &g_fileNumOffset};
    {
        // A capture meanwhile is named by the old rules or the new ones, never a mix.
        std::lock_guard<std::mutex> lock(g_settingsLock);
        g_fileName = prefix;
        if (start != g_fileNum) {
            g_fileNum = start;
            g_fileCurrentNum = start;
            keys << &g_fileCurrentNum;
        }
        g_fileNumLength = length;
        g_fileNumOffset = increment;
    }
    // One write, so the file never holds a restarted counter with old rules.
    writeKeys(keys);
}

void IConfigureService::setTakePhotoHotkey(const QString &hotkey)
{
    g_takePhotoHotkey = hotkey;
    storeKey(&g_takePhotoHotkey);
}

void IConfigureService::writeKeys(const QList<const void *> &globals)
{
    QSettings s(configurePath(), QSettings::IniFormat);
    for (const void *global : globals) {
        for (const auto &stored : lockedValues(keyOf(global), true))
            s.setValue(stored.first, stored.second);
    }
    s.sync();
}

// ---- watermark -------------------------------------------------------------

QString IConfigureService::getWatermarkText(QFont &font, QColor &color, int &position)
{
    if (!g_watermarkEnable)
        return QString();
    if (!m_watermarkText.isEmpty()) {
        font = m_watermarkFont;
        color = m_watermarkColor;
        position = m_watermarkPosition;
        return m_watermarkText;
    }
    QString text = g_watermarkContent;
    if (g_watermarkDateEnable) {
        if (!text.isEmpty())
            text += " ";
        const QDateTime now = m_watermarkClock ? m_watermarkClock() : QDateTime::currentDateTime();
        text += now.toString("yyyy-MM-dd hh:mm:ss");
    }
    font = QFont(g_watermarkFontName, g_watermarkFontPoint);
    font.setItalic(false);
    color = QColor(g_watermarkFontColor);
    color.setAlphaF(g_watermarkContentTransparent / 100.0);
    position = g_watermarkContentPos;
    return text;
}

void IConfigureService::updateWatermark(const bool &store)
{
    if (store)
        m_watermarkText = getWatermarkText(m_watermarkFont, m_watermarkColor, m_watermarkPosition);
    else
        m_watermarkText.clear();
}

void IConfigureService::setWatermarkClock(std::function<QDateTime()> clock)
{
    m_watermarkClock = std::move(clock);
}

// ---- single keys and the custom log ----------------------------------------

bool IConfigureService::setValue(const QString &key, const QVariant &value)
{
    storeValue(key, value);
    return true;
}

bool IConfigureService::storeValue(const QString &key, const QVariant &value)
{
    QSettings s(configurePath(), QSettings::IniFormat);
    s.setValue(key, value);
    s.sync();
    return s.status() == QSettings::NoError;
}

QVariant IConfigureService::value(const QString &key)
{
    QSettings s(configurePath(), QSettings::IniFormat);
    return s.value(key, QVariant(QString("null")));
}

void IConfigureService::writeLog(const QString &text)
{
    qDebug() << "custom log info: " << text;

    static QMutex mutex;
    QMutexLocker lock(&mutex);
    appendDailyLogRecord(
        "other/",
        QString("%1 %2").arg(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss zzz"), text));
}
