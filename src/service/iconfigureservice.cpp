#include "service/iconfigureservice.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QMutex>
#include <QMutexLocker>
#include <QSettings>

#include "iglobals.h"
#include "service/iboardservice.h"

namespace {

const char kBuildStamp[] = "2026/11/17 14:46:59";

// The board state takes an ink opacity of 0-255 and the pen opacity is a
// percentage of that, so the default must be at most 100 (opaque).
const int kDefaultPencilTransparent = 100;

// A missing key or a value that does not convert gives the key's default, so
// one bad line in a hand-edited file costs only that key.
int readInt(QSettings &s, const QString &key, int def)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return def;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : def;
}

bool readBool(QSettings &s, const QString &key, bool def)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return def;
    if (v.type() == QVariant::Bool)
        return v.toBool();
    const QString text = v.toString().trimmed().toLower();
    if (text == "true" || text == "1")
        return true;
    if (text == "false" || text == "0")
        return false;
    return def;
}

QString readString(QSettings &s, const QString &key, const QString &def)
{
    const QVariant v = s.value(key);
    return v.isValid() ? v.toString() : def;
}

QColor readColor(QSettings &s, const QString &key, const QColor &def)
{
    const QVariant v = s.value(key);
    if (!v.isValid())
        return def;
    // A colour the setter stored as a value converts to its name first.
    const QColor color(v.toString());
    return color.isValid() ? color : def;
}

} // namespace

IConfigureService::IConfigureService() : IService(nullptr)
{
}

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
    g_threePhoto = readBool(s, "common/3photo", false);
    g_takePhotoSound = readBool(s, "common/take_photo_sound", false);
    g_backupPhoto = readInt(s, "common/backup_photo", 0);
    g_photoFormat = readString(s, "format/photo", "jpg");
    g_videoFormat = readString(s, "format/video", "mp4");
    g_dpiValue = readInt(s, "format/dpi_value", 275);
    g_mjpgCompres = readInt(s, "format/mjpg_compres", 100);
    g_photoPath = readString(s, "path/photo", getAppDataPath("photo/"));
    g_videoPath = readString(s, "path/video", getAppDataPath("video/"));
    g_documentPath = readString(s, "path/document", getAppDataPath("document/"));
    if (g_buildVariant == 2)
        g_documentPath = g_photoPath;
    g_pencilColor = readColor(s, "pencil/color", QColor(Qt::red).name());
    g_pencilTransparent = readInt(s, "pencil/transparent", kDefaultPencilTransparent);
    g_pencilThickness = readInt(s, "pencil/thickness", 5);
    g_pencilLineStyle = readInt(s, "pencil/linestyle", 1);
    g_eraseSize = readInt(s, "erase/size", 100);
    {
        const int height = readInt(s, "cameraresolution/height", 0);
        const int width = readInt(s, "cameraresolution/width", 0);
        g_cameraResolution = QSize(width, height);
    }
    g_takePhotoHotkey = readString(s, "hotkey/take_photo", "Space");

    // Configured folders that are gone are created again and written at once.
    if (!QDir(g_photoPath).exists()) {
        QDir().mkpath(g_photoPath);
        setPhotoPath(g_photoPath);
    }
    if (!QDir(g_videoPath).exists()) {
        QDir().mkpath(g_videoPath);
        setVideoPath(g_videoPath);
    }
    if (!QDir(g_documentPath).exists()) {
        QDir().mkpath(g_documentPath);
        setDocumentPath(g_documentPath);
    }

    g_fileName = readString(s, "file/file_name", "img");
    g_fileNum = readInt(s, "file/num", 1);
    g_fileCurrentNum = readInt(s, "file/current_num", 1);
    g_fileNumLength = readInt(s, "file/num_length", 4);
    g_fileNumOffset = readInt(s, "file/num_offset", 1);
    g_createFolderByDate = readBool(s, "file/createfolder_bydate", true);
    g_watermarkEnable = readBool(s, "watermark/enable", false);
    g_watermarkDateEnable = readBool(s, "watermark/date_enable", false);
    g_watermarkContent = readString(s, "watermark/content", "");
    g_watermarkContentPos = readInt(s, "watermark/content_pos", 0);
    g_watermarkContentTransparent = readInt(s, "watermark/content_transparent", 100);
    g_watermarkFontName = readString(s, "watermark/font_name", "Arial");
    g_watermarkFontPoint = readInt(s, "watermark/font_point", 10);
    g_watermarkFontColor = readString(s, "watermark/font_color", "#000000");
    g_scannerColorMode = readInt(s, "scanner/color_mode", 0);
    g_scannerMode = readInt(s, "scanner/mode", 5);
    g_scannerType = readInt(s, "scanner/type", 9);
    g_scannerAutoPreview = readBool(s, "scanner/auto_preview", false);
    g_scannerFillHoles = readBool(s, "scanner/fill_holes", false);
    g_scannerRemoveBlackBorder = readBool(s, "scanner/remove_black_border", false);
    g_scannerTextOrientationCorrection = readBool(s, "scanner/text_orientation_correction", false);
    g_scannerRemoveWhitePage = readBool(s, "scanner/remove_white_page", false);
    g_scannerTrim = readBool(s, "scanner/trim", false);
    g_scannerLeftRightPage = readBool(s, "scanner/left_right_page", true);
    g_scannerIscot = readBool(s, "scanner/iscot", false);
    g_scannerOldBook = readBool(s, "scanner/old_book", false);
    g_scannerCertificatesMerge = readInt(s, "scanner/certificates_merge", 1);
    {
        const int height = readInt(s, "scanner/capture_height", 0);
        const int width = readInt(s, "scanner/capture_width", 0);
        g_scannerCaptureSize = QSize(width, height);
    }
    g_scannerTimerTime = readInt(s, "scanner/timer_time", 5);
    g_scannerSensitivity = readInt(s, "scanner/sensitivity", 9);
    g_ocrLang1 = readString(s, "ocr/lang1", "ChinesePRC");
    g_ocrLang2 = readString(s, "ocr/lang2", "English");
    g_screenRecordingFrameRate = readInt(s, "screenRecording/frameRate", 20);
    {
        const int height = readInt(s, "docscan/capture_height", 0);
        const int width = readInt(s, "docscan/capture_width", 0);
        g_docscanCaptureSize = QSize(width, height);
    }
    g_docscanColorMode = readInt(s, "docscan/color_mode", 9);
    g_docscanMode = readInt(s, "docscan/mode", 4);
    g_docscanType = readInt(s, "docscan/type", 0);
    g_docscanSinglepageAutoHoleFilling = readBool(s, "docscan/singlepage_auto_hole_filling", false);
    g_docscanSinglepageRemoveBlackBorder = readBool(s, "docscan/singlepage_remove_black_border", true);
    g_docscanSinglepagePreviewAfterScanning =
        readBool(s, "docscan/singlepage_preview_after_scanning", false);
    g_docscanBookTrim = readBool(s, "docscan/book_trim", true);
    g_docscanBookFingerCots = readBool(s, "docscan/book_finger_cots", false);
    g_docscanBookAncientBook = readBool(s, "docscan/book_ancient_book", false);
    g_docscanBookRemoveWhitePage = readBool(s, "docscan/book_remove_white_page", true);
    g_docscanCardMergeDirection = readInt(s, "docscan/card_merge_direction", 1);
}

void IConfigureService::writeConfigure()
{
    QSettings s(configurePath(), QSettings::IniFormat);
    s.setValue("lang/langid", g_langId);
    s.setValue("common/take_photo_sound", g_takePhotoSound);
    s.setValue("common/backup_photo", g_backupPhoto);
    s.setValue("format/photo", g_photoFormat);
    s.setValue("format/video", g_videoFormat);
    s.setValue("format/dpi_value", g_dpiValue);
    s.setValue("format/mjpg_compres", g_mjpgCompres);
    s.setValue("path/photo", g_photoPath);
    s.setValue("path/video", g_videoPath);
    s.setValue("path/document", g_documentPath);
    s.setValue("pencil/color", g_pencilColor.name());
    s.setValue("pencil/transparent", g_pencilTransparent);
    s.setValue("pencil/thickness", g_pencilThickness);
    s.setValue("pencil/linestyle", g_pencilLineStyle);
    s.setValue("erase/size", g_eraseSize);
    s.setValue("cameraresolution/width", g_cameraResolution.width());
    s.setValue("cameraresolution/height", g_cameraResolution.height());
    s.setValue("hotkey/take_photo", g_takePhotoHotkey);
    s.setValue("file/file_name", g_fileName);
    s.setValue("file/num", g_fileNum);
    s.setValue("file/current_num", g_fileCurrentNum);
    s.setValue("file/num_length", g_fileNumLength);
    s.setValue("file/num_offset", g_fileNumOffset);
    s.setValue("file/createfolder_bydate", g_createFolderByDate);
    s.setValue("watermark/enable", g_watermarkEnable);
    s.setValue("watermark/date_enable", g_watermarkDateEnable);
    s.setValue("watermark/content", g_watermarkContent);
    s.setValue("watermark/content_pos", g_watermarkContentPos);
    s.setValue("watermark/content_transparent", g_watermarkContentTransparent);
    s.setValue("watermark/font_name", g_watermarkFontName);
    s.setValue("watermark/font_point", g_watermarkFontPoint);
    s.setValue("watermark/font_color", g_watermarkFontColor);
    s.setValue("scanner/color_mode", g_scannerColorMode);
    s.setValue("scanner/mode", g_scannerMode);
    s.setValue("scanner/type", g_scannerType);
    s.setValue("scanner/auto_preview", g_scannerAutoPreview);
    s.setValue("scanner/fill_holes", g_scannerFillHoles);
    s.setValue("scanner/remove_black_border", g_scannerRemoveBlackBorder);
    s.setValue("scanner/text_orientation_correction", g_scannerTextOrientationCorrection);
    s.setValue("scanner/remove_white_page", g_scannerRemoveWhitePage);
    s.setValue("scanner/trim", g_scannerTrim);
    s.setValue("scanner/left_right_page", g_scannerLeftRightPage);
    s.setValue("scanner/iscot", g_scannerIscot);
    s.setValue("scanner/old_book", g_scannerOldBook);
    s.setValue("scanner/certificates_merge", g_scannerCertificatesMerge);
    s.setValue("scanner/capture_width", g_scannerCaptureSize.width());
    s.setValue("scanner/capture_height", g_scannerCaptureSize.height());
    s.setValue("scanner/timer_time", g_scannerTimerTime);
    s.setValue("scanner/sensitivity", g_scannerSensitivity);
    s.setValue("ocr/lang1", g_ocrLang1);
    s.setValue("ocr/lang2", g_ocrLang2);
    s.setValue("screenRecording/frameRate", g_screenRecordingFrameRate);
    s.setValue("docscan/capture_width", g_docscanCaptureSize.width());
    s.setValue("docscan/capture_height", g_docscanCaptureSize.height());
    s.setValue("docscan/color_mode", g_docscanColorMode);
    s.setValue("docscan/mode", g_docscanMode);
    s.setValue("docscan/type", g_docscanType);
    s.setValue("docscan/singlepage_auto_hole_filling", g_docscanSinglepageAutoHoleFilling);
    s.setValue("docscan/singlepage_remove_black_border", g_docscanSinglepageRemoveBlackBorder);
    s.setValue("docscan/singlepage_preview_after_scanning", g_docscanSinglepagePreviewAfterScanning);
    s.setValue("docscan/book_trim", g_docscanBookTrim);
    s.setValue("docscan/book_finger_cots", g_docscanBookFingerCots);
    s.setValue("docscan/book_ancient_book", g_docscanBookAncientBook);
    s.setValue("docscan/book_remove_white_page", g_docscanBookRemoveWhitePage);
    s.setValue("docscan/card_merge_direction", g_docscanCardMergeDirection);
    s.sync();
}

// ---- getters and setters: set the global, hand pen values on, write the key --

QString IConfigureService::getLangId() { return g_langId; }
void IConfigureService::setLangId(const QString &langId)
{
    g_langId = langId;
    setValue("lang/langid", g_langId);
}

QString IConfigureService::getPhotoPath() { return g_photoPath; }
void IConfigureService::setPhotoPath(const QString &path)
{
    g_photoPath = path;
    setValue("path/photo", g_photoPath);
}

QString IConfigureService::getPhotoFormat() { return g_photoFormat; }
void IConfigureService::setPhotoFormat(const QString &format)
{
    g_photoFormat = format;
    setValue("format/photo", g_photoFormat);
}

QString IConfigureService::getVideoPath() { return g_videoPath; }
void IConfigureService::setVideoPath(const QString &path)
{
    g_videoPath = path;
    setValue("path/video", g_videoPath);
}

QString IConfigureService::getVideoFormat() { return g_videoFormat; }
void IConfigureService::setVideoFormat(const QString &format)
{
    g_videoFormat = format;
    setValue("format/video", g_videoFormat);
}

QString IConfigureService::getDocumentPath() { return g_documentPath; }
void IConfigureService::setDocumentPath(const QString &path)
{
    g_documentPath = path;
    setValue("path/document", g_documentPath);
}

QColor IConfigureService::getPencilColor() { return g_pencilColor; }
void IConfigureService::setPencilColor(const QColor &color)
{
    g_pencilColor = color;
    IBoardService::instance()->setPenColor(g_pencilColor);
    setValue("pencil/color", QVariant::fromValue(g_pencilColor));
}

int IConfigureService::getPencilThickness() { return g_pencilThickness; }
void IConfigureService::setPencilThickness(const int &thickness)
{
    g_pencilThickness = thickness;
    IBoardService::instance()->setPenWidth(g_pencilThickness);
    setValue("pencil/thickness", g_pencilThickness);
}

int IConfigureService::getPencilTransparent() { return g_pencilTransparent; }
void IConfigureService::setPencilTransparent(const int &transparent)
{
    g_pencilTransparent = transparent;
    IBoardService::instance()->setPenOpacity(g_pencilTransparent);
    setValue("pencil/transparent", g_pencilTransparent);
}

int IConfigureService::getPencilLineStyle() { return g_pencilLineStyle; }
void IConfigureService::setPencilLineStyle(const int &style)
{
    g_pencilLineStyle = style;
    IBoardService::instance()->setPenStyle(g_pencilLineStyle);
    setValue("pencil/linestyle", g_pencilLineStyle);
}

int IConfigureService::getEraseSize() { return g_eraseSize; }
void IConfigureService::setEraseSize(const int &size)
{
    g_eraseSize = size;
    IBoardService::instance()->setEraserSize(g_eraseSize);
    setValue("erase/size", g_eraseSize);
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
    // The board's logical size follows once the visualizer's board is known;
    // board() stays null until then.
    if (g_currentMode == PageDoccamera) {
        g_cameraResolution = resolution.size;
        setValue("cameraresolution/width", g_cameraResolution.width());
        setValue("cameraresolution/height", g_cameraResolution.height());
    } else if (g_currentMode == PageDocScan) {
        g_docscanCaptureSize = resolution.size;
        setValue("docscan/capture_width", g_docscanCaptureSize.width());
        setValue("docscan/capture_height", g_docscanCaptureSize.height());
    }
}

QSize IConfigureService::getScannerCaptureSize() { return g_scannerCaptureSize; }
void IConfigureService::setScannerCaptureSize(const QSize &size)
{
    g_scannerCaptureSize = size;
    setValue("scanner/capture_width", g_scannerCaptureSize.width());
    setValue("scanner/capture_height", g_scannerCaptureSize.height());
}

int IConfigureService::getScannerColorMode() { return g_scannerColorMode; }
void IConfigureService::setScannerColorMode(const int &mode)
{
    g_scannerColorMode = mode;
    setValue("scanner/color_mode", g_scannerColorMode);
}

int IConfigureService::getScannerMode() { return g_scannerMode; }
void IConfigureService::setScannerMode(const int &mode)
{
    g_scannerMode = mode;
    setValue("scanner/mode", g_scannerMode);
}

int IConfigureService::getScannerType() { return g_scannerType; }
void IConfigureService::setScannerType(const int &type)
{
    g_scannerType = type;
    setValue("scanner/type", g_scannerType);
}

bool IConfigureService::getScannerAutoPreview() { return g_scannerAutoPreview; }
void IConfigureService::setScannerAutoPreview(const bool &on)
{
    g_scannerAutoPreview = on;
    setValue("scanner/auto_preview", g_scannerAutoPreview);
}

bool IConfigureService::getScannerFillHoles() { return g_scannerFillHoles; }
void IConfigureService::setScannerFillHoles(const bool &on)
{
    g_scannerFillHoles = on;
    setValue("scanner/fill_holes", g_scannerFillHoles);
}

bool IConfigureService::getScannerRemoveBlackBorder() { return g_scannerRemoveBlackBorder; }
void IConfigureService::setScannerRemoveBlackBorder(const bool &on)
{
    g_scannerRemoveBlackBorder = on;
    setValue("scanner/remove_black_border", g_scannerRemoveBlackBorder);
}

bool IConfigureService::getScannerTextOrientationCorrection()
{
    return g_scannerTextOrientationCorrection;
}
void IConfigureService::setScannerTextOrientationCorrection(const bool &on)
{
    g_scannerTextOrientationCorrection = on;
    setValue("scanner/text_orientation_correction", g_scannerTextOrientationCorrection);
}

bool IConfigureService::getScannerRemoveWhitePage() { return g_scannerRemoveWhitePage; }
void IConfigureService::setScannerRemoveWhitePage(const bool &on)
{
    g_scannerRemoveWhitePage = on;
    setValue("scanner/remove_white_page", g_scannerRemoveWhitePage);
}

bool IConfigureService::getScannerTrim() { return g_scannerTrim; }
void IConfigureService::setScannerTrim(const bool &on)
{
    g_scannerTrim = on;
    setValue("scanner/trim", g_scannerTrim);
}

bool IConfigureService::getScannerOldBook() { return g_scannerOldBook; }
void IConfigureService::setScannerOldBook(const bool &on)
{
    g_scannerOldBook = on;
    setValue("scanner/old_book", g_scannerOldBook);
}

bool IConfigureService::getScannerLeftRightPage() { return g_scannerLeftRightPage; }
void IConfigureService::setScannerLeftRightPage(const bool &on)
{
    g_scannerLeftRightPage = on;
    setValue("scanner/left_right_page", g_scannerLeftRightPage);
}

bool IConfigureService::getScannerIscot() { return g_scannerIscot; }
void IConfigureService::setScannerIscot(const bool &on)
{
    g_scannerIscot = on;
    setValue("scanner/iscot", g_scannerIscot);
}

bool IConfigureService::getScannerCertificatesMerge() { return g_scannerCertificatesMerge != 0; }
void IConfigureService::setScannerCertificatesMerge(const int &merge)
{
    g_scannerCertificatesMerge = merge;
    setValue("scanner/certificates_merge", g_scannerCertificatesMerge);
}

int IConfigureService::getScannerTimerTime() { return g_scannerTimerTime; }
void IConfigureService::setScannerTimerTime(const int &seconds)
{
    g_scannerTimerTime = seconds;
    setValue("scanner/timer_time", g_scannerTimerTime);
}

int IConfigureService::getScannerSensitivity() { return g_scannerSensitivity; }
void IConfigureService::setScannerSensitivity(const int &sensitivity)
{
    g_scannerSensitivity = sensitivity;
    setValue("scanner/sensitivity", g_scannerSensitivity);
}

void IConfigureService::setFileCurrentNum(const int &number)
{
    g_fileCurrentNum = number;
    setValue("file/current_num", g_fileCurrentNum);
}

void IConfigureService::setTakePhotoHotkey(const QString &hotkey)
{
    g_takePhotoHotkey = hotkey;
    setValue("hotkey/take_photo", g_takePhotoHotkey);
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
        text += QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss");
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

// ---- single keys and the custom log ----------------------------------------

bool IConfigureService::setValue(const QString &key, const QVariant &value)
{
    QSettings s(configurePath(), QSettings::IniFormat);
    s.setValue(key, value);
    return true;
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
