#ifndef IGLOBALS_H
#define IGLOBALS_H

#include <atomic>
#include <cmath>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

#include <picturelimit.h>

#include "camera/icamerainfo.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QWidget;
class QMessageLogContext;
class QLocale;
class IApplication;

const double pi = 4 * std::atan(1.0);

// Tool-button backgrounds (the macros serve string-literal contexts).
#define KV_BUTTON_GRADIENT_NORMAL                                                                            \
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgba(80, 80, 80, 255), stop:1 rgb(40,40,40));"
#define KV_BUTTON_GRADIENT_PRESSED                                                                           \
    "qlineargradient(spread:pad, x1:0, y1:0, x2:0, y2:1, stop:0 rgba(40, 40, 40, 255), stop:0.5 rgb(40,40,40),stop:1 rgba(40,40,40,255));"
const QString g_lightGradient = QStringLiteral(KV_BUTTON_GRADIENT_NORMAL);
const QString g_darkGradient = QStringLiteral(KV_BUTTON_GRADIENT_PRESSED);

// Page type of a screen; also its index in the main window's stack.
enum IPageType : int {
    PageDocument = 0,
    PageScanner = 1,
    PageVisualizer = 2,
    PageDoccamera = 3,
    PageDocScan = 4
};

// ---- build and screen ------------------------------------------------------
extern int g_buildVariant;
// The screens and tabs this build was made with (iglobals_buildvariant.cpp,
// alone in its file so that a test or benchmark can compile another variant).
int compiledBuildVariant();
extern std::atomic<int> g_currentMode; // read on the camera threads
extern double g_scaleX;
extern double g_scale;
extern double g_scaleY;

// ---- product texts and languages -------------------------------------------
extern QString g_appTitle;
extern QString g_version;
extern QString g_logoFile;
extern QString g_websiteUrl;
extern QList<QPair<QString, QString>> g_languageList;
extern QString g_langId;

// ---- flags -----------------------------------------------------------------
extern std::atomic<bool> g_dialogOpen; // read on the camera threads
extern bool g_stillCaptureMode;
extern bool g_inkFadeOut;

// ---- current camera --------------------------------------------------------
// The three names below are fields of g_cameraInfo, not copies.
extern ICameraInfo g_cameraInfo;
extern int &g_cameraMachineType;
extern bool &g_laserAvailable;
extern CameraResolution &g_currentResolution;
// The camera thread writes g_currentResolution while the GUI reads it: both
// sides hold this lock around the access.
extern QMutex g_currentResolutionLock;

// ---- document-scan request -------------------------------------------------
extern bool g_documentScan;
extern int g_documentScanType;
extern bool g_documentScanPair;
extern QString g_documentScanPath;

// ---- configuration mirrors (keys and defaults: IConfigureService) -----------
extern bool g_threePhoto;
extern bool g_takePhotoSound;
extern int g_backupPhoto;
extern QString g_photoFormat;
extern QString g_videoFormat;
extern int g_dpiValue;
extern int g_mjpgCompres;
extern QString g_photoPath;
extern QString g_videoPath;
extern QString g_documentPath;
extern QColor g_pencilColor;
extern int g_pencilTransparent;
extern int g_pencilThickness;
extern int g_pencilLineStyle;
extern int g_eraseSize;
extern QSize g_cameraResolution;
extern QString g_takePhotoHotkey;
extern QString g_fileName;
extern int g_fileNum;
extern int g_fileCurrentNum;
extern int g_fileNumLength;
extern int g_fileNumOffset;
extern bool g_createFolderByDate;
extern bool g_watermarkEnable;
extern bool g_watermarkDateEnable;
extern QString g_watermarkContent;
extern int g_watermarkContentPos;
extern int g_watermarkContentTransparent;
extern QString g_watermarkFontName;
extern int g_watermarkFontPoint;
extern QString g_watermarkFontColor;
extern int g_scannerColorMode;
extern int g_scannerMode;
extern int g_scannerType;
extern bool g_scannerAutoPreview;
extern bool g_scannerFillHoles;
extern bool g_scannerRemoveBlackBorder;
extern bool g_scannerTextOrientationCorrection;
extern bool g_scannerRemoveWhitePage;
extern bool g_scannerTrim;
extern bool g_scannerLeftRightPage;
extern bool g_scannerIscot;
extern bool g_scannerOldBook;
extern int g_scannerCertificatesMerge;
extern QSize g_scannerCaptureSize;
extern int g_scannerTimerTime;
extern int g_scannerSensitivity;
extern QString g_ocrLang1;
extern QString g_ocrLang2;
extern int g_screenRecordingFrameRate;
extern QSize g_docscanCaptureSize;
extern int g_docscanColorMode;
extern int g_docscanMode;
extern int g_docscanType;
extern bool g_docscanSinglepageAutoHoleFilling;
extern bool g_docscanSinglepageRemoveBlackBorder;
extern bool g_docscanSinglepagePreviewAfterScanning;
extern bool g_docscanBookTrim;
extern bool g_docscanBookFingerCots;
extern bool g_docscanBookAncientBook;
extern bool g_docscanBookRemoveWhitePage;
extern int g_docscanCardMergeDirection;
// The photo-translation service: its address and the application's key and
// secret (the secret only ever enters a request's signature).
extern QString g_translateUrl;
extern QString g_translateAppKey;
extern QString g_translateAppSecret;
// Online update: the object store's four base URLs and its credentials.
// Read from the configuration only; never written back, shown or logged.
extern QString g_otaFirmwareUrl;
extern QString g_otaFirmwareAccelerateUrl;
extern QString g_otaSoftwareUrl;
extern QString g_otaSoftwareAccelerateUrl;
extern QString g_otaAccessKeyId;
extern QString g_otaAccessKeySecret;

// Start values of the globals that do not come from the configuration, and the
// meta-type registrations. Run once, first thing in readConfigure.
void InitGlobalVariable();

// The program's Qt message handler: one line per record in the daily log.
void logMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// Appends record and CR LF to today's "log_yyyyMMdd.txt" in the data
// sub-folder, UTF-8. The caller serialises its own writers.
void appendDailyLogRecord(const QString &subFolder, const QString &record);

// ---- languages -------------------------------------------------------------
// Language id (a Windows LCID in decimal) of the locale's language; "1033"
// for languages the program does not know.
QString getLocaleToLangID(const QLocale &locale);
QString getLocaleToLangID();
// Decides g_langId and installs the program's and Qt's translators.
bool loadLanguage(IApplication *app);
// The bytes of the translation catalogue at path when it is whole: its size
// and SHA-256 are those the build wrote beside it, in "<path>.sum" ("<size>
// <hex digest>"). Empty for a missing catalogue, and for one damaged, cut
// or without its sum, which one log line names: Qt reads a catalogue
// without checking its bounds.
QByteArray checkedCatalogue(const QString &path);
// Installs the program's and Qt's translators from these catalogues, each
// only when it is whole; the other stays uninstalled, its texts English.
// The program's from appFallback when appFile is missing or not whole, and
// Qt's then from qtFallback: Qt's texts follow the program's language.
// Returns whether each was installed.
QPair<bool, bool> installCatalogues(const QString &appFile, const QString &qtFile,
                                    const QString &appFallback = QString(),
                                    const QString &qtFallback = QString());

// ---- paths and files -------------------------------------------------------
QString getAppDataPath(const QString &subFolder);
// Where pictures are put: the photo folder, or today's folder in it. On the
// GUI thread; another thread asks photoDirOf with its copy of the settings.
QString getPhotoDir();
QString photoDirOf(const QString &photoPath, bool byDate);
QString formatFileNumber(const QString &prefix, int number, int width);
QStringList getImageFilters();
// The one folder chosen in the folder dialog; empty when none was. A choice
// that is not one existing folder (the name field holding several names)
// is not taken, and refusal, when given, says why.
QString selectDirectory(QWidget *parent, const QString &caption, const QString &startFolder,
                        QString *refusal = nullptr);
// Why no file can be written into folder (made when it is not there yet);
// empty when one can. A file is really made and removed in it, or in the
// nearest existing folder it would be made in: permission bits say nothing
// for root or on special file systems.
QString folderWriteProblem(const QString &folder);
// Why folder can never be an output folder, whatever is mounted: not a full
// path, or a name too long; empty when it can be one.
QString folderNameProblem(const QString &folder);
bool openUrl(const QString &path);
bool deleteParentDirectory(const QString &path);
// Removes what writes stopped by a kill left in folder, and in the folders
// the program makes in it where made says so: our own marked temporary files
// (IReplacingFile), nothing else. Returns the removed paths.
enum class MadeFolders { None, Dates, DatesAndBackups };
QStringList removeStaleWriteFiles(const QString &folder, MadeFolders made = MadeFolders::None);
// The start's clean-up: the photo, video and document folders with the
// folders the program makes in each, and every other folder a temporary file
// of ours was made in since the last start.
QStringList removeStaleWrites();
// One field of a CSV line (RFC 4180): quoted when it holds a comma, quote,
// CR or LF, quotes doubled. A text that a spreadsheet would run as a formula
// (leading =, +, -, @, tab or CR) gets an apostrophe inside its quotes; any
// other text is returned unchanged.
QString csvField(const QString &text);
// Appends bytes to the file at path (created when missing) by writing the
// earlier content and the new bytes to a new file that replaces it at once:
// an interrupted append leaves the file as it was. error receives the
// system's reason when that fails.
bool appendToFile(const QString &path, const QByteArray &bytes, QString *error = nullptr);
// Pictures of more pixels than this are not decoded: Pagefix's limit.
constexpr qint64 kMaxPicturePixels = pagefix::kMaxPicturePixels;
// The picture scaled into size (0 x 0: as it is), JPEGs decoded at a reduced
// size. A null image when the file cannot be read: empty, not a picture,
// damaged, incomplete or too large; failure, when given, then says why.
QImage loadLocalImage(const QString &path, const QSize &size = QSize(0, 0),
                      Qt::AspectRatioMode mode = Qt::KeepAspectRatio, QString *failure = nullptr);
QPixmap loadLocalPixmap(const QString &path, const QSize &size = QSize(0, 0));
// A list's thumbnail box, and the thumbnail of a file in it: the picture, or
// for a file that cannot be read the plain tile that says so.
QSize thumbnailBox();
QImage loadThumbnail(const QString &path, const QSize &box);
// The tile of a list's thumbnail whose file cannot be read, with the reason.
QImage unreadableThumbnail(const QSize &box, const QString &reason);
// The picture of a file that cannot be read; the reason is kept in the
// image's text and also written on it when shown is set.
QImage unreadablePicture(const QSize &size, const QString &reason, bool reasonShown);
// Why the file behind a thumbnail cannot be read; empty for a real picture.
QString unreadableReason(const QImage &picture);
void delayMSec(const int &msec);

// ---- fonts and text --------------------------------------------------------
QFont getFont(int size, int weight);
// The point size getFont uses for a literal size on a desktop of this DPI.
int scaledFontPointSize(int size, double logicalDpiX);
QFont getNormalFont(int size);
QFont getWeightFont(int weight);
QFont getDefaultFont();
QString getRichText(const QString &text, const QFont &font, const QColor &color);
QString getRgbaString(const QColor &color);

// ---- widget factories ------------------------------------------------------
// Registers the toolkit's own icons (close icon, combo-box arrows); they live in
// the static core library, which links their resource object only on demand.
void initWidgetResources();
QLabel *createLabel(const QString &text, QWidget *parent);
QLabel *createColorLabel(const QString &text, const QColor &color, QWidget *parent);
QLabel *createFontLabel(const QString &text, const QColor &color, const QFont &font, QWidget *parent);
QLineEdit *createLineEdit(const QString &text, QWidget *parent);
QLineEdit *createColorLineEdit(const QString &text, const QColor &textColor, const QColor &borderColor,
                               const QColor &backgroundColor, QWidget *parent);
QLabel *createRoundLabel(int height, const QColor &color, QWidget *parent);
QProgressBar *createProgressBar(Qt::Orientation orientation, int thickness, const QColor &chunkColor,
                                const QColor &backgroundColor, QWidget *parent);
QComboBox *createComboBox(const QStringList &items, const int &height, const QFont &font,
                          const int &itemHeight, const QFont &listFont, QWidget *parent);

#endif // IGLOBALS_H
