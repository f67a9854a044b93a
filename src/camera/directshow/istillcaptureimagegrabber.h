#ifndef ISTILLCAPTUREIMAGEGRABBER_H
#define ISTILLCAPTUREIMAGEGRABBER_H

#include <QByteArray>
#include <QObject>

#include "capture/kvcapture.h"

// Callback of the still branch: hands each still-pin buffer to the camera
// object. The driver's buffer is only valid during the call, so the bytes
// are copied here, on the streaming thread, before they cross threads.
class IStillCaptureImageGrabber : public QObject, public kvcap::SampleGrabberCallback
{
    Q_OBJECT
public:
    explicit IStillCaptureImageGrabber(QObject *parent = nullptr);

    kvcap::HResult sampleCB(double sampleTime, void *sample) override;
    kvcap::HResult bufferCB(double sampleTime, uint8_t *buffer, long length) override;

signals:
    void sgStillImage(QByteArray buffer, long bufferSize);
};

#endif // ISTILLCAPTUREIMAGEGRABBER_H
