#include "customui/doccamera/idoccamera.h"

#include <QShowEvent>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "camera/icamera.h"
#include "customui/cameraboard.h"
#include "customui/utils/iviewimglist.h"
#include "customui/utils/ismallcamera.h"
#include "iapplication.h"
#include "iglobals.h"

IDoccamera::IDoccamera(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent)
    , m_pageType(pageType)
    , m_app(app)
    , m_board(createCameraBoard(this, IBoard::BoardKindDoccamera, KV_IBOARD_ENUM::ModeDoccamera))
    , m_imgList(new IViewImglist(app, this))
{
    layoutCameraScreen(this, m_board, m_imgList);
    followCameraFrames(this, m_pageType, m_board);
}

IDoccamera::~IDoccamera()
{
    destroyCameraBoard(m_board);
}

void IDoccamera::showEvent(QShowEvent *event)
{
    IBaseFrame::showEvent(event);
    openCamera();
}

void IDoccamera::openCamera()
{
    if (m_cameraOpen)
        return;
    m_cameraOpen = ICamera::instance()->openDoccameraCamera(g_cameraResolution);
}

void IDoccamera::leavePage()
{
    if (m_smallCamera)
        m_smallCamera->closePanel();
    ICamera::instance()->closeCamera();
    m_cameraOpen = false;
}

void IDoccamera::onConnectionChanged(const bool &, const QString &)
{
}

void IDoccamera::doCaptureImage(bool)
{
}

void IDoccamera::closePopup(int)
{
}

void IDoccamera::clearSelectArea()
{
}

void IDoccamera::toggleSmallCamera()
{
    m_smallCamera = toggleSecondaryCamera(m_smallCamera, m_app, m_board, this);
}

void IDoccamera::slDoccameraError(IImageTansformThread::ErrorCode, const QString &)
{
}

void IDoccamera::slIDCardInfo(const QStringList &)
{
}

void IDoccamera::slScheduleValue(int)
{
}

void IDoccamera::slDoccameraImage(const QImage &, const QString &)
{
}

void IDoccamera::slBarcodeIdentify(const QString &, const QString &)
{
}
