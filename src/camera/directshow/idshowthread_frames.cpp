// Frames: the grabber callbacks, the preview frame with its mirroring,
// borders and laser capture, and the still picture.
#include "camera/directshow/idshowthread.h"

#include <QDebug>
#include <QMutexLocker>

#include <opencv2/core.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"

using namespace kvcap;

HResult IDShowThread::sampleCB(double sampleTime, void *sample)
{
    Q_UNUSED(sampleTime);
    Q_UNUSED(sample);
    return S_OK;
}

HResult IDShowThread::bufferCB(double sampleTime, uint8_t *buffer, long length)
{
    QSize size;
    {
        QMutexLocker locker(&m_mutex);
        size = m_resolution.size;
    }
    // A buffer of another length is no frame of this size.
    const qint64 expected = qint64(size.width()) * size.height() * 4;
    if (!buffer || size.isEmpty() || length != expected)
        return S_OK;

    // The driver's buffer dies with this call. The one copy it gets is the
    // mirroring itself: rows arrive bottom-up, and each flip mode says how
    // the user wants to see them.
    QImage frame = m_framePool.take(size);
    const cv::Mat source(size.height(), size.width(), CV_8UC4, buffer);
    cv::Mat upright(size.height(), size.width(), CV_8UC4, frame.bits(), size_t(frame.bytesPerLine()));
    mirror(source, upright, m_nFlipMode.load(), true);
    emit sgCallback(sampleTime, frame);
    return S_OK;
}

void IDShowThread::slCallback(double dblSampleTime, QImage frame)
{
    bool border = false;
    {
        QMutexLocker locker(&m_mutex);
        // A frame of a size the camera left while it was on its way.
        if (frame.size() != m_resolution.size)
            return;
        m_image = frame;
        m_imageTime = dblSampleTime;
        border = m_bDocBorder;
    }

    QImage picture = frame;
    if (border) {
        // Outlines go into the preview only, never into the latest frame.
        picture = frame.copy();
        cv::Mat outlined(picture.height(), picture.width(), CV_8UC4, picture.bits(),
                         size_t(picture.bytesPerLine()));
        const QList<AutoEdgeData> borders = detectDocBorders(outlined);
        QMutexLocker locker(&m_mutex);
        m_docBorders = borders;
    }
    picture = rotateImage(zoomImage(picture));

    if (!g_dialogOpen)
        emit sgPreviewImage(picture);

    laserStep(frame, dblSampleTime, picture);
}

void IDShowThread::laserStep(const QImage &frame, double exposedAt, const QImage &picture)
{
    {
        QMutexLocker locker(&m_mutex);
        if (!m_bCapture)
            return;
        // Armed anew (the count went back to 0): the capture starts over.
        if (m_nLaserCount == 0)
            m_laser.arm();
        ++m_nLaserCount;
    }
    const LaserCapture::Action action = m_laser.frame(frame, exposedAt);
    switch (action) {
    case LaserCapture::Action::None:
        return;
    case LaserCapture::Action::SwitchOn:
        if (m_laser.attempt() > 1)
            qInfo() << "laser capture: the frame shows no laser, switching the lights on again";
        switchLights(1);
        m_laser.switched(sampleClock());
        return;
    case LaserCapture::Action::Deliver:
    case LaserCapture::Action::GiveUp:
        break;
    }
    {
        QMutexLocker locker(&m_mutex);
        // Unless it was armed again meanwhile: then the next frame starts over.
        if (m_nLaserCount != 0)
            m_bCapture = false;
    }
    switchLights(0);
    if (action == LaserCapture::Action::GiveUp) {
        // The book is scanned without laser lines rather than with a frame
        // that has none.
        qInfo() << "laser capture: no frame showed the laser, no laser picture";
        emit sgCaptureImage(QImage());
        return;
    }
    emit sgCaptureImage(picture);
}

void IDShowThread::switchLights(int on)
{
    if (on)
        m_bLightsOn = true;
    IAlgorithmApi::lineControl(on);
    IAlgorithmApi::bridgeControl(on);
    if (!on)
        m_bLightsOn = false;
}

void IDShowThread::slStillCaptureCallback(QByteArray pBuffer, long lBufferSize)
{
    Q_UNUSED(lBufferSize);
    emit sgStillImage(zoomImage(QImage::fromData(pBuffer)));
}
