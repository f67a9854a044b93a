#include "camera/cameraresolution.h"

CameraResolution::CameraResolution(int width, int height)
    : size(width, height), captureSize(width, height), tag(0)
{
}

CameraResolution::CameraResolution(int width, int height, int captureWidth, int captureHeight, int captureTag)
    : size(width, height), captureSize(captureWidth, captureHeight), tag(captureTag)
{
}
