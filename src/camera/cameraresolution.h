#ifndef CAMERARESOLUTION_H
#define CAMERARESOLUTION_H

#include <QList>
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

// The shape of picture a resolution list keeps.
enum class ResolutionShape {
    Any,
    Wide,    // 16:9
    Standard // 4:3
};

bool hasShape(const QSize &size, ResolutionShape shape);

// The offered resolutions of the shape, in their order. When the camera
// offers none of it, the list holds the resolution the camera runs at
// instead (as offered, or current itself), so a running camera never shows
// an empty list; empty only when current has no size.
QList<CameraResolution> resolutionsOfShape(const QList<CameraResolution> &offered, ResolutionShape shape,
                                           const CameraResolution &current);

#endif // CAMERARESOLUTION_H
