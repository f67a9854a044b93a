#include "iglobals.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocale>
#include <QMap>
#include <QMutexLocker>
#include <QProgressBar>
#include <QScreen>
#include <QStandardPaths>
#include <QTextStream>
#include <QSettings>
#include <QTranslator>
#include <QUrl>

#include "camera/iresult.h"
#include "iimagetansformthread.h"
#include "service/iconfigureservice.h"

int g_buildVariant = 0;
std::atomic<int> g_currentMode{0};
double g_scaleX = 0.0;
double g_scale = 0.0;
double g_scaleY = 0.0;

QString g_appTitle;
QString g_version;
QString g_logoFile;
QString g_websiteUrl;
QList<QPair<QString, QString>> g_languageList;
QString g_langId;

std::atomic<bool> g_dialogOpen{false};
bool g_stillCaptureMode = false;
bool g_inkFadeOut = false;

ICameraInfo g_cameraInfo;
int &g_cameraMachineType = g_cameraInfo.model.type;
bool &g_laserAvailable = g_cameraInfo.model.laserLines;
CameraResolution &g_currentResolution = g_cameraInfo.resolution;
QMutex g_currentResolutionLock;

bool g_documentScan = false;
int g_documentScanType = 0;
bool g_documentScanPair = false;
QString g_documentScanPath;

bool g_threePhoto = false;
bool g_takePhotoSound = false;
int g_backupPhoto = 0;
QString g_photoFormat;
QString g_videoFormat;
int g_dpiValue = 0;
int g_mjpgCompres = 0;
QString g_photoPath;
QString g_videoPath;
QString g_documentPath;
QColor g_pencilColor;
int g_pencilTransparent = 0;
int g_pencilThickness = 0;
int g_pencilLineStyle = 0;
int g_eraseSize = 0;
QSize g_cameraResolution;
QString g_takePhotoHotkey;
QString g_fileName;
int g_fileNum = 0;
int g_fileCurrentNum = 0;
int g_fileNumLength = 0;
int g_fileNumOffset = 0;
bool g_createFolderByDate = false;
bool g_watermarkEnable = false;
bool g_watermarkDateEnable = false;
QString g_watermarkContent;
int g_watermarkContentPos = 0;
int g_watermarkContentTransparent = 0;
QString g_watermarkFontName;
int g_watermarkFontPoint = 0;
QString g_watermarkFontColor;
int g_scannerColorMode = 0;
int g_scannerMode = 0;
int g_scannerType = 0;
bool g_scannerAutoPreview = false;
bool g_scannerFillHoles = false;
bool g_scannerRemoveBlackBorder = false;
bool g_scannerTextOrientationCorrection = false;
bool g_scannerRemoveWhitePage = false;
bool g_scannerTrim = false;
bool g_scannerLeftRightPage = false;
bool g_scannerIscot = false;
bool g_scannerOldBook = false;
int g_scannerCertificatesMerge = 0;
QSize g_scannerCaptureSize;
int g_scannerTimerTime = 0;
int g_scannerSensitivity = 0;
QString g_ocrLang1;
QString g_ocrLang2;
int g_screenRecordingFrameRate = 0;
QSize g_docscanCaptureSize;
int g_docscanColorMode = 0;
int g_docscanMode = 0;
int g_docscanType = 0;
bool g_docscanSinglepageAutoHoleFilling = false;
bool g_docscanSinglepageRemoveBlackBorder = false;
bool g_docscanSinglepagePreviewAfterScanning = false;
bool g_docscanBookTrim = false;
bool g_docscanBookFingerCots = false;
bool g_docscanBookAncientBook = false;
bool g_docscanBookRemoveWhitePage = false;
int g_docscanCardMergeDirection = 0;

void InitGlobalVariable()
{
    g_logoFile = "logo.png";
    g_websiteUrl = "https://www.kestavon.com";
    {
        QMutexLocker lock(&g_currentResolutionLock);
        g_currentResolution.size = QSize(1600, 1200);
    }
    g_currentMode = 0;
    g_dialogOpen = false;
    g_buildVariant = 8;
    g_appTitle = QCoreApplication::translate("IGlobals", "Kestavon Scanner Pro");
    qDebug() << "app: " << g_buildVariant << g_appTitle;

    qRegisterMetaType<IResult>("IResult");
    qRegisterMetaType<IColorMode>("IColorMode");
    qRegisterMetaType<IScannerMode>("IScannerMode");
    qRegisterMetaType<IScannerType>("IScannerType");
    qRegisterMetaType<ICameraInfo>("ICameraInfo");

    g_languageList.clear();
    g_languageList.append(qMakePair(QString("2052"), QString::fromUtf8("简体中文")));
    g_languageList.append(qMakePair(QString("1028"), QString::fromUtf8("繁体中文")));
    g_languageList.append(qMakePair(QString("1033"), QString::fromUtf8("English")));
    g_languageList.append(qMakePair(QString("1034"), QString::fromUtf8("Español")));
    g_languageList.append(qMakePair(QString("1036"), QString::fromUtf8("Français\u200b")));
    g_languageList.append(qMakePair(QString("1040"), QString::fromUtf8("Italiano")));
    g_languageList.append(qMakePair(QString("1041"), QString::fromUtf8("日本語\u200b")));
    g_languageList.append(qMakePair(QString("1049"), QString::fromUtf8("Русский")));
}

// ---- log -------------------------------------------------------------------

void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (type == QtWarningMsg)
        return;

    static QMutex mutex;
    QMutexLocker lock(&mutex);

    QString level;
    switch (type) {
    case QtDebugMsg: level = "Debug:"; break;
    case QtCriticalMsg: level = "Critical:"; break;
    case QtFatalMsg: level = "Fatal:"; break;
    default: break;
    }
    // A message without context (line 0) leaves every place empty.
    const QString where = QString("File:(%1) Line:(%2) Function(%3)")
                              .arg(QString::fromUtf8(context.file ? context.file : ""),
                                   context.line > 0 ? QString::number(context.line) : QString(),
                                   QString::fromUtf8(context.function ? context.function : ""));
    const QString time =
        QString("(%1)").arg(QDateTime::currentDateTime().toString("yyyy-MM-dd hh:mm:ss zzz"));
    appendDailyLogRecord("log/", QString("%1 %2 %3    %4").arg(time, level, msg, where));
}

void appendDailyLogRecord(const QString &subFolder, const QString &record)
{
    // Opened and closed per record, so a record is on disk before a crash.
    QFile file(getAppDataPath(subFolder) +
               QString("/log_%1.txt").arg(QDateTime::currentDateTime().toString("yyyyMMdd")));
    file.open(QIODevice::WriteOnly | QIODevice::Append);
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    stream << record << "\r\n";
    stream.flush();
    file.close();
}

// ---- languages -------------------------------------------------------------

QString getLocaleToLangID(const QLocale &locale)
{
    static const QMap<QLocale::Language, QString> table = {
        {QLocale::Chinese, "2052"},    {QLocale::English, "1033"},    {QLocale::Japanese, "1041"},
        {QLocale::Korean, "1042"},     {QLocale::Vietnamese, "1066"}, {QLocale::German, "1031"},
        {QLocale::French, "1036"},     {QLocale::Spanish, "1034"},    {QLocale::Italian, "1040"},
        {QLocale::Portuguese, "2070"}, {QLocale::Russian, "1049"},    {QLocale::Arabic, "1025"},
        {QLocale::Hindi, "1081"},      {QLocale::Turkish, "1055"},    {QLocale::Dutch, "1043"},
        {QLocale::Swedish, "1053"},    {QLocale::Danish, "1030"},     {QLocale::Finnish, "1035"},
        {QLocale::NorwegianBokmal, "1044"}, {QLocale::Polish, "1045"}, {QLocale::Czech, "1029"},
        {QLocale::Hungarian, "1038"},  {QLocale::Greek, "1032"},      {QLocale::Hebrew, "1037"},
        {QLocale::Thai, "1054"},       {QLocale::Ukrainian, "1058"},  {QLocale::Romanian, "1048"},
        {QLocale::Slovak, "1051"},     {QLocale::Croatian, "1050"},   {QLocale::Serbian, "10266"},
        {QLocale::Bulgarian, "1026"},  {QLocale::Lithuanian, "1063"}, {QLocale::Latvian, "1062"},
        {QLocale::Estonian, "1061"},   {QLocale::Slovenian, "1060"},  {QLocale::Catalan, "1027"}};
    const QString id = table.value(locale.language(), "1033");
    qDebug() << "System locale:" << locale.name() << "Language:" << locale.language()
             << "Mapped ID:" << id;
    return id;
}

QString getLocaleToLangID()
{
    return getLocaleToLangID(QLocale::system());
}

bool loadLanguage(IApplication *)
{
    QString langId;
    {
        QSettings s(IConfigureService::configurePath(), QSettings::IniFormat);
        langId = s.value("lang/langid", QString()).toString();
    }
    if (!langId.isEmpty())
        g_langId = langId;
    else
        IConfigureService::instance()->setLangId(getLocaleToLangID());

    const int id = g_langId.toInt(nullptr, 10);
    const QString appFile = QCoreApplication::applicationDirPath() + QString("/lang/%1.qm").arg(id);
    const QString qtFile = QCoreApplication::applicationDirPath() + QString("/lang/qt_%1.qm").arg(id);

    static QTranslator appTranslator;
    static QTranslator qtTranslator;
    const bool appLoaded = appTranslator.load(appFile);
    if (appLoaded)
        qDebug() << QCoreApplication::installTranslator(&appTranslator);
    const bool qtLoaded = qtTranslator.load(qtFile);
    if (qtLoaded)
        QCoreApplication::installTranslator(&qtTranslator);
    qDebug() << g_langId << appFile << appLoaded << qtLoaded;
    return true;
}

// ---- paths and files -------------------------------------------------------

QString getAppDataPath(const QString &subFolder)
{
    // Called for every log record from any thread: the base folder is worked
    // out once (thread-safe static) once the application object exists.
    QString base;
    if (QCoreApplication::instance()) {
        static const QString dataFolder =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
        base = dataFolder;
    } else {
        base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    }
    const QString path = base + "/" + subFolder;
    QDir dir(path);
    if (!dir.exists())
        dir.mkpath(".");
    return path;
}

QString getPhotoDir()
{
    if (g_createFolderByDate)
        return g_photoPath + QDate::currentDate().toString("yyyy-MM-dd");
    return g_photoPath;
}

QString formatFileNumber(const QString &prefix, int number, int width)
{
    return prefix + QString("%1").arg(number, width, 10, QChar('0'));
}

QStringList getImageFilters()
{
    return {"*.jpg", "*.jpeg", "*.bmp", "*.png", "*.tiff", "*.tif"};
}

QString selectDirectory(QWidget *parent, const QString &caption, const QString &startFolder)
{
    g_dialogOpen = true;
    const QString folder =
        QFileDialog::getExistingDirectory(parent, caption, startFolder, QFileDialog::ShowDirsOnly);
    g_dialogOpen = false;
    return folder;
}

bool openUrl(const QString &path)
{
    if (path.isEmpty()) {
        qDebug() << "openUrl is empty.";
        return false;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

namespace {

QString canonicalFolder(const QString &path)
{
    return QFileInfo(path).canonicalFilePath();
}

// Folders whose contents the program may remove: its own data and cache
// folders and the configured output folders. Never the file-system root.
QStringList deletableRoots()
{
    const QStringList candidates = {
        QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation),
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
        g_photoPath, g_videoPath, g_documentPath};
    QStringList roots;
    for (const QString &candidate : candidates) {
        if (candidate.isEmpty())
            continue;
        const QString canonical = canonicalFolder(candidate);
        if (!canonical.isEmpty() && canonical != QDir::rootPath())
            roots.append(canonical);
    }
    return roots;
}

} // namespace

bool deleteParentDirectory(const QString &path)
{
    if (path.isEmpty())
        return false;
    const int slash = path.lastIndexOf('/');
    const QString folder = path.endsWith('/') ? path : path.left(slash + 1);
    qDebug() << "delete path: " << folder;
    if (folder == "/" || folder == "./") {
        qDebug() << "cnnot delete root directory: " << folder;
        return false;
    }

    // A relative or odd path must never reach removeRecursively unchecked: only
    // folders strictly inside the program's own folders are removed.
    const QString canonical = folder.isEmpty() ? QString() : canonicalFolder(folder);
    if (canonical.isEmpty() || canonical == QDir::rootPath() ||
        canonical == canonicalFolder(QDir::homePath())) {
        qDebug() << "refused to delete directory: " << folder;
        return false;
    }
    bool inside = false;
    for (const QString &root : deletableRoots()) {
        if (canonical.startsWith(root + "/")) {
            inside = true;
            break;
        }
    }
    if (!inside) {
        qDebug() << "refused to delete directory: " << folder;
        return false;
    }
    return QDir(canonical).removeRecursively();
}

QImage loadLocalImage(const QString &path, const QSize &size, Qt::AspectRatioMode mode)
{
    QImageReader reader(path);
    reader.setAutoDetectImageFormat(true);
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead()) {
        qDebug() << "imageReader error ---> " << reader.errorString() << path;
        return QImage();
    }
    if (size != QSize(0, 0))
        reader.setScaledSize(reader.size().scaled(size, mode));
    return reader.read();
}

QPixmap loadLocalPixmap(const QString &path, const QSize &size)
{
    const QImage image = loadLocalImage(path, size, Qt::KeepAspectRatio);
    if (image.isNull())
        return QPixmap();
    return QPixmap::fromImage(image, Qt::AutoColor);
}

void delayMSec(const int &msec)
{
    // Monotonic: a wait must not end early when the clock jumps or at midnight.
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < msec)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

// ---- fonts and text --------------------------------------------------------

int scaledFontPointSize(int size, double logicalDpiX)
{
    return int(double(float(96.0 / logicalDpiX) * float(size)) * g_scale);
}

QFont getFont(int size, int weight)
{
    QFont font;
    font.setFamily(g_langId == "2052" ? QString::fromUtf8("微软雅黑") : QString("Arial"));
    double dpi = 96.0;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        dpi = screen->logicalDotsPerInchX();
    font.setPointSize(qMax(1, scaledFontPointSize(size, dpi)));
    font.setWeight(weight);
    font.setItalic(false);
    return font;
}

QFont getNormalFont(int size)
{
    return getFont(size, 50);
}

QFont getWeightFont(int weight)
{
    return getFont(12, weight);
}

QFont getDefaultFont()
{
    return getFont(12, 50);
}

QString getRichText(const QString &text, const QFont &font, const QColor &color)
{
    return QString("<font style = 'font-family:%1; font-size:%2px; color:%3;'>%4</font>")
        .arg(font.family())
        .arg(font.pointSize())
        .arg(color.name())
        .arg(text);
}

QString getRgbaString(const QColor &color)
{
    return QString("rgba(%1,%2,%3,%4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

// ---- widget factories ------------------------------------------------------

QLabel *createLabel(const QString &text, QWidget *parent)
{
    QLabel *label = new QLabel(text, parent);
    label->setStyleSheet("color:black;background-color:transparent;");
    label->setFont(getWeightFont(50));
    return label;
}

QLabel *createColorLabel(const QString &text, const QColor &color, QWidget *parent)
{
    QLabel *label = new QLabel(text, parent);
    label->setStyleSheet(QString("color:%1;background-color:transparent;").arg(color.name()));
    label->setFont(getWeightFont(50));
    return label;
}

QLabel *createFontLabel(const QString &text, const QColor &color, const QFont &font, QWidget *parent)
{
    QLabel *label = new QLabel(text, parent);
    label->setStyleSheet(QString("color:%1;background-color:transparent;").arg(color.name()));
    label->setFont(font);
    return label;
}

QLineEdit *createLineEdit(const QString &text, QWidget *parent)
{
    QLineEdit *edit = new QLineEdit(text, parent);
    edit->setFont(getDefaultFont());
    edit->setStyleSheet(QString("border:none;border-radius:%1px;").arg(4 * g_scale));
    return edit;
}

QLineEdit *createColorLineEdit(const QString &text, const QColor &textColor, const QColor &borderColor,
                               const QColor &backgroundColor, QWidget *parent)
{
    QLineEdit *edit = new QLineEdit(text, parent);
    edit->setFont(getDefaultFont());
    edit->setStyleSheet(
        QString("color:%1;border:1px solid %2;background-color:%3;border-radius:%4px;")
            .arg(textColor.name(), borderColor.name(), backgroundColor.name())
            .arg(4 * g_scale));
    return edit;
}

QLabel *createRoundLabel(int height, const QColor &color, QWidget *parent)
{
    QLabel *label = new QLabel(parent);
    label->setFixedHeight(int(height * g_scale));
    label->setStyleSheet(
        QString("border:none;background-color:rgba(%1,%2,%3,%4);border-radius:%5")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(color.alpha())
            .arg(label->height() / 2));
    return label;
}

QProgressBar *createProgressBar(Qt::Orientation orientation, int thickness, const QColor &chunkColor,
                                const QColor &backgroundColor, QWidget *parent)
{
    QProgressBar *bar = new QProgressBar(parent);
    bar->setOrientation(orientation);
    const int t = int(thickness * g_scale);
    if (orientation == Qt::Horizontal)
        bar->setFixedHeight(t);
    else
        bar->setFixedWidth(t);
    bar->setStyleSheet(QString("QProgressBar {border:none;border-radius:%1px;background-color:%3;}"
                               "QProgressBar::chunk {border-radius:%1px;background-color:%2;}")
                           .arg(QString::number(t / 2), chunkColor.name(), backgroundColor.name()));
    return bar;
}

QComboBox *createComboBox(const QStringList &items, const int &height, const QFont &font,
                          const int &itemHeight, const QFont &listFont, QWidget *parent)
{
    QComboBox *box = new QComboBox(parent);
    box->addItems(items);
    QListView *list = new QListView(box);
    list->setFont(listFont);
    box->setView(list);
    box->setFont(font);
    const auto n = [](double v) { return QString::number(v); };
    box->setStyleSheet(
        QString("QComboBox {   border: %1px solid rgb(204,204,204);   border-radius: %3px;   "
                "padding: %1px %2px %1px %2px;   height: %5px;   color: rgb(100,100,100);} "
                "QComboBox QAbstractItemView::item {   height: %6px;} QComboBox::drop-down {   "
                "subcontrol-origin: padding;   subcontrol-position: top right;   width: %4px;   "
                "color: rgb(100,100,100);   border-left-width: %1px;   border-left-color: "
                "rgb(204,204,204);   border-left-style: solid;   border-top-right-radius: %3px;   "
                "border-bottom-right-radius: %3px;} QComboBox::down-arrow {   width: %7px;   "
                "height: %7px;   image: url(:/ui/ui/downArrow.svg);} QScrollBar:vertical {   "
                "border: none;   background: rgba(0,0,0,0);   width: %8px;   margin: 0px 0px 0px "
                "0px;}QScrollBar::handle:vertical {   background: rgba(0, 0, 0, 30%);   "
                "border-radius: %9px;   min-height: 20px;}QScrollBar::handle:vertical:hover {   "
                "background: rgba(0, 0, 0, 50%);}QScrollBar::add-line:vertical, "
                "QScrollBar::sub-line:vertical {   background: rgba(0, 0, 0, 0);   border: none;   "
                "height: 0px;}QScrollBar::up-arrow:vertical, QScrollBar::down-arrow:vertical {   "
                "background: rgba(0, 0, 0, 0);   border: none;   width: 0px;   height: 0px;}"
                "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {   background: "
                "rgba(0, 0, 0, 0);}")
            .arg(n(g_scale), n(2 * g_scale), n(3 * g_scale), n(30 * g_scale), n(height * g_scale),
                 n(itemHeight * g_scale), n(20 * g_scale), n(8 * g_scale), n(4 * g_scale)));
    return box;
}
