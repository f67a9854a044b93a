#include "customui/scanner/iscanner.h"

#include <QShowEvent>

IScanner::IScanner(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent)
    , m_pageType(pageType)
    , m_app(app)
{
}

void IScanner::showEvent(QShowEvent *event)
{
    IBaseFrame::showEvent(event);
    openCamera();
}

void IScanner::openCamera()
{
    m_cameraOpen = true;
}

void IScanner::leavePage()
{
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
