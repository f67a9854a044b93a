#include "customui/visualizer/ivisualizer.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "board/iboard.h"

IVisualizer::IVisualizer(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent)
    , m_pageType(pageType)
    , m_app(app)
    , m_board(new IBoard(IBoard::BoardKindVisualizer, this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_board);
}

void IVisualizer::showEvent(QShowEvent *event)
{
    IBaseFrame::showEvent(event);
    openCamera();
}

void IVisualizer::openCamera()
{
    m_cameraOpen = true;
}

void IVisualizer::leavePage()
{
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
