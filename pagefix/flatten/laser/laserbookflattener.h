#pragma once

#include "imageinpainter.h"
#include "imagetoolkit.h"
#include "pagesurfacemodel.h"

#include <opencv2/core.hpp>

// Flattens an open book with the help of the scanner's laser lines. There is
// one engine for the whole process (g_laserBookFlattener); callers serialise
// their calls into it.
class LaserBookFlattener
{
public:
    LaserBookFlattener();
    ~LaserBookFlattener();

    // Selects the calibration set of the machine type.
    void setMachine(int type);

    // Whether the 8-wide AVX path may run: the processor must offer AVX and
    // the operating system must save the AVX register state. Returns the
    // level (1 = AVX, 2 = AVX2) when both hold, else 0; the processor's own
    // level is stored through level when it is not null.
    static int detectAvx(int *level);

    cv::Mat workImage;
    float workScale;
    ImageToolkit toolkit;
    PageSurfaceModel surfaceModel;
    ImageInpainter inpainter;
    int trimCuts[2];
    bool useAvx;
};

extern LaserBookFlattener g_laserBookFlattener;
