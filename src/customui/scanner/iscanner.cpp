#include "customui/scanner/iscanner.h"

#include <QShowEvent>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "camera/icamera.h"
#include "customui/cameraboard.h"
#include "customui/utils/iviewimglist.h"
#include "iglobals.h"

IScanner::IScanner(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent)
    , m_pageType(pageType)
    , m_app(app)
    , m_board(createCameraBoard(this, IBoard::BoardKindScanner, KV_IBOARD_ENUM::ModeScanner))
    , m_imgList(new IViewImglist(app, this))
{
    layoutCameraScreen(this, m_board, m_imgList);
    followCameraFrames(this, m_pageType, m_board);
}

IScanner::~IScanner()
{
    destroyCameraBoard(m_board);
}

void IScanner::showEvent(QShowEvent *event)
{
    IBaseFrame::showEvent(event);
    openCamera();
}

void IScanner::openCamera()
{
    if (m_cameraOpen)
        return;
    m_cameraOpen = ICamera::instance()->openScannerCamera(QSize(1600, 1200)) == 0;
}

void IScanner::leavePage()
{
    ICamera::instance()->closeCamera();
    m_cameraOpen = false;
}

void IScanner::onConnectionChanged(const bool &, const QString &)
{
}

void IScanner::doCaptureImage(bool)
{
}

void IScanner::closePopup(int)
{
}

void IScanner::slScannerError(IImageTansformThread::ErrorCode, const QString &)
{
}

void IScanner::slScannerImage(const QImage &, const QString &, const QImage &, const QString &, const QString &)
{
}

void IScanner::slScheduleValue(int)
{
}
