#include "customui/visualizer/ivisualizer.h"

#include <QShowEvent>

#include "board/iboard.h"
#include "board/iboardenum.h"
#include "camera/icamera.h"
#include "customui/cameraboard.h"
#include "customui/utils/iviewimglist.h"
#include "iglobals.h"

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
