#ifndef CAMERARESOLUTION_H
#define CAMERARESOLUTION_H

#include <QMetaType>
#include <QSize>

// One selectable resolution. An extra (interpolated) size is captured at the
// widest size the driver offers and carries that size's tag.
struct CameraResolution
{
    CameraResolution() = default;
    CameraResolution(int width, int height);
    CameraResolution(int width, int height, int captureWidth, int captureHeight, int captureTag);

    QSize size;
    QSize captureSize;
    int tag = 0;
};

Q_DECLARE_METATYPE(CameraResolution)

#endif // CAMERARESOLUTION_H
