#include "customui/docscan/idocscan.h"

#include <QShowEvent>

IDocScan::IDocScan(int pageType, IApplication *app, QWidget *parent)
    : IBaseFrame(parent)
    , m_pageType(pageType)
    , m_app(app)
{
}

void IDocScan::showEvent(QShowEvent *event)
{
    IBaseFrame::showEvent(event);
    openCamera();
}

void IDocScan::openCamera()
{
    m_cameraOpen = true;
}

void IDocScan::leavePage()
{
    m_cameraOpen = false;
}

void IDocScan::onConnectionChanged(const bool &, const QString &)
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
