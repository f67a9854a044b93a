#ifndef ICAMERACOMMANDS_H
#define ICAMERACOMMANDS_H

#include "camera/cameraresolution.h"
#include "camera/icamerainfo.h"
#include "icurrentinstance.h"

// What the toolkit's widgets ask of the camera: the title bar's camera and
// resolution lists, and the zoom keys inside a dialog. The camera facade
// implements it and registers itself when it is made; until then there is
// no camera to command and current() is null.
class ICameraCommands : public ICurrentInstance<ICameraCommands>
{
public:
    virtual bool openCamera(ICameraInfo info, bool stillCapture) = 0;
    virtual bool setResolution(const CameraResolution &resolution) = 0;
    virtual void setZoomFlag(const bool &on) = 0;

protected:
    virtual ~ICameraCommands() = default;
};

#endif // ICAMERACOMMANDS_H
