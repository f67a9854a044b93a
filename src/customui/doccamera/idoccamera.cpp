#include "customui/doccamera/idoccamera.h"

#include <QShowEvent>

IDoccamera::IDoccamera(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent)
    , m_pageType(pageType)
    , m_app(app)
{
}

void IDoccamera::showEvent(QShowEvent *event)
{
    IBaseFrame::showEvent(event);
    openCamera();
}

void IDoccamera::openCamera()
{
    m_cameraOpen = true;
}

void IDoccamera::leavePage()
{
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
