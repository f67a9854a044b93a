#include "customui/docscan/idocscan.h"

#include <QShowEvent>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "camera/icamera.h"
#include "customui/cameraboard.h"
#include "customui/utils/iviewimglist.h"
#include "customui/utils/icamerasettingframe.h"
#include "iglobals.h"

IDocScan::IDocScan(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent)
    , m_pageType(pageType)
    , m_app(app)
    , m_board(createCameraBoard(this, IBoard::BoardKindScanner, KV_IBOARD_ENUM::ModeScanner))
    , m_imgList(new IViewImglist(app, this))
{
    layoutCameraScreen(this, m_board, m_imgList);
    followCameraFrames(this, m_pageType, m_board);
}

IDocScan::~IDocScan()
{
    destroyCameraBoard(m_board);
}

void IDocScan::showEvent(QShowEvent *event)
{
    IBaseFrame::showEvent(event);
    openCamera();
}

void IDocScan::openCamera()
{
    if (m_cameraOpen)
        return;
    m_cameraOpen = ICamera::instance()->openDocScanCamera(g_docscanCaptureSize);
}

void IDocScan::leavePage()
{
    ICamera::instance()->closeCamera();
    m_cameraOpen = false;
}

void IDocScan::onConnectionChanged(const bool &, const QString &)
{
}

void IDocScan::doCaptureImage(bool)
{
}

void IDocScan::slScannerError(IImageTansformThread::ErrorCode, const QString &)
{
}

void IDocScan::slScannerImage(const QImage &, const QString &, const QImage &, const QString &, const QString &)
{
}

void IDocScan::slScheduleValue(int)
{
}

void IDocScan::slBarcodeIdentify(const QString &, const QString &)
{
}

void IDocScan::openCameraSettings()
{
    if (!m_cameraSettingFrame)
        m_cameraSettingFrame = new ICameraSettingFrame(m_app, 3, this);
    m_cameraSettingFrame->showDialog(true);
}
