// The shared globals with their start values, the languages and the wait helper.
#include "iglobals.h"
#include "isettingslock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QElapsedTimer>
#include <QTimer>
#include <QLocale>
#include <QMap>
#include <QMutexLocker>
#include <QSettings>

#include "camera/iresult.h"
#include "iscanmodes.h"
#include "service/iconfigureservice.h"

// Holds the storage of the program-wide variables, fills the ones with fixed start values, picks
// the interface language and provides a wait that keeps events running. InitGlobalVariable sets
// the start values, the meta types and the list of offered languages. loadLanguage then takes the
// stored language id, or derives one from the system locale through getLocaleToLangID, and hands
// the matching catalogue paths to installCatalogues. The variables are shared across threads, so
// some are atomic and others are accessed under one of the two locks defined here. delayMSec uses
// none of them.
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
// References are bound once and cannot be pointed elsewhere. Assigning a whole ICameraInfo to
// g_cameraInfo therefore changes what all three names show, and because it also writes the
// resolution it needs g_currentResolutionLock just as a write through g_currentResolution does.
int &g_cameraMachineType = g_cameraInfo.model.type;
bool &g_laserAvailable = g_cameraInfo.model.laserLines;
CameraResolution &g_currentResolution = g_cameraInfo.resolution;
QMutex g_currentResolutionLock;

bool g_documentScan = false;
int g_documentScanType = 0;
bool g_documentScanPair = false;
QString g_documentScanPath;

// Not recursive: a thread that already holds it must not call a function that takes it again.
// deletableRoots, and so deleteParentDirectory, takes it to copy the photo, video and document
// folders.
std::mutex g_settingsLock;
bool g_threePhoto = false;
bool g_takePhotoSound = false;
int g_backupPhoto = 0;
QString g_photoFormat;
QString g_videoFormat;
int g_dpiValue = 0;
int g_mjpgCompres = 0;
// photoDirOf appends the day directly to this path, without a separator, so a dated folder inside
// it needs the trailing slash: "/photos/" gives "/photos/2026-12-13", while "/photos" would give
// "/photos2026-12-13".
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
QString g_otaFirmwareUrl;
QString g_otaFirmwareAccelerateUrl;
QString g_otaSoftwareUrl;
QString g_otaSoftwareAccelerateUrl;
QString g_otaAccessKeyId;
QString g_otaAccessKeySecret;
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
QString g_translateUrl;
QString g_translateAppKey;
QString g_translateAppSecret;

void InitGlobalVariable()
{
    g_logoFile = "logo.png";
    g_websiteUrl = "https://www.kestavon.com";
    {
        // The camera thread may use the resolution at the same time. The inner block releases the
        // lock as soon as the size is set, so it is not held during the rest of the start-up work.
        QMutexLocker lock(&g_currentResolutionLock);
        g_currentResolution.size = QSize(1600, 1200);
    }
    g_currentMode = 0;
    g_dialogOpen = false;
    g_buildVariant = compiledBuildVariant();
    // The translation is looked up once, here, and kept as plain text: a translator installed
    // later does not change the stored title.
    g_appTitle = QCoreApplication::translate("IGlobals", "Kestavon Scanner Pro");
    qDebug() << "app: " << g_buildVariant << g_appTitle;

    // Registered by name so that these types can travel as arguments of queued signals between
    // threads; Qt refuses to queue an argument of a type it does not know.
    qRegisterMetaType<IResult>("IResult");
    qRegisterMetaType<IColorMode>("IColorMode");
    qRegisterMetaType<IScannerMode>("IScannerMode");
    qRegisterMetaType<IScannerType>("IScannerType");
    qRegisterMetaType<ICameraInfo>("ICameraInfo");

    // Emptied first so that a second call does not list each language twice. Each pair is the
    // language id and the language's name written in that language, which is why the names do not
    // go through translate.
    g_languageList.clear();
    g_languageList.append(qMakePair(QString("2052"), QString::fromUtf8("简体中文")));
    g_languageList.append(qMakePair(QString("1028"), QString::fromUtf8("繁体中文")));
    g_languageList.append(qMakePair(QString("1033"), QString::fromUtf8("English")));
    g_languageList.append(qMakePair(QString("1034"), QString::fromUtf8("Español")));
    // This name and the Japanese one end in an invisible zero-width space, so comparing them with
    // the plainly typed word fails; identify a language by its id.
    g_languageList.append(qMakePair(QString("1036"), QString::fromUtf8("Français\u200b")));
    g_languageList.append(qMakePair(QString("1040"), QString::fromUtf8("Italiano")));
    g_languageList.append(qMakePair(QString("1041"), QString::fromUtf8("日本語\u200b")));
    g_languageList.append(qMakePair(QString("1049"), QString::fromUtf8("Русский")));
}

// ---- languages -------------------------------------------------------------

QString getLocaleToLangID(const QLocale &locale)
{
    // Built on the first call and keyed by language alone, so de_DE and de_AT both give "1031".
    // The table is wider than g_languageList: an id found here, such as "1031", need not be among
    // the languages offered there.
    static const QMap<QLocale::Language, QString> table = {{QLocale::Chinese, "2052"},
                                                           {QLocale::English, "1033"},
                                                           {QLocale::Japanese, "1041"},
                                                           {QLocale::Korean, "1042"},
                                                           {QLocale::Vietnamese, "1066"},
                                                           {QLocale::German, "1031"},
                                                           {QLocale::French, "1036"},
                                                           {QLocale::Spanish, "1034"},
                                                           {QLocale::Italian, "1040"},
                                                           {QLocale::Portuguese, "2070"},
                                                           {QLocale::Russian, "1049"},
                                                           {QLocale::Arabic, "1025"},
                                                           {QLocale::Hindi, "1081"},
                                                           {QLocale::Turkish, "1055"},
                                                           {QLocale::Dutch, "1043"},
                                                           {QLocale::Swedish, "1053"},
                                                           {QLocale::Danish, "1030"},
                                                           {QLocale::Finnish, "1035"},
                                                           {QLocale::NorwegianBokmal, "1044"},
                                                           {QLocale::Polish, "1045"},
                                                           {QLocale::Czech, "1029"},
                                                           {QLocale::Hungarian, "1038"},
                                                           {QLocale::Greek, "1032"},
                                                           {QLocale::Hebrew, "1037"},
                                                           {QLocale::Thai, "1054"},
                                                           {QLocale::Ukrainian, "1058"},
                                                           {QLocale::Romanian, "1048"},
                                                           {QLocale::Slovak, "1051"},
                                                           {QLocale::Croatian, "1050"},
                                                           {QLocale::Serbian, "10266"},
                                                           {QLocale::Bulgarian, "1026"},
                                                           {QLocale::Lithuanian, "1063"},
                                                           {QLocale::Latvian, "1062"},
                                                           {QLocale::Estonian, "1061"},
                                                           {QLocale::Slovenian, "1060"},
                                                           {QLocale::Catalan, "1027"}};
    const QString id = table.value(locale.language(), "1033");
    qDebug() << "System locale:" << locale.name() << "Language:" << locale.language() << "Mapped ID:" << id;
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
        // The settings object lives only in this block, so it is gone before setLangId is called
        // below.
        QSettings s(IConfigureService::configurePath(), QSettings::IniFormat);
        langId = s.value("lang/langid", QString()).toString();
    }
    // Without a stored id nothing is assigned to g_langId here; the lines below read it, so they
    // rely on setLangId having set it.
    if (!langId.isEmpty())
        g_langId = langId;
    else
        IConfigureService::instance()->setLangId(getLocaleToLangID());

    // Text that is not a number becomes 0, which leads to "0.qm" and, when there is no such
    // catalogue, to the English fallback.
    const int id = g_langId.toInt(nullptr, 10);
    const QString folder = QCoreApplication::applicationDirPath() + "/lang/";
    const QString appFile = folder + QString("%1.qm").arg(id);
    const QString qtFile = folder + QString("qt_%1.qm").arg(id);
    // A language the program has no whole catalogue for (none, or a damaged
    // one) is shown in English: in the English catalogue's texts, which mend
    // the spelling of some sources, and Qt's in English too.
    const bool english = id == 1033;
    // For English the fallbacks are empty, since they would name the same files again. For id 1031
    // without a whole "1031.qm", the program's texts come from "1033.qm" and Qt's from
    // "qt_1033.qm". The outcome is only logged; loadLanguage returns true either way.
    const QPair<bool, bool> loaded =
        installCatalogues(appFile, qtFile, english ? QString() : folder + "1033.qm",
                          english ? QString() : folder + "qt_1033.qm");
    qDebug() << g_langId << appFile << loaded.first << loaded.second;
    return true;
}

// ---- waiting ---------------------------------------------------------------

void delayMSec(const int &msec)
{
    // Monotonic: a wait must not end early when the clock jumps or at midnight.
    QElapsedTimer timer;
    timer.start();
    // Sleeps until an event or the end instead of spinning a core; the wake
    // timer is armed for what is left each time, so an early wake-up only
    // loops.
    QTimer wake;
    wake.setSingleShot(true);
    // Qt's default coarse timers may be off by about five percent, early or late.
    wake.setTimerType(Qt::PreciseTimer);
    // With msec 100 and an event after 30 ms, left becomes 70 and the timer is armed again for 70.
    // A handler that runs past the end makes left negative and the wait overruns by that much.
    // Zero or a negative msec skips the loop, leaving only the last round of events.
    for (qint64 left = msec; left > 0; left = msec - timer.elapsed()) {
        // Nothing is connected to the timer: its timeout serves only to end the blocking call
        // below, which could otherwise sleep past the end when no event arrives. Starting it again
        // replaces the pending timeout.
        wake.start(int(left));
        // Handlers of any kind run in here, user input included, so a caller can be entered again
        // and must expect shared state to have changed when the wait returns.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    // Events that fell due while this thread was not running are handled
    // before the wait ends.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}
