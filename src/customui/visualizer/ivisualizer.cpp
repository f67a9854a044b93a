#include "customui/visualizer/ivisualizer.h"

#include <QShowEvent>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "camera/icamera.h"
#include "customui/cameraboard.h"
#include "customui/utils/iviewimglist.h"
#include "customui/utils/icamerasettingframe.h"
#include "customui/utils/ismallcamera.h"
#include "iapplication.h"
#include "iglobals.h"

#include <QMutexLocker>

IVisualizer::IVisualizer(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent)
    , m_pageType(pageType)
    , m_app(app)
    , m_board(createCameraBoard(this, IBoard::BoardKindVisualizer, KV_IBOARD_ENUM::ModeSelect))
    , m_imgList(new IViewImglist(app, this))
{
    layoutCameraScreen(this, m_board, m_imgList);
    followCameraFrames(this, m_pageType, m_board);
}

IVisualizer::~IVisualizer()
{
    destroyCameraBoard(m_board);
}

void IVisualizer::showEvent(QShowEvent *event)
{
    IBaseFrame::showEvent(event);
    openCamera();
}

void IVisualizer::openCamera()
{
    if (m_cameraOpen)
        return;
    m_cameraOpen = ICamera::instance()->openVisualizerCamera(QSize(1920, 1080));
}

void IVisualizer::leavePage()
{
    if (m_smallCamera)
        m_smallCamera->closePanel();
    ICamera::instance()->closeCamera();
    m_cameraOpen = false;
}

void IVisualizer::onConnectionChanged(const bool &, const QString &)
{
}

void IVisualizer::doCaptureImage(bool)
{
}

void IVisualizer::closePopups(int, int)
{
}

void IVisualizer::resetTools()
{
    if (m_smallCamera)
        m_smallCamera->closePanel();
}

void IVisualizer::toggleSmallCamera()
{
    m_smallCamera = toggleSecondaryCamera(m_smallCamera, m_app, m_board, this);
}

void IVisualizer::openCameraSettings()
{
    if (!m_cameraSettingFrame) {
        m_cameraSettingFrame = new ICameraSettingFrame(m_app, m_pageType, this);
        connect(m_cameraSettingFrame, &ICustomWidget::sgButtonClick, this, &IVisualizer::slCameraSettingsButtonClick);
    }
    m_cameraSettingFrame->showDialog(true);
}

void IVisualizer::changeCamera(const ICameraInfo &info)
{
    closePopups(-1, -1);
    QWidget *top = window();
    top->setEnabled(false);
    ICamera *camera = ICamera::instance();
    camera->closeCamera();
    ICameraInfo chosen = info;
    {
        QMutexLocker lock(&g_currentResolutionLock);
        chosen.resolution.size = g_currentResolution.size;
    }
    m_cameraOpen = camera->openCamera(chosen, false);
    top->setEnabled(true);
}

void IVisualizer::slCameraSettingsButtonClick(bool, QVariant id)
{
    ICamera *camera = ICamera::instance();
    const int flip = camera->flipMode();
    switch (id.toInt()) {
    case ICameraSettingFrame::LeftRotation:
        m_board->rotateView(-90);
        break;
    case ICameraSettingFrame::RightRotation:
        m_board->rotateView(90);
        break;
    case ICameraSettingFrame::ResetRotation:
        m_board->resetRotation();
        break;
    case ICameraSettingFrame::YAxisMirror: {
        // Toggles the mirror about the Y axis: none <-> left-right, top-bottom <-> both.
        static const int next[] = {0, 3, 4, 1, 2};
        camera->setFlipMode(flip >= 1 && flip <= 4 ? next[flip] : flip);
        break;
    }
    case ICameraSettingFrame::XAxisMirror: {
        static const int next[] = {0, 2, 1, 4, 3};
        camera->setFlipMode(flip >= 1 && flip <= 4 ? next[flip] : flip);
        break;
    }
    case ICameraSettingFrame::ResetFlip:
        camera->setFlipMode(1);
        break;
    case ICameraSettingFrame::ZoomIn:
        m_board->zoom(1.1, true);
        break;
    case ICameraSettingFrame::ZoomOut:
        m_board->zoom(0.9, true);
        break;
    case ICameraSettingFrame::ResetZoom:
        m_board->resetZoom();
        break;
    default:
        break;
    }
}

void IVisualizer::slVisualizerError(IImageTansformThread::ErrorCode, const QString &)
{
}

void IVisualizer::slScheduleValue(int)
{
}

void IVisualizer::slVisualizerImage(const QImage &, const QString &)
{
}
