// Frames: the grabber callbacks, the preview frame with its mirroring,
// borders and laser capture, and the still picture.
#include "camera/directshow/idshowthread.h"

#include <QMutexLocker>

#include <opencv2/core.hpp>

#include "algorithm/ialgorithmapi.h"
#include "iglobals.h"
#include "opencv/iopencvapi.h"

using namespace kvcap;

HResult IDShowThread::sampleCB(double sampleTime, void *sample)
{
    Q_UNUSED(sampleTime);
    Q_UNUSED(sample);
    return S_OK;
}

HResult IDShowThread::bufferCB(double sampleTime, uint8_t *buffer, long length)
{
    // The buffer dies with this call: the copy is what crosses threads.
    QByteArray copy;
    if (buffer && length > 0)
        copy = QByteArray(reinterpret_cast<const char *>(buffer), int(length));
    emit sgCallback(sampleTime, copy, length);
    return S_OK;
}

void IDShowThread::slCallback(double dblSampleTime, QByteArray pBuffer, long lBufferSize)
{
    Q_UNUSED(dblSampleTime);
    QSize size;
    {
        QMutexLocker locker(&m_mutex);
        size = m_resolution.size;
    }
    const qint64 expected = qint64(size.width()) * size.height() * 4;
    if (size.isEmpty() || lBufferSize != expected || pBuffer.size() != expected)
        return;

    const cv::Mat frame(size.height(), size.width(), CV_8UC4, pBuffer.data());
    // Rows arrive bottom-up; each flip mode says how the user wants to see them.
    cv::Mat upright = mirrored(frame, m_nFlipMode.load(), true);

    const QImage image = IOpencvApi::cvMat2Image(upright).copy();
    bool border = false;
    {
        QMutexLocker locker(&m_mutex);
        m_image = image;
        border = m_bDocBorder;
    }

    QImage picture = image;
    if (border) {
        const QList<AutoEdgeData> borders = detectDocBorders(upright);
        {
            QMutexLocker locker(&m_mutex);
            m_docBorders = borders;
        }
        picture = IOpencvApi::cvMat2Image(upright).copy();
    }
    picture = rotateImage(zoomImage(picture));

    if (!g_dialogOpen)
        emit sgPreviewImage(picture);

    int laserStep = -1;
    {
        QMutexLocker locker(&m_mutex);
        if (m_bCapture) {
            laserStep = m_nLaserCount;
            if (laserStep == 5)
                m_bCapture = false;
            ++m_nLaserCount;
        }
    }
    if (laserStep == 0) {
        m_bLightsOn = true;
        IAlgorithmApi::lineControl(1);
        IAlgorithmApi::bridgeControl(1);
    } else if (laserStep == 5) {
        IAlgorithmApi::lineControl(0);
        IAlgorithmApi::bridgeControl(0);
        m_bLightsOn = false;
        emit sgCaptureImage(picture);
    }
}

void IDShowThread::slStillCaptureCallback(QByteArray pBuffer, long lBufferSize)
{
    Q_UNUSED(lBufferSize);
    emit sgStillImage(zoomImage(QImage::fromData(pBuffer)));
}
