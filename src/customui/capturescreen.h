#ifndef CAPTURESCREEN_H
#define CAPTURESCREEN_H

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include "camera/iresult.h"

class IApplication;
class IBoard;
class IIToolButton;
class IObject;
class IMainWindow;
class IViewImglist;
class QGridLayout;
class QWidget;
struct AutoEdgeData;
struct WatermarkData;

// Pieces the scanner and document-scan screens share.

// The live view of both screens: a scanner-kind board with the common
// element frame, in the scanner overlay mode, on the dark background.
IBoard *createScanBoard(QWidget *screen);

// An image button of the screens: ":/doccamera/doccamera/<icon>1.svg"
// normal, "<icon>2.svg" hovered, "<pressed>.svg" pressed.
IIToolButton *createScreenButton(IObject *owner, QWidget *parent, int id, const QString &text,
                                 const char *icon, const char *pressed, const QSize &size);

// "Take Pictures" ("Space") and "Stop" share the middle cell of the row,
// "Pause" and "Resume" the right one; both side columns keep the width of
// "Pause", so the capture button stays in the middle whatever is hidden.
// Stop, Pause and Resume start hidden.
QGridLayout *createCaptureGroup(IObject *owner, QWidget *parent, int captureId, int pauseId, int resumeId,
                                int stopId, int row);

// One edge of angle -1.0 per area boxed by hand on the board's overlay.
QList<AutoEdgeData> boxedEdges(IBoard *board);

// A toast of a camera screen: 1000 ms, centred.
void showScreenToast(const QString &text);

// A camera open that failed (results 1 to 3): the log line with the device's
// name ("--->打开<device>--->失败" and so on) and the toast.
void reportCameraOpenFailure(IResult result, const QString &device, const QString &previewDevice);

// A scanner whose roll control this system does not show (so its lights
// and laser cannot be driven) is said once a run: in the log and as a toast.
void reportRegisterChannel(const QString &devicePath);

// The shutter sound, when the configuration asks for it.
void playShutterSound();

// The picture of a "Processing..." placeholder.
QImage placeholderPicture(const QImage &frame);

// The watermark of a new capture; an empty text when it is off.
WatermarkData captureWatermark();

// Where the auto-preview panel lies on the screen: the live picture's
// rectangle on the board, moved by the board's place in the screen.
QRect autoPreviewArea(IBoard *board);

// The tooltips of a run's Stop, Pause and Resume buttons; continuous true
// for continuous shooting, else automatic scanning.
void setRunToolTips(IObject *owner, int stopId, int pauseId, int resumeId, bool continuous);

// Bars of the title bar a camera screen shows.
enum TitleBarIndex { TitleBarTabs = 0, TitleBarContinuous = 2, TitleBarAutoScan = 4 };
void showTitleBar(IMainWindow *frame, int bar);

// The main window a screen belongs to: the application's, or the window the
// screen sits in; null while there is none.
IMainWindow *screenMainWindow(IApplication *app, QWidget *screen);

// The current camera's preview size and device path.
QSize currentResolution();
QString currentDevicePath();

// The open camera's resolution list becomes the current camera's; a capture
// size it does not offer gives way to its last size (an empty list changes
// nothing).
void adoptResolutions(QSize &captureSize);

// Leaving a capture screen: the strip's pages go to the document workspace,
// or, while the workspace asked for a replacement or insertion scan, its
// newest entry goes into the workspace's list at the current row.
void handStripToWorkspace(IMainWindow *frame, IViewImglist *strip);

// A result of this screen's that arrived when its strip no longer waits for
// it: its page or pair goes to the workspace's listing.
void handResultToWorkspace(IMainWindow *frame, const QImage &image, const QString &path, const QImage &image2,
                           const QString &path2);

// Closes (accepts) every dialog of the screen that is open.
void closeOpenDialogs(QWidget *screen);

#endif // CAPTURESCREEN_H
