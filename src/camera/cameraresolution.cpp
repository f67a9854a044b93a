/*
 * Holds selectable camera sizes and filters a list of them by the shape of the picture.
 */
#include "camera/cameraresolution.h"

// A plain size is captured as it is and has tag 0.
CameraResolution::CameraResolution(int width, int height)
    : size(width, height), captureSize(width, height), tag(0)
{}

CameraResolution::CameraResolution(int width, int height, int captureWidth, int captureHeight, int captureTag)
    : size(width, height), captureSize(captureWidth, captureHeight), tag(captureTag)
{}

bool hasShape(const QSize &size, ResolutionShape shape)
{
    // Cross-multiplying in 64 bits compares the ratio exactly, without rounding or overflow:
    // 1920x1080 gives 17280 on both sides, while 1366x768 gives 12288 against 12294 and is not
    // wide.
    const qint64 w = size.width();
    const qint64 h = size.height();
    switch (shape) {
    case ResolutionShape::Wide:
        return h * 16 == w * 9;
    case ResolutionShape::Standard:
        return h * 4 == w * 3;
    case ResolutionShape::Any:
        break;
    }
    return true;
}

QList<CameraResolution> resolutionsOfShape(const QList<CameraResolution> &offered, ResolutionShape shape,
                                           const CameraResolution &current)
{
    QList<CameraResolution> kept;
    for (const CameraResolution &r : offered) {
        if (hasShape(r.size, shape))
            kept << r;
    }
    if (!kept.isEmpty() || current.size.isEmpty())
        return kept;
    // The offered entry is preferred to current because it brings the capture size and tag listed
    // for that size.
    for (const CameraResolution &r : offered) {
        if (r.size == current.size)
            return {r};
    }
    return {current};
}
