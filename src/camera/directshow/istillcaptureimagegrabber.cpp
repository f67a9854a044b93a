/*
 * Copies each grabbed sample buffer into a QByteArray and emits it as a signal; a null or empty
 * buffer is still announced, with an empty array and the length as given.
 */
#include "camera/directshow/istillcaptureimagegrabber.h"

IStillCaptureImageGrabber::IStillCaptureImageGrabber(QObject *parent) : QObject(parent) {}

kvcap::HResult IStillCaptureImageGrabber::sampleCB(double sampleTime, void *sample)
{
    Q_UNUSED(sampleTime);
    Q_UNUSED(sample);
    return kvcap::S_OK;
}

kvcap::HResult IStillCaptureImageGrabber::bufferCB(double sampleTime, uint8_t *buffer, long length)
{
    Q_UNUSED(sampleTime);
    QByteArray copy;
    if (buffer && length > 0)
        copy = QByteArray(reinterpret_cast<const char *>(buffer), int(length));
    emit sgStillImage(copy, length);
    return kvcap::S_OK;
}
