/*
 * Groups the driver-reported ranges and current values of five picture properties into one value.
 */
#ifndef ICAMERAPROPERTIES_H
#define ICAMERAPROPERTIES_H

#include "camera/icameraproperty.h"

struct ICameraProperties
{
    ICameraProperty contrast;
    ICameraProperty saturation;
    ICameraProperty brightness;
    ICameraProperty exposure;
    ICameraProperty focus;
};

#endif // ICAMERAPROPERTIES_H
