/*
 * Gives a new camera record a 1920 by 1080 starting resolution.
 */
#include "camera/icamerainfo.h"

ICameraInfo::ICameraInfo() : resolution(1920, 1080, 0, 0, 30) {}
